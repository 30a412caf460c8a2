#pragma once

#include "data_link.h"

#include <QComboBox>
#include <QVariant>

class Dataset;

// Lookup box: its items are the visible rows of a list dataset (shown
// through a model over the dataset, so a long list costs nothing until it is
// looked at), showing `listField` in alphabetical order (case and accents
// ignored, whatever the dataset's own order); the bound field stores `keyField`.
//
// Choosing an item (mouse, arrows, type-ahead): puts the bound dataset in
// edit, sets the field to the row's key, moves the list dataset's cursor to
// the chosen row, then emits itemChosen(), so that handlers read the chosen
// row as the list's current row. Unbound, the box keeps the key itself.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }

    void setListSource(Dataset* list, const QString& keyField, const QString& listField);
    Dataset* listDataset() const;
    const QString& keyField() const;
    const QString& listField() const;
    // Rows sharing a key (a municipality kept by name) are told apart by a
    // column the list and the bound row both have (its province): the row
    // whose `listColumn` equals the bound row's `boundColumn` is shown.
    void setTieBreak(const QString& listColumn, const QString& boundColumn);

    // The key shown (the field's value until code sets another one; a key
    // that no visible row has, e.g. -1, shows nothing).
    QVariant keyValue() const { return key_; }
    void setKeyValue(const QVariant& key);
    // The shown list text, "" when no row matches the key.
    QString text() const;
    // The visible list row holding the key, -1 when none.
    int rowOfKey(const QVariant& key) const;

signals:
    void itemChosen();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class ListModel;

    void load();
    void showKey();
    // After the list changed: a hidden box finds its row when it is next
    // shown or read, so that filtering a long list shared by hidden windows
    // (the members) does not index it again for each of them.
    void showKeyWhenSeen();
    void choose(int row);
    int rowToShow() const;

    ListModel* model_;
    DataLink link_;
    QVariant key_;
    QString tieListColumn_;
    QString tieBoundColumn_;
    bool choosing_ = false;
    bool keyStale_ = false;
};
