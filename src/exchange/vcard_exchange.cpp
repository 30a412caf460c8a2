/*
 * Moves members (Associati) and staff (Personale) between the archive and vCard files. Export runs
 * one keyed query per requested id, turns each row into a VCardContact with MemberContact or
 * StaffContact and joins the WriteVCard texts. Import decodes and parses the whole file first. An
 * Importer then loads existing keys, name indexes and municipalities, walks the cards deciding
 * add, overwrite or skip (asking through the callback where needed) while only queueing
 * Operations, and finally writes every queued row inside one transaction. Cards of one file that
 * name the same new person merge into a single pending operation instead of being written twice.
 */
#include "vcard_exchange.h"

#include "database_error.h"
#include "helpers.h"
#include "values.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <map>
#include <memory>

namespace {

// A prepared statement whose columns are found by name once.
class Rows {
public:
    // Builds a lower-cased name-to-index map and the per-column field types once, so lookups by
    // name ignore case and value() can read each column with its declared type.
    Rows(Connection& connection, const QString& sql) : st_(connection, sql) {
        for (int i = 0; i < st_.columnCount(); ++i) {
            const ColumnInfo info = st_.columnInfo(i);
            index_.insert(info.name.toLower(), i);
            types_ << info.type;
        }
    }
    Statement& statement() { return st_; }
    bool next() { return st_.step(); }
    // Names are literals: found once, then remembered by address.
    int column(const char* name) const {
        // Keyed by the pointer, so each distinct literal costs one case-insensitive lookup in
        // index_ the first time and a pointer lookup afterwards.
        auto known = byLiteral_.constFind(name);
        if (known != byLiteral_.cend()) return known.value();
        const int i = index_.value(QString::fromLatin1(name).toLower(), -1);
        // An unknown name throws DatabaseError carrying the statement's text instead of returning
        // -1, so a column missing from the query fails loudly rather than reading another slot.
        if (i < 0) throw DatabaseError(QStringLiteral("Colonna mancante: %1").arg(QLatin1String(name)), st_.jetSql());
        byLiteral_.insert(name, i);
        return i;
    }
    QVariant value(int column) const { return st_.value(column, types_[column]); }
    QVariant value(const char* name) const { return value(column(name)); }
    QString text(int column) const { return value(column).toString(); }
    QString text(const char* name) const { return value(name).toString(); }

private:
    Statement st_;
    QHash<QString, int> index_;
    // Mutable so column() can fill the cache from const accessors such as text().
    mutable QHash<const char*, int> byLiteral_;
    QVector<FieldType> types_;
};

// One member per execution: the single ? is bound to the row Id. The category is joined with LEFT
// JOIN so a member without one still comes back, with a null Categoria; Ide aliases the key for
// the UID.
const QString kMemberExportSql = QStringLiteral(
    "SELECT Associati.Nominativo,Associati.Cognome, Associati.Nome, Associati.DataNascita, "
    "AssociatiCategoria.descrizione AS Categoria, Associati.Telefono, Associati.Cellulare, Associati.EMail, "
    "Associati.Comune, Associati.Via, Associati.Numero, Associati.Cap, Associati.Provincia, Associati.Internet, "
    "Associati.Fax, Associati.Note, Associati.ID as Ide"
    " FROM (Associati LEFT JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.Id)"
    " where Associati.Id = ?");

// Same shape for staff; municipality, postal code and province come from Comuni through Comune_Id,
// not from the Personale row.
const QString kStaffExportSql = QStringLiteral(
    "SELECT Personale.Personale, Personale.Tel, Personale.Cell, Personale.Email, Personale.Indirizzo, "
    "Personale.Numero, Personale.Fax, Personale.Note, Personale.Id AS Ide, Comuni.Comune, Comuni.CAP, "
    "Comuni.Provincia"
    " FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.ID"
    " where Personale.Id = ?");

// Copies only non-empty text, so an empty column leaves the slot at its empty default.
void SetIf(QString& slot, const QString& value) {
    if (!value.isEmpty()) slot = value;
}

VCardContact MemberContact(const Rows& r) {
    VCardContact c;
    SetIf(c.FamilyName, r.text("Cognome"));
    SetIf(c.GivenName, r.text("Nome"));
    SetIf(c.Organisation, r.text("Nominativo"));
    const QVariant born = r.value("DataNascita");
    // Only the date part is kept, in the compact yyyyMMdd form; a null column leaves Birthday
    // empty.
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
    // The UID is the member prefix followed by the row key, so key 42 ends in 42; KeyFromUid
    // reverses this on import so a re-imported card overwrites the same row. A key of 0 or less
    // gives no UID.
    const qint64 key = r.value("Ide").toLongLong();
    if (key > 0) c.Uid = kMemberUidPrefix + QString::number(key);
    return c;
}

VCardContact StaffContact(const Rows& r) {
    VCardContact c;
    // Staff keep the whole name in one column, written entirely to FamilyName; on import
    // staffName() joins family and given name back into that form.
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
    // Exactly five digits: 00184 passes, 0018 and 0018A do not. operation() uses this to tell an
    // old file's postal code in the region slot from a province.
    if (text.size() != 5) return false;
    for (QChar ch : text)
        if (!ch.isDigit()) return false;
    return true;
}

// The row key a UID of ours carries; 0 when the UID is someone else's.
qint64 KeyFromUid(const QString& uid, const QString& prefix) {
    // Trimmed and lower-cased before comparing, so prefixes must be lower case. The member prefix
    // begins with the staff prefix, so a member UID tested against the staff prefix leaves letters
    // before the digits, toLongLong fails and the result is 0.
    const QString lowered = uid.trimmed().toLower();
    if (!lowered.startsWith(prefix)) return 0;
    bool ok = false;
    const qint64 key = lowered.mid(prefix.size()).toLongLong(&ok);
    return ok && key > 0 ? key : 0;
}

// Folds both parts and joins them with U+001F, so ("ab", "c") and ("a", "bc") give different keys.
QString NameKey(const QString& a, const QString& b = {}) { return FoldCase(a) + QChar(0x1f) + FoldCase(b); }

// The columns an import writes, in statement order; a null value is a slot
// the card left empty, which leaves the column as it is.
const QStringList kMemberColumns = {
    "Cognome", "Nome", "Nominativo", "NominativoDocumenti", "NominativoVisualizzato", "DataNascita", "Telefono",
    "Cellulare", "EMail", "Via", "Numero", "Cap", "Comune", "Comune_id", "Provincia", "Internet", "Fax", "Note",
    "Categoria_ID", "ColoreCategoria"};
// Indices into kMemberColumns, in the same order; Columns::values and the update bit mask are
// positioned by these values, so the two lists must change together.
enum MemberColumn {
    mCognome, mNome, mNominativo, mNominativoDocumenti, mNominativoVisualizzato, mDataNascita, mTelefono,
    mCellulare, mEMail, mVia, mNumero, mCap, mComune, mComune_id, mProvincia, mInternet, mFax, mNote,
    mCategoria_ID, mColoreCategoria
};
const QStringList kStaffColumns = {"Personale", "Tel", "Cell", "Email", "Indirizzo", "Numero", "Comune_Id", "Fax", "Note"};
// Indices into kStaffColumns, kept in the same order as that list.
enum StaffColumn { sPersonale, sTel, sCell, sEmail, sIndirizzo, sNumero, sComune_Id, sFax, sNote };

// One value per column of the target list, sized by operation(); a null entry is left out of an
// update and bound as null in an insert.
struct Columns {
    QVariantList values;
    void set(int column, const QVariant& value) { values[column] = value; }
    void setText(int column, const QString& slot) {
        // An empty slot never overwrites, so a value already set stays.
        if (!slot.isEmpty()) values[column] = slot;
    }
    // A later card's slots over an earlier one's.
    void merge(const Columns& other) {
        // Example: an earlier card with Telefono and a later one with only EMail end with both
        // columns set; where both carry a value the later card's wins.
        for (qsizetype i = 0; i < other.values.size(); ++i)
            if (!other.values[i].isNull()) values[i] = other.values[i];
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
    // Loads everything matching needs before any card is read: row keys, folded names, for members
    // also company names, and all municipalities. find() then works only on these maps and never
    // queries the database.
    Importer(Connection& connection, VCardTarget target) : db_(connection), target_(target) {
        // Among namesakes the oldest row answers a name: read newest first, the last insert wins.
        if (target == VCardTarget::Members) {
            Rows rows(db_, QStringLiteral("SELECT Id, Nominativo, Cognome, Nome FROM Associati ORDER BY Id DESC"));
            const int id = rows.column("Id"), organisation = rows.column("Nominativo"), family = rows.column("Cognome"),
                      given = rows.column("Nome");
            while (rows.next()) {
                const qint64 key = rows.value(id).toLongLong();
                ids_.insert(key);
                const QString org = rows.text(organisation);
                // Empty company names are not indexed, since find() looks organisations up only
                // for cards that carry one.
                if (!org.isEmpty()) organisations_.insert(FoldCase(org), key);
                names_.insert(NameKey(rows.text(family), rows.text(given)), key);
            }
        } else {
            Rows rows(db_, QStringLiteral("SELECT Id, Personale FROM Personale ORDER BY Id DESC"));
            while (rows.next()) {
                // Columns are read by position here: 0 is Id, 1 is Personale.
                const qint64 key = rows.value(0).toLongLong();
                ids_.insert(key);
                names_.insert(FoldCase(rows.text(1)), key);
            }
        }
        Rows towns(db_, QStringLiteral("SELECT ID, Comune, Provincia FROM Comuni"));
        while (towns.next())
            municipalities_.insert(FoldCase(towns.text(1)), Municipality{towns.value(0).toLongLong(), towns.text(2)});
    }

    VCardImportResult run(const QList<VCardContact>& cards, VCardDuplicateAction action,
                          const VCardDuplicateAsker& asker) {
        // Counts follow each card's decision: a card matching a row or an earlier card of the file
        // counts as updated although it is only queued, and nothing is written until every card
        // has been decided.
        VCardImportResult result;
        for (const VCardContact& card : cards) {
            if (!usable(card)) {
                ++result.skipped;
                continue;
            }
            const qint64 match = find(card);
            if (match != 0) {
                bool skip = action == VCardDuplicateAction::Skip;
                // Without an asker an Ask action skips every duplicate; the asker returns true to
                // skip.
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
                // A pending card's negative key encodes its index: the first queued operation is
                // -1, and -(-1) - 1 = 0 addresses operations_[0].
                Operation& pending = operations_[-match - 1];
                pending.columns.merge(op.columns);
                if (!op.category.isEmpty()) pending.category = op.category;
                // remember() keeps the first key a name received, so this only adds name forms the
                // earlier card did not register.
                remember(card, match);
                continue;
            }
            // A new row keeps id 0 and is remembered as minus its position in operations_ (the
            // third queued card is -3) so later cards merge into it; an existing row keeps its
            // positive key, and each later card matching it queues its own update.
            op.id = match;
            operations_ << op;
            remember(card, match > 0 ? match : -qint64(operations_.size()));
        }
        // Only when something is queued; inserts, updates and new categories share one
        // transaction, so a failure stores nothing.
        if (!operations_.isEmpty()) db_.transaction([&] { write(); });
        return result;
    }

private:
    bool usable(const VCardContact& c) const {
        // Members need a family name or an organisation; staff need a family name.
        return target_ == VCardTarget::Members ? !(c.FamilyName.isEmpty() && c.Organisation.isEmpty())
                                               : !c.FamilyName.isEmpty();
    }

    // A row key (> 0), a card of this file still to be written (< 0), or 0.
    qint64 find(const VCardContact& c) const {
        const bool members = target_ == VCardTarget::Members;
        // A UID of ours decides alone: when it names a row no longer in the archive the card
        // counts as new, and its name is not consulted.
        const qint64 key = KeyFromUid(c.Uid, members ? kMemberUidPrefix : kStaffUidPrefix);
        if (key > 0) return ids_.contains(key) ? key : 0;
        if (!members) return names_.value(FoldCase(staffName(c)), 0);
        // A person is found by name, whatever organisation they belong to;
        // the organisation names the member only on a card without a person.
        if (c.FamilyName.isEmpty()) return organisations_.value(FoldCase(c.Organisation), 0);
        return names_.value(NameKey(c.FamilyName, c.GivenName), 0);
    }

    // Registers the decided card's name so later cards of the same file find it; an existing entry
    // is never replaced, keeping the first key a name pointed to.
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
        // Joins family and given name with a space, the form of the Personale column: Rossi and
        // Mario give Rossi Mario.
        return c.GivenName.isEmpty() ? c.FamilyName : c.FamilyName + u' ' + c.GivenName;
    }

