/*
 * Keeps a check box in step with a dataset field through a DataLink, whose callback runs load to
 * set the box from the field, and turns a user click into an immediate write. Text fields are
 * compared with the checked string; other fields use the value as a boolean.
 */
#include "db_check_box.h"

#include "database_error.h"
#include "dataset.h"

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(this, [this] { load(); }) {}

void DBCheckBox::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }

void DBCheckBox::setValueChecked(const QString& value) {
    valueChecked_ = value;
    load();
}

void DBCheckBox::setValueUnchecked(const QString& value) {
    valueUnchecked_ = value;
    load();
}

void DBCheckBox::load() {
    if (!link_.dataset()) return;
    const QVariant value = link_.value();
    bool checked = false;
    // Only the checked string counts: any other text, the unchecked string or an empty one, leaves
    // the box unchecked.
    if (link_.type() == FieldType::Text)
        checked = value.toString().compare(valueChecked_, Qt::CaseInsensitive) == 0;
    else
        checked = value.isValid() && !value.isNull() && value.toBool();
    setChecked(checked);
}

void DBCheckBox::nextCheckState() {
    if (!link_.dataset()) {
        QCheckBox::nextCheckState();
        return;
    }
    if (!link_.canModify()) return;  // nothing to change: the box stays as it is
    const bool checked = !isChecked();
    QVariant value;
    if (link_.type() == FieldType::Text)
        value = checked ? valueChecked_ : valueUnchecked_;
    else
        value = checked;
    // The box is not toggled here; only the field is written.
    try {
        link_.setValue(value);
    } catch (const DatabaseError& error) {
        ReportDataControlError(this, error);
        // After a failed write the box is set back from the field.
        link_.reload();
    }
}
