#pragma once

#include "report.h"

#include <QMainWindow>

#include <memory>

class PreparedReport;
class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

// "Anteprima di stampa": the printout as it will come out, with printing
// (a printer choice first when the request asks for it), saving as PDF into
// the documents folder, page navigation, zoom and the landscape layout.
class PreviewWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PreviewWindow(const PreparedReport& report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    QPrintPreviewWidget* preview() const { return preview_; }
    QAction* printAction() const { return print_; }
    QAction* savePdfAction() const { return savePdf_; }
    QAction* landscapeAction() const { return landscape_; }
    QString pageText() const;

    // What the toolbar's actions run.
    void printReport();
    void saveAsPdf();
    void setLandscape(bool landscape);

private:
    void updatePageText();

    const PreparedReport& report_;
    ReportContent content_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QAction* print_ = nullptr;
    QAction* savePdf_ = nullptr;
    QAction* landscape_ = nullptr;
    QLabel* page_ = nullptr;
};
