#pragma once

#include "form.h"

#include <QStringList>

class QTextEdit;
class SpeedButton;

// "Indirizzi Email": addresses ready to be copied into another program.
class TfrmIndirizziEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmIndirizziEmail(QWidget* parent = nullptr);

    // What the grids' "Copia Email" does before showing the window: one line
    // "address, " for every non-empty address.
    void setAddresses(const QStringList& addresses);

    void CopiaTutto1Click();  // "Copia Tutto"
    void Copia1Click();       // "Copia"

    QTextEdit* RichEdit1;
    SpeedButton* spdHelp;
    SpeedButton* spdIndietro;
};

inline TfrmIndirizziEmail* frmIndirizziEmail = nullptr;
