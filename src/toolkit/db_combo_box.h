#pragma once

#include "data_link.h"

#include <QComboBox>
#include <QStringList>

class Dataset;

// Editable combo box bound to a text field, with a fixed list of items:
// choosing an item writes it at once; typed text is written like a DBEdit's
// (focus out, Enter, post). An empty text writes null. Made non-editable,
// the box shows only texts of its list.
class DBComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }

    // Hides QComboBox::setEditable so that typing in the new line edit is seen.
    void setEditable(bool editable);
    void setItems(const QStringList& items);
    QStringList items() const;
    QString text() const { return currentText(); }
    bool updateRecord() { return link_.tryFlush(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void load();
    void write();

    DataLink link_;
    QMetaObject::Connection typing_;
};
