#pragma once

#include <QString>

#include <optional>

// Every printout is made by the report runner "Stampa" beside the program:
// the program writes one request row of TempStampa for this computer and
// starts the runner, which reads it.

// The printout the next request asks for (1 to 18).
extern int ReportKind;
// Kind 16: the whole query. While the history calendar is open it holds its
// date-range clause instead.
extern QString SharedQueryText;
// Kind 16: the description of the chosen period.
extern QString ReportParameter;

// What one report kind writes into the request row.
struct ReportKindInfo {
    QString report;           // portrait layout file
    QString reportLandscape;  // landscape layout file
    QString query;            // the query (print_statements.h), before a record id or computer name is appended
    bool filter = false;
    bool header = true;       // PresenzaTestata
};
// The layouts, query and flags of a kind; nullopt outside 1 to 18. The
// layout of kind 11 depends on the small-labels option.
std::optional<ReportKindInfo> ReportKindInfoOf(int kind, bool smallLabels = false);

// "Crea Testo": replaces this computer's request row by one for ReportKind,
// waits a moment and starts the runner. A database error is thrown (and
// the runner is then not started); a runner that cannot start is not
// reported.
void Button2Click();

// What the windows call: sets ReportKind, writes the request and shows a
// database error the usual way. False when the request was not written.
bool RequestPrint(int kind);
