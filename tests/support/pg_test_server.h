#pragma once

#include <QString>
#include <memory>

class QProcess;
struct pg_conn;

// One PostgreSQL server per test program, started on first use, stopped at exit.
// It runs on a free port of 127.0.0.1 with its own data folder; run as root,
// its processes belong to the "postgres" system user. The server dies with the
// program even on a crash: its postmaster asks the kernel for SIGQUIT (immediate
// shutdown) when the thread that started it goes away, so the first use belongs
// on the main thread. The password is never part of an address: every libpq
// connection of the program finds it in the password file PGPASSFILE names.
class PgTestServer {
public:
    // Starts the server once; a server that cannot start ends the program with the log's tail.
    static PgTestServer& instance();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return port_; }
    QString user() const { return QStringLiteral("quorvix"); }  // superuser
    QString password() const { return password_; }              // random per run
    // postgresql://user@127.0.0.1:port/database, without the password.
    QString address(const QString& database) const;
    // The server's data folder and postmaster, for tests of the fixture itself.
    QString folder() const { return folder_; }
    qint64 postmasterPid() const;

    // An empty UTF8 database owned by user(), or a copy of templateName (which
    // must have no open sessions). A failure is a test failure with the server's message.
    void createDatabase(const QString& name, const QString& templateName = {});
    // Terminates the database's sessions first; no error if it does not exist.
    void dropDatabase(const QString& name);
    // prefix + process id + counter, lower case: distinct for every call.
    QString uniqueDatabaseName(const QString& prefix);

    // Removes the data folders left by test programs that died without stopping
    // their server (their postmaster is gone with them). Done at every start.
    static void removeStaleFolders();

private:
    PgTestServer();
    ~PgTestServer();
    PgTestServer(const PgTestServer&) = delete;
    PgTestServer& operator=(const PgTestServer&) = delete;

    void start();
    void stop();
    bool admin(const QString& statement, QString* error);
    [[noreturn]] void fail(const QString& message);

    QString folder_;
    QString password_;
    int port_ = 0;
    std::unique_ptr<QProcess> postmaster_;
    pg_conn* admin_ = nullptr;
};
