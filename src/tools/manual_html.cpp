/*
 * Turns one Markdown page into a whole HTML document line by line, keeping as open state a
 * paragraph, a list with its current item, and a quote, which lambdas close as each new block
 * starts. Finished text goes through Inline, which escapes HTML and turns code spans, links, bold
 * and italic into tags; the first one-hash heading becomes the title.
 */
#include "manual_html.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString Escape(const QString& text) { return text.toHtmlEscaped(); }

// Inline marks: code first (nothing inside it is a mark), then links, bold and italic.
QString Inline(const QString& text) {
    QString out;
    // The link text is any run without "]", and the target any run without spaces or ")", so [a](b
    // c) stays plain text.
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]+)\]\(([^)\s]+)\))"));
    // Lazy, so **a** and **b** become two bold runs rather than one run from the first pair of
    // stars to the last.
    static const QRegularExpression bold(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    // A lone "*" (the search boxes' wildcard) stays a star: italic needs text
    // right inside both stars.
    static const QRegularExpression italic(QStringLiteral(R"((?<![\w*])\*(?=[^\s*])(.+?)(?<=[^\s*])\*(?![\w*]))"));
    // Splitting on backticks leaves code-span text at the odd indexes: "a `b` c" gives a, b, c,
    // with b at index 1.
    const QStringList parts = text.split(u'`');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // An odd part lies between two backticks; a last odd part has no closing one.
        if (i % 2 == 1 && i + 1 < parts.size()) {
            out += QStringLiteral("<code>") + Escape(parts[i]) + QStringLiteral("</code>");
            continue;
        }
        // An unclosed backtick is put back as written, and its text is marked up as ordinary text.
        // Escaping comes before the mark-up, so the tags added below are the only raw HTML, and
        // link targets arrive already escaped.
        QString part = Escape(i % 2 == 1 ? u'`' + parts[i] : parts[i]);
        QString linked;
        qsizetype at = 0;
        for (auto it = link.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            linked += part.mid(at, m.capturedStart() - at);
            QString target = m.captured(2);
            // Links between pages name the Markdown source; the reader sees the HTML.
            static const QRegularExpression mdPage(QStringLiteral(R"(\.md(#|$))"));
            // Only relative targets are rewritten: page.md#uso becomes page.html#uso, while
            // anything containing :// is left as it is.
            if (!target.contains(QStringLiteral("://"))) target.replace(mdPage, QStringLiteral(".html\\1"));
            linked += QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + m.captured(1) + QStringLiteral("</a>");
            at = m.capturedEnd();
        }
        linked += part.mid(at);
        linked.replace(bold, QStringLiteral("<b>\\1</b>"));
        linked.replace(italic, QStringLiteral("<i>\\1</i>"));
        out += linked;
    }
    return out;
}

// Splits a table row into trimmed cells after dropping one leading and one trailing pipe: "| a | b
// |" gives a and b.
QStringList Cells(QString line) {
    line = line.trimmed();
    if (line.startsWith(u'|')) line.remove(0, 1);
    if (line.endsWith(u'|')) line.chop(1);
    QStringList cells = line.split(u'|');
    for (QString& c : cells) c = c.trimmed();
    return cells;
}

// A rule row: cells of at least three dashes, each with an optional colon at either end, separated
// by pipes; the outer pipes are optional.
bool IsTableRule(const QString& line) {
    static const QRegularExpression rule(QStringLiteral(R"(^\s*\|?\s*:?-{3,}:?\s*(\|\s*:?-{3,}:?\s*)*\|?\s*$)"));
    return rule.match(line).hasMatch();
}

}  // namespace

