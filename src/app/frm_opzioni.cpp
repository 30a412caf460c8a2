/*
 * Builds the options window over the single options row, and lets it edit the company logo kept in
 * Table12. The constructor lays out four pages and binds the plain inputs to columns through
 * addInputs. The three lists and the administrator password box are not bound: FormShow fills them
 * from the stored values, and beforeStore writes them back into the row. spdSalvaClick adds a row
 * when the options table is empty and saves through RecordWindow. It then posts the company row
 * separately when a logo command has left it in edit or insert state. saveFailed carries any
 * failure to spdIndietroClick, which then keeps the window open.
 */
#include "frm_opzioni.h"
#include "form.h"

#include "controls.h"
#include "database_error.h"
#include "dialogs.h"
#include "main_window.h"
#include "form_db.h"
#include "helpers.h"
#include "admin_password.h"
#include "image_acquisition.h"
#include "log.h"
#include "logo_picture.h"
#include "program.h"
#include "system.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// What the password box holds while a stored password is left alone: the
// stored value never comes back to the screen.
const QString kPasswordMask = QStringLiteral("••••••••");

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

}  // namespace

TfrmOpzioni::TfrmOpzioni(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmOpzioni"), form_DB->TableOpzioni, parent) {
    useSaveAndRelocate(true);
    // The order of these captions fixes the page indices 0 to 3 used by the page arguments below
    // and by the first[] array in FormActivate.
    setPages({QStringLiteral("   Generale   "), QStringLiteral("   Logo    "), QStringLiteral("   Stampa   "),
              QStringLiteral("  Email  ")});

    // Page "Generale".
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // The box shows either nothing or kPasswordMask, never the stored value, so masking only hides
    // what the user types.
    DBEdit2->setEchoMode(QLineEdit::Password);
    DBEdit2->setToolTip(QStringLiteral("Lasciare vuoto per non chiedere alcuna password all'avvio"));
    addControl(DBEdit2, QStringLiteral("Password Amministratore"), 0);
    // Starts empty: FormShow fills it with the main window's tab captions on each showing, so the
    // selected index is the stored TabIniziale.
    ComboBox1 = MakeList(this, "ComboBox1", {});
    addControl(ComboBox1, QStringLiteral("Tab iniziale "), 0);
    // The position in this list is what AzioneImportazioneVCard stores: 0 to ask, 1 to skip, 2 to
    // update, written by beforeStore from currentIndex.
    cmbAzioneImportazioneVCard =
        MakeList(this, "cmbAzioneImportazioneVCard",
                 {QStringLiteral("Chiedi conferma"), QStringLiteral("Salta il record"), QStringLiteral("Aggiorna automaticamente")});
    addControl(cmbAzioneImportazioneVCard, QStringLiteral("Azione Importazione VCard su duplicati"), 0);
    // The three unnamed check boxes get their captions later, in the loop over checks, because
    // addInputs creates them without labels.
    addInputs({
        {.control = "DBEdit1", .label = "Cartella di esportazione Documenti", .column = "CartellaEsportazioneDocumenti"},
        {.control = "DBEdit3", .label = "Cartella Files Associati", .column = "CartellaFilesAssociati"},
        {.control = "DBCheckBox18", .column = "PromemoriaScadenze", .kind = InputKind::Check},
        {.control = "DBCheckBox2", .column = "NumeroRicevutaConsecutivoSempre", .kind = InputKind::Check},
    });
    SpeedButton20 = NamedSpeedButton(this, "SpeedButton20", QStringLiteral("Scegli..."), QStringLiteral("Scegli la cartella"));
    SpeedButton19 = NamedSpeedButton(this, "SpeedButton19", QStringLiteral("Apri"), QStringLiteral("Apri la cartella"));
    SpeedButton5 = NamedSpeedButton(this, "SpeedButton5", QStringLiteral("Scegli..."), QStringLiteral("Scegli la cartella"));
    SpeedButton2 = NamedSpeedButton(this, "SpeedButton2", QStringLiteral("Apri"), QStringLiteral("Apri la cartella"));
    // Each folder input gets its pair of buttons beside it. The first button writes a chosen
    // folder into the column, and the second opens the folder named in the input.
    addBeside(QStringLiteral("DBEdit1"), {SpeedButton20, SpeedButton19});
    addBeside(QStringLiteral("DBEdit3"), {SpeedButton5, SpeedButton2});
    OnClick(SpeedButton20, this, [this] { SpeedButton20Click(); });
    OnClick(SpeedButton19, this, [this] { SpeedButton19Click(); });
    OnClick(SpeedButton5, this, [this] { SpeedButton5Click(); });
    OnClick(SpeedButton2, this, [this] { SpeedButton2Click(); });

    // Page "Logo": the picture lives in the company row.
    DBImage1 = new DBImage(this);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    // Bound to the company row's Logo column rather than to the options dataset, which is why
    // spdSalvaClick must post Table12 itself.
    DBImage1->bind(form_DB->Table12, QStringLiteral("Logo"));
    DBImage1->setFrameShape(QFrame::Box);
    DBImage1->setMinimumSize(320, 200);
    addControl(DBImage1, QStringLiteral("Immagine in archivio"), 1, false);
    Button6 = MakeButton(this, "Button6", QStringLiteral("Carica da File"));
    Button7 = MakeButton(this, "Button7", QStringLiteral("Acquisisci"));
    Button8 = MakeButton(this, "Button8", QStringLiteral("Salva come immagine"));
    Button9 = MakeButton(this, "Button9", QStringLiteral("Cancella"));
    Button1 = MakeButton(this, "Button1", QStringLiteral("Modifica il Logo"));
    // The five logo commands share one unlabelled row on page 1.
    addRow(QString(), {Button6, Button7, Button8, Button9, Button1}, 1);
    OnClick(Button6, this, [this] { Button6Click(); });
    OnClick(Button7, this, [this] { Button7Click(); });
    OnClick(Button8, this, [this] { Button8Click(); });
    OnClick(Button9, this, [this] { Button9Click(); });
    OnClick(Button1, this, [this] { btnModificaLogoClick(); });

    // Page "Stampa".
    addInputs({
        {.control = "DBCheckBox1", .column = "StampanteDefault", .kind = InputKind::Check, .page = 2},
        {.control = "DBCheckBox14", .column = "EtichettePiccole", .kind = InputKind::Check, .page = 2},
    });

    // Page "Email".
    addInputs({
        {.control = "DBEdit24", .label = "Nome Server SMTP", .column = "SmtpHost", .page = 3},
        {.control = "DBEdit26", .label = "Email Mittente", .column = "SmtpMittenteEmail", .page = 3},
        {.control = "DBEdit27", .label = "Password", .column = "SmtpPassword", .page = 3},
        {.control = "DBEdit29", .label = "Username", .column = "SmtpUserName", .page = 3},
        {.control = "DBEdit30", .label = "Porta", .column = "SmtpPorta", .page = 3},
        {.control = "DBCheckBox17", .column = "SmtpAutenticazioneServer", .kind = InputKind::Check, .page = 3},
        {.control = "DBCheckBox30", .column = "SmtpCriptato", .kind = InputKind::Check, .page = 3},
    });
    // The sender keeps the password readable to log in, but the screen never shows it.
    input<DBEdit>(QStringLiteral("DBEdit27"))->setEchoMode(QLineEdit::Password);
    cmbSmtpCriptaggioTipo = new QComboBox(this);
    cmbSmtpCriptaggioTipo->setObjectName(QStringLiteral("cmbSmtpCriptaggioTipo"));
    // The item data is the value stored in SmtpCriptaggioTipo, so index 0 stores 0 and index 1
    // stores 4. beforeStore writes currentData, and FormShow maps back by comparing with
    // kImplicitTls.
    cmbSmtpCriptaggioTipo->addItem(QStringLiteral("STARTTLS (di solito porta 587)"), kStartTls);
    cmbSmtpCriptaggioTipo->addItem(QStringLiteral("TLS implicito (di solito porta 465)"), kImplicitTls);
    addControl(cmbSmtpCriptaggioTipo, QStringLiteral("Tipo Criptaggio"), 3);
    addInputs({{.control = "DBMemo1", .label = "testo default Email", .column = "EmailTestoDefault",
                .kind = InputKind::Memo, .page = 3}});

    // This must run after every addInputs call, because input<DBCheckBox> finds each box by its
    // control name.
    const QList<QPair<const char*, QString>> checks = {
        {"DBCheckBox18", QStringLiteral("Visualizza promemoria delle scadenze")},
        {"DBCheckBox2", QStringLiteral("Numero ricevute consecutivo per sempre")},
        {"DBCheckBox1", QStringLiteral("Utilizza nelle stampe direttamente la Stampante di Default")},
        {"DBCheckBox14", QStringLiteral("Stampa Etichette Piccole")},
        {"DBCheckBox17", QStringLiteral("Autenticazione Server Necessaria")},
        {"DBCheckBox30", QStringLiteral("Il Server Necessa di una connessione protetta")},
    };
    for (const auto& [name, text] : checks) input<DBCheckBox>(QString::fromLatin1(name))->setText(text);
    input(QStringLiteral("DBCheckBox1"))
        ->setToolTip(QStringLiteral("Se abilitato, non viene richiesta quale stampante utilizzare"));

    // A choice in a list changes the options like a typed key.
    for (QComboBox* c : {ComboBox1, cmbAzioneImportazioneVCard, cmbSmtpCriptaggioTipo})
        connect(c, &QComboBox::activated, this, [this] { markModified(); });
}

