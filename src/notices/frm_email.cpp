/*
 * Composes one email and sends it separately to each recipient, one InviaMail call per address,
 * behind a modal progress window whose button stops the run after the message in progress.
 * Recipients and attachments are plain list items; prepare clears the form and fills the
 * recipients, and the small address window and the file dialog add more. At the end, EmailSummary
 * turns the count sent and the failed addresses with their reasons into the one message the user
 * sees. While sending, progress() exposes the window, and outside sending it returns null.
 */
#include "frm_email.h"
#include "form.h"
#include "window_table.h"

#include "conventions.h"
#include "dataset.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_ins_email.h"
#include "invia_mail.h"
#include "speed_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns the item texts in list order, untrimmed.
QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void RemoveSelected(QListWidget* list) {
    const int row = list->currentRow();
    // Nothing is removed unless the current row is also selected; takeItem hands the item over, so
    // it is deleted here.
    if (list->count() == 0 || row < 0 || !list->currentItem()->isSelected()) return;
    delete list->takeItem(row);
}

}  // namespace

QString EmailSummary(int sent, int total, const QList<EmailFailure>& notSent) {
    // For example, 3 sent of 5 with a and b failing for reason R gives "Inviati 3 di 5; non
    // inviati: a, b." plus a line with R.
    QString text = QStringLiteral("Inviati %1 di %2").arg(sent).arg(total);
    if (notSent.isEmpty()) return text + u'.';
    QStringList addresses;
    QStringList reasons;  // in order of first appearance
    for (const EmailFailure& f : notSent) {
        addresses << f.address;
        // Duplicate reasons are kept once, in order of first appearance, so grouping below follows
        // the order of the failures.
        if (!reasons.contains(f.reason)) reasons << f.reason;
    }
    text += QStringLiteral("; non inviati: ") + addresses.join(QStringLiteral(", ")) + u'.';
    // One reason for all (a server that cannot be reached) is said once.
    if (reasons.size() == 1) return text + u'\n' + reasons[0];
    // With reasons R1 for a and c and R2 for b, the lines are "a, c: R1" then "b: R2".
    for (const QString& reason : reasons) {
        QStringList who;
        for (const EmailFailure& f : notSent)
            if (f.reason == reason) who << f.address;
        text += u'\n' + who.join(QStringLiteral(", ")) + QStringLiteral(": ") + reason;
    }
    return text;
}

