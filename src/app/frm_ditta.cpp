/*
 * Edits the single company row of form_DB->Table12 through inputs bound to its columns, with a
 * municipality lookup drawn from Table8. Picking a municipality, or clearing it with Cancella,
 * changes municipality, postal code and province together. Leaving the VAT input checks the
 * number. Saving copies the name into CompanyName and into the main window's title. A close first
 * saves pending changes and is allowed only when that save has not failed.
 */
#include "frm_ditta.h"
#include "form.h"

#include "controls.h"
#include "dialogs.h"
#include "main_window.h"
#include "form_db.h"
#include "helpers.h"
#include "municipality_fill.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPushButton>

TfrmDitta::TfrmDitta(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmDitta"), form_DB->Table12, parent) {
    setWindowState(Qt::WindowMaximized);
    // Shown beside the main window, so it may also be closed from its title bar.
    setCloseBox(true);
    // Each entry ties a named control to a column; the lookup lists Table8's ComuneProvincia and
    // stores its Comune, and the postal code and province inputs are passed over by Tab, since
    // they come with the municipality.
    addInputs({
        {.control = "DBEdit1", .label = "Ragione Sociale", .column = "RagSoc"},
        {.control = "DBEdit2", .label = "Via", .column = "Via"},
        {.control = "DBEdit3", .label = "Numero", .column = "Numero"},
        {.control = "DBLookupComboBox1", .label = "comune", .column = "Comune", .kind = InputKind::Lookup,
         .list = form_DB->Table8, .keyField = "Comune", .listField = "ComuneProvincia",
         .clearFields = {QStringLiteral("Comune"), QStringLiteral("Cap"), QStringLiteral("Provincia")},
         .tieBreak = "Provincia"},
        {.control = "DBEdit4", .label = "Cap", .column = "Cap", .skipTab = true},
        {.control = "DBEdit5", .label = "Provincia", .column = "Provincia", .skipTab = true},
        {.control = "DBEdit6", .label = "Telefono", .column = "Tel"},
        {.control = "DBEdit7", .label = "Fax", .column = "Fax"},
        {.control = "DBEdit8", .label = "P.Iva", .column = "PIva"},
        {.control = "DBEdit9", .label = "E-mail", .column = "Email"},
        {.control = "DBEdit10", .label = "Cod Fiscale", .column = "CodFisc", .taxCode = true},
        {.control = "DBEdit11", .label = "Cellulare", .column = "Cell"},
        {.control = "DBEdit12", .label = "Internet", .column = "Internet"},
        {.control = "DBEdit13", .label = "Pec", .column = "Pec"},
        {.control = "DBEdit21", .label = "Codice Sdi", .column = "CodiceSdi"},
        {.control = "DBEdit18", .label = "Responsabile Dati", .column = "ResponsabileDati"},
        {.control = "DBEdit14", .label = "NomeDbOnline", .column = "NomeDbOnline"},
        {.control = "DBEdit15", .label = "PasswordDbOnline", .column = "PasswordDbOnline"},
        {.control = "DBEdit16", .label = "Utente", .column = "UtenteDbOnline"},
        {.control = "DBEdit17", .label = "NomeHost", .column = "NomeHostOnline"},
        {.control = "DBCheckBox4", .label = "", .column = "FatturazioneMultipla", .kind = InputKind::Check},
        {.control = "DBCheckBox1", .label = "", .column = "FatturaAnno", .kind = InputKind::Check},
    });
    // The check boxes are created without labels, so their text is set here, once they exist.
    input<DBCheckBox>(QStringLiteral("DBCheckBox4"))->setText(QStringLiteral("Fatturazione Multipla (più serie di fatturazione)"));
    input<DBCheckBox>(QStringLiteral("DBCheckBox1"))->setText(QStringLiteral("Fattura Anno"));
    // A password of the on-line archive is never shown in clear.
    input<DBEdit>(QStringLiteral("DBEdit15"))->setEchoMode(QLineEdit::Password);

    // This box is not among the bound inputs, so no column of the row is named for it.
    auto* online = new QCheckBox(QStringLiteral("LavoraOnline"), this);
    online->setObjectName(QStringLiteral("DBCheckBox2"));
    addControl(online, QString(), 0, false);

    Button4 = new QPushButton(QStringLiteral("Cancella"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    // NoFocus keeps Tab from stopping on the button between the lookup and the inputs after it.
    Button4->setFocusPolicy(Qt::NoFocus);
    addBeside(QStringLiteral("DBLookupComboBox1"), {Button4});
    OnClick(Button4, this, [this] { Button4Click(); });

    bitSalva = AddToolbarButton(toolbarLayout(), spdHelp, this, "bitSalva",
                                QStringLiteral("Salva"), QStringLiteral("Salva le modifiche effettuate"),
                                [this] { bitSalvaClick(); });

    // A municipality picked from the list copies its postal code and province into the row.
    connect(input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox1")), &DBLookupComboBox::itemChosen, this,
            [this] { DBLookupComboBox1Click(); });
    // The window watches the VAT input's events to catch it losing focus; see eventFilter.
    input(QStringLiteral("DBEdit8"))->installEventFilter(this);
}

void TfrmDitta::showEvent(QShowEvent* event) {
    // The window always edits the first (and only) company row.
    Dataset& ditta = *dataset();
    // Moves to the first row only while browsing, so a row being edited or inserted keeps its
    // changes.
    if (ditta.isOpen() && !ditta.isEmpty() && ditta.state() == Dataset::State::Browse) ditta.first();
    RecordWindow::showEvent(event);
}

void TfrmDitta::DBLookupComboBox1Click() {
    // Marking the window modified makes a later close save the copied values.
    CopyChosenMunicipality(*dataset(), true);
    markModified();
}

void TfrmDitta::Button4Click() {
    Dataset& ditta = *dataset();
    // With no row there is nothing to clear; edit comes first so that the row accepts the empty
    // values.
    if (!ditta.isOpen() || ditta.isEmpty()) return;
    ditta.edit();
    for (const char* f : {"Comune", "Cap", "Provincia"}) ditta.setField(QString::fromLatin1(f), QVariant());
    markModified();
}

void TfrmDitta::spdSalvaClick() {
    RecordWindow::spdSalvaClick();
    // After a failed save, the name and the title stay as they were.
    if (saveFailed) return;
    const QVariant name = dataset()->field(QStringLiteral("RagSoc"));
    // A null name gives an empty CompanyName, and the title then reads "Quorvix - ".
    CompanyName = name.isNull() ? QString() : name.toString();
    if (Form1) Form1->setCaption(QStringLiteral("Quorvix - ") + CompanyName);
}

void TfrmDitta::DBEdit8Exit() {
    auto* vat = input<DBEdit>(QStringLiteral("DBEdit8"));
    // An empty VAT number is neither written to the row nor checked.
    if (vat->text().isEmpty()) return;
    // The typed text goes into the row first, so the check reads exactly what was entered.
    vat->updateRecord();
    if (!IsValidVatNumber(dataset()->field(QStringLiteral("PIva")).toString()))
        dialogs().message(QStringLiteral("Attenzione la partita Iva appena inserita non è valida!!!"), QString());
}

bool TfrmDitta::FormCloseQuery() {
    // When nothing changed, no save runs and the answer follows saveFailed as it already stands.
    if (modified) spdSalvaClick();
    return !saveFailed;
}

bool TfrmDitta::eventFilter(QObject* watched, QEvent* event) {
    // Only focus losses that WritesOnFocusOut accepts trigger the check, and every event still
    // goes on to RecordWindow.
    if (event->type() == QEvent::FocusOut && watched == input(QStringLiteral("DBEdit8")) &&
        WritesOnFocusOut(static_cast<QFocusEvent*>(event)))
        DBEdit8Exit();
    return RecordWindow::eventFilter(watched, event);
}