    QString question(const VCardContact& c) const {
        if (target_ == VCardTarget::Staff)
            return QStringLiteral("Il Personale :") + c.FamilyName + u' ' + c.GivenName +
                   QStringLiteral(" e' già presente in archivio: Come si vuole procedere ? Salto il Personale ?");
        // Members are named by organisation when the card has one, else by family and given name.
        const QString name = !c.Organisation.isEmpty() ? c.Organisation : c.FamilyName + u' ' + c.GivenName;
        return QStringLiteral("L' Associato :") + name +
               QStringLiteral(" e' già presente in archivio: Come si vuole procedere ? Salto l' Associato ?");
    }

    // The municipality named by the card; among namesakes, the one in the
    // province the card's region slot names.
    const Municipality* municipality(const QString& locality, const QString& region) const {
        // Example: namesakes with ids 7 and 3, the card's region naming id 7's province: id 7 is
        // returned at once. With an empty or unmatched region the lowest id, 3, is returned; no
        // namesake gives null.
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
        // Looked up once for both targets; an empty locality writes no municipality key.
        const Municipality* town = c.HomeLocality.isEmpty() ? nullptr : municipality(c.HomeLocality, c.HomeRegion);
        if (target_ == VCardTarget::Staff) {
            cols.values.resize(kStaffColumns.size());
            cols.setText(sPersonale, staffName(c));
            cols.setText(sTel, c.HomePhone1);
            cols.setText(sCell, c.HomeMobile1);
            cols.setText(sEmail, c.HomeEmail1);
            cols.setText(sIndirizzo, c.HomeStreet);
            cols.setText(sNumero, c.HomeHouseNumber);
            // Staff store only the municipality key; the card's postal code and region are not
            // written for staff.
            if (town) cols.set(sComune_Id, town->id);
            cols.setText(sFax, c.HomeFax);
            cols.setText(sNote, c.Note);
            return op;
        }
        cols.values.resize(kMemberColumns.size());
        const QDate born = ParseVCardDate(c.Birthday);
        // On our own cards the organisation is the member's company name, which
        // names the member as the member record does; on other programs' cards it
        // is where a person works, and the person's name names the member.
        const bool company = !c.Organisation.isEmpty() && KeyFromUid(c.Uid, kMemberUidPrefix) > 0;
        // On our own cards with a company name, family and given name are copied as they stand and
        // the organisation branch below fills the three name columns.
        if (company) {
            cols.setText(mCognome, c.FamilyName);
            cols.setText(mNome, c.GivenName);
        }
        if (!c.FamilyName.isEmpty() && !company) {
            const QString name = c.GivenName.isEmpty() ? c.FamilyName : c.FamilyName + u' ' + c.GivenName;
            cols.setText(mCognome, c.FamilyName);
            cols.setText(mNome, c.GivenName);
            cols.setText(mNominativoDocumenti, name);
            // Example: Rossi, Mario, born 1 February 1970, gives Rossi Mario in
            // NominativoDocumenti and Rossi Mario - 01/02/1970 in NominativoVisualizzato; without
            // a valid date it is just Rossi Mario.
            cols.setText(mNominativoVisualizzato,
                         born.isValid() ? name + QStringLiteral(" - ") + born.toString(QStringLiteral("dd/MM/yyyy")) : name);
        } else {
            // Reached by company cards and by cards without a family name; with an empty
            // organisation these three calls set nothing.
            cols.setText(mNominativo, c.Organisation);
            cols.setText(mNominativoDocumenti, c.Organisation);
            cols.setText(mNominativoVisualizzato, c.Organisation);
        }
        // ParseVCardDate accepts 19700201, 1970-02-01 and old day/month/year forms; anything else
        // leaves DataNascita untouched.
        if (born.isValid()) cols.set(mDataNascita, born);
        cols.setText(mTelefono, c.HomePhone1);
        cols.setText(mCellulare, c.HomeMobile1);
        cols.setText(mEMail, c.HomeEmail1);
        cols.setText(mVia, c.HomeStreet);
        cols.setText(mNumero, c.HomeHouseNumber);
        // Files of older versions carry the postal code in the region slot.
        if (!c.HomePostalCode.isEmpty()) cols.setText(mCap, c.HomePostalCode);
        else if (IsPostalCode(c.HomeRegion)) cols.setText(mCap, c.HomeRegion);
        cols.setText(mComune, c.HomeLocality);
        // A known municipality supplies its key and its own province, overriding the card's
        // region; without one the region becomes the province unless it is a five-digit postal
        // code already taken as Cap.
        if (town) {
            cols.set(mComune_id, town->id);
            cols.setText(mProvincia, town->province);
        } else if (!IsPostalCode(c.HomeRegion)) {
            cols.setText(mProvincia, c.HomeRegion);
        }
        cols.setText(mInternet, c.HomeUrl);
        cols.setText(mFax, c.HomeFax);
        cols.setText(mNote, c.Note);
        // Kept as a name and resolved only in write(), inside the transaction, because resolving
        // it may insert a category.
        op.category = c.Categories;
        return op;
    }

