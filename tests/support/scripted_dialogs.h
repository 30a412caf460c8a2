#pragma once

#include "dialogs.h"
#include "form.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

// The test program's QApplication, created on first use and shared by every
// test file of the program.
void EnsureTestApplication();

// Dialogs that follow a test's script: each message, chooser and modal window
// must be the next one the test expects, in order. Anything else fails the
// test with what was seen and what was expected, and gets a safe answer
// (No, Cancel, "", nullopt; an unexpected window is not shown). Installs
// itself for its lifetime; expectations left unused fail the test when it
// is destroyed.
class ScriptedDialogs : public Dialogs {
public:
    struct SeenMessage {
        QString text;
        QString caption;
        MsgButtons buttons;
        MsgIcon icon;
    };
    // A file, folder, picture or colour chooser as it was asked for.
    struct SeenChooser {
        QString kind; // "openFile", "saveFile", "folder", "picture", "color"
        QString title;
        QString filter;
        QString folder;
        QString defaultName;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& expectMessage(const QString& text, const QString& caption, MsgAnswer answer = MsgAnswer::Ok);
    ScriptedDialogs& expectOpenFile(const QString& result);
    ScriptedDialogs& expectSaveFile(const QString& result);
    ScriptedDialogs& expectFolder(const QString& result);
    ScriptedDialogs& expectPicture(const QString& result);
    ScriptedDialogs& expectColor(std::optional<QColor> result);
    // The window is shown, made active, given FormShow and FormActivate, then
    // handed to handler, which drives it like a user and must leave it closed.
    ScriptedDialogs& expectModal(const QString& objectName, std::function<void(Form&)> handler = {});

    const QList<SeenMessage>& messages() const { return messages_; }
    const QList<SeenChooser>& choosers() const { return choosers_; }
    // Expectations not met yet.
    qsizetype pending() const { return qsizetype(script_.size()); }

    MsgAnswer message(const QString& text, const QString& caption, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder,
                     const QString& defaultName) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString choosePicture(const QString& title, const QString& folder, const QString& filter = {}) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    int showModal(Form& form) override;

private:
    enum class Kind { Message, OpenFile, SaveFile, Folder, Picture, Color, Modal };
    struct Expectation {
        Kind kind;
        QString text;    // message text, or the window's object name
        QString caption; // message caption
        MsgAnswer answer = MsgAnswer::Ok;
        QString result;
        std::optional<QColor> color;
        std::function<void(Form&)> handler;
    };

    // The head of the script when it is of this kind; otherwise reports the
    // call as unexpected and leaves the script as it is.
    std::optional<Expectation> take(Kind kind, const QString& seen);
    QString chooserResult(Kind kind, SeenChooser seen);
    static QString describe(const Expectation& expectation);

    std::deque<Expectation> script_;
    QList<SeenMessage> messages_;
    QList<SeenChooser> choosers_;
    Dialogs* previous_;
};
