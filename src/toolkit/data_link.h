#pragma once

#include "values.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "dataset.h"
class DatabaseError;
class QWidget;

// Receives the failures of writes the user set off (leaving a control,
// Enter, a click): the text stays in the control and the dataset stays in
// edit. Returns the handler it replaces; an empty handler only logs.
using DataControlErrorHandler = std::function<void(QWidget* control, const DatabaseError& error)>;
DataControlErrorHandler SetDataControlErrorHandler(DataControlErrorHandler handler);
void ReportDataControlError(QWidget* control, const DatabaseError& error);

// The binding of one control to one field of a dataset, shared by every
// data-aware control. The control supplies `load` (show the field's value)
// and, when it can change the value, `write` (put the control's value into
// the field with writeField, throwing DatabaseError for an invalid value).
//
// A change the user makes is "pending" until written: the first change puts
// the dataset in edit and registers a flush with the dataset, so post()
// writes it even when the focus never left the control.
class DataLink : public QObject {
    Q_OBJECT

public:
    DataLink(QWidget* control, std::function<void()> load, std::function<void()> write = {});
    ~DataLink() override;

    // Re-binding drops a pending change; a null dataset unbinds.
    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return dataset_; }
    const QString& field() const { return field_; }
    QWidget* control() const { return control_; }

    // The dataset is open and has the field.
    bool hasField() const;
    // The field can take a value now: there is a row to change (or one being
    // edited or inserted) and the field comes from a table.
    bool canModify() const;
    // The field's value, its type and its display text (null, Unknown and ""
    // when the field is not available).
    QVariant value() const;
    FieldType type() const;
    QString text() const;

    // The user changed the control: returns false when the value cannot
    // change (no row, closed dataset); the control then shows the field again.
    bool startChange();
    bool isPending() const { return pending_; }
    // True while the control is being filled from the field, so that its
    // change signals are not taken for the user's.
    bool isLoading() const { return loading_; }

    // Writes a pending change; throws DatabaseError and stays pending when
    // the value is not valid.
    void flush();
    // flush() with the failure reported to the error handler.
    bool tryFlush();
    // Puts the dataset in edit and sets the field at once (check boxes,
    // lists, pictures). Throws DatabaseError.
    void setValue(const QVariant& value);
    // For `write`: sets the field of the edited row.
    void writeField(const QVariant& value);
    // Forgets a pending change and shows the field's value again.
    void reload();

private:
    void load();
    void dropPending();
    void onRowOrReset();
    void onState();
    void onData();

    QWidget* control_;
    std::function<void()> load_;
    std::function<void()> write_;
    QPointer<Dataset> dataset_;
    QString field_;
    QVariant shown_;  // the field's value the control was last filled from
    bool pending_ = false;
    bool loading_ = false;
    bool writing_ = false;
    bool flushing_ = false;
};
