/*
 * Binds a control to one dataset field and keeps the two in step. bind connects the dataset's row,
 * reset, state and data signals, and each refills the control through load unless a change the
 * user typed is pending. startChange marks the change pending, registers flush with the dataset as
 * an editor and puts the dataset in edit. flush then runs the control's write and reloads.
 * pending_ holds unwritten edits, loading_ is set while the control is filled, writing_ while this
 * link sets the field, and flushing_ while a flush is reported. Failures go to one process-wide
 * handler.
 */
#include "data_link.h"

#include "database_error.h"
#include "dataset.h"

#include <QDebug>
#include <QWidget>
#include <utility>

namespace {

DataControlErrorHandler& ErrorHandler() {
    static DataControlErrorHandler handler;
    return handler;
}

// Null and invalid count as one empty value; otherwise the types must match too, so an int 1 and a
// double 1.0 differ.
bool SameValue(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    return a.metaType() == b.metaType() && a == b;
}

// Sets a flag for the length of a scope, also when an exception leaves it.
class FlagScope {
public:
    // The old value is restored rather than false, so nested scopes keep an outer flag set.
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

bool Editing(const Dataset& ds) {
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

}  // namespace

DataControlErrorHandler SetDataControlErrorHandler(DataControlErrorHandler handler) {
    // Returns the previous handler so that a caller can put it back later.
    return std::exchange(ErrorHandler(), std::move(handler));
}

void ReportDataControlError(QWidget* control, const DatabaseError& error) {
    if (ErrorHandler()) {
        ErrorHandler()(control, error);
        return;
    }
    // With no handler, the control's object name and the error text go to the log.
    qWarning().noquote() << (control ? control->objectName() : QString()) << error.text();
}

DataLink::DataLink(QWidget* control, std::function<void()> load, std::function<void()> write)
    : control_(control), load_(std::move(load)), write_(std::move(write)) {}

DataLink::~DataLink() {
    if (dataset_) dataset_->removeEditor(this);
}

void DataLink::bind(Dataset* dataset, const QString& field) {
    // The old dataset must drop this link's editor and signals before the new one is bound.
    if (dataset_) {
        dataset_->removeEditor(this);
        disconnect(dataset_, nullptr, this, nullptr);
    }
    pending_ = false;
    dataset_ = dataset;
    field_ = field;
    if (dataset_) {
        connect(dataset_, &Dataset::rowChanged, this, &DataLink::onRowOrReset);
        connect(dataset_, &Dataset::contentReset, this, &DataLink::onRowOrReset);
        connect(dataset_, &Dataset::stateChanged, this, &DataLink::onState);
        connect(dataset_, &Dataset::dataChanged, this, &DataLink::onData);
        // When the dataset goes away, the pending flag is dropped and the control is refilled with
        // no field, so it shows an empty value.
        connect(dataset_, &QObject::destroyed, this, [this] {
            dataset_ = nullptr;
            pending_ = false;
            load();
        });
    }
    load();
}

bool DataLink::hasField() const {
    return dataset_ && !field_.isEmpty() && dataset_->isOpen() && dataset_->hasField(field_);
}

bool DataLink::canModify() const {
    if (!hasField()) return false;
    // Browsing an empty dataset leaves no row to change; an edit or insert in progress always has
    // one.
    if (!Editing(*dataset_) && dataset_->isEmpty()) return false;
    // Expressions of the statement have no table to be written to.
    return !dataset_->fieldInfo(dataset_->fieldIndex(field_)).table.isEmpty();
}

QVariant DataLink::value() const { return hasField() ? dataset_->field(field_) : QVariant(); }

FieldType DataLink::type() const { return hasField() ? dataset_->fieldType(field_) : FieldType::Unknown; }

QString DataLink::text() const { return hasField() ? dataset_->text(field_) : QString(); }

bool DataLink::startChange() {
    if (!canModify()) return false;
    if (pending_) return true;
    // Pending before edit(), so that the state change does not refill the control.
    pending_ = true;
    // Registered once per pending change; dropPending removes it again.
    dataset_->addEditor(this, [this] { flush(); });
    if (!Editing(*dataset_)) {
        try {
            dataset_->edit();
        } catch (const DatabaseError&) {
            // A refused edit leaves no pending state or editor behind, and the caller then shows
            // the field again.
            dropPending();
            return false;
        }
    }
    return true;
}

void DataLink::flush() {
    if (!pending_) return;
    // If the dataset has left edit (cancelled or posted elsewhere), the typed value is discarded
    // rather than written.
    if (!dataset_ || !Editing(*dataset_)) {
        dropPending();
        return;
    }
    {
        // writing_ makes onData ignore the dataChanged that the write raises, so the control is
        // not refilled while the write is under way.
        FlagScope writing(writing_);
        if (write_) write_();
    }
    // If write_ throws, these lines are skipped and the change stays pending with its editor still
    // registered.
    dropPending();
    load();
}

bool DataLink::tryFlush() {
    if (!pending_) return true;
    if (flushing_) return false;  // the error report itself moved the focus
    FlagScope flushing(flushing_);
    try {
        flush();
        return true;
    } catch (const DatabaseError& error) {
        ReportDataControlError(control_, error);
        return false;
    }
}

void DataLink::setValue(const QVariant& value) {
    if (!dataset_) throw DatabaseError(QStringLiteral("Controllo non collegato a un dataset"));
    // A typed but unwritten change is discarded, and the explicit value takes its place.
    dropPending();
    if (!Editing(*dataset_)) dataset_->edit();
    {
        FlagScope writing(writing_);
        dataset_->setField(field_, value);
    }
    load();
}

// There is no edit check here: write runs only from flush, which has already seen the dataset in
// edit.
void DataLink::writeField(const QVariant& value) { dataset_->setField(field_, value); }

void DataLink::reload() {
    dropPending();
    load();
}

void DataLink::load() {
    FlagScope loading(loading_);
    // shown_ is taken before load_, so onData can later tell whether the field has moved away from
    // what the control shows.
    shown_ = value();
    if (load_) load_();
}

void DataLink::dropPending() {
    if (!pending_) return;
    pending_ = false;
    if (dataset_) dataset_->removeEditor(this);
}

void DataLink::onRowOrReset() { reload(); }

void DataLink::onState() {
    // The switch into edit that startChange causes must not wipe the text being typed; any other
    // state change reloads.
    if (dataset_ && Editing(*dataset_) && pending_) return;
    reload();
}

void DataLink::onData() {
    if (writing_) return;
    // Another control or the window's code changed the row: keep typed text
    // unless this very field was given a new value.
    if (pending_ && SameValue(value(), shown_)) return;
    // e.g. pending, with shown_ 5 and the field still 5: the typed text is kept; after code sets
    // the field to 7: the typed text is dropped and 7 is shown.
    reload();
}
