/*
 * Translates statements written in the Jet dialect into one of the program's two dialects:
 * Tokenize splits the text into typed tokens, translate runs a fixed sequence of rewrites that
 * edit that token vector, and Render turns it back into text. The rewrites share the vector and
 * helpers such as NextSig and MatchParens. Several of them collect their additions in side tables
 * and rebuild the vector once, so indexes taken during a walk stay valid. The server dialect
 * (PostgreSQL) gets extra passes for null ordering, names, parameters, like and Jet's functions.
 * The public functions also convert a file schema script for the server, count parameters, record
 * name spellings, split scripts on ";" and read the shape of a select.
 */
#include "jet_sql.h"

#include "database_error.h"
#include "values.h"

#include <algorithm>
#include <vector>

namespace {

// One lexical unit. For String, DQString, Bracket and Date, text holds the content without its
// delimiters, so 'it''s' is stored as it's. For every other kind it holds the exact source text,
// which lets Render rebuild the statement.
struct Token {
    enum Kind { Space, Word, Bracket, String, DQString, Date, Number, Op, Comment };
    Kind kind;
    QString text;

    // Keywords match regardless of case, but only on Word tokens, so a bracketed [select] or a
    // string 'select' never counts as the keyword.
    bool isWord(const char* w) const { return kind == Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    // Operators compare exactly. Two-character ones such as "<>" are single tokens, so isOp("<")
    // does not match them.
    bool isOp(const char* o) const { return kind == Op && text == QLatin1String(o); }
    // Blanks and comments are skipped by every look-ahead through NextSig and by the checks that
    // ask for the next real token.
    bool significant() const { return kind != Space && kind != Comment; }
};

using Tokens = std::vector<Token>;

// "@" may start a word so that @@identity reads as one Word; "$" may only continue a word.
bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@'; }
bool IsWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'$'; }

Tokens Tokenize(const QString& sql) {
    Tokens out;
    const int n = sql.size();
    int i = 0;
    // Throws, so the code after each fail call only runs when the literal was closed.
    auto fail = [&](const QString& what) { throw DatabaseError(what, sql); };
    while (i < n) {
        const QChar c = sql[i];
        int start = i;
        // A run of blanks becomes one Space token, kept so that the rewrites can preserve the
        // statement's layout.
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) ++i;
            out.push_back({Token::Space, sql.mid(start, i - start)});
        } else if (c == u'\'' || c == u'"') {
            // Quoted literal; the quote character doubled stands for itself.
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                // Example: 'it''s' gives a String token with text it's; the doubled quote is
                // consumed in one step of two characters.
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        value.append(c);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value.append(sql[i++]);
            }
            if (!closed) fail(QStringLiteral("Stringa non terminata nell'istruzione SQL"));
            // Double-quoted text is kept as a separate kind so that RewriteSimple can turn it into
            // a standard single-quoted string.
            out.push_back({c == u'\'' ? Token::String : Token::DQString, value});
        } else if (c == u'[') {
            // Brackets neither nest nor escape: the first "]" ends the name, so [Order Date] gives
            // a Bracket token with text Order Date.
            int end = sql.indexOf(u']', i + 1);
            if (end < 0) fail(QStringLiteral("Parentesi quadra non chiusa nell'istruzione SQL"));
            out.push_back({Token::Bracket, sql.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == u'#') {
            // Every "#" opens a date literal that runs to the next "#". The text between them is
            // parsed later, in RewriteSimple.
            int end = sql.indexOf(u'#', i + 1);
            if (end < 0) fail(QStringLiteral("Data non terminata (#) nell'istruzione SQL"));
            out.push_back({Token::Date, sql.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            // A -- comment runs up to the line break, which is left for the next Space token.
            out.push_back({Token::Comment, sql.mid(start, i - start)});
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) fail(QStringLiteral("Commento non chiuso nell'istruzione SQL"));
            i = end + 2;
            out.push_back({Token::Comment, sql.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == u'.')) ++i;
            // Digits and dots are gathered together first. An exponent follows only when a digit
            // comes after the e or after its sign: 1.5e-3 is one Number, while in 2ex the Number
            // stops at 2 and ex becomes a Word.
            if (i < n && (sql[i] == u'e' || sql[i] == u'E') && i + 1 < n &&
                (sql[i + 1].isDigit() || ((sql[i + 1] == u'+' || sql[i + 1] == u'-') && i + 2 < n && sql[i + 2].isDigit()))) {
                i += 2;
                while (i < n && sql[i].isDigit()) ++i;
            }
            out.push_back({Token::Number, sql.mid(start, i - start)});
        } else if (IsWordStart(c)) {
            while (i < n && IsWordPart(sql[i])) ++i;
            out.push_back({Token::Word, sql.mid(start, i - start)});
        } else {
            // Anything else is an operator: one of these pairs when the next two characters match
            // it, otherwise the single character, such as "&", "(", ",", ";", "?" or "*".
            static const char* twoChar[] = {"<>", "<=", ">=", "!=", "||", "=="};
            QString op(c);
            if (i + 1 < n) {
                QString two = sql.mid(i, 2);
                for (const char* t : twoChar)
                    if (two == QLatin1String(t)) op = two;
            }
            // Advances by one or two characters, according to the operator found.
            i += op.size();
            out.push_back({Token::Op, op});
        }
    }
    return out;
}

// Doubles the single quotes and wraps the text in single quotes, the form every dialect here reads
// as a string literal.
QString QuoteString(const QString& value) {
    QString s = value;
    s.replace(u'\'', QLatin1String("''"));
    return u'\'' + s + u'\'';
}

// Rebuilds text from tokens, putting their delimiters back. DQString tokens come out
// single-quoted, so a "..." literal always leaves as '...'.
QString Render(const Tokens& tokens) {
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::String:
        case Token::DQString: out += QuoteString(t.text); break;
        case Token::Bracket: out += u'[' + t.text + u']'; break;
        case Token::Date: out += u'#' + t.text + u'#'; break;
        default: out += t.text; break;
        }
    }
    return out;
}

// Significant tokens joined by single blanks, except around the dot of a
// qualified name.
QString RenderCompact(const Tokens& tokens) {
    QString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // No blank goes after "(" or before ")", and none on either side of ".". The significant
        // tokens of A.k = B.k therefore render as A.k = B.k.
        if (i > 0 && !tokens[i].isOp(".") && !tokens[i - 1].isOp(".") && !tokens[i - 1].isOp("(") && !tokens[i].isOp(")"))
            out += u' ';
        // Each token goes through Render so that literals get their quotes, brackets and # signs
        // back.
        out += Render({tokens[i]});
    }
    return out;
}

// Index of the next significant token at or after i, or tokens.size().
size_t NextSig(const Tokens& t, size_t i) {
    while (i < t.size() && !t[i].significant()) ++i;
    return i;
}

// For each "(" the index of the ")" that closes it, or t.size(); computed
// once so that nested groups cost one pass, not one pass per level.
std::vector<size_t> MatchParens(const Tokens& t) {
    // An unclosed parenthesis keeps t.size() as its match. A ")" with no open partner is ignored,
    // not reported.
    std::vector<size_t> match(t.size(), t.size());
    std::vector<size_t> open;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].isOp("(")) {
            open.push_back(i);
        } else if (t[i].isOp(")") && !open.empty()) {
            match[open.back()] = i;
            open.pop_back();
        }
    }
    return match;
}

// No statement the program writes comes near this; a deeper one is hostile
// or broken, and the rewrites and the engines' own parsers recurse on it.
constexpr int MaxNesting = 200;

// Throws before any rewrite runs, because RewriteConcat calls itself once per nested group. Extra
// closing parentheses never drive depth below 0.
void CheckNesting(const Tokens& t, const QString& sql) {
    int depth = 0;
    for (const Token& tok : t) {
        if (tok.isOp("(") && ++depth > MaxNesting)
            throw DatabaseError(QStringLiteral("Istruzione SQL troppo annidata: più di %1 livelli di parentesi").arg(MaxNesting), sql);
        if (tok.isOp(")") && depth > 0) --depth;
    }
}