    // Key and colour of the category with this name, created when missing.
    std::pair<qint64, QVariant> category(const QString& name) {
        // Categories are read on first use only, so an import without categories never queries the
        // table; for each folded name the first row read is kept.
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
        // A missing category is inserted with its description only; its cached colour is null, so
        // write() sets no ColoreCategoria for it.
        db_.execute(QStringLiteral("INSERT INTO AssociatiCategoria (Descrizione) VALUES (?)"), {name});
        return categories_[key] = {db_.lastInsertId(), QVariant()};
    }

    // One insert for every card (a null leaves the column empty); an update
    // for each set of columns cards fill, so that only those are rewritten.
    Statement& insertStatement(const QString& table, const QStringList& columns) {
        // Built once per Importer: an Importer serves one target, so table and columns never
        // change between calls.
        if (!insert_) {
            QString names, marks;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const QString sep = i ? QStringLiteral(", ") : QString();
                names += sep + u'[' + columns[i] + u']';
                marks += sep + u'?';
            }
            insert_ = std::make_unique<Statement>(db_, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names, marks));
        }
        // Reset before each use so the previous card's bindings and result are cleared.
        insert_->reset();
        return *insert_;
    }

    // False when the row is no longer there (deleted on another workstation).
    bool update(const QString& table, const QStringList& columns, qint64 id, const Columns& cols) {
        // Each non-null column sets its bit: a card filling columns 0 and 6 gives mask 0x41 and
        // SET [Cognome] = ?, [Telefono] = ?. The member list has 20 columns, within the 32 bits.
        quint32 mask = 0;
        QVariantList values;
        for (qsizetype i = 0; i < cols.values.size(); ++i)
            if (!cols.values[i].isNull()) mask |= 1u << i, values << cols.values[i];
        // Statements are cached by mask, so cards filling the same columns reuse one prepared
        // update.
        auto& st = updates_[mask];
        if (!st) {
            QString sets;
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (mask & (1u << i)) sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + columns[i] + QStringLiteral("] = ?");
            st = std::make_unique<Statement>(db_, QStringLiteral("UPDATE [%1] SET %2 WHERE Id = ?").arg(table, sets));
        }
        // The row key binds the final ?, after the SET values in column order.
        values << id;
        st->reset();
        st->bindAll(values);
        st->step();
        // A count of 0 means no row has this Id; write() then inserts the card instead.
        return st->changes() > 0;
    }

    void write() {
        const bool members = target_ == VCardTarget::Members;
        const QString table = members ? QStringLiteral("Associati") : QStringLiteral("Personale");
        const QStringList& columns = members ? kMemberColumns : kStaffColumns;
        // Operations are written in queue order, inside the transaction run() opened.
        for (Operation& op : operations_) {
            if (!op.category.isEmpty()) {
                const auto [id, colour] = category(op.category);
                // Only member operations carry a category, since operation() returns staff
                // operations before setting it, so these member-only indices are never used on a
                // staff list.
                op.columns.set(mCategoria_ID, id);
                if (!colour.isNull()) op.columns.set(mColoreCategoria, colour);
            }
            if (op.id > 0 && update(table, columns, op.id, op.columns)) continue;
            // A new card, or a row that went meanwhile (deleted on another workstation).
            Statement& insert = insertStatement(table, columns);
            // Every column is bound, nulls included, so a new card's empty slots leave their
            // columns empty.
            insert.bindAll(op.columns.values);
            insert.step();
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
    std::unique_ptr<Statement> insert_;
    std::map<quint32, std::unique_ptr<Statement>> updates_;
};

}  // namespace

