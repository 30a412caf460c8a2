/*
 * Shows a prepared report in a print preview window whose toolbar prints it, saves it as PDF,
 * moves between pages, zooms and switches to landscape. The window keeps one ReportContent, taken
 * from the PreparedReport at construction and replaced by setLandscape. The preview widget
 * repaints through paintRequested, which renders that content onto the window's own printer_,
 * while printing and PDF export each render the same content onto a device of their own. The
 * PreparedReport is held by reference, so it must outlive the window. Layout errors raised while
 * rendering are shown as message boxes and not passed on.
 */
#include "preview_window.h"

#include "dialogs.h"
#include "runner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

// Starts from the portrait content (content(false)); the landscape action's checked state then
// follows whatever orientation that content's layout carries.
PreviewWindow::PreviewWindow(const PreparedReport& report, QWidget* parent)
    : QMainWindow(parent), report_(report), content_(report.content(false)) {
    setObjectName(QStringLiteral("frmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima di stampa - ") + content_.layout.title);
    // Full-page mode with PreparePage's zero margins leaves the report's own margins, drawn inside
    // Page's printable area, as the only ones on the sheet.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setFullPage(true);
    PreparePage(*printer_, content_.layout.landscape);

    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    setCentralWidget(preview_);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // An exception must not cross the toolkit's paint: told once, after it.
        try {
            // Renders onto the printer the widget passes in, so every repaint, including the one
            // after setLandscape, draws the current content_.
            RenderReport(content_, *printer);
        } catch (const LayoutError& e) {
            const QString message = e.message();
            // The message is copied into the lambda because the exception object no longer exists
            // once the catch block ends.
            QTimer::singleShot(0, this, [message] {
                dialogs().message(message, QStringLiteral("Stampa"), MsgButtons::Ok, MsgIcon::Error);
            });
        }
    });
    // Keeps the "Pagina N di M" label in step with the widget each time it reports a change in its
    // preview.
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageText(); });

    QToolBar* bar = addToolBar(QStringLiteral("Anteprima"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    print_ = bar->addAction(QStringLiteral("Stampa"), this, &PreviewWindow::printReport);
    print_->setShortcut(QKeySequence::Print);
    savePdf_ = bar->addAction(QStringLiteral("Salva in PDF"), this, &PreviewWindow::saveAsPdf);
    bar->addSeparator();
    bar->addAction(QStringLiteral("|<"), this, [this] { preview_->setCurrentPage(1); })->setToolTip(QStringLiteral("Prima pagina"));
    bar->addAction(QStringLiteral("<"), this, [this] { preview_->setCurrentPage(preview_->currentPage() - 1); })
        ->setToolTip(QStringLiteral("Pagina precedente"));
    page_ = new QLabel(this);
    page_->setMinimumWidth(110);
    page_->setAlignment(Qt::AlignCenter);
    bar->addWidget(page_);
    bar->addAction(QStringLiteral(">"), this, [this] { preview_->setCurrentPage(preview_->currentPage() + 1); })
        ->setToolTip(QStringLiteral("Pagina successiva"));
    bar->addAction(QStringLiteral(">|"), this, [this] { preview_->setCurrentPage(preview_->pageCount()); })
        ->setToolTip(QStringLiteral("Ultima pagina"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Ingrandisci"), this, [this] { preview_->zoomIn(); });
    bar->addAction(QStringLiteral("Riduci"), this, [this] { preview_->zoomOut(); });
    bar->addAction(QStringLiteral("Pagina intera"), this, [this] { preview_->fitInView(); });
    bar->addSeparator();
    landscape_ = bar->addAction(QStringLiteral("Orizzontale"));
    landscape_->setCheckable(true);
    landscape_->setChecked(content_.layout.landscape);
    // The toggle is only usable when the report offers a landscape layout; otherwise it just shows
    // the starting orientation.
    landscape_->setEnabled(report_.hasLandscape());
    connect(landscape_, &QAction::toggled, this, &PreviewWindow::setLandscape);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Chiudi"), this, &QWidget::close);

    // A default size is clamped to the screen's free area and then centred on it; on a 1920 by
    // 1040 area the 1100 by 720 window ends up at roughly (410, 160).
    resize(1100, 720);
    if (const QScreen* current = screen()) {
        const QRect available = current->availableGeometry();
        resize(size().boundedTo(available.size()));
        move(available.center() - rect().center());
    }
    // Starts with the whole first page in view and not at the widget's default zoom.
    preview_->fitInView();
}

PreviewWindow::~PreviewWindow() = default;

QString PreviewWindow::pageText() const { return page_->text(); }

void PreviewWindow::updatePageText() {
    page_->setText(QStringLiteral("Pagina %1 di %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

// Rebuilds the content for the chosen orientation, then updates the title, the preview printer's
// page orientation and the preview, in that order, so the repaint meets a page already turned.
void PreviewWindow::setLandscape(bool landscape) {
    try {
        // If content() throws, content_, the title and the printer's page setup all stay as they
        // were.
        content_ = report_.content(landscape);
    } catch (const RunnerError& e) {
        dialogs().message(e.message(), QStringLiteral("Stampa"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    setWindowTitle(QStringLiteral("Anteprima di stampa - ") + content_.layout.title);
    PreparePage(*printer_, content_.layout.landscape);
    // Triggers paintRequested again, which renders the new content_ onto printer_.
    preview_->updatePreview();
}

void PreviewWindow::printReport() {
    // A separate printer, so choices made in the print dialog never change the preview's device.
    QPrinter target(QPrinter::HighResolution);
    target.setFullPage(true);
    PreparePage(target, content_.layout.landscape);
    target.setDocName(content_.layout.title);
    // With setup asked for, the user picks the printer; otherwise the new QPrinter goes to the
    // system default printer, which must exist.
    if (report_.request().setup) {
        QPrintDialog choose(&target, this);
        choose.setWindowTitle(QStringLiteral("Scegli la stampante"));
        if (choose.exec() != QDialog::Accepted) return;
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        dialogs().message(QStringLiteral("Nessuna stampante predefinita: salvare la stampa in PDF."), QStringLiteral("Stampa"),
                          MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    try {
        // Rendering errors are reported and the print is dropped; nothing is retried.
        RenderReport(content_, target);
    } catch (const LayoutError& e) {
        dialogs().message(e.message(), QStringLiteral("Stampa"), MsgButtons::Ok, MsgIcon::Error);
    }
}

void PreviewWindow::saveAsPdf() {
    // Falls back to the home folder when the options table gives no export folder.
    const QString folder = report_.exportFolder().isEmpty() ? QDir::homePath() : report_.exportFolder();
    QString name = content_.layout.title;
    // Characters that file names cannot hold become underscores, so a title such as "Clienti A/B"
    // is offered as "Clienti A_B.pdf".
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    const QString path = dialogs().saveFile(QStringLiteral("Salva in PDF"), QStringLiteral("Documento PDF|*.pdf"), folder,
                                            name + QStringLiteral(".pdf"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) return;
    bool written = false;
    try {
        // False means the file could not be opened for writing.
        written = WriteReportPdf(content_, path);
    } catch (const LayoutError& e) {
        // Removes the file the interrupted export left behind before reporting the error.
        QFile::remove(path);
        dialogs().message(e.message(), QStringLiteral("Stampa"), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (!written)
        dialogs().message(QStringLiteral("Il file PDF %1 non si può scrivere.").arg(path), QStringLiteral("Stampa"), MsgButtons::Ok,
                          MsgIcon::Error);
}
