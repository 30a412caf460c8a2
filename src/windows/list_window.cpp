/*
 * ListWindow stacks a toolbar of six speed buttons over a grid bound to a shared dataset, and adds
 * a search panel between them the first time a search box or control is added. Search boxes are
 * kept in searches_ in panel order, and searchClause turns their text into a "like" filter that
 * Edit1Change hands to the dataset, on every change for live boxes or on Enter otherwise.
 * "Aggiungi" runs as overridable steps: clear the search, append, pre-fill, store, tidy, mark the
 * record window changed and show it. A click on a column title flips the sort through NextSort.
 */
#include "list_window.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "grid_layout.h"
#include "helpers.h"
#include "log.h"
#include "window_table.h"
#include "record_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

// The dataset pointer is kept as given and dereferenced by every command without a check, so it
// must not be null.
ListWindow::ListWindow(const QString& className, Dataset* dataset, QWidget* parent)
    : Form(WindowFacts(className), parent), dataset_(dataset) {
    outer_ = new QVBoxLayout(this);
    auto* toolbar = toolbar_ = new QHBoxLayout;
    // Each call adds its button to the right of the previous one, so the toolbar shows them in the
    // order of the calls below.
    auto button = [&](SpeedButton*& b, const char* name, const char* text, const char* hint) {
        b = NamedSpeedButton(this, name, QString::fromUtf8(text), QString::fromUtf8(hint));
        toolbar->addWidget(b);
    };
    button(spdHelp, "spdHelp", "Aiuto", "");
    button(spdAggiorna, "spdAggiorna", "Ricarica", "Aggiorna l'elenco");
    button(spdIndietro, "spdIndietro", "Indietro", "");
    button(spdElimina, "spdElimina", "Elimina", "Elimina il record corrente ");
    button(spdInserisci, "spdInserisci", "Aggiungi", "Inserisce un nuovo Record");
    button(spdAvanti, "spdAvanti", "Avanti", "");
    toolbar->addStretch();
    outer_->addLayout(toolbar);

    // The grid is added as the layout's second item; searchPanel later inserts its box at index 1,
    // between the toolbar and the grid.
    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(dataset_);
    outer_->addWidget(DBGrid1, 1);

    OnClick(spdHelp, this, [this] { spdHelpClick(); });
    OnClick(spdAggiorna, this, [this] { spdAggiornaClick(); });
    OnClick(spdIndietro, this, [this] { spdIndietroClick(); });
    OnClick(spdElimina, this, [this] { spdEliminaClick(); });
    OnClick(spdInserisci, this, [this] { spdInserisciClick(); });
    OnClick(spdAvanti, this, [this] { spdAvantiClick(); });
    // The double-click goes through the virtual DBGrid1DblClick, which by default runs "Avanti".
    connect(DBGrid1, &DBGrid::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // The column index is ignored: only the field name picks the sort.
    connect(DBGrid1, &DBGrid::titleClicked, this, [this](int, const QString& field) { DBGrid1TitleClick(field); });
}

// ResetGriglia1Click restores from design_, and setGridLayout hands design_ to the layout menu, so
// the design columns are set before either.
void ListWindow::setColumns(const QVector<StoredColumn>& columns) {
    design_ = columns;
    DBGrid1->setColumns(StoredToGridColumns(columns, false));
}

void ListWindow::setGridLayout(const QString& layoutName, const QStringList& menuCaptions) {
    layoutName_ = layoutName;
    popup_ = MakeGridLayoutMenu(this, DBGrid1, layoutName_, design_, menuCaptions);
}

// Built once, on the first call from addSearchBoxes or addSearchControl; every later call returns
// the same group box.
QWidget* ListWindow::searchPanel() {
    if (!searchPanel_) {
        auto* box = new QGroupBox(this);
        searchGrid_ = new QGridLayout;
        searchButtons_ = new QHBoxLayout;
        auto* v = new QVBoxLayout(box);
        v->addLayout(searchGrid_);
        v->addLayout(searchButtons_);
        searchPanel_ = box;
        outer_->insertWidget(1, box);
    }
    return searchPanel_;
}

// The panel is always a QGroupBox, so the cast holds. Each box takes the next free column, label
// in row 0 and edit in row 1; searchColumns_ is shared with addSearchControl, so two boxes and
// then a control land in columns 0, 1 and 2.
void ListWindow::addSearchBoxes(const QString& panelCaption, std::initializer_list<SearchBox> boxes, bool live) {
    static_cast<QGroupBox*>(searchPanel())->setTitle(panelCaption);
    for (const SearchBox& row : boxes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(row.control));
        const int column = searchColumns_++;
        searchGrid_->addWidget(new QLabel(QString::fromUtf8(row.label), this), 0, column);
        searchGrid_->addWidget(edit, 1, column);
        InputBehaviour::Options options;
        options.paintFocus = true;  // search boxes turn aqua unconditionally
        options.navigate = true;
        // Enter is consumed and runs the search; any other key returns false and is left to the
        // normal navigation.
        if (!live) {
            // With a "cerca" button, Enter runs the search instead of moving on.
            options.onKey = [this](int key) {
                if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
                Edit1Change();
                return true;
            };
        }
        InputBehaviour::install(edit, options);
        // textChanged also fires when code sets the text, which is why clearSearchBoxes blocks the
        // boxes' signals.
        if (live) connect(edit, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
        // The box is kept with its SearchBox so searchClause knows which column it filters.
        searches_.push_back({row, edit});
    }
}

// Called only so that the panel and its grid exist; the panel's caption is left as it is.
void ListWindow::addSearchControl(const QString& label, QWidget* control) {
    searchPanel();
    const int column = searchColumns_++;
    searchGrid_->addWidget(new QLabel(label, this), 0, column);
    searchGrid_->addWidget(control, 1, column);
}

// Grid row and dataset row share one index, so the keys come out in dataset row order; rows not
// selected are skipped.
QList<qint64> ListWindow::selectedKeys(const QString& keyField) const {
    QList<qint64> keys;
    const int column = dataset_->fieldIndex(keyField);
    for (int row = 0; row < dataset_->recordCount(); ++row)
        if (DBGrid1->isRowSelected(row)) keys << dataset_->valueAt(row, column).toLongLong();
    return keys;
}

// searchButtons_ is only created by searchPanel, so a search box or control has to be added before
// any button.
QPushButton* ListWindow::addSearchButton(const char* name, const QString& caption, std::function<void()> command) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    searchButtons_->addWidget(button);
    OnClick(button, this, std::move(command));
    return button;
}

