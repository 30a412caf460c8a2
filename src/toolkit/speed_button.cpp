/*
 * Tool buttons that auto-raise, show the caption beside the icon and take no keyboard focus;
 * NamedSpeedButton also gives one an object name from a UTF-8 C string.
 */
#include "speed_button.h"

SpeedButton::SpeedButton(QWidget* parent) : SpeedButton(QString(), QString(), parent) {}

SpeedButton::SpeedButton(const QString& caption, const QString& hint, QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(caption);
    setToolTip(hint);
}

SpeedButton* NamedSpeedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new SpeedButton(caption, hint, parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}
