/*
 * Holds the data layer's process-wide values and its one data module. A table maps each shared
 * dataset's name to its starting statement. The module's constructor creates every dataset on the
 * single connection with that statement and keeps them in one list, which serves lookup by name
 * and teardown. Two statement builders serve that table and also windows that later swap a detail
 * dataset's statement. The destructor frees the datasets before it closes the connection.
 */
#include "form_db.h"

#include <QHash>

QString ComputerName;
QString DatabasePath;
QString DatabaseFolder;
QString DatabaseBrowsePath;
QString ConnectionString;
QString ProgramDrive;

// The key is appended as plain digits, so member 42 gives "... where Associato_ID = 42 order by
// Descrizione". The two price-list columns come before every column of AssociatiServizi.
QString MemberServicesSql(qint64 memberId) {
    return QStringLiteral("SELECT prezziar.Descrizione, prezziar.Prezzo, AssociatiServizi.*  FROM AssociatiServizi INNER "
                          "JOIN prezziar ON AssociatiServizi.Prezziar_ID = prezziar.Id where Associato_ID = ") +
           QString::number(memberId) + QStringLiteral(" order by Descrizione");
}

// A top of 0 or less leaves out TOP, so every matching row comes back; DeadlineListSql({}, 1)
// gives "SELECT TOP 1 Scadenze.Id, ..." with no condition. The condition is trimmed and placed
// between the joins and ORDER BY, so it must carry its own WHERE keyword.
QString DeadlineListSql(const QString& condition, int top) {
    QString sql = QStringLiteral("SELECT ");
    if (top > 0) sql += QStringLiteral("TOP %1 ").arg(top);
    sql += QStringLiteral(
        "Scadenze.Id, Scadenze.Numero, Scadenze.DataScadenza, Scadenze.Servizio, Scadenze.DataPagamento, "
        "Scadenze.Dettagli, Associati.NominativoVisualizzato, ModPagamento.Descrizione AS ModalitaPagamento, Scadenze.Tipo, "
        "Scadenze.Importo, Scadenze.Note, Scadenze.Pagato\n"
        "FROM (Scadenze LEFT JOIN Associati ON Scadenze.Associato_ID = Associati.Id) LEFT JOIN ModPagamento ON "
        "Scadenze.ModPagamento_Id = ModPagamento.id");
    if (!condition.isEmpty()) sql += u' ' + condition.trimmed();
    return sql + QStringLiteral(" ORDER BY Scadenze.DataScadenza, Scadenze.Numero");
}

namespace {

// Built on the first call, which is also when the two generated statements are computed. A name
// missing from the table yields an empty string from value(), and make would set that empty text
// as the dataset's statement.
const QHash<QString, QString>& DesignStatements() {
    static const QHash<QString, QString> statements = {
        {"Table1", "select * from prezziar order by Descrizione"},
        {"Table5", "select * from Bank Where annullato = false order by Banca"},
        // ComuneProvincia tells namesakes apart in lookups: "Castro (BG)", "Castro (LE)".
        {"Table8",
         "select *, case when Provincia is null or trim(Provincia) = '' then Comune "
         "else Comune & ' (' & Provincia & ')' end as ComuneProvincia from Comuni order by Comune, Provincia"},
        {"Table12", "select * from ditta"},
        {"TableOpzioni", "select * from opzioni"},
        {"TableModPaga", "select * from ModPagamento order by descrizione"},
        {"TableScadenze", "select top 1 * from Scadenze order by DataScadenza,Numero"},
        {"TablePersonale", "select * from Personale order by Personale"},
        {"TableTempEtichette", "select * from TempoEtichette"},
        {"TableProvince", "select * from Province order by CAPOLUOGO, PROVINCIA"},
        {"TableRegioni", "select * from regioni"},
        {"TableReparti", "select * from Reparti order by descrizione"},
        {"TablePersonalizzazioni", "select * from Personalizzazioni order by NomeTabella, NomeCampo"},
        {"TableColori", "select * from Colori Order by Descrizione"},
        {"TableNazioni", "select * from Nazioni order by DENOMINAZ"},
        {"TableIndirizzi",
         "SELECT top 1 id_cap, Frazione, NumeroCivico, Indirizzi.Cap, Comune_ID, Indirizzo, Comuni.Comune FROM Indirizzi "
         "INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID order by Frazione, Indirizzo"},
        {"TableCategoriePrezziar", "select * from PrezziarCategorie Order by Descrizione"},
        {"TableGriglie", "SELECT * from griglie"},
        {"TableTempStampa", "select * from TempStampa"},
        {"TableCercaScadenze", DeadlineListSql({}, 1)},
        {"TableTipoEsportazioniCrystalReport",
         "select * from TipoEsportazioniCrystalReport where Attivo=true Order by Descrizione"},
        {"TableCalendario", "SELECT * from Calendario where Storico=false order by Data desc,Personale"},
        {"TableTipologiaCalendario", "SELECT * from TipologiaCalendario order by Descrizione"},
        {"TableMesi", "select * from Mesi  order by numero"},
        {"TableCategorieAssociati", "select * from AssociatiCategoria Order by Descrizione"},
        {"TableAssociati", "select  * from Associati Order by NominativoVisualizzato"},
        {"TableAssociatiServizi", MemberServicesSql(0)},
        {"TableAssociatiFiles", "select top 1 * from AssociatiFiles"},
        {"TableFasceEconomiche", "select * from FasceEconomiche Order by Importo, Descrizione"},
        {"TableAvvisi", "select * from Avvisi Order by Descrizione"},
        {"TableTempAvvisi", "select top 1 * from TempAvvisi "},
        {"TableTempAvvisiAssociati", "select top 1 * from TempAvvisiAssociati"},
    };
    return statements;
}

}  // namespace

