#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One e-mail sent over SMTP in its own session: connect, optional
// authentication, one message, disconnect. Blocking: callers that must stay
// responsive run it on a worker thread (it touches no shared state).

enum class SmtpSecurity { None, StartTls, ImplicitTls };

struct SmtpSettings {
    QString host;
    int port = 0;  // 0: 25, or 465 for implicit TLS
    QString sender;
    bool encrypted = false;  // SmtpCriptato
    int encryptionType = 0;  // SmtpCriptaggioTipo: 4 implicit TLS, anything else STARTTLS
    bool authenticate = false;
    QString userName;
    QString password;
    // PEM file of certificate authorities trusted besides the system's (a
    // server with a private certificate); empty for the system's only.
    QString extraCaFile;
    int connectTimeoutSeconds = 30;
};

// No encryption only when the user chose none; STARTTLS is then required
// (the session fails rather than go on in clear), implicit TLS for type 4.
SmtpSecurity SmtpSecurityOf(const SmtpSettings& settings);
// The configured port; 0 means 25, and 25 means 465 for implicit TLS.
int SmtpPort(const SmtpSettings& settings);

// The environment variable an administrator sets to the PEM file of an extra
// certificate authority; its value, "" when unset.
inline constexpr const char* kSmtpCaFileVariable = "QUORVIX_SMTP_CA_FILE";
QString SmtpExtraCaFileFromEnvironment();

struct MailMessage {
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;  // plain text
    QStringList attachments;  // full paths
};

struct MailResult {
    bool ok = false;
    QString message;  // a short Italian sentence for the user when it failed
    QString detail;   // the library's own text, for the log
};

MailResult SendMail(const SmtpSettings& settings, const MailMessage& message);

// The message as it goes on the wire (CR LF lines, base64 parts); false with
// the Italian reason when an attachment is missing or unreadable.
bool BuildMimeMessage(const SmtpSettings& settings, const MailMessage& message, QByteArray& out, QString& error);
// The Date header's value: "Sun, 13 Dec 2026 12:30:00 +0100", the zone as a
// numeric offset from UTC.
QByteArray MailDate(const QDateTime& when);
// An attachment's real content type, from its bytes and its name.
QString AttachmentContentType(const QString& path, const QByteArray& bytes);