// Only boxes made by addSearchBoxes are searched; the first with that object name is returned,
// nullptr when none has it.
QLineEdit* ListWindow::search(const QString& controlName) const {
    for (const auto& s : searches_)
        if (s.second->objectName() == controlName) return s.second;
    return nullptr;
}

// Blocking the signals keeps live boxes from rebuilding the filter once for each box emptied.
void ListWindow::clearSearchBoxes() {
    for (const auto& s : searches_) {
        const QSignalBlocker block(s.second);
        s.second->clear();
    }
}

// Named boxes are visited in the given order; a name that matches no box adds nothing and boxes
// left unnamed are skipped. With boxes Cognome "Ros" and Nome "Ma" the clause is "Cognome like
// 'Ros*' and Nome like 'Ma*'"; with Nome empty it is just "Cognome like 'Ros*'".
QString ListWindow::searchClause(const QStringList& order) const {
    QVector<QPair<SearchBox, QLineEdit*>> visit;
    for (const QString& name : order)
        for (const auto& s : searches_)
            if (s.second->objectName() == name) visit << s;
    // An empty order means every box, in the panel's order.
    if (order.isEmpty()) visit = searches_;
    QString clause;
    for (const auto& s : visit) {
        const QString text = s.second->text();
        // A box holding only "*" adds no condition, just like an empty one.
        if (text.isEmpty() || text == QLatin1String("*")) continue;
        if (!clause.isEmpty()) clause += QStringLiteral(" and ");
        // Typed apostrophes are always doubled: a name like D'Angelo must
        // search, not break the filter.
        clause += QString::fromUtf8(s.first.column) + QStringLiteral(" like '") + QuoteSql(text) + QStringLiteral("*'");
    }
    return clause;
}

