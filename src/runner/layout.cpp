/*
 * Turns layout files into Layout values and row values into printed text. Layout::parse reads
 * "key: value" lines up to a line starting with "---", keeps the rest as the body, and for "come"
 * first parses another file found through findBase, so later keys override it; load supplies a
 * findBase that looks beside the file, then among built-in resources. A Template is split once
 * into literal, field and condition parts, bound to a result's columns by name, then filled per
 * row through FormatValue, which writes Italian dates, numbers and amounts in words.
 * FindLayoutFile cuts a requested name down to a bare file name before searching.
 */
#include "layout.h"

#include "archive_location.h"
#include "values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Built on each call; it gives the comma decimals and the Italian month names used below.
QLocale Italian() { return QLocale(QLocale::Italian, QLocale::Italy); }

// A real QDateTime is used as is; anything else goes through its text to ParseCanonicalDate, and
// every caller tests the result with isValid and falls back to the raw text.
QDateTime AsDateTime(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime();
    return ParseCanonicalDate(value.toString());
}

// 0..999 in words.
QString Hundreds(int n) {
    // Indexed by 0..19; entry 0 is empty so a round number adds nothing after its tens or
    // hundreds.
    static const char* units[] = {"",        "uno",      "due",         "tre",      "quattro",
                                  "cinque",  "sei",      "sette",       "otto",     "nove",
                                  "dieci",   "undici",   "dodici",      "tredici",  "quattordici",
                                  "quindici", "sedici",  "diciassette", "diciotto", "diciannove"};
    // Indexed by rest / 10, which is 2..9 here; the first two entries are never read because a
    // rest below 20 uses units instead.
    static const char* tens[] = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};
    QString words;
    // Callers pass values below 1000, so h stays within the units table.
    const int h = n / 100;
    const int rest = n % 100;
    // One hundred is "cento" rather than "unocento"; 200 gives "duecento".
    if (h > 0) words = (h == 1 ? QString() : QString::fromLatin1(units[h])) + QStringLiteral("cento");
    if (rest >= 20) {
        // For 381: h = 3 gives "trecento", rest 81 gives t = "ottanta" chopped to "ottant", the
        // hundreds lose their "o", and the result is "trecentottantuno".
        QString t = QString::fromLatin1(tens[rest / 10]);
        const int u = rest % 10;
        // "ventuno", "trentotto": the tens drop their vowel before uno and otto.
        if (u == 1 || u == 8) t.chop(1);
        // "centottanta"
        if (h > 0 && rest / 10 == 8) words.chop(1);
        words += t + QString::fromLatin1(units[u]);
    } else {
        // "centotto"
        if (h > 0 && rest == 8) words.chop(1);
        // A rest of 0 adds units[0], which is empty, so 300 stays "trecento".
        words += QString::fromLatin1(units[rest]);
    }
    return words;
}

// 0..999.999.999.999 in words; the accent of a final "tre" is added by the caller.
QString PlainIntegerInWords(qint64 n) {
    // Only a whole number of zero says "zero"; the recursive calls never get 0 because a zero
    // count is skipped.
    if (n == 0) return QStringLiteral("zero");
    struct Scale {
        qint64 size;
        const char* one;
        const char* many;
    } scales[] = {{1000000000LL, "unmiliardo", "miliardi"}, {1000000LL, "unmilione", "milioni"}, {1000LL, "mille", "mila"}};
    QString words;
    for (const Scale& s : scales) {
        const qint64 count = n / s.size;
        n %= s.size;
        if (count == 0) continue;
        // A count of 1 uses the singular word, so 1000 is "mille", not "unomila".
        if (count == 1) words += QString::fromLatin1(s.one);
        else words += PlainIntegerInWords(count) + QString::fromLatin1(s.many);
    }
    return words + Hundreds(int(n));
}

QString IntegerInWords(qint64 n) {
    QString words = PlainIntegerInWords(n);
    // "ventitré", "centotré": a final "tre" of a compound takes the accent
    // ("ventitremila" does not).
    if (words.endsWith(QStringLiteral("tre")) && words.size() > 3) words.replace(words.size() - 3, 3, QStringLiteral("tré"));
    return words;
}

