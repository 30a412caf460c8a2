#pragma once

#include <QColor>

class QWidget;

// The background colour of an input. Windows paint the focused input aqua and
// turn it white again on exit; the colour is kept on the widget so that it
// can be read back.
void SetControlColor(QWidget* control, const QColor& color);
// The colour set with SetControlColor, else the widget's base colour.
QColor ControlColor(const QWidget* control);
