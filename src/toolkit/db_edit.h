#pragma once

#include "data_link.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class Dataset;

// Edit box bound to a field: shows the field's Italian display text (numbers
// without thousands separators; a "." typed in a number field goes in as the
// decimal comma) and writes the typed text back (an empty text writes null;
// the dataset converts the text for number and date fields). Typed text reaches the field
// when the focus leaves, on Enter, and when the dataset is posted.
class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }
    DataLink& dataLink() { return link_; }

    // The user's choice; the box is also read-only while its field cannot
    // take a value (closed or empty dataset).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    // Writes typed text not yet in the field; a text that is not a valid
    // value is reported to the error handler and false is returned.
    bool updateRecord() { return link_.tryFlush(); }

    // A date input is never narrower than a whole date ("00/00/0000", with
    // its time when the field holds one) in the box's own font.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyReadOnly();
    void load();
    void write();

    DataLink link_;
    bool readOnly_ = false;
};

// Multi-line edit bound to a (long) text field; written when the focus
// leaves and when the dataset is posted.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }
    DataLink& dataLink() { return link_; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    QString text() const { return toPlainText(); }
    bool updateRecord() { return link_.tryFlush(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyReadOnly();
    void load();
    void write();

    DataLink link_;
    bool readOnly_ = false;
};

// Label showing a field's display text.
class DBText : public QLabel {
    Q_OBJECT

public:
    explicit DBText(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }

private:
    DataLink link_;
};

// Whether a focus change should write typed text: not when a menu or another
// window (for instance an error message) takes the focus for a moment.
bool WritesOnFocusOut(const QFocusEvent* event);
