#pragma once

#include "smtp_mail.h"

#include <QString>
#include <QStringList>

class Dataset;

// The SMTP settings of the options row (opzioni), with the extra certificate
// authority of the QUORVIX_SMTP_CA_FILE environment variable.
SmtpSettings SmtpSettingsFromOptions(Dataset& opzioni);

// Sends one message in its own session with the options read now. Missing
// host or sender and any failure are told to the user (Italian message; the
// library's text goes to the log); returns whether the message went. The
// session runs on a worker thread while the interface keeps answering.
bool InviaMail(const QStringList& recipients, const QStringList& carbonCopies, const QStringList& attachments,
               const QString& body, const QString& subject);
