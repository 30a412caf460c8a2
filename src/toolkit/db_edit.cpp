#include "db_edit.h"

#include "dataset.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

bool WritesOnFocusOut(const QFocusEvent* event) {
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

// ------------------------------------------------------------------ DBEdit

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), link_(this, [this] { load(); }, [this] { write(); }) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!link_.isLoading() && link_.dataset() && !link_.startChange()) link_.reload();
    });
}

void DBEdit::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }

void DBEdit::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    applyReadOnly();
}

void DBEdit::applyReadOnly() { QLineEdit::setReadOnly(readOnly_ || (link_.dataset() && !link_.canModify())); }

void DBEdit::load() {
    applyReadOnly();
    if (link_.dataset() && !link_.isPending()) {
        QString shown = link_.text();
        // Numbers are edited without thousands separators, so that what is
        // shown can be typed back and a typed "." can only mean the decimal comma.
        if (link_.type() == FieldType::Float || link_.type() == FieldType::Currency) shown.remove(u'.');
        if (shown != QLineEdit::text()) setText(shown);
        // A date with its time needs more room than one without.
        if (link_.type() == FieldType::DateTime) updateGeometry();
    }
}

QSize DBEdit::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    if (!link_.dataset() || link_.type() != FieldType::DateTime) return size;
    QString pattern = QStringLiteral("00/00/0000");
    if (QLineEdit::text().size() > pattern.size()) pattern = QStringLiteral("00/00/0000 00.00.00");
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins text = textMargins() + contentsMargins();
    // Two pixels of the line edit's own inner margin on each side, one for the cursor.
    const int width = fontMetrics().horizontalAdvance(pattern) + text.left() + text.right() + 2 * 2 + 1;
    const QSize wanted = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, size.height()), this);
    size.setWidth(qMax(size.width(), wanted.width()));
    return size;
}

void DBEdit::write() {
    const QString typed = QLineEdit::text();
    link_.writeField(typed.isEmpty() ? QVariant() : QVariant(typed));
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A window's key filter may already have moved the focus on, and
        // leaving has written (or reported) the text.
        if (hasFocus()) link_.tryFlush();
        break;
    case Qt::Key_Escape:
        // Escape takes back the typed text, and goes no further.
        if (link_.isPending()) {
            link_.reload();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // A "." typed in a number stays as typed: the engine reads it as the
    // decimal comma when it stands alone and as thousands separator beside a ",".
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    if (WritesOnFocusOut(event)) link_.tryFlush();
    QLineEdit::focusOutEvent(event);
}

// ------------------------------------------------------------------ DBMemo

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), link_(this, [this] { load(); }, [this] { write(); }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!link_.isLoading() && link_.dataset() && !link_.startChange()) link_.reload();
    });
}

void DBMemo::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }

void DBMemo::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    applyReadOnly();
}

void DBMemo::applyReadOnly() { QPlainTextEdit::setReadOnly(readOnly_ || (link_.dataset() && !link_.canModify())); }

void DBMemo::load() {
    applyReadOnly();
    if (link_.dataset() && !link_.isPending()) {
        QString shown = link_.text();
        // Texts written on other systems may carry CR LF line ends.
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (shown != toPlainText()) setPlainText(shown);
    }
}

void DBMemo::write() {
    const QString typed = toPlainText();
    link_.writeField(typed.isEmpty() ? QVariant() : QVariant(typed));
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    if (WritesOnFocusOut(event)) link_.tryFlush();
    QPlainTextEdit::focusOutEvent(event);
}

// ------------------------------------------------------------------ DBText

DBText::DBText(QWidget* parent) : QLabel(parent), link_(this, [this] { setText(link_.text()); }) {
    setTextFormat(Qt::PlainText);
}

void DBText::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }
