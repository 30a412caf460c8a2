#pragma once

#include "list_window.h"

class MaskEdit;
class QPushButton;

// "Scadenze": the deadline schedule, listing either the open deadlines or
// the payments, with its filter panel "Filtri".
class TfrmScadenziario : public ListWindow {
    Q_OBJECT
public:
    enum class Mode { Deadlines, Payments };

    explicit TfrmScadenziario(QWidget* parent = nullptr);

    // The main window's "Scadenze Associati" / "Pagamenti Associati": the
    // list of the mode, the filter reset, the window shown modally, and the
    // list's filter emptied once it closes.
    void Open(Mode mode);
    // The list statement of a mode.
    static QString ListSql(Mode mode);

    MaskEdit* maskDaScadenza = nullptr;
    MaskEdit* maskAScadenza = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "cerca"
    QPushButton* BitBtn3 = nullptr;  // "reset"
    SpeedButton*& SpeedButton22 = spdInserisci;  // "Aggiungi"

    // The filter text of the boxes; false (after telling the user) when a
    // date typed in full is not a real date.
    bool BuildFilter(QString* filter);
    void BitBtn2Click();
    void BitBtn3Click();
    void Edit1Change() override { BitBtn2Click(); }
    void spdInserisciClick() override;
    void spdAvantiClick() override;
    void spdEliminaClick() override;

    // Overdue: not paid and due before today (no due date counts as overdue).
    static bool IsOverdue(const QVariant& dueDate, const QVariant& paymentDate);
};

inline TfrmScadenziario* frmScadenziario = nullptr;
