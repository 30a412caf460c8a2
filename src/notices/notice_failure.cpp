#include "notice_failure.h"

#include "dialogs.h"
#include "event_log.h"
#include "form_db.h"

#include <QFileInfo>

void ReportNoticeFailure(const QString& sentence, const QString& detail) {
    WriteEventLog(QFileInfo(DatabasePath).absolutePath(), QStringLiteral("Quorvix"), sentence, detail);
    dialogs().message(sentence, QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}
