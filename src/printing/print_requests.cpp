#include "print_requests.h"
#include "conventions.h"

#include "form_db.h"
#include "helpers.h"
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

// The members list, printed as it is by two kinds.
constexpr const char* kMembersList =
     "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Sesso, AssociatiCategoria.Descrizione "
     "as Categoria, FasceEconomiche.Descrizione as Parametri_Contributivi, Personale.Personale, "
     "Nazioni.DENOMINAZ as Nazionalita, Associati.Via, Associati.Telefono, Associati.Fax, "
     "Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, Associati.Cap, "
     "Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, Associati.NomeAssociazione, "
     "Associati.NomeAssociazione2, Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, "
     "Associati.DataCessazione, Associati.SedeComunale, Associati.Iscrizione_PC_CF, "
     "Associati.Iscrizione_IAP, Associati.Iscrizione_CD, Associati.NumeroTessera, "
     "Associati.DataIscrizione, Associati.IscrittoAssociazione, Associati.DataNascita, "
     "Associati.ComuneNascita, Associati.DittaIndividuale, Associati.PosizioneArchivioPsr, "
     "Associati.PosizioneArchivioDU FROM (((Associati LEFT JOIN AssociatiCategoria ON "
     "Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN FasceEconomiche ON "
     "Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale ON Associati.Personale_id = "
     "Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = Nazioni.IDNazione WHERE "
     "(((Associati.Annullato)=0)) ORDER BY Associati.NominativoDocumenti";

struct KindQuery {
    int kind;
    const char* text;
};

