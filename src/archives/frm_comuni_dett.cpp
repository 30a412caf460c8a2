/*
 * Edits one municipality of Table8: its name, postal, statistical and cadastral codes, phone
 * prefix, its province, region and nation lookups, two flags and its coordinates. Choosing a
 * province through its lookup also copies that province's region into the record.
 */
#include "frm_comuni_dett.h"

#include "controls.h"
#include "form_db.h"

TfrmComuniDett::TfrmComuniDett(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmComuniDett"), form_DB->Table8, parent) {
    addInputs({
        {.control = "DBEdit1", .label = "Descrizione", .column = "Comune",
         .required = "Attenzione manca la Descrizione del Comune"},
        {.control = "DBEdit2", .label = "Cap", .column = "Cap"},
        {.control = "DBEdit5", .label = "Codice Istat", .column = "COD_ISTAT"},
        {.control = "DBLookupComboBox1", .label = "Provincia", .column = "Provincia", .kind = InputKind::Lookup,
         .list = form_DB->TableProvince, .keyField = "PROVINCIA", .listField = "CAPOLUOGO"},
        {.control = "DBEdit11", .label = "Codice Belfiore", .column = "CODICE_F"},
        {.control = "DBEdit3", .label = "Prefisso Telefonico", .column = "PrefNaz"},
        {.control = "DBLookupComboBox2", .label = "Regione", .column = "Regione_ID", .kind = InputKind::Lookup,
         .list = form_DB->TableRegioni, .keyField = "IDRegione", .listField = "Descrizione"},
        {.control = "DBLookupComboBox3", .label = "Nazione", .column = "Nazione_ID", .kind = InputKind::Lookup,
         .list = form_DB->TableNazioni, .keyField = "IDNazione", .listField = "DENOMINAZ"},
        {.control = "DBCheckBox1", .label = "Capoluogo", .column = "Capoluogo", .kind = InputKind::Check},
        {.control = "DBCheckBox2", .label = "importato da xml", .column = "ImportatoXml", .kind = InputKind::Check,
         .skipTab = true},
        {.control = "DBEdit4", .label = "Longitudine", .column = "Longitudine"},
        {.control = "DBEdit6", .label = "Latitudine", .column = "Latitudine"},
    });
    // Only the province lookup copies anything. The region can still be changed by hand
    // afterwards.
    connect(input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox1")), &DBLookupComboBox::itemChosen, this,
            [this] { DBLookupComboBox1Click(); });
}

void TfrmComuniDett::DBLookupComboBox1Click() {
    // The lookup leaves the province list on the chosen row.
    Dataset& province = *form_DB->TableProvince;
    Dataset& comune = *dataset();
    // When the chosen province has no region, the municipality keeps its current region. The
    // record is still marked modified, because the province has changed.
    if (!province.isEmpty() && !province.isNull(QStringLiteral("Regione_ID"))) {
        comune.edit();
        // Regione_ID is copied from the province's current row, which is the row just chosen.
        comune.setField(QStringLiteral("Regione_ID"), province.field(QStringLiteral("Regione_ID")));
    }
    markModified();
}
