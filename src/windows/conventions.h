#pragma once

#include <QString>

#include <QApplication>
#include <QColor>
#include <QObject>
#include <QWidget>
#include <exception>
#include <functional>

// Screen behaviour shared by every window: focus colours, Enter / arrow
// navigation and the tracking of user changes in data fields.

// Aqua (0x00FFFF00 in blue-green-red order) while focused, white after.
inline const QColor kFocusColor(0, 255, 255);
inline const QColor kBlurColor(255, 255, 255);

class InputBehaviour : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool paintFocus = true;  // aqua on entry, white on exit
        bool navigate = true;    // Enter / Down to the next control, Up to the previous
        // Called for a key that changes the text (or a right-button press,
        // through which text can be pasted).
        std::function<void()> onUserChange;
        // Called before navigation; returns true when the key was handled by
        // the window itself (e.g. Enter running a search).
        std::function<bool(int key)> onKey;
    };

    // Installs the behaviour on a control; the behaviour lives as long as it.
    static InputBehaviour* install(QWidget* control, Options options);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputBehaviour(QWidget* control, Options options);
    QWidget* control_;
    Options options_;
};

// Moves the keyboard focus to the next (or previous) control in tab order.
void FocusNext(QWidget* from, bool forward = true);

// True for key presses that change the text of an input.
bool IsEditingKey(int key, const QString& text);

// The hourglass while work runs; released at the end of the scope or earlier
// (before a message box, say).
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void release() {
        if (active_) QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

// The program folder: the folder of the executable, or the per-user data
// folder when that one cannot be written (set by the program at start).
extern QString ProgramFolder;

// The application's standard display of an exception that escapes a
// handler: an error message with the exception's text.
void ShowException(const std::exception& e);

// Opens a file or an address with the desktop's program for it; when nothing
// could open it the user is told so in Italian. Returns whether it opened.
bool OpenOnDesktop(const QString& target);
// Starts a program beside ours (`what` names it for the user); when it
// cannot be started the user is told so in Italian.
bool StartProgramOrTell(const QString& path, const QString& what);