// Splits on '|' outside braces, trimming each piece.
QStringList SplitFields(const QString& text) {
    QStringList pieces;
    QString current;
    // Braces nest, so the '|' in "{Importo|valuta}" stays inside its piece; a '}' at depth 0 is
    // ignored rather than going negative.
    int depth = 0;
    for (QChar c : text) {
        if (c == u'{') ++depth;
        if (c == u'}' && depth > 0) --depth;
        if (c == u'|' && depth == 0) {
            pieces << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is always added, so empty text gives one empty piece and a trailing '|' gives
    // an extra empty one.
    pieces << current.trimmed();
    return pieces;
}

// "Campo" or "{...}" as a template.
Template ValueTemplate(const QString& text) {
    // Any brace means the text is already a template; a bare "Importo|valuta" becomes
    // "{Importo|valuta}".
    return Template(text.contains(u'{') ? text : u'{' + text + u'}');
}

double ParseNumber(const QString& text, bool* ok) {
    QString t = text.trimmed();
    // Both comma and dot decimals are accepted: "12,5" gives 12.5; a grouped "1.234,5" becomes
    // "1.234.5" and fails with ok false.
    t.replace(u',', u'.');
    return t.toDouble(ok);
}

}  // namespace

QString AmountInWords(double amount) {
    // The words go up to the billions: 999.999.999.999,99 is the most a
    // receipt writes. Beyond that (or not a number at all) nothing is invented.
    constexpr double maxCents = 99999999999999.0;
    if (!std::isfinite(amount) || std::fabs(amount) * 100 >= maxCents + 0.5)
        throw LayoutError(QStringLiteral("L'importo %1 è troppo grande per essere scritto in lettere.")
                              .arg(std::isfinite(amount) ? Italian().toString(amount, 'f', 2) : QStringLiteral("indicato")));
    // Cents are rounded once from the absolute value: 123.456 gives 12346 cents, written
    // "centoventitré/46".
    const qint64 cents = qint64(std::llround(std::fabs(amount) * 100));
    QString words = IntegerInWords(cents / 100) + QStringLiteral("/") + QString::asprintf("%02d", int(cents % 100));
    // -0.0 is not below zero, so it prints "zero/00" without "meno".
    return amount < 0 ? QStringLiteral("meno ") + words : words;
}

QString FormatValue(const QVariant& value, FieldType type, const QString& format) {
    // Null or invalid values print as empty text under every format, including "sino" and
    // "lettere".
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) {
        switch (type) {
        case FieldType::Boolean: return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
        case FieldType::DateTime: {
            const QDateTime dt = AsDateTime(value);
            if (!dt.isValid()) return value.toString();
            // A time of exactly 00:00 is taken as a date-only value and printed without its time.
            return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        }
        default: return DisplayText(type, value);
        }
    }
    if (format == u"data" || format == u"ora") {
        const QDateTime dt = AsDateTime(value);
        // Text that is not a date is shown as it came rather than dropped.
        if (!dt.isValid()) return value.toString();
        return dt.toString(format == u"data" ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("hh:mm"));
    }
    if (format == u"mese" || format == u"anno") {
        const QDateTime dt = AsDateTime(value);
        if (!dt.isValid()) return value.toString();
        if (format == u"anno") return QString::number(dt.date().year());
        // Month name in Italian followed by the year.
        return Italian().standaloneMonthName(dt.date().month()) + u' ' + QString::number(dt.date().year());
    }
    if (format == u"valuta") return QStringLiteral("€ ") + Italian().toString(value.toDouble(), 'f', 2);
    if (format == u"numero") return Italian().toString(value.toDouble(), 'f', 2);
    if (format == u"lettere") return AmountInWords(value.toDouble());
    if (format == u"sino") return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    // Formats by the column type first, then upper-cases the result.
    if (format == u"maiuscolo") return FormatValue(value, type, QString()).toUpper();
    // An unknown format name falls back to the type's default instead of failing.
    return FormatValue(value, type, QString());
}

// ---- Template ----

Template::Template(const QString& text) {
    // A placeholder is a name in braces with nothing else in it, so the
    // braces of a style sheet in an HTML body stay as they are.
    static const QRegularExpression placeholder(QStringLiteral(R"(\{([?/]?)([A-Za-z_][A-Za-z0-9_.]*)(?:\|([a-z]+))?\})"));
    // Indices of IfBegin parts still waiting for an IfEnd; an IfEnd closes the most recent one
    // whatever its name, so "{?A}...{/B}" pairs too.
    QVector<int> open;
    qsizetype at = 0;
    // Adds the text between placeholders; an empty stretch adds no part.
    auto literal = [&](qsizetype from, qsizetype to) {
        if (to > from) parts_.append({Part::Literal, text.mid(from, to - from), {}, -1, -1});
    };
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        literal(at, m.capturedStart());
        at = m.capturedEnd();
        // "?" opens a condition, "/" closes one, and no mark is a plain field.
        const QString mark = m.captured(1);
        Part part;
        part.text = m.captured(2);
        part.format = m.captured(3);
        if (mark == u"?") {
            part.kind = Part::IfBegin;
            open.append(parts_.size());
        } else if (mark == u"/") {
            part.kind = Part::IfEnd;
            // parts_.size() is read before the IfEnd is appended, so end is the IfEnd's own index;
            // an IfEnd with nothing open is still appended and prints nothing.
            if (!open.isEmpty()) parts_[open.takeLast()].end = parts_.size();
        } else {
            part.kind = Part::Field;
        }
        parts_.append(part);
    }
    literal(at, text.size());
    // An unclosed condition runs to the end.
    for (int i : open) parts_[i].end = parts_.size();
}

