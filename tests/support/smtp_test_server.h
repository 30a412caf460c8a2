#pragma once

#include "unused_port.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Certificates made for one test by openssl: a test authority, a server
// certificate for localhost signed by it, one for another host name signed by
// it, and one for localhost signed by an authority nobody trusts.
class TestCertificates {
public:
    TestCertificates();
    bool ok() const { return ok_; }
    QString caFile() const { return dir_.filePath("ca.pem"); }
    QString cert(const QString& name) const { return dir_.filePath(name + ".pem"); }  // "localhost", "otherhost", "rogue"
    QString key(const QString& name) const { return dir_.filePath(name + ".key"); }

private:
    bool run(const QStringList& args);
    bool issue(const QString& name, const QString& altNames, const QString& ca);
    QTemporaryDir dir_;
    bool ok_ = false;
};

// The real SMTP server of tests/support/smtp_test_server.py, started on a
// free port of 127.0.0.1 and stopped with the object.
class SmtpTestServer {
public:
    struct Options {
        QString mode = QStringLiteral("plain");  // plain | starttls | implicit
        QString cert;  // certificate and key for starttls / implicit
        QString key;
        QString user;  // authentication required when set
        QString password;
        bool noLogin = false;  // offer PLAIN only
    };
    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();
    int port() const { return port_; }
    // Messages received so far, in order (see the script for the fields).
    QList<QJsonObject> messages() const;
    QJsonArray authentications() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};
