/*
 * List window over the notices table with description and text columns, a search by description
 * and a saveable grid layout; records open in frmAvvisi, and sorting is refused for the text
 * column.
 */
#include "frm_griglia_avvisi.h"

#include "form_db.h"
#include "frm_avvisi.h"

TfrmGrigliaAvvisi::TfrmGrigliaAvvisi(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaAvvisi"), form_DB->TableAvvisi, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({
        {"Descrizione", 300, "Descrizione"},
        {"Testo", 600, "Testo"},
    });
    addSearchBoxes(QString(), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setGridLayout(QStringLiteral("frmGrigliaAvvisi"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare il tipo di avviso ?"));
}

RecordWindow* TfrmGrigliaAvvisi::recordWindow() const { return frmAvvisi; }

void TfrmGrigliaAvvisi::DBGrid1TitleClick(const QString& field) {
    // The comparison ignores case, so "testo" is ignored too; every other field goes to the base
    // sort.
    if (field.compare(QLatin1String("Testo"), Qt::CaseInsensitive) == 0) return;
    ListWindow::DBGrid1TitleClick(field);
}