// The .bmp ending makes SaveLogoPicture write this file as a bitmap when btnModificaLogoClick
// creates it.
QString TfrmOpzioni::LogoFilePath() { return QDir(ProgramFolder).filePath(QStringLiteral("LogoVado.bmp")); }

void TfrmOpzioni::FormShow() {
    // The main window's tabs as they are now.
    ComboBox1->clear();
    // Without a main window the list stays empty; select then asks for index 0, and beforeStore's
    // qMax turns the resulting -1 into 0.
    if (Form1)
        for (int i = 0; i < Form1->pgcBarra->count(); ++i) ComboBox1->addItem(Form1->pgcBarra->tabText(i));
    Dataset& options = *dataset();
    // Gives an invalid QVariant when the options table is closed or has no row, so toInt yields 0
    // and each list shows its first item.
    auto stored = [&](const char* column) {
        return options.isOpen() && !options.isEmpty() ? options.field(QString::fromLatin1(column)) : QVariant();
    };
    // Clamps a stored index to the list. For example, a TabIniziale of 7 with six tabs selects
    // item 0, and so does a negative value.
    auto select = [](QComboBox* list, int index) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
    };
    select(ComboBox1, stored("TabIniziale").toInt());
    select(cmbAzioneImportazioneVCard, stored("AzioneImportazioneVCard").toInt());
    // Older rows may hold 1 to 3 (old variant names): all of them mean STARTTLS.
    select(cmbSmtpCriptaggioTipo, stored("SmtpCriptaggioTipo").toInt() == kImplicitTls ? 1 : 0);
    // Only whether a password exists reaches the screen; an empty stored value leaves the box
    // empty.
    DBEdit2->setText(stored("PasswordAmministratore").toString().isEmpty() ? QString() : kPasswordMask);
    DBEdit2->setModified(false);
    // The window starts unmodified and with no failed save remembered from an earlier showing.
    modified = false;
    saveFailed = false;
}

