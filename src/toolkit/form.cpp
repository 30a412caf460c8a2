#include "form.h"

#include "speed_button.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QKeyEvent>
#include <QMargins>
#include <QPointer>

#include <stdexcept>
#include <utility>

namespace {

std::function<void(int)>& helpHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

// Sees F1 before any control of a window can swallow it and hands it to the
// nearest enclosing Form.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 && key->key() != Qt::Key_Help)
            return false;
        for (QObject* object = watched; object; object = object->parent()) {
            if (auto* form = qobject_cast<Form*>(object)) {
                form->requestHelp();
                return true;
            }
            if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
                break;
        }
        return false;
    }
};

void installHelpKeyFilter()
{
    // A QPointer, so that a test program making a new application gets a new filter.
    static QPointer<QObject> filter;
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

Form::Form(QString className, const QString& objectName, const QString& caption, int helpContext,
           QWidget* parent)
    : QWidget(parent, Qt::Window), className_(std::move(className)), helpContext_(helpContext)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    installHelpKeyFilter();
}

Form::Form(const FormFacts& facts, QWidget* parent)
    : Form(facts.className, facts.objectName, facts.caption, facts.helpContext, parent)
{
}

Form::~Form() = default;

void Form::setCloseBox(bool on)
{
    if (on == closeBox_)
        return;
    closeBox_ = on;
    const bool wasVisible = isVisible();
    if (on)
        setWindowFlags(Qt::Window);
    else
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowContextHelpButtonHint);
    // Changing the flags hides a shown window.
    if (wasVisible)
        show();
}

void Form::requestHelp()
{
    if (const auto& handler = helpHandler())
        handler(helpContext_);
}

namespace {

// The window manager's frame (title bar, borders) around a window; known
// only once the window has been shown.
QMargins FrameOf(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

bool HasFrame(const QWidget* window)
{
    return !FrameOf(window).isNull();
}

// The frame a window will get: its own once known, else that of the window
// that opened it or of any framed window of the program (all get the same
// decoration), else none (no window manager, as offscreen).
QMargins ExpectedFrame(const QWidget* window, const QWidget* opener)
{
    if (HasFrame(window))
        return FrameOf(window);
    if (opener && HasFrame(opener))
        return FrameOf(opener);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && HasFrame(other))
            return FrameOf(other);
    return {};
}

} // namespace

int TitleBarWidth(const QWidget& window)
{
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) + 160;
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QWidget* opener = QApplication::activeWindow();
    if (opener == this)
        opener = nullptr;
    if (!opener && parentWidget())
        opener = parentWidget()->window();
    QScreen* screen = opener ? opener->screen() : this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The whole window, its frame included, fits the screen.
    const QMargins frame = ExpectedFrame(this, opener);
    const QSize room = available.size().shrunkBy(frame);
    QSize wanted = size().expandedTo(sizeHint()).expandedTo(QSize(TitleBarWidth(*this), 0));
    wanted = wanted.boundedTo(room);
    if (wanted != size())
        resize(wanted);
    // Centred on the window that opened it, inside the screen.
    QRect placed(QPoint(0, 0), size().grownBy(frame));
    placed.moveCenter(opener ? opener->frameGeometry().center() : available.center());
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    // move() places the frame once it is known; before the first showing it
    // places the window itself, and the frame is put around it.
    move(HasFrame(this) ? placed.topLeft() : placed.topLeft() + QPoint(frame.left(), frame.top()));
}

void Form::closeEvent(QCloseEvent* event)
{
    if ((!closeBox_ && event->spontaneous()) || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit closed();
}

std::function<void(int)> SetHelpHandler(std::function<void(int)> handler)
{
    return std::exchange(helpHandler(), std::move(handler));
}

namespace {
std::function<void(const std::exception&)>& CommandErrorHandler()
{
    static std::function<void(const std::exception&)> handler;
    return handler;
}
} // namespace

std::function<void(const std::exception&)> SetCommandErrorHandler(std::function<void(const std::exception&)> handler)
{
    return std::exchange(CommandErrorHandler(), std::move(handler));
}

void RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        if (CommandErrorHandler())
            CommandErrorHandler()(e);
        else
            qWarning("command failed: %s", e.what());
    } catch (...) {
        const std::runtime_error unknown("errore sconosciuto");
        if (CommandErrorHandler())
            CommandErrorHandler()(unknown);
        else
            qWarning("command failed");
    }
}

void OnClick(QAbstractButton* button, QObject* context, std::function<void()> command)
{
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [command = std::move(command)] { RunCommand(command); });
}

SpeedButton* AddToolbarButton(QBoxLayout* bar, QWidget* before, QWidget* context, const char* name, const QString& caption,
                              const QString& hint, std::function<void()> click)
{
    SpeedButton* b = NamedSpeedButton(context, name, caption, hint);
    bar->insertWidget(bar->indexOf(before), b);
    OnClick(b, context, std::move(click));
    return b;
}

QHBoxLayout* StepBar(QWidget* owner, SpeedButton*& help, SpeedButton*& back, QWidget* next)
{
    auto* bar = new QHBoxLayout;
    help = NamedSpeedButton(owner, "spdHelp", QStringLiteral("Aiuto"));
    back = NamedSpeedButton(owner, "spdIndietro", QStringLiteral("Indietro"));
    bar->addWidget(help);
    bar->addWidget(back);
    bar->addStretch();
    if (next) bar->addWidget(next);
    return bar;
}
