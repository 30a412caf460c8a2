/*
 * Implements the dialogs seam: dialogs() returns the object setDialogs installed or a lazily built
 * QtDialogs. QtDialogs builds message boxes and the file, folder and colour choosers, parented to
 * the active modal widget or else the active window. QtFileFilter turns the program's
 * pipe-separated filters into Qt name filters, and defaultSuffix reads an extension back from a Qt
 * filter for save dialogs. showModal runs a nested event loop that ModalWatcher ends when the form
 * is hidden or destroyed.
 */
#include "dialogs.h"

#include "form.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <vector>

Dialogs::~Dialogs() = default;

namespace {

// Not owned; a null pointer means the default dialogs are used.
Dialogs* installed = nullptr;

QtDialogs& defaultDialogs()
{
    static QtDialogs instance;
    return instance;
}

QWidget* dialogParent()
{
    // The topmost modal widget is preferred, so a box opened from a modal form stays above it;
    // activeWindow can be null when no window of the application is active.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// "Vcard (*.vcf)" -> "vcf": the extension a typed name without one receives.
QString defaultSuffix(const QString& qtFilter)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QString list = patterns.match(qtFilter).captured(1);
    // Only the first pattern counts: "Pictures (*.png *.jpg)" gives "png", while "*" or "*.tar.gz"
    // give "", so no suffix is added.
    const QString first = list.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    static const QRegularExpression extension(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    return extension.match(first).captured(1);
}

QString pictureFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Immagini (%1);;Tutti i file (*)").arg(patterns.join(QLatin1Char(' ')));
}

// Quits the modal loop once the window is hidden, whoever hides it.
class ModalWatcher : public QObject {
public:
    ModalWatcher(Form& form, QEventLoop& loop) : form_(&form), loop_(loop)
    {
        // The filter sees the form's hide events.
        form.installEventFilter(this);
        // A form deleted while shown ends the loop too, so it never waits on a window that no
        // longer exists.
        connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    ~ModalWatcher() override
    {
        // form_ is null once the form has been destroyed, and then there is no filter to remove.
        if (form_)
            form_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A minimised window gets a hide event too but stays visible.
        if (event->type() == QEvent::Hide && form_ && !form_->isVisible())
            loop_.quit();
        // Events are only observed, never consumed.
        return false;
    }

private:
    QPointer<Form> form_;
    QEventLoop& loop_;
};

} // namespace

Dialogs& dialogs()
{
    return installed ? *installed : defaultDialogs();
}

void setDialogs(Dialogs* dialogs)
{
    installed = dialogs;
}

QString QtFileFilter(const QString& filter)
{
    // A description often repeats its patterns in parentheses; Qt adds its own.
    static const QRegularExpression listedPatterns(QStringLiteral("\\s*\\([^()]*[*?.][^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in description and pattern pairs, and a trailing description without patterns is
    // dropped. Example: "Vcard (*.vcf)|*.vcf|Tutti|*.*" gives "Vcard (*.vcf);;Tutti (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& piece : parts[i + 1].split(QLatin1Char(';'))) {
            QString pattern = piece.trimmed();
            // "*.*" means every file, also those without an extension.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            // Empty pieces left by stray semicolons and repeated patterns are dropped; a pair left
            // without patterns is skipped.
            if (!pattern.isEmpty() && !patterns.contains(pattern))
                patterns << pattern;
        }
        if (patterns.isEmpty())
            continue;
        QString description = parts[i].trimmed();
        description.remove(listedPatterns);
        // Without a description, the patterns themselves name the filter.
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

MsgAnswer QtDialogs::message(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption);
    // Texts are the program's own, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }

    struct Choice {
        QPushButton* button;
        MsgAnswer answer;
    };
    std::vector<Choice> choices;
    // Each button is recorded with its answer, so the clicked button maps back to a MsgAnswer.
    auto add = [&](const QString& label, QMessageBox::ButtonRole role, MsgAnswer answer) {
        choices.push_back({box.addButton(label, role), answer});
    };
    switch (buttons) {
    case MsgButtons::Ok:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, MsgAnswer::Ok);
        break;
    case MsgButtons::YesNo:
        add(QStringLiteral("Sì"), QMessageBox::YesRole, MsgAnswer::Yes);
        add(QStringLiteral("No"), QMessageBox::NoRole, MsgAnswer::No);
        break;
    case MsgButtons::OkCancel:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, MsgAnswer::Ok);
        add(QStringLiteral("Annulla"), QMessageBox::RejectRole, MsgAnswer::Cancel);
        break;
    case MsgButtons::YesNoCancel:
        add(QStringLiteral("Sì"), QMessageBox::YesRole, MsgAnswer::Yes);
        add(QStringLiteral("No"), QMessageBox::NoRole, MsgAnswer::No);
        add(QStringLiteral("Annulla"), QMessageBox::RejectRole, MsgAnswer::Cancel);
        break;
    }
    // A short text would make the box narrower than its title: a spacer
    // across the box's grid keeps the title whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    // Escape (and the title bar) give the last button: OK, No or Annulla.
    box.setDefaultButton(choices.front().button);
    box.setEscapeButton(choices.back().button);
    box.exec();
    // clickedButton matches none of them when the box is closed another way.
    for (const Choice& choice : choices)
        if (box.clickedButton() == choice.button)
            return choice.answer;
    // Closing the box without a button counts as the last one, as Escape does.
    return choices.back().answer;
}

QString QtDialogs::openFile(const QString& title, const QString& filter, const QString& folder)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, QtFileFilter(filter));
}

QString QtDialogs::saveFile(const QString& title, const QString& filter, const QString& folder,
                            const QString& defaultName)
{
    // A dialog object rather than the static helper, so the default suffix can be set and follow
    // the chosen file type.
    QFileDialog dialog(dialogParent(), title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!defaultName.isEmpty())
        dialog.selectFile(defaultName);
    // A name typed without extension gets the one of the chosen file type.
    dialog.setDefaultSuffix(defaultSuffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(defaultSuffix(chosen)); });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // "" when no file is selected.
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, folder);
}

QString QtDialogs::choosePicture(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, folder,
                                        filter.isEmpty() ? pictureFilter() : QtFileFilter(filter));
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, dialogParent());
    // The colour dialog returns an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

int QtDialogs::showModal(Form& form)
{
    // A window already on screen cannot become modal on top of itself.
    if (form.isVisible())
        return form.modalResult();
    // Reset, so a result left from an earlier run is not returned when the window closes without
    // setting one.
    form.setModalResult(0);
    // Kept so it can be restored once the window closes.
    const Qt::WindowModality previous = form.windowModality();
    form.setWindowModality(Qt::ApplicationModal);

    // The form may be deleted while the loop runs; then 0 is returned and the form is not touched.
    QPointer<Form> alive(&form);
    QEventLoop loop;
    // Installed before show, so no hide event is missed.
    ModalWatcher watcher(form, loop);
    form.show();
    form.raise();
    form.activateWindow();
    form.FormShow();
    if (form.isVisible())
        form.FormActivate();
    // The window may close itself in FormShow or FormActivate.
    if (form.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return 0;
    // Still shown when the application quits while the window is open.
    if (form.isVisible())
        form.hide();
    // Restores the modality the window had before, so a later plain show is not modal.
    form.setWindowModality(previous);
    return form.modalResult();
}