void Template::bind(const QVector<ColumnInfo>& columns) {
    for (Part& part : parts_) {
        // Literal and IfEnd parts never look up a value.
        if (part.kind == Part::Literal || part.kind == Part::IfEnd) continue;
        // Reset first so binding again to other columns leaves no stale index.
        part.column = -1;
        // Names match regardless of case and the first column of that name wins; an unmatched name
        // keeps -1 and is looked up in the context when filled.
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(part.text, Qt::CaseInsensitive) == 0) {
                part.column = i;
                break;
            }
    }
    // The column types are kept so fill can pass them to FormatValue.
    bound_ = columns;
}

QString Template::fill(const QVariantList& row, const TemplateContext& context, bool html) const {
    QString out;
    auto valueOf = [&](const Part& part) {
        // An index beyond a shorter row also falls back to the context, keyed by the lower-cased
        // name; a missing key gives empty text, and only "maiuscolo" applies to context values.
        if (part.column >= 0 && part.column < row.size())
            return FormatValue(row[part.column], bound_[part.column].type, part.format);
        const QString v = context.value(part.text.toLower());
        return part.format == u"maiuscolo" ? v.toUpper() : v;
    };
    for (int i = 0; i < parts_.size(); ++i) {
        const Part& part = parts_[i];
        switch (part.kind) {
        case Part::Literal: out += part.text; break;
        case Part::IfEnd: break;
        case Part::IfBegin:
            // A blank value sets i to the matching IfEnd, and the loop's ++i resumes after it,
            // skipping any nested conditions inside as well.
            if (valueOf(part).trimmed().isEmpty()) i = part.end;
            break;
        case Part::Field: {
            const QString v = valueOf(part);
            if (!html) out += v;
            else out += v.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            break;
        }
        }
    }
    return out;
}

int Template::soleColumn() const {
    // Only a template made of exactly one field part with no text around it qualifies; a field
    // that matched no column also gives -1.
    return parts_.size() == 1 && parts_[0].kind == Part::Field ? parts_[0].column : -1;
}

QString Template::soleFormat() const { return soleColumn() >= 0 ? parts_[0].format : QString(); }

// ---- Layout ----

namespace {

// Each level of tables nested in a body multiplies the time the text engine
// takes to lay it out; no real document comes near this.
constexpr int MaxTableNesting = 8;
// Layouts started from layouts started from layouts...
constexpr int MaxIncludes = 8;

// The body line (0-based) where the tables nest deeper than the limit, or -1.
int TooDeepTables(const QString& body) {
    // Matches opening and closing table tags regardless of case and of spaces after '<'; a closing
    // tag never drives the depth below zero.
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*table\b)"), QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    for (auto it = tag.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            if (depth > 0) --depth;
        } else if (++depth > MaxTableNesting) {
            // The count of newlines before the offending tag is its 0-based line within the body.
            return int(body.left(m.capturedStart()).count(u'\n'));
        }
    }
    return -1;
}

// Only a file name: an include never climbs out of the layouts' folders.
QString LayoutFileName(const QString& named) { return named.trimmed().section(u'/', -1).section(u'\\', -1); }

}  // namespace

