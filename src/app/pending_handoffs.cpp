/*
 * The calendar and vCard routines report failure with one fixed Italian message and write nothing;
 * the two e-mail calls open their windows modally.
 */
#include "pending_handoffs.h"

#include "dialogs.h"
#include "frm_email.h"
#include "frm_indirizzi_email.h"

namespace {
const QString kNotYet = QStringLiteral("funzione non ancora disponibile in questa versione");
}

bool WriteCalendarRows(Dataset&, const QString&, QString* error) {
    // The reason is given only when the caller passed a place for it; the result is false either
    // way.
    if (error) *error = kNotYet;
    return false;
}

bool ImportStaffVCards(const QString&, QString* error) {
    if (error) *error = kNotYet;
    return false;
}

bool ExportStaffVCards(const QList<qint64>&, const QString&, QString* error) {
    if (error) *error = kNotYet;
    return false;
}

// The window opens through dialogs() without being handed the address list.
void ShowAddressWindow(const QStringList&) { dialogs().showModal(*frmIndirizziEmail); }

void ShowMailWindow(const QStringList&) { dialogs().showModal(*frmEmail); }
