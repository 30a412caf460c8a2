/*
 * RunStampa reads the command line, finds the archive and the folder for its event log, and builds
 * a PreparedReport. That PreparedReport does all archive reading in its constructor: this
 * computer's print request, its rows, the company heading and the export folder. content() then
 * only chooses and loads a layout. The run either writes a PDF under a watchdog (PdfDeadline) or
 * opens a preview window. Each failure is logged, then shown on standard error or in a dialog, and
 * the process returns 1.
 */
#include "runner.h"

#include "archive.h"
#include "archive_location.h"
#include "database_error.h"
#include "dialogs.h"
#include "event_log.h"
#include "form_db.h"
#include "italian.h"
#include "preview_window.h"
#include "system.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

const QString kProgram = QStringLiteral("Stampa");
const QString kUsage = QStringLiteral("Uso: Stampa [--pdf FILE.pdf [--archive ARCHIVIO] [--orizzontale] [--tempo-massimo SECONDI]]");

// A printout to PDF runs unattended (scripts, the program's own buttons):
// whatever its layout does, it ends within its time. The watchdog thread
// ends the process, because the rendering cannot be interrupted from inside.
class PdfDeadline {
public:
    // The watchdog starts at construction. Every member it uses is declared before thread_ and
    // already built when the body starts the thread.
    PdfDeadline(double seconds, std::function<void()> onExpiry)
        : onExpiry_(std::move(onExpiry)), seconds_(seconds), start_(std::chrono::steady_clock::now()) {
        thread_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            // The predicate makes a spurious wakeup keep waiting. The wait returns true only once
            // finish() has set finished_; after a timeout the lock stays held through onExpiry_
            // and _Exit, so a racing finish() cannot mark the work finished.
            if (changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; })) return;
            expired_ = true;
            onExpiry_();
            std::fflush(stderr);
            // _Exit runs no destructors or exit handlers, so the render still running on the main
            // thread is simply abandoned; stderr is flushed first because _Exit may not flush
            // streams.
            std::_Exit(1);
        });
    }
    // True when the work finished in time; after that the watchdog is gone.
    bool finish() {
        {
            std::lock_guard lock(mutex_);
            // Once the watchdog has expired, finished_ stays false; that thread is already ending
            // the process.
            if (!expired_) finished_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        // The elapsed time is checked again, so work that ended past the limit counts as late even
        // if it woke the watchdog first. With a 300-second limit, finishing at 300.2 returns
        // false.
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() <= seconds_;
    }
    // Runs finish() on every exit path, including exceptions; a second call skips the join because
    // the thread is no longer joinable.
    ~PdfDeadline() { finish(); }

private:
    std::function<void()> onExpiry_;
    double seconds_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
    bool expired_ = false;
    std::thread thread_;
};

}  // namespace

// Every archive or request problem becomes a RunnerError with an Italian message and, where there
// is one, the database text as detail.
PreparedReport::PreparedReport(const QString& archivePath, const QString& computerName, const QString& programFolder)
    : programFolder_(programFolder), archiveFolder_(ArchiveFolder(archivePath, ChooseDataFolder(programFolder))) {
    // Server addresses skip the file check; a missing local file fails before any connection is
    // attempted.
    if (!IsServerAddress(archivePath) && !QFileInfo(archivePath).isFile())
        throw RunnerError(QStringLiteral("Archivio non trovato: %1").arg(archivePath));
    Connection connection;
    std::optional<PrintRequest> request;
    try {
        Archive::open(connection, archivePath);
        request = ReadPrintRequest(connection, computerName);
    } catch (const DatabaseError& e) {
        // Opening the archive and reading the request share one message; the database text tells
        // them apart in the log.
        throw RunnerError(QStringLiteral("L'archivio %1 non si può leggere.").arg(archivePath), e.text());
    }
    if (!request)
        throw RunnerError(QStringLiteral("Nessuna richiesta di stampa per questo computer (%1).").arg(computerName));
    request_ = *request;
    // A blank or whitespace-only layout name or query counts as missing.
    if (request_.report.trimmed().isEmpty())
        throw RunnerError(QStringLiteral("La richiesta di stampa non indica il modello da usare."));
    if (request_.query.trimmed().isEmpty())
        throw RunnerError(QStringLiteral("La richiesta di stampa non indica i dati da stampare."));
    try {
        // The rows are read once; content() copies data_, so both orientations print the same
        // rows.
        data_ = connection.query(request_.query);
    } catch (const DatabaseError& e) {
        throw RunnerError(QStringLiteral("I dati della stampa non si possono leggere dall'archivio."), e.text());
    }
    try {
        // The company is read only when the request wants the heading, otherwise company_ stays
        // empty; the export folder is always read.
        if (request_.header) company_ = ReadCompany(connection);
        exportFolder_ = ExportFolder(connection);
    } catch (const DatabaseError& e) {
        throw RunnerError(QStringLiteral("L'archivio %1 non si può leggere.").arg(archivePath), e.text());
    }
}

bool PreparedReport::hasLandscape() const {
    const QString landscape = request_.reportLandscape.trimmed();
    // Folders are ignored and case does not matter: "C:/m/Elenco.rpt" as landscape beside
    // "elenco.RPT" as portrait gives false, so the portrait layout is used.
    return !landscape.isEmpty() && QFileInfo(landscape).fileName().compare(QFileInfo(request_.report).fileName(), Qt::CaseInsensitive) != 0;
}