// select [distinct] top N ... -> select [distinct] ... LIMIT N, the limit at
// the end of the select: the parenthesis that encloses it, a ";" beside it,
// or the end. One pass; the tokens are rebuilt once at the end.
void RewriteTop(Tokens& t, const QString& sql) {
    // drop marks tokens to leave out, and before[i] holds tokens to insert ahead of token i, with
    // before[n] holding those for the very end. groups is a stack with one list of pending TOP
    // counts per open parenthesis; the bottom list is the statement level.
    const size_t n = t.size();
    std::vector<bool> drop(n, false);
    std::vector<Tokens> before(n + 1);
    struct Pending {
        size_t select;
        QString count;
    };
    std::vector<std::vector<Pending>> groups(1);
    bool any = false;
    // Places each pending LIMIT ahead of the token at end, walking back over dropped tokens,
    // blanks and comments so that they stay after the limit. In "(select top 1 x from T )" the
    // LIMIT goes right after T, giving "(select x from T LIMIT 1 )".
    auto resolve = [&](std::vector<Pending>& pending, size_t end) {
        for (const Pending& p : pending) {
            // Keep trailing blanks after the limit.
            size_t insertAt = end;
            while (insertAt > p.select + 1 && (drop[insertAt - 1] || !t[insertAt - 1].significant())) --insertAt;
            before[insertAt].insert(before[insertAt].end(),
                                    {Token{Token::Space, QStringLiteral(" ")}, Token{Token::Word, QStringLiteral("LIMIT")},
                                     Token{Token::Space, QStringLiteral(" ")}, Token{Token::Number, p.count}});
        }
        pending.clear();
    };
    for (size_t i = 0; i < n; ++i) {
        if (drop[i]) continue;
        if (t[i].isOp("(")) {
            groups.emplace_back();
            continue;
        }
        if (t[i].isOp(")")) {
            resolve(groups.back(), i);
            // The bottom group is never popped here, so a stray ")" cannot empty the stack.
            if (groups.size() > 1) groups.pop_back();
            continue;
        }
        // A ";" ends a statement at the current level, so each statement of a script gets its own
        // LIMIT.
        if (t[i].isOp(";")) {
            resolve(groups.back(), i);
            continue;
        }
        if (!t[i].isWord("select")) continue;
        size_t j = NextSig(t, i + 1);
        // Example: in select distinct top 5 a from T, j lands on top and k on 5.
        if (j < n && (t[j].isWord("distinct") || t[j].isWord("all") || t[j].isWord("distinctrow"))) j = NextSig(t, j + 1);
        if (j >= n || !t[j].isWord("top")) continue;
        size_t k = NextSig(t, j + 1);
        // TOP must be followed directly by a number; a parameter or an expression there is
        // refused.
        if (k >= n || t[k].kind != Token::Number) throw DatabaseError(QStringLiteral("TOP senza numero nell'istruzione SQL"), sql);
        size_t after = NextSig(t, k + 1);
        if (after < n && t[after].isWord("percent"))
            throw DatabaseError(QStringLiteral("TOP ... PERCENT non è supportato"), sql);
        // Removes top, the count and one blank after the count: select top 5 a from T becomes
        // select a from T, and " LIMIT 5" is added at the end later.
        size_t eraseEnd = k + 1;
        if (eraseEnd < n && t[eraseEnd].kind == Token::Space) ++eraseEnd;
        for (size_t d = j; d < eraseEnd; ++d) drop[d] = true;
        groups.back().push_back({i, t[k].text});
        any = true;
    }
    // Statements without TOP keep their tokens untouched.
    if (!any) return;
    // Groups still open at the end, which are the statement level and any unclosed parentheses,
    // take their limits at the very end of the tokens.
    while (!groups.empty()) {
        resolve(groups.back(), n);
        groups.pop_back();
    }
    Tokens out;
    out.reserve(n + 8);
    // The step with i == n only flushes before[n], the additions placed after the last token.
    for (size_t i = 0; i <= n; ++i) {
        out.insert(out.end(), before[i].begin(), before[i].end());
        if (i < n && !drop[i]) out.push_back(std::move(t[i]));
    }
    t = std::move(out);
}

// Makes token-by-token replacements that leave the statement's structure alone: date literals,
// double-quoted strings, true/false, @@identity, == and the Jet forms delete * from and delete T.*
// from.
void RewriteSimple(Tokens& t, const QString& sql, JetSql::Dialect dialect) {
    const bool server = dialect == JetSql::Dialect::PostgreSQL;
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        if (tok.kind == Token::Date) {
            // The date text must parse, or the statement is refused. The server gets a TIMESTAMP
            // literal, and the other dialect gets the canonical text as a plain string.
            QDateTime dt = ParseJetDateLiteral(tok.text);
            if (!dt.isValid()) throw DatabaseError(QStringLiteral("Data non valida #%1#").arg(tok.text), sql);
            if (server) tok = {Token::Word, QStringLiteral("TIMESTAMP ") + QuoteString(CanonicalDateText(dt))};
            else tok = {Token::String, CanonicalDateText(dt)};
        } else if (tok.kind == Token::DQString) {
            tok.kind = Token::String;
        } else if (tok.kind == Token::Word) {
            // A qualified name part (T.true) is an identifier, not a literal.
            bool qualified = i > 0 && t[i - 1].isOp(".");
            // true and false become 1 and 0, matching the DEFAULT 0 that NativeColumnType gives
            // yes/no columns. T.true stays a name.
            if (!qualified && tok.isWord("true")) tok = {Token::Number, QStringLiteral("1")};
            else if (!qualified && tok.isWord("false")) tok = {Token::Number, QStringLiteral("0")};
            else if (tok.isWord("@@identity")) tok = {Token::Word, server ? QStringLiteral("lastval()") : QStringLiteral("last_insert_rowid()")};
            else if (tok.isWord("delete")) {
                // delete * from / delete T.* from
                size_t j = NextSig(t, i + 1);
                // delete * from T: the star and one blank after it are erased, giving delete from
                // T.
                if (j < t.size() && t[j].isOp("*")) {
                    t.erase(t.begin() + j, t.begin() + std::min(t.size(), j + (j + 1 < t.size() && t[j + 1].kind == Token::Space ? 2 : 1)));
                } else if (j < t.size() && (t[j].kind == Token::Word || t[j].kind == Token::Bracket)) {
                    size_t dot = NextSig(t, j + 1);
                    size_t star = dot < t.size() ? NextSig(t, dot + 1) : t.size();
                    // delete T.* from T: everything from T up to from is removed, giving delete
                    // from T. Other forms of delete are left as written.
                    if (dot < t.size() && t[dot].isOp(".") && star < t.size() && t[star].isOp("*")) {
                        size_t from = NextSig(t, star + 1);
                        if (from < t.size() && t[from].isWord("from")) t.erase(t.begin() + j, t.begin() + from);
                    }
                }
            }
        } else if (tok.isOp("==")) {
            tok.text = QStringLiteral("=");
        }
    }
}

// Tokens that end an operand of "&": everything that binds looser than it.
bool EndsConcatOperand(const Token& tok) {
    // Decides where an operand of "&" stops. Comparisons, commas, semicolons and the clause and
    // predicate keywords end it. Operators not listed here, such as "+", and all other words stay
    // inside the operand.
    static const char* ops[] = {"=", "<>", "<", ">", "<=", ">=", "!=", ",", ";"};
    static const char* words[] = {"and",   "or",    "not",  "select", "distinct", "distinctrow", "all",   "top",
                                  "from",  "where", "group", "order", "by",       "having",      "as",    "on",
                                  "join",  "inner", "left", "right",  "outer",    "union",       "set",   "values",
                                  "into",  "like",  "is",   "in",     "between",  "case",        "when",  "then",
                                  "else",  "end",   "asc",  "desc",   "limit",    "update",      "delete", "insert",
                                  "escape", "exists"};
    if (tok.kind == Token::Op) {
        for (const char* o : ops)
            if (tok.isOp(o)) return true;
        return false;
    }
    for (const char* w : words)
        if (tok.isWord(w)) return true;
    return false;
}

