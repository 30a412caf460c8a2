/*
 * First step of a notice to members. The text is typed in a memo bound to Testo of
 * form_DB->TableTempAvvisi, or copied from a prepared notice chosen in the lookup. The modified
 * flag, set by typing and by an import, decides whether Indietro writes the row. Salva and
 * Continua check the text, then write it. Continua then resets the filters window and shows it
 * modally, so that step starts without old filters each time.
 */
#include "frm_avvisi_clienti_campi.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_avvisi_clienti_filtri.h"
#include "frm_griglia_avvisi.h"
#include "helpers.h"
#include "notice_failure.h"
#include "window_table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAvvisiClienti_Campi::TfrmAvvisiClienti_Campi(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmAvvisiClienti_Campi")), parent) {
    setCloseBox(false);
    auto* outer = new QVBoxLayout(this);
    btnContinua = new QPushButton(QStringLiteral("Continua"), this);
    btnContinua->setObjectName(QStringLiteral("btnContinua"));
    // StepBar builds the help, back and Continua toolbar; Salva is put in front of them and kept
    // hidden.
    QHBoxLayout* toolbar = StepBar(this, spdHelp, spdIndietro, btnContinua);
    spdSalva = NamedSpeedButton(this, "spdSalva", QStringLiteral("Salva"));
    spdSalva->hide();
    toolbar->insertWidget(0, spdSalva);
    outer->addLayout(toolbar);

    auto* form = new QFormLayout;
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(form_DB->TableAvvisi, QStringLiteral("Id"), QStringLiteral("Descrizione"));
    DBLookupComboBox1->setMinimumWidth(320);
    SpeedButton6 = NamedSpeedButton(this, "SpeedButton6",
                                    QStringLiteral("Nuovo"), QStringLiteral("Crea un nuovo avviso predisposto"));
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(DBLookupComboBox1, 1);
    importRow->addWidget(SpeedButton6);
    form->addRow(QStringLiteral("Importa da un avviso già predisposto"), importRow);
    DBMemo1 = new DBMemo(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->bind(form_DB->TableTempAvvisi, QStringLiteral("Testo"));
    DBMemo1->setMinimumSize(640, 360);
    form->addRow(QStringLiteral("Testo"), DBMemo1);
    outer->addLayout(form, 1);

    InputBehaviour::Options memo;
    memo.navigate = false;    // Enter starts a new line of the text
    memo.paintFocus = false;  // as in record windows, only one-line inputs turn aqua
    memo.onUserChange = [this] { modified = true; };
    InputBehaviour::install(DBMemo1, memo);
    InputBehaviour::install(DBLookupComboBox1, {});

    connect(DBLookupComboBox1, &DBLookupComboBox::itemChosen, this, [this] { DBLookupComboBox1Click(); });
    OnClick(SpeedButton6, this, [this] { SpeedButton6Click(); });
    OnClick(spdSalva, this, [this] { spdSalvaClick(); });
    OnClick(spdHelp, this, [this] { requestHelp(); });
    OnClick(spdIndietro, this, [this] { spdIndietroClick(); });
    OnClick(btnContinua, this, [this] { btnContinuaClick(); });
}

void TfrmAvvisiClienti_Campi::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Focus goes to the text each time the window is shown.
    DBMemo1->setFocus(Qt::OtherFocusReason);
}

void TfrmAvvisiClienti_Campi::DBLookupComboBox1Click() {
    // The lookup leaves the prepared notices on the chosen row.
    Dataset& prepared = *form_DB->TableAvvisi;
    // An empty list of prepared notices has no current row to copy.
    if (prepared.isEmpty()) return;
    // The question is asked only when there is text to overwrite; an empty memo takes the import
    // at once.
    if (!DBMemo1->text().isEmpty() &&
        dialogs().message(QStringLiteral("Sei sicuro di voler importare il tipo di avviso ?"),
                          QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    Dataset& text = *form_DB->TableTempAvvisi;
    // The import goes only into the edit buffer. storeText writes it, and modified makes Indietro
    // write it too.
    text.edit();
    text.setField(QStringLiteral("Testo"), prepared.field(QStringLiteral("Testo")));
    modified = true;
}

void TfrmAvvisiClienti_Campi::SpeedButton6Click() { frmGrigliaAvvisi->spdInserisciClick(); }

bool TfrmAvvisiClienti_Campi::checkText() {
    // updateRecord moves what is on screen into the row before it is checked.
    DBMemo1->updateRecord();
    // Blanks and empty lines alone are no text to print.
    if (!DBMemo1->text().trimmed().isEmpty()) return true;
    dialogs().message(QStringLiteral("Attenzione manca il testo"), QStringLiteral("Messaggio di Errore"), MsgButtons::Ok,
                      MsgIcon::Error);
    DBMemo1->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TfrmAvvisiClienti_Campi::storeText() {
    DBMemo1->updateRecord();
    Dataset& text = *form_DB->TableTempAvvisi;
    // The typed text is kept aside here, because a failed post reloads the row.
    const QString typed = DBMemo1->text();
    DatabaseError error;
    if (PostAndRelocate(text, QStringLiteral("Id"), &error)) return true;
    // The failed write reloaded the row: what was typed goes back on screen.
    if (text.isOpen() && !text.isEmpty()) {
        text.edit();
        text.setField(QStringLiteral("Testo"), typed);
    }
    ReportNoticeFailure(QStringLiteral("Impossibile salvare il testo dell'avviso."), error.text());
    return false;
}

void TfrmAvvisiClienti_Campi::spdSalvaClick() {
    // Salva checks the text first, so it never writes an empty text; Indietro writes without that
    // check.
    if (!checkText() || !storeText()) return;
    modified = false;
}

void TfrmAvvisiClienti_Campi::spdIndietroClick() {
    // A text that could not be stored stays on screen.
    if (modified && !storeText()) return;
    modified = false;
    close();
}

void TfrmAvvisiClienti_Campi::btnContinuaClick() {
    if (!checkText() || !storeText()) return;
    modified = false;
    // The filters are cleared before each showing, so filters from a previous notice never carry
    // over.
    frmAvvisiClienti_Filtri->Reset();
    dialogs().showModal(*frmAvvisiClienti_Filtri);
}
