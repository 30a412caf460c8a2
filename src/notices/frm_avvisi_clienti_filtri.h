#pragma once

#include "form.h"
#include "member_selection.h"

class DBLookupComboBox;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SpeedButton;

// Second step of a notice to members: the filters that choose them.
class TfrmAvvisiClienti_Filtri : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Filtri(QWidget* parent = nullptr);

    DBLookupComboBox* DBLookupComboBox1 = nullptr;  // Servizio
    DBLookupComboBox* DBLookupComboBox3 = nullptr;  // Categoria
    DBLookupComboBox* DBLookupComboBox4 = nullptr;  // Parametri contributi associativi
    DBLookupComboBox* DBLookupComboBox2 = nullptr;  // Provincia
    MaskEdit* maskDa = nullptr;
    MaskEdit* maskA = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;
    QPushButton* btnContinua = nullptr;

    // Every filter off, as each start of the wizard finds them.
    void Reset();
    // The filters as set; false (the user told why) when a typed date is
    // not a real day.
    bool ReadFilters(MemberFilters& filters);
    void btnContinuaClick();

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfrmAvvisiClienti_Filtri* frmAvvisiClienti_Filtri = nullptr;