// Copies the tokens without leading and trailing Space tokens; comments are kept.
Tokens Trimmed(const Tokens& t) {
    size_t b = 0, e = t.size();
    while (b < e && t[b].kind == Token::Space) ++b;
    while (e > b && t[e - 1].kind == Token::Space) --e;
    return Tokens(t.begin() + b, t.begin() + e);
}

// a & b & c -> JetConcat(a, b, c): Jet's "&" takes Null as empty text and
// binds looser than "+" and the other arithmetic, tighter than comparisons.
// amps[i]: how many "&" come before token i, so that a group without one is
// copied as it is instead of rewritten level by level.
Tokens RewriteConcat(const Tokens& t, const std::vector<size_t>& match, const std::vector<int>& amps, size_t begin, size_t end,
                     JetSql::Dialect dialect) {
    // out collects the result, current is the operand being read, and operands holds the operands
    // already closed by an "&". A stretch without any "&" is copied to out unchanged.
    Tokens out, current;
    std::vector<Tokens> operands;
    // Closes a concatenation when a token ends the operands or when the range ends. For x = a & b,
    // "=" flushes x as plain text; at the end the blank before a is kept outside, giving x =
    // JetConcat(a, b).
    auto flush = [&] {
        if (operands.empty()) {
            out.insert(out.end(), current.begin(), current.end());
        } else {
            operands.push_back(current);
            // Blanks around the whole expression stay where they were.
            size_t lead = 0;
            while (lead < operands.front().size() && operands.front()[lead].kind == Token::Space) out.push_back(operands.front()[lead++]);
            // Blanks at the end of the last operand move after the call, so the space between a &
            // b and a following where is kept.
            Tokens trail;
            for (size_t k = operands.back().size(); k > 0 && operands.back()[k - 1].kind == Token::Space; --k)
                trail.insert(trail.begin(), operands.back()[k - 1]);
            auto arguments = [&] {
                for (size_t k = 0; k < operands.size(); ++k) {
                    if (k) out.push_back({Token::Op, QStringLiteral(",")}), out.push_back({Token::Space, QStringLiteral(" ")});
                    const Tokens operand = Trimmed(operands[k]);
                    out.insert(out.end(), operand.begin(), operand.end());
                }
            };
            // The server form builds an array of the parts cast to text. It returns Null when
            // num_nonnulls finds no non-Null part, and otherwise joins the parts with
            // array_to_string, which skips the Null elements.
            if (dialect == JetSql::Dialect::PostgreSQL) {
                // Null only when every part is Null, else the parts with Null
                // as empty text. Each part is written once: repeating them
                // (once to count the Nulls, once to join) doubled the text at
                // every nested "&", exponentially.
                out.push_back({Token::Word, QStringLiteral("(SELECT CASE WHEN num_nonnulls(VARIADIC jet_concat.parts) = 0 THEN NULL "
                                                           "ELSE array_to_string(jet_concat.parts, '') END FROM (SELECT ARRAY[")});
                for (size_t k = 0; k < operands.size(); ++k) {
                    // Each operand is wrapped in CAST(... AS text) so that numbers and dates are
                    // joined as text.
                    out.push_back({Token::Word, k ? QStringLiteral(", CAST(") : QStringLiteral("CAST(")});
                    const Tokens operand = Trimmed(operands[k]);
                    out.insert(out.end(), operand.begin(), operand.end());
                    out.push_back({Token::Word, QStringLiteral(" AS text)")});
                }
                out.push_back({Token::Word, QStringLiteral("]) AS jet_concat(parts))")});
            } else {
                // The other dialect gets a call to JetConcat, with the trimmed operands as its
                // arguments, separated by a comma and one blank.
                out.push_back({Token::Word, QStringLiteral("JetConcat")});
                out.push_back({Token::Op, QStringLiteral("(")});
                arguments();
                out.push_back({Token::Op, QStringLiteral(")")});
            }
            out.insert(out.end(), trail.begin(), trail.end());
        }
        operands.clear();
        current.clear();
    };
    bool afterTop = false;
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t[i];
        // A parenthesised group counts as one piece of the current operand. When amps shows no "&"
        // inside it, the group is copied unchanged; otherwise its inside is rewritten on its own,
        // so (a & b) + 1 gives (JetConcat(a, b)) + 1.
        if (tok.isOp("(")) {
            // match[i] is t.size() for an unclosed parenthesis; min keeps the group inside this
            // range.
            const size_t j = std::min(match[i], end);
            current.push_back(tok);
            if (amps[j] == amps[i + 1]) {
                current.insert(current.end(), t.begin() + i + 1, t.begin() + j);
            } else {
                const Tokens inner = RewriteConcat(t, match, amps, i + 1, j, dialect);
                current.insert(current.end(), inner.begin(), inner.end());
            }
            // An unclosed group has no ")" to add; i then moves past everything the group read.
            if (j < end) current.push_back(t[j]);
            i = j;
            afterTop = false;
        } else if (tok.isOp("&")) {
            operands.push_back(current);
            current.clear();
        } else if (EndsConcatOperand(tok) || (afterTop && tok.kind == Token::Number)) {
            flush();
            out.push_back(tok);
            afterTop = tok.isWord("top");
        } else {
            current.push_back(tok);
            // Blanks and comments between top and its count leave afterTop set.
            if (tok.significant()) afterTop = false;
        }
    }
    flush();
    return out;
}

// Compares a table or alias name without regard to case, accepting both T and [T].
bool SameName(const Token& tok, const QString& name) {
    return (tok.kind == Token::Word || tok.kind == Token::Bracket) && tok.text.compare(name, Qt::CaseInsensitive) == 0;
}

