/*
 * Builds the manual's help window from the HTML files of the manual folder. A button bar offers
 * back, forward, contents, search and close, with a page list on the left and an HTML browser on
 * the right. The pages are read once, on first need, into titles, plain texts and a contents
 * order. The list then shows either the contents or the pages matching a search. While a search
 * word is set, the list stops following the open page, and each page opened from the results is
 * searched for that word. showContext picks the page for a context number, re-parents the window
 * to the modal window in use and centres it on screen the first time it is shown.
 */
#include "help_window.h"
#include "form.h"

#include "archive_location.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kStartPage = QStringLiteral("index.html");
const QString kWindowTitle = QStringLiteral("Guida di Quorvix");

QString ReadPage(const QString& path) {
    QFile file(path);
    // An unreadable or missing file gives an empty string, so that page is indexed with its file
    // name as title and an empty text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QString FindManualFolder(const QString& programFolder) {
    return FindProgramDataFolder(programFolder, QStringLiteral("manuale"));
}

QString ManualStartPage(const QString& manualFolder) { return QDir(manualFolder).filePath(kStartPage); }

QString ManualPageFor(const QString& manualFolder, int context) {
    // A positive context selects the first file, by name, matching "<context>-*.html", so 12
    // matches "12-x.html" but never "120-x.html"; zero, a negative number or no match falls back
    // to the start page.
    if (context > 0) {
        const QStringList pages = QDir(manualFolder).entryList({QString::number(context) + QStringLiteral("-*.html")},
                                                               QDir::Files, QDir::Name);
        if (!pages.isEmpty()) return QDir(manualFolder).filePath(pages.first());
    }
    return ManualStartPage(manualFolder);
}

THelpWindow::THelpWindow(QString manualFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(manualFolder)) {
    setObjectName(QStringLiteral("frmAiuto"));
    setWindowTitle(kWindowTitle);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Each button is named, parented to the window and appended to the bar, so the order of the
    // calls below fixes the bar's left-to-right order.
    auto button = [this, bar](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    btnIndietro = button("btnIndietro", QStringLiteral("Indietro"));
    btnAvanti = button("btnAvanti", QStringLiteral("Avanti"));
    btnSommario = button("btnSommario", QStringLiteral("Sommario"));
    bar->addSpacing(16);
    auto* label = new QLabel(QStringLiteral("Cerca:"), this);
    bar->addWidget(label);
    edtCerca = new QLineEdit(this);
    edtCerca->setObjectName(QStringLiteral("edtCerca"));
    edtCerca->setPlaceholderText(QStringLiteral("parole da cercare nel manuale"));
    edtCerca->setClearButtonEnabled(true);
    label->setBuddy(edtCerca);
    bar->addWidget(edtCerca, 1);
    btnCerca = button("btnCerca", QStringLiteral("Cerca"));
    btnChiudi = button("btnChiudi", QStringLiteral("Chiudi"));
    outer->addLayout(bar);

    auto* split = new QSplitter(this);
    lstIndice = new QListWidget(split);
    lstIndice->setObjectName(QStringLiteral("lstIndice"));
    txtPagina = new QTextBrowser(split);
    txtPagina->setObjectName(QStringLiteral("txtPagina"));
    // Links stay inside the manual: nothing outside the program is started.
    txtPagina->setOpenExternalLinks(false);
    split->addWidget(lstIndice);
    split->addWidget(txtPagina);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // Starting widths of list and page; the stretch factors let only the page grow with the
    // window.
    split->setSizes({320, 620});
    outer->addWidget(split, 1);

    // Back and Forward start disabled and from then on follow the browser's history signals.
    btnIndietro->setEnabled(false);
    btnAvanti->setEnabled(false);
    connect(btnIndietro, &QPushButton::clicked, txtPagina, &QTextBrowser::backward);
    connect(btnAvanti, &QPushButton::clicked, txtPagina, &QTextBrowser::forward);
    connect(txtPagina, &QTextBrowser::backwardAvailable, btnIndietro, &QPushButton::setEnabled);
    connect(txtPagina, &QTextBrowser::forwardAvailable, btnAvanti, &QPushButton::setEnabled);
    // Any change of source, whether by link, history or openPage, updates the window title and the
    // list selection.
    connect(txtPagina, &QTextBrowser::sourceChanged, this, [this] { pageChanged(); });
    // Clearing the search text and showing the contents also clears lastSearch_, so the list
    // follows the open page again.
    OnClick(btnSommario, this, [this] {
        edtCerca->clear();
        showContents();
        openPage(kStartPage);
    });
    OnClick(btnCerca, this, [this] { search(edtCerca->text()); });
    connect(edtCerca, &QLineEdit::returnPressed, this, [this] { search(edtCerca->text()); });
    connect(lstIndice, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { itemChosen(item); });
    // Both activation and a single click open a page; an item without file data is ignored by
    // itemChosen.
    connect(lstIndice, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { itemChosen(item); });
    connect(btnChiudi, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(940, 640);
}

void THelpWindow::readPages() {
    // A non-empty titles_ means the pages were read; a folder with no HTML files is rescanned on
    // every call.
    if (!titles_.isEmpty()) return;
    const QDir dir(folder_);
    for (const QString& file : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString html = ReadPage(dir.filePath(file));
        // The lazy match, with the dot matching newlines, takes the first title even across lines;
        // passing it through QTextDocument turns entities to text, so "A &amp; B" becomes "A & B",
        // and a page without a title is listed by its file name.
        static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        QTextDocument text;
        text.setHtml(html);
        const auto m = title.match(html);
        QTextDocument plainTitle;
        plainTitle.setHtml(m.captured(1));
        titles_[file] = m.hasMatch() ? plainTitle.toPlainText().trimmed() : file;
        texts_[file] = text.toPlainText();
    }
    // The contents follow the start page's links; pages it leaves out come last.
    static const QRegularExpression href(QStringLiteral("href=\"([^\":#/]+\\.html)"));
    // The start page comes first, then each linked page in link order, once, then the remaining
    // pages.
    order_ = {kStartPage};
    for (auto it = href.globalMatch(ReadPage(dir.filePath(kStartPage))); it.hasNext();) {
        const QString file = it.next().captured(1);
        if (titles_.contains(file) && !order_.contains(file)) order_ << file;
    }
    for (const QString& file : titles_.keys())
        if (!order_.contains(file)) order_ << file;
    // Without an index.html in the folder, the start page is dropped from the order.
    if (!titles_.contains(kStartPage)) order_.removeAll(kStartPage);
}

// A file not read as a page is shown under its own name.
QString THelpWindow::titleOf(const QString& file) { return titles_.value(file, file); }

void THelpWindow::showContents() {
    readPages();
    // Clearing the search before refilling lets pageChanged select the open page's row.
    lastSearch_.clear();
    lstIndice->clear();
    for (const QString& file : order_) {
        auto* item = new QListWidgetItem(titleOf(file), lstIndice);
        item->setData(Qt::UserRole, file);
    }
    pageChanged();
}

void THelpWindow::search(const QString& text) {
    // simplified() collapses runs of whitespace, so "  ordine   cli " gives the two words "ordine"
    // and "cli".
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        showContents();
        return;
    }
    readPages();
    lastSearch_ = words.first();
    lstIndice->clear();
    for (const QString& file : order_) {
        const QString& body = texts_.value(file);
        // A page matches when its plain text contains every word as a substring in any case, so
        // "cli" matches "Clienti"; only the first word is kept for finding on the opened page.
        const bool all = std::all_of(words.begin(), words.end(),
                                     [&](const QString& w) { return body.contains(w, Qt::CaseInsensitive); });
        if (!all) continue;
        auto* item = new QListWidgetItem(titleOf(file), lstIndice);
        item->setData(Qt::UserRole, file);
    }
    if (lstIndice->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("Nessuna pagina contiene le parole cercate."), lstIndice);
        // The notice carries no flags and no file data, so it cannot be selected or opened.
        none->setFlags(Qt::NoItemFlags);
    }
}

