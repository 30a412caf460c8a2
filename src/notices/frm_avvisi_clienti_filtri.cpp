/*
 * Second step of a notice to members: the filters. They are four lookups (service, category,
 * contribution band, province), a due-date range, a paid box, a sex and a note text. ReadFilters
 * collects them into MemberFilters, where -1 stands for an empty lookup. Continua turns them into
 * SQL with MemberSelectionSql, loads the matching members into the members grid window and shows
 * it. Reset takes every filter off and is called by the text step before each showing.
 */
#include "frm_avvisi_clienti_filtri.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_avvisi_clienti_griglia.h"
#include "notice_failure.h"
#include "window_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the lookup's key as a number, or -1 when it has no key or the key is not a number. -1 is
// also what Reset and Backspace put in.
qint64 ChosenKey(const DBLookupComboBox* lookup) {
    bool ok = false;
    const qint64 key = lookup->keyValue().toLongLong(&ok);
    return ok ? key : -1;
}

}  // namespace

TfrmAvvisiClienti_Filtri::TfrmAvvisiClienti_Filtri(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmAvvisiClienti_Filtri")), parent) {
    setCloseBox(false);
    auto* outer = new QVBoxLayout(this);
    btnContinua = new QPushButton(QStringLiteral("Continua"), this);
    btnContinua->setObjectName(QStringLiteral("btnContinua"));
    outer->addLayout(StepBar(this, spdHelp, spdIndietro, btnContinua));

    auto* panel = new QGroupBox(QStringLiteral("Filtri:"), this);
    auto* form = new QFormLayout(panel);
    // Builds one lookup row: its list, key and shown fields, a minimum width, and the keys that
    // clear it.
    auto lookup = [&](DBLookupComboBox*& box, const char* name, const char* label, Dataset* list, const char* key,
                      const char* shown) {
        box = new DBLookupComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setListSource(list, QString::fromLatin1(key), QString::fromLatin1(shown));
        box->setMinimumWidth(320);
        form->addRow(QString::fromUtf8(label), box);
        InputBehaviour::Options keys;
        // Backspace or Delete take the filter off.
        keys.onKey = [box](int k) {
            if (k != Qt::Key_Backspace && k != Qt::Key_Delete) return false;
            // -1 is the empty key, which ChosenKey reads back as -1.
            box->setKeyValue(-1);
            return true;
        };
        InputBehaviour::install(box, keys);
    };
    lookup(DBLookupComboBox1, "DBLookupComboBox1", "Servizio", form_DB->Table1, "Id", "Descrizione");
    lookup(DBLookupComboBox3, "DBLookupComboBox3", "Categoria", form_DB->TableCategorieAssociati, "ID", "Descrizione");
    lookup(DBLookupComboBox4, "DBLookupComboBox4", "Parametri contributi associativi", form_DB->TableFasceEconomiche,
           "ID", "Descrizione");
    // The province is keyed by CODPROV; its shown text is also read, as provinceText.
    lookup(DBLookupComboBox2, "DBLookupComboBox2", "Provincia", form_DB->TableProvince, "CODPROV", "PROVINCIA");

    maskDa = new MaskEdit(this);
    maskDa->setObjectName(QStringLiteral("maskDa"));
    form->addRow(QStringLiteral("Da data scadenza"), maskDa);
    maskA = new MaskEdit(this);
    maskA->setObjectName(QStringLiteral("maskA"));
    form->addRow(QStringLiteral("Alla data scadenza"), maskA);
    CheckBox1 = new QCheckBox(QStringLiteral("Pagamento effettuato"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(QString(), CheckBox1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Maschio"), QStringLiteral("Femmina")});
    form->addRow(QStringLiteral("Sesso"), ComboBox1);
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    form->addRow(QStringLiteral("Note"), Edit4);
    outer->addWidget(panel);
    outer->addStretch();
    // No sex is chosen at the start: index -1 shows an empty box, and its currentText is empty.
    ComboBox1->setCurrentIndex(-1);

    for (QWidget* w : {static_cast<QWidget*>(maskDa), static_cast<QWidget*>(maskA), static_cast<QWidget*>(Edit4)})
        InputBehaviour::install(w, {});
    InputBehaviour::Options sex;
    // The list has no empty item: Backspace or Delete take the filter off.
    sex.onKey = [this](int k) {
        if (k != Qt::Key_Backspace && k != Qt::Key_Delete) return false;
        ComboBox1->setCurrentIndex(-1);
        return true;
    };
    InputBehaviour::install(ComboBox1, sex);
    InputBehaviour::Options check;
    // The checkbox is not painted when it takes focus.
    check.paintFocus = false;
    InputBehaviour::install(CheckBox1, check);

    OnClick(spdHelp, this, [this] { requestHelp(); });
    // Indietro only closes, so the filters stay until the next Reset.
    OnClick(spdIndietro, this, [this] { close(); });
    OnClick(btnContinua, this, [this] { btnContinuaClick(); });
}

void TfrmAvvisiClienti_Filtri::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
}

void TfrmAvvisiClienti_Filtri::Reset() {
    for (DBLookupComboBox* box : {DBLookupComboBox1, DBLookupComboBox3, DBLookupComboBox4, DBLookupComboBox2})
        box->setKeyValue(-1);
    // A null QDate clears each date mask.
    maskDa->setDate(QDate());
    maskA->setDate(QDate());
    ComboBox1->setCurrentIndex(-1);
    Edit4->clear();
    CheckBox1->setChecked(false);
}

bool TfrmAvvisiClienti_Filtri::ReadFilters(MemberFilters& f) {
    // A date typed only in part would make a broken statement: say so.
    for (MaskEdit* mask : {maskDa, maskA}) {
        // A mask passes when it is empty or holds a valid date. A date typed only in part stops
        // here, and focus goes to that mask.
        if (mask->isEmpty() || mask->date().isValid()) continue;
        dialogs().message(QStringLiteral("Attenzione la data di scadenza non è valida"),
                          QStringLiteral("Messaggio di Errore"), MsgButtons::Ok, MsgIcon::Error);
        mask->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Starting from defaults leaves from and to unset when their mask is empty.
    f = MemberFilters{};
    f.service = ChosenKey(DBLookupComboBox1);
    f.category = ChosenKey(DBLookupComboBox3);
    f.band = ChosenKey(DBLookupComboBox4);
    f.province = ChosenKey(DBLookupComboBox2);
    f.provinceText = DBLookupComboBox2->text();
    // An unchecked box gives false.
    f.paid = CheckBox1->isChecked();
    if (!maskDa->isEmpty()) f.from = maskDa->date();
    if (!maskA->isEmpty()) f.to = maskA->date();
    // An empty sex box gives an empty string.
    f.sex = ComboBox1->currentText();
    f.note = Edit4->text();
    return true;
}

void TfrmAvvisiClienti_Filtri::btnContinuaClick() {
    MemberFilters filters;
    if (!ReadFilters(filters)) return;
    // When building or running the selection throws DatabaseError, the user is told and the
    // members grid is not shown.
    try {
        frmAvvisiClienti_Griglia->LoadMembers(MemberSelectionSql(filters));
    } catch (const DatabaseError& e) {
        ReportNoticeFailure(QStringLiteral("Impossibile leggere gli associati da avvisare."), e.text());
        return;
    }
    dialogs().showModal(*frmAvvisiClienti_Griglia);
}
