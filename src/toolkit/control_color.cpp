/*
 * Stores a control's chosen background as a dynamic property and applies it to the palette roles
 * that edit boxes and combo boxes paint with. ControlColor therefore returns the exact colour that
 * was set, even when the style draws the control otherwise.
 */
#include "control_color.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {
const char* const kColorProperty = "quorvixControlColor";
}

void SetControlColor(QWidget* control, const QColor& color) {
    if (!control) return;
    control->setProperty(kColorProperty, color);
    QPalette palette = control->palette();
    // Edit boxes fill with Base; closed combo boxes with Button.
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
}

QColor ControlColor(const QWidget* control) {
    if (!control) return {};
    const QVariant stored = control->property(kColorProperty);
    if (stored.isValid()) return stored.value<QColor>();
    // Without a stored property, the palette's Base colour is returned, e.g. for a control that
    // was never coloured.
    return control->palette().color(QPalette::Base);
}
