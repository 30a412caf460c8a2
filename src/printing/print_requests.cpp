#include "print_requests.h"
#include "conventions.h"

#include "form_db.h"
#include "helpers.h"
#include "print_statements.h"
#include "system.h"

#include <QTimer>

int ReportKind = 0;
QString SharedQueryText;
QString ReportParameter;

namespace {

struct KindRow {
    int kind;
    const char* report;
    const char* reportLandscape;
    bool filter;
};

// Layout files and the runner's filter flag of every kind. Kind 11 picks
// its file from the small-labels option.
constexpr KindRow kKinds[] = {
    {1, "Bollettino.rpt", "Bollettino.rpt", false},
    {2, "Servizi.rpt", "ServiziLan.rpt", true},
    {3, "Ricevuta.rpt", "RicevutaLan.rpt", false},
    {4, "PrivacyAssociati.rpt", "PrivacyAssociatiLan.rpt", false},
    {5, "Calendario.rpt", "CalendarioLan.rpt", true},
    {6, "ElencoServiziAssociati.rpt", "ElencoServiziAssociatiLan.rpt", true},
    {7, "SituazioneAssociati.rpt", "SituazioneAssociatiLan.rpt", true},
    {8, "PrivacyPersonale.rpt", "PrivacyPersonaleLan.rpt", false},
    {9, "EtichetteAzienda.rpt", "EtichetteAzienda.rpt", false},
    {10, "EtichetteAssociati.rpt", "EtichetteAssociati.rpt", true},
    {11, "Etichette.rpt", "Etichette.rpt", false},
    {12, "Personale.rpt", "PersonaleLan.rpt", true},
    {13, "Associati.rpt", "AssociatiLan.rpt", true},
    {14, "Pagamenti.rpt", "PagamentiLan.rpt", true},
    {15, "Scadenziario.rpt", "ScadenziarioLan.rpt", true},
    {16, "GraficoScadenziario.rpt", "GraficoScadenziarioLan.rpt", false},
    {17, "Avvisi.rpt", "AvvisiLan.rpt", false},
    {18, "ElencoFascicoli.rpt", "ElencoFascicoliLan.rpt", true},
};

// The id of the current row of the dataset a one-record printout names;
// "0" (no record) when it has none, so the query selects nothing instead
// of ending in a bare "=".
QString CurrentId(Dataset& dataset) {
    if (!dataset.isOpen() || dataset.isEmpty()) return QStringLiteral("0");
    return QString::number(dataset.field(QStringLiteral("Id")).toLongLong());
}

bool Option(const char* column) {
    Dataset& options = *form_DB->TableOpzioni;
    if (!options.isOpen() || options.isEmpty()) return false;
    return options.field(QString::fromLatin1(column)).toBool();
}

}  // namespace

std::optional<ReportKindInfo> ReportKindInfoOf(int kind, bool smallLabels) {
    for (const KindRow& k : kKinds) {
        if (k.kind != kind) continue;
        ReportKindInfo info;
        info.report = QString::fromUtf8(k.report);
        info.reportLandscape = QString::fromUtf8(k.reportLandscape);
        if (kind == 11 && smallLabels) info.report = info.reportLandscape = QStringLiteral("EtichettePiccole.rpt");
        info.query = ReportQuery(kind, ComputerName);
        info.filter = k.filter;
        // Labels are printed without the company heading.
        info.header = kind != 9 && kind != 10 && kind != 11;
        return info;
    }
    return std::nullopt;
}

void Button2Click() {
    Tform_DB& db = *form_DB;
    Dataset& request = *db.TableTempStampa;
    const QString folder = ProgramFolder + u'/';
    const int kind = ReportKind;

    // Only this computer's rows, even before the start-up has installed
    // the per-computer statement: other computers' requests are not touched.
    const QString mine = PrintRequestSql(ComputerName);
    if (request.sql() != mine) request.setSql(mine);
    // One request per computer: the previous ones go first.
    request.requery();
    while (!request.isEmpty()) {
        request.first();
        request.deleteRow();
    }
    request.append();
    // A row that cannot be stored is not left half-written in the dataset.
    try {
        request.setField(QStringLiteral("NomeProgramma"), QStringLiteral("Quorvix"));

        const std::optional<ReportKindInfo> info = ReportKindInfoOf(kind, kind == 11 && Option("EtichettePiccole"));
        if (info) {
            QString query = info->query;
            switch (kind) {
            case 1:
            case 3: query += CurrentId(*db.TableScadenze); break;
            case 4: query += CurrentId(*db.TableAssociati); break;
            case 8: query += CurrentId(*db.TablePersonale); break;
            case 11: query += QuoteSql(ComputerName) + u'\''; break;
            case 16: query = SharedQueryText; break;
            default: break;
            }
            request.setField(QStringLiteral("NomeReport"), folder + info->report);
            request.setField(QStringLiteral("Query"), query);
            request.setField(QStringLiteral("Filtro"), info->filter);
        }
        // The runner asks for a printer only when the default one is not to be used.
        request.setField(QStringLiteral("Setup"), !Option("StampanteDefault"));
        request.setField(QStringLiteral("NomeReportLandscape"), info ? folder + info->reportLandscape : QStringLiteral(""));
        request.setField(QStringLiteral("PresenzaTestata"), info ? info->header : true);
        if (kind == 16) request.setField(QStringLiteral("Parametro"), ReportParameter);
        request.setField(QStringLiteral("NomeComputer"), ComputerName);
        request.post();
    } catch (...) {
        if (request.state() == Dataset::State::Insert) request.cancel();
        throw;
    }

    // The runner starts a moment after the row is stored, without holding
    // up the window meanwhile.
    QTimer::singleShot(150, [program = folder + QStringLiteral("Stampa")] {
        StartProgramOrTell(program, QStringLiteral("la stampa"));
    });
}

bool RequestPrint(int kind) {
    ReportKind = kind;
    try {
        Button2Click();
        return true;
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
}
