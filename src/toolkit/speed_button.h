#pragma once

#include <QToolButton>

// Tool-bar button that never takes the keyboard focus, so pressing it leaves
// the focus (and any text being typed) in the window's input.
class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget* parent = nullptr);
    SpeedButton(const QString& caption, const QString& hint = {}, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QString hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
};

// A button under the name its window, its tests and its help know it by.
SpeedButton* NamedSpeedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
