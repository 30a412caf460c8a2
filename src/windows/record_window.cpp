/*
 * RecordWindow sets a toolbar (Annulla and Salva hidden, Aiuto, Indietro) over a body of optional
 * tabbed pages, each page a row of form panes created on demand. Inputs described by InputRow
 * values become data-bound controls placed in those panes and are kept in inputs_ and byName_;
 * user edits mark the window as modified. When the user leaves an edit box, the event filter
 * checks the typed value and the tax code. "Indietro" saves when modified: required inputs are
 * checked, beforeStore runs, and storeRow writes the row, possibly in a transaction with
 * writtenWithRow_, explaining clashes with other workstations.
 */
#include "record_window.h"
#include "form.h"

#include "controls.h"
#include "database_error.h"
#include "conventions.h"
#include "dialogs.h"
#include "database_error.h"
#include "helpers.h"
#include "values.h"
#include "log.h"
#include "window_table.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <QTimer>

RecordWindow::RecordWindow(const QString& className, Dataset* dataset, QWidget* parent)
    : Form(WindowFacts(className), parent), dataset_(dataset) {
    setCloseBox(false);
    auto* outer = new QVBoxLayout(this);
    auto* toolbar = toolbar_ = new QHBoxLayout;
    spdAnnulla = NamedSpeedButton(this, "spdAnnulla", QStringLiteral("Annulla"), QStringLiteral("Torna indietro senza salvare"));
    spdSalva = NamedSpeedButton(this, "spdSalva", QStringLiteral("Salva"), QStringLiteral("Sava le modifiche effettuate"));
    spdHelp = NamedSpeedButton(this, "spdHelp", QStringLiteral("Aiuto"));
    spdIndietro = NamedSpeedButton(this, "spdIndietro", QStringLiteral("Indietro"));
    for (SpeedButton* b : {spdAnnulla, spdSalva, spdHelp, spdIndietro}) toolbar->addWidget(b);
    toolbar->addStretch();
    outer->addLayout(toolbar);
    body_ = new QVBoxLayout;
    outer->addLayout(body_, 1);
    // "Annulla" appears only while showModally shows a new row.
    spdAnnulla->hide();
    spdSalva->hide();  // saving happens by leaving with "Indietro"
    OnClick(spdAnnulla, this, [this] { spdAnnullaClick(); });
    OnClick(spdSalva, this, [this] { spdSalvaClick(); });
    OnClick(spdHelp, this, [this] { spdHelpClick(); });
    OnClick(spdIndietro, this, [this] { spdIndietroClick(); });
}