// The query of each kind as the runner receives it; kinds 1, 3, 4 and 8
// get a record id appended, kinds 11 and 17 the computer name; kind 16
// brings its own.
constexpr KindQuery kQueries[] = {
    {1,
     "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune, "
     "Associati.CodFiscale, Associati.Provincia, Associati.Cap, Scadenze.Servizio, Scadenze.DataScadenza, "
     "Scadenze.Dettagli, Scadenze.Importo, Scadenze.Anno FROM Scadenze INNER JOIN Associati ON "
     "Scadenze.Associato_id = Associati.Id where Scadenze.Id = "},
    {2,
     "SELECT prezziar.Codice, prezziar.Descrizione, prezziar.Prezzo, prezziar.Reparto, "
     "prezziar.Note,prezziar.DataInserimento,  prezziar.categoria FROM prezziar WHERE "
     "(((prezziar.Annullato)=0)) Order by prezziar.Descrizione"},
    {3,
     "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune, "
     "Associati.CodFiscale, Associati.Provincia, Associati.Cap, Scadenze.Servizio, Scadenze.DataScadenza, "
     "Scadenze.Dettagli, Scadenze.Importo, Scadenze.Anno, Scadenze.Numero AS NumeroProgressivo, "
     "Scadenze.DataPagamento, Comuni.Comune AS Comune_Nascita, Comuni.Provincia AS Provincia_Nascita, "
     "Associati.DataNascita, ModPagamento.Descrizione as ModPagamento, Associati.DittaIndividuale, "
     "Associati.Iva FROM ((Scadenze INNER JOIN Associati ON Scadenze.Associato_id = Associati.Id) LEFT "
     "JOIN Comuni ON Associati.ComuneNascita_id = Comuni.ID) LEFT JOIN ModPagamento ON "
     "Scadenze.ModPagamento_Id = ModPagamento.id where Scadenze.Id = "},
    {4,
     "SELECT Associati.NominativoDocumenti, Associati.Via, Associati.Numero, Associati.Comune AS "
     "Comune_Residenza, Associati.Cap AS Cap_Residenza, Associati.CodFiscale, Associati.Provincia, "
     "Associati.Cap, Associati.DataNascita, Comuni.Provincia AS Provincia_Nascita, Comuni.Comune AS "
     "Comune_Nascita, Associati.TipoRappresentante, Associati.NumeroTessera, Associati.DataIscrizione, "
     "Associati.IscrittoCCIA, Associati.Sesso FROM Associati LEFT JOIN Comuni ON "
     "Associati.ComuneNascita_id = Comuni.ID WHERE Associati.Id = "},
    {5,
     "SELECT Calendario.Id, Calendario.Data, Associati.NominativoDocumenti as Nominativo, "
     "Calendario.TipologiaCalendario, Calendario.Note, Calendario.Personale, Associati.Via AS "
     "AssociatoIndirizzo, Associati.Telefono AS AssociatoTelefono, Associati.Cellulare AS "
     "AssociatoCellulare, Associati.Comune AS AssociatoComune, Associati.Provincia AS AssociatoProvincia, "
     "Associati.Cap AS AssociatoCap, Associati.CodFiscale AS AssociatoCodFiscale, Associati.Numero AS "
     "AssociatoCivico FROM Calendario LEFT JOIN Associati ON Calendario.Associato_Id = Associati.Id where "
     "Associati.Annullato=False ORDER BY Calendario.Data, Calendario.Personale"},
    {6,
     "SELECT prezziar.Descrizione as Servizio, prezziar.Codice as CodiceServizio, "
     "Associati.NominativoDocumenti as Nominativo, Associati.Sesso, AssociatiCategoria.Descrizione AS "
     "Categoria, FasceEconomiche.Descrizione AS Parametri_Contributivi, Personale.Personale, "
     "Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, Associati.Telefono, Associati.Fax, "
     "Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, Associati.Cap, "
     "Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, Associati.NomeAssociazione, "
     "Associati.NomeAssociazione2, Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, "
     "Associati.DataCessazione, Associati.SedeComunale, Associati.Iscrizione_PC_CF, "
     "Associati.Iscrizione_IAP, Associati.Iscrizione_CD, Associati.NumeroTessera, "
     "Associati.DataIscrizione, Associati.IscrittoAssociazione, Associati.DataNascita, "
     "Associati.ComuneNascita FROM (((((Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID "
     "= AssociatiCategoria.ID) LEFT JOIN FasceEconomiche ON Associati.FasciaEconomica_id = "
     "FasceEconomiche.ID) LEFT JOIN Personale ON Associati.Personale_id = Personale.Id) LEFT JOIN Nazioni "
     "ON Associati.Nazionalita_id = Nazioni.IDNazione) INNER JOIN AssociatiServizi ON Associati.Id = "
     "AssociatiServizi.Associato_ID) INNER JOIN prezziar ON AssociatiServizi.Prezziar_ID = prezziar.Id "
     "Where Associati.Annullato=false ORDER BY prezziar.Descrizione"},
    {7,
     "SELECT Associati.NominativoDocumenti as Nominativo, AssociatiCategoria.Descrizione AS "
     "CategoriaAssociato, ModPagamento.Descrizione AS ModalitaPagamento, Scadenze.Importo AS "
     "ImportoPagamento, Scadenze.Dettagli AS DettagliPagamento, Scadenze.DataPagamento, Scadenze.Pagato,  "
     "Associati.Via AS AssociatoIndirizzo, Associati.Telefono AS AssociatoTelefono, Associati.Cellulare "
     "AS AssociatoCellulare, Associati.Comune AS AssociatoComune, Associati.Provincia AS "
     "AssociatoProvincia, Associati.Cap AS AssociatoCap, Associati.CodFiscale AS AssociatoCodFiscale, "
     "Associati.Numero AS AssociatoCivico, Scadenze.Anno, Scadenze.Servizio FROM ((Scadenze INNER JOIN "
     "Associati ON Scadenze.Associato_ID = Associati.Id) LEFT JOIN AssociatiCategoria ON "
     "Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN ModPagamento ON Scadenze.ModPagamento_Id "
     "= ModPagamento.id where Associati.Annullato=False ORDER BY Associati.NominativoDocumenti, "
     "Scadenze.DataPagamento"},
    {8,
     "SELECT Personale.Personale, Personale.Iva, Personale.CodFisc, Personale.Tel, Personale.Fax, "
     "Personale.Cell, Personale.Indirizzo, Personale.Numero, Personale.Email, Personale.Codice, "
     "Comuni.Comune, Comuni.Provincia, Comuni.CAP FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id "
     "= Comuni.ID WHERE Personale.Id = "},
    {9,
     "SELECT ditta.RagSoc AS Descrizione, ditta.Via, ditta.Comune AS Citta, ditta.Provincia, ditta.Cap, "
     "ditta.Numero AS NumCasa FROM ditta"},
    {10,
     "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Via, Associati.Comune, "
     "Associati.Provincia, Associati.Cap, Associati.Numero as NumCasa  FROM Associati WHERE "
     "(((Associati.Annullato)=0))"},
    {11,
     "SELECT TempoEtichetteStatiche.Descrizione, TempoEtichetteStatiche.Prezzo, "
     "TempoEtichetteStatiche.Codice, prezziar.categoria FROM TempoEtichetteStatiche INNER JOIN prezziar "
     "ON TempoEtichetteStatiche.Prezziar_ID = prezziar.Id WHERE NomeComputer ='"},
    {12,
     "SELECT Personale.Personale, Personale.Iva AS PartitaIva, Personale.CodFisc AS CodiceFiscale, "
     "Personale.Tel AS telefono, Personale.Fax, Personale.Cell AS Cellulare, Personale.Indirizzo, "
     "Personale.Numero, Comuni.Comune, Comuni.Provincia, Comuni.Cap FROM Personale LEFT JOIN Comuni ON "
     "Personale.Comune_Id = Comuni.Id WHERE Annullato = false"},
    {13, kMembersList},
    {14,
     "SELECT Associati.NominativoDocumenti as Nominativo, Scadenze.DataScadenza,Scadenze.DataPagamento, "
     "ModPagamento.Descrizione AS ModalitaPagamento, Scadenze.Importo, Scadenze.Servizio, "
     "Associati.Sesso, AssociatiCategoria.Descrizione AS Categoria, FasceEconomiche.Descrizione AS "
     "Parametri_Contributivi, Personale.Personale, Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, "
     "Associati.Telefono, Associati.Fax, Associati.Cellulare, Associati.EMail, Associati.Comune, "
     "Associati.Provincia, Associati.Cap, Associati.CodFiscale, Associati.Numero, "
     "Associati.SaldoIniziale, Associati.NomeAssociazione, Associati.NomeAssociazione2, "
     "Associati.PosizioneArchivio375, Associati.PosizioneArchivioAltro, Associati.DataCessazione, "
     "Associati.SedeComunale, Associati.Iscrizione_PC_CF, Associati.Iscrizione_IAP, "
     "Associati.Iscrizione_CD, Associati.NumeroTessera, Associati.DataIscrizione, "
     "Associati.IscrittoAssociazione, Associati.DataNascita, Associati.ComuneNascita, Scadenze.Dettagli "
     "FROM (((((Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID) "
     "LEFT JOIN FasceEconomiche ON Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale "
     "ON Associati.Personale_id = Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = "
     "Nazioni.IDNazione) INNER JOIN Scadenze ON Associati.Id = Scadenze.Associato_ID) LEFT JOIN "
     "ModPagamento ON Scadenze.ModPagamento_Id = ModPagamento.id where Associati.Annullato=False and "
     "Scadenze.DataPagamento >= #01/01/1900# ORDER BY Scadenze.DataPagamento"},
    {15,
     "SELECT Associati.NominativoDocumenti as Nominativo, Scadenze.DataScadenza, ModPagamento.Descrizione "
     "AS ModalitaPagamento, Scadenze.Importo, Scadenze.Servizio, Associati.Sesso, "
     "AssociatiCategoria.Descrizione AS Categoria, FasceEconomiche.Descrizione AS Parametri_Contributivi, "
     "Personale.Personale, Nazioni.DENOMINAZ AS Nazionalita, Associati.Via, Associati.Telefono, "
     "Associati.Fax, Associati.Cellulare, Associati.EMail, Associati.Comune, Associati.Provincia, "
     "Associati.Cap, Associati.CodFiscale, Associati.Numero, Associati.SaldoIniziale, "
     "Associati.NomeAssociazione, Associati.NomeAssociazione2, Associati.PosizioneArchivio375, "
     "Associati.PosizioneArchivioAltro, Associati.DataCessazione, Associati.SedeComunale, "
     "Associati.Iscrizione_PC_CF, Associati.Iscrizione_IAP, Associati.Iscrizione_CD, "
     "Associati.NumeroTessera, Associati.DataIscrizione, Associati.IscrittoAssociazione, "
     "Associati.DataNascita, Associati.ComuneNascita, Scadenze.Dettagli FROM (((((Associati LEFT JOIN "
     "AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID) LEFT JOIN FasceEconomiche ON "
     "Associati.FasciaEconomica_id = FasceEconomiche.ID) LEFT JOIN Personale ON Associati.Personale_id = "
     "Personale.Id) LEFT JOIN Nazioni ON Associati.Nazionalita_id = Nazioni.IDNazione) INNER JOIN "
     "Scadenze ON Associati.Id = Scadenze.Associato_ID) LEFT JOIN ModPagamento ON "
     "Scadenze.ModPagamento_Id = ModPagamento.id where Associati.Annullato=False and "
     "(Scadenze.DataPagamento Is Null or Scadenze.DataPagamento<#01/01/1900#) ORDER BY "
     "Scadenze.DataScadenza"},
    {17,
     "SELECT Associati.NominativoDocumenti as Nominativo, Associati.Via AS AssociatoIndirizzo, "
     "Associati.Telefono AS AssociatoTelefono, Associati.Cellulare AS AssociatoCellulare, "
     "Associati.Comune AS AssociatoComune, Associati.Provincia AS AssociatoProvincia, Associati.Cap AS "
     "AssociatoCap, Associati.CodFiscale AS AssociatoCodFiscale, Associati.Numero AS AssociatoCivico, "
     "TempAvvisi.Testo, Associati.DataNascita, Associati.ComuneNascita, Associati.Sesso, "
     "Associati.NumeroTessera, Associati.DataIscrizione, Associati.TipoRappresentante, "
     "Associati.IscrittoCCIA, Associati.Iscrizione_CD, Associati.Iscrizione_IAP, "
     "Associati.Iscrizione_PC_CF, Associati.DataCessazione, Associati.PosizioneArchivio375, "
     "Associati.PosizioneArchivioAltro, Associati.NomeAssociazione, Associati.NomeAssociazione2 FROM "
     "(TempAvvisiAssociati INNER JOIN Associati ON TempAvvisiAssociati.Associato_ID = Associati.Id) INNER "
     "JOIN TempAvvisi ON TempAvvisiAssociati.NomeComputer = TempAvvisi.NomeComputer"},
    {18, kMembersList},
};

QString QueryOf(int kind) {
    for (const KindQuery& q : kQueries)
        if (q.kind == kind) return QString::fromUtf8(q.text);
    return {};
}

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
        info.query = QueryOf(kind);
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
    const QString mine = QStringLiteral("select * from TempStampa where NomeComputer ='") + QuoteSql(ComputerName) + u'\'';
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
            // Only the members chosen on this computer: another computer
            // preparing a notice at the same time must not add its own.
            case 17:
                query += QStringLiteral(" WHERE TempAvvisiAssociati.NomeComputer ='") + QuoteSql(ComputerName) +
                         QStringLiteral("' ORDER BY Associati.NominativoDocumenti");
                break;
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
