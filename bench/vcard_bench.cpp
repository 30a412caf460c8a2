// vCard exchange on a generated archive of 100,000 members: importing 10,000
// cards (new members, and the same members written back over) and exporting
// 10,000 selected members.
#include "connection.h"
#include "generated_archive.h"
#include "vcard_exchange.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString& ArchivePath() {
    static const QString path = GeneratedArchive({100000, 0, 0});
    return path;
}

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// Every tenth member of the list: a selection spread over the whole archive.
QVector<qint64> Selection(Connection& c) {
    const QVector<qint64> all = ActiveVCardIds(c, VCardTarget::Members);
    QVector<qint64> ids;
    for (qsizetype i = 0; i < all.size() && ids.size() < 10000; i += 10) ids << all[i];
    return ids;
}

const QString& NewCardsFile() {
    static const QString path = [] {
        const QString p = Folder().filePath("nuovi.vcf");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < 10000; ++i)
            f.write(QStringLiteral("BEGIN:VCARD\nVERSION:4.0\nFN:Nome%1 Nuovo%1\nN:Nuovo%1;Nome%1\n"
                                   "TEL;TYPE=HOME,VOICE:011 %1\nEMAIL;TYPE=HOME:n%1@example.it\n"
                                   "ADR;TYPE=HOME:;;Via Garibaldi N°%1;Torino;TO;10121;\nCATEGORIES:Categoria %2\n"
                                   "BDAY:19800101\nEND:VCARD\n")
                        .arg(i)
                        .arg(i % 20)
                        .toUtf8());
        return p;
    }();
    return path;
}

const QString& ExportedCardsFile() {
    static const QString path = [] {
        const QString p = Folder().filePath("esportati.vcf");
        Connection c;
        c.open(ArchivePath());
        ExportVCards(c, VCardTarget::Members, Selection(c), p);
        return p;
    }();
    return path;
}

void Import(benchmark::State& state, const QString& cards, VCardDuplicateAction action) {
    const QString copy = Folder().filePath("archivio.db");
    VCardImportResult result;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(ArchivePath(), copy);
        Connection c;
        c.open(copy);
        state.ResumeTiming();
        result = ImportVCards(c, cards, VCardTarget::Members, action);
    }
    state.counters["added"] = result.added;
    state.counters["updated"] = result.updated;
}

void BM_Import10000NewCards(benchmark::State& state) {
    Import(state, NewCardsFile(), VCardDuplicateAction::Skip);
}
BENCHMARK(BM_Import10000NewCards)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import10000CardsOverExistingMembers(benchmark::State& state) {
    Import(state, ExportedCardsFile(), VCardDuplicateAction::Overwrite);
}
BENCHMARK(BM_Import10000CardsOverExistingMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Export10000SelectedMembers(benchmark::State& state) {
    Connection c;
    c.open(ArchivePath());
    const QVector<qint64> ids = Selection(c);
    const QString file = Folder().filePath("export.vcf");
    int cards = 0;
    for (auto _ : state) cards = ExportVCards(c, VCardTarget::Members, ids, file);
    state.counters["cards"] = cards;
}
BENCHMARK(BM_Export10000SelectedMembers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