// The focus target is chosen by page index: page 3, for instance, focuses DBEdit24 (SMTP host).
// Any index outside 0 to 3 leaves the focus where it is.
void TfrmOpzioni::FormActivate() {
    QWidget* const first[] = {DBEdit2, Button6, input(QStringLiteral("DBCheckBox1")), input(QStringLiteral("DBEdit24"))};
    const int page = currentPage();
    if (page >= 0 && page < 4) first[page]->setFocus(Qt::OtherFocusReason);
}

// Copies the unbound values into the options row, putting it in edit state first.
void TfrmOpzioni::beforeStore() {
    Dataset& options = *dataset();
    options.edit();
    // qMax turns -1 (an empty list) into 0, so the column always gets a valid position.
    options.setField(QStringLiteral("TabIniziale"), qMax(0, ComboBox1->currentIndex()));
    options.setField(QStringLiteral("AzioneImportazioneVCard"), qMax(0, cmbAzioneImportazioneVCard->currentIndex()));
    // Stores 0 or 4 straight from the item data, whichever row is selected.
    options.setField(QStringLiteral("SmtpCriptaggioTipo"), cmbSmtpCriptaggioTipo->currentData().toInt());
    // Only a password the user typed (or emptied) replaces the stored one.
    if (DBEdit2->isModified()) SetAdministratorPassword(options, DBEdit2->text());
}

