/*
 * Command-line tool that converts one Markdown page to HTML, exiting with 2 for wrong arguments,
 * with 1 for an unreadable input, a missing "#" title or a failed write, and with 0 on success.
 */
#include "manual_html.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

// quorvix-manuale IN.md OUT.html: one page of the manual, for the build.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: quorvix-manuale PAGINA.md PAGINA.html\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "non si legge %s\n", argv[1]);
        return 1;
    }
    const ManualPage page = MarkdownToHtml(QString::fromUtf8(in.readAll()));
    if (page.title.isEmpty()) {
        std::fprintf(stderr, "%s: manca il titolo (una riga \"# ...\")\n", argv[1]);
        return 1;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves any earlier page untouched.
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(page.html.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "non si scrive %s\n", argv[2]);
        return 1;
    }
    return 0;
}