ManualPage MarkdownToHtml(const QString& markdown) {
    ManualPage page;
    QString body;
    QStringList paragraph;
    QString openList;  // "ul", "ol" or empty
    // The open list item's lines: marks may run over a line break, so the
    // item is marked up once it is whole, as a paragraph is.
    QStringList item;
    bool inQuote = false;

    auto flushParagraph = [&] {
        if (paragraph.isEmpty()) return;
        body += QStringLiteral("<p>") + Inline(paragraph.join(u' ')) + QStringLiteral("</p>\n");
        paragraph.clear();
    };
    auto flushItem = [&] {
        if (item.isEmpty()) return;
        body += Inline(item.join(u' '));
        item.clear();
    };
    auto closeList = [&] {
        if (openList.isEmpty()) return;
        flushItem();
        // The list code always leaves the last <li> open, so closing the list also closes that
        // item.
        body += QStringLiteral("</li></") + openList + QStringLiteral(">\n");
        openList.clear();
    };
    auto closeQuote = [&] {
        if (!inQuote) return;
        flushParagraph();
        body += QStringLiteral("</blockquote>\n");
        inQuote = false;
    };
    auto closeAll = [&] {
        flushParagraph();
        closeList();
        closeQuote();
    };

    static const QRegularExpression heading(QStringLiteral(R"(^(#{1,3})\s+(.*)$)"));
    static const QRegularExpression bullet(QStringLiteral(R"(^[-*]\s+(.*)$)"));
    static const QRegularExpression numbered(QStringLiteral(R"(^\d+\.\s+(.*)$)"));

    const QStringList lines = QString(markdown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& raw = lines[i];
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flushParagraph();
            // A list goes on across a blank line when the next line is an item or its continuation.
            const QString next = i + 1 < lines.size() ? lines[i + 1] : QString();
            if (!(openList.size() && (bullet.match(next).hasMatch() || numbered.match(next).hasMatch() || next.startsWith(QStringLiteral("  ")))))
                closeList();
            continue;
        }
        // Consecutive lines starting with > share one blockquote; an empty > line ends the
        // paragraph inside it without closing the quote.
        if (line.startsWith(u'>')) {
            if (!inQuote) {
                closeAll();
                body += QStringLiteral("<blockquote>\n");
                inQuote = true;
            }
            const QString text = line.mid(1).trimmed();
            if (text.isEmpty()) flushParagraph();
            else paragraph << text;
            continue;
        }
        // Any other line ends an open quote first, so a quote holds only paragraphs.
        closeQuote();
        if (const auto m = heading.match(line); m.hasMatch()) {
            closeAll();
            const QString level = QString::number(m.captured(1).size());
            // Only the first single-hash heading sets the title; ## and ### never do.
            if (m.captured(1).size() == 1 && page.title.isEmpty()) page.title = m.captured(2).trimmed();
            body += QStringLiteral("<h") + level + u'>' + Inline(m.captured(2).trimmed()) + QStringLiteral("</h") + level +
                    QStringLiteral(">\n");
            continue;
        }
        // A table needs its head row directly followed by a rule line; the rule is skipped, and
        // body rows go on while the following lines start with a pipe.
        if (line.startsWith(u'|') && i + 1 < lines.size() && IsTableRule(lines[i + 1])) {
            closeAll();
            body += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr>");
            for (const QString& c : Cells(line)) body += QStringLiteral("<th>") + Inline(c) + QStringLiteral("</th>");
            body += QStringLiteral("</tr>\n");
            i += 1;
            while (i + 1 < lines.size() && lines[i + 1].trimmed().startsWith(u'|')) {
                ++i;
                body += QStringLiteral("<tr>");
                for (const QString& c : Cells(lines[i])) body += QStringLiteral("<td>") + Inline(c) + QStringLiteral("</td>");
                body += QStringLiteral("</tr>\n");
            }
            body += QStringLiteral("</table>\n");
            continue;
        }
        // Matched on the untrimmed line, so an indented "- x" starts no new item and can instead
        // continue the open one.
        const auto b = bullet.match(raw);
        const auto n = numbered.match(raw);
        if (b.hasMatch() || n.hasMatch()) {
            flushParagraph();
            const QString kind = b.hasMatch() ? QStringLiteral("ul") : QStringLiteral("ol");
            // A change between - and 1. closes the list and opens the other kind; the same kind
            // ends the previous item and starts the next.
            if (openList != kind) {
                closeList();
                body += u'<' + kind + u'>' + QStringLiteral("\n<li>");
                openList = kind;
            } else {
                flushItem();
                body += QStringLiteral("</li>\n<li>");
            }
            item << (b.hasMatch() ? b : n).captured(1).trimmed();
            continue;
        }
        // Needs at least two leading spaces; a line indented less ends the list and starts a
        // paragraph.
        if (openList.size() && raw.startsWith(QStringLiteral("  "))) {
            // The continuation of a list item.
            item << line;
            continue;
        }
        closeList();
        paragraph << line;
    }
    closeAll();

    page.html = QStringLiteral(
                    "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                Escape(page.title) +
                QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"manuale.css\">\n</head>\n<body>\n") + body +
                QStringLiteral("</body>\n</html>\n");
    return page;
}
