#pragma once

#include "record_window.h"

// One bank: name, address, contacts, IBAN, beneficiary, opening balance.
class TAnaBanca : public RecordWindow {
    Q_OBJECT
public:
    explicit TAnaBanca(QWidget* parent = nullptr);

    // A municipality chosen: its postal code and province come with it.
    void DBLookupComboBox1Click();

protected:
    void beforeStore() override;
};

inline TAnaBanca* AnaBanca = nullptr;
