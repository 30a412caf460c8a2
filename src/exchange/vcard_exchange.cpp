#include "vcard_exchange.h"

#include "database_error.h"
#include "helpers.h"
#include "values.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <memory>

namespace {

// A prepared statement read by column name.
class Rows {
public:
    Rows(Connection& connection, const QString& sql) : st_(connection, sql) {
        for (int i = 0; i < st_.columnCount(); ++i) {
            const ColumnInfo info = st_.columnInfo(i);
            index_.insert(info.name.toLower(), i);
            types_ << info.type;
        }
    }
    Statement& statement() { return st_; }
    bool next() { return st_.step(); }
    QVariant value(const char* name) const {
        const int i = index_.value(QString::fromLatin1(name).toLower(), -1);
        if (i < 0) throw DatabaseError(QStringLiteral("Colonna mancante: %1").arg(QLatin1String(name)), st_.jetSql());
        return st_.value(i, types_[i]);
    }
    QString text(const char* name) const { return value(name).toString(); }

private:
    Statement st_;
    QHash<QString, int> index_;
    QVector<FieldType> types_;
};

const QString kMemberExportSql = QStringLiteral(
    "SELECT Associati.Nominativo,Associati.Cognome, Associati.Nome, Associati.DataNascita, "
    "AssociatiCategoria.descrizione AS Categoria, Associati.Telefono, Associati.Cellulare, Associati.EMail, "
    "Associati.Comune, Associati.Via, Associati.Numero, Associati.Cap, Associati.Provincia, Associati.Internet, "
    "Associati.Fax, Associati.Note, Associati.ID as Ide"
    " FROM (Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.Id)"
    " where Associati.Id = ?");

const QString kStaffExportSql = QStringLiteral(
    "SELECT Personale.Personale, Personale.Tel, Personale.Cell, Personale.Email, Personale.Indirizzo, "
    "Personale.Numero, Personale.Fax, Personale.Note, Personale.Id AS Ide, Comuni.Comune, Comuni.CAP, "
    "Comuni.Provincia"
    " FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.ID"
    " where Personale.Id = ?");

void SetIf(QString& slot, const QString& value) {
    if (!value.isEmpty()) slot = value;
}

VCardContact MemberContact(const Rows& r) {
    VCardContact c;
    SetIf(c.FamilyName, r.text("Cognome"));
    SetIf(c.GivenName, r.text("Nome"));
    SetIf(c.Organisation, r.text("Nominativo"));
    const QVariant born = r.value("DataNascita");
    if (!born.isNull()) c.Birthday = born.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    SetIf(c.Categories, r.text("Categoria"));
    SetIf(c.HomePhone1, r.text("Telefono"));
    SetIf(c.HomeFax, r.text("Fax"));
    SetIf(c.HomeMobile1, r.text("Cellulare"));
    SetIf(c.HomeEmail1, r.text("EMail"));
    SetIf(c.HomeUrl, r.text("Internet"));
    SetIf(c.HomeStreet, r.text("Via"));
    SetIf(c.HomeHouseNumber, r.text("Numero"));
    SetIf(c.HomeLocality, r.text("Comune"));
    // The postal code goes to the address's postal-code slot, the province to its region.
    SetIf(c.HomePostalCode, r.text("Cap"));
    SetIf(c.HomeRegion, r.text("Provincia"));
    SetIf(c.Note, r.text("Note"));
    const qint64 key = r.value("Ide").toLongLong();
    if (key > 0) c.Uid = kMemberUidPrefix + QString::number(key);
    return c;
}

VCardContact StaffContact(const Rows& r) {
    VCardContact c;
    SetIf(c.FamilyName, r.text("Personale"));
    SetIf(c.HomePhone1, r.text("Tel"));
    SetIf(c.HomeMobile1, r.text("Cell"));
    SetIf(c.HomeEmail1, r.text("Email"));
    SetIf(c.HomeStreet, r.text("Indirizzo"));
    SetIf(c.HomeHouseNumber, r.text("Numero"));
    SetIf(c.HomeLocality, r.text("Comune"));
    SetIf(c.HomePostalCode, r.text("CAP"));
    SetIf(c.HomeRegion, r.text("Provincia"));
    SetIf(c.HomeFax, r.text("Fax"));
    SetIf(c.Note, r.text("Note"));
    const qint64 key = r.value("Ide").toLongLong();
    if (key > 0) c.Uid = kStaffUidPrefix + QString::number(key);
    return c;
}

bool IsPostalCode(const QString& text) {
    if (text.size() != 5) return false;
    for (QChar ch : text)
        if (!ch.isDigit()) return false;
    return true;
}

// The row key a UID of ours carries; 0 when the UID is someone else's.
qint64 KeyFromUid(const QString& uid, const QString& prefix) {
    const QString lowered = uid.trimmed().toLower();
    if (!lowered.startsWith(prefix)) return 0;
    bool ok = false;
    const qint64 key = lowered.mid(prefix.size()).toLongLong(&ok);
    return ok && key > 0 ? key : 0;
}

QString NameKey(const QString& a, const QString& b = {}) { return FoldCase(a) + QChar(0x1f) + FoldCase(b); }

// Columns one card writes into a row, in a fixed order for each card.
struct Columns {
    QStringList names;
    QVariantList values;
    void set(const QString& name, const QVariant& value) {
        const qsizetype at = names.indexOf(name);
        if (at >= 0) values[at] = value;
        else names << name, values << value;
    }
    void merge(const Columns& other) {
        for (qsizetype i = 0; i < other.names.size(); ++i) set(other.names[i], other.values[i]);
    }
};

struct Municipality {
    qint64 id;
    QString province;
};

struct Operation {
    qint64 id = 0;  // the row overwritten; 0 for a new row
    Columns columns;
    QString category;  // members: the category's name, resolved when writing
};

class Importer {
public:
    Importer(Connection& connection, VCardTarget target) : db_(connection), target_(target) {
        const bool members = target == VCardTarget::Members;
        Rows rows(db_, members ? QStringLiteral("SELECT Id, Nominativo, Cognome, Nome FROM Associati "
                                                "ORDER BY NominativoVisualizzato, Id")
                               : QStringLiteral("SELECT Id, Personale FROM Personale ORDER BY Personale, Id"));
        while (rows.next()) {
            const qint64 id = rows.value("Id").toLongLong();
            ids_.insert(id);
            // The first row in list order answers a name, as the list's filter would.
            if (members) {
                const QString organisation = rows.text("Nominativo");
                if (!organisation.isEmpty()) organisations_.insert(FoldCase(organisation), id);
                names_.insert(NameKey(rows.text("Cognome"), rows.text("Nome")), id);
            } else {
                names_.insert(FoldCase(rows.text("Personale")), id);
            }
        }
        Rows towns(db_, QStringLiteral("SELECT ID, Comune, Provincia FROM Comuni ORDER BY Comune, ID"));
        while (towns.next())
            municipalities_.insert(FoldCase(towns.text("Comune")),
                                   Municipality{towns.value("ID").toLongLong(), towns.text("Provincia")});
    }

