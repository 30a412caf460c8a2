#pragma once

#include "connection.h"
#include "dataset.h"

#include <QObject>
#include <QString>
#include <vector>

// Process-wide values of the data layer.
extern QString ComputerName;        // key of every per-computer row
extern QString DatabasePath;        // full path of the archive file, or a server address
extern QString DatabaseFolder;      // the archive's companion files: log, update script, attached files
extern QString DatabaseBrowsePath;  // starting point of folder choices
extern QString ConnectionString;    // what the connection was opened with
extern QString ProgramDrive;        // root of the program's own path

// The deadline list (TableCercaScadenze): deadlines with member and payment
// method, in date and number order. `condition` is a "where ..." clause (or
// empty); top > 0 keeps the first rows only.
QString DeadlineListSql(const QString& condition = {}, int top = 0);

// The key of this computer's rows: the system's name, "SenzaNome" when it
// has none. The report runner finds its request by the same key.
QString WorkstationName(const QString& systemComputerName);

// The services of one member with their description and price, as the member
// record lists them; member 0 (none) is the dataset's statement at start-up,
// so its grid layout finds every column.
QString MemberServicesSql(qint64 memberId);

// The data module: the one connection and every shared dataset, each under
// its own name with its design-time statement. Windows bind to these and
// change only their filter and sort texts (or, for detail datasets, their
// statements); none opens a connection of its own.
class Tform_DB : public QObject {
    Q_OBJECT

public:
    explicit Tform_DB(QObject* parent = nullptr);
    ~Tform_DB() override;

    QString caption() const { return QStringLiteral("databases"); }

    // Computes ComputerName (the system's name, "SenzaNome" when empty) and
    // ProgramDrive from the program file's path.
    void FormCreate(const QString& systemComputerName, const QString& programFilePath);

    // Resets the shared filter texts to their start-up values.
    void cmdFiltriClick();

    Connection Connessione;

    Dataset* Table1;
    Dataset* Table5;
    Dataset* Table8;
    Dataset* Table12;
    Dataset* TableOpzioni;
    Dataset* TableModPaga;
    Dataset* TableScadenze;
    Dataset* TablePersonale;
    Dataset* TableTempEtichette;
    Dataset* TableProvince;
    Dataset* TableRegioni;
    Dataset* TableReparti;
    Dataset* TablePersonalizzazioni;
    Dataset* TableColori;
    Dataset* TableNazioni;
    Dataset* TableIndirizzi;
    Dataset* TableCategoriePrezziar;
    Dataset* TableGriglie;
    Dataset* TableTempStampa;
    Dataset* TableCercaScadenze;
    Dataset* TableTipoEsportazioniCrystalReport;
    Dataset* TableCalendario;
    Dataset* TableTipologiaCalendario;
    Dataset* TableMesi;
    Dataset* TableCategorieAssociati;
    Dataset* TableAssociati;
    Dataset* TableAssociatiServizi;
    Dataset* TableAssociatiFiles;
    Dataset* TableFasceEconomiche;
    Dataset* TableAvvisi;
    Dataset* TableTempAvvisi;
    Dataset* TableTempAvvisiAssociati;

    // Every shared dataset, in declaration order.
    const std::vector<Dataset*>& datasets() const { return datasets_; }
    Dataset* dataset(const QString& name) const;
    // The statement a dataset was designed with.
    static QString designSql(const QString& datasetName);

private:
    Dataset* make(const char* name);
    std::vector<Dataset*> datasets_;
};

inline Tform_DB* form_DB = nullptr;
