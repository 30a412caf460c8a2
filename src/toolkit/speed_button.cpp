#include "speed_button.h"

SpeedButton::SpeedButton(QWidget* parent) : SpeedButton(QString(), QString(), parent) {}

SpeedButton::SpeedButton(const QString& caption, const QString& hint, QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(caption);
    setToolTip(hint);
}