// 0 asks, 1 skips, any other value, negative ones included, overwrites.
VCardDuplicateAction VCardDuplicateActionFromOption(int option) {
    if (option == 0) return VCardDuplicateAction::Ask;
    if (option == 1) return VCardDuplicateAction::Skip;
    return VCardDuplicateAction::Overwrite;
}

VCardImportResult ImportVCards(Connection& connection, const QString& path, VCardTarget target,
                               VCardDuplicateAction action, const VCardDuplicateAsker& asker) {
    // The file is read and decoded before the Importer exists, so an unreadable file throws
    // FileError before any database query runs.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Impossibile leggere il file %1.").arg(QFileInfo(path).fileName()));
    const QList<VCardContact> cards = ReadVCardText(DecodeVCardBytes(file.readAll()));
    Importer importer(connection, target);
    return importer.run(cards, action, asker);
}

namespace {

// One statement serves all ids: reset, rebind the single parameter, step. An id with no row is
// skipped, so cards counts only cards written and the text keeps the order of ids.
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
    // The file is written only after the whole text is built, so a database error thrown earlier
    // leaves any existing file untouched.
    if (!WriteTextFile(path, text))
        throw FileError(QStringLiteral("Impossibile scrivere il file %1.").arg(QFileInfo(path).fileName()));
    return cards;
}

QVector<qint64> ActiveVCardIds(Connection& connection, VCardTarget target) {
    // Cancelled rows are left out; members sort by display name, staff by name, with Id breaking
    // ties.
    Rows rows(connection, target == VCardTarget::Members
                              ? QStringLiteral("SELECT Id FROM Associati WHERE Annullato = false "
                                               "ORDER BY NominativoVisualizzato, Id")
                              : QStringLiteral("SELECT Id FROM Personale WHERE Annullato = false ORDER BY Personale, Id"));
    QVector<qint64> ids;
    while (rows.next()) ids << rows.value("Id").toLongLong();
    return ids;
}
