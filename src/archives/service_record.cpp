/*
 * Edits one service of Table1 on a single page: code, description, price, category and department
 * lookups, insertion date, notes, and a cancelled flag. The category lookup keys on Id into
 * categoria_id, and choosing one copies the description into categoria. The department lookup keys
 * on the description into Reparto, and choosing one copies the Id into Reparto_id. Buttons beside
 * each lookup run the category or department list to add a row or to open the referenced row, then
 * requery that list so the lookup shows the change. beforeStore writes the check box state into
 * Annullato.
 */
#include "service_record.h"
#include "form.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_categorie_prezziar.h"
#include "frm_reparti.h"

TForm3::TForm3(QWidget* parent)
    : RecordWindow(QStringLiteral("TForm3"), form_DB->Table1, parent) {
    setPages({QStringLiteral("Generale")});
    addInputs({
        {.control = "DBEdit1", .label = "Codice", .column = "Codice"},
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione"},
        {.control = "DBEdit3", .label = "Prezzo", .column = "Prezzo", .required = "Attenzione manca il Prezzo"},
        {.control = "DBLookupComboBox10", .label = "Categoria", .column = "categoria_id", .kind = InputKind::Lookup,
         .list = form_DB->TableCategoriePrezziar, .keyField = "Id", .listField = "Descrizione",
         .clearFields = {"categoria", "categoria_id"}},
        {.control = "DBLookupComboBox5", .label = "Reparto", .column = "Reparto", .kind = InputKind::Lookup,
         .list = form_DB->TableReparti, .keyField = "Descrizione", .listField = "Descrizione",
         .clearFields = {"Reparto", "Reparto_id"}},
        {.control = "DBEdit14", .label = "Data di inserimento", .column = "DataInserimento"},
        {.control = "DBEdit9", .label = "Note", .column = "Note"},
        // Toggling it alone counts as a change, so "Indietro" saves it.
        {.control = "DBCheckBox1", .label = "Annullato", .column = "Annullato", .kind = InputKind::Check,
         .valueChecked = "True", .valueUnchecked = "False", .skipTab = true},
    });
    // The price is asked for before the description.
    setRequiredOrder({QStringLiteral("DBEdit3"), QStringLiteral("DBEdit2")});

    // Creates a named speed button with the given caption and stores it in the member passed by
    // reference.
    auto small = [this](SpeedButton*& b, const char* name, const char* caption) {
        b = NamedSpeedButton(this, name, QString::fromUtf8(caption));
    };
    small(SpeedButton12, "SpeedButton12", "+");
    small(SpeedButton13, "SpeedButton13", "...");
    small(SpeedButton3, "SpeedButton3", "+");
    small(SpeedButton4, "SpeedButton4", "...");
    addBeside(QStringLiteral("DBLookupComboBox10"), {SpeedButton12, SpeedButton13});
    addBeside(QStringLiteral("DBLookupComboBox5"), {SpeedButton3, SpeedButton4});
    OnClick(SpeedButton12, this, [this] { SpeedButton12Click(); });
    OnClick(SpeedButton13, this, [this] { SpeedButton13Click(); });
    OnClick(SpeedButton3, this, [this] { SpeedButton3Click(); });
    OnClick(SpeedButton4, this, [this] { SpeedButton4Click(); });

    connect(input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox10")), &DBLookupComboBox::itemChosen, this,
            [this] { DBLookupComboBox10Click(); });
    connect(input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox5")), &DBLookupComboBox::itemChosen, this,
            [this] { DBLookupComboBox5Click(); });
}

void TForm3::DBLookupComboBox10Click() {
    markModified();
    Dataset& ds = *dataset();
    ds.edit();
    // Copies the description of the category list's current row into categoria, the copy kept
    // beside categoria_id.
    ds.setField(QStringLiteral("categoria"), form_DB->TableCategoriePrezziar->field(QStringLiteral("descrizione")));
}

void TForm3::DBLookupComboBox5Click() {
    markModified();
    Dataset& ds = *dataset();
    ds.edit();
    // This lookup keys on the description, so Reparto already holds it, and only the department's
    // Id is copied here.
    ds.setField(QStringLiteral("Reparto_id"), form_DB->TableReparti->field(QStringLiteral("Id")));
}

void TForm3::beforeStore() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    ds.edit();
    // The check box state is written as a bool just before the row is stored.
    ds.setField(QStringLiteral("Annullato"), input<DBCheckBox>(QStringLiteral("DBCheckBox1"))->isChecked());
}

namespace {

// Moves a list to the row a service points to: by its key when the service
// has one (a renamed row keeps its key), else by the copied description.
bool LocateReferenced(Dataset& list, const QVariant& key, const QString& description) {
    // On a closed list, callers open nothing.
    if (!list.isOpen()) return false;
    // The key is tried first when it is above 0, so category 7 is still found by Id 7 after a
    // rename. A null key, a key of 0 or a key that is not found falls back to the description.
    if (!key.isNull() && key.toLongLong() > 0 && list.locate(QStringLiteral("Id"), key)) return true;
    // An empty description never locates a row.
    return !description.isEmpty() && list.locate(QStringLiteral("Descrizione"), description);
}

}  // namespace

void TForm3::SpeedButton12Click() {
    // Adds a category through the list window, then requeries the list so that the category lookup
    // offers the new row.
    frmCategoriePrezziar->spdInserisciClick();
    form_DB->TableCategoriePrezziar->requery();
}

void TForm3::SpeedButton13Click() {
    Dataset& ds = *dataset();
    // Without a service row there is no category to open.
    if (!ds.isOpen() || ds.isEmpty()) return;
    // Opening another category than the service's would edit the wrong row.
    if (!LocateReferenced(*form_DB->TableCategoriePrezziar, ds.field(QStringLiteral("categoria_id")),
                          ds.field(QStringLiteral("categoria")).toString()))
        return;
    // Opens the record window on the located category, with its picture loaded.
    frmCategoriePrezziar->spdAvantiClick();
    form_DB->TableCategoriePrezziar->requery();
}

void TForm3::SpeedButton3Click() {
    // Adds a department, then requeries the list so that the department lookup offers it.
    frmReparti->spdInserisciClick();
    form_DB->TableReparti->requery();
}

void TForm3::SpeedButton4Click() {
    Dataset& ds = *dataset();
    if (!ds.isOpen() || ds.isEmpty()) return;
    if (!LocateReferenced(*form_DB->TableReparti, ds.field(QStringLiteral("Reparto_id")),
                          ds.field(QStringLiteral("Reparto")).toString()))
        return;
    // Opens the record window on the located department. The requery then brings any rename into
    // the lookup.
    frmReparti->spdAvantiClick();
    form_DB->TableReparti->requery();
}
