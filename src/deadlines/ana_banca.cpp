#include "ana_banca.h"

#include "controls.h"
#include "form_db.h"
#include "municipality_fill.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// The text without blanks of any kind: an IBAN is stored in one piece.
QString WithoutBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

// Takes blanks out of whatever reaches the IBAN box (typed, pasted, dropped).
class NoBlanksValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const QString kept = WithoutBlanks(input);
        if (kept.size() != input.size()) {
            pos = int(WithoutBlanks(input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }
};

// Discards a blank key before the window's change tracking sees it: a key
// that does nothing must not mark the record changed.
class BlankKeyEater : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // Tab, Enter and the like keep moving the focus.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            const bool blank = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
                return c.isSpace() && c.isPrint();
            });
            if (blank) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

TAnaBanca::TAnaBanca(QWidget* parent)
    : RecordWindow(QStringLiteral("TAnaBanca"), form_DB->Table5, parent) {
    addInputs({
        {.control = "DBEdit1", .label = "Banca", .column = "Banca",
         .required = "Attenzione manca la denominazione della Banca"},
        {.control = "DBEdit5", .label = "Indirizzo", .column = "Via"},
        {.control = "DBEdit6", .label = "Numero", .column = "Numero"},
        {.control = "DBLookupComboBox1", .label = "Comune", .column = "Comune", .kind = InputKind::Lookup,
         .list = form_DB->Table8, .keyField = "Comune", .listField = "ComuneProvincia",
         .clearFields = {QStringLiteral("Comune"), QStringLiteral("Cap"), QStringLiteral("Provincia")},
         // A bank keeps the municipality's name: its province picks the namesake.
         .tieBreak = "Provincia"},
        {.control = "DBEdit7", .label = "Cap", .column = "Cap"},
        {.control = "DBEdit8", .label = "Provincia", .column = "Provincia"},
        {.control = "DBEdit9", .label = "Telefono", .column = "Telefono"},
        {.control = "DBEdit10", .label = "Fax", .column = "Fax"},
        {.control = "DBEdit11", .label = "Email", .column = "Email"},
        {.control = "DBEdit14", .label = "Iban", .column = "Iban"},
        {.control = "DBEdit2", .label = "Beneficiario", .column = "Beneficiario"},
        {.control = "DBEdit28", .label = "Saldo iniziale", .column = "SaldoInizioAnno"},
    });
    auto* iban = input<DBEdit>(QStringLiteral("DBEdit14"));
    iban->setValidator(new NoBlanksValidator(iban));
    // Installed after the window's own key handling, so it sees keys first.
    iban->installEventFilter(new BlankKeyEater(iban));
    connect(input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox1")), &DBLookupComboBox::itemChosen, this,
            [this] { DBLookupComboBox1Click(); });
    // Wide enough for a long name with its province.
    input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox1"))->setMinimumContentsLength(30);
}

void TAnaBanca::DBLookupComboBox1Click() {
    CopyChosenMunicipality(*dataset());
    markModified();
}

void TAnaBanca::beforeStore() {
    // Blanks may come from older rows or stored defaults: never store them.
    input<DBEdit>(QStringLiteral("DBEdit14"))->updateRecord();
    Dataset& bank = *dataset();
    const QVariant iban = bank.field(QStringLiteral("Iban"));
    if (iban.isNull()) return;
    const QString kept = WithoutBlanks(iban.toString());
    if (kept == iban.toString()) return;
    bank.edit();
    bank.setField(QStringLiteral("Iban"), kept.isEmpty() ? QVariant() : QVariant(kept));
}
