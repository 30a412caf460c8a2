/*
 * Lists calendar appointments from form_DB->TableCalendario, filtered by text searches, a from/to
 * date pair and a month calendar that together build one dataset filter. BuildFilter joins the
 * text clause with either the picked day or the two whole-date masks. BitBtn2Click applies that
 * filter, and BitBtn3Click clears every input and the filter. New and opened rows go to
 * frmCalendario->ShowFromGrid, and the extra toolbar button writes the listed rows to an iCalendar
 * file.
 */
#include "frm_griglia_calendario.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_calendario.h"
#include "helpers.h"
#include "icalendar_export.h"
#include "values.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// A mask counts once it holds a whole date: ten characters without the blanks.
bool HasWholeDate(const MaskEdit* mask) { return mask->text().trimmed().size() == 10; }

// Stacks a caption over a control in a margin-free box, with a stretch below so the control stays
// at the top of the search row.
QWidget* Captioned(const QString& caption, QWidget* control, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, box));
    v->addWidget(control);
    v->addStretch();
    return box;
}

}  // namespace

TfrmGrigliaCalendario::TfrmGrigliaCalendario(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaCalendario"), form_DB->TableCalendario, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Data", 170, "Data"},
                {"TipologiaCalendario", 160, "Tipologia"},
                {"Associato", 220, "Associato"},
                {"Personale", 180, "Personale"},
                {"Note", 360, "Note"}});

    SpeedButton4 = AddToolbarButton(toolbarLayout(), spdAggiorna, this, "SpeedButton4",
                                    QStringLiteral("Esporta Calendario"), QStringLiteral("Esporta i dati in formato ICal"),
                                    [this] { SpeedButton4Click(); });

    // Enter in a box runs the search; the boxes do not filter while typing.
    addSearchBoxes(QStringLiteral("Ricerca per"),
                   {{"Edit1", "Personale", "Personale"},
                    {"Edit2", "Associato", "Associato"},
                    {"Edit3", "Tipologia", "TipologiaCalendario"},
                    {"Edit5", "Note", "Note"}},
                   false);

    maskDaData = new MaskEdit(this);
    maskDaData->setObjectName(QStringLiteral("maskDaData"));
    maskAData = new MaskEdit(this);
    maskAData->setObjectName(QStringLiteral("maskAData"));
    for (MaskEdit* mask : {maskDaData, maskAData}) {
        mask->setMaximumWidth(120);
        InputBehaviour::Options keys;
        // Enter runs the search like "cerca"; Escape empties just this mask and moves focus to the
        // first search box; other keys go on to the mask.
        keys.onKey = [this, mask](int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                BitBtn2Click();
                return true;
            }
            if (key == Qt::Key_Escape) {
                mask->clear();
                search(QStringLiteral("Edit1"))->setFocus();
                return true;
            }
            return false;
        };
        InputBehaviour::install(mask, keys);
    }
    MonthCalendar1 = new MonthCalendar(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setMinimumDate(QDate(2011, 7, 1));
    MonthCalendar1->setDate(QDate::currentDate());
    MonthCalendar1->setMaximumHeight(190);
    // A click marks a day as picked and searches at once.
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, [this] { MonthCalendar1Click(); });

    BitBtn2 = new QPushButton(QStringLiteral("cerca"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("reset"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    OnClick(BitBtn2, this, [this] { BitBtn2Click(); });
    OnClick(BitBtn3, this, [this] { BitBtn3Click(); });

    QHBoxLayout* row = searchPanelButtons();
    row->addWidget(Captioned(QStringLiteral("Dalla Data"), maskDaData, this));
    row->addWidget(Captioned(QStringLiteral("alla Data"), maskAData, this));
    row->addWidget(Captioned(QStringLiteral("Giorno"), MonthCalendar1, this));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    row->addLayout(buttons);
    row->addStretch();
    // Tab runs through the filter inputs in the order they are read.
    setTabOrder(search(QStringLiteral("Edit5")), maskDaData);
    setTabOrder(maskDaData, maskAData);
    setTabOrder(maskAData, MonthCalendar1);

    setGridLayout(QStringLiteral("frmGrigliaCalendario"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la data del Calendario ??"));
}

bool TfrmGrigliaCalendario::BuildFilter(QString& filter) {
    // Each date clause is joined to the text clause with " and ", or stands alone when no text was
    // typed.
    filter = searchClause();
    auto add = [&filter](const QString& clause) {
        if (!filter.isEmpty()) filter += QStringLiteral(" and ");
        filter += clause;
    };
    if (dayPicked_) {
        // The picked day wins over the date masks.
        const QDate day = MonthCalendar1->date();
        // For a picked day D the clause reads Data >= #D# and Data <#D+1#, both in dd/MM/yyyy. Any
        // time on D matches, and midnight of the next day does not.
        add(QStringLiteral("Data >= #") + day.toString(kDateFormat) + QStringLiteral("#") + QStringLiteral(" and Data <#") +
            day.addDays(1).toString(kDateFormat) + QStringLiteral("#"));
        return true;
    }
    for (MaskEdit* mask : {maskDaData, maskAData}) {
        // A mask that is empty or only partly typed is ignored rather than refused.
        if (!HasWholeDate(mask)) continue;
        // A date that is no real day would make the whole filter unusable.
        if (!mask->date().isValid()) {
            dialogs().message(QStringLiteral("Attenzione la data non è valida"), QStringLiteral("Messaggio di errore"),
                              MsgButtons::Ok, MsgIcon::Error);
            mask->setFocus();
            // Returning false leaves the current dataset filter as it was.
            return false;
        }
        const QString text = mask->text().trimmed();
        if (mask == maskDaData) add(QStringLiteral("Data >= #") + text + QStringLiteral("#"));
        // The whole last day is included.
        else add(QStringLiteral("Data <= #") + text + QStringLiteral(" 23.59.59#"));
    }
    return true;
}

void TfrmGrigliaCalendario::BitBtn2Click() {
    QString filter;
    if (!BuildFilter(filter)) return;
    dataset()->setFilter(filter);
}

void TfrmGrigliaCalendario::BitBtn3Click() {
    clearSearchBoxes();
    // The day goes back to today with dayPicked_ cleared, so until the next click the calendar's
    // date only seeds new rows.
    MonthCalendar1->setDate(QDate::currentDate());
    dayPicked_ = false;
    maskDaData->clear();
    maskAData->clear();
    dataset()->setFilter(QString());
}

void TfrmGrigliaCalendario::MonthCalendar1Click() {
    dayPicked_ = true;
    BitBtn2Click();
}

void TfrmGrigliaCalendario::spdInserisciClick() {
    Dataset& calendar = *dataset();
    calendar.setFilter(QString());
    calendar.append();
    // The new entry starts on the calendar's selected day, which is today after a reset.
    calendar.setField(QStringLiteral("Data"), NaiveDateTime(MonthCalendar1->date()));
    // An entry made in the history list belongs to the history.
    calendar.setField(QStringLiteral("Storico"), HistoryMode);
    calendar.setField(QStringLiteral("Conclusa"), false);
    ApplyTableDefaults(QStringLiteral("Calendario"), calendar, *form_DB->TablePersonalizzazioni);
    // ShowFromGrid(true) marks the row changed and offers "Annulla", since the row is only
    // appended here.
    frmCalendario->ShowFromGrid(true);
}

void TfrmGrigliaCalendario::spdAvantiClick() {
    if (dataset()->isEmpty()) return;
    frmCalendario->ShowFromGrid(false);
    // Requeried after the record window closes, so the list shows what was saved there.
    dataset()->requery();
}

void TfrmGrigliaCalendario::SpeedButton4Click() {
    const QString chosen = dialogs().saveFile(QStringLiteral("Esporta Calendario"), ICalendarFileFilter, QString(),
                                              ICalendarProposedName);
    // Cancelling the file dialog writes nothing.
    if (chosen.isEmpty()) return;
    const QString path = ICalendarFileName(chosen);
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dataset's controls are off while the listed rows are read. They and the cursor are
    // restored before any error is shown.
    dataset()->disableControls();
    const bool written = WriteICalendarFile(path, ListedCalendarEvents(*dataset()), &error);
    dataset()->enableControls();
    QApplication::restoreOverrideCursor();
    if (!written)
        dialogs().message(error,
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}
