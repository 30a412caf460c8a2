/*
 * Scripted Dialogs for tests: the expect methods queue Expectations, and each dialog call takes
 * the head of the queue through take(), which checks its kind. message compares text, caption and
 * answer; the chooser calls return the scripted result; showModal really shows the form as an
 * application-modal window, runs its show and activate hooks and the scripted handler, then
 * restores its modality and the window activated before it. Every call is also recorded, and any
 * mismatch becomes a test failure with a harmless answer. The constructor makes sure a
 * QApplication exists before installing this object, and the destructor reports every unused
 * expectation before reinstalling the previous Dialogs.
 */
#include "scripted_dialogs.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QPointer>

#include <gtest/gtest.h>

void EnsureTestApplication()
{
    // Only the first call creates the application; later calls and test files reuse it.
    if (QApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so they must outlive it: static storage
    // does.
    static int argc = 1;
    static char name[] = "quorvix_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of static objects may outlive the tests.
    new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvix"));
    // The user's settings of a test run stay in a folder of its own.
    static QTemporaryDir settings;
    // Native-format user settings are read from and written to a temporary folder, so tests never
    // see or change the real user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

// Italian labels used only inside failure messages, matching the buttons' captions.
const char* answerName(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return "OK";
    case MsgAnswer::Cancel: return "Annulla";
    case MsgAnswer::Yes: return "Sì";
    case MsgAnswer::No: return "No";
    }
    return "?";
}

const char* buttonsName(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return "OK";
    case MsgButtons::YesNo: return "Sì/No";
    case MsgButtons::OkCancel: return "OK/Annulla";
    case MsgButtons::YesNoCancel: return "Sì/No/Annulla";
    }
    return "?";
}

// YesNoCancel accepts every answer except Ok; e.g. a scripted Ok against YesNo buttons fails here.
bool answerFits(MsgButtons buttons, MsgAnswer answer)
{
    switch (buttons) {
    case MsgButtons::Ok: return answer == MsgAnswer::Ok;
    case MsgButtons::YesNo: return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case MsgButtons::OkCancel: return answer == MsgAnswer::Ok || answer == MsgAnswer::Cancel;
    case MsgButtons::YesNoCancel: return answer != MsgAnswer::Ok;
    }
    return false;
}

// What a user who does not know the answer would choose: nothing harmful.
MsgAnswer safeAnswer(MsgButtons buttons)
{
    // Ok alone can only be Ok; YesNo falls back to No; anything offering Cancel gets Cancel.
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

QString messageText(const QString& text, const QString& caption)
{
    return QStringLiteral("messaggio \"%1\" (titolo \"%2\")").arg(text, caption);
}

} // namespace

