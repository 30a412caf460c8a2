/*
 * Turns filter text into a FilterNode tree and sort text into a list of SortColumn keys.
 * FilterParser is a recursive-descent parser moving one position through the text. parseOr calls
 * parseAnd, which calls parseFactor, so "and" binds tighter than "or", and "not" or "(" recurse
 * back into parseFactor or parseOr. Leaves are comparisons or null tests carrying a field name, an
 * operator and a typed value. Every syntax error throws DatabaseError with an Italian reason and
 * the whole text.
 */
#include "filter.h"

#include "database_error.h"
#include "values.h"

namespace {

class FilterParser {
public:
    explicit FilterParser(const QString& text) : text_(text) {}

    // A complete expression must use all the text. For "a = 1 )", parsing stops before ")" at
    // index 6 and the error reports position 7.
    std::unique_ptr<FilterNode> parse() {
        auto node = parseOr();
        skipBlanks();
        if (pos_ < text_.size()) fail(QStringLiteral("testo inatteso dopo la posizione %1").arg(pos_ + 1));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& why) const {
        throw DatabaseError(QStringLiteral("Filtro non valido: %1").arg(why), text_);
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }

    // Case-insensitive keyword followed by a non-word character.
    bool keyword(const char* word) {
        skipBlanks();
        const QLatin1String w(word);
        if (text_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const int end = pos_ + w.size();
        // The word-boundary test keeps a field such as "notes" from being read as "not" followed
        // by "es".
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == u'_')) return false;
        pos_ = end;
        return true;
    }

    // Chains of the same operator are flattened. "a=1 or b=2 or c=3" gives one Or node with three
    // children, not nested pairs, so long chains add no tree depth.
    std::unique_ptr<FilterNode> combine(FilterNode::Kind kind, std::unique_ptr<FilterNode> left,
                                        std::unique_ptr<FilterNode> right) {
        if (left->kind == kind) {
            left->children.push_back(std::move(right));
            return left;
        }
        auto node = std::make_unique<FilterNode>();
        node->kind = kind;
        node->children.push_back(std::move(left));
        node->children.push_back(std::move(right));
        return node;
    }

    std::unique_ptr<FilterNode> parseOr() {
        auto left = parseAnd();
        while (keyword("or")) left = combine(FilterNode::Kind::Or, std::move(left), parseAnd());
        return left;
    }

    std::unique_ptr<FilterNode> parseAnd() {
        auto left = parseFactor();
        while (keyword("and")) left = combine(FilterNode::Kind::And, std::move(left), parseFactor());
        return left;
    }

    // Each "not" and "(" is one level of recursion here, in the evaluation
    // and in freeing the tree: a hostile depth would overflow the stack.
    static constexpr int MaxDepth = 200;

    // Created on entering a "not" or "(" and released on return, so depth_ always holds the
    // current nesting. Exceeding MaxDepth throws before the next level is parsed.
    struct Level {
        explicit Level(FilterParser& p) : parser(p) {
            if (++parser.depth_ > MaxDepth)
                parser.fail(QStringLiteral("troppi livelli annidati (più di %1)").arg(MaxDepth));
        }
        ~Level() { --parser.depth_; }
        FilterParser& parser;
    };

