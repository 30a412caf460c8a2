/*
 * Tests the manual and the help window. MarkdownToHtml turns the manual's Markdown pages into
 * HTML, and the built pages are checked for leftover marks, broken links and bold names that their
 * window does not show. Fixture tests point HelpFilePath at the built manual's index.html. They
 * then ask windows for help and inspect THelpWindow's current page, title, headings, contents list
 * and buttons. Caption and Captions reduce a window's visible texts to plain names so they can be
 * compared with the pages' bold text. A last test checks the order in which FindManualFolder tries
 * folders.
 */
#include "main_window.h"
#include "frm_mod_pagam.h"
#include "help_window.h"
#include "manual_html.h"
#include "program.h"
#include "scripted_dialogs.h"
#include "test_program.h"
#include "window_table.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

// ---- The converter of the manual's pages ----

TEST(ManualConverter, TurnsThePagesMarkdownIntoHtml) {
    // Each case only needs its expected piece to appear somewhere in the produced HTML. The cases
    // cover joined lines, escaping, .md links turned to .html with anchors kept, bold and italic,
    // list continuation lines, tables and quotes.
    struct Case {
        const char* markdown;
        const char* expected;  // a piece of the body
    } cases[] = {
        {"# Titolo\n\ntesto", "<h1>Titolo</h1>\n<p>testo</p>"},
        {"due righe\nun paragrafo", "<p>due righe un paragrafo</p>"},
        {"a < b & c > d", "<p>a &lt; b &amp; c &gt; d</p>"},
        {"vedi [Banche](1300-banche.md)", "<a href=\"1300-banche.html\">Banche</a>"},
        {"vedi [qui](1300-banche.md#cerca)", "<a href=\"1300-banche.html#cerca\">qui</a>"},
        {"**Salva** e *poi*", "<b>Salva</b> e <i>poi</i>"},
        // The search boxes' wildcard is a star, not a mark.
        {"scrivere * per tutte, o Ros*", "<p>scrivere * per tutte, o Ros*</p>"},
        {"il filtro `Nome like 'a*'` e **<b>**", "<code>Nome like 'a*'</code> e <b>&lt;b&gt;</b>"},
        {"- uno\n- due\n  seguito\n\ndopo", "<ul>\n<li>uno</li>\n<li>due seguito</li></ul>\n<p>dopo</p>"},
        {"1. primo\n\n2. secondo", "<ol>\n<li>primo</li>\n<li>secondo</li></ol>"},
        {"| A | B |\n|---|---|\n| 1 | `x` |", "<tr><th>A</th><th>B</th></tr>\n<tr><td>1</td><td><code>x</code></td></tr>"},
        {"> **Nota** attenzione", "<blockquote>\n<p><b>Nota</b> attenzione</p>\n</blockquote>"},
        // A mark may run over the line break of a list item.
        {"- la **Quantità di\n  Etichette** è obbligatoria\n- poi", "<li>la <b>Quantità di Etichette</b> è obbligatoria</li>\n<li>poi</li>"},
    };
    // The trace names the Markdown input of any failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        const ManualPage page = MarkdownToHtml(QString::fromUtf8(c.markdown));
        EXPECT_TRUE(page.html.contains(QString::fromUtf8(c.expected))) << page.html.toStdString();
    }
    // The title comes from the first level-one heading, not the later "Secondo". It is kept plain
    // in page.title but escaped inside <title>.
    const ManualPage page = MarkdownToHtml("# Servizi & <prezzi>\n\n## Altro\n\n# Secondo");
    EXPECT_EQ(page.title, "Servizi & <prezzi>");
    EXPECT_TRUE(page.html.contains("<title>Servizi &amp; &lt;prezzi&gt;</title>"));
}

// ---- The manual as built ----

QString BuiltManual() { return QStringLiteral(QUORVIX_MANUAL_DIR); }

// Texts of every heading block in document order, where a window's caption is searched for besides
// the page title.
QStringList Headings(const QTextDocument& document) {
    QStringList out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0) out << b.text();
    return out;
}

