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

// The process's resident memory now, in KiB.
long ResidentKb();
// The engine alone on a plain read-only connection: every column of every
// row of the statement read; returns the row count.
int64_t RawScan(const QString& archive, const QString& jetSql);