ReportContent PreparedReport::content(bool landscape) const {
    // Asking for landscape without a landscape layout of its own silently falls back to the
    // portrait one.
    const QString named = landscape && hasLandscape() ? request_.reportLandscape : request_.report;
    ReportContent content;
    const QString path = FindLayoutFile(named, programFolder_);
    if (path.isEmpty()) {
        // A layout we do not ship still prints: every column as a list.
        WriteEventLog(archiveFolder_, kProgram, QStringLiteral("Modello non trovato, stampato come elenco"), named);
        content.layout = Layout::generic(QFileInfo(named).fileName(), data_.columns);
    } else {
        try {
            content.layout = Layout::load(path);
        } catch (const LayoutError& e) {
            throw RunnerError(e.message(), path);
        }
    }
    content.data = data_;
    content.company = company_;
    content.heading = request_.header;
    content.parameter = request_.parameter;
    content.countRows = request_.filter;
    return content;
}

int RunStampa(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // Decided before QApplication exists, because the platform variable only takes effect if set
    // before the application is constructed.
    const bool toPdf = args.contains(QStringLiteral("--pdf"));
    // Scripts run without a desktop, and read on standard error only the
    // runner's own message, not the toolkit's chatter.
    if (toPdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (toPdf)
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Debug, info and warning messages are dropped in PDF mode; only critical and fatal
            // ones reach standard error.
            if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        });
    QApplication app(argc, argv);
    // Its file and printer dialogs speak Italian, as the program's do.
    StartItalianProgram(kProgram);

    QString pdf, archive;
    bool landscape = false;
    double timeLimit = 300;  // seconds; the longest real printout takes a few
    QString usage;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        // A flag that needs a value is taken only when one follows; otherwise it falls through to
        // the unknown case. Parsing goes on after an error, and any bad argument leaves the usage
        // text as the result.
        if (a == u"--pdf" && i + 1 < args.size()) pdf = args[++i];
        else if (a == u"--archive" && i + 1 < args.size()) archive = args[++i];
        else if (a == u"--orizzontale") landscape = true;
        else if (a == u"--tempo-massimo" && i + 1 < args.size()) timeLimit = args[++i].toDouble(&ok), ok = ok && timeLimit >= 0;
        else ok = false;
        if (!ok) usage = kUsage;
    }
    // "--pdf" as the last argument sets toPdf but leaves pdf empty, which is a usage error.
    if (toPdf && pdf.isEmpty()) usage = kUsage;

    // A usage error goes to standard error even without --pdf; only a preview run's failures use a
    // dialog.
    auto fail = [&](const QString& message, const QString& detail, const QString& logFolder) {
        WriteEventLog(logFolder, kProgram, message, detail);
        if (toPdf || !usage.isEmpty()) {
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        } else {
            dialogs().message(message, kProgram, MsgButtons::Ok, MsgIcon::Error);
        }
        return 1;
    };
    const QString programFolder = QCoreApplication::applicationDirPath();
    ComputerName = WorkstationName(system().computerName());
    // The archive is not located yet, so a usage error is logged in the program folder.
    if (!usage.isEmpty()) return fail(usage, {}, programFolder);
    // The same archive the program uses, unless the caller names one.
    QString logFolder;
    if (archive.isEmpty()) {
        const ArchiveLocation where = LocateArchive(ChooseDataFolder(programFolder));
        archive = where.path;
        logFolder = where.folder;
    } else {
        // A local archive passes no data folder; a server address resolves against the data
        // folder, as in the constructor.
        logFolder = ArchiveFolder(archive, IsServerAddress(archive) ? ChooseDataFolder(programFolder) : QString());
    }

    try {
        // logFolder is already set here, so even a constructor failure is logged beside the
        // archive.
        const PreparedReport report(archive, ComputerName, programFolder);
        if (toPdf) {
            const QString late = QStringLiteral("La stampa ha superato il tempo massimo di %1 secondi ed è stata interrotta.")
                                     .arg(QLocale().toString(timeLimit));
            // Written beside the target and renamed only when done in time:
            // a run stopped by the limit never leaves the PDF it names.
            const QString partial = pdf + QStringLiteral(".parziale");
            // The callback runs on the watchdog thread and captures by reference; the locals it
            // uses stay alive because the main thread is still inside this block when it fires.
            PdfDeadline deadline(timeLimit, [&] {
                WriteEventLog(logFolder, kProgram, late, pdf);
                std::fprintf(stderr, "%s\n", late.toUtf8().constData());
                QFile::remove(partial);
            });
            // Built after the deadline starts, so loading the layout counts toward the limit.
            const ReportContent content = report.content(landscape);
            bool written = false;
            try {
                written = WriteReportPdf(content, partial);
            } catch (...) {
                QFile::remove(partial);
                throw;
            }
            // Late is late, also when the watchdog had no time to say so.
            if (!deadline.finish()) {
                QFile::remove(partial);
                return fail(late, pdf, logFolder);
            }
            if (written) {
                // The old target is removed first, because QFile::rename does not overwrite an
                // existing file.
                QFile::remove(pdf);
                written = QFile::rename(partial, pdf);
            }
            if (!written) {
                QFile::remove(partial);
                return fail(QStringLiteral("Il file PDF %1 non si può scrivere.").arg(pdf), {}, logFolder);
            }
            return 0;
        }
        PreviewWindow window(report);
        window.show();
        // The preview has no time limit; any nonzero event-loop result becomes exit code 1.
        return QApplication::exec() == 0 ? 0 : 1;
    } catch (const RunnerError& e) {
        return fail(e.message(), e.detail(), logFolder);
    } catch (const LayoutError& e) {
        return fail(e.message(), {}, logFolder);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("La stampa non è riuscita."), QString::fromStdString(e.what()), logFolder);
    }
}
