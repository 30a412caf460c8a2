/*
 * Runs the services list over form_DB->Table1 in two modal roles that share one window: the
 * archive opened by OpenAsArchive and the picker opened by Pick. The roles differ only through the
 * file-level globals. Each entry point sets them before the modal showing and resets them after
 * it. ServicesBaseFilter decides what every search starts from, ShowCancelledServices whether
 * withdrawn rows show, and ServicesArchiveMode whether confirming closes the list or opens Form3.
 * Confirming or inserting writes a "where id = ..." clause to ServicesSelection and sets
 * ServicesPicked, which Pick reads once the modal showing returns.
 */
#include "services_list.h"
#include "form.h"

#include "controls.h"
#include "dialogs.h"
#include "service_record.h"
#include "form_db.h"
#include "helpers.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

bool ServicesArchiveMode = false;
QString ServicesBaseFilter;
bool ShowCancelledServices = false;
bool ServicesPicked = false;
QString ServicesSelection;
QString ServicesFilterText;

TForm2::TForm2(QWidget* parent)
    : ListWindow(QStringLiteral("TForm2"), form_DB->Table1,
                 parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Codice", 100, "Codice"},
                {"Descrizione", 320, "Descrizione"},
                {"Prezzo", 90, "Prezzo"},
                {"Categoria", 160, "Categoria"}});
    DBGrid1->setMultiSelect(true);

    spdCopia = AddToolbarButton(toolbarLayout(), spdIndietro, this, "spdCopia",
                                QStringLiteral("Copia"), QStringLiteral("effettua una copia del record attualmente selezionato...."),
                                [this] { spdCopiaClick(); });

    addSearchBoxes(QStringLiteral("Cerca Per:"),
                   {{"Edit2", "Descrizione", "Descrizione"},
                    {"Edit1", "Codice", "Codice"},
                    {"Edit6", "Note", "Note"},
                    {"Edit10", "Categoria", "categoria"}},
                   false);
    BitBtn2 = addSearchButton("BitBtn2", QStringLiteral("cerca"), [this] { BitBtn2Click(); });
    BitBtn3 = addSearchButton("BitBtn3", QStringLiteral("reset"), [this] { BitBtn3Click(); });
    searchPanelButtons()->addStretch();

    setGridLayout(QStringLiteral("Form2_Griglia"),
                  {"Seleziona Tutti", "Salva Griglia", "Elimina colonna", "Reset Griglia", "Conta records"});
    // Popup actions are found by their caption, so these captions must match the ones passed to
    // setGridLayout; this loop connects handlers only for "Seleziona Tutti" and "Conta records",
    // and just names the other two.
    for (QAction* a : popupMenu()->actions()) {
        if (a->text() == QLatin1String("Seleziona Tutti")) {
            a->setObjectName(QStringLiteral("SelezionaTutti1"));
            connect(a, &QAction::triggered, this, [this] { SelezionaTutti1Click(); });
        } else if (a->text() == QLatin1String("Conta records")) {
            a->setObjectName(QStringLiteral("Contarecords1"));
            connect(a, &QAction::triggered, this, [this] { Contarecords1Click(); });
        } else if (a->text() == QLatin1String("Elimina colonna")) {
            a->setObjectName(QStringLiteral("eliminacolonna1"));
        } else if (a->text() == QLatin1String("Reset Griglia")) {
            a->setObjectName(QStringLiteral("ResetColonne1"));
        }
    }
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare l'articolo"));
    // Adding, copying and deleting belong to the archive role only.
    setArchiveButtons(false);
}

RecordWindow* TForm2::recordWindow() const { return Form3; }

void TForm2::setArchiveButtons(bool enabled) {
    spdElimina->setEnabled(enabled);
    spdInserisci->setEnabled(enabled);
    spdCopia->setEnabled(enabled);
}

// The order matters: the filter and flags are cleared first, BitBtn3Click then applies the empty
// base filter, and ServicesArchiveMode stays true only for the modal showing. Afterwards the
// services dataset again hides withdrawn rows for the other windows.
void TForm2::OpenAsArchive() {
    dataset()->setFilter(QString());
    ShowCancelledServices = true;
    ServicesPicked = false;
    setArchiveButtons(true);
    ServicesBaseFilter.clear();
    BitBtn3Click();
    ServicesArchiveMode = true;
    dialogs().showModal(*this);
    ServicesArchiveMode = false;
    setArchiveButtons(false);
    ShowCancelledServices = false;
    dataset()->setFilter(QStringLiteral("Annullato = 0"));
}

bool TForm2::Pick() {
    dataset()->setFilter(QStringLiteral("annullato = false"));
    ServicesBaseFilter = QStringLiteral("annullato = false");
    // ServicesPicked is cleared before showing, so leaving without confirming makes Pick return
    // false.
    ServicesPicked = false;
    BitBtn3Click();
    dialogs().showModal(*this);
    ServicesBaseFilter.clear();
    // A confirmation whose rows all lacked a positive ID leaves ServicesSelection empty, which
    // also counts as no choice.
    return ServicesPicked && !ServicesSelection.isEmpty();
}

void TForm2::AddService() {
    ServicesArchiveMode = true;
    spdInserisciClick();
    ServicesArchiveMode = false;
}

void TForm2::BitBtn2Click() {
    // In the picker, base "annullato = false" plus a typed clause T gives "annullato = false and T
    // and annullato = false", because ShowCancelledServices is false there. In the archive the
    // base is empty and cancelled rows show, so the filter is just T.
    QString text = ServicesBaseFilter;
    // Every typed text goes in as a prefix match with its quotes doubled.
    const QString typed = searchClause();
    if (!typed.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" and ")) + typed;
    if (!ShowCancelledServices)
        text += (text.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral("annullato = false");
    ServicesFilterText = text;
    dataset()->setFilter(ServicesFilterText);
}

