#pragma once

#include <QString>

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
