/*
 * A line edit held to the day/month/year mask, whose date is read and written as dd/MM/yyyy text
 * and whose caret goes back to the first position whenever the box is empty, after each edit and
 * on each focus.
 */
#include "mask_edit.h"

#include <QFocusEvent>

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {
    // The character after ";" is the blank that shows in untyped positions.
    setInputMask(QStringLiteral("99/99/9999; "));
    // An empty box takes typing from its first position, not from its end.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (textWithoutMask().isEmpty()) setCursorPosition(0);
    });
    setCursorPosition(0);
}

QString MaskEdit::textWithoutMask() const {
    QString typed;
    for (QChar c : displayText())
        if (c != u'/' && c != u' ') typed += c;
    return typed;
}

QDate MaskEdit::date() const { return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy")); }

void MaskEdit::setDate(const QDate& date) {
    if (date.isValid()) setText(date.toString(QStringLiteral("dd/MM/yyyy")));
    else clear();
}

void MaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (textWithoutMask().isEmpty()) setCursorPosition(0);
}
