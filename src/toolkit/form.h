#pragma once

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class SpeedButton;
class QCloseEvent;

// What identifies a window to the user and to the help.
struct FormFacts {
    QString className;
    QString objectName;
    QString caption;
    int helpContext = 0;
};

// Base class of every window of the program: a top-level window that carries
// its class name, caption and help context, and the lifecycle hooks that the
// modal runner (Dialogs::showModal) calls.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(QString className, const QString& objectName, const QString& caption, int helpContext,
         QWidget* parent = nullptr);
    explicit Form(const FormFacts& facts, QWidget* parent = nullptr);
    ~Form() override;

    const QString& className() const { return className_; }
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    int helpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }

    // Called by the modal runner once the window is shown, then once it is
    // active.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // Called on every close, also from the title bar; false refuses it.
    virtual bool FormCloseQuery() { return true; }
    // Called once a close has been accepted, before the window hides.
    virtual void FormClose() {}

    // What Dialogs::showModal returns; reset to 0 when the window is shown.
    int modalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }

    // Without a close box the title bar keeps only the help button, and a
    // close asked by the window system (title bar, window manager) is refused:
    // the window is left through its own buttons.
    void setCloseBox(bool on);
    bool closeBox() const { return closeBox_; }

    // Asks the process-wide help handler for this window's help context, as
    // F1 pressed anywhere in the window does.
    void requestHelp();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Each showing is sized to show its whole content and title, centred on
    // the window that opened it (the screen when none) and kept inside the
    // screen with the window manager's frame (title bar) included;
    // maximised windows are left to the window system.
    void showEvent(QShowEvent* event) override;

private:
    QString className_;
    int helpContext_;
    int modalResult_ = 0;
    bool closeBox_ = true;
};

// Runs a window command (what a button, a menu entry or a key starts). An
// error escaping it goes to the process-wide command error handler, which
// shows a short Italian message and logs the detail, so that no exception
// ever travels through Qt's event dispatch. Without a handler the error is
// only written as a warning.
// The width a window needs for its whole title beside the title bar's own
// buttons.
int TitleBarWidth(const QWidget& window);

void RunCommand(const std::function<void()>& command);
// Connects a button's click to a command run through RunCommand.
void OnClick(QAbstractButton* button, QObject* context, std::function<void()> command);
// A window's own tool-bar button, named, put in bar just before `before` (at
// the end when it is not in the bar), its click run as a command of context.
SpeedButton* AddToolbarButton(QBoxLayout* bar, QWidget* before, QWidget* context, const char* name, const QString& caption,
                              const QString& hint, std::function<void()> click);
// The bar of a window that is one step of a task: "Aiuto" and "Indietro" at
// the left, the step's own button (when given) at the right.
QHBoxLayout* StepBar(QWidget* owner, SpeedButton*& help, SpeedButton*& back, QWidget* next = nullptr);
std::function<void(const std::exception&)> SetCommandErrorHandler(std::function<void(const std::exception&)> handler);

// Receives every help request with the context of the window that made it;
// returns the handler it replaces. An empty handler ignores requests.
std::function<void(int context)> SetHelpHandler(std::function<void(int context)> handler);
