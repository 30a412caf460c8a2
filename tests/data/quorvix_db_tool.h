#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The administrators' tool, run as a separate program.
struct ToolRun {
    int code;
    QString out, err;
};

inline ToolRun Tool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUORVIX_DB_EXE), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
