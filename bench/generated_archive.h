#pragma once

#include <QString>

#include <cstdint>

// A complete archive with generated members (and optionally deadlines and
// calendar entries), built once and kept in the temporary folder so that
// repeated benchmark runs do not pay for it again.
struct GeneratedArchiveSize {
    int members = 100000;
    int deadlines = 0;
    int calendar = 0;
};

QString GeneratedArchive(const GeneratedArchiveSize& size);

// The engine alone on the archive: a plain read-only connection, every
// column of every row of the (Jet) statement read; returns the rows.
int64_t RawScanRows(const QString& archive, const QString& jetSql);