// UPDATE A INNER JOIN B ON c SET A.x = B.y WHERE w
//   -> UPDATE A SET x = B.y FROM B WHERE (c) AND (w)
void RewriteUpdateJoin(Tokens& t, const QString& sql) {
    // Only statements that begin with update and have a join before their top-level set are
    // rewritten; all others return unchanged. Depth is tracked so that a set inside parentheses is
    // not taken for the statement's SET.
    size_t u = NextSig(t, 0);
    if (u >= t.size() || !t[u].isWord("update")) return;
    size_t setPos = t.size();
    bool hasJoin = false;
    int depth = 0;
    for (size_t i = u + 1; i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        else if (t[i].isOp(")")) --depth;
        else if (t[i].isWord("join")) hasJoin = true;
        else if (depth == 0 && t[i].isWord("set")) {
            setPos = i;
            break;
        }
    }
    if (!hasJoin) return;
    if (setPos == t.size()) throw DatabaseError(QStringLiteral("UPDATE senza SET"), sql);

    auto fail = [&](const char* why) { throw DatabaseError(QString::fromUtf8(why), sql); };

    // Significant tokens of the join chain.
    Tokens chain;
    // Blanks and comments are dropped from the chain, which is why the ON conditions are later
    // rendered with RenderCompact.
    for (size_t i = u + 1; i < setPos; ++i)
        if (t[i].significant()) chain.push_back(t[i]);

    struct TableRef {
        QString name, alias;
    };
    std::vector<TableRef> tables;
    std::vector<Tokens> conditions;
    size_t p = 0;
    // Reads one table. Opening parentheses of the join nesting are skipped, then a name, an
    // optional as, and an alias unless the next word is a join keyword or on. Closing parentheses
    // after the table are skipped too.
    auto readTable = [&]() {
        while (p < chain.size() && chain[p].isOp("(")) ++p;
        if (p >= chain.size() || (chain[p].kind != Token::Word && chain[p].kind != Token::Bracket))
            fail("UPDATE con JOIN: nome di tabella atteso");
        TableRef ref{chain[p].text, {}};
        ++p;
        if (p < chain.size() && chain[p].isWord("as")) ++p;
        if (p < chain.size() && (chain[p].kind == Token::Word || chain[p].kind == Token::Bracket) &&
            !chain[p].isWord("inner") && !chain[p].isWord("left") && !chain[p].isWord("right") &&
            !chain[p].isWord("join") && !chain[p].isWord("on")) {
            ref.alias = chain[p].text;
            ++p;
        }
        while (p < chain.size() && chain[p].isOp(")")) ++p;
        tables.push_back(ref);
    };
    readTable();
    while (p < chain.size()) {
        // Only inner joins are turned into a FROM list; left, right and outer raise an error.
        if (chain[p].isWord("left") || chain[p].isWord("right") || chain[p].isWord("outer"))
            fail("UPDATE con LEFT/RIGHT JOIN non è supportato");
        if (chain[p].isWord("inner")) ++p;
        if (p >= chain.size() || !chain[p].isWord("join")) fail("UPDATE con JOIN: JOIN atteso");
        ++p;
        readTable();
        if (p >= chain.size() || !chain[p].isWord("on")) fail("UPDATE con JOIN: ON atteso");
        ++p;
        Tokens cond;
        int d = 0;
        // A condition runs until the next join keyword at its own depth 0. For example, A.k = B.k
        // ) INNER JOIN C ... stops before INNER.
        while (p < chain.size()) {
            if (d <= 0 && (chain[p].isWord("inner") || chain[p].isWord("left") || chain[p].isWord("right") ||
                           chain[p].isWord("join")))
                break;
            if (chain[p].isOp("(")) ++d;
            if (chain[p].isOp(")")) --d;
            cond.push_back(chain[p]);
            ++p;
        }
        // Drop closing parentheses that belong to the join nesting, not to the condition.
        int balance = 0;
        // Example: in (A INNER JOIN B ON A.k = B.k) INNER JOIN C ON ..., the first condition ends
        // with a ")" that closes the join group. Its balance is -1, so that one ")" is removed and
        // A.k = B.k remains.
        for (const Token& c : cond) balance += c.isOp("(") ? 1 : c.isOp(")") ? -1 : 0;
        while (balance < 0 && !cond.empty() && cond.back().isOp(")")) {
            cond.pop_back();
            ++balance;
        }
        if (cond.empty()) fail("UPDATE con JOIN: condizione ON vuota");
        conditions.push_back(cond);
    }

    // The first table of the chain is the one updated; every later table goes into FROM.
    const TableRef target = tables.front();
    auto isTarget = [&](const Token& tok) {
        return SameName(tok, target.name) || (!target.alias.isEmpty() && SameName(tok, target.alias));
    };

    // SET list up to WHERE at depth 0.
    size_t wherePos = t.size();
    depth = 0;
    // The SET list ends at the first where outside parentheses, so a where inside a subquery in
    // the SET stays part of it.
    for (size_t i = setPos + 1; i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        else if (t[i].isOp(")")) --depth;
        else if (depth == 0 && t[i].isWord("where")) {
            wherePos = i;
            break;
        }
    }
    Tokens assignments(t.begin() + setPos + 1, t.begin() + wherePos);
    // Unqualify the assigned columns: at the start and after each top-level comma.
    Tokens setList;
    bool atTarget = true;
    depth = 0;
    // atTarget is true at the start of each assignment. A qualified column there must name the
    // target table or its alias, and it loses its qualifier: A.x = B.y becomes x = B.y.
    for (size_t i = 0; i < assignments.size(); ++i) {
        const Token& tok = assignments[i];
        if (atTarget && tok.significant()) {
            size_t dot = NextSig(assignments, i + 1);
            size_t col = dot < assignments.size() ? NextSig(assignments, dot + 1) : assignments.size();
            if (dot < assignments.size() && assignments[dot].isOp(".") && col < assignments.size()) {
                if (!isTarget(tok)) fail("UPDATE con JOIN: si può assegnare solo la tabella aggiornata");
                setList.push_back(assignments[col]);
                i = col;
            } else {
                setList.push_back(tok);
            }
            atTarget = false;
            continue;
        }
        if (tok.isOp("(")) ++depth;
        if (tok.isOp(")")) --depth;
        if (depth == 0 && tok.isOp(",")) atTarget = true;
        setList.push_back(tok);
    }
    // whereTail is empty when the statement has no WHERE.
    Tokens whereTail(wherePos < t.size() ? t.begin() + wherePos + 1 : t.end(), t.end());
    // A trailing ";" stays at the very end.
    bool semicolon = false;
    // Trailing blanks, comments and ";" are stripped from both parts. A ";" found in either part
    // is put back once, after the whole statement.
    while (!whereTail.empty() && (!whereTail.back().significant() || whereTail.back().isOp(";"))) {
        if (whereTail.back().isOp(";")) semicolon = true;
        whereTail.pop_back();
    }
    while (!setList.empty() && (!setList.back().significant() || setList.back().isOp(";"))) {
        if (setList.back().isOp(";")) semicolon = true;
        setList.pop_back();
    }

    // Names are always bracketed here. The new text is tokenized again at the end, so they become
    // Bracket tokens for the later passes.
    auto tableText = [](const TableRef& r) {
        return u'[' + r.name + u']' + (r.alias.isEmpty() ? QString() : QStringLiteral(" AS [") + r.alias + u']');
    };
    // Example: UPDATE A INNER JOIN B ON A.k = B.k SET A.x = B.y WHERE B.z > 0 becomes UPDATE [A]
    // SET x = B.y FROM [B] WHERE (A.k = B.k) AND (B.z > 0).
    QString out = QStringLiteral("UPDATE ") + tableText(target) + QStringLiteral(" SET ") + Render(setList).trimmed() +
                  QStringLiteral(" FROM ");
    for (size_t i = 1; i < tables.size(); ++i) {
        if (i > 1) out += QStringLiteral(", ");
        out += tableText(tables[i]);
    }
    out += QStringLiteral(" WHERE ");
    for (size_t i = 0; i < conditions.size(); ++i) {
        if (i > 0) out += QStringLiteral(" AND ");
        out += u'(' + RenderCompact(conditions[i]) + u')';
    }
    if (!whereTail.empty()) out += QStringLiteral(" AND (") + Render(whereTail).trimmed() + u')';
    if (semicolon) out += u';';
    // Retokenizing hands the later passes (TOP, definitions, server names) a token list as if the
    // statement had been written in this form.
    t = Tokenize(out);
}


