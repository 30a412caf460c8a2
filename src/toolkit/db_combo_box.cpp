#include "db_combo_box.h"

#include "database_error.h"
#include "db_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(this, [this] { load(); }, [this] { write(); }) {
    setEditable(true);
    // Typed text belongs to the field, not to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] {
        if (link_.isLoading() || !link_.dataset()) return;
        if (link_.startChange()) link_.tryFlush();
        else link_.reload();
    });
}

void DBComboBox::setEditable(bool editable) {
    QComboBox::setEditable(editable);
    // The line edit is made anew each time the box becomes editable.
    disconnect(typing_);
    if (QLineEdit* edit = lineEdit()) {
        typing_ = connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!link_.isLoading() && link_.dataset() && !link_.startChange()) link_.reload();
        });
    }
    if (link_.dataset()) link_.reload();
}

void DBComboBox::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }

void DBComboBox::setItems(const QStringList& items) {
    const QString shown = currentText();
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
    }
    if (link_.dataset()) link_.reload();
    else if (isEditable()) setEditText(shown);
}

QStringList DBComboBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

void DBComboBox::load() {
    if (!link_.dataset() || link_.isPending()) return;
    const QString value = link_.text();
    const int index = value.isEmpty() ? -1 : findText(value, Qt::MatchFixedString);
    setCurrentIndex(index);
    // The field's own spelling, also when it is not one of the items.
    if (isEditable()) setEditText(value);
}

void DBComboBox::write() {
    const QString value = currentText();
    link_.writeField(value.isEmpty() ? QVariant() : QVariant(value));
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
    // Unless a window's key filter already moved the focus on (leaving writes).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && hasFocus()) link_.tryFlush();
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    if (WritesOnFocusOut(event)) link_.tryFlush();
    QComboBox::focusOutEvent(event);
}

void DBComboBox::wheelEvent(QWheelEvent* event) {
    // Scrolling the window over the box must not change the field.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
