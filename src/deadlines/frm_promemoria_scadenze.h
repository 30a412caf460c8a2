#pragma once

#include "form.h"
#include "window_table.h"

class SpeedButton;
class StringGrid;

// "Promemoria Scadenze": at start-up, the deadlines due and unpaid and the
// calendar notices due, each opened by a double click.
class TfrmPromemoriaScadenze : public Form {
    Q_OBJECT
public:
    explicit TfrmPromemoriaScadenze(QWidget* parent = nullptr);

    StringGrid* StringGrid1 = nullptr;  // "Scadenze passate"
    StringGrid* StringGrid2 = nullptr;  // "Avvisi Calendario"
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;

    // Columns of the past deadlines; the id column is kept out of sight.
    enum DeadlineColumn { ColDue, ColService, ColMember, ColAmount, ColPayment, ColNote, ColId, ColType, DeadlineColumns };
    enum NoticeColumn { ColDate, ColKind, ColNoticeMember, ColStaff, ColNoticeNote, ColNoticeId, NoticeColumns };

    // Fills both lists; true when either has a row.
    bool Fill();
    // The start-up reminders: filled, and shown modally when there is
    // anything to show.
    void FillAndShow();

    void StringGrid1DblClick(int row);
    void StringGrid2DblClick(int row);
};

inline TfrmPromemoriaScadenze* frmPromemoriaScadenze = nullptr;
