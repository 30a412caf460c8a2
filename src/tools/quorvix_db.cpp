// quorvix-db: the archive for administrators and scripts.
//   quorvix-db create PATH
//   quorvix-db sql PATH STATEMENT [STATEMENT ...]
//   quorvix-db check PATH
//   quorvix-db backup PATH DEST
//   quorvix-db export-ics PATH FILE
//   quorvix-db export-vcard PATH FILE [--staff]
//   quorvix-db import-vcard PATH FILE [--staff] [--on-duplicate skip|overwrite]
//   quorvix-db copy SOURCE DEST
// PATH, SOURCE and DEST are archive files or server addresses
// (postgresql://user@host:port/database, the password in libpq's password file).
#include "archive.h"
#include "connection.h"
#include "database_error.h"
#include "dataset.h"
#include "form_db.h"
#include "helpers.h"
#include "icalendar_export.h"
#include "vcard_exchange.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

int Fail(const QString& message) {
    QTextStream err(stderr);
    err << "quorvix-db: " << message.simplified() << Qt::endl;
    return 1;
}

int Usage() {
    return Fail(QStringLiteral("uso: quorvix-db create PERCORSO | sql PERCORSO ISTRUZIONE... | check PERCORSO | "
                               "backup PERCORSO DESTINAZIONE | export-ics PERCORSO FILE | export-vcard PERCORSO FILE [--staff] | "
                               "import-vcard PERCORSO FILE [--staff] [--on-duplicate skip|overwrite] | copy ORIGINE DESTINAZIONE\n"
                               "(PERCORSO, ORIGINE e DESTINAZIONE: un file d'archivio o l'indirizzo di un server, "
                               "postgresql://utente@host:porta/database)"));
}

QString CellText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return CanonicalDateText(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray: return QStringLiteral("(BLOB %1 byte)").arg(v.toByteArray().size());
    default: break;
    }
    // One line per row: line breaks and tabs inside a value are escaped.
    QString s = v.toString();
    s.replace(u'\\', QLatin1String("\\\\")).replace(u'\t', QLatin1String("\\t")).replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
    return s;
}

void OpenExisting(Connection& c, const QString& path) {
    if (!IsServerAddress(path) && !QFileInfo(path).isFile()) throw DatabaseError(QStringLiteral("il file %1 non esiste").arg(path));
    Archive::open(c, path);
}

int RunSql(const QString& path, const QStringList& statements) {
    Connection c;
    OpenExisting(c, path);
    // Each statement runs on its own: one that fails changes nothing and stops the run.
    for (const QString& sql : statements) {
        // A query reads one state of the archive without holding back other
        // workstations' writes while its rows are printed.
        const bool query = sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        auto run = [&] {
            Statement st(c, sql);
            bool row = st.step();
            const int columns = st.columnCount();
            if (columns == 0) {
                while (row) row = st.step();
                out() << "rows: " << st.changes() << Qt::endl;
                return;
            }
            QVector<FieldType> types;
            QStringList header;
            for (int i = 0; i < columns; ++i) {
                const ColumnInfo info = st.columnInfo(i);
                header << info.name;
                types << info.type;
            }
            out() << header.join(u'\t') << '\n';
            for (; row; row = st.step()) {
                QStringList line;
                for (int i = 0; i < columns; ++i) line << CellText(st.value(i, types[i]));
                out() << line.join(u'\t') << '\n';
            }
            out().flush();
        };
        if (!query) {
            c.transaction(run);
            continue;
        }
        c.beginSnapshot();
        try {
            run();
        } catch (...) {
            c.rollback();
            throw;
        }
        c.rollback();
    }
    return 0;
}

int Check(const QString& path) {
    Connection c;
    OpenExisting(c, path);
    const QStringList problems = Archive::check(c);
    out() << "versione schema: " << Archive::schemaVersion(c) << '\n';
    if (problems.isEmpty()) {
        out() << "ok" << Qt::endl;
        return 0;
    }
    for (const QString& p : problems) out() << p << '\n';
    out().flush();
    return 1;
}

int Backup(const QString& path, const QString& dest) {
    Connection c;
    OpenExisting(c, path);
    Archive::backup(c, dest);
    out() << "copia scritta in " << dest << Qt::endl;
    return 0;
}

