#pragma once

#include "smtp_mail.h"

#include <QString>
#include <QStringList>

class Dataset;

// The SMTP settings of the options row (opzioni), with the extra certificate
// authority of the QUORVIX_SMTP_CA_FILE environment variable.
SmtpSettings SmtpSettingsFromOptions(Dataset& opzioni);

// Why no message can be sent with these settings (missing host or sender),
// as the Italian sentence for the user; "" when they are complete.
QString MissingSmtpSetting(const SmtpSettings& settings);

// Sends one message in its own session with the options read now; the
// server's own words of a failure go to the log, the Italian reason is in
// the result for the caller to tell. The session runs on a worker thread
// while the interface keeps answering.
MailResult InviaMail(const QStringList& recipients, const QStringList& carbonCopies, const QStringList& attachments,
                     const QString& body, const QString& subject);