// With every box empty or "*" the filter is set to empty text.
void ListWindow::Edit1Change() {
    dataset_->setFilter(searchClause());
}

// Only the ending of the current sort counts, not its field: "Nome ASC" then a click on Cognome
// gives "Cognome DESC", while "Nome DESC" or an empty sort gives "Cognome ASC".
QString ListWindow::NextSort(const QString& currentSort, const QString& field) {
    if (!currentSort.isEmpty() && currentSort.right(3) == QLatin1String("ASC")) return field + QStringLiteral(" DESC");
    return field + QStringLiteral(" ASC");
}

void ListWindow::DBGrid1TitleClick(const QString& field) {
    dataset_->setSort(NextSort(dataset_->sort(), field));
}

// Nothing opens while recordWindow returns nullptr, as the base class does.
void ListWindow::showRecord(bool newRow) {
    if (RecordWindow* record = recordWindow()) record->showModally(newRow);
}

// An empty list opens nothing; otherwise the record window shows the current row without
// "Annulla".
void ListWindow::spdAvantiClick() {
    if (dataset_->isEmpty()) return;
    showRecord(false);
}

void ListWindow::clearSearchForInsert() {
    // The boxes are emptied with the filter, so they never describe a list
    // that is not shown.
    clearSearchBoxes();
    dataset_->setFilter(QString());
}

// Runs only when the dataset has the description column; subclasses may change descriptionField_
// or override the step.
void ListWindow::prepareNewRow(Dataset& ds) {
    // A blank description lets the row be stored before the user types one.
    if (ds.hasField(descriptionField_)) ds.setField(descriptionField_, QStringLiteral(" "));
}

// The blank placeholder is replaced by an empty value with the row left in edit state, for the
// record window to save later.
void ListWindow::afterNewRowStored(Dataset& ds) {
    if (!ds.hasField(descriptionField_)) return;
    ds.edit();
    ds.setField(descriptionField_, QString());
}

// SaveAndRelocate uses keyField_ ("Id" by default), which is a separate setting from the
// deleteKeyField_ used by "Elimina".
bool ListWindow::storeNewRow() {
    DatabaseError error;
    if (SaveAndRelocate(*dataset_, keyField_, &error)) return true;
    Log::error(error, objectName());
    // Nothing typed yet: the new row is dropped rather than left pending.
    if (dataset_->state() == Dataset::State::Insert) dataset_->cancel();
    dialogs().message(QStringLiteral("Impossibile aggiungere il record: %1").arg(error.userMessage()),
                      QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// When storing fails the steps stop and no record window opens.
void ListWindow::spdInserisciClick() {
    clearSearchForInsert();
    dataset_->append();
    prepareNewRow(*dataset_);
    if (!storeNewRow()) return;
    afterNewRowStored(*dataset_);
    // Marking the record window changed makes its "Indietro" save the new row even when the user
    // types nothing.
    if (RecordWindow* record = recordWindow()) record->modified = true;
    showRecord(true);
}

// The row is deleted only on an explicit "Yes"; an empty list asks nothing.
void ListWindow::spdEliminaClick() {
    if (dataset_->isEmpty()) return;
    if (dialogs().message(deleteQuestion_, QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo,
                          MsgIcon::Question) != MsgAnswer::Yes)
        return;
    DeleteAndStepBack(*dataset_, deleteKeyField_);
}

void ListWindow::spdAggiornaClick() { dataset_->requery(); }

void ListWindow::spdIndietroClick() { close(); }

void ListWindow::spdHelpClick() { requestHelp(); }

// The layout is saved and reset under layoutName_, so setGridLayout must have run first.
void ListWindow::SalvaGriglia1Click() { SaveGridLayout(layoutName_, *DBGrid1, false); }

void ListWindow::ResetGriglia1Click() { ResetGridLayout(layoutName_, *DBGrid1, design_); }

void ListWindow::EliminaColonna1Click() { RemoveGridColumn(*DBGrid1); }