class Help : public ::testing::Test {
protected:
    // Points help at the built manual, so windows open real pages.
    void SetUp() override { HelpFilePath = BuiltManual() + "/index.html"; }
    // Returns the program's help window after a non-fatal check that it exists.
    THelpWindow& window() {
        EXPECT_NE(t.program().helpWindow(), nullptr);
        return *t.program().helpWindow();
    }
    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Help, EveryWindowsContextOpensThePageNamingThatWindow) {
    // Only entries with a create function are checked. The window is found by class name among the
    // open ones, and the last match wins.
    for (const WindowEntry& e : WindowTable()) {
        if (!e.create) continue;
        SCOPED_TRACE(e.className);
        Form* form = nullptr;
        for (Form* f : t.program().windows())
            if (f->className() == QLatin1String(e.className)) form = f;
        ASSERT_NE(form, nullptr);
        form->requestHelp();
        THelpWindow& help = window();
        EXPECT_TRUE(help.isVisible());
        const QString page = QFileInfo(help.currentPage()).fileName();
        // Every window has a page of its own, never only the start page.
        EXPECT_NE(e.helpContext, 0);
        // A page's file name starts with its context, then '-', so context 1300 opens a "1300-..."
        // page.
        EXPECT_TRUE(page.startsWith(QString::number(e.helpContext) + "-")) << page.toStdString();
        const QString caption = QString::fromUtf8(e.caption);
        // The caption must appear, ignoring case, in the page title or in one of its headings.
        const QStringList names = QStringList{help.currentTitle()} + Headings(*help.txtPagina->document());
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.contains(caption, Qt::CaseInsensitive); }))
            << "\"" << caption.toStdString() << "\" in " << names.join(" | ").toStdString();
        EXPECT_TRUE(help.windowTitle().startsWith("Guida di Quorvix - ")) << help.windowTitle().toStdString();
    }
    // A context no page carries opens the start page.
    t.program().showHelp(12345);
    EXPECT_EQ(QFileInfo(window().currentPage()).fileName(), "index.html");
    EXPECT_EQ(window().currentTitle(), "Guida di Quorvix");
}

// What a window shows by name: buttons, labels, frames, pages, menu entries
// and grid titles, without accelerator marks and trailing colons or dots.
QString Caption(QString text) {
    // Tags and '&' go, whitespace is collapsed, then trailing ':', '.' and the ellipsis are
    // chopped; for example, "&Salva..." gives "Salva" and "<b>Nome:</b>" gives "Nome".
    text.remove(QRegularExpression("<[^>]*>"));
    text.remove('&');
    text = text.simplified();
    while (text.endsWith(':') || text.endsWith('.') || text.endsWith(QChar(0x2026))) text.chop(1);
    return text.trimmed();
}

// Gathers the title, button, label, frame, tab, action and table-header texts of a window and its
// children. Tables without a model are skipped, and the empty name is removed so blank texts match
// nothing.
QSet<QString> Captions(QWidget& window) {
    QSet<QString> out{Caption(window.windowTitle())};
    for (auto* b : window.findChildren<QAbstractButton*>()) out << Caption(b->text());
    for (auto* l : window.findChildren<QLabel*>()) out << Caption(l->text());
    for (auto* g : window.findChildren<QGroupBox*>()) out << Caption(g->title());
    for (auto* t : window.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) out << Caption(t->tabText(i));
    for (auto* a : window.findChildren<QAction*>()) out << Caption(a->text());
    for (auto* v : window.findChildren<QTableView*>())
        if (v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                out << Caption(v->model()->headerData(c, Qt::Horizontal).toString());
    out.remove(QString());
    return out;
}

// A window's page calls in bold only what the window (or the main window, on
// the way to it) shows: a button, an input's label, a page or a menu entry.
TEST_F(Help, AWindowsPageNamesInBoldOnlyWhatItsWindowShows) {
    // Windows sharing a help context share one page, so their captions are merged. The window with
    // context 100 also supplies main, whose names count on every page.
    QMap<int, QSet<QString>> shown;
    QSet<QString> main;
    for (Form* f : t.program().windows()) {
        if (f->helpContext() != 0) shown[f->helpContext()] += Captions(*f);
        if (f->helpContext() == 100) main = Captions(*f);
    }
    // The lazy match captures each <b>…</b> pair apart, instead of one span from the first to the
    // last.
    static const QRegularExpression bold("<b>(.*?)</b>");
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        const QString path = ManualPageFor(BuiltManual(), it.key());
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto m = bold.globalMatch(html); m.hasNext();) {
            // Converting through a fragment turns entities such as &amp; into what the window
            // shows, before Caption normalises the text.
            const QString named = Caption(QTextDocumentFragment::fromHtml(m.next().captured(1)).toPlainText());
            if (it.value().contains(named) || main.contains(named)) continue;
            // On a miss, the window's names are listed sorted so the failure message shows what it
            // does show.
            QStringList known(it.value().begin(), it.value().end());
            known.sort();
            ADD_FAILURE() << "\"" << named.toStdString() << "\" is not shown; the window shows: " << known.join(" | ").toStdString();
        }
    }
}

