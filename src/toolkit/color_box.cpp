/*
 * Converts between Qt colours and the archive's BGR numbers, and builds a combo box of colour
 * swatches whose item data holds each entry's BGR number. The constructor fills the box from
 * StandardColors with matching default names. setSelected looks a number up by item data and
 * appends a new entry, named by its hex code, when it is absent. colorChosen is raised through
 * activated, and the wheel changes the entry only while the box has focus.
 */
#include "color_box.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

QColor ColorFromBgr(int bgr) {
    // Bits above the low 24 are dropped; e.g. 0x0000FF gives red 255, green 0, blue 0.
    const quint32 v = quint32(bgr) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int BgrFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // toRgb first, so colours held in other specs still yield their red, green and blue bytes;
    // alpha is not kept.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

namespace {

// The pixmap is filled first and then outlined in grey one pixel inside its edge, so a white
// swatch stays visible on a white list.
QIcon Swatch(int bgr, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(ColorFromBgr(bgr));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

// Names in the same order as StandardColors; value(i) gives an empty name past the end of the
// list.
const QStringList& DefaultNames() {
    static const QStringList names = {
        QStringLiteral("Nero"),     QStringLiteral("Marrone"),     QStringLiteral("Verde"),  QStringLiteral("Oliva"),
        QStringLiteral("Blu marino"), QStringLiteral("Viola"),     QStringLiteral("Verde acqua"), QStringLiteral("Grigio"),
        QStringLiteral("Argento"),  QStringLiteral("Rosso"),       QStringLiteral("Verde lime"), QStringLiteral("Giallo"),
        QStringLiteral("Blu"),      QStringLiteral("Fucsia"),      QStringLiteral("Azzurro"), QStringLiteral("Bianco")};
    return names;
}

}  // namespace

const QVector<int>& ColorBox::StandardColors() {
    static const QVector<int> colors = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return colors;
}

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(16);
    const QVector<int>& colors = StandardColors();
    // Index i of the names pairs with index i of the colours, so both lists must keep the same
    // order.
    for (int i = 0; i < colors.size(); ++i) addColor(colors[i], DefaultNames().value(i));
    setCurrentIndex(0);
    // activated is raised only by user interaction, not by setCurrentIndex, so setSelected emits
    // no colorChosen.
    connect(this, &QComboBox::activated, this, [this](int index) { emit colorChosen(colorAt(index)); });
}

int ColorBox::addColor(int bgr, const QString& name) {
    addItem(Swatch(bgr, iconSize()), name, bgr);
    return count() - 1;
}

void ColorBox::setColorNames(const QStringList& names) {
    for (int i = 0; i < names.size() && i < count(); ++i) setItemText(i, names[i]);
}

void ColorBox::setColorName(int index, const QString& name) { setItemText(index, name); }

int ColorBox::colorAt(int index) const {
    const QVariant value = itemData(index);
    // Outside the entries itemData is invalid and gives -1; an empty box, with currentIndex -1,
    // therefore also gives -1.
    return value.isValid() ? value.toInt() : -1;
}

int ColorBox::selected() const { return colorAt(currentIndex()); }

void ColorBox::setSelected(int bgr) {
    // Masked to 24 bits so the number matches the stored item data; e.g. -1 becomes 0xFFFFFF,
    // white.
    bgr &= 0xFFFFFF;
    int index = findData(bgr);
    if (index < 0) {
        const QColor color = ColorFromBgr(bgr);
        // The name comes from ColorFromBgr, so 0x0000FF is named #FF0000; the new entry stays in
        // the box for later calls.
        index = addColor(bgr, color.name(QColor::HexRgb).toUpper());
    }
    setCurrentIndex(index);
}

QColor ColorBox::selectedColor() const {
    const int bgr = selected();
    return bgr < 0 ? QColor() : ColorFromBgr(bgr);
}

void ColorBox::setSelectedColor(const QColor& color) { setSelected(BgrFromColor(color)); }

void ColorBox::wheelEvent(QWheelEvent* event) {
    // An unfocused box ignores the wheel, so the event reaches the widget beneath and scrolling a
    // form does not change colours.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
