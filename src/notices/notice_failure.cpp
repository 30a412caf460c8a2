/*
 * Logs a notices-wizard failure, sentence and detail, beside the database folder, then shows the
 * sentence in an error box.
 */
#include "notice_failure.h"

#include "dialogs.h"
#include "event_log.h"
#include "form_db.h"

void ReportNoticeFailure(const QString& sentence, const QString& detail) {
    WriteEventLog(DatabaseFolder, QStringLiteral("Quorvix"), sentence, detail);
    dialogs().message(sentence, QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}
