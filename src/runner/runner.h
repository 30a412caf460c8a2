#pragma once

#include "report.h"

#include <QString>

#include <stdexcept>

// A printout that cannot be made: a short Italian message for the user and
// the technical detail for the log.
class RunnerError : public std::runtime_error {
public:
    RunnerError(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }

private:
    QString message_;
    QString detail_;
};

// This computer's request read from the archive with its rows and company,
// ready to render in either orientation.
class PreparedReport {
public:
    // Throws RunnerError.
    PreparedReport(const QString& archivePath, const QString& computerName, const QString& programFolder);

    const PrintRequest& request() const { return request_; }
    const QString& exportFolder() const { return exportFolder_; }
    // Whether the request names a landscape layout of its own.
    bool hasLandscape() const;
    // The content with the portrait or the landscape layout. Throws RunnerError.
    ReportContent content(bool landscape) const;

private:
    QString programFolder_;
    PrintRequest request_;
    QueryResult data_;
    Company company_;
    QString exportFolder_;
    QString archiveFolder_;
};

// The report runner's entry point: "Stampa" (preview window) or
// "Stampa --pdf OUT [--archive PATH] [--orizzontale]".
int RunStampa(int argc, char** argv);