TfrmEmail::TfrmEmail(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmEmail")), parent) {
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    spdEmail = NamedSpeedButton(this, "spdEmail",
                                QStringLiteral("Email"), QStringLiteral("Invia il messaggio a ogni destinatario"));
    BitBtn1 = NamedSpeedButton(this, "BitBtn1",
                               QStringLiteral("Azzera"), QStringLiteral("Svuota destinatari, oggetto, testo e allegati"));
    spdHelp = NamedSpeedButton(this, "spdHelp", QStringLiteral("Aiuto"));
    spdIndietro = NamedSpeedButton(this, "spdIndietro", QStringLiteral("Indietro"));
    for (SpeedButton* b : {spdHelp, spdEmail, BitBtn1}) bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(spdIndietro);
    outer->addLayout(bar);

    auto* grid = new QGridLayout;
    int row = 0;
    // Both helpers capture row by reference, so each must be called before row moves on to the
    // next grid row.
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0, Qt::AlignTop);
    };
    auto side = [&](std::initializer_list<SpeedButton*> buttons) {
        auto* column = new QVBoxLayout;
        for (SpeedButton* b : buttons) column->addWidget(b);
        column->addStretch();
        grid->addLayout(column, row, 2);
    };

    txtDestinatario = new QListWidget(this);
    txtDestinatario->setObjectName(QStringLiteral("txtDestinatario"));
    label(QStringLiteral("Destinatari"), txtDestinatario);
    grid->addWidget(txtDestinatario, row, 1);
    spdInserisciPiccolo = NamedSpeedButton(this, "spdInserisciPiccolo",
                                           QStringLiteral("Aggiungi"), QStringLiteral("Aggiunge un destinatario"));
    spdEliminaPiccolo = NamedSpeedButton(this, "spdEliminaPiccolo",
                                         QStringLiteral("Elimina"), QStringLiteral("Toglie il destinatario selezionato"));
    SpeedButton6 = NamedSpeedButton(this, "SpeedButton6", QStringLiteral("Svuota"), QStringLiteral("Toglie tutti i destinatari"));
    side({spdInserisciPiccolo, spdEliminaPiccolo, SpeedButton6});
    ++row;

    txtOggetto = new QLineEdit(this);
    txtOggetto->setObjectName(QStringLiteral("txtOggetto"));
    label(QStringLiteral("Oggetto"), txtOggetto);
    // The post-increment places the subject on the current row and then moves on.
    grid->addWidget(txtOggetto, row++, 1);

    txtTesto = new QPlainTextEdit(this);
    txtTesto->setObjectName(QStringLiteral("txtTesto"));
    label(QStringLiteral("Testo"), txtTesto);
    grid->addWidget(txtTesto, row, 1);
    SpeedButton1 = NamedSpeedButton(this, "SpeedButton1", QStringLiteral("Testo predefinito"),
                          QStringLiteral("Aggiunge in fondo il testo predefinito delle opzioni"));
    side({SpeedButton1});
    // The text row gets stretch 3 against 1 for the recipient and attachment rows, so it takes
    // three times their share of extra height.
    grid->setRowStretch(row, 3);
    ++row;

    txtAllegati = new QListWidget(this);
    txtAllegati->setObjectName(QStringLiteral("txtAllegati"));
    label(QStringLiteral("Allegati"), txtAllegati);
    grid->addWidget(txtAllegati, row, 1);
    SpeedButton5 = NamedSpeedButton(this, "SpeedButton5", QStringLiteral("Allega"), QStringLiteral("Allega un file"));
    SpeedButton4 = NamedSpeedButton(this, "SpeedButton4",
                                    QStringLiteral("Elimina"), QStringLiteral("Toglie l'allegato selezionato"));
    SpeedButton3 = NamedSpeedButton(this, "SpeedButton3",
                                    QStringLiteral("Elimina tutti"), QStringLiteral("Elimina tutti gli allegati"));
    side({SpeedButton5, SpeedButton4, SpeedButton3});
    grid->setRowStretch(0, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid, 1);

    InputBehaviour::install(txtOggetto, {});

    OnClick(spdEmail, this, [this] { spdEmailClick(); });
    OnClick(spdIndietro, this, [this] { spdIndietroClick(); });
    OnClick(spdHelp, this, [this] { requestHelp(); });
    OnClick(BitBtn1, this, [this] { BitBtn1Click(); });
    OnClick(spdInserisciPiccolo, this, [this] { spdInserisciPiccoloClick(); });
    OnClick(spdEliminaPiccolo, this, [this] { spdEliminaPiccoloClick(); });
    OnClick(SpeedButton6, this, [this] { SpeedButton6Click(); });
    OnClick(SpeedButton5, this, [this] { SpeedButton5Click(); });
    OnClick(SpeedButton4, this, [this] { SpeedButton4Click(); });
    OnClick(SpeedButton3, this, [this] { SpeedButton3Click(); });
    OnClick(SpeedButton1, this, [this] { SpeedButton1Click(); });

    resize(760, 560);
}

void TfrmEmail::FormActivate() { txtOggetto->setFocus(); }

void TfrmEmail::prepare(const QStringList& addresses) {
    // Clearing everything first means nothing from an earlier message survives; duplicate
    // addresses are kept as given.
    BitBtn1Click();
    for (const QString& a : addresses)
        if (!a.trimmed().isEmpty()) txtDestinatario->addItem(a.trimmed());
}

QProgressDialog* TfrmEmail::progress() const { return progress_.data(); }

QStringList TfrmEmail::recipients() const { return Items(txtDestinatario); }
QStringList TfrmEmail::attachments() const { return Items(txtAllegati); }