    VCardImportResult run(const QList<VCardContact>& cards, VCardDuplicateAction action,
                          const VCardDuplicateAsker& asker) {
        VCardImportResult result;
        for (const VCardContact& card : cards) {
            if (!usable(card)) {
                ++result.skipped;
                continue;
            }
            const qint64 match = find(card);
            if (match != 0) {
                bool skip = action == VCardDuplicateAction::Skip;
                if (action == VCardDuplicateAction::Ask) skip = asker ? asker(question(card)) : true;
                if (skip) {
                    ++result.skipped;
                    continue;
                }
                ++result.updated;
            } else {
                ++result.added;
            }
            Operation op = operation(card);
            if (match < 0) {  // a card earlier in this file, not written yet
                Operation& pending = operations_[-match - 1];
                pending.columns.merge(op.columns);
                if (!op.category.isEmpty()) pending.category = op.category;
                remember(card, match);
                continue;
            }
            op.id = match;
            operations_ << op;
            remember(card, match > 0 ? match : -qint64(operations_.size()));
        }
        db_.transaction([&] { write(); });
        return result;
    }

private:
    bool usable(const VCardContact& c) const {
        return target_ == VCardTarget::Members ? !(c.FamilyName.isEmpty() && c.Organisation.isEmpty())
                                               : !c.FamilyName.isEmpty();
    }

    // A row key (> 0), a card of this file still to be written (< 0), or 0.
    qint64 find(const VCardContact& c) const {
        const bool members = target_ == VCardTarget::Members;
        const qint64 key = KeyFromUid(c.Uid, members ? kMemberUidPrefix : kStaffUidPrefix);
        if (key > 0) return ids_.contains(key) ? key : 0;
        if (!members) return names_.value(FoldCase(staffName(c)), 0);
        // A person is found by name, whatever organisation they belong to;
        // the organisation names the member only on a card without a person.
        if (c.FamilyName.isEmpty()) return organisations_.value(FoldCase(c.Organisation), 0);
        return names_.value(NameKey(c.FamilyName, c.GivenName), 0);
    }

    void remember(const VCardContact& c, qint64 key) {
        if (target_ == VCardTarget::Staff) {
            if (!names_.contains(FoldCase(staffName(c)))) names_.insert(FoldCase(staffName(c)), key);
            return;
        }
        if (c.FamilyName.isEmpty()) {
            if (!organisations_.contains(FoldCase(c.Organisation))) organisations_.insert(FoldCase(c.Organisation), key);
        } else if (!names_.contains(NameKey(c.FamilyName, c.GivenName))) {
            names_.insert(NameKey(c.FamilyName, c.GivenName), key);
        }
    }