void TForm2::BitBtn3Click() {
    clearSearchBoxes();
    dataset()->setFilter(ServicesBaseFilter);
}

void TForm2::spdAvantiClick() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    // Without a selected row the current row is the choice, so a picker
    // never hands back the clause of an earlier choice.
    QVector<Dataset::Bookmark> chosen = DBGrid1->selectedBookmarks();
    if (chosen.isEmpty()) chosen << ds.bookmark();
    QString clause;
    // Invalid bookmarks and rows without a positive ID are skipped. Choosing Ids 5 and 9 gives
    // "where id = 5 or id =9".
    for (Dataset::Bookmark mark : chosen) {
        if (!ds.bookmarkValid(mark)) continue;
        ds.gotoBookmark(mark);
        const qint64 id = ds.field(QStringLiteral("ID")).toLongLong();
        if (id <= 0) continue;
        clause += clause.isEmpty() ? QStringLiteral("id = ") : QStringLiteral(" or id =");
        clause += QString::number(id);
    }
    ServicesSelection = clause.isEmpty() ? QString() : QStringLiteral("where ") + clause;
    ServicesPicked = true;
    Form3->ServiceRecordModified = false;
    // As the picker the list closes so Pick can return; as the archive the chosen row opens in
    // Form3 and the list stays open.
    if (!ServicesArchiveMode) {
        close();
        return;
    }
    Form3->showPage(0);
    showRecord(false);
}

void TForm2::spdInserisciClick() {
    // The search is reset first, so only the base filter applies while the row is appended.
    BitBtn3Click();
    Dataset& ds = *dataset();
    ds.append();
    ds.setField(QStringLiteral("Annullato"), false);
    ds.setField(QStringLiteral("DataInserimento"), QDate::currentDate());
    ApplyTableDefaults(QStringLiteral("prezziar"), ds, *form_DB->TablePersonalizzazioni);
    if (!storeNewRow()) return;
    // The clause names only the new row, read back after storeNewRow has stored it.
    ServicesSelection = QStringLiteral("where id = ") + QString::number(ds.field(QStringLiteral("Id")).toLongLong());
    ServicesPicked = true;
    // A new row starts empty: leaving it through "Indietro" must ask for
    // the price and the description instead of keeping a blank service.
    Form3->ServiceRecordModified = true;
    if (!ServicesArchiveMode) {
        close();
        return;
    }
    Form3->showPage(0);
    showRecord(true);
    Form3->showPage(0);
}

QString TForm2::CopiedDescription(const QString& description) {
    // A 245-character description becomes 252 characters long; one of 246 or more is kept as it
    // is.
    return description.size() < 246 ? description + QStringLiteral("(COPIA)") : description;
}

void TForm2::spdCopiaClick() {
    Dataset& ds = *dataset();
    // Values are read into locals first because append moves the dataset to the new row.
    if (!ds.isOpen() || ds.isEmpty() || ds.isNull(QStringLiteral("id"))) return;
    auto text = [&](const char* f) { return ds.field(QString::fromLatin1(f)).toString(); };
    auto number = [&](const char* f) { return ds.field(QString::fromLatin1(f)).toLongLong(); };
    const QString note = text("Note"), code = text("Codice"), category = text("Categoria"), department = text("Reparto");
    const QString description = CopiedDescription(text("Descrizione"));
    const qint64 categoryId = number("categoria_id"), departmentId = number("Reparto_id");
    const double price = ds.field(QStringLiteral("Prezzo")).toDouble();
    const bool cancelled = ds.field(QStringLiteral("Annullato")).toBool();

    ds.append();
    ds.setField(QStringLiteral("Annullato"), cancelled);
    ds.setField(QStringLiteral("Prezzo"), price);
    ds.setField(QStringLiteral("Categoria"), category);
    ds.setField(QStringLiteral("Categoria_id"), categoryId);
    ds.setField(QStringLiteral("Reparto_id"), departmentId);
    // Empty texts are left unset, so the new row keeps whatever append gives those columns; the
    // price, category, ids and cancelled mark are always copied.
    if (!note.isEmpty()) ds.setField(QStringLiteral("Note"), note);
    if (!code.isEmpty()) ds.setField(QStringLiteral("Codice"), code);
    if (!description.isEmpty()) ds.setField(QStringLiteral("Descrizione"), description);
    if (!department.isEmpty()) ds.setField(QStringLiteral("Reparto"), department);
    ds.setField(QStringLiteral("DataInserimento"), QDate::currentDate());
    if (!storeNewRow()) return;
    // The copy is already stored, so it opens in Form3 as unchanged.
    Form3->ServiceRecordModified = false;
    Form3->showPage(0);
    showRecord(false);
}

void TForm2::spdAggiornaClick() {
    // The departments table is requeried along with the services.
    dataset()->requery();
    form_DB->TableReparti->requery();
}

void TForm2::spdIndietroClick() {
    ServicesPicked = false;
    close();
}

void TForm2::SelezionaTutti1Click() {
    dataset()->first();
    DBGrid1->selectAll();
}

void TForm2::Contarecords1Click() {
    const int rows = dataset()->recordCount();
    // An empty list shows no message at all.
    if (rows < 1) return;
    dialogs().message(QString::number(rows), QStringLiteral("Numero dei records"), MsgButtons::Ok,
                      MsgIcon::Information);
}
