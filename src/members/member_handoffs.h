#pragma once

#include <QString>
#include <QStringList>

class TfrmGrigliaAssociati;

// The members windows hand e-mail and vCard work on through these; the
// windows of the subsystems below are opened through their own hand-offs
// (archive_handoffs.h, staff_handoffs.h, calendar_handoffs.h, deadline_handoffs.h).

// "Invia Email": a new message to these recipients in the e-mail window.
void SendEmailTo(const QStringList& addresses);
// "Copia Email": the address list window with these lines.
void ShowEmailAddresses(const QStringList& lines);

// "Importa Vcard" / "Esporta Vcard" of the members list: the dialogs, the
// messages and the exchange itself.
void ImportMembersVCard(TfrmGrigliaAssociati& window);
void ExportMembersVCard(TfrmGrigliaAssociati& window);
