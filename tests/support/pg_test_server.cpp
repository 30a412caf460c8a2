/*
 * Starts one throwaway PostgreSQL server per test process and keeps an admin connection to it.
 * instance() runs start() once: it clears folders left by dead runs, initialises a data folder
 * with a random superuser password, launches postgres on a probed port with retries, waits until
 * it answers pings, then opens the connection that createDatabase and dropDatabase share under a
 * mutex. stop(), run by the exit handler or by fail(), shuts the postmaster down with escalating
 * signals and deletes the folder, but only in the process that started it. Server processes are
 * spawned through runAsServerUser, which drops root and ties their life to ours.
 */
#include "pg_test_server.h"

#include "unused_port.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain literals: usable even from another file's static initialisation.
#define BIN_DIR "/usr/lib/postgresql/15/bin"
#define FOLDER_PREFIX "quorvix-pg-"

// Who the server's processes run as: the "postgres" system user when we are
// root (the server refuses root), else ourselves.
struct ServerUser {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// Without root, or without a "postgres" account, switchUser stays false and the server runs as the
// current user.
ServerUser serverUser() {
    ServerUser u;
    if (geteuid() != 0) return u;
    const passwd* pw = getpwnam("postgres");
    if (!pw) return u;
    u.switchUser = true;
    u.uid = pw->pw_uid;
    u.gid = pw->pw_gid;
    int count = 32;
    u.groups.resize(count);
    // getgrouplist fails when 32 slots are too few but sets count to the number needed, so one
    // resize and retry fits every group; the last resize trims the vector to the real count.
    if (getgrouplist("postgres", u.gid, u.groups.data(), &count) < 0) {
        u.groups.resize(count);
        getgrouplist("postgres", u.gid, u.groups.data(), &count);
    }
    u.groups.resize(count);
    return u;
}

// Runs between fork and exec: system calls only.
void runAsServerUser(QProcess& process, const ServerUser& user, const QString& folder) {
    // Read here before the fork, so the child can compare its getppid with the program that
    // started it.
    const pid_t parent = getpid();
    process.setWorkingDirectory(folder);  // the server user may not enter ours
    process.setStandardInputFile(QProcess::nullDevice());
    // The lambda captures by value because it runs in the forked child, after the parent's stack
    // frame may be gone.
    process.setChildProcessModifier([user, parent] {
        if (user.switchUser &&
            (setgroups(user.groups.size(), user.groups.data()) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) {
            static const char message[] = "cannot switch to the postgres user\n";
            (void)!write(STDERR_FILENO, message, sizeof message - 1);
            _exit(127);
        }
        // After setuid, which clears it. Tied to the thread that forked us.
        prctl(PR_SET_PDEATHSIG, SIGQUIT);
        if (getppid() != parent) _exit(127);  // the program died before the line above
        // Nothing of ours but the redirected 0-2 may reach the server: a pipe it
        // held would keep whoever reads our output (ctest, a death test) waiting.
        if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
            for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
    });
}

// The file is truncated, then restricted to owner read and write before anything is written; it
// counts as written only when every byte went out. With owner it is also handed to the server user
// when switching.
bool writePrivateFile(const QString& path, const QByteArray& content, const ServerUser* owner = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(content) != content.size()) return false;
    f.close();
    return !owner || !owner->switchUser || chown(QFile::encodeName(path).constData(), owner->uid, owner->gid) == 0;
}

// Gives the last 3000 bytes of a log for failure messages, or a note naming the path when the file
// cannot be opened.
QString tail(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(no log at %1)").arg(path);
    const QByteArray all = f.readAll();
    return QString::fromUtf8(all.right(3000));
}

// Installed on the admin connection so notices such as "database does not exist, skipping" from
// DROP DATABASE IF EXISTS are not printed to stderr.
void ignoreNotice(void*, const char*) {}

// PQescapeIdentifier double-quotes the name so its case and any spaces survive; if escaping fails
// the result is empty and the statement built from it fails on the server.
QByteArray identifier(pg_conn* conn, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(conn, utf8.constData(), utf8.size());
    const QByteArray out = quoted ? QByteArray(quoted) : QByteArray();
    PQfreemem(quoted);
    return out;
}

// Set by start() and compared in stop(), so a forked child that inherits this state never shuts
// down or deletes the parent's server.
pid_t g_owner = 0;  // the process that started the server (not a forked copy of it)
PgTestServer* g_server = nullptr;
// Serialises admin(), since every caller shares one libpq connection and libpq connections cannot
// be used from several threads at once.
std::mutex g_adminMutex;

}  // namespace

