/*
 * Builds benchmark archives of generated members, deadlines and calendar entries, and provides the
 * memory and raw-scan helpers that the benchmarks compare against. GeneratedArchive names a file
 * in the temporary folder after the three sizes and returns it at once if it already exists.
 * Otherwise it creates an empty archive under a ".tmp" name, has Fill insert every row inside one
 * transaction, and renames the result into place, so a half-built file never carries the final
 * name. Fill draws everything from a fixed-seed generator, so equal sizes give equal contents.
 * RawScan bypasses the Connection layer and reads the translated statement on its own read-only
 * SQLite handle.
 */
#include "generated_archive.h"

#include "archive.h"
#include "connection.h"
#include "jet_sql.h"

#include "jet_sql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Fixed lists that Pick draws from; Pick takes each list's length from its array type, so entries
// can be added without changing a count.
const char* kSurnames[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino",
                           "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo",
                           "Lombardi", "Moretti", "D'Angelo", "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi",
                           "Caruso", "Ferrara", "Galli", "Martini", "Leone", "Longo", "Gentile", "Martinelli", "Vitale",
                           "Lombardo", "Serra", "Coppola", "De Santis", "D'Amico", "Marchetti", "Parisi", "Villa",
                           "Conte", "Ferraro", "Ferri", "Fabbri", "Bianco", "Marini", "Grasso", "Valentini", "Messina",
                           "Sala", "De Angelis", "Gatti", "Pellegrini", "Palumbo", "Sanna", "Farina", "Rizzi", "Monti",
                           "Cattaneo", "Morelli", "Amato", "Silvestri", "Mazza", "Testa", "Grassi", "Pellegrino",
                           "Carbone", "Giuliani", "Benedetti", "Barone", "Rossetti", "Caputo", "Montanari", "Guerra",
                           "Palmieri", "Bernardi", "Martino", "Fiore", "De Rosa", "Ferretti", "Bellini", "Basile",
                           "Riva", "Donati", "Piras", "Vitali", "Battaglia", "Sartori", "Neri", "Costantini", "Milani",
                           "Pagano", "Ruggiero", "Sorrentino", "D'Agostino", "Orlando", "Negri"};
const char* kNames[] = {"Mario", "Giuseppe", "Anna", "Maria", "Luca", "Francesca", "Marco", "Giulia", "Andrea", "Sara",
                        "Paolo", "Laura", "Giovanni", "Chiara", "Francesco", "Elena", "Roberto", "Valentina", "Stefano",
                        "Martina", "Alessandro", "Federica", "Antonio", "Silvia", "Davide", "Alessia", "Matteo", "Elisa",
                        "Lorenzo", "Paola", "Simone", "Roberta", "Giorgio", "Monica", "Fabio", "Cristina", "Nicolò",
                        "Lucia", "Riccardo", "Irene"};
const char* kStreets[] = {"Via Roma", "Via Garibaldi", "Corso Italia", "Via Mazzini", "Piazza Duomo", "Via Verdi",
                          "Via Dante", "Viale Europa", "Via Cavour", "Via Marconi"};

// Returns a uniformly chosen entry, since bounded(N) yields an index from 0 to N-1.
template <size_t N>
const char* Pick(const char* (&list)[N], QRandomGenerator& rng) {
    return list[rng.bounded(int(N))];
}

// The year lies in fromYear..toYear inclusive, because bounded(n) excludes n (2020..2026 gives
// bounded(7), so 0..6 is added). Days stop at 28 so every month is valid, hours run 8..18, and
// minutes are 0, 15, 30 or 45.
QString Date(QRandomGenerator& rng, int fromYear, int toYear) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:00", fromYear + rng.bounded(toYear - fromYear + 1),
                             1 + rng.bounded(12), 1 + rng.bounded(28), rng.bounded(8, 19), rng.bounded(4) * 15);
}