void TfrmOpzioni::spdSalvaClick() {
    Dataset& options = *dataset();
    // An open but empty table gets a new row first, so the save has a row to write. A closed table
    // is left alone.
    if (options.isOpen() && options.isEmpty()) options.append();
    RecordWindow::spdSalvaClick();
    // After a failed options save, the password box and the logo are left as they are for the user
    // to retry.
    if (saveFailed) return;
    // The box is re-masked from what was actually stored, so a password emptied by the user now
    // shows an empty box.
    DBEdit2->setText(options.field(QStringLiteral("PasswordAmministratore")).toString().isEmpty() ? QString()
                                                                                                : kPasswordMask);
    DBEdit2->setModified(false);
    // The logo lives in the company row.
    Dataset& company = *form_DB->Table12;
    // The company row is posted only when a logo command put it in Edit or Insert. Otherwise
    // saveFailed stays as the options save left it.
    if (company.state() != Dataset::State::Edit && company.state() != Dataset::State::Insert) return;
    DatabaseError error;
    // On failure the error is logged and shown, and saveFailed is set so that "Indietro" does not
    // close the window.
    if (!PostAndRelocate(company, QStringLiteral("Id"), &error)) {
        Log::error(error, objectName());
        dialogs().message(QStringLiteral("Impossibile salvare il logo: %1").arg(error.userMessage()),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        saveFailed = true;
    }
}

// "Indietro" always saves and closes only when both the options row and the logo were stored.
void TfrmOpzioni::spdIndietroClick() {
    spdSalvaClick();
    if (!saveFailed) close();
}

// Browsing starts from DatabaseBrowsePath. A cancelled choice, or a path that is not an existing
// folder, changes nothing, and so does a missing options row.
void TfrmOpzioni::chooseFolder(const QString& column) {
    const QString folder = dialogs().chooseFolder(QStringLiteral("Scegli la cartella"), DatabaseBrowsePath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    Dataset& options = *dataset();
    if (!options.isOpen() || options.isEmpty()) return;
    options.edit();
    // The folder is stored with a trailing separator, so a file name can be appended to it
    // directly.
    options.setField(column, WithTrailingSeparator(folder));
    markModified();
}

void TfrmOpzioni::openFolder(const QString& inputName) {
    auto* edit = input<DBEdit>(inputName);
    // The value in the record is what gets checked; updateRecord moves the typed text there first.
    edit->updateRecord();  // a folder typed just now counts
    Dataset& options = *dataset();
    const QVariant folder = options.isOpen() && !options.isEmpty() ? options.field(edit->dataField()) : QVariant();
    // A null or empty column gives a message naming no folder, rather than opening something.
    if (folder.isNull() || folder.toString().isEmpty()) {
        dialogs().message(QStringLiteral("Attenzione manca la Cartella di Lavoro"), QStringLiteral("Messaggio di errore"),
                          MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    const QString path = folder.toString();
    // An existing folder is opened on the desktop; a path that is no longer a folder is reported
    // together with the path.
    if (QFileInfo(path).isDir()) {
        system().open(path);
        return;
    }
    dialogs().message(QStringLiteral("la Cartella: ") + path + QStringLiteral(" non esiste più o non è raggiungibile!!!"),
                      QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}

// Appends the company row when the table has none, otherwise edits the existing one; either way
// spdSalvaClick later finds it in Insert or Edit.
Dataset& TfrmOpzioni::companyForEdit() {
    Dataset& company = *form_DB->Table12;
    if (company.isEmpty()) company.append();
    else company.edit();
    return company;
}

void TfrmOpzioni::setLogo(const QImage& picture) {
    // The row must be in edit or insert before the picture changes, so that the change is part of
    // the row spdSalvaClick posts.
    companyForEdit();
    DBImage1->setPicture(picture);
    markModified();
}

void TfrmOpzioni::Button6Click() {
    // A cancelled dialog gives an empty path and nothing happens.
    const QString path = dialogs().choosePicture(
        QStringLiteral("Carica immagine.."), QString(),
        QStringLiteral("Immagini (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp|Bitmaps (*.bmp)|*.bmp|"
                       "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
                       "JPEG Image File (*.jpeg)|*.jpeg"));
    if (path.isEmpty()) return;
    QString error;
    // The format is judged by the file's content, and the picture is stored at its own size,
    // unlike an acquired one.
    const QImage picture = LoadLogoPicture(path, &error);
    // A null picture means the content was not PNG, JPEG or BMP, or could not be decoded; the
    // error holds the sentence to show.
    if (picture.isNull()) {
        dialogs().message(error, QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    setLogo(picture);
}

void TfrmOpzioni::Button7Click() {
    const QImage acquired = AcquireImage();
    if (acquired.isNull()) return;
    // Scaled once to the box, so the archive keeps a picture of a sensible size.
    const QImage scaled = ScaledLogo(acquired, DBImage1->contentsRect().size());
    // A null result only comes from an empty picture or box size, and then the logo is left
    // unchanged.
    if (!scaled.isNull()) setLogo(scaled);
}

void TfrmOpzioni::Button8Click() {
    // Nothing is offered without a company row or a stored logo.
    if (form_DB->Table12->isEmpty() || form_DB->Table12->isNull(QStringLiteral("Logo"))) return;
    QString path = dialogs().saveFile(QStringLiteral("Salva Immagine con nome.."),
                                      QStringLiteral("JPEG Images (*.jpg)|*.jpg|PNG Images (*.png)|*.png|"
                                                     "Bitmap Images (*.bmp)|*.BMP"),
                                      QString(), QString());
    if (path.isEmpty()) return;
    // A name without an extension gets .jpg and is therefore written as JPEG. The *.BMP filter
    // still gives a bitmap, because SaveLogoPicture ignores letter case.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".jpg");
    QString error;
    if (!SaveLogoPicture(DBImage1->picture(), path, &error))
        dialogs().message(error, QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
}

void TfrmOpzioni::Button9Click() {
    // Without a company row there is nothing to clear. Otherwise the emptied picture is stored
    // with the next save, since the row is in edit.
    if (form_DB->Table12->isEmpty()) return;
    form_DB->Table12->edit();
    DBImage1->clear();
    markModified();
}

void TfrmOpzioni::btnModificaLogoClick() {
    // An existing file is opened as it is, even if the logo in the archive has changed since the
    // file was written.
    const QString path = LogoFilePath();
    if (!QFileInfo::exists(path)) {
        // The file to edit starts as the logo in the archive.
        if (DBImage1->picture().isNull()) {
            dialogs().message(QStringLiteral("Attenzione manca il Logo da modificare"),
                              QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
            return;
        }
        QString error;
        // The file is created from the archive's picture, as a bitmap because of the .bmp name. A
        // failed write is reported and nothing is opened.
        if (!SaveLogoPicture(DBImage1->picture(), path, &error)) {
            dialogs().message(error, QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
            return;
        }
    }
    // A failure to open the file in the desktop's program is reported with the path.
    if (!system().open(path))
        dialogs().message(QStringLiteral("Impossibile aprire il file: ") + path, QStringLiteral("Messaggio di errore"),
                          MsgButtons::Ok, MsgIcon::Error);
}
