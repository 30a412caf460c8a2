/*
 * Implements the shared screen conventions. An event filter installed on each input control paints
 * the control on focus. It turns Enter, Down and Up into moves along the tab order, and it reports
 * keys or right clicks that may change the control's text. Alongside it are the standard display
 * of escaped exceptions and the launchers that tell the user in Italian when a file, address or
 * program cannot be opened. InputBehaviour is parented to its control, so it dies with the
 * control, and its Options callbacks are consulted on every key press, onKey first.
 */
#include "conventions.h"

#include "control_color.h"
#include "database_error.h"
#include "dialogs.h"
#include "log.h"
#include "system.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

QString ProgramFolder;

void ShowException(const std::exception& e) {
    // The user reads a short Italian sentence; the statement and the engine's
    // own text go to the log for the technician.
    if (const auto* data = dynamic_cast<const DatabaseError*>(&e)) {
        // Database errors are recognised by their dynamic type and show their userMessage, while
        // the full error goes to the log.
        Log::error(*data);
        dialogs().message(data->userMessage(), QString(), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // Any other exception is logged and shown with its what() text, read as UTF-8.
    Log::write(QString::fromUtf8(e.what()));
    dialogs().message(QString::fromUtf8(e.what()), QString(), MsgButtons::Ok, MsgIcon::Error);
}


InputBehaviour::InputBehaviour(QWidget* control, Options options)
    : QObject(control), control_(control), options_(std::move(options)) {}

InputBehaviour* InputBehaviour::install(QWidget* control, Options options) {
    // The control becomes the QObject parent, so the caller never deletes the behaviour; in the
    // combo box case control_ stays the combo box even when the key arrives through its line edit.
    auto* behaviour = new InputBehaviour(control, std::move(options));
    control->installEventFilter(behaviour);
    // An editable combo box receives keys in its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(behaviour);
    return behaviour;
}

bool IsEditingKey(int key, const QString& text) {
    // Backspace and Delete always count; otherwise only a key whose text starts with a printable
    // character does, so Enter (text "\r") or arrows (empty text) return false, while "a" returns
    // true.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return true;
    if (text.isEmpty()) return false;
    const QChar c = text.at(0);
    return c.isPrint();
}

void FocusNext(QWidget* from, bool forward) {
    // Walks the focus chain at most 500 steps, stopping on a null widget or on coming back to the
    // start; only a visible, enabled, tab-focusable widget in the same top-level window and
    // without a focus proxy takes the focus.
    QWidget* w = from;
    // Skip controls that cannot take the focus by keyboard.
    for (int guard = 0; guard < 500; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == from->window() &&
            !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool InputBehaviour::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (options_.paintFocus) SetControlColor(control_, kFocusColor);
        break;
    case QEvent::FocusOut:
        if (options_.paintFocus) SetControlColor(control_, kBlurColor);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // onKey runs before anything else; returning true consumes the key, so neither navigation
        // nor the control sees it.
        if (options_.onKey && options_.onKey(key->key())) return true;
        // Only unmodified keys (keypad allowed) navigate, so Shift+Enter or Ctrl+Down still reach
        // the control.
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        auto* combo = qobject_cast<QComboBox*>(control_);
        // While a combo box's list is open, Up, Down and Enter belong to the list.
        const bool popupOpen = combo && combo->view() && combo->view()->isVisible();
        if (options_.navigate && plain && !popupOpen) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down) {
                FocusNext(control_, true);
                return true;
            }
            if (key->key() == Qt::Key_Up) {
                FocusNext(control_, false);
                return true;
            }
        }
        // Keys not consumed as navigation report a change when they edit text, before the control
        // itself handles them.
        if (options_.onUserChange && IsEditingKey(key->key(), key->text())) options_.onUserChange();
        break;
    }
    case QEvent::MouseButtonPress:
        // A right-button press can lead to a paste from the context menu, so it also counts as a
        // change.
        if (options_.onUserChange && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) options_.onUserChange();
        break;
    default: break;
    }
    // The base result lets every event that was not consumed above go on to the control.
    return QObject::eventFilter(watched, event);
}

bool OpenOnDesktop(const QString& target) {
    if (system().open(target)) return true;
    // A target containing "://" or starting with "mailto:" gets the address message; anything else
    // gets the file message.
    const bool address = target.contains(QStringLiteral("://")) || target.startsWith(QLatin1String("mailto:"));
    dialogs().message(address ? QStringLiteral("Impossibile aprire %1: sul computer non è impostato un programma per "
                                               "aprire questo indirizzo (browser o posta).")
                                    .arg(target)
                              : QStringLiteral("Impossibile aprire %1: il file non esiste oppure sul computer non c'è "
                                               "un programma per aprirlo.")
                                    .arg(target),
                      QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool StartProgramOrTell(const QString& path, const QString& what) {
    if (system().startProgram(path)) return true;
    // The message names the program first, as the user knows it, then its path.
    dialogs().message(QStringLiteral("Impossibile avviare %1: il programma %2 manca o non si può eseguire.").arg(what, path),
                      QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}