// Datasets are created in member declaration order, which is the order datasets() reports. A new
// shared dataset needs a member, a make call here and a DesignStatements entry under the same
// name.
Tform_DB::Tform_DB(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("form_DB"));
    Table1 = make("Table1");
    Table5 = make("Table5");
    Table8 = make("Table8");
    Table12 = make("Table12");
    TableOpzioni = make("TableOpzioni");
    TableModPaga = make("TableModPaga");
    TableScadenze = make("TableScadenze");
    TablePersonale = make("TablePersonale");
    TableTempEtichette = make("TableTempEtichette");
    TableProvince = make("TableProvince");
    TableRegioni = make("TableRegioni");
    TableReparti = make("TableReparti");
    TablePersonalizzazioni = make("TablePersonalizzazioni");
    TableColori = make("TableColori");
    TableNazioni = make("TableNazioni");
    TableIndirizzi = make("TableIndirizzi");
    TableCategoriePrezziar = make("TableCategoriePrezziar");
    TableGriglie = make("TableGriglie");
    TableTempStampa = make("TableTempStampa");
    TableCercaScadenze = make("TableCercaScadenze");
    TableTipoEsportazioniCrystalReport = make("TableTipoEsportazioniCrystalReport");
    TableCalendario = make("TableCalendario");
    TableTipologiaCalendario = make("TableTipologiaCalendario");
    TableMesi = make("TableMesi");
    TableCategorieAssociati = make("TableCategorieAssociati");
    TableAssociati = make("TableAssociati");
    TableAssociatiServizi = make("TableAssociatiServizi");
    TableAssociatiFiles = make("TableAssociatiFiles");
    TableFasceEconomiche = make("TableFasceEconomiche");
    TableAvvisi = make("TableAvvisi");
    TableTempAvvisi = make("TableTempAvvisi");
    TableTempAvvisiAssociati = make("TableTempAvvisiAssociati");
}

// The named member pointers refer to the objects freed here, so none may be used once destruction
// has begun.
Tform_DB::~Tform_DB() {
    // Datasets go before the connection they run on.
    for (Dataset* d : datasets_) delete d;
    datasets_.clear();
    Connessione.close();
}

// Each dataset joins datasets_, the list that dataset() searches and the destructor frees; its
// name also selects the design statement.
Dataset* Tform_DB::make(const char* name) {
    auto* d = new Dataset(Connessione, QString::fromLatin1(name));
    d->setSql(designSql(d->name()));
    datasets_.push_back(d);
    return d;
}

// Exact, case-sensitive linear search: the first match wins and an unknown name gives nullptr.
Dataset* Tform_DB::dataset(const QString& name) const {
    for (Dataset* d : datasets_)
        if (d->name() == name) return d;
    return nullptr;
}

QString Tform_DB::designSql(const QString& datasetName) { return DesignStatements().value(datasetName); }

QString WorkstationName(const QString& systemComputerName) {
    // Names longer than the old 15-character limit are kept whole: cutting
    // them could make two workstations share (and clear) each other's rows.
    const QString name = systemComputerName.trimmed();
    // Blanks are trimmed first, so a name of only spaces also becomes "SenzaNome".
    return name.isEmpty() ? QStringLiteral("SenzaNome") : name;
}

// Both globals are overwritten on each call.
void Tform_DB::FormCreate(const QString& systemComputerName, const QString& programFilePath) {
    ComputerName = WorkstationName(systemComputerName);
    // The first three characters are kept: "C:\Programmi\app.exe" gives "C:\".
    ProgramDrive = programFilePath.left(3);
}

// Only Table1 and TablePersonale get a non-empty filter, hiding rows marked Annullato. The
// thirteen listed datasets are cleared, and any other dataset, such as Table8 or TableAssociati,
// keeps whatever filter it has.
void Tform_DB::cmdFiltriClick() {
    Table1->setFilter(QStringLiteral("Annullato = false"));
    TablePersonale->setFilter(QStringLiteral("Annullato = false"));
    for (Dataset* d : {Table5, Table12, TableModPaga, TableScadenze, TableProvince, TableRegioni, TableReparti,
                       TablePersonalizzazioni, TableNazioni, TableIndirizzi, TableCategoriePrezziar, TableGriglie,
                       TableCercaScadenze})
        d->setFilter(QString());
}
