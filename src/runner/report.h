#pragma once

#include "connection.h"
#include "layout.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class QPagedPaintDevice;

// This computer's print request, as the program wrote it into TempStampa.
struct PrintRequest {
    QString report;
    QString reportLandscape;
    QString query;
    QString parameter;
    bool filter = false;
    bool setup = false;
    bool header = true;
};
// The latest request of the computer; nullopt when it has none.
std::optional<PrintRequest> ReadPrintRequest(Connection& connection, const QString& computerName);

// The association printed at the top of the page.
struct Company {
    QString name;
    QStringList lines;  // address, tax numbers, contacts
    QImage logo;
    TemplateContext values;  // "ditta.<colonna>" for the templates
};
Company ReadCompany(Connection& connection);
// The folder the user keeps exported documents in; "" when none is set.
QString ExportFolder(Connection& connection);

// Everything a printout is made of.
struct ReportContent {
    Layout layout;
    QueryResult data;
    Company company;
    bool heading = true;     // the company heading on every page
    QString parameter;       // under the title (the chart's period)
    bool countRows = false;  // lists end with the number of rows
};

// A4 in the layout's orientation, margins left to the renderer.
void PreparePage(QPagedPaintDevice& device, bool landscape);
// Paints every page on the device; returns how many.
int RenderReport(const ReportContent& content, QPagedPaintDevice& device);
// Writes the printout as a PDF file; false when the file cannot be written.
bool WriteReportPdf(const ReportContent& content, const QString& path);
