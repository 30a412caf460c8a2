#pragma once

#include "dataset.h"
#include "form.h"
#include "grid_layouts.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <initializer_list>

class DBGrid;
class QAction;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QMenu;
class QVBoxLayout;
class RecordWindow;
class SpeedButton;
struct GridColumn;

// One search box of a list window: its control name, caption and column.
struct SearchBox {
    const char* control;
    const char* label;
    const char* column;
};

// A window that lists the rows of a shared dataset in a grid, with search
// boxes, title-click sorting, the record window on "Avanti", "Aggiungi",
// "Elimina", "Ricarica", and the per-computer grid layout.
class ListWindow : public Form {
    Q_OBJECT
public:
    // The caption, object name and help context come from the window table.
    ListWindow(const QString& className, Dataset* dataset, QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdAggiorna = nullptr;
    SpeedButton* spdIndietro = nullptr;
    SpeedButton* spdElimina = nullptr;
    SpeedButton* spdInserisci = nullptr;
    SpeedButton* spdAvanti = nullptr;

    virtual void spdAvantiClick();
    virtual void spdInserisciClick();
    virtual void spdEliminaClick();
    virtual void spdAggiornaClick();
    virtual void spdIndietroClick();
    void spdHelpClick();
    virtual void DBGrid1DblClick() { spdAvantiClick(); }
    virtual void DBGrid1TitleClick(const QString& field);
    // Rebuilds the filter from the search boxes (run on every change, or by
    // the window's "cerca" button).
    virtual void Edit1Change();

    // Grid layout commands of the pop-up menu.
    void SalvaGriglia1Click();
    void ResetGriglia1Click();
    void EliminaColonna1Click();

    // The keys of the rows selected in the grid, in list order.
    QList<qint64> selectedKeys(const QString& keyField) const;
    QLineEdit* search(const QString& controlName) const;
    // Empties every search box without touching the filter.
    void clearSearchBoxes();
    // The filter clause the search boxes make ("" when all are empty or "*"),
    // visiting the boxes in the order named (default: the panel's order).
    QString searchClause(const QStringList& order = {}) const;

    Dataset* dataset() const { return dataset_; }
    // The record window of the list (windows are created in a fixed order,
    // so it is looked up when needed, not at construction).
    virtual RecordWindow* recordWindow() const { return nullptr; }
    const QString& layoutName() const { return layoutName_; }
    QVector<StoredColumn> designColumns() const { return design_; }

    // Sort text after a click on a column title: "Field ASC", or "Field DESC"
    // when the current sort text ends in "ASC".
    static QString NextSort(const QString& currentSort, const QString& field);

protected:
    // The grid's design columns.
    void setColumns(const QVector<StoredColumn>& columns);
    // Search boxes in the window's fixed order; live boxes rebuild the
    // filter on every change.
    void addSearchBoxes(const QString& panelCaption, std::initializer_list<SearchBox> boxes, bool live = true);
    QHBoxLayout* searchPanelButtons() const { return searchButtons_; }
    // A push button ("cerca", "reset") added to the search panel's button
    // row, its click run as a window command.
    QPushButton* addSearchButton(const char* name, const QString& caption, std::function<void()> command);
    // A control of the window's own in the search panel, after the boxes.
    void addSearchControl(const QString& label, QWidget* control);
    // The toolbar row, for a window's own extra buttons.
    QHBoxLayout* toolbarLayout() const { return toolbar_; }
    // The grid's pop-up menu with the layout commands, stored under the name.
    void setGridLayout(const QString& layoutName, const QStringList& menuCaptions);
    QMenu* popupMenu() const { return popup_; }
    // Question asked by "Elimina", with its caption.
    void setDeleteQuestion(const QString& question) { deleteQuestion_ = question; }
    const QString& deleteQuestion() const { return deleteQuestion_; }
    void setKeyField(const QString& key) { keyField_ = key; }
    void setDeleteKeyField(const QString& key) { deleteKeyField_ = key; }

    // "Aggiungi" in steps: clear the search, append, pre-fill, store with the
    // new key, tidy the stored row, then show the record window.
    virtual void clearSearchForInsert();
    virtual void prepareNewRow(Dataset& ds);
    virtual void afterNewRowStored(Dataset& ds);
    // Stores the appended row with its new key; false, after telling the
    // user why, when it could not be stored.
    bool storeNewRow();
    // Shows the record window modally; "Annulla" visible for a new row.
    void showRecord(bool newRow);

    QString descriptionField_ = QStringLiteral("Descrizione");

private:
    QWidget* searchPanel();

    Dataset* dataset_;
    QVBoxLayout* outer_ = nullptr;
    QHBoxLayout* toolbar_ = nullptr;
    QWidget* searchPanel_ = nullptr;
    QGridLayout* searchGrid_ = nullptr;
    QHBoxLayout* searchButtons_ = nullptr;
    int searchColumns_ = 0;
    QVector<QPair<SearchBox, QLineEdit*>> searches_;
    QVector<StoredColumn> design_;
    QString layoutName_;
    QMenu* popup_ = nullptr;
    QString deleteQuestion_;
    QString keyField_ = QStringLiteral("Id");
    QString deleteKeyField_ = QStringLiteral("ID");
};