void THelpWindow::itemChosen(QListWidgetItem* item) {
    const QString file = item ? item->data(Qt::UserRole).toString() : QString();
    // A null item, or one without a file name, does nothing.
    if (file.isEmpty()) return;
    openPage(file);
    // A search result shows where the word is.
    if (!lastSearch_.isEmpty()) txtPagina->find(lastSearch_);
}

void THelpWindow::openPage(const QString& page) {
    // A relative name resolves inside the manual folder, while an absolute path is used as it is.
    const QString path = QFileInfo(page).isAbsolute() ? page : QDir(folder_).filePath(page);
    if (!QFileInfo::exists(path)) {
        txtPagina->setHtml(QStringLiteral("<h1>Manuale non trovato</h1><p>La pagina del manuale non è installata: ") +
                           path.toHtmlEscaped() + QStringLiteral("</p>"));
        // The notice replaces the page without a new source, so the title is set back to the plain
        // name here.
        setWindowTitle(kWindowTitle);
        return;
    }
    txtPagina->setSource(QUrl::fromLocalFile(path));
}

QString THelpWindow::currentPage() const { return txtPagina->source().toLocalFile(); }

QString THelpWindow::currentTitle() const { return txtPagina->documentTitle(); }

void THelpWindow::pageChanged() {
    const QString title = currentTitle();
    // With a page titled "Clienti", the window reads "Guida di Quorvix - Clienti"; an empty title,
    // or one equal to the window's name, gives the name alone.
    setWindowTitle(title.isEmpty() || title == kWindowTitle ? kWindowTitle : kWindowTitle + QStringLiteral(" - ") + title);
    // While search results are listed, the list is left as it is.
    if (!lastSearch_.isEmpty()) return;
    const QString file = QFileInfo(currentPage()).fileName();
    for (int i = 0; i < lstIndice->count(); ++i)
        if (lstIndice->item(i)->data(Qt::UserRole).toString() == file) {
            // Signals are blocked, so this selection made in code fires no list signal.
            const QSignalBlocker quiet(lstIndice);
            lstIndice->setCurrentRow(i);
        }
}

void THelpWindow::showContext(int context) {
    // Every other window is modal: the help must belong to the window in use
    // to take clicks and keys while that one is open.
    QWidget* owner = QApplication::activeModalWidget();
    // The window can never be its own parent.
    if (owner == this) owner = nullptr;
    // setParent hides the window and may move it, so once the window has been placed its geometry
    // is saved and put back.
    if (owner != parentWidget()) {
        const QRect where = geometry();
        setParent(owner, Qt::Window);
        if (placed_) setGeometry(where);
    }
    // The list is filled on first use; later calls keep what it shows, search results included.
    if (lstIndice->count() == 0) showContents();
    openPage(ManualPageFor(folder_, context));
    // Only on the first showing is the window shrunk to the available area of the owner's screen,
    // or the primary one, and centred there.
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            resize(size().boundedTo(available.size()));
            QRect placed(QPoint(0, 0), size());
            placed.moveCenter(available.center());
            move(placed.topLeft());
        }
    }
    // Show, raise and activate bring the window to the front even if it was already open behind
    // another.
    show();
    raise();
    activateWindow();
}
