/*
 * Edits one record that points a member at a file on disk; the file itself is neither copied nor
 * moved. "Trova" starts in StartFolder and fills path, name, extension and size from the chosen
 * file, then marks the window modified. "Apri" hands the stored path to the desktop, or warns when
 * no file is there any more. The description and the path are required.
 */
#include "frm_files_dettaglio.h"
#include "conventions.h"
#include "form.h"

#include "dialogs.h"
#include "form_db.h"
#include "helpers.h"
#include "system.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

TfrmFilesDettaglio::TfrmFilesDettaglio(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmFilesDettaglio"), form_DB->TableAssociatiFiles, parent) {
    addInputs({
        {.control = "DBEdit1", .label = "Data di riferimento", .column = "Data"},
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la descrizione"},
        {.control = "DBEdit3", .label = "Nome File", .column = "NomeFile"},
        {.control = "DBEdit4", .label = "Estensione", .column = "Estensione"},
        {.control = "DBEdit5", .label = "Percorso Completo", .column = "Percorso",
         .required = "Attenzione manca il percorso del file"},
        {.control = "DBEdit6", .label = "Dimensioni  in KB", .column = "DimensioneKB"},
    });
    ButtonGetPict = new QPushButton(QStringLiteral("Trova"), this);
    ButtonGetPict->setObjectName(QStringLiteral("ButtonGetPict"));
    Button1 = new QPushButton(QStringLiteral("Apri"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    addBeside(QStringLiteral("DBEdit5"), {ButtonGetPict, Button1});
    OnClick(ButtonGetPict, this, [this] { ButtonGetPictClick(); });
    OnClick(Button1, this, [this] { Button1Click(); });
}

QString TfrmFilesDettaglio::StartFolder() {
    const Dataset& options = *form_DB->TableOpzioni;
    const QString folder =
        options.isOpen() && !options.isEmpty() ? options.field(QStringLiteral("CartellaFilesAssociati")).toString() : QString();
    // A blank or whitespace-only option also falls back; a non-blank one is returned as stored,
    // untrimmed. For example, with no option set, the folder is DatabaseFolder with a separator,
    // then "Files" and a separator.
    if (!folder.trimmed().isEmpty()) return folder;
    return WithTrailingSeparator(DatabaseFolder) + QStringLiteral("Files") + QDir::separator();
}

void TfrmFilesDettaglio::ButtonGetPictClick() {
    const QString path = dialogs().openFile(QStringLiteral("Trova"), QString(), StartFolder());
    // An empty path means the dialog was cancelled, and nothing changes.
    if (path.isEmpty()) return;
    qint64 size = 0;
    // When the size cannot be read, it stays 0 and the rest of the fields are still filled.
    try {
        size = FileSizeKb(path);
    } catch (const FileError&) {
        // A file gone between the choice and now keeps no size.
    }
    Dataset& file = *dataset();
    // Edit mode first, so all four fields land in the current row.
    file.edit();
    // The path is stored with the platform's separators, so on Windows "C:/a/b.pdf" becomes
    // "C:\a\b.pdf".
    file.setField(QStringLiteral("Percorso"), QDir::toNativeSeparators(path));
    const QString name = QFileInfo(path).fileName();
    file.setField(QStringLiteral("NomeFile"), name);
    file.setField(QStringLiteral("DimensioneKB"), size);
    // The extension of the file's own name: a dot in a folder name is none.
    file.setField(QStringLiteral("Estensione"), FileExtension(name));
    // Without this, the change would not count as one to save.
    markModified();
}

void TfrmFilesDettaglio::Button1Click() {
    const QString path = dataset()->field(QStringLiteral("Percorso")).toString();
    // With no stored path there is nothing to open and no message.
    if (path.isEmpty()) return;
    // The existence check lets a moved or deleted file reach the warning below instead of the open
    // call.
    if (QFileInfo::exists(path)) {
        OpenOnDesktop(path);
        return;
    }
    dialogs().message(QStringLiteral("Il file : ") + path +
                          QStringLiteral("    Risulta non essere più nella posizione salvata oppure è stato eliminato"),
                      QStringLiteral("Messaggio di avviso"), MsgButtons::Ok, MsgIcon::Warning);
}
