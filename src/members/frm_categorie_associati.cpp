/*
 * Edits one member category: a required description and a display colour picked in a colour box.
 * The colour is read from the row when the window is shown and written into ColoreCategoria just
 * before the row is stored. After a successful save, a separate statement copies it into the
 * members of the category. Cancelling deletes the current row through the category list window, so
 * that window must exist whenever this one can be cancelled.
 */
#include "frm_categorie_associati.h"

#include "controls.h"
#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_associati_dettaglio.h"
#include "frm_categorie_associati_griglia.h"
#include "frm_griglia_associati.h"
#include "helpers.h"
#include "member_statements.h"

QString TfrmCategorieAssociati::MemberColourUpdate(const QString& value, const QVariant& categoryId) {
    // The key is passed as a number, so a null or non-numeric key becomes 0 through toLongLong.
    return CategoryColourUpdate(value, categoryId.toLongLong());
}

TfrmCategorieAssociati::TfrmCategorieAssociati(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmCategorieAssociati"), form_DB->TableCategorieAssociati, parent) {
    spdHelp->setObjectName(QStringLiteral("SpeedButton1"));
    addInputs({{.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
                .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"}});
    ColorBox1 = new ColorBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setMaxVisibleItems(16);
    addControl(ColorBox1, QStringLiteral("Colore visualizzazione"), 0, false);
    connect(ColorBox1, &ColorBox::colorChosen, this, [this] {
        // A choice counts as a change only when there is a row to hold it.
        if (!dataset()->isEmpty()) markModified();
    });
}

void TfrmCategorieAssociati::FormShow() {
    // An empty dataset, or a stored colour of 0 or below, shows as white (0xFFFFFF); for example,
    // ColoreCategoria 0 shows white, while 255 shows as 255.
    const qint64 colour = dataset()->isEmpty() ? 0 : dataset()->field(QStringLiteral("ColoreCategoria")).toLongLong();
    ColorBox1->setSelected(colour <= 0 ? 0xFFFFFF : int(colour));
}

void TfrmCategorieAssociati::beforeStore() {
    // The row is put into edit mode first so the colour from the box can be written into it.
    dataset()->edit();
    dataset()->setField(QStringLiteral("ColoreCategoria"), ColorBox1->selected());
}

void TfrmCategorieAssociati::spdSalvaClick() {
    RecordWindow::spdSalvaClick();
    // The copy runs only after the base save succeeded, so members never take the colour of a row
    // that was not stored.
    if (saveFailed) return;
    try {
        // The value is the bracketed category colour column rather than a literal number.
        ExecuteSql(form_DB->Connessione, MemberColourUpdate(QStringLiteral("[AssociatiCategoria].[ColoreCategoria]"),
                                                            dataset()->field(QStringLiteral("Id"))));
    } catch (const DatabaseError& e) {
        // The category itself stays saved; only the copy into its members is reported as failed.
        qWarning("Copying a category colour to its members: %s", qPrintable(e.text()));
        dialogs().message(QStringLiteral("Il colore non è stato copiato negli Associati della Categoria."),
                          QStringLiteral("Messaggio di Errore"), MsgButtons::Ok, MsgIcon::Error);
    }
}

void TfrmCategorieAssociati::spdAnnullaClick() {
    if (dialogs().message(QStringLiteral("Sei sicuro di voler annullare l'inserimento ?"), QStringLiteral("Messaggio di avviso"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The flag makes the list's delete skip its own question, since the user has just answered
    // this one; it is reset straight after because the member list's delete reads it too.
    SkipDeleteConfirmation = true;
    modified = false;
    saveFailed = false;
    // Unstored edits are dropped before the list deletes the current row.
    dataset()->cancel();
    frmCategorieAssociati_Griglia->spdEliminaClick();
    SkipDeleteConfirmation = false;
    close();
}