void Fill(Connection& c, const GeneratedArchiveSize& size) {
    // The seed is fixed so repeated builds match; adding or reordering any rng call shifts every
    // value drawn after it.
    QRandomGenerator rng(20261212);
    // The select's column order matters, because rows are indexed below as 0 ID, 1 Comune, 2 Cap,
    // 3 Provincia.
    const QueryResult towns = c.query("select top 2000 ID, Comune, Cap, Provincia from Comuni order by ID");
    c.transaction([&] {
        for (int i = 1; i <= 20; ++i)
            c.execute("insert into prezziar (Codice, Descrizione, Prezzo, Annullato) values (?, ?, ?, 0)",
                      {QString("S%1").arg(i), QString("Servizio %1").arg(i), 10.0 * i});
        c.execute("insert into ModPagamento (Descrizione) values ('Bonifico'), ('Contanti'), ('Bollettino')");
        for (int i = 1; i <= 10; ++i)
            c.execute("insert into Personale (Personale, Annullato) values (?, 0)", {QString("Operatore %1").arg(i)});
        // One prepared insert is reused for every member; its 25 placeholders must match the order
        // of bindAll's list.
        Statement member(c, "insert into Associati (Nominativo, Cognome, Nome, NominativoVisualizzato, NominativoDocumenti, "
                            "Sesso, DataNascita, ComuneNascita, Via, Numero, Cap, Comune, Comune_id, Provincia, Telefono, "
                            "Cellulare, EMail, CodFiscale, Categoria_ID, NumeroColore, DataIscrizione, NumeroTessera, "
                            "SaldoIniziale, Note, Annullato) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < size.members; ++i) {
            const QString surname = QString::fromUtf8(Pick(kSurnames, rng));
            const QString name = QString::fromUtf8(Pick(kNames, rng));
            // A single town index t feeds Cap, Comune, Comune_id and Provincia so they agree with
            // each other; the birth town is drawn separately.
            const int t = rng.bounded(int(towns.rows.size()));
            const QString full = surname + ' ' + name;
            // Every seventh member, member 0 included, gets a note, and every fiftieth is marked
            // Annullato.
            member.bindAll({QString(), surname, name, full, full, rng.bounded(2) ? "M" : "F", Date(rng, 1930, 2010),
                            towns.rows[rng.bounded(int(towns.rows.size()))][1], QString::fromUtf8(Pick(kStreets, rng)),
                            QString::number(1 + rng.bounded(200)), towns.rows[t][2], towns.rows[t][1], towns.rows[t][0],
                            towns.rows[t][3], QString("0%1").arg(rng.bounded(100000000, 999999999)),
                            QString("3%1").arg(rng.bounded(100000000, 999999999)),
                            QString("%1.%2@esempio.it").arg(name.toLower(), QString::number(i)),
                            QString("RSSMRA%1A01H501Z").arg(i % 100, 2, 10, QChar('0')), 1 + rng.bounded(5), 0xFFFFFF,
                            Date(rng, 2000, 2026), QString::number(i + 1), 0.0, i % 7 == 0 ? "nota" : QVariant(),
                            i % 50 == 0 ? 1 : 0});
            member.step();
            // Resetting after each step lets the same statement be bound again for the next row.
            member.reset();
        }
        Statement deadline(c, "insert into Scadenze (Numero, Anno, Associato_ID, Prezziar_ID, Servizio, DataScadenza, "
                              "Importo, DataPagamento, Pagato, ModPagamento_Id) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < size.deadlines; ++i) {
            // bounded(3) gives 0, 1 or 2, so about two deadlines in three are paid; unpaid ones
            // get a null DataPagamento and Pagato 0.
            const bool paid = rng.bounded(3) != 0;
            const int service = 1 + rng.bounded(20);
            deadline.bindAll({i + 1, 2020 + rng.bounded(7), 1 + rng.bounded(size.members), service,
                              QString("Servizio %1").arg(service), Date(rng, 2020, 2026), 10.0 * service,
                              paid ? QVariant(Date(rng, 2020, 2026)) : QVariant(), paid ? 1 : 0, 1 + rng.bounded(3)});
            deadline.step();
            deadline.reset();
        }
        Statement entry(c, "insert into Calendario (Data, DataAvviso, Associato_ID, Associato, Personale_Id, Personale, "
                           "TipologiaCalendario, Note, Conclusa, Storico) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < size.calendar; ++i) {
            const QString when = Date(rng, 2020, 2026);
            const int staff = 1 + rng.bounded(10);
            // Comparing text works because Date's zero-padded format sorts like the dates it
            // holds; entries before 2026 are stored as both Conclusa and Storico.
            const bool done = when < "2026-01-01";
            entry.bindAll({when, when, 1 + rng.bounded(size.members), QString("Associato %1").arg(i),
                           staff, QString("Operatore %1").arg(staff), "Visita", "Appuntamento", done ? 1 : 0,
                           done ? 1 : 0});
            entry.step();
            entry.reset();
        }
    });
}

}  // namespace

QString GeneratedArchive(const GeneratedArchiveSize& size) {
    // Each combination of the three sizes gets its own cached file, e.g.
    // "quorvix-bench-100000-500000-0.db".
    const QString path = QDir::temp().filePath(
        QString("quorvix-bench-%1-%2-%3.db").arg(size.members).arg(size.deadlines).arg(size.calendar));
    // An existing file is reused as it is, with no check of its contents.
    if (QFile::exists(path)) return path;
    const QString building = path + ".tmp";
    // Clears whatever an interrupted earlier build left under the temporary name.
    QFile::remove(building);
    Archive::create(building);
    Connection c;
    c.open(building);
    Fill(c, size);
    c.close();
    QFile::rename(building, path);
    return path;
}

// Reads the second field of /proc/self/statm (resident pages) and multiplies it by 4 to give KiB;
// returns 0 when the file cannot be opened or has fewer than two fields.
long ResidentKb() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// The engine alone: a plain connection, every column of every row read.
int64_t RawScan(const QString& archive, const QString& jetSql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(archive.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // The statement is translated with the default dialect before SQLite prepares it.
    const QByteArray sql = JetSql::translate(jetSql).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    int64_t rows = 0, bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // Each value is read through its own type so that the engine has to decode it.
            // Integers add their low bit, positive floats add 1, and text adds its byte length;
            // nulls and blobs are skipped.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: bytes += sqlite3_column_int64(st, i) & 1; break;
            case SQLITE_FLOAT: bytes += sqlite3_column_double(st, i) > 0; break;
            case SQLITE_TEXT:
                sqlite3_column_text(st, i);
                bytes += sqlite3_column_bytes(st, i);
                break;
            default: break;
            }
        }
        ++rows;
    }
    // Using the sum keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}