// Jet column types in CREATE TABLE / ALTER TABLE ... ADD, as the storage
// conventions of the archive declare them.
QString NativeColumnType(const QString& jetType, bool& isCounter, JetSql::Dialect dialect) {
    // Matches the type name in upper case against fixed lists. isCounter reports a COUNTER or
    // AUTOINCREMENT column, whose native type already declares the key. An unknown type returns an
    // empty string, and the caller then leaves the definition as written.
    const QString t = jetType.toUpper();
    const bool server = dialect == JetSql::Dialect::PostgreSQL;
    isCounter = false;
    if (t == QLatin1String("COUNTER") || t == QLatin1String("AUTOINCREMENT")) {
        isCounter = true;
        return server ? QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    static const QStringList text = {"TEXT", "VARCHAR", "CHAR", "CHARACTER", "MEMO", "LONGTEXT", "STRING", "NTEXT", "NVARCHAR", "NCHAR", "LONGCHAR"};
    static const QStringList integer = {"LONG", "INTEGER", "INT", "SHORT", "SMALLINT", "BYTE", "TINYINT", "INTEGER4", "INTEGER2"};
    static const QStringList boolean = {"YESNO", "BIT", "LOGICAL", "BOOLEAN", "LOGICAL1"};
    static const QStringList date = {"DATETIME", "DATE", "TIME", "TIMESTAMP"};
    static const QStringList currency = {"CURRENCY", "MONEY"};
    static const QStringList real = {"DOUBLE", "FLOAT", "SINGLE", "REAL", "NUMERIC", "DECIMAL", "FLOAT8", "FLOAT4", "NUMBER"};
    static const QStringList blob = {"LONGBINARY", "OLEOBJECT", "IMAGE", "BINARY", "VARBINARY", "GENERAL"};
    // Server types: text compares without regard to case through citext, yes/no uses the yesno
    // domain that serverSchema creates, and currency keeps four decimals in numeric(19,4).
    if (server) {
        if (text.contains(t)) return QStringLiteral("citext");
        if (integer.contains(t)) return QStringLiteral("bigint");
        if (boolean.contains(t)) return QStringLiteral("yesno NOT NULL DEFAULT 0");
        if (date.contains(t)) return QStringLiteral("timestamp(0)");
        if (currency.contains(t)) return QStringLiteral("numeric(19,4)");
        if (real.contains(t)) return QStringLiteral("double precision");
        if (blob.contains(t)) return QStringLiteral("bytea");
        return {};
    }
    // The other dialect maps the same kinds of type; COLLATE NOCASE makes text comparisons ignore
    // letter case.
    if (text.contains(t)) return QStringLiteral("TEXT COLLATE NOCASE");
    if (integer.contains(t)) return QStringLiteral("INTEGER");
    if (boolean.contains(t)) return QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
    if (date.contains(t)) return QStringLiteral("DATETIME");
    if (currency.contains(t)) return QStringLiteral("CURRENCY");
    if (real.contains(t)) return QStringLiteral("REAL");
    if (blob.contains(t)) return QStringLiteral("BLOB");
    return {};
}

// Rewrites one column definition (tokens from its name to its end).
Tokens RewriteColumnDefinition(const Tokens& def, JetSql::Dialect dialect) {
    // name and type are the first two significant tokens. A definition whose second token is not a
    // Word, or whose type is unknown, is returned unchanged.
    size_t name = NextSig(def, 0);
    size_t type = name < def.size() ? NextSig(def, name + 1) : def.size();
    if (type >= def.size() || def[type].kind != Token::Word) return def;
    bool counter = false;
    const QString native = NativeColumnType(def[type].text, counter, dialect);
    if (native.isEmpty()) return def;
    // A size or precision after the type, e.g. TEXT(50), DECIMAL(10,2), COUNTER(1,1).
    size_t after = NextSig(def, type + 1);
    // The group is skipped up to its first ")", which drops the size: TEXT(50) becomes citext or
    // TEXT COLLATE NOCASE. Without a group, after is the token right after the type, so the blanks
    // that follow it are kept.
    if (after < def.size() && def[after].isOp("(")) {
        while (after < def.size() && !def[after].isOp(")")) ++after;
        if (after < def.size()) ++after;
    } else {
        after = type + 1;
    }
    Tokens out(def.begin(), def.begin() + type);
    out.push_back({Token::Word, native});
    Tokens rest(def.begin() + after, def.end());
    // Only the first significant token after the type is checked. A PRIMARY KEY there, or a
    // CONSTRAINT name PRIMARY KEY, is erased together with the blanks before it, so ID COUNTER
    // PRIMARY KEY keeps only ID and the counter type.
    if (counter) {
        // The counter is the key already: drop a key clause that follows it.
        for (size_t i = 0; i < rest.size(); ++i) {
            size_t j = i;
            if (!rest[j].significant()) continue;
            size_t k = j;
            if (rest[k].isWord("constraint")) {
                k = NextSig(rest, k + 1);           // constraint name
                k = k < rest.size() ? NextSig(rest, k + 1) : k;
            }
            if (k < rest.size() && rest[k].isWord("primary")) {
                size_t key = NextSig(rest, k + 1);
                // Blanks before the clause go with it.
                if (key < rest.size() && rest[key].isWord("key")) rest.erase(rest.begin(), rest.begin() + key + 1);
            }
            break;
        }
    }
    // A yes/no column's NOT NULL DEFAULT 0 is already written.
    bool nativeNotNull = native.contains(QLatin1String("NOT NULL"));
    // When the native type already says NOT NULL, the column's own NOT NULL is removed once. For
    // example, Active YESNO NOT NULL DEFAULT 1 becomes Active BOOLEAN NOT NULL DEFAULT 1, with
    // blanks left where NOT NULL was.
    if (nativeNotNull) {
        for (size_t i = 0; i + 2 < rest.size(); ++i) {
            if (rest[i].isWord("not")) {
                size_t n = NextSig(rest, i + 1);
                if (n < rest.size() && rest[n].isWord("null")) {
                    rest.erase(rest.begin() + i, rest.begin() + n + 1);
                    break;
                }
            }
        }
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i].isWord("default")) {
                size_t v = NextSig(rest, i + 1);
                if (v < rest.size()) {
                    // Keeps the text before " NOT NULL" and appends " NOT NULL", which drops the
                    // native DEFAULT 0 so that the column's own default stands: yesno NOT NULL
                    // DEFAULT 0 becomes yesno NOT NULL.
                    out.back().text = native.left(native.indexOf(QLatin1String(" NOT NULL"))) + QStringLiteral(" NOT NULL");
                    break;
                }
            }
        }
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Handles only CREATE TABLE and ALTER TABLE ... ADD; every other statement, ALTER ... DROP
// included, is left alone.
void RewriteDefinitions(Tokens& t, JetSql::Dialect dialect) {
    size_t first = NextSig(t, 0);
    if (first >= t.size()) return;
    size_t second = NextSig(t, first + 1);
    if (second >= t.size() || !t[second].isWord("table")) return;
    if (t[first].isWord("create")) {
        // The column list: the outermost parentheses after the table name.
        size_t open = second;
        while (open < t.size() && !t[open].isOp("(")) ++open;
        if (open >= t.size()) return;
        // Everything up to and including the list's "(" is copied. Each item between depth-0
        // commas is then rewritten on its own.
        Tokens out(t.begin(), t.begin() + open + 1);
        Tokens item;
        int depth = 0;
        size_t i = open + 1;
        auto flush = [&] {
            size_t head = NextSig(item, 0);
            // Table constraints (those starting with constraint, primary, unique, foreign or
            // check) are copied as they are; every other item is treated as a column definition.
            const bool constraint = head < item.size() &&
                                    (item[head].isWord("constraint") || item[head].isWord("primary") ||
                                     item[head].isWord("unique") || item[head].isWord("foreign") || item[head].isWord("check"));
            Tokens rewritten = constraint ? item : RewriteColumnDefinition(item, dialect);
            out.insert(out.end(), rewritten.begin(), rewritten.end());
            item.clear();
        };
        for (; i < t.size(); ++i) {
            if (t[i].isOp("(")) ++depth;
            // A ")" at depth 0 closes the column list. The loop stops on it, and the rest of the
            // statement is copied after the last item.
            if (t[i].isOp(")")) {
                if (depth == 0) break;
                --depth;
            }
            if (depth == 0 && t[i].isOp(",")) {
                flush();
                out.push_back(t[i]);
                continue;
            }
            item.push_back(t[i]);
        }
        flush();
        // When the list is never closed, i equals t.size() and nothing more is copied.
        out.insert(out.end(), t.begin() + std::min(i, t.size()), t.end());
        t = out;
    } else if (t[first].isWord("alter")) {
        // ALTER TABLE name ADD [COLUMN] definition
        size_t name = NextSig(t, second + 1);
        size_t add = name < t.size() ? NextSig(t, name + 1) : t.size();
        if (add >= t.size() || !t[add].isWord("add")) return;
        size_t def = NextSig(t, add + 1);
        if (def < t.size() && t[def].isWord("column")) def = NextSig(t, def + 1);
        // ALTER TABLE T ADD CONSTRAINT ... and ADD PRIMARY KEY ... are not columns and are kept as
        // written.
        if (def >= t.size() || t[def].isWord("constraint") || t[def].isWord("primary")) return;
        // The definition runs to the end of the statement, so a trailing ";" becomes part of it.
        Tokens column(t.begin() + def, t.end());
        Tokens rewritten = RewriteColumnDefinition(column, dialect);
        t.erase(t.begin() + def, t.end());
        t.insert(t.end(), rewritten.begin(), rewritten.end());
    }
}


