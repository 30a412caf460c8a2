/*
 * Tests the SMTP sender against a local test server. It covers the port and security chosen from
 * settings, the numeric-zone Date header, delivery over plain, STARTTLS and implicit TLS sessions,
 * and login. It also covers the refusal of unprotected or unrecognised sessions, unreachable
 * servers and attachments. Settings() and Server() build matching client and server setups from
 * one shared TestCertificates, so the client's extra CA file is the authority behind the server's
 * certificates. Each SmtpTestServer records what it received, and the tests read back messages and
 * login attempts as JSON.
 */
#include "smtp_mail.h"
#include "smtp_test_server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// A function-local static built on the first call, so every test and server in the run share the
// same certificate files.
TestCertificates& Certificates() {
    static TestCertificates certificates;
    return certificates;
}

// A non-zero port is kept as given; see the port test. The extra CA file lets the client recognise
// the test authority.
SmtpSettings Settings(int port, bool encrypted = false, int type = 0) {
    SmtpSettings s;
    s.host = "localhost";
    s.port = port;
    s.sender = "segreteria@example.it";
    s.encrypted = encrypted;
    s.encryptionType = type;
    s.extraCaFile = Certificates().caFile();
    s.connectTimeoutSeconds = 10;
    return s;
}

// An empty cert leaves the server without a certificate, as plain mode needs. A user name gives
// the server the same password the login tests send; no user leaves the password empty.
SmtpTestServer::Options Server(const QString& mode, const QString& cert = {}, const QString& user = {}) {
    SmtpTestServer::Options o;
    o.mode = mode;
    if (!cert.isEmpty()) {
        o.cert = Certificates().cert(cert);
        o.key = Certificates().key(cert);
    }
    o.user = user;
    o.password = user.isEmpty() ? QString() : QStringLiteral("segreta");
    return o;
}