void TfrmEmail::spdEmailClick() {
    QStringList addresses;
    // Entries are trimmed and blank ones dropped again here, since list items may hold surrounding
    // spaces.
    for (const QString& a : recipients())
        if (!a.trimmed().isEmpty()) addresses << a.trimmed();
    if (addresses.isEmpty()) {
        dialogs().message(QStringLiteral("Manca il destinatario"), QStringLiteral("Messaggio di Avviso"));
        return;
    }
    // The settings are checked once up front so a missing host or sender stops the run before any
    // window appears; InviaMail reads and checks them again for every message.
    const QString missing = MissingSmtpSetting(SmtpSettingsFromOptions(*form_DB->TableOpzioni));
    if (!missing.isEmpty()) {
        dialogs().message(missing, QStringLiteral("Messaggio di Avviso"), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    const QStringList files = attachments();
    const QString subject = txtOggetto->text();
    const QString body = txtTesto->toPlainText();

    // Made only now and gone when sending ends: a progress window made
    // beforehand shows itself once its minimum duration has passed.
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("progress"));
    progress.setWindowTitle(QStringLiteral("Invio Email"));
    progress.setWindowModality(Qt::ApplicationModal);
    // With auto reset and auto close off, only the explicit hide at the end takes the window away.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Zero minimum duration shows the window at once rather than after a delay.
    progress.setMinimumDuration(0);
    // The value set before each send counts the messages already tried, e.g. 2 of 5 while the
    // third is sent.
    progress.setRange(0, int(addresses.size()));
    auto* stop = new QPushButton(QStringLiteral("Interrompi dopo questo messaggio"), &progress);
    stop->setObjectName(QStringLiteral("btnInterrompi"));
    progress.setCancelButton(stop);
    // The button sits at the right at its own width: the window is never narrower.
    const int margins = style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    progress.setMinimumWidth(stop->sizeHint().width() + margins);
    bool stopRequested = false;
    // The signal can arrive while InviaMail is running its own event loop, so the flag is set
    // mid-send and the loop stops before the next address; cancelling hides the window, which
    // show() brings back.
    connect(&progress, &QProgressDialog::canceled, this, [&] {
        stopRequested = true;
        progress.setLabelText(QStringLiteral("Interruzione dopo il messaggio in corso..."));
        progress.show();  // stays until the message being sent is done
    });
    // References a local window; it is cleared before the function returns so progress() never
    // outlives it.
    progress_ = &progress;

    QList<EmailFailure> notSent;
    int sent = 0;
    qsizetype i = 0;
    for (; i < addresses.size() && !stopRequested; ++i) {
        progress.setLabelText(QStringLiteral("Invio a %1 (%2 di %3)").arg(addresses[i]).arg(i + 1).arg(addresses.size()));
        progress.setValue(int(i));
        progress.show();
        // Each address gets its own message and session, so one failure does not stop the others.
        const MailResult result = InviaMail({addresses[i]}, {}, files, body, subject);
        if (result.ok)
            ++sent;
        else
            notSent << EmailFailure{addresses[i], result.message};
    }
    // Addresses left after a stop count as not sent with a fixed reason, so sent plus
    // notSent.size() always equals addresses.size().
    for (; i < addresses.size(); ++i)
        notSent << EmailFailure{addresses[i], QStringLiteral("Invio interrotto prima di questo messaggio.")};
    progress.hide();
    progress_ = nullptr;
    // The icon is a warning whenever any address failed or was skipped.
    dialogs().message(EmailSummary(sent, int(addresses.size()), notSent), QStringLiteral("Messaggio di Avviso"),
                      MsgButtons::Ok, notSent.isEmpty() ? MsgIcon::Information : MsgIcon::Warning);
}

void TfrmEmail::spdIndietroClick() { close(); }

void TfrmEmail::BitBtn1Click() {
    txtAllegati->clear();
    txtDestinatario->clear();
    txtOggetto->clear();
    txtTesto->clear();
}

void TfrmEmail::spdInserisciPiccoloClick() {
    // The shared address window keeps its text between uses; clearing it keeps an earlier address
    // from being added twice.
    frmInsEmail->txtEmail->clear();
    dialogs().showModal(*frmInsEmail);
    // The address is read once the modal window closes, whether by Enter or by Indietro; an empty
    // or space-only entry adds nothing.
    const QString address = frmInsEmail->txtEmail->text().trimmed();
    if (!address.isEmpty()) txtDestinatario->addItem(address);
}

void TfrmEmail::spdEliminaPiccoloClick() { RemoveSelected(txtDestinatario); }
void TfrmEmail::SpeedButton6Click() { txtDestinatario->clear(); }

void TfrmEmail::SpeedButton5Click() {
    const QString path = dialogs().openFile(QStringLiteral("Allega File"), QStringLiteral("Tutti i file|*.*"), QString());
    // An empty path adds nothing.
    if (!path.isEmpty()) txtAllegati->addItem(path);
}

void TfrmEmail::SpeedButton4Click() { RemoveSelected(txtAllegati); }
void TfrmEmail::SpeedButton3Click() { txtAllegati->clear(); }

void TfrmEmail::SpeedButton1Click() {
    Dataset& options = *form_DB->TableOpzioni;
    // With no open options or no options row the text is left unchanged, as it is for an empty
    // default.
    if (!options.isOpen() || options.isEmpty()) return;
    const QString text = options.field("EmailTestoDefault").toString();
    if (text.isEmpty()) return;
    // The default is appended directly with no separator, e.g. "Buongiorno" and "Saluti" become
    // "BuongiornoSaluti".
    txtTesto->setPlainText(txtTesto->toPlainText() + text);
}