// Builds a server identifier: lower case, wrapped in double quotes with any inner quotes doubled,
// so [Order Date] becomes "order date".
QString ServerName(const QString& name) {
    QString n = name.toLower();
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

// Nulls sort first as on the file engine (the server puts them last).
// The additions are collected and the tokens rebuilt once: an insert while
// walking would move the tokens under the walk.
void RewriteNullOrder(Tokens& t) {
    // after[i] holds the clause to add behind token i. Example: order by a, b desc becomes order
    // by a NULLS FIRST, b desc NULLS LAST. An item that already gives its own nulls clause is left
    // as it is.
    std::vector<const char*> after(t.size(), nullptr);
    bool any = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("order")) continue;
        const size_t by = NextSig(t, i + 1);
        if (by >= t.size() || !t[by].isWord("by")) continue;
        int depth = 0;
        bool descending = false, given = false;
        size_t last = by;  // the last significant token of the current item
        // Called at each top-level comma and at the end of the list. last is the item's final
        // significant token, so the clause lands before the comma.
        auto close = [&] {
            if (!given) {
                after[last] = descending ? " NULLS LAST" : " NULLS FIRST";
                any = true;
            }
            descending = given = false;
        };
        size_t k = by + 1;
        for (; k < t.size(); ++k) {
            const Token& tok = t[k];
            if (!tok.significant()) continue;
            if (tok.isOp("(")) ++depth;
            else if (tok.isOp(")")) {
                // A ")" at depth 0 closes a subquery that holds the order by, so the list ends
                // there.
                if (depth == 0) break;
                --depth;
            } else if (depth == 0) {
                if (tok.isOp(",")) {
                    close();
                    last = k;
                    continue;
                }
                if (tok.isOp(";") || tok.isWord("limit") || tok.isWord("union") || tok.isWord("offset")) break;
                if (tok.isWord("desc")) descending = true;
                if (tok.isWord("nulls")) given = true;
            }
            last = k;
        }
        // last > by means the list had at least one token; an empty order by adds nothing.
        if (last > by) close();
        // The walk resumes after by, so each later order by in the statement, such as one in
        // another subquery, is handled on its own.
        i = by;
    }
    if (!any) return;
    Tokens out;
    out.reserve(t.size() + 8);
    for (size_t i = 0; i < t.size(); ++i) {
        out.push_back(std::move(t[i]));
        if (after[i]) out.push_back(Token{Token::Word, QString::fromLatin1(after[i])});
    }
    t = std::move(out);
}

// Where the left operand of the "like" at index like begins, when it is a
// name, a qualified name or a parenthesised or called expression; npos
// otherwise (a literal is text already).
size_t LikeOperandStart(const Tokens& t, const std::vector<size_t>& openOf, size_t like) {
    // Returns the index of the previous significant token, or npos at the start.
    auto prevSig = [&](size_t i) -> size_t {
        while (i > 0) {
            --i;
            if (t[i].significant()) return i;
        }
        return std::string::npos;
    };
    // A word the rewrites wrote (a whole expression's end) is no name.
    auto isName = [&](size_t i) {
        if (t[i].kind == Token::Bracket) return true;
        // A Word counts as a name only when every character could belong to a word. This rules out
        // the long expression texts that RewriteConcat writes as a single Word.
        if (t[i].kind != Token::Word || t[i].text.isEmpty() || !IsWordStart(t[i].text[0])) return false;
        for (QChar c : t[i].text)
            if (!IsWordPart(c)) return false;
        return true;
    };
    size_t p = prevSig(like);
    // In a not like b, the operand is whatever comes before not.
    if (p != std::string::npos && t[p].isWord("not")) p = prevSig(p);
    if (p == std::string::npos) return p;
    // When the operand ends in ")", it starts at the function name if one precedes the group, as
    // in ucase(x) like ?, and otherwise at the "(". An unmatched ")" gives npos.
    if (t[p].isOp(")")) {
        const size_t open = openOf[p];
        if (open >= t.size()) return std::string::npos;
        const size_t name = prevSig(open);
        const bool called = name != std::string::npos && isName(name) && t[name].kind == Token::Word && !EndsConcatOperand(t[name]);
        return called ? name : open;
    }
    // Keywords, null and literals are not operands to cast. A qualified name is walked back over
    // each ".", so T.name like 'a%' starts at T.
    if (!isName(p) || EndsConcatOperand(t[p]) || t[p].isWord("null")) return std::string::npos;
    size_t start = p;
    // a.b.c
    for (size_t dot = prevSig(start); dot != std::string::npos && t[dot].isOp(".");) {
        const size_t q = prevSig(dot);
        if (q == std::string::npos || !isName(q)) break;
        start = q;
        dot = prevSig(start);
    }
    return start;
}

// The server's spelling of what the file engine reads through its own
// functions: names in lower case, "?" numbered, like without regard to
// case and without an escape character, Jet's functions in the server's terms.
// Tokens are only replaced in place; what is added goes into before/after
// and the tokens are rebuilt once at the end, so no reference into t is
// ever held across a change of its size.
void RewriteForServer(Tokens& t, const QString& sql) {
    auto word = [](const QString& text) { return Token{Token::Word, text}; };
    // match and openOf pair the parentheses in both directions: match from "(" to ")", and openOf
    // from ")" to "(".
    const std::vector<size_t> match = MatchParens(t);
    std::vector<size_t> openOf(t.size(), t.size());
    for (size_t i = 0; i < t.size(); ++i)
        if (match[i] < t.size()) openOf[match[i]] = i;
    // Whether a group has a "," of its own (not one of a group inside it).
    std::vector<bool> hasComma(t.size(), false);
    {
        // hasComma marks each group that holds a comma of its own, so that nz(x) can be told apart
        // from nz(x, y).
        std::vector<size_t> open;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].isOp("(")) open.push_back(i);
            else if (t[i].isOp(")") && !open.empty()) open.pop_back();
            else if (t[i].isOp(",") && !open.empty()) hasComma[open.back()] = true;
        }
    }
    // Text to put before and after a token. At the rebuild, each is inserted as a single Word
    // token.
    std::vector<QString> before(t.size()), after(t.size());
    bool added = false;
    // A number or date compared as its text, as on the file engine; citext
    // keeps a text column's comparison without regard to case. Found before
    // anything is rewritten, on the statement's own tokens.
    for (size_t i = 0; i < t.size(); ++i) {
        // Example: T.name like 'a%' ends as CAST(t.name AS citext) ilike 'a%' ESCAPE ''. The
        // closing text goes after the operand's last token, ahead of any blanks or not, so x not
        // like ... gives CAST(x AS citext) not ilike ....
        if (!t[i].isWord("like")) continue;
        const size_t operand = LikeOperandStart(t, openOf, i);
        if (operand == std::string::npos) continue;
        size_t last = i;
        while (last > operand && (!t[last - 1].significant() || t[last - 1].isWord("not"))) --last;
        before[operand].prepend(QStringLiteral("CAST("));
        after[last - 1] += QStringLiteral(" AS citext)");
        added = true;
    }
    // Each "?" becomes $1, $2 and so on, in order of appearance; parameterCount counts the same
    // tokens.
    int parameter = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        // Bracketed names become quoted lower-case identifiers through ServerName.
        if (tok.kind == Token::Bracket) {
            tok = word(ServerName(tok.text));
            continue;
        }
        if (tok.isOp("?")) {
            tok = word(u'$' + QString::number(++parameter));
            continue;
        }
        if (tok.kind != Token::Word) continue;
        const size_t next = NextSig(t, i + 1);
        // A word before "(" is a function call, unless it follows a "." and is therefore a
        // qualified column.
        const bool call = next < t.size() && t[next].isOp("(") && !(i > 0 && t[i - 1].isOp("."));
        if (tok.isWord("like")) {
            tok.text = QStringLiteral("ilike");
            // A literal or parameter pattern: no escape character, as on the file engine.
            const size_t pattern = next;
            const size_t afterPattern = pattern < t.size() ? NextSig(t, pattern + 1) : t.size();
            if (pattern < t.size() && (t[pattern].kind == Token::String || t[pattern].isOp("?")) &&
                !(afterPattern < t.size() && t[afterPattern].isWord("escape"))) {
                after[pattern] += QStringLiteral(" ESCAPE ''");
                added = true;
            }
            continue;
        }
        if (tok.isWord("is")) {
            // "a IS b" compares with Nulls equal on the file engine.
            size_t k = next;
            // a IS b becomes a IS NOT DISTINCT FROM b, and a IS NOT b becomes a IS DISTINCT FROM
            // b, with the not token blanked out. IS NULL, TRUE, FALSE, DISTINCT and UNKNOWN keep
            // their own meaning.
            const bool negated = k < t.size() && t[k].isWord("not");
            if (negated) k = NextSig(t, k + 1);
            static const char* kept[] = {"null", "true", "false", "distinct", "unknown"};
            bool plain = false;
            for (const char* w : kept) plain = plain || (k < t.size() && t[k].isWord(w));
            if (!plain && k < t.size()) {
                tok.text = negated ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("IS NOT DISTINCT FROM");
                if (negated) t[next] = {Token::Space, QString()};
            }
        } else if (call) {
            const size_t close = match[next];
            // A call whose "(" is never closed is refused here, because the replacements below
            // write over its ")".
            if (close >= t.size()) throw DatabaseError(QStringLiteral("Parentesi non chiusa nell'istruzione SQL"), sql);
            const bool noArguments = NextSig(t, next + 1) == close;
            static const char* renamed[][2] = {{"ucase", "upper"}, {"lcase", "lower"}, {"len", "length"}};
            static const char* parts[] = {"year", "month", "day", "hour", "minute", "second"};
            bool done = false;
            // Renamed functions keep their arguments: ucase(x) becomes upper(x).
            for (const auto& r : renamed)
                if (tok.isWord(r[0])) tok.text = QString::fromLatin1(r[1]), done = true;
            // year(d) becomes CAST(EXTRACT(YEAR FROM (d)) AS integer). The word takes the front
            // text, the original "(" stays, and the ")" is replaced by the closing text.
            for (const char* part : parts) {
                if (done || !tok.isWord(part)) continue;
                tok.text = QStringLiteral("CAST(EXTRACT(%1 FROM ").arg(QString::fromLatin1(part).toUpper());
                t[close] = word(QStringLiteral(")) AS integer)"));
                done = true;
            }
            if (done) continue;
            if (tok.isWord("nz")) {
                // Nz(x) is x, or 0 for Null.
                tok.text = QStringLiteral("coalesce");
                // nz(x) becomes coalesce(x, 0); with a second argument, nz(x, y) only changes its
                // name.
                if (!hasComma[next]) t[close] = word(QStringLiteral(", 0)"));
            } else if (noArguments && (tok.isWord("now") || tok.isWord("date"))) {
                // The workstation's clock, as on the file engine.
                const QDateTime when = tok.isWord("now") ? Now() : Today();
                tok = word(QStringLiteral("TIMESTAMP ") + QuoteString(CanonicalDateText(when)));
                for (size_t k = i + 1; k <= close; ++k) t[k] = {Token::Space, QString()};
            } else {
                // Other function names are lower-cased too, e.g. Format(...) becomes format(...).
                tok.text = tok.text.toLower();
            }
            continue;
        }
        // Plain names fold to lower case on the server; accented ones do not by themselves.
        tok.text = tok.text.toLower();
    }
    // Only the like rewrites queue text in before/after; without them, the in-place changes are
    // the whole result.
    if (!added) return;
    Tokens out;
    out.reserve(t.size() * 2);
    for (size_t i = 0; i < t.size(); ++i) {
        if (!before[i].isEmpty()) out.push_back(word(before[i]));
        out.push_back(std::move(t[i]));
        if (!after[i].isEmpty()) out.push_back(word(after[i]));
    }
    t = std::move(out);
}

}  // namespace