// The computer's time zone for the life of the object.
class LocalZone {
public:
    // Both whether TZ was set and its value are kept, so an unset TZ can be told apart from an
    // empty one. tzset makes the C library read the new zone at once.
    explicit LocalZone(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts TZ back, or removes it if it was unset, and calls tzset again so later tests see the
    // machine's own zone.
    ~LocalZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

// The body holds a line with only a dot, which SMTP uses to end the data. The delivery test checks
// that it arrives intact, along with the accented letters in subject and body.
MailMessage Message(const QString& to = "socio@example.it") {
    MailMessage m;
    m.to = {to};
    m.subject = QString::fromUtf8("Convocazione assemblea è aperta");
    m.body = QString::fromUtf8("Gentile socio,\nl'assemblea si terrà giovedì.\n.\nSaluti");
    return m;
}

// When not encrypted the type is ignored and port 0 means 25. Type 4 means implicit TLS, where
// both 0 and 25 become 465. Types 1 and 3, and type 0 when encrypted, give STARTTLS. Any other
// given port, such as 587, is kept in every mode.
TEST(SmtpPorts, ZeroMeansTheModesDefaultAndOthersAreKept) {
    struct Case {
        int port;
        bool encrypted;
        int type;
        int expected;
        SmtpSecurity security;
    } cases[] = {
        {0, false, 4, 25, SmtpSecurity::None},        {0, true, 4, 465, SmtpSecurity::ImplicitTls},
        {25, true, 4, 465, SmtpSecurity::ImplicitTls}, {0, true, 1, 25, SmtpSecurity::StartTls},
        {587, false, 0, 587, SmtpSecurity::None},     {587, true, 3, 587, SmtpSecurity::StartTls},
        {587, true, 4, 587, SmtpSecurity::ImplicitTls},
    };
    for (const Case& c : cases) {
        SmtpSettings s;
        s.port = c.port;
        s.encrypted = c.encrypted;
        s.encryptionType = c.type;
        EXPECT_EQ(SmtpPort(s), c.expected) << c.port << " " << c.encrypted << " " << c.type;
        EXPECT_EQ(SmtpSecurityOf(s), c.security);
    }
}

// Each mode delivers; the server says whether the session was encrypted.
// The zone is written as numbers, as mail programs read it, in both seasons
// and for zones with minutes or behind UTC.
TEST(SmtpDate, ZoneIsANumericOffset) {
    // Each case's time is built in that zone, so the expected offset depends on the zone and the
    // date, not on the machine. For example, Rome is +0100 in December and +0200 in July, St.
    // John's is -0330 and Kolkata +0530.
    struct Case {
        QDate date;
        const char* zone;
        const char* expected;
    } cases[] = {
        {QDate(2026, 12, 13), "Europe/Rome", "Sun, 13 Dec 2026 12:30:05 +0100"},
        {QDate(2026, 7, 1), "Europe/Rome", "Wed, 01 Jul 2026 12:30:05 +0200"},
        {QDate(2026, 1, 5), "UTC", "Mon, 05 Jan 2026 12:30:05 +0000"},
        {QDate(2026, 12, 13), "America/St_Johns", "Sun, 13 Dec 2026 12:30:05 -0330"},
        {QDate(2026, 12, 13), "Asia/Kolkata", "Sun, 13 Dec 2026 12:30:05 +0530"},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        // Stops the test if the system has no time-zone data for the name.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        EXPECT_EQ(MailDate(QDateTime(c.date, QTime(12, 30, 5), zone)), c.expected) << c.zone;
    }
}

// One server per case. Types 0 and 3 with encryption use STARTTLS, and type 4 uses implicit TLS,
// matching the port test.
TEST(SmtpSend, PlainStartTlsAndImplicitTlsDeliver) {
    ASSERT_TRUE(Certificates().ok());
    const LocalZone rome("Europe/Rome");  // a zone with a name ("CET") besides its offset
    struct Case {
        const char* mode;
        bool encrypted;
        int type;
        bool tls;
    } cases[] = {{"plain", false, 0, false}, {"starttls", true, 0, true}, {"starttls", true, 3, true}, {"implicit", true, 4, true}};
    for (const Case& c : cases) {
        SmtpTestServer server(Server(c.mode, c.tls ? "localhost" : ""));
        ASSERT_GT(server.port(), 0);
        const MailResult r = SendMail(Settings(server.port(), c.encrypted, c.type), Message());
        // On failure this prints both the user message and the lower-level detail.
        ASSERT_TRUE(r.ok) << c.mode << ": " << r.message.toStdString() << " / " << r.detail.toStdString();
        const auto received = server.messages();
        ASSERT_EQ(received.size(), 1) << c.mode;
        const QJsonObject m = received[0];
        EXPECT_EQ(m["tls"].toBool(), c.tls) << c.mode;
        EXPECT_EQ(m["mail_from"].toString(), "segreteria@example.it");
        EXPECT_EQ(m["rcpt_tos"].toArray().size(), 1);
        EXPECT_EQ(m["rcpt_tos"].toArray()[0].toString(), "socio@example.it");
        EXPECT_EQ(m["subject"].toString(), QString::fromUtf8("Convocazione assemblea è aperta"));
        // The first MIME part is the body.
        const QJsonObject text = m["parts"].toArray()[0].toObject();
        EXPECT_EQ(text["content_type"].toString(), "text/plain");
        // Line ends are put back to LF because SMTP carries the text with CR LF.
        EXPECT_EQ(text["text"].toString().replace("\r\n", "\n"),
                  QString::fromUtf8("Gentile socio,\nl'assemblea si terrà giovedì.\n.\nSaluti"));
        // The receiving side reads the moment of sending from the Date header.
        const QDateTime now = QDateTime::currentDateTime();
        // The server parses the Date header. Its offset in minutes must equal the local offset
        // now, e.g. 60 in Rome in winter. A missing field gives -1, which matches no zone.
        EXPECT_EQ(m["date_offset"].toInt(-1), now.offsetFromUtc() / 60) << m["date"].toString().toStdString();
        // Within two minutes of now, to allow for the time the send takes.
        EXPECT_NEAR(m["date_epoch"].toDouble(), double(now.toSecsSinceEpoch()), 120.0);
    }
}

// A right password, then a wrong one on the same server, and finally a server that offers no
// LOGIN, so the client falls back to PLAIN.
TEST(SmtpSend, LoginAcceptedWrongPasswordReportedPlainWhenNoLogin) {
    SmtpTestServer server(Server("starttls", "localhost", "mario"));
    SmtpSettings s = Settings(server.port(), true, 1);
    s.authenticate = true;
    s.userName = "mario";
    s.password = "segreta";
    ASSERT_TRUE(SendMail(s, Message()).ok);
    s.password = "sbagliata";
    const MailResult wrong = SendMail(s, Message());
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.message, "Il server SMTP ha rifiutato il nome utente o la password.");
    // Only the first message was accepted; the refused login sent nothing.
    EXPECT_EQ(server.messages().size(), 1);
    const QJsonArray auth = server.authentications();
    // Two attempts are recorded: the accepted one and the refused one.
    ASSERT_EQ(auth.size(), 2);
    EXPECT_EQ(auth[0].toObject()["mechanism"].toString(), "LOGIN");
    EXPECT_TRUE(auth[0].toObject()["tls"].toBool());  // the password went over the encrypted session
    EXPECT_FALSE(auth[1].toObject()["ok"].toBool());

    SmtpTestServer::Options noLogin = Server("plain", {}, "mario");
    // The server is built from noLogin after the flag is set, so it starts without the LOGIN
    // mechanism.
    noLogin.noLogin = true;
    SmtpTestServer plainOnly(noLogin);
    SmtpSettings p = Settings(plainOnly.port());
    p.authenticate = true;
    p.userName = "mario";
    p.password = "segreta";
    ASSERT_TRUE(SendMail(p, Message()).ok);
    EXPECT_EQ(plainOnly.authentications()[0].toObject()["mechanism"].toString(), "PLAIN");
}

// Encryption chosen: a server without STARTTLS, a certificate for another
// host or from an unknown authority end the session before the password.
TEST(SmtpSend, UnsafeSessionsAreRefused) {
    // Every case asks for encryption and a login, against a plain server with no STARTTLS, a
    // certificate made out to otherhost, or one from the rogue authority.
    struct Case {
        const char* mode;
        const char* cert;
        int type;
        const char* message;
    } cases[] = {
        {"plain", nullptr, 0,
         "Il server SMTP localhost (porta %1) non offre una connessione protetta: messaggio non inviato."},
        {"starttls", "otherhost", 0, "Il certificato del server SMTP non è intestato a localhost: connessione rifiutata."},
        {"implicit", "otherhost", 4, "Il certificato del server SMTP non è intestato a localhost: connessione rifiutata."},
        {"starttls", "rogue", 2,
         "Il certificato del server SMTP non è rilasciato da un'autorità riconosciuta: connessione rifiutata."},
        {"implicit", "rogue", 4,
         "Il certificato del server SMTP non è rilasciato da un'autorità riconosciuta: connessione rifiutata."},
    };
    for (const Case& c : cases) {
        SmtpTestServer server(Server(c.mode, c.cert, "mario"));
        SmtpSettings s = Settings(server.port(), true, c.type);
        s.authenticate = true;
        s.userName = "mario";
        s.password = "segreta";
        const MailResult r = SendMail(s, Message());
        EXPECT_FALSE(r.ok) << c.mode << " " << (c.cert ? c.cert : "");
        // The port is filled into the message. Texts without a placeholder are compared as they
        // stand.
        EXPECT_EQ(r.message, QString::fromUtf8(c.message).arg(server.port())) << r.detail.toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
        // No recorded login means the session ended before the password was sent.
        EXPECT_TRUE(server.authentications().isEmpty());
    }
    // Without the extra authority, the test authority is unknown too.
    SmtpTestServer server(Server("implicit", "localhost"));
    // The localhost certificate is otherwise valid, so the refusal here comes from the unknown
    // authority alone.
    SmtpSettings s = Settings(server.port(), true, 4);
    s.extraCaFile.clear();
    EXPECT_FALSE(SendMail(s, Message()).ok);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST(SmtpSend, UnreachableServer) {
    // A port no server listens on. The message names the host and port, and the detail holds the
    // lower-level error.
    const int port = UnusedPort();
    const MailResult r = SendMail(Settings(port), Message());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Impossibile collegarsi al server SMTP localhost (porta %1).").arg(port));
    EXPECT_FALSE(r.detail.isEmpty());
}

// Attachments arrive byte for byte with their real types; a missing one
// stops the message before any connection.
TEST(SmtpSend, AttachmentsArriveIntactWithTheirTypes) {
    QTemporaryDir dir;
    // Returns the full path so the same list can serve as the attachments and be read back for the
    // hashes.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QByteArray binary;
    // 70000 bytes of i*7 mod 256. Since 7 and 256 share no factor, the bytes cover every value
    // from 0 to 255, so any text or line-end change would alter the hash.
    for (int i = 0; i < 70000; ++i) binary += char(i * 7 % 256);
    // Written under a name with no extension. Since image/png is expected for it, the type must
    // come from the bytes, not the name.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    // report.txt holds a line with a lone dot and mixed line ends; its hash must still match. The
    // last file name has an accented letter.
    const QStringList files = {write("report.txt", "riga\r\n.\r\nfine\n"), write("foto senza estensione", png),
                               write("dati.bin", binary), write(QString::fromUtf8("verbale è.pdf"), "%PDF-1.4\n%%EOF\n")};
    SmtpTestServer server(Server("plain"));
    MailMessage m = Message();
    m.attachments = files;
    const MailResult r = SendMail(Settings(server.port()), m);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonArray parts = received[0]["parts"].toArray();
    // Five parts: the body and the four attachments, which is why the loop reads parts[i + 1].
    ASSERT_EQ(parts.size(), 5);
    const char* types[] = {"text/plain", "image/png", "application/octet-stream", "application/pdf"};
    for (int i = 0; i < files.size(); ++i) {
        QFile f(files[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject part = parts[i + 1].toObject();
        EXPECT_EQ(part["sha256"].toString(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
            << files[i].toStdString();
        EXPECT_EQ(part["content_type"].toString(), types[i]) << files[i].toStdString();
        EXPECT_EQ(part["filename"].toString(), QFileInfo(files[i]).fileName());
    }

    // The missing file stops the send before any connection, so the server still holds only the
    // earlier message.
    m.attachments << dir.filePath("manca.pdf");
    const MailResult missing = SendMail(Settings(server.port()), m);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, QStringLiteral("L'allegato %1 non esiste o non si può leggere: messaggio non inviato.")
                                   .arg(dir.filePath("manca.pdf")));
    EXPECT_EQ(server.messages().size(), 1);
}

}  // namespace
