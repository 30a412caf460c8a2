/*
 * Reads the SMTP settings from the options row, checks that host and sender are set, and sends one
 * message on a worker thread while the calling thread keeps its event loop running. Settings are
 * read again on each InviaMail call, so changes to the options apply to the next message.
 */
#include "invia_mail.h"

#include "conventions.h"
#include "dataset.h"
#include "form_db.h"

#include <QDebug>
#include <QEventLoop>
#include <QMetaObject>

#include <thread>

SmtpSettings SmtpSettingsFromOptions(Dataset& o) {
    SmtpSettings s;
    // With no open options or no row the settings stay at their defaults, whose empty host
    // MissingSmtpSetting then reports.
    if (!o.isOpen() || o.isEmpty()) return s;  // no archive open: no server either
    s.host = o.field("SmtpHost").toString().trimmed();
    s.port = o.field("SmtpPorta").toInt();
    s.sender = o.field("SmtpMittenteEmail").toString().trimmed();
    s.encrypted = o.field("SmtpCriptato").toBool();
    s.encryptionType = o.field("SmtpCriptaggioTipo").toInt();
    s.authenticate = o.field("SmtpAutenticazioneServer").toBool();
    s.userName = o.field("SmtpUserName").toString();
    s.password = o.field("SmtpPassword").toString();
    s.extraCaFile = SmtpExtraCaFileFromEnvironment();
    return s;
}

QString MissingSmtpSetting(const SmtpSettings& settings) {
    // The host is checked before the sender, so only the first missing setting is reported.
    if (settings.host.isEmpty())
        return QStringLiteral("Per inviare email è necessario impostare l' Host SMTP tra le opzioni del programma !");
    if (settings.sender.isEmpty())
        return QStringLiteral("Per inviare email è necessario impostare il mittente delle email tra le opzioni "
                              "del programma !");
    return {};
}

MailResult InviaMail(const QStringList& recipients, const QStringList& carbonCopies, const QStringList& attachments,
                     const QString& body, const QString& subject) {
    const SmtpSettings settings = SmtpSettingsFromOptions(*form_DB->TableOpzioni);
    MailResult result;
    result.message = MissingSmtpSetting(settings);
    // Incomplete settings return the reason without sending; an empty recipient list returns
    // without a message.
    if (!result.message.isEmpty() || recipients.isEmpty()) return result;
    MailMessage message;
    message.to = recipients;
    message.cc = carbonCopies;
    message.subject = subject;
    message.body = body;
    message.attachments = attachments;

    // The session talks to the server on its own thread; this one keeps
    // painting and answering (the progress window's stop button) meanwhile.
    {
        // The wait cursor and the event loop last only for this block.
        WaitCursor busy;
        QEventLoop loop;
        // The worker uses result, settings and message by reference; they outlive it because join
        // runs before the block ends.
        std::thread worker([&] {
            result = SendMail(settings, message);
            // A queued quit waits in the loop's queue, so it still ends exec even when sending
            // finishes before exec has started.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    // The server's detail goes to the log with host and port; the user sees only result.message.
    if (!result.ok) qWarning().noquote() << "SMTP" << settings.host << SmtpPort(settings) << ":" << result.detail;
    return result;
}
