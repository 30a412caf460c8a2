#pragma once

#include <QColor>
#include <QComboBox>
#include <QStringList>

// Colour numbers as the archive stores them: 24 bits with red in the low
// byte and blue in the high byte (0x00FFFF00 is aqua); 0xFFFFFF, white, means
// that no colour is set.
QColor ColorFromBgr(int bgr);
int BgrFromColor(const QColor& color);

// Colour chooser offering the 16 standard colours (black, maroon, green,
// olive, navy, purple, teal, grey, silver, red, lime, yellow, blue, fuchsia,
// aqua, white). A colour that is not in the list is added as its own entry,
// so the box always shows the value it was given. Starts on the first entry.
class ColorBox : public QComboBox {
    Q_OBJECT

public:
    explicit ColorBox(QWidget* parent = nullptr);

    static const QVector<int>& StandardColors();

    // Names of the entries, in order (the first count() entries are renamed).
    void setColorNames(const QStringList& names);
    void setColorName(int index, const QString& name);

    int selected() const;  // BGR number, -1 when nothing is chosen
    void setSelected(int bgr);
    QColor selectedColor() const;
    void setSelectedColor(const QColor& color);
    int colorAt(int index) const;

signals:
    // The user chose an entry.
    void colorChosen(int bgr);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    int addColor(int bgr, const QString& name);
};
