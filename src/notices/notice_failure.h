#pragma once

#include <QString>

// A failure of the notices wizard: the short Italian sentence to the user,
// the engine's detail to the log beside the archive.
void ReportNoticeFailure(const QString& sentence, const QString& detail);
