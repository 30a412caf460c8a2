#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Dataset;

// Calls into parts of the program that are built elsewhere and not in this
// tree yet. Each window reaches them through these functions only, so that
// wiring the real part in is a change of this file alone.

// Writes the calendar rows the dataset lists, in its order, as an iCalendar
// file at path. False with the reason in *error when nothing was written.
bool WriteCalendarRows(Dataset& rows, const QString& path, QString* error);

// Reads the cards of a vCard file into the staff archive (matching, asking
// and overwriting as the import option says). False with the reason.
bool ImportStaffVCards(const QString& path, QString* error);
// Writes the staff members with these keys as one vCard file.
bool ExportStaffVCards(const QList<qint64>& ids, const QString& path, QString* error);

// The e-mail windows: the address list to copy from, and the message to
// send, each shown modally with the given addresses.
void ShowAddressWindow(const QStringList& addresses);
void ShowMailWindow(const QStringList& recipients);
