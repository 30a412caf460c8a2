#pragma once

#include <QString>
#include <QStringList>

class TfrmGrigliaAssociati;

// The members windows open windows that other subsystems build; each of
// those openings is one function here, so that it changes in one place.

// "Invia Email": a new message to these recipients in the e-mail window.
void SendEmailTo(const QStringList& addresses);
// "Copia Email": the address list window with these lines.
void ShowEmailAddresses(const QStringList& lines);

// The deadline record on the current row of TableScadenze; a new row is
// shown with "Annulla" and marked changed.
void ShowDeadlineRecord(bool newRow);
// The calendar entry window on the current row of TableCalendario (a new
// row is stored there).
void ShowCalendarEntry(bool newRow);

// The staff archive: the list's "Aggiungi", and the record on the staff
// dataset's current row.
void AddStaffMember();
void ShowStaffRecord();

// "Importa Vcard" / "Esporta Vcard" of the members list: the dialogs, the
// messages and the exchange itself.
void ImportMembersVCard(TfrmGrigliaAssociati& window);
void ExportMembersVCard(TfrmGrigliaAssociati& window);
