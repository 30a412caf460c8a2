#pragma once

#include "form.h"
#include "window_table.h"

class MaskEdit;
class QPushButton;
class SpeedButton;

// "Stampa Scadenziario": the deadline reports and the chart of payments,
// requested from the report runner.
class TfrmStampaScadenziario : public Form {
    Q_OBJECT
public:
    explicit TfrmStampaScadenziario(QWidget* parent = nullptr);

    QPushButton* btnStampeScadenziarioAssociati = nullptr;            // kind 15
    QPushButton* btnStampeScadenziarioPagamentiAssociati = nullptr;   // kind 14
    QPushButton* btnStampeScadenziarioSituazioneAssociati = nullptr;  // kind 7
    MaskEdit* maskDa = nullptr;
    MaskEdit* maskA = nullptr;
    SpeedButton* SpeedButton9 = nullptr;  // "Crea Grafico", kind 16
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;

    void SpeedButton9Click();
    // The chart's query and heading for a period (dates as typed, dd/mm/yyyy).
    static QString ChartQuery(const QDate& from, const QDate& to);
    static QString ChartHeading(const QString& from, const QString& to);
};

inline TfrmStampaScadenziario* frmStampaScadenziario = nullptr;
