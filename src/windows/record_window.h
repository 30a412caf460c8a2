#pragma once

#include "dataset.h"
#include "form.h"
#include "tax_code.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>

class DatabaseError;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class SpeedButton;

// The kinds of input a record window is made of.
enum class InputKind { Edit, Memo, Check, Combo, Lookup, Image, Text };

// One row of a record window's input table. Required inputs name the
// message shown when they are left empty.
struct InputRow {
    const char* control = nullptr;  // object name, e.g. "DBEdit2"
    const char* label = nullptr;    // caption beside it
    const char* column = nullptr;   // field of the window's dataset
    InputKind kind = InputKind::Edit;
    const char* required = nullptr;                 // message when empty
    const char* caption = "Messaggio di errore";   // its caption
    int page = 0;
    // Lookups: the list dataset, its key and shown fields, and the fields
    // Backspace / Delete empty (default: the bound one).
    Dataset* list = nullptr;
    const char* keyField = nullptr;
    const char* listField = nullptr;
    QStringList clearFields = {};
    // A column of both the list and the window's row that tells list rows
    // sharing a key apart (a municipality kept by name: its province).
    const char* tieBreak = nullptr;
    // Check boxes bound to text columns, combo box items.
    const char* valueChecked = nullptr;
    const char* valueUnchecked = nullptr;
    QStringList items = {};
    // Excluded from Tab (and from Enter / arrow navigation).
    bool skipTab = false;
    // Pane of the page the input goes to: long pages are laid out in panes
    // side by side, numbered from 0 on the left.
    int pane = 0;
    // A birth date: a year typed with two digits never lands in the future.
    bool birthDate = false;
    // A tax code (a person's codice fiscale or an organisation's number):
    // a changed code is checked when left, as a warning the user may keep.
    bool taxCode = false;
};

// A window that edits the current row of a shared dataset, left through
// "Indietro" (which saves when something changed) or, for a row the list
// has just inserted, "Annulla".
class RecordWindow : public Form {
    Q_OBJECT
public:
    // The caption, object name and help context come from the window table.
    RecordWindow(const QString& className, Dataset* dataset, QWidget* parent = nullptr);

    // Set by a key typed (or a right-button press) in a data field, and by
    // the list window when it has just inserted the row.
    bool modified = false;
    // The last save stopped at a missing required field or a failed write.
    bool saveFailed = false;

    SpeedButton* spdAnnulla = nullptr;
    SpeedButton* spdSalva = nullptr;
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;

    virtual void spdSalvaClick();
    virtual void spdIndietroClick();
    virtual void spdAnnullaClick();
    void spdHelpClick();

    // "Annulla" is visible only while the list's "Aggiungi" shows the window.
    void showAnnulla(bool visible);
    // Shows the window modally, with "Annulla" for a row just inserted.
    void showModally(bool newRow);

    Dataset* dataset() const { return dataset_; }
    QWidget* input(const QString& controlName) const;
    // The inputs in the order of the window's table.
    QVector<QWidget*> inputs() const;
    template <class T>
    T* input(const QString& controlName) const {
        return qobject_cast<T*>(input(controlName));
    }
    void showPage(int page);
    int currentPage() const;
    // The pages, for a user's page change (nullptr without pages).
    QTabWidget* pageControl() const { return pages_; }

protected:
    // Leaving an input bound to a number, date or postal-code column checks
    // what was typed (see checkTyped).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every showing starts on the first page with the focus in the first input.
    void showEvent(QShowEvent* event) override;

    void setPages(const QStringList& titles);
    void addInputs(std::initializer_list<InputRow> inputs);
    // Adds a control of the window's own (a button beside a lookup, an
    // unbound box) on a page, under a label; it gets the same key handling.
    void addControl(QWidget* control, const QString& label = {}, int page = 0, bool tracksChanges = true);
    // Adds controls side by side on one line of a page.
    void addRow(const QString& label, std::initializer_list<QWidget*> controls, int page = 0);
    // A widget filling a page (e.g. a panel with its own grid).
    void addPageWidget(QWidget* widget, int page);
    // Puts controls (e.g. small buttons) on the line of an input already added.
    void addBeside(const QString& inputName, std::initializer_list<QWidget*> controls);

    // The toolbar row, for a window's own extra buttons.
    QHBoxLayout* toolbarLayout() const { return toolbar_; }
    // The toolbar caption of the hidden save button ("Salva" or "salva").
    void setSaveCaption(const QString& caption);
    void setKeyField(const QString& key) { keyField_ = key; }
    // Required inputs are checked in table order unless the window names
    // another order (by control name).
    void setRequiredOrder(const QStringList& controls) { requiredOrder_ = controls; }
    // Most windows save with PostAndRelocate; a few with SaveAndRelocate.
    void useSaveAndRelocate(bool use) { saveAndRelocate_ = use; }
    // Statements that must apply together with the row's write (the copies
    // of a renamed row's text elsewhere): `write` runs in one transaction
    // just before the row is written, so both apply or neither; a failure
    // leaves the typed values in the window. `afterCommit` then refreshes
    // what shows the copies.
    void setWrittenWithRow(std::function<void()> write, std::function<void()> afterCommit = {}) {
        writtenWithRow_ = std::move(write);
        afterCommit_ = std::move(afterCommit);
    }

    // The save steps: the required inputs in order (false and a message at
    // the first empty one), then the row written.
    bool checkRequired();
    // What the window knows of the person whose tax code an input holds
    // (birth date, sex, birthplace), compared with the code; nothing by default.
    virtual TaxCodeHolder taxCodeHolder(const QString& /*controlName*/) const { return {}; }
    // The user left an input and its checks passed (the typed text is not
    // yet in the row): the window's own checks of it.
    virtual void inputLeft(const QString& /*controlName*/) {}
    // A required input that looks empty may still be satisfied by the row
    // (e.g. a lookup whose row is outside its list); false by default.
    virtual bool requiredSatisfied(const QString& /*controlName*/) const { return false; }
    virtual void beforeStore() {}
    bool storeRow();
    // The label shown beside a control of the window (nullptr when none).
    QLabel* labelOf(QWidget* control) const;
    // The label of the input bound to a field (the field's name when none).
    QString labelOfField(const QString& field) const;
    // Marks the window changed (connected to every input).
    virtual void markModified() { modified = true; }
    void watch(QWidget* control, bool paintFocus, bool navigate, bool tracksChanges);

    QString keyField_ = QStringLiteral("Id");

private:
    bool writeRow(DatabaseError* error);
    std::function<void()> writtenWithRow_;
    std::function<void()> afterCommit_;

    struct Input {
        InputRow row;
        QWidget* widget;
    };
    QWidget* makeInput(const InputRow& row);
    QWidget* page(int index);
    QFormLayout* form(int page, int pane);
    bool isEmpty(const Input& input) const;
    // False, after an Italian message naming the input by its label, when the
    // typed text cannot be stored in the input's column.
    bool checkTyped(const Input& input);
    // False when the user chose to correct a tax code the check found wrong.
    bool checkTaxCode(const Input& input);
    bool checking_ = false;

    Dataset* dataset_;
    QHBoxLayout* toolbar_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QVector<QWidget*> pageWidgets_;
    QVector<QVector<QFormLayout*>> forms_;  // per page, per pane
    QVector<Input> inputs_;
    QHash<QString, QWidget*> byName_;
    bool saveAndRelocate_ = false;
    QStringList requiredOrder_;
};