    static QString staffName(const VCardContact& c) {
        return c.GivenName.isEmpty() ? c.FamilyName : c.FamilyName + u' ' + c.GivenName;
    }

    QString question(const VCardContact& c) const {
        if (target_ == VCardTarget::Staff)
            return QStringLiteral("Il Personale :") + c.FamilyName + u' ' + c.GivenName +
                   QStringLiteral(" e' già presente in archivio: Come si vuole procedere ? Salto il Personale ?");
        const QString name = !c.Organisation.isEmpty() ? c.Organisation : c.FamilyName + u' ' + c.GivenName;
        return QStringLiteral("L' Associato :") + name +
               QStringLiteral(" e' già presente in archivio: Come si vuole procedere ? Salto l' Associato ?");
    }

    // The municipality named by the card; among namesakes, the one in the
    // province the card's region slot names.
    const Municipality* municipality(const QString& locality, const QString& region) const {
        const auto range = municipalities_.equal_range(FoldCase(locality));
        const Municipality* first = nullptr;
        for (auto it = range.first; it != range.second; ++it) {
            if (!region.isEmpty() && it.value().province.compare(region, Qt::CaseInsensitive) == 0) return &it.value();
            if (!first || it.value().id < first->id) first = &it.value();
        }
        return first;
    }

    Operation operation(const VCardContact& c) const {
        Operation op;
        Columns& cols = op.columns;
        const auto put = [&](const char* column, const QString& slot) {
            if (!slot.isEmpty()) cols.set(QString::fromLatin1(column), slot);
        };
        const Municipality* town = c.HomeLocality.isEmpty() ? nullptr : municipality(c.HomeLocality, c.HomeRegion);
        if (target_ == VCardTarget::Staff) {
            put("Personale", staffName(c));
            put("Tel", c.HomePhone1);
            put("Cell", c.HomeMobile1);
            put("Email", c.HomeEmail1);
            put("Indirizzo", c.HomeStreet);
            put("Numero", c.HomeHouseNumber);
            if (town) cols.set(QStringLiteral("Comune_Id"), town->id);
            put("Fax", c.HomeFax);
            put("Note", c.Note);
            return op;
        }
        const QDate born = ParseVCardDate(c.Birthday);
        if (!c.FamilyName.isEmpty()) {
            const QString name = c.GivenName.isEmpty() ? c.FamilyName : c.FamilyName + u' ' + c.GivenName;
            put("Cognome", c.FamilyName);
            put("Nome", c.GivenName);
            put("NominativoDocumenti", name);
            put("NominativoVisualizzato",
                born.isValid() ? name + QStringLiteral(" - ") + born.toString(QStringLiteral("dd/MM/yyyy")) : name);
        } else {
            put("Nominativo", c.Organisation);
            put("NominativoDocumenti", c.Organisation);
            put("NominativoVisualizzato", c.Organisation);
        }
        if (born.isValid()) cols.set(QStringLiteral("DataNascita"), born);
        put("Telefono", c.HomePhone1);
        put("Cellulare", c.HomeMobile1);
        put("EMail", c.HomeEmail1);
        put("Via", c.HomeStreet);
        put("Numero", c.HomeHouseNumber);
        // Files of older versions carry the postal code in the region slot.
        if (!c.HomePostalCode.isEmpty()) put("Cap", c.HomePostalCode);
        else if (IsPostalCode(c.HomeRegion)) put("Cap", c.HomeRegion);
        put("Comune", c.HomeLocality);
        if (town) {
            cols.set(QStringLiteral("Comune_id"), town->id);
            put("Provincia", town->province);
        } else if (!IsPostalCode(c.HomeRegion)) {
            put("Provincia", c.HomeRegion);
        }
        put("Internet", c.HomeUrl);
        put("Fax", c.HomeFax);
        put("Note", c.Note);
        op.category = c.Categories;
        return op;
    }

    // Key and colour of the category with this name, created when missing.
    std::pair<qint64, QVariant> category(const QString& name) {
        if (!categoriesLoaded_) {
            categoriesLoaded_ = true;
            Rows rows(db_, QStringLiteral("SELECT ID, Descrizione, ColoreCategoria FROM AssociatiCategoria "
                                          "ORDER BY Descrizione, ID"));
            while (rows.next()) {
                const QString key = FoldCase(rows.text("Descrizione"));
                if (!categories_.contains(key))
                    categories_.insert(key, {rows.value("ID").toLongLong(), rows.value("ColoreCategoria")});
            }
        }
        const QString key = FoldCase(name);
        auto it = categories_.find(key);
        if (it != categories_.end()) return it.value();
        db_.execute(QStringLiteral("INSERT INTO AssociatiCategoria (Descrizione) VALUES (?)"), {name});
        return categories_[key] = {db_.lastInsertId(), QVariant()};
    }