PgTestServer& PgTestServer::instance() {
    // A function-local static is initialised once even with concurrent callers; the exit handler
    // is registered then, so the server is stopped at normal exit without ever running the
    // destructor.
    static PgTestServer* server = [] {
        auto* s = new PgTestServer;  // never deleted: stopped by the exit handler below
        g_server = s;
        std::atexit([] { g_server->stop(); });
        return s;
    }();
    return *server;
}

PgTestServer::PgTestServer() { start(); }

PgTestServer::~PgTestServer() { stop(); }

// A folder's name carries the id of the program that created it; a folder is removed only when
// that process is known to be gone.
void PgTestServer::removeStaleFolders() {
    QDir temp(QDir::tempPath());
    static const QRegularExpression name(QStringLiteral("^" FOLDER_PREFIX "(\\d+)-"));
    for (const QString& entry : temp.entryList({QStringLiteral(FOLDER_PREFIX "*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto match = name.match(entry);
        if (!match.hasMatch()) continue;
        const pid_t pid = match.captured(1).toInt();
        // Skipped when the id is ours, when the process still exists, or when kill fails for any
        // reason but ESRCH (EPERM means a process of another user holds that id).
        if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        // Claimed by a rename under our own id first, so that programs starting at
        // the same time never remove one folder together (and one we leave half
        // removed goes to the next program once we are gone).
        const QString claimed = FOLDER_PREFIX + QString::number(getpid()) + '-' + entry.mid(strlen(FOLDER_PREFIX));
        // With our id 500, entry FOLDER_PREFIX "123-Ab12Cd" becomes FOLDER_PREFIX
        // "500-123-Ab12Cd"; a rename that loses the race to another program fails and is skipped.
        if (temp.rename(entry, claimed)) QDir(temp.filePath(claimed)).removeRecursively();
    }
}

void PgTestServer::start() {
    // Recorded before anything can fail, since fail() calls stop(), which checks this id.
    g_owner = getpid();
    removeStaleFolders();
    const ServerUser account = serverUser();
    if (geteuid() == 0 && !account.switchUser) fail(QStringLiteral("running as root but there is no \"postgres\" user"));

    // QTemporaryDir fills in XXXXXX; the id before it is what removeStaleFolders later matches.
    QTemporaryDir dir(QDir(QDir::tempPath()).filePath(FOLDER_PREFIX + QString::number(getpid()) + "-XXXXXX"));
    if (!dir.isValid()) fail(QStringLiteral("cannot create a temporary folder: %1").arg(dir.errorString()));
    // Kept after dir goes out of scope; stop() deletes it.
    dir.setAutoRemove(false);
    folder_ = dir.path();
    // The server user needs the folder for its data, sockets and logs.
    if (account.switchUser && chown(QFile::encodeName(folder_).constData(), account.uid, account.gid) != 0)
        fail(QStringLiteral("cannot hand %1 to the postgres user").arg(folder_));

    // Two random 64-bit numbers in base 36, each up to 13 characters, so a new password every run.
    password_ = QString::number(QRandomGenerator::system()->generate64(), 36) +
                QString::number(QRandomGenerator::system()->generate64(), 36);
    const QDir d(folder_);
    const QString dataDir = d.filePath("data");
    const QString pwFile = d.filePath("initdb.pw");
    if (!writePrivateFile(pwFile, password_.toUtf8(), &account)) fail(QStringLiteral("cannot write %1").arg(pwFile));

    QProcess initdb;
    runAsServerUser(initdb, account, folder_);
    initdb.setProcessChannelMode(QProcess::MergedChannels);
    initdb.setStandardOutputFile(d.filePath("initdb.log"));
    // The password file sets the superuser's password, which scram-sha-256 then requires for every
    // connection; -N skips syncing the files to disk.
    initdb.start(QStringLiteral(BIN_DIR "/initdb"), {"-D", dataDir, "-U", user(), "--pwfile=" + pwFile, "--auth=scram-sha-256",
                                      "--encoding=UTF8", "--locale=C.UTF-8", "-N"});
    const bool initialised = initdb.waitForFinished(120000) && initdb.exitStatus() == QProcess::NormalExit &&
                             initdb.exitCode() == 0;
    // Removed whether or not initdb succeeded, and before fail() can end the program.
    QFile::remove(pwFile);
    if (!initialised)
        fail(QStringLiteral("initdb failed (exit code %1, %2):\n%3")
                 .arg(initdb.exitCode())
                 .arg(initdb.errorString(), tail(d.filePath("initdb.log"))));

    // Another program may take the port between our probe and the server's bind: try again elsewhere.
    const QString log = d.filePath("server.log");
    // Each attempt probes a new port, rewrites the password file for it and starts a new
    // postmaster; only an exit caused by a port already in use is retried.
    for (int attempt = 1;; ++attempt) {
        port_ = UnusedPort();
        const QString passFile = d.filePath("pgpass");
        // One line of host:port:database:user:password, with "*" matching every database. It has
        // no owner argument: it is read by this program's own libpq clients, not by the server.
        if (!writePrivateFile(passFile, QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(port_).arg(user(), password_).toUtf8()))
            fail(QStringLiteral("cannot write %1").arg(passFile));
        // Set before the first ping, so PQping, the admin connection and every later libpq
        // connection of the program find the password.
        qputenv("PGPASSFILE", QFile::encodeName(passFile));

        // Replacing the pointer destroys the previous attempt's QProcess, which has already exited
        // when a retry gets here.
        postmaster_ = std::make_unique<QProcess>();
        runAsServerUser(*postmaster_, account, folder_);
        // A file, not our pipes: nothing waits on the program's output after it ends.
        postmaster_->setProcessChannelMode(QProcess::MergedChannels);
        postmaster_->setStandardOutputFile(log);
        // fsync, synchronous commit and full page writes are off for speed; the data folder is
        // deleted at every stop, so nothing has to survive a crash.
        postmaster_->start(QStringLiteral(BIN_DIR "/postgres"),
                           {"-D", dataDir, "-p", QString::number(port_), "-k", folder_, "-c", "listen_addresses=127.0.0.1",
                            "-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off"});
        if (!postmaster_->waitForStarted(30000)) fail(QStringLiteral("cannot run postgres: %1").arg(postmaster_->errorString()));

        // connect_timeout=2 bounds each ping, so a server that accepts but does not answer cannot
        // stall the 30 s loop.
        const QByteArray ping = QStringLiteral("host=127.0.0.1 port=%1 dbname=postgres user=%2 connect_timeout=2")
                                    .arg(port_)
                                    .arg(user())
                                    .toUtf8();
        QDeadlineTimer deadline(30000);
        bool ready = false;
        bool exited = false;
        while (!ready && !deadline.hasExpired()) {
            // waitForFinished returns true only when the postmaster has ended; otherwise it has
            // just waited 25 ms.
            if (postmaster_->waitForFinished(25)) {  // doubles as the pause between pings
                exited = true;
                break;
            }
            ready = PQping(ping.constData()) == PQPING_OK;
        }
        if (ready) break;
        const QString lastLog = tail(log);
        // Attempts 1 to 4 may retry; the fifth failure, a timeout, or any other cause of exit ends
        // the program with the log's tail.
        if (exited && attempt < 5 && lastLog.contains(QLatin1String("already in use"))) continue;
        fail(QStringLiteral("postgres did not start on port %1 within 30 s:\n%2").arg(port_).arg(lastLog));
    }

    // The connection string holds no password: libpq takes it from the PGPASSFILE set above.
    admin_ = PQconnectdb(QStringLiteral("host=127.0.0.1 port=%1 dbname=postgres user=%2").arg(port_).arg(user()).toUtf8());
    if (PQstatus(admin_) != CONNECTION_OK) fail(QStringLiteral("cannot connect: %1").arg(QString::fromUtf8(PQerrorMessage(admin_))));
    PQsetNoticeProcessor(admin_, ignoreNotice, nullptr);
}

void PgTestServer::stop() {
    // A forked copy of the program (a death test) must leave the parent's server alone.
    if (getpid() != g_owner) return;
    if (admin_) {
        PQfinish(admin_);
        admin_ = nullptr;
    }
    if (postmaster_ && postmaster_->state() != QProcess::NotRunning) {
        // SIGINT is the fast shutdown: sessions are ended, no wait for clients.
        ::kill(static_cast<pid_t>(postmaster_->processId()), SIGINT);
        // Escalates: fast shutdown for up to 30 s, then SIGQUIT (immediate shutdown) for 5 s, then
        // SIGKILL through QProcess::kill.
        if (!postmaster_->waitForFinished(30000)) {
            ::kill(static_cast<pid_t>(postmaster_->processId()), SIGQUIT);
            if (!postmaster_->waitForFinished(5000)) {
                postmaster_->kill();
                postmaster_->waitForFinished(5000);
            }
        }
    }
    postmaster_.reset();
    // Deletes the data, logs and socket; clearing folder_ and the pointers lets a second call find
    // nothing to do.
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
    folder_.clear();
}

// Callers build the message first, so log tails are read before stop() deletes the folder;
// stopping before qFatal keeps the abort from leaving a running server behind.
void PgTestServer::fail(const QString& message) {
    stop();
    qFatal("test PostgreSQL server: %s", qPrintable(message));
}

// 0 before the server starts and after stop.
qint64 PgTestServer::postmasterPid() const { return postmaster_ ? postmaster_->processId() : 0; }

QString PgTestServer::address(const QString& database) const {
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(user(), host())
        .arg(port_)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(database)));
}

bool PgTestServer::admin(const QString& statement, QString* error) {
    std::lock_guard lock(g_adminMutex);
    // A connection broken since the last call, for instance by a test that terminated it, is
    // reopened before use.
    if (PQstatus(admin_) != CONNECTION_OK) PQreset(admin_);
    PGresult* result = PQexec(admin_, statement.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    // error is written only on failure, so a caller whose statement can fail must pass a non-null
    // pointer; both callers here do.
    if (!ok) *error = QString::fromUtf8(PQerrorMessage(admin_)).trimmed();
    PQclear(result);
    return ok;
}

void PgTestServer::createDatabase(const QString& name, const QString& templateName) {
    // Both names are quoted by identifier(), so the database keeps its exact case; a template is
    // added only when a name is given.
    QByteArray sql = "CREATE DATABASE " + identifier(admin_, name) + " OWNER " + identifier(admin_, user()) +
                     " ENCODING 'UTF8'";
    if (!templateName.isEmpty()) sql += " TEMPLATE " + identifier(admin_, templateName);
    QString error;
    if (!admin(QString::fromUtf8(sql), &error)) ADD_FAILURE() << "createDatabase(" << name.toStdString() << "): " << error.toStdString();
}

void PgTestServer::dropDatabase(const QString& name) {
    QString error;
    // WITH (FORCE) ends open sessions before dropping, and IF EXISTS makes a missing database
    // succeed.
    if (!admin(QString::fromUtf8("DROP DATABASE IF EXISTS " + identifier(admin_, name) + " WITH (FORCE)"), &error))
        ADD_FAILURE() << "dropDatabase(" << name.toStdString() << "): " << error.toStdString();
}

QString PgTestServer::uniqueDatabaseName(const QString& prefix) {
    // Shared by every instance and thread and never reset, so the count keeps rising for the whole
    // process.
    static std::atomic<int> counter{0};
    // uniqueDatabaseName("Orders_") in process 4242 gives "orders_4242_1" on the first call and
    // "orders_4242_2" on the next.
    return (prefix + QString::number(getpid()) + '_' + QString::number(++counter)).toLower();
}