namespace JetSql {

// Runs the passes in a fixed order. Nesting is checked first, which bounds the recursive concat
// pass. Simple replacements turn dates and double-quoted strings into plain strings before "&" is
// handled. Concat and UPDATE JOIN are rewritten before TOP and the definitions. The server-only
// passes come last, lower-casing names and numbering parameters. A statement that cannot be
// tokenized or rewritten throws DatabaseError.
QString translate(const QString& jetStatement, Dialect dialect) {
    Tokens tokens = Tokenize(jetStatement);
    CheckNesting(tokens, jetStatement);
    RewriteSimple(tokens, jetStatement, dialect);
    std::vector<int> amps(tokens.size() + 1, 0);
    // amps[i] counts the "&" tokens before token i, and amps.back() holds the total; with none,
    // RewriteConcat is skipped.
    for (size_t i = 0; i < tokens.size(); ++i) amps[i + 1] = amps[i] + (tokens[i].isOp("&") ? 1 : 0);
    // The parentheses are matched on the tokens as RewriteSimple left them, because that pass may
    // have erased tokens.
    if (amps.back() > 0) tokens = RewriteConcat(tokens, MatchParens(tokens), amps, 0, tokens.size(), dialect);
    RewriteUpdateJoin(tokens, jetStatement);
    RewriteTop(tokens, jetStatement);
    RewriteDefinitions(tokens, dialect);
    if (dialect == Dialect::PostgreSQL) {
        RewriteNullOrder(tokens);
        RewriteForServer(tokens, jetStatement);
    }
    return Render(tokens);
}

// Turns a schema script written for the file engine into one for the server. Types are mapped,
// COLLATE NOCASE and AUTOINCREMENT are dropped, keywords are upper-cased and every other name is
// quoted in lower case. Each INTEGER PRIMARY KEY AUTOINCREMENT column becomes an identity column
// with an insert trigger.
QString serverSchema(const QString& fileSchemaScript) {
    // The file schema's declared types, in the server's terms.
    static const char* types[][2] = {
        {"TEXT", "citext"},       {"INTEGER", "bigint"},         {"BOOLEAN", "yesno"},  {"DATETIME", "timestamp(0)"},
        {"CURRENCY", "numeric(19,4)"}, {"REAL", "double precision"}, {"BLOB", "bytea"},
    };
    Tokens t = Tokenize(fileSchemaScript);
    Tokens out;
    QString table;
    QStringList counters;  // table, key column pairs
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        // Remembers the name after each table keyword, so that a counter column is paired with the
        // table being created.
        if (tok.isWord("table")) {
            const size_t name = NextSig(t, i + 1);
            if (name < t.size()) table = t[name].text;
        }
        // Comments in the script are dropped.
        if (tok.kind == Token::Comment) continue;
        if (tok.isWord("collate")) {
            // Jumps to the collation name; the loop's ++i then steps past it, so COLLATE NOCASE
            // and the blank between the two words vanish.
            i = NextSig(t, i + 1);  // COLLATE NOCASE: citext compares without regard to case
            continue;
        }
        if (tok.isWord("autoincrement")) continue;
        if (tok.isWord("integer")) {
            const size_t a = NextSig(t, i + 1), b = a < t.size() ? NextSig(t, a + 1) : t.size();
            const size_t c = b < t.size() ? NextSig(t, b + 1) : t.size();
            // For ID INTEGER PRIMARY KEY AUTOINCREMENT, the column name is the token before
            // INTEGER's blanks. The type becomes bigint GENERATED BY DEFAULT AS IDENTITY, PRIMARY
            // KEY follows as keywords, and AUTOINCREMENT is skipped above.
            if (a < t.size() && t[a].isWord("primary") && c < t.size() && t[c].isWord("autoincrement")) {
                size_t column = i;
                while (column > 0 && t[column - 1].kind == Token::Space) --column;
                if (column > 0) counters << table << t[column - 1].text;
                out.push_back({Token::Word, QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY")});
                continue;
            }
        }
        // The schema writes its types in capitals and its names otherwise.
        bool typed = false;
        // Types match only when spelled exactly in capitals; a word such as Real in mixed case
        // stays a name and is quoted.
        for (const auto& ty : types)
            if (tok.kind == Token::Word && tok.text == QLatin1String(ty[0]))
                out.push_back({Token::Word, QString::fromLatin1(ty[1])}), typed = true;
        if (typed) continue;
        if (tok.kind == Token::Word) {
            static const char* keywords[] = {"create", "table", "index", "on", "primary", "key", "not", "null", "default", "unique"};
            bool keyword = false;
            for (const char* k : keywords) keyword = keyword || tok.isWord(k);
            // Keywords are upper-cased, and any other word, such as a table or column name,
            // becomes a quoted lower-case identifier through ServerName.
            out.push_back({Token::Word, keyword ? tok.text.toUpper() : ServerName(tok.text)});
            continue;
        }
        out.push_back(tok);
    }
    // A key written by hand moves the counter past it, as on the file
    // engine, so that the next counted key never collides with it.
    QString follow = QStringLiteral(
        "\nCREATE FUNCTION quorvix_key_follows() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "DECLARE\n"
        "    seq regclass := pg_get_serial_sequence(quote_ident(TG_TABLE_NAME), TG_ARGV[0])::regclass;\n"
        "    k bigint := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;\n"
        "BEGIN\n"
        "    IF k IS NOT NULL AND k > coalesce(pg_sequence_last_value(seq), 0) THEN\n"
        "        PERFORM setval(seq, k);\n"
        "    END IF;\n"
        "    RETURN NULL;\n"
        "END $$;\n");
    // Adds one trigger per counter column. For table Items with key ID, it creates trigger
    // "items_key_follows" on "items" passing 'id', so the function reads NEW's id on each insert
    // and moves the table's sequence up to a larger key.
    for (int k = 0; k + 1 < counters.size(); k += 2)
        follow += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION quorvix_key_follows('%3');\n")
                      .arg(ServerName(counters[k] + QStringLiteral("_key_follows")), ServerName(counters[k]),
                           counters[k + 1].toLower());
    // The citext extension and the yesno domain come first, since the mapped column types use
    // them. The trigger function and the triggers come after the tables they refer to.
    return QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;\nCREATE DOMAIN yesno AS smallint;\n") + Render(out) + follow;
}

// Counts "?" operators only; a question mark inside a string, bracket, date or comment is not a
// parameter. A tokenizing error escapes as DatabaseError.
int parameterCount(const QString& jetStatement) {
    int count = 0;
    for (const Token& tok : Tokenize(jetStatement)) count += tok.isOp("?");
    return count;
}

// Maps each lower-cased word or bracketed name to the first spelling it has in the statement,
// keywords included. A statement that cannot be tokenized gives an empty map instead of an error.
QHash<QString, QString> nameSpellings(const QString& jetStatement) {
    QHash<QString, QString> spellings;
    Tokens tokens;
    try {
        tokens = Tokenize(jetStatement);
    } catch (const DatabaseError&) {
        return spellings;
    }
    for (const Token& tok : tokens)
        if ((tok.kind == Token::Word || tok.kind == Token::Bracket) && !spellings.contains(tok.text.toLower()))
            spellings.insert(tok.text.toLower(), tok.text);
    return spellings;
}

// Splits on ";" tokens, so a semicolon inside a string, bracket, date or comment does not end a
// statement. Pieces holding only blanks and comments are dropped. Each piece is re-rendered, so
// double-quoted literals come back single-quoted.
QStringList splitStatements(const QString& script) {
    QStringList out;
    Tokens tokens = Tokenize(script);
    Tokens current;
    auto flush = [&]() {
        bool any = false;
        for (const Token& tok : current) any = any || tok.significant();
        if (any) out << Render(current).trimmed();
        current.clear();
    };
    for (const Token& tok : tokens) {
        if (tok.isOp(";")) flush();
        else current.push_back(tok);
    }
    flush();
    return out;
}

// Reads the select list and the FROM sources of a plain select from its significant tokens. A
// statement that does not tokenize, or does not start with select, returns the shape as
// constructed. One without a top-level from returns before any source is read.
SelectShape describeSelect(const QString& jetStatement) {
    SelectShape shape;
    Tokens all;
    try {
        all = Tokenize(jetStatement);
    } catch (const DatabaseError&) {
        return shape;
    }
    Tokens t;
    for (const Token& tok : all)
        if (tok.significant()) t.push_back(tok);
    auto isName = [&](size_t i) { return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Bracket); };
    static const char* clauseEnds[] = {"where", "group", "order", "having", "union", "limit"};
    static const char* notAliases[] = {"on",    "inner", "left",  "right", "outer", "join",   "where", "group",
                                       "order", "having", "union", "limit", "cross", "natural", "full"};
    auto isWordIn = [](const Token& tok, const char* const* words, size_t n) {
        for (size_t k = 0; k < n; ++k)
            if (tok.isWord(words[k])) return true;
        return false;
    };
    size_t i = 0;
    if (!(i < t.size() && t[i].isWord("select"))) return shape;
    ++i;
    if (i < t.size() && (t[i].isWord("distinct") || t[i].isWord("all") || t[i].isWord("distinctrow"))) ++i;
    // Skips top and its count together, since only significant tokens are in t.
    if (i < t.size() && t[i].isWord("top")) i += 2;
    // The select list, split on the commas outside parentheses.
    Tokens item;
    int depth = 0;
    // Classifies each item: * is AllColumns, T.* is AllOfAlias with alias T, and T.x, T.x y or T.x
    // as y is ColumnOfAlias with alias T. Any other item keeps the Item's default kind.
    auto flushItem = [&] {
        SelectShape::Item it;
        if (item.size() == 1 && item[0].isOp("*")) {
            it.kind = SelectShape::Item::AllColumns;
        } else if (item.size() == 3 && (item[0].kind == Token::Word || item[0].kind == Token::Bracket) && item[1].isOp(".") &&
                   item[2].isOp("*")) {
            it.kind = SelectShape::Item::AllOfAlias;
            it.alias = item[0].text;
        } else if (item.size() >= 3 && (item[0].kind == Token::Word || item[0].kind == Token::Bracket) && item[1].isOp(".") &&
                   (item[2].kind == Token::Word || item[2].kind == Token::Bracket) &&
                   (item.size() == 3 || (item.size() == 4 && item[3].kind != Token::Op) ||
                    (item.size() == 5 && item[3].isWord("as")))) {
            it.kind = SelectShape::Item::ColumnOfAlias;
            it.alias = item[0].text;
        }
        shape.items.push_back(it);
        item.clear();
    };
    for (; i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        if (t[i].isOp(")")) --depth;
        if (depth == 0 && t[i].isWord("from")) break;
        if (depth == 0 && t[i].isOp(",")) {
            flushItem();
            continue;
        }
        item.push_back(t[i]);
    }
    if (i >= t.size()) return shape;
    flushItem();
    // The FROM clause: a name after FROM, JOIN, "," or "(" is a table, and a
    // name right after it (with or without AS) its alias.
    depth = 0;
    for (++i; i < t.size(); ++i) {
        if (t[i].isOp("(")) {
            // A subquery in FROM adds one empty source and ends the reading there, before valid is
            // set.
            if (i + 1 < t.size() && t[i + 1].isWord("select")) {
                shape.from.push_back({QString(), QString()});
                return shape;  // a subquery: not read here
            }
            ++depth;
            continue;
        }
        if (t[i].isOp(")")) {
            --depth;
            continue;
        }
        // The FROM clause ends at a top-level ";" or at where, group, order, having, union or
        // limit.
        if (depth == 0 && (t[i].isOp(";") || isWordIn(t[i], clauseEnds, std::size(clauseEnds)))) break;
        // "(" only where it groups joins ("FROM (A JOIN B ...)"), not in an ON condition.
        auto opensTables = [&](size_t k) {
            while (k > 0 && t[k].isOp("(")) --k;
            // Walks back over a run of "(" and accepts them only when from or join precedes, so
            // FROM ((A JOIN B ...) JOIN C ...) still finds A.
            return t[k].isWord("from") || t[k].isWord("join");
        };
        // A name counts as a source only right after from, join, a top-level comma, or such a "(";
        // names elsewhere, as in an ON condition, are skipped.
        const bool afterStart = i > 0 && (t[i - 1].isWord("from") || t[i - 1].isWord("join") ||
                                          (t[i - 1].isOp(",") && depth == 0) || (t[i - 1].isOp("(") && opensTables(i - 1)));
        if (!afterStart || !isName(i)) continue;
        SelectShape::Source source{t[i].text, t[i].text};
        size_t a = i + 1;
        if (a < t.size() && t[a].isWord("as")) ++a;
        if (isName(a) && !isWordIn(t[a], notAliases, std::size(notAliases))) {
            source.alias = t[a].text;
            i = a;
        }
        shape.from.push_back(source);
    }
    // valid means that at least one source was read.
    shape.valid = !shape.from.isEmpty();
    return shape;
}

}  // namespace JetSql