// The whole archive onto a new file or an empty server database, with
// progress per table on the error stream (the standard one stays for results).
int Copy(const QString& source, const QString& destination) {
    Connection c;
    OpenExisting(c, source);
    QTextStream progress(stderr);
    QString current;
    Archive::copy(c, destination, [&](const QString& table, qint64 rows) {
        if (table != current && !current.isEmpty()) progress << '\n';
        current = table;
        progress << '\r' << table << ": " << rows << " righe" << Qt::flush;
    });
    if (!current.isEmpty()) progress << Qt::endl;
    out() << "archivio copiato in " << destination << Qt::endl;
    return 0;
}

// The current entries in the calendar grid's default order, through the
// same writer as the grid's export; FILE is written as given.
int ExportIcs(const QString& path, const QString& file) {
    Connection c;
    OpenExisting(c, path);
    Dataset calendario(c, QStringLiteral("TableCalendario"));
    calendario.setSql(Tform_DB::designSql(calendario.name()));
    calendario.open();
    QString error;
    ICalendarResult result;
    if (!WriteICalendarFile(file, ListedCalendarEvents(calendario), &error, &result)) return Fail(error);
    out() << "eventi scritti: " << result.written;
    if (result.skipped > 0) out() << " (senza data, non scritti: " << result.skipped << ')';
    out() << Qt::endl;
    return 0;
}

// Options after ARCHIVE FILE; false on anything not understood.
bool VCardOptions(const QStringList& options, bool allowDuplicate, VCardTarget& target, VCardDuplicateAction& action) {
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] == QLatin1String("--staff")) {
            target = VCardTarget::Staff;
        } else if (allowDuplicate && options[i] == QLatin1String("--on-duplicate") && i + 1 < options.size()) {
            const QString value = options[++i];
            if (value == QLatin1String("skip")) action = VCardDuplicateAction::Skip;
            else if (value == QLatin1String("overwrite")) action = VCardDuplicateAction::Overwrite;
            else return false;
        } else {
            return false;
        }
    }
    return true;
}

int ExportVCard(const QStringList& args) {
    VCardTarget target = VCardTarget::Members;
    VCardDuplicateAction unused = VCardDuplicateAction::Skip;
    if (!VCardOptions(args.mid(3), false, target, unused)) return Usage();
    Connection c;
    OpenExisting(c, args[1]);
    const int cards = ExportVCards(c, target, ActiveVCardIds(c, target), args[2]);
    out() << "cards: " << cards << Qt::endl;
    return 0;
}

int ImportVCard(const QStringList& args) {
    VCardTarget target = VCardTarget::Members;
    VCardDuplicateAction action = VCardDuplicateAction::Skip;  // a script has nobody to ask
    if (!VCardOptions(args.mid(3), true, target, action)) return Usage();
    Connection c;
    OpenExisting(c, args[1]);
    const VCardImportResult r = ImportVCards(c, args[2], target, action);
    out() << "added: " << r.added << '\n' << "updated: " << r.updated << '\n' << "skipped: " << r.skipped << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return Usage();
    const QString command = args[0];
    try {
        if (command == QLatin1String("create") && args.size() == 2) {
            Archive::create(args[1]);
            out() << "archivio creato: " << args[1] << Qt::endl;
            return 0;
        }
        if (command == QLatin1String("sql") && args.size() >= 3) return RunSql(args[1], args.mid(2));
        if (command == QLatin1String("check") && args.size() == 2) return Check(args[1]);
        if (command == QLatin1String("backup") && args.size() == 3) return Backup(args[1], args[2]);
        if (command == QLatin1String("copy") && args.size() == 3) return Copy(args[1], args[2]);
        if (command == QLatin1String("export-ics") && args.size() == 3) return ExportIcs(args[1], args[2]);
        if (command == QLatin1String("export-vcard") && args.size() >= 3) return ExportVCard(args);
        if (command == QLatin1String("import-vcard") && args.size() >= 3) return ImportVCard(args);
    } catch (const DatabaseError& e) {
        // The Italian sentence first (with the engine's words), then which
        // statement, shortened: a script's statement can be pages long.
        QString statement = e.statement().simplified();
        if (statement.size() > 80) statement = statement.left(79) + QStringLiteral("…");
        return Fail(statement.isEmpty() ? e.userMessage() : e.userMessage() + QStringLiteral(" Istruzione: ") + statement);
    } catch (const FileError& e) {
        return Fail(e.message());
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
    return Usage();
}