// Each showing starts on the first page and focuses the first eligible page-0 input in inputs_
// order; controls added with addControl are not in inputs_ and are never chosen here.
void RecordWindow::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    showPage(0);
    for (const Input& in : inputs_) {
        // A hidden input (e.g. a lookup only some openers show) cannot take the focus.
        if (in.row.page != 0 || in.widget->isHidden() || !in.widget->isEnabled() ||
            !(in.widget->focusPolicy() & Qt::TabFocus))
            continue;
        in.widget->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void RecordWindow::setSaveCaption(const QString& caption) { spdSalva->setText(caption); }

// Must run before any input is placed: page() on an empty list makes a single untabbed page, and
// tabs added after it would start at index 1.
void RecordWindow::setPages(const QStringList& titles) {
    pages_ = new QTabWidget(this);
    for (const QString& t : titles) {
        auto* w = new QWidget;
        new QHBoxLayout(w);
        pages_->addTab(w, t);
        pageWidgets_ << w;
    }
    body_->addWidget(pages_);
}

// An index with no page falls back to the first one: with two tabs, page(5) is page 0.
QWidget* RecordWindow::page(int index) {
    if (pageWidgets_.isEmpty()) {
        auto* w = new QWidget(this);
        new QHBoxLayout(w);
        body_->addWidget(w);
        pageWidgets_ << w;
    }
    return pageWidgets_.value(index, pageWidgets_.first());
}

// The pane index is looked up again through indexOf because page() may have fallen back to page 0.
// Missing panes are created left to right with equal stretch, so asking for pane 2 on an empty
// page makes panes 0, 1 and 2.
QFormLayout* RecordWindow::form(int pageIndex, int pane) {
    QWidget* w = page(pageIndex);
    const int p = int(pageWidgets_.indexOf(w));
    if (forms_.size() <= p) forms_.resize(p + 1);
    QVector<QFormLayout*>& panes = forms_[p];
    auto* line = static_cast<QHBoxLayout*>(w->layout());
    while (panes.size() <= pane) {
        auto* f = new QFormLayout;
        line->addLayout(f, 1);
        panes << f;
    }
    return panes[pane];
}

// The widget goes beside the page's panes with stretch 1 and is registered so input() finds it by
// name.
void RecordWindow::addPageWidget(QWidget* widget, int pageIndex) {
    static_cast<QHBoxLayout*>(page(pageIndex)->layout())->addWidget(widget, 1);
    byName_.insert(widget->objectName(), widget);
}

// Without tabs, or with an index out of range, nothing changes.
void RecordWindow::showPage(int index) {
    if (pages_ && index >= 0 && index < pages_->count()) pages_->setCurrentIndex(index);
}

int RecordWindow::currentPage() const { return pages_ ? pages_->currentIndex() : 0; }

QWidget* RecordWindow::input(const QString& controlName) const { return byName_.value(controlName); }

QVector<QWidget*> RecordWindow::inputs() const {
    QVector<QWidget*> out;
    for (const Input& in : inputs_) out << in.widget;
    return out;
}

// onUserChange is installed only when the control tracks changes, so the others never mark the
// window modified.
void RecordWindow::watch(QWidget* control, bool paintFocus, bool navigate, bool tracksChanges) {
    InputBehaviour::Options options;
    options.paintFocus = paintFocus;
    options.navigate = navigate;
    if (tracksChanges) options.onUserChange = [this] { markModified(); };
    InputBehaviour::install(control, options);
}

// A row without a column binds to an empty column name.
QWidget* RecordWindow::makeInput(const InputRow& row) {
    const QString column = QString::fromUtf8(row.column ? row.column : "");
    switch (row.kind) {
    case InputKind::Edit: {
        auto* w = new DBEdit(this);
        w->bind(dataset_, column);
        return w;
    }
    case InputKind::Memo: {
        auto* w = new DBMemo(this);
        w->bind(dataset_, column);
        return w;
    }
    case InputKind::Text: {
        auto* w = new DBText(this);
        w->bind(dataset_, column);
        return w;
    }
    case InputKind::Check: {
        auto* w = new DBCheckBox(this);
        w->bind(dataset_, column);
        if (row.valueChecked) w->setValueChecked(QString::fromUtf8(row.valueChecked));
        if (row.valueUnchecked) w->setValueUnchecked(QString::fromUtf8(row.valueUnchecked));
        // A click changes the row like a typed key.
        OnClick(w, this, [this] { markModified(); });
        return w;
    }
    case InputKind::Combo: {
        auto* w = new DBComboBox(this);
        w->setItems(row.items);
        w->bind(dataset_, column);
        return w;
    }
    case InputKind::Lookup: {
        auto* w = new DBLookupComboBox(this);
        w->setListSource(row.list, QString::fromUtf8(row.keyField), QString::fromUtf8(row.listField));
        w->bind(dataset_, column);
        if (row.tieBreak) w->setTieBreak(QString::fromUtf8(row.tieBreak), QString::fromUtf8(row.tieBreak));
        connect(w, &DBLookupComboBox::itemChosen, this, [this] { markModified(); });
        return w;
    }
    case InputKind::Image: {
        auto* w = new DBImage(this);
        w->bind(dataset_, column);
        return w;
    }
    }
    return nullptr;
}

// Each row's control is named from row.control before it is placed, so byName_ and the focus
// checks see that name.
void RecordWindow::addInputs(std::initializer_list<InputRow> inputs) {
    for (const InputRow& row : inputs) {
        QWidget* w = makeInput(row);
        w->setObjectName(QString::fromUtf8(row.control));
        form(row.page, row.pane)->addRow(row.label ? QString::fromUtf8(row.label) : QString(), w);
        // ClickFocus takes the input out of the Tab order, and navigation is turned off for it
        // below.
        if (row.skipTab) w->setFocusPolicy(Qt::ClickFocus);
        // Only data edit boxes and lookups are painted while focused.
        const bool paint = row.kind == InputKind::Edit || row.kind == InputKind::Lookup;
        const bool navigate = row.kind != InputKind::Memo && !row.skipTab;
        // Check boxes mark the window through their click, and Text inputs track no changes.
        watch(w, paint, navigate, row.kind != InputKind::Check && row.kind != InputKind::Text);
        // Only edit boxes get this filter, so only they are checked when left.
        if (row.kind == InputKind::Edit) w->installEventFilter(this);
        if (row.kind == InputKind::Lookup) {
            // Backspace / Delete empty the lookup and the columns that go with it.
            QStringList clear = row.clearFields;
            // Without clearFields only the lookup's own column is emptied.
            if (clear.isEmpty()) clear << QString::fromUtf8(row.column);
            auto* lookup = static_cast<DBLookupComboBox*>(w);
            InputBehaviour::Options keys;
            keys.paintFocus = false;
            keys.navigate = false;
            keys.onKey = [this, clear](int key) {
                if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return false;
                // On a closed or empty dataset the key is still consumed but nothing changes.
                if (dataset_->isOpen() && !dataset_->isEmpty()) {
                    dataset_->edit();
                    for (const QString& f : clear) dataset_->setField(f, QVariant());
                    markModified();
                }
                return true;
            };
            InputBehaviour::install(lookup, keys);
        }
        // inputs_ keeps declaration order, which decides the first focus and the order of the
        // required checks.
        inputs_.push_back({row, w});
        byName_.insert(w->objectName(), w);
    }
}

// Speed buttons are only registered by name, with no input behaviour installed.
void RecordWindow::addControl(QWidget* control, const QString& label, int pageIndex, bool tracksChanges) {
    form(pageIndex, 0)->addRow(label, control);
    byName_.insert(control->objectName(), control);
    if (qobject_cast<SpeedButton*>(control)) return;
    watch(control, true, true, tracksChanges);
}

// The row's controls are registered by name but not watched: no focus painting and no change
// tracking.
void RecordWindow::addRow(const QString& label, std::initializer_list<QWidget*> controls, int pageIndex) {
    auto* line = new QHBoxLayout;
    for (QWidget* c : controls) {
        line->addWidget(c);
        byName_.insert(c->objectName(), c);
    }
    form(pageIndex, 0)->addRow(label, line);
}

// Scans every pane of every page for the form holding the named input; an unknown name, or an
// input in no form pane, leaves the layout untouched.
void RecordWindow::addBeside(const QString& inputName, std::initializer_list<QWidget*> controls) {
    QWidget* in = input(inputName);
    QFormLayout* form = nullptr;
    int row = -1;
    QFormLayout::ItemRole role;
    for (const auto& panes : forms_)
        for (QFormLayout* f : panes)
            if (row < 0 && in) {
                f->getWidgetPosition(in, &row, &role);
                if (row >= 0) form = f;
            }
    if (row < 0) return;
    QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
    QWidget* label = labelItem ? labelItem->widget() : nullptr;
    // The row is rebuilt with the input and the controls side by side; the
    // widgets themselves stay, only their layout items are replaced.
    const QFormLayout::TakeRowResult taken = form->takeRow(row);
    delete taken.labelItem;
    delete taken.fieldItem;
    auto* line = new QHBoxLayout;
    line->addWidget(in, 1);
    for (QWidget* c : controls) {
        line->addWidget(c);
        byName_.insert(c->objectName(), c);
    }
    // The label widget goes back into the same row, beside the new line of input and controls.
    form->insertRow(row, label, line);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the user leaving the input counts: not a message box or a pop-up
    // taking the focus for a moment.
    const auto leaving = [event] {
        if (event->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    // checking_ is set while a check's message box is open, so focus events during it start no
    // second check.
    if (leaving() && !checking_) {
        for (const Input& in : inputs_) {
            if (in.widget != watched) continue;
            if (!checkTyped(in) || !checkTaxCode(in)) {
                // Back to the input, with what was typed kept for correction;
                // the refused text is not handed to the row meanwhile.
                QTimer::singleShot(0, in.widget, [w = in.widget] { w->setFocus(Qt::OtherFocusReason); });
                return true;
            }
            // inputLeft runs only after both checks have passed for the input.
            inputLeft(in.widget->objectName());
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

// Returns true except for a non-empty edit box whose text does not fit its column's type. A
// trailing colon is dropped from the label ("Cap:" becomes "Cap") for the message.
bool RecordWindow::checkTyped(const Input& in) {
    auto* edit = qobject_cast<DBEdit*>(in.widget);
    if (!edit || !in.row.column || !dataset_->isOpen()) return true;
    const QString column = QString::fromUtf8(in.row.column);
    if (!dataset_->hasField(column)) return true;
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty()) return true;
    QString label = QString::fromUtf8(in.row.label ? in.row.label : in.row.control);
    if (label.endsWith(u':')) label.chop(1);
    QString problem;
    switch (dataset_->fieldType(column)) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency: {
        double value = 0;
        if (!ParseItalianNumber(typed, value))
            problem = QStringLiteral("Il campo \"%1\" richiede un numero: \"%2\" non è un numero valido.").arg(label, typed);
        break;
    }
    case FieldType::DateTime: {
        // Birth dates read two-digit years with NotFuture, every other date with Window.
        const QDateTime date =
            ParseItalianDate(typed, in.row.birthDate ? TwoDigitYear::NotFuture : TwoDigitYear::Window);
        if (!date.isValid()) {
            problem = QStringLiteral("Il campo \"%1\" richiede una data (gg/mm/aaaa): \"%2\" non è una data valida.")
                          .arg(label, typed);
        } else if (in.row.birthDate && typed != date.toString(QStringLiteral("dd/MM/yyyy"))) {
            // The century chosen here is the one stored: the full date replaces the short one.
            edit->setText(date.toString(QStringLiteral("dd/MM/yyyy")));
        }
        break;
    }
    case FieldType::Text:
        // Any text column named Cap, in any case, must be exactly five digits: "00184" passes,
        // "1234" and "0018A" are refused.
        if (column.compare(QLatin1String("Cap"), Qt::CaseInsensitive) == 0) {
            static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
            if (!fiveDigits.match(typed).hasMatch())
                problem = QStringLiteral("Il campo \"%1\" richiede un CAP di 5 cifre: \"%2\" non è valido.").arg(label, typed);
        }
        break;
    default: break;
    }
    if (problem.isEmpty()) return true;
    checking_ = true;
    dialogs().message(problem, QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    checking_ = false;
    return false;
}

// A code with problems is kept only when the user answers "Yes"; "No" sends the focus back to the
// input.
bool RecordWindow::checkTaxCode(const Input& in) {
    auto* edit = qobject_cast<DBEdit*>(in.widget);
    if (!in.row.taxCode || !edit || !in.row.column || !dataset_->isOpen() || dataset_->isEmpty()) return true;
    const QString typed = edit->text().trimmed();
    // Only a code the user changed: passing through a kept one asks nothing.
    if (typed.isEmpty() || typed == dataset_->field(QString::fromUtf8(in.row.column)).toString().trimmed()) return true;
    const QStringList problems = TaxCodeProblems(typed, taxCodeHolder(edit->objectName()));
    if (problems.isEmpty()) return true;
    checking_ = true;
    const MsgAnswer answer = dialogs().message(TaxCodeWarning(typed, problems),
                                               QStringLiteral("Codice fiscale da controllare"), MsgButtons::YesNo,
                                               MsgIcon::Warning);
    checking_ = false;
    return answer == MsgAnswer::Yes;
}

// Controls other than edit, memo, combo and lookup are judged by whether their column is null in
// the dataset.
bool RecordWindow::isEmpty(const Input& in) const {
    QString text;
    if (auto* e = qobject_cast<DBEdit*>(in.widget)) text = e->text();
    else if (auto* m = qobject_cast<DBMemo*>(in.widget)) text = m->toPlainText();
    else if (auto* c = qobject_cast<DBComboBox*>(in.widget)) text = c->currentText();
    else if (auto* l = qobject_cast<DBLookupComboBox*>(in.widget)) text = l->text();
    else return dataset_->isNull(QString::fromUtf8(in.row.column));
    // Blanks alone are no value.
    return text.trimmed().isEmpty();
}

// Inputs named in requiredOrder_ are checked first, in that order, then the rest in inputs_ order;
// names matching no input are skipped. The first empty required input stops the check: its message
// is shown, its page opened and the focus put on it.
bool RecordWindow::checkRequired() {
    QVector<const Input*> order;
    for (const QString& name : requiredOrder_)
        for (const Input& in : inputs_)
            if (in.widget->objectName() == name) order << &in;
    for (const Input& in : inputs_)
        if (!order.contains(&in)) order << &in;
    for (const Input* input : order) {
        const Input& in = *input;
        // A hidden input (not one on another page) is not the user's to fill.
        if (!in.row.required || in.widget->isHidden() || !isEmpty(in)) continue;
        // requiredSatisfied can excuse an empty input, for instance when other data fills its
        // place.
        if (requiredSatisfied(in.widget->objectName())) continue;
        dialogs().message(QString::fromUtf8(in.row.required), QString::fromUtf8(in.row.caption), MsgButtons::Ok,
                          MsgIcon::Error);
        showPage(in.row.page);
        in.widget->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// A control inside a row layout (from addRow or addBeside) is found only when it is a direct item
// of that row layout.
QLabel* RecordWindow::labelOf(QWidget* control) const {
    // Controls sit in the form panes of the pages, possibly inside a row of their own.
    for (const QVector<QFormLayout*>& panes : forms_)
        for (QFormLayout* form : panes)
            for (int row = 0; row < form->rowCount(); ++row) {
                QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                if (!field) continue;
                const bool here = field->widget() == control ||
                                  (field->layout() && field->layout()->indexOf(control) >= 0);
                if (!here) continue;
                QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
                return label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            }
    return nullptr;
}

// Matches the column name in any case; a field with no labelled input is shown by its own name.
QString RecordWindow::labelOfField(const QString& field) const {
    for (const Input& in : inputs_)
        if (in.row.label && field.compare(QString::fromUtf8(in.row.column ? in.row.column : ""), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(in.row.label);
    return field;
}

// saveAndRelocate_ chooses between the two helpers; both are given keyField_.
bool RecordWindow::writeRow(DatabaseError* error) {
    return saveAndRelocate_ ? SaveAndRelocate(*dataset_, keyField_, error) : PostAndRelocate(*dataset_, keyField_, error);
}

// Without writtenWithRow_, or inside a transaction already open, the row is written plainly.
// Otherwise writtenWithRow_ and the row write share one transaction, committed only when the write
// succeeds.
bool RecordWindow::storeRow() {
    DatabaseError error;
    bool ok = false;
    Connection& connection = dataset_->connection();
    if (!writtenWithRow_ || connection.inTransaction()) {
        ok = writeRow(&error);
    } else {
        bool written = false;
        try {
            // What the inputs still hold goes into the row first.
            dataset_->updateRecord();
            connection.begin();
            writtenWithRow_();
            // written records whether the row's write went through before a later step threw.
            written = ok = writeRow(&error);
            if (ok) connection.commit();
            else connection.rollback();
        } catch (const DatabaseError& e) {
            // Nothing applied: the row stays as typed unless its write had
            // already gone through, then it shows what the archive holds.
            try {
                connection.rollback();
                if (written) RequeryAndRelocate(*dataset_, keyField_);
            } catch (const DatabaseError& again) {
                Log::error(again, objectName());
            }
            ok = false;
            error = e;
        }
        // afterCommit_ runs only on this transaction path, after a commit.
        if (ok && afterCommit_) afterCommit_();
    }
    if (ok) return true;
    Log::error(error, objectName());
    auto deletedElsewhere = [this] {
        // Nothing is left to save: the window can be left.
        dialogs().message(QStringLiteral("Un'altra postazione ha eliminato questo record: le modifiche non sono state "
                                         "salvate."),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        dataset_->cancel();
        dataset_->requery();
        return true;
    };
    // true lets the caller close: the row no longer exists to save.
    if (error.conflict() == DatabaseError::ConflictKind::Deleted) return deletedElsewhere();
    // The row is reloaded with the other workstation's values; each field both sides changed is
    // listed under its label with the value typed here, and false keeps the window open.
    if (error.conflict() == DatabaseError::ConflictKind::Changed) {
        std::vector<Dataset::FieldConflict> conflicts;
        try {
            conflicts = dataset_->refreshEditedRow();
        } catch (const DatabaseError& again) {
            Log::error(again, objectName());
            if (again.conflict() == DatabaseError::ConflictKind::Deleted) return deletedElsewhere();
            dialogs().message(QStringLiteral("Impossibile salvare le modifiche: %1").arg(again.userMessage()),
                              QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        // The row now shows the stored values with this workstation's other
        // changes still in place; what was typed into a field both changed
        // is quoted here so that it can be typed again.
        QString text = QStringLiteral("Un'altra postazione ha modificato questo record mentre lo stavi modificando: il "
                                      "record è stato ricaricato e le tue modifiche agli altri campi sono state mantenute.");
        if (!conflicts.empty()) {
            text += QStringLiteral("\nQuesti campi sono stati cambiati anche dall'altra postazione; avevi scritto:");
            for (const Dataset::FieldConflict& c : conflicts)
                text += QStringLiteral("\n%1: %2").arg(labelOfField(c.field),
                                                       DisplayText(dataset_->fieldType(c.field), c.mine));
        }
        text += QStringLiteral("\nControlla i dati e salva di nuovo.");
        dialogs().message(text, QStringLiteral("Messaggio di avviso"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // The window stays open on what the user typed.
    dialogs().message(QStringLiteral("Impossibile salvare le modifiche: %1").arg(error.userMessage()),
                      QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// saveFailed tells spdIndietroClick whether to close; it is reset at each attempt.
void RecordWindow::spdSalvaClick() {
    saveFailed = false;
    if (!checkRequired()) {
        saveFailed = true;
        return;
    }
    beforeStore();
    // A failed write keeps the window open on what the user typed.
    if (!storeRow()) {
        saveFailed = true;
        return;
    }
    // modified is cleared only after a successful store, so a failed one is tried again on the
    // next "Indietro".
    modified = false;
}

void RecordWindow::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!saveFailed) close();
}

// The appended row is deleted by keyField_, and both flags are cleared so that nothing tries to
// save it again.
void RecordWindow::spdAnnullaClick() {
    if (dialogs().message(QStringLiteral("Sei sicuro di voler annullare l'inserimento ?"),
                          QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    modified = false;
    saveFailed = false;
    DeleteAndStepBack(*dataset_, keyField_);
    close();
}

void RecordWindow::spdHelpClick() { requestHelp(); }

void RecordWindow::showAnnulla(bool visible) { spdAnnulla->setVisible(visible); }

// "Annulla" is hidden again once the modal window returns, so a later showing of an existing row
// does not offer it.
void RecordWindow::showModally(bool newRow) {
    showAnnulla(newRow);
    dialogs().showModal(*this);
    showAnnulla(false);
}
