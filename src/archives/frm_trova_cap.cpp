/*
 * Acts as a picker over TableIndirizzi, showing one municipality's streets with hamlet, address,
 * house number and postal code; only "Indietro" stays on the tool bar. CercaCap fills a record's
 * postal-code field. When the municipality has exactly one street row, that row's code is taken
 * directly. Otherwise TableIndirizzi is reloaded for the municipality and this window is shown
 * modally. The caller gets the code of the row that was current when the user double-clicked.
 * `cancelled` stays true for every other way out.
 */
#include "frm_trova_cap.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"

TfrmTrovaCap::TfrmTrovaCap(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmTrovaCap"), form_DB->TableIndirizzi, parent) {
    setCloseBox(false);
    // A picker: only "Indietro" of the list tool bar.
    for (SpeedButton* b : {spdHelp, spdAggiorna, spdElimina, spdInserisci, spdAvanti}) b->hide();
    setColumns({
        {"Frazione", 150, "Frazione"},
        {"Indirizzo", 250, "Indirizzo"},
        {"NumeroCivico", 80, "Civico"},
        {"Cap", 60, "Cap"},
    });
    addSearchBoxes(QStringLiteral("Cerca"), {
                                                {"Edit1", "Frazione", "Frazione"},
                                                {"Edit2", "Indirizzo", "Indirizzo"},
                                            });
    setGridLayout(QStringLiteral("frmTrovaCap"), {"Salva Griglia", "Elimina colonna", "Reset Colonne"});
}

void TfrmTrovaCap::FormShow() {
    // Any way out other than a double click on a row is no choice.
    cancelled = true;
}

void TfrmTrovaCap::DBGrid1DblClick() {
    // A double click beside the rows of an empty list chooses nothing.
    if (dataset()->isEmpty()) return;
    // `cancelled` is cleared only here, so the row current at close is the choice.
    cancelled = false;
    close();
}

void TfrmTrovaCap::spdIndietroClick() {
    cancelled = true;
    close();
}

bool TfrmTrovaCap::CercaCap(Dataset& record, const QString& capField, qint64 municipalityId,
                            QWidget* municipalityLookup, const std::function<void()>& markModified) {
    // Without a municipality there is nothing to search, so the lookup gets the focus back.
    if (municipalityId <= 0) {
        dialogs().message(QStringLiteral("Prima devi selezionare la Città !"), QStringLiteral("Messaggio di avviso"),
                          MsgButtons::Ok, MsgIcon::Warning);
        if (municipalityLookup) municipalityLookup->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // setCap marks the record modified, then puts it in edit state and writes the code.
    auto setCap = [&](const QVariant& cap) {
        if (markModified) markModified();
        record.edit();
        record.setField(capField, cap);
    };

    // By key: municipalities share names (Calliano AT and TN).
    const QString id = QString::number(municipalityId);
    {
        const QueryResult caps = form_DB->Connessione.query(
            QStringLiteral("SELECT Indirizzi.CAP,Indirizzi.Frazione FROM Indirizzi where Indirizzi.Comune_ID = ") + id);
        // Example: when Comune_ID 42 has a single Indirizzi row, its CAP is taken without opening
        // the window. With no rows or with several rows, the picker opens; an empty list lets no
        // row be chosen, so the call returns false.
        if (caps.rows.size() == 1) {
            setCap(caps.value(0, QStringLiteral("CAP")));
            return true;
        }
    }

    Dataset& streets = *form_DB->TableIndirizzi;
    // The dataset is closed, its filter cleared and its SQL replaced before it opens again. It
    // then shows only this municipality's streets, ordered by hamlet and then address.
    streets.close();
    streets.setFilter(QString());
    streets.setSql(QStringLiteral("SELECT id_cap, Frazione, NumeroCivico, Indirizzi.Cap, Comune_ID, Indirizzo, "
                                  "Comuni.Comune FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID "
                                  "where Indirizzi.Comune_ID = ") +
                   id + QStringLiteral(" order by Frazione, Indirizzo"));
    streets.open();
    // Cleared so that an earlier search does not hide rows of this municipality.
    frmTrovaCap->clearSearchBoxes();
    frmTrovaCap->cancelled = true;
    dialogs().showModal(*frmTrovaCap);
    // A choice needs a current row in the street list.
    if (frmTrovaCap->cancelled || streets.isEmpty()) return false;
    // The code comes from the street row that was current when the window closed.
    setCap(streets.field(QStringLiteral("Cap")));
    return true;
}
