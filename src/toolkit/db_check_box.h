#pragma once

#include "data_link.h"

#include <QCheckBox>

class Dataset;

// Check box bound to a yes/no field, or to a text field holding the
// "checked" and "unchecked" strings ("True" / "False" unless set). A click by
// the user writes the field at once. Unbound, it is a plain check box.
class DBCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return link_.dataset(); }
    const QString& dataField() const { return link_.field(); }

    // Strings of a text field; compared without regard to case.
    void setValueChecked(const QString& value);
    void setValueUnchecked(const QString& value);
    const QString& valueChecked() const { return valueChecked_; }
    const QString& valueUnchecked() const { return valueUnchecked_; }

protected:
    void nextCheckState() override;

private:
    void load();

    DataLink link_;
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};
