/*
 * Creates throwaway certificates with the openssl command and runs the Python SMTP server script
 * as a child process for tests. The TestCertificates constructor makes two self-signed authorities
 * and then issues three server certificates. Each openssl call is chained with &&, so the first
 * failure skips the rest and leaves ok() false. SmtpTestServer passes its temporary folder and
 * options to the script and takes the port from the script's first output line. Afterwards it
 * reads back the msgN.json and auth.json files found in that folder.
 */
#include "smtp_test_server.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QDebug>


TestCertificates::TestCertificates() {
    ok_ = run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
               "-subj", "/CN=Quorvix Test CA", "-keyout", key("ca"), "-out", caFile()}) &&
          run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
               "-subj", "/CN=Rogue CA", "-keyout", key("rogueca"), "-out", cert("rogueca")}) &&
          issue("localhost", "DNS:localhost,IP:127.0.0.1", "ca") && issue("otherhost", "DNS:other.example", "ca") &&
          issue("rogue", "DNS:localhost,IP:127.0.0.1", "rogueca");
}

bool TestCertificates::run(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", args);
    // A run that does not finish within 60 seconds, or that exits non-zero, counts as a failure
    // and is logged with its merged output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning().noquote() << "openssl" << args.join(' ') << p.readAll();
        return false;
    }
    return true;
}

bool TestCertificates::issue(const QString& name, const QString& altNames, const QString& ca) {
    const QString ext = dir_.filePath(name + ".ext");
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(("subjectAltName=" + altNames + "\nextendedKeyUsage=serverAuth\n").toUtf8());
    f.close();
    // The name "ca" means ca.pem through caFile(); any other authority, such as "rogueca", means
    // its <name>.pem.
    const QString caCert = ca == "ca" ? caFile() : cert(ca);
    // The signing request is made first and then signed by the chosen authority; the .ext file
    // written above adds the subjectAltName and serverAuth extensions.
    return run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=" + name,
                "-keyout", key(name), "-out", dir_.filePath(name + ".csr")}) &&
           run({"x509", "-req", "-in", dir_.filePath(name + ".csr"), "-CA", caCert, "-CAkey", key(ca),
                "-CAcreateserial", "-days", "2", "-extfile", ext, "-out", cert(name)});
}

SmtpTestServer::SmtpTestServer(const Options& o) {
    QStringList args = {QStringLiteral(QUORVIX_SMTP_TEST_SERVER), dir_.path(), o.mode};
    if (!o.cert.isEmpty()) args << "--cert" << o.cert << "--key" << o.key;
    if (!o.user.isEmpty()) args << "--user" << o.user << "--password" << o.password;
    if (o.noLogin) args << "--no-login";
    process_.start("/usr/bin/python3", args);
    // If no line arrives within 30 seconds, or the line is not a number, port_ stays 0 and the
    // script's standard error is logged.
    if (process_.waitForReadyRead(30000)) port_ = process_.readLine().trimmed().toInt();
    if (port_ == 0) qWarning().noquote() << "smtp test server:" << process_.readAllStandardError();
}

SmtpTestServer::~SmtpTestServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

QList<QJsonObject> SmtpTestServer::messages() const {
    QList<QJsonObject> out;
    // Reads msg0.json, msg1.json and so on, stopping at the first number that cannot be opened, so
    // a gap hides every later file.
    for (int n = 0;; ++n) {
        QFile f(QDir(dir_.path()).filePath(QStringLiteral("msg%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly)) break;
        out << QJsonDocument::fromJson(f.readAll()).object();
    }
    return out;
}

QJsonArray SmtpTestServer::authentications() const {
    QFile f(QDir(dir_.path()).filePath("auth.json"));
    // A missing auth.json gives an empty array rather than an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).array();
}
