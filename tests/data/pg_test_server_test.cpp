// The private PostgreSQL server the engine tests start for themselves.
#include "pg_test_server.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// A plain libpq session, apart from the fixture's own.
class Session {
public:
    explicit Session(const QString& address) : conn_(PQconnectdb(address.toUtf8().constData())) {}
    ~Session() { PQfinish(conn_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return PQstatus(conn_) == CONNECTION_OK; }
    QString error() const { return QString::fromUtf8(PQerrorMessage(conn_)).trimmed(); }
    bool exec(const QString& sql) { return !value(sql).startsWith(QLatin1String("ERROR")); }
    // The first value of the first row, or "ERROR ..." with the server's message.
    QString value(const QString& sql) {
        PGresult* r = PQexec(conn_, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(r);
        QString out;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            out = "ERROR " + error();
        else if (status == PGRES_TUPLES_OK && PQntuples(r) > 0)
            out = QString::fromUtf8(PQgetvalue(r, 0, 0));
        PQclear(r);
        return out;
    }

private:
    PGconn* conn_;
};

TEST(PgTestServer, AnswersItsSuperuserWhoseAddressHoldsNoPassword) {
    PgTestServer& server = PgTestServer::instance();
    const QString address = server.address("postgres");
    EXPECT_EQ(address, QStringLiteral("postgresql://quorvix@127.0.0.1:%1/postgres").arg(server.port()));
    ASSERT_FALSE(server.password().isEmpty());

    // The password comes from the password file the fixture names in PGPASSFILE.
    Session db(address);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    EXPECT_EQ(db.value("select current_user"), server.user());
    EXPECT_EQ(db.value("select rolsuper from pg_roles where rolname = current_user"), "t");
    EXPECT_TRUE(db.value("show server_version").startsWith("15.")) << db.value("show server_version").toStdString();
    EXPECT_EQ(db.value("show server_encoding"), "UTF8");
    EXPECT_EQ(db.value("show fsync"), "off");

    // The password is really asked for over TCP.
    Session wrong(address + "?password=sbagliata");
    EXPECT_FALSE(wrong.ok());
    EXPECT_TRUE(wrong.error().contains("password authentication failed")) << wrong.error().toStdString();
}

TEST(PgTestServer, CreatesDatabasesEmptyOrCopiedFromATemplate) {
    PgTestServer& server = PgTestServer::instance();
    const QString model = server.uniqueDatabaseName("Modello_");
    const QString copy = server.uniqueDatabaseName("Modello_");
    EXPECT_NE(model, copy);
    EXPECT_EQ(model, model.toLower());
    EXPECT_TRUE(model.startsWith(QStringLiteral("modello_%1").arg(getpid()))) << model.toStdString();

    server.createDatabase(model);
    {
        Session m(server.address(model));
        ASSERT_TRUE(m.ok()) << m.error().toStdString();
        EXPECT_EQ(m.value("select count(*) from pg_class where relkind = 'r' and relnamespace = 'public'::regnamespace"),
                  "0");
        ASSERT_TRUE(m.exec("create table soci (id serial primary key, nome text)"));
        ASSERT_TRUE(m.exec("insert into soci (nome) values ('Città')"));
    }  // a template may have no sessions: this one has just been closed

    server.createDatabase(copy, model);
    ASSERT_FALSE(HasFailure());
    Session c(server.address(copy));
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_EQ(c.value("select nome from soci"), "Città");
    EXPECT_EQ(c.value("insert into soci (nome) values ('Agliè') returning id"), "2");  // the counter came along
    EXPECT_EQ(c.value("select pg_get_userbyid(datdba) || ' ' || pg_encoding_to_char(encoding) from pg_database "
                      "where datname = current_database()"),
              "quorvix UTF8");

    // A name already taken is a failure of the test, with the server's words.
    static QString taken;
    taken = copy;
    EXPECT_NONFATAL_FAILURE(PgTestServer::instance().createDatabase(taken), "already exists");
}

TEST(PgTestServer, DropsADatabaseWithOpenSessionsAndIgnoresAMissingOne) {
    PgTestServer& server = PgTestServer::instance();
    const QString name = server.uniqueDatabaseName("cancellare");
    server.createDatabase(name);
    Session open(server.address(name));
    ASSERT_TRUE(open.ok()) << open.error().toStdString();

    server.dropDatabase(name);
    server.dropDatabase(name);
    server.dropDatabase("mai_esistito");
    EXPECT_FALSE(HasFailure());
    EXPECT_FALSE(open.exec("select 1"));
    Session admin(server.address("postgres"));
    EXPECT_EQ(admin.value(QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(name)), "0");
}

TEST(PgTestServer, ItsUserCreatesTheTextExtensionsInANewDatabase) {
    PgTestServer& server = PgTestServer::instance();
    const QString name = server.uniqueDatabaseName("estensioni");
    server.createDatabase(name);
    Session db(server.address(name));
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    ASSERT_EQ(db.value("create extension citext"), "");
    ASSERT_EQ(db.value("create extension unaccent"), "");
    EXPECT_EQ(db.value("select 'Città'::citext = 'CITTÀ'::citext"), "t");
    EXPECT_EQ(db.value("select unaccent('Agliè, perché così')"), "Aglie, perche cosi");
}

// A forked copy of the program (a death test in the default style) shares the
// server; its exit must not stop it.
TEST(PgTestServer, AForkedCopyEndingLeavesTheServerToTheProgram) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PgTestServer& server = PgTestServer::instance();
    const QString folder = server.folder();
    EXPECT_EXIT(
        {
            Session s(PgTestServer::instance().address("postgres"));
            std::exit(s.ok() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    Session db(server.address("postgres"));
    EXPECT_TRUE(db.ok()) << db.error().toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/data/postmaster.pid"));
}

// Whether a process still runs (a zombie nobody reaps has ended); the start
// time tells a reused process id apart.
QString startTime(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X") return {};
    return QString::fromLatin1(fields[19]);
}

bool EndsWithin(qint64 pid, const QString& started, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (startTime(pid) != started) return true;
        QThread::msleep(50);
    }
    return startTime(pid) != started;
}

struct Ending {
    const char* name;
    void (*end)();
    bool cleanExit;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class ProgramEnd : public ::testing::TestWithParam<Ending> {};

// The death test's child is a fresh run of this program (threadsafe style),
// so it starts its own server; it finds the report file through the environment.
TEST_P(ProgramEnd, LeavesNoServerProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!qEnvironmentVariableIsSet("QUORVIX_PG_END_REPORT"))
        qputenv("QUORVIX_PG_END_REPORT",
                QFile::encodeName(QDir::temp().filePath(QStringLiteral("quorvix-pgend-%1").arg(getpid()))));
    const QString report = qEnvironmentVariable("QUORVIX_PG_END_REPORT");
    const Ending ending = GetParam();

    const auto run = [&] {
        PgTestServer& server = PgTestServer::instance();
        Session session(server.address("postgres"));  // still open when the program ends
        const QString backend = session.value("select pg_backend_pid()");
        QFile f(report);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::_Exit(3);
        f.write(QStringList{QString::number(server.postmasterPid()), startTime(server.postmasterPid()), backend,
                            startTime(backend.toLongLong()), server.folder()}
                    .join('\n')
                    .toUtf8());
        f.close();
        ending.end();
    };
    if (ending.cleanExit)
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    else
        EXPECT_EXIT(run(), ::testing::KilledBySignal(ending.name == QLatin1String("abort") ? SIGABRT : SIGKILL), "");

    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    f.remove();
    ASSERT_EQ(lines.size(), 5);
    ASSERT_FALSE(lines[1].isEmpty());
    ASSERT_FALSE(lines[3].isEmpty());
    EXPECT_TRUE(EndsWithin(lines[0].toLongLong(), lines[1], 10000)) << "postmaster " << lines[0].toStdString();
    EXPECT_TRUE(EndsWithin(lines[2].toLongLong(), lines[3], 10000)) << "session " << lines[2].toStdString();

    // A program that could not stop its server leaves the folder to the next start.
    const QString folder = lines[4];
    ASSERT_TRUE(folder.contains("quorvix-pg-"));
    if (!ending.cleanExit) PgTestServer::removeStaleFolders();
    EXPECT_FALSE(QFile::exists(folder)) << folder.toStdString();
}

INSTANTIATE_TEST_SUITE_P(PgTestServer, ProgramEnd,
                         ::testing::Values(Ending{"exit", [] { std::exit(0); }, true},
                                           Ending{"abort", [] { std::abort(); }, false},
                                           Ending{"kill", [] { raise(SIGKILL); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