// previous_ is read before setDialogs replaces it, so the destructor can restore it.
ScriptedDialogs::ScriptedDialogs() : previous_(&dialogs())
{
    // Created before installation, since showModal and the forms it shows need a QApplication.
    EnsureTestApplication();
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // One failure per leftover expectation, in script order, even when the test has already
    // failed.
    for (const Expectation& expectation : script_)
        ADD_FAILURE() << "atteso e mai avvenuto: " << text(describe(expectation));
    setDialogs(previous_);
}

ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& text, const QString& caption, MsgAnswer answer)
{
    // Fields not relevant to a message stay empty; the answer is checked only when the call
    // arrives.
    script_.push_back({Kind::Message, text, caption, answer, {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOpenFile(const QString& result)
{
    script_.push_back({Kind::OpenFile, {}, {}, MsgAnswer::Ok, result, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& result)
{
    script_.push_back({Kind::SaveFile, {}, {}, MsgAnswer::Ok, result, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFolder(const QString& result)
{
    script_.push_back({Kind::Folder, {}, {}, MsgAnswer::Ok, result, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPicture(const QString& result)
{
    script_.push_back({Kind::Picture, {}, {}, MsgAnswer::Ok, result, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectColor(std::optional<QColor> result)
{
    // The optional is stored as given and returned unchanged, so a nullopt here is also what
    // chooseColor returns.
    script_.push_back({Kind::Color, {}, {}, MsgAnswer::Ok, {}, result, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectModal(const QString& objectName, std::function<void(Form&)> handler)
{
    // The object name goes in the text field, which showModal compares with form.objectName().
    script_.push_back({Kind::Modal, objectName, {}, MsgAnswer::Ok, {}, {}, std::move(handler)});
    return *this;
}

QString ScriptedDialogs::describe(const Expectation& expectation)
{
    switch (expectation.kind) {
    case Kind::Message: return messageText(expectation.text, expectation.caption);
    case Kind::OpenFile: return QStringLiteral("finestra Apri file");
    case Kind::SaveFile: return QStringLiteral("finestra Salva file");
    case Kind::Folder: return QStringLiteral("scelta della cartella");
    case Kind::Picture: return QStringLiteral("scelta dell'immagine");
    case Kind::Color: return QStringLiteral("scelta del colore");
    case Kind::Modal: return QStringLiteral("finestra modale %1").arg(expectation.text);
    }
    return {};
}

// On a mismatch nothing is removed, so a later call of the right kind can still take the
// expectation, and if none does the destructor reports it.
std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::take(Kind kind, const QString& seen)
{
    if (script_.empty() || script_.front().kind != kind) {
        ADD_FAILURE() << "inatteso: " << text(seen) << "; atteso: "
                      << (script_.empty() ? std::string("nulla") : text(describe(script_.front())));
        return std::nullopt;
    }
    // Moved out before pop_front, which destroys the element.
    Expectation head = std::move(script_.front());
    script_.pop_front();
    return head;
}

MsgAnswer ScriptedDialogs::message(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon)
{
    // Recorded before any check, so messages() also lists unexpected ones.
    messages_.append({text, caption, buttons, icon});
    const QString seen = messageText(text, caption);
    const auto expected = take(Kind::Message, seen);
    if (!expected)
        return safeAnswer(buttons);
    // The expectation is already removed by take(), so a wrong text or caption consumes it and the
    // next call is checked against the following one.
    if (expected->text != text || expected->caption != caption) {
        ADD_FAILURE() << "messaggio diverso: visto " << ::text(seen) << "; atteso "
                      << ::text(describe(*expected));
        return safeAnswer(buttons);
    }
    if (!answerFits(buttons, expected->answer)) {
        ADD_FAILURE() << "risposta " << answerName(expected->answer) << " impossibile con i pulsanti "
                      << buttonsName(buttons) << " del " << ::text(seen);
        return safeAnswer(buttons);
    }
    return expected->answer;
}

// SeenChooser is taken by value because it is both stored and read. An unexpected chooser returns
// an empty string.
QString ScriptedDialogs::chooserResult(Kind kind, SeenChooser seen)
{
    choosers_.append(seen);
    const auto expected = take(kind, QStringLiteral("%1 \"%2\"").arg(seen.kind, seen.title));
    return expected ? expected->result : QString();
}

QString ScriptedDialogs::openFile(const QString& title, const QString& filter, const QString& folder)
{
    return chooserResult(Kind::OpenFile, {QStringLiteral("openFile"), title, filter, folder, {}});
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& filter, const QString& folder,
                                  const QString& defaultName)
{
    return chooserResult(Kind::SaveFile, {QStringLiteral("saveFile"), title, filter, folder, defaultName});
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& folder)
{
    return chooserResult(Kind::Folder, {QStringLiteral("folder"), title, {}, folder, {}});
}

QString ScriptedDialogs::choosePicture(const QString& title, const QString& folder, const QString& filter)
{
    return chooserResult(Kind::Picture, {QStringLiteral("picture"), title, filter, folder, {}});
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial)
{
    // The chooser has no title; the initial colour is kept as a name such as "#ff0000" in
    // defaultName.
    choosers_.append({QStringLiteral("color"), {}, {}, {}, initial.name()});
    const auto expected = take(Kind::Color, QStringLiteral("scelta del colore"));
    return expected ? expected->color : std::nullopt;
}

int ScriptedDialogs::showModal(Form& form)
{
    // Unexpected or differently named windows return 0 without being shown.
    const QString name = form.objectName();
    const auto expected = take(Kind::Modal, QStringLiteral("finestra modale %1").arg(name));
    if (!expected)
        return 0;
    if (expected->text != name) {
        ADD_FAILURE() << "finestra modale diversa: vista " << text(name) << "; attesa " << text(expected->text);
        return 0;
    }
    // A window already open is not shown again; its current modal result is returned.
    if (form.isVisible()) {
        ADD_FAILURE() << "finestra già aperta: " << text(name);
        return form.modalResult();
    }

    // Closing a modal window hands the activation back to the one below.
    const QPointer<QWidget> below = QApplication::activeWindow();
    const Qt::WindowModality modality = form.windowModality();
    // Tracks whether the handler deleted the form: finish() and the return then leave it alone.
    const QPointer<Form> alive(&form);
    // Shared by the normal path and the exception path: hides a window the handler left open,
    // reporting it, and restores the original modality and the active window.
    auto finish = [&] {
        if (!alive)
            return;
        if (form.isVisible()) {
            ADD_FAILURE() << "finestra ancora aperta: " << text(name);
            form.hide();
        }
        form.setWindowModality(modality);
        if (below && below->isVisible())
            QApplication::setActiveWindow(below);
    };

    // Cleared so a handler that closes the window without setting a result makes the call return
    // 0.
    form.setModalResult(0);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    // The offscreen platform has no window manager to activate the window;
    // without activation focus and focus-driven behaviour do not work.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    try {
        form.FormShow();
        // FormActivate runs only if FormShow left the window open.
        if (form.isVisible())
            form.FormActivate();
        if (expected->handler)
            expected->handler(form);
    } catch (...) {
        // Restores the window and activation before the exception leaves the call.
        finish();
        throw;
    }
    finish();
    // 0 when the form was deleted during the handler, else whatever result it was left with.
    return alive ? form.modalResult() : 0;
}