// The converter leaves no Markdown mark behind on any page.
TEST(ManualAsBuilt, NoPageShowsRawMarks) {
    // Leftover "**" would be an unconverted bold mark, and "](" an unconverted link.
    const QDir dir(BuiltManual());
    for (const QString& page : dir.entryList({"*.html"}, QDir::Files)) {
        QFile file(dir.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(html.contains("**")) << page.toStdString();
        EXPECT_FALSE(html.contains("](")) << page.toStdString();
    }
}

TEST_F(Help, EveryLinkOfTheManualLeadsToOneOfItsPages) {
    const QDir dir(BuiltManual());
    const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
    // Requiring more than 30 pages keeps an empty or half-built folder from passing with nothing
    // checked.
    ASSERT_GT(pages.size(), 30);
    static const QRegularExpression href("href=\"([^\"]*)\"");
    for (const QString& page : pages) {
        QFile file(dir.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            // The anchor is dropped, so "1300-banche.html#cerca" is checked as "1300-banche.html".
            // The stylesheet is skipped because it is not a page.
            const QString target = it.next().captured(1).section('#', 0, 0);
            if (target == "manuale.css") continue;
            EXPECT_TRUE(dir.exists(target)) << page.toStdString() << " -> " << target.toStdString();
        }
    }
    // The start page lists every page in its contents.
    t.program().showHelp(100);
    for (const QString& page : pages) {
        bool listed = false;
        for (int i = 0; i < window().lstIndice->count(); ++i)
            listed = listed || window().lstIndice->item(i)->data(Qt::UserRole).toString() == page;
        EXPECT_TRUE(listed) << page.toStdString();
    }
}

TEST_F(Help, BackForwardAndSearch) {
    t.program().showHelp(1300);
    THelpWindow& help = window();
    const QString banks = help.currentPage();
    // Back is disabled on the first page shown; opening another page enables it, and going back
    // enables Forward.
    EXPECT_FALSE(help.btnIndietro->isEnabled());
    help.openPage("primi-passi.html");
    EXPECT_TRUE(help.btnIndietro->isEnabled());
    help.btnIndietro->click();
    EXPECT_EQ(help.currentPage(), banks);
    EXPECT_TRUE(help.btnAvanti->isEnabled());
    help.btnAvanti->click();
    EXPECT_TRUE(help.currentPage().endsWith("/primi-passi.html"));

    // Every word must be on the page, without regard to case.
    help.edtCerca->setText("IBAN banca");
    help.btnCerca->click();
    QStringList found;
    for (int i = 0; i < help.lstIndice->count(); ++i) found << help.lstIndice->item(i)->data(Qt::UserRole).toString();
    EXPECT_TRUE(found.contains(QFileInfo(banks).fileName())) << found.join(",").toStdString();
    EXPECT_FALSE(found.contains("primi-passi.html"));
    // Clicking a result opens that page with a match of "iban" selected, compared in lower case.
    help.lstIndice->itemClicked(help.lstIndice->item(found.indexOf(QFileInfo(banks).fileName())));
    EXPECT_EQ(help.currentPage(), banks);
    EXPECT_EQ(help.txtPagina->textCursor().selectedText().toLower(), "iban");

    help.edtCerca->setText("parolachenonce");
    help.btnCerca->click();
    // With no match, the list holds one item with no flags, so the message can be neither selected
    // nor clicked.
    ASSERT_EQ(help.lstIndice->count(), 1);
    EXPECT_EQ(help.lstIndice->item(0)->text(), "Nessuna pagina contiene le parole cercate.");
    EXPECT_EQ(help.lstIndice->item(0)->flags(), Qt::NoItemFlags);

    // Sommario returns to index.html, refills the contents list and clears the search box.
    help.btnSommario->click();
    EXPECT_TRUE(help.currentPage().endsWith("/index.html"));
    EXPECT_GT(help.lstIndice->count(), 30);
    EXPECT_EQ(help.edtCerca->text(), "");
}

TEST_F(Help, TheHelpBelongsToTheModalWindowInUseAndClosesWithTheProgram) {
    // Every other window is shown modally: a help window of its own would take no clicks.
    Form& modal = *frmModPagam;
    // The window is made modal so help must be parented to it; a separate help window would get no
    // input while it is active.
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    modal.requestHelp();
    EXPECT_EQ(window().parentWidget(), &modal);
    EXPECT_TRUE(window().isWindow());
    EXPECT_TRUE(window().isVisible());
    modal.hide();
    modal.setWindowModality(Qt::NonModal);

    // Asked from the main window, help has no parent and opens the context 100 page.
    Form1->btnHelp->click();
    EXPECT_EQ(window().parentWidget(), nullptr);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(QFileInfo(window().currentPage()).fileName().startsWith("100-"));

    // Leaving through the main window's exit hides the help window too.
    Form1->btnEsciClick();
    EXPECT_FALSE(window().isVisible());
}

TEST(HelpFolder, TheManualBesideTheProgramComesBeforeTheInstalledOne) {
    // Lays out bin and share/quorvix/manuale under a temporary prefix. bin/manuale is reported
    // when no folder exists, the installed folder is used once it exists, and bin/manuale wins
    // once both exist.
    QTemporaryDir prefix;
    const QString bin = prefix.filePath("bin");
    const QString installed = prefix.filePath("share/quorvix/manuale");
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(FindManualFolder(bin), bin + "/manuale");  // none: the place it is reported missing at
    ASSERT_TRUE(QDir().mkpath(installed));
    // Compared after cleanPath, so only the folder reached counts, not how its path is spelled.
    EXPECT_EQ(QDir::cleanPath(FindManualFolder(bin)), installed);
    ASSERT_TRUE(QDir().mkpath(bin + "/manuale"));
    EXPECT_EQ(FindManualFolder(bin), bin + "/manuale");
}

}  // namespace