Layout Layout::parse(const QString& text, const QString& fileName, const std::function<QString(const QString&)>& findBase,
                     const QStringList& including) {
    // The number of layouts that include this one; only the outermost, at depth 0, checks that the
    // merged result is complete.
    const int depth = int(including.size());
    Layout layout;
    layout.fileName = fileName;
    layout.title = QFileInfo(fileName).completeBaseName();
    bool inheritedColumns = false;
    // Line numbers are 1-based within this file's text; errors raised while parsing a base name
    // that base.
    auto invalid = [&](int line, const QString& why) {
        return LayoutError(QStringLiteral("Il modello di stampa \"%1\" non è valido (riga %2: %3).").arg(fileName).arg(line).arg(why));
    };
    const QStringList lines = text.split(u'\n');
    int i = 0;
    for (; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        // The first line starting with "---" ends the header; the rest of that line is dropped,
        // not taken into the body.
        if (line.startsWith(QStringLiteral("---"))) break;
        const qsizetype colon = line.indexOf(u':');
        // A colon in position 0, an empty key, is refused like a missing one.
        if (colon <= 0) throw invalid(i + 1, QStringLiteral("manca \":\""));
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        bool ok = true;
        if (key == u"come") {
            const QString baseName = LayoutFileName(value);
            QStringList chain = including;
            chain << fileName;
            // Compared regardless of case with this file and every outer one: A.rpt including
            // B.rpt including A.rpt fails with "A.rpt → B.rpt → A.rpt".
            for (const QString& outer : chain)
                if (outer.compare(baseName, Qt::CaseInsensitive) == 0)
                    throw invalid(i + 1, QStringLiteral("il modello \"%1\" include se stesso (%2)")
                                             .arg(baseName, (chain << baseName).join(QStringLiteral(" → "))));
            // A chain of distinct files stops once MaxIncludes layouts already include this one.
            if (depth >= MaxIncludes) throw invalid(i + 1, QStringLiteral("più di %1 modelli inclusi uno nell'altro").arg(MaxIncludes));
            const QString base = findBase && !baseName.isEmpty() ? findBase(baseName) : QString();
            if (base.isEmpty()) throw invalid(i + 1, QStringLiteral("modello \"%1\" non trovato").arg(baseName));
            QFile file(base);
            if (!file.open(QIODevice::ReadOnly)) throw invalid(i + 1, QStringLiteral("modello \"%1\" non leggibile").arg(baseName));
            // The base replaces everything parsed so far, so keys before "come" are lost and keys
            // after it override the base; the base's title and body stay unless overridden, and
            // fileName is set back to this file.
            layout = parse(QString::fromUtf8(file.readAll()), baseName, findBase, chain);
            layout.fileName = fileName;
            // Marks the base's columns so this file's first "colonna" replaces them instead of
            // adding to them.
            inheritedColumns = true;
        } else if (key == u"tipo") {
            if (value == u"elenco") layout.kind = LayoutKind::List;
            else if (value == u"documento") layout.kind = LayoutKind::Document;
            else if (value == u"etichette") layout.kind = LayoutKind::Labels;
            else if (value == u"grafico") layout.kind = LayoutKind::Chart;
            else throw invalid(i + 1, QStringLiteral("tipo sconosciuto"));
        } else if (key == u"titolo") {
            layout.title = value;
        } else if (key == u"orientamento") {
            // Any other value, or none, means portrait.
            layout.landscape = value == u"orizzontale";
        } else if (key == u"carattere") {
            layout.fontSize = ParseNumber(value, &ok);
            ok = ok && layout.fontSize >= 4 && layout.fontSize <= 40;
        } else if (key == u"colonna") {
            const QStringList f = SplitFields(value);
            if (f.size() < 2) throw invalid(i + 1, QStringLiteral("la colonna vuole titolo | campo"));
            // Columns of a layout started from another replace its columns.
            if (inheritedColumns) layout.columns.clear();
            inheritedColumns = false;
            LayoutColumn column;
            column.heading = f[0];
            column.value = ValueTemplate(f[1]);
            // An empty third piece keeps the default width of 1.
            if (f.size() > 2 && !f[2].isEmpty()) column.width = ParseNumber(f[2], &ok);
            // A fourth piece records that an alignment was chosen; only "destra" means right,
            // anything else left.
            if (f.size() > 3) {
                column.alignRightSet = true;
                column.alignRight = f[3] == u"destra";
            }
            ok = ok && column.width > 0 && column.width <= 1000;
            layout.columns.append(column);
        } else if (key == u"gruppo") {
            const QStringList f = SplitFields(value);
            // f[0] always exists because SplitFields returns at least one piece; a missing heading
            // becomes empty text.
            layout.group = ValueTemplate(f[0]);
            layout.groupHeading = f.value(1);
        } else if (key == u"totali") {
            for (const QString& name : value.split(u',', Qt::SkipEmptyParts)) layout.totals << name.trimmed();
        } else if (key == u"etichette" || key == u"misura") {
            // Only a lower-case 'x' separates: "3 x 8" gives 3 and 8.
            const QStringList f = value.split(u'x');
            if (f.size() != 2) throw invalid(i + 1, QStringLiteral("atteso \"A x B\""));
            bool ok2 = true;
            const double a = ParseNumber(f[0], &ok);
            const double b = ParseNumber(f[1], &ok2);
            ok = ok && ok2 && a > 0 && b > 0;
            // Checked before any conversion: a count far beyond an int (or
            // infinity) must not be turned into one.
            if (key == u"etichette") {
                ok = ok && a <= 20 && b <= 40;
                if (ok) {
                    layout.labelColumns = int(a);
                    layout.labelRows = int(b);
                }
            } else {
                ok = ok && a <= 1000 && b <= 1000;  // millimetres: no sheet is a metre wide
                if (ok) {
                    layout.labelWidthMm = a;
                    layout.labelHeightMm = b;
                }
            }
        } else if (key == u"periodo") {
            layout.chartDate = value;
        } else if (key == u"valore") {
            layout.chartValue = value;
        } else if (key == u"dettaglio") {
            layout.chartDetail = value;
        } else {
            // Not quoted: a file that is no layout at all must not be shown.
            throw invalid(i + 1, QStringLiteral("voce sconosciuta"));
        }
        // A failed number or range check of any key ends here with one shared message.
        if (!ok) throw invalid(i + 1, QStringLiteral("valore non valido"));
    }
    if (i < lines.size()) {
        // The body starts on the line after "---"; a header with no such line keeps any body
        // inherited from a base.
        layout.body = lines.mid(i + 1).join(u'\n');
        const int deep = TooDeepTables(layout.body);
        // i is the 0-based index of the "---" line, so i + 2 is the body's first line counted from
        // 1, and deep is added to it.
        if (deep >= 0) throw invalid(i + 2 + deep, QStringLiteral("tabelle annidate oltre %1 livelli").arg(MaxTableNesting));
    }
    // An included layout may be incomplete; only the outermost one, after all its keys apply, must
    // meet its kind's needs.
    if (depth > 0) return layout;
    if (layout.kind == LayoutKind::List && layout.columns.isEmpty()) throw invalid(i, QStringLiteral("nessuna colonna"));
    if ((layout.kind == LayoutKind::Document || layout.kind == LayoutKind::Labels) && layout.body.trimmed().isEmpty())
        throw invalid(i, QStringLiteral("manca la sezione \"--- corpo\""));
    if (layout.kind == LayoutKind::Chart && (layout.chartDate.isEmpty() || layout.chartValue.isEmpty()))
        throw invalid(i, QStringLiteral("il grafico vuole \"periodo\" e \"valore\""));
    return layout;
}

