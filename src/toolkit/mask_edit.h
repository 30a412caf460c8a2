#pragma once

#include <QDate>
#include <QLineEdit>

// Date input with the day/month/year mask: the slashes stay in place and
// the free positions read as blanks, so the text of an empty box is
// "  /  /    ". Digits given to setText fill the free positions in order:
// setText("3112" + year) shows 31/12/year.
class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr const char* EmptyText = "  /  /    ";

    explicit MaskEdit(QWidget* parent = nullptr);

    // Hides QLineEdit::text(), which drops the blanks: this is the text as
    // shown, with blanks and slashes. (The argument of textChanged is Qt's
    // stripped text: read text() instead.)
    QString text() const { return displayText(); }
    // Only the typed characters, without slashes and blanks ("" when empty).
    QString textWithoutMask() const;
    bool isEmpty() const { return textWithoutMask().isEmpty(); }

    // The typed date; invalid while incomplete or not a real day.
    QDate date() const;
    // An invalid date empties the box.
    void setDate(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