    // "not" is tried before "(", so "not (a=1)" becomes a Not node whose child is the inner
    // comparison. Parentheses add no node of their own: the inner tree is returned as it is.
    std::unique_ptr<FilterNode> parseFactor() {
        skipBlanks();
        if (pos_ >= text_.size()) fail(QStringLiteral("condizione mancante alla fine"));
        if (keyword("not")) {
            Level level(*this);
            auto node = std::make_unique<FilterNode>();
            node->kind = FilterNode::Kind::Not;
            node->children.push_back(parseFactor());
            return node;
        }
        if (text_[pos_] == u'(') {
            Level level(*this);
            ++pos_;
            auto inner = parseOr();
            skipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != u')') fail(QStringLiteral("parentesi non chiusa"));
            ++pos_;
            return inner;
        }
        return parseComparison();
    }

    // Square brackets allow any characters up to the next "]", so "[Data nascita]" yields "Data
    // nascita". Bare names take only letters, digits, "_" and ".", as in "c.Nome".
    QString parseField() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == u'[') {
            const int end = text_.indexOf(u']', pos_ + 1);
            if (end < 0) fail(QStringLiteral("parentesi quadra non chiusa"));
            QString name = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return name;
        }
        const int start = pos_;
        while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_' || text_[pos_] == u'.')) ++pos_;
        if (pos_ == start) fail(QStringLiteral("nome di campo atteso alla posizione %1").arg(start + 1));
        return text_.mid(start, pos_ - start);
    }

    std::unique_ptr<FilterNode> parseComparison() {
        auto node = std::make_unique<FilterNode>();
        node->field = parseField();
        skipBlanks();
        // "x is null" gives IsNull, and "x is not null" gives the same kind with negated set. Any
        // other word after "is" fails.
        if (keyword("is")) {
            node->kind = FilterNode::Kind::IsNull;
            node->negated = keyword("not");
            if (!keyword("null")) fail(QStringLiteral("NULL atteso dopo IS"));
            return node;
        }
        node->kind = FilterNode::Kind::Compare;
        skipBlanks();
        auto at = [&](const char* op) { return text_.mid(pos_, int(strlen(op))) == QLatin1String(op); };
        // Two-character operators are tested before their one-character prefixes, so "<=" is not
        // read as "<" with a value starting at "=".
        if (at("<>") || at("!=")) node->op = FilterNode::Op::Ne, pos_ += 2;
        else if (at("<=")) node->op = FilterNode::Op::Le, pos_ += 2;
        else if (at(">=")) node->op = FilterNode::Op::Ge, pos_ += 2;
        else if (at("=")) node->op = FilterNode::Op::Eq, pos_ += 1;
        else if (at("<")) node->op = FilterNode::Op::Lt, pos_ += 1;
        else if (at(">")) node->op = FilterNode::Op::Gt, pos_ += 1;
        else if (keyword("like")) node->op = FilterNode::Op::Like;
        else fail(QStringLiteral("operatore atteso dopo il campo %1").arg(node->field));
        parseValue(*node);
        return node;
    }

    void parseValue(FilterNode& node) {
        skipBlanks();
        if (pos_ >= text_.size()) fail(QStringLiteral("valore mancante per il campo %1").arg(node.field));
        const QChar c = text_[pos_];
        // Either quote character may open a string, and only the same one closes it. Doubling it
        // inside is an escape, so 'l''arte' yields l'arte.
        if (c == u'\'' || c == u'"') {
            QString value;
            ++pos_;
            bool closed = false;
            while (pos_ < text_.size()) {
                if (text_[pos_] == c) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                        value.append(c);
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    closed = true;
                    break;
                }
                value.append(text_[pos_++]);
            }
            if (!closed) fail(QStringLiteral("stringa non terminata"));
            node.valueKind = FilterNode::ValueKind::Text;
            node.value = value;
            return;
        }
        // The text between the two "#" is tried as an Italian date first, then trimmed and tried
        // as a canonical one. If both fail, the filter is rejected.
        if (c == u'#') {
            const int end = text_.indexOf(u'#', pos_ + 1);
            if (end < 0) fail(QStringLiteral("data non terminata"));
            const QString literal = text_.mid(pos_ + 1, end - pos_ - 1);
            QDateTime dt = ParseItalianDate(literal);
            if (!dt.isValid()) dt = ParseCanonicalDate(literal.trimmed());
            if (!dt.isValid()) fail(QStringLiteral("data non valida #%1#").arg(literal));
            pos_ = end + 1;
            node.valueKind = FilterNode::ValueKind::Date;
            node.value = dt;
            return;
        }
        if (keyword("true")) {
            node.valueKind = FilterNode::ValueKind::Boolean;
            node.value = true;
            return;
        }
        if (keyword("false")) {
            node.valueKind = FilterNode::ValueKind::Boolean;
            node.value = false;
            return;
        }
        // Numbers are an optional sign followed by digits, dots and commas, with commas turned
        // into dots, so "3,5" becomes 3.5. "1.234,5" becomes "1.234.5" and fails. An unquoted word
        // also fails here, because it reads as an empty number.
        const int start = pos_;
        if (c == u'-' || c == u'+') ++pos_;
        while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.' || text_[pos_] == u',')) ++pos_;
        QString number = text_.mid(start, pos_ - start);
        number.replace(u',', u'.');
        bool ok = false;
        const double d = number.toDouble(&ok);
        if (!ok) fail(QStringLiteral("valore non valido per il campo %1").arg(node.field));
        node.valueKind = FilterNode::ValueKind::Number;
        node.value = d;
    }

    // The text is only referenced, so the parser must not outlive the string it was built with.
    // ParseFilter uses it only within the call.
    const QString& text_;
    int pos_ = 0;
    int depth_ = 0;
};

}  // namespace

// Blank or empty text returns nullptr, meaning no filter at all.
std::unique_ptr<FilterNode> ParseFilter(const QString& text) {
    if (text.trimmed().isEmpty()) return nullptr;
    return FilterParser(text).parse();
}

// Keys are separated by commas, and each may end with ASC or DESC. An empty part, as in "a,,b" or
// a trailing comma, throws.
std::vector<SortColumn> ParseSort(const QString& text) {
    std::vector<SortColumn> keys;
    if (text.trimmed().isEmpty()) return keys;
    for (const QString& part : text.split(u',')) {
        QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) throw DatabaseError(QStringLiteral("Ordinamento non valido"), text);
        SortColumn key;
        // The last word is taken as a direction whenever there are two or more words. A field name
        // containing a space therefore needs an explicit direction: "[Data nascita] DESC" works,
        // while "[Data nascita]" alone throws because "nascita]" is neither ASC nor DESC.
        if (words.size() >= 2) {
            const QString dir = words.last().toUpper();
            if (dir == QLatin1String("DESC")) key.descending = true;
            else if (dir != QLatin1String("ASC"))
                throw DatabaseError(QStringLiteral("Ordinamento non valido: %1").arg(part.trimmed()), text);
            words.removeLast();
        }
        key.field = words.join(u' ');
        // simplified() has collapsed runs of blanks, so the rejoined name has single spaces before
        // its brackets are stripped.
        if (key.field.startsWith(u'[') && key.field.endsWith(u']')) key.field = key.field.mid(1, key.field.size() - 2);
        keys.push_back(key);
    }
    return keys;
}
