// One workstation of the soak test: read a counter, add 1, save; on a
// conflict (or a lock held too long by the other workstation) read again and
// retry. Prints how many saves succeeded and how many were refused.
//   workstation_worker ARCHIVE CYCLES ID...
#include "connection.h"
#include "database_error.h"
#include "dataset.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "uso: workstation_worker ARCHIVIO CICLI ID...\n");
        return 2;
    }
    const int cycles = args[2].toInt();
    const QStringList ids = args.mid(3);
    try {
        Connection connection;
        connection.open(args[1]);
        connection.setBusyTimeout(2000);
        Dataset counters(connection, QStringLiteral("Contatori"));
        counters.setSql(QStringLiteral("select Id, Numero from Mesi where Id in (%1)").arg(ids.join(u',')));
        int saved = 0, refused = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const int id = ids[cycle % ids.size()].toInt();
            for (;;) {
                try {
                    if (counters.isOpen()) counters.requery();
                    else counters.open();
                    if (!counters.locate(QStringLiteral("Id"), id)) throw std::runtime_error("row missing");
                    counters.edit();
                    counters.setField(QStringLiteral("Numero"), counters.field(QStringLiteral("Numero")).toLongLong() + 1);
                    counters.post();
                    ++saved;
                    break;
                } catch (const DatabaseError& e) {
                    // A conflict, or the other workstation's lock: nothing was written.
                    if (e.category() != DatabaseError::Category::Conflict && e.category() != DatabaseError::Category::Busy)
                        throw;
                    if (counters.isOpen() && counters.state() != Dataset::State::Browse) counters.cancel();
                    ++refused;
                }
            }
        }
        std::printf("saved %d refused %d\n", saved, refused);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
