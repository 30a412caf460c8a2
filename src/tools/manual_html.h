#pragma once

#include <QString>

// The manual is written as plain Markdown pages and turned into HTML at build
// time by our own converter, so no document tool is needed. It knows the part
// of Markdown the pages use: headings (#, ##, ###), paragraphs, lists (- and
// 1.), tables (| a | b | with a |---| line under the head), quotes (>),
// **bold**, *italic*, `code` and [links](page.md), which point to the
// converted page.
struct ManualPage {
    QString title;  // the text of the first "#" heading
    QString html;   // a whole document, with the title in <title>
};

ManualPage MarkdownToHtml(const QString& markdown);
