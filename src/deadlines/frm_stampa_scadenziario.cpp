/*
 * Offers the schedule's printouts and a payments chart over a date range. Each of the three report
 * buttons requests one print kind directly. The chart button checks both date masks, start first,
 * then writes the heading into ReportParameter and the statement into SharedQueryText before
 * requesting the print, so the print finds both already set. Esc in either mask empties it and
 * moves to the other mask.
 */
#include "frm_stampa_scadenziario.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "helpers.h"
#include "deadline_statements.h"
#include "payments.h"
#include "print_requests.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kWarning = QStringLiteral("Messaggio di avviso!!");

}  // namespace

TfrmStampaScadenziario::TfrmStampaScadenziario(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmStampaScadenziario")), parent) {
    auto* outer = new QVBoxLayout(this);
    // The step bar carries the help and back buttons that the end of the constructor wires.
    outer->addLayout(StepBar(this, spdHelp, spdIndietro));

    auto* reports = new QGroupBox(QStringLiteral("Stampe"), this);
    auto* reportRow = new QHBoxLayout(reports);
    // The member pointer lets one loop create all three buttons and store each in its own field.
    struct Report {
        QPushButton* TfrmStampaScadenziario::*button;
        const char* name;
        const char* caption;
        int kind;
    };
    for (const Report& r : {Report{&TfrmStampaScadenziario::btnStampeScadenziarioAssociati, "btnStampeScadenziarioAssociati",
                                   "Scadenze", 15},
                            Report{&TfrmStampaScadenziario::btnStampeScadenziarioPagamentiAssociati,
                                   "btnStampeScadenziarioPagamentiAssociati", "Pagamenti ", 14},
                            Report{&TfrmStampaScadenziario::btnStampeScadenziarioSituazioneAssociati,
                                   "btnStampeScadenziarioSituazioneAssociati", "Situazione Associati", 7}}) {
        auto* b = new QPushButton(QString::fromUtf8(r.caption), this);
        b->setObjectName(QString::fromUtf8(r.name));
        reportRow->addWidget(b);
        this->*(r.button) = b;
        // The print kind is captured by value, so each button keeps its own kind after the loop
        // ends.
        OnClick(b, this, [kind = r.kind] { RequestPrint(kind); });
    }
    outer->addWidget(reports);

    auto* chart = new QGroupBox(QStringLiteral("Grafico"), this);
    auto* chartRow = new QHBoxLayout(chart);
    maskDa = new MaskEdit(this);
    maskDa->setObjectName(QStringLiteral("maskDa"));
    maskA = new MaskEdit(this);
    maskA->setObjectName(QStringLiteral("maskA"));
    for (MaskEdit* m : {maskDa, maskA}) m->setMaximumWidth(120);
    SpeedButton9 = NamedSpeedButton(this, "SpeedButton9",
                                    QStringLiteral("Crea Grafico"), QStringLiteral("Visualizza in stampa il grafico della statistica"));
    chartRow->addWidget(new QLabel(QStringLiteral("Dalla data"), this));
    chartRow->addWidget(maskDa);
    chartRow->addWidget(new QLabel(QStringLiteral("alla data"), this));
    chartRow->addWidget(maskA);
    chartRow->addWidget(SpeedButton9);
    chartRow->addStretch();
    outer->addWidget(chart);
    outer->addStretch();

    // Esc empties a mask and moves to the other one.
    for (auto [mask, other] : {std::pair{maskDa, maskA}, std::pair{maskA, maskDa}}) {
        InputBehaviour::Options keys;
        // Only Esc is handled and consumed (true). Every other key returns false and goes through
        // normally.
        keys.onKey = [mask, other](int key) {
            if (key != Qt::Key_Escape) return false;
            mask->clear();
            other->setFocus(Qt::OtherFocusReason);
            return true;
        };
        InputBehaviour::install(mask, keys);
    }
    OnClick(SpeedButton9, this, [this] { SpeedButton9Click(); });
    OnClick(spdHelp, this, [this] { requestHelp(); });
    OnClick(spdIndietro, this, [this] { close(); });
}

QString TfrmStampaScadenziario::ChartHeading(const QString& from, const QString& to) {
    // For example, "01/01/2023" and "31/12/2023" give "Dalla Data :01/01/2023  Fino alla Data :
    // 31/12/2023", with two spaces because u' ' is followed by a literal that starts with a space.
    return QStringLiteral("Dalla Data :") + from + u' ' + QStringLiteral(" Fino alla Data : ") + to;
}

QString TfrmStampaScadenziario::ChartQuery(const QDate& from, const QDate& to) {
    return PaymentsChartSql(from, to);
}

void TfrmStampaScadenziario::SpeedButton9Click() {
    struct Bound {
        MaskEdit* mask;
        const char* missing;
        const char* invalid;
    };
    for (const Bound& b :
         {Bound{maskDa, "Attenzione per poter creare un grafico è necessario inserire la data di inizio!",
                "Attenzione la data di inizio non è valida!"},
          Bound{maskA, "Attenzione per poter creare un grafico è necessario inserire la data di fine!",
                "Attenzione la data di fine non è valida!"}}) {
        // An empty mask gives the "missing" message. A date that does not exist, or one before
        // kFirstPaymentDate, gives the "invalid" message. A valid date gives an empty string,
        // which lets the loop go on.
        const QString problem = b.mask->isEmpty() ? QString::fromUtf8(b.missing)
                                // A date that does not exist would reach the query as nothing;
                                // one before 1900 would count the "zero" dates of unpaid rows.
                                : !b.mask->date().isValid() || b.mask->date() < kFirstPaymentDate
                                    ? QString::fromUtf8(b.invalid)
                                    : QString();
        if (problem.isEmpty()) continue;
        dialogs().message(problem, kWarning);
        b.mask->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The heading uses the typed text, while the query uses the parsed dates.
    ReportParameter = ChartHeading(maskDa->text(), maskA->text());
    SharedQueryText = ChartQuery(maskDa->date(), maskA->date());
    RequestPrint(16);
}