    Statement& statement(const QString& sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) it = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
        it->second->reset();
        return *it->second;
    }

    void insert(const QString& table, const Columns& cols) {
        QString names, marks;
        for (qsizetype i = 0; i < cols.names.size(); ++i) {
            if (i) names += QStringLiteral(", "), marks += QStringLiteral(", ");
            names += u'[' + cols.names[i] + u']';
            marks += u'?';
        }
        Statement& st = statement(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names, marks));
        st.bindAll(cols.values);
        st.step();
    }

    // False when the row is no longer there (deleted on another workstation).
    bool update(const QString& table, qint64 id, const Columns& cols) {
        QString sets;
        for (qsizetype i = 0; i < cols.names.size(); ++i) {
            if (i) sets += QStringLiteral(", ");
            sets += u'[' + cols.names[i] + QStringLiteral("] = ?");
        }
        Statement& st = statement(QStringLiteral("UPDATE [%1] SET %2 WHERE Id = ?").arg(table, sets));
        QVariantList values = cols.values;
        values << id;
        st.bindAll(values);
        st.step();
        return sqlite3_changes(db_.handle()) > 0;
    }

    void write() {
        const QString table = target_ == VCardTarget::Members ? QStringLiteral("Associati") : QStringLiteral("Personale");
        for (Operation& op : operations_) {
            if (!op.category.isEmpty()) {
                const auto [id, colour] = category(op.category);
                op.columns.set(QStringLiteral("Categoria_ID"), id);
                if (!colour.isNull()) op.columns.set(QStringLiteral("ColoreCategoria"), colour);
            }
            if (op.columns.names.isEmpty()) continue;
            if (op.id > 0 && update(table, op.id, op.columns)) continue;
            insert(table, op.columns);
        }
    }

    Connection& db_;
    VCardTarget target_;
    QSet<qint64> ids_;
    QHash<QString, qint64> names_;
    QHash<QString, qint64> organisations_;
    QMultiHash<QString, Municipality> municipalities_;
    QHash<QString, std::pair<qint64, QVariant>> categories_;
    bool categoriesLoaded_ = false;
    QVector<Operation> operations_;
    std::map<QString, std::unique_ptr<Statement>> statements_;
};

}  // namespace

VCardDuplicateAction VCardDuplicateActionFromOption(int option) {
    if (option == 0) return VCardDuplicateAction::Ask;
    if (option == 1) return VCardDuplicateAction::Skip;
    return VCardDuplicateAction::Overwrite;
}

VCardImportResult ImportVCards(Connection& connection, const QString& path, VCardTarget target,
                               VCardDuplicateAction action, const VCardDuplicateAsker& asker) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Impossibile leggere il file %1.").arg(QFileInfo(path).fileName()));
    const QList<VCardContact> cards = ReadVCardText(DecodeVCardBytes(file.readAll()));
    Importer importer(connection, target);
    return importer.run(cards, action, asker);
}

namespace {

QString ExportText(Connection& connection, VCardTarget target, const QVector<qint64>& ids, int& cards) {
    const bool members = target == VCardTarget::Members;
    Rows rows(connection, members ? kMemberExportSql : kStaffExportSql);
    QString text;
    for (qint64 id : ids) {
        rows.statement().reset();
        rows.statement().bind(1, id);
        if (!rows.next()) continue;
        text += WriteVCard(members ? MemberContact(rows) : StaffContact(rows));
        ++cards;
    }
    return text;
}

}  // namespace

QString VCardExportText(Connection& connection, VCardTarget target, const QVector<qint64>& ids) {
    int cards = 0;
    return ExportText(connection, target, ids, cards);
}

int ExportVCards(Connection& connection, VCardTarget target, const QVector<qint64>& ids, const QString& path) {
    int cards = 0;
    const QString text = ExportText(connection, target, ids, cards);
    if (!WriteTextFile(path, text))
        throw FileError(QStringLiteral("Impossibile scrivere il file %1.").arg(QFileInfo(path).fileName()));
    return cards;
}

QVector<qint64> ActiveVCardIds(Connection& connection, VCardTarget target) {
    Rows rows(connection, target == VCardTarget::Members
                              ? QStringLiteral("SELECT Id FROM Associati WHERE Annullato = false "
                                               "ORDER BY NominativoVisualizzato, Id")
                              : QStringLiteral("SELECT Id FROM Personale WHERE Annullato = false ORDER BY Personale, Id"));
    QVector<qint64> ids;
    while (rows.next()) ids << rows.value("Id").toLongLong();
    return ids;
}
