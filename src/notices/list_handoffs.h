#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class VCardTarget;

// What the lists hand to the exchange and e-mail parts of the program, in one
// place for the members and the staff lists.

// Reads the cards of a vCard file into the members or the staff, matching,
// asking and overwriting as the option AzioneImportazioneVCard says. False
// with a short Italian reason when nothing was stored.
bool ImportVCardFile(VCardTarget target, const QString& path, QString* error);
// Writes the rows with these keys as one vCard file. False with the reason.
bool ExportVCardFile(VCardTarget target, const QList<qint64>& ids, const QString& path, QString* error);

// The e-mail windows: the address list to copy from, and the message to
// send, each shown modally with the given addresses.
void ShowAddressWindow(const QStringList& addresses);
void ShowMailWindow(const QStringList& recipients);
