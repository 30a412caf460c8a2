#pragma once

#include "connection.h"
#include "vcard.h"

#include <QString>
#include <QVector>
#include <functional>

// Members and staff in and out of vCard files: the column mappings and the
// two entry points the list windows and quorvix-db call.

enum class VCardTarget { Members, Staff };

// What to do with a card that matches a row already in the archive, as the
// option AzioneImportazioneVCard stores it: 0 ask, 1 skip, any other value overwrite.
enum class VCardDuplicateAction { Ask, Skip, Overwrite };
VCardDuplicateAction VCardDuplicateActionFromOption(int option);

// Asked for each duplicate when the action is Ask: gets the Italian question
// (a Yes/No with the caption "Messaggio di avviso") and returns true to skip
// the card, false to overwrite the existing row.
using VCardDuplicateAsker = std::function<bool(const QString& question)>;

struct VCardImportResult {
    int added = 0;
    int updated = 0;
    int skipped = 0;
};

// UID prefixes of the cards the program writes.
inline const QString kMemberUidPrefix = QStringLiteral("quorvixppa");
inline const QString kStaffUidPrefix = QStringLiteral("quorvixp");

// Imports every card of the file into Associati or Personale. A card is
// matched by our UID (the row's key), otherwise by name; a match is skipped,
// asked about or overwritten as the action says; every column is written only
// from a slot that is not empty. Member categories missing from the archive are
// created; municipality keys are found by name. Questions are asked before
// anything is written, then all rows are written in one transaction: on
// failure nothing is stored. Throws FileError (file not readable) or
// DatabaseError. The caller requeries its datasets afterwards.
VCardImportResult ImportVCards(Connection& connection, const QString& path, VCardTarget target,
                               VCardDuplicateAction action, const VCardDuplicateAsker& asker = {});

// The cards of the given rows, in the given order (keys of missing rows give
// no card), as one text.
QString VCardExportText(Connection& connection, VCardTarget target, const QVector<qint64>& ids);
// Writes that text to the file (UTF-8), replacing it; returns the number of
// cards. Throws FileError when the file cannot be written, DatabaseError.
int ExportVCards(Connection& connection, VCardTarget target, const QVector<qint64>& ids, const QString& path);

// Keys of every member (or staff member) not cancelled, in list order.
QVector<qint64> ActiveVCardIds(Connection& connection, VCardTarget target);