Layout Layout::load(const QString& path) {
    QFile file(path);
    // Only the bare file name names this layout in error messages and in the include-loop check.
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("Il modello di stampa \"%1\" non si può leggere.").arg(name));
    // A base layout is looked for beside this one, then among the built-in ones.
    const QString folder = QFileInfo(path).absolutePath();
    // A file beside this layout wins over a built-in one of the same name; an empty result makes
    // parse report the base as not found.
    auto findBase = [folder](const QString& base) {
        for (const QString& candidate : {QDir(folder).filePath(base), QStringLiteral(":/quorvix/layouts/") + base})
            if (QFileInfo(candidate).isFile()) return candidate;
        return QString();
    };
    return parse(QString::fromUtf8(file.readAll()), name, findBase);
}

Layout Layout::generic(const QString& fileName, const QVector<ColumnInfo>& columns) {
    Layout layout;
    layout.fileName = fileName;
    layout.title = QFileInfo(fileName).completeBaseName();
    // A name with no base name, such as an empty one, still gets a printable title.
    if (layout.title.isEmpty()) layout.title = QStringLiteral("Stampa");
    for (const ColumnInfo& c : columns) {
        // Blob columns are left out.
        if (c.type == FieldType::Blob) continue;
        LayoutColumn column;
        column.heading = c.name;
        column.value = Template(u'{' + c.name + u'}');
        layout.columns.append(column);
    }
    // More than six columns switch to landscape and more than ten also to a 7-point font, so 11
    // columns get both.
    layout.landscape = layout.columns.size() > 6;
    if (layout.columns.size() > 10) layout.fontSize = 7;
    return layout;
}

QString FindLayoutFile(const QString& named, const QString& programFolder) {
    // The request may carry another computer's folder, with either separator.
    const QString fileName = LayoutFileName(named);
    // Empty, "." and ".." are refused before being joined to a folder path.
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") return {};
    // The layouts folder comes from FindProgramDataFolder; a file there wins over a built-in one
    // of the same name.
    const QString beside = QDir(FindProgramDataFolder(programFolder, QStringLiteral("layouts"))).filePath(fileName);
    if (QFileInfo(beside).isFile()) return beside;
    const QString builtIn = QStringLiteral(":/quorvix/layouts/") + fileName;
    if (QFileInfo(builtIn).isFile()) return builtIn;
    return {};
}
