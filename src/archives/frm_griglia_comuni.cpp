/*
 * Lists the municipalities of Table8 in a maximised grid, with name, province and code columns,
 * and a search box for each of six columns. TfrmComuniDett is the record window. A new row starts
 * with placeholder postal code "00000", and nothing extra runs after a new row is stored, because
 * the header overrides afterNewRowStored with an empty body.
 */
#include "frm_griglia_comuni.h"

#include "form_db.h"
#include "frm_comuni_dett.h"

TfrmGrigliaComuni::TfrmGrigliaComuni(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaComuni"), form_DB->Table8, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({
        {"Comune", 250, "Comune"},
        {"Provincia", 50, "Prov."},
        {"Cap", 60, "Cap"},
        {"COD_ISTAT", 80, "Cod. Istat"},
        {"CODICE_F", 90, "Cod. Belfiore"},
        {"PrefNaz", 90, "Prefisso Tel."},
    });
    addSearchBoxes(QStringLiteral("Cerca Per:"), {
                                                     {"Edit2", "Descrizione", "Comune"},
                                                     {"Edit3", "Codice Istat", "COD_ISTAT"},
                                                     {"Edit1", "Codice Belfiore", "CODICE_F"},
                                                     {"Edit4", "Provincia", "Provincia"},
                                                     {"Edit5", "Prefisso", "PrefNaz"},
                                                     {"txtCap", "Cap", "Cap"},
                                                 });
    // The column layout is saved under this key. The grid menu can save it, delete a column or
    // reset it.
    setGridLayout(QStringLiteral("frmGrigliaComuni_Griglia"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare il Comune ?"));
}

RecordWindow* TfrmGrigliaComuni::recordWindow() const { return frmComuniDett; }

void TfrmGrigliaComuni::prepareNewRow(Dataset& ds) {
    // A new municipality starts with a placeholder postal code and no name,
    // which the record window then asks for.
    ds.setField(QStringLiteral("Cap"), QStringLiteral("00000"));
}
