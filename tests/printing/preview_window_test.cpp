// The preview window of the report runner, on a real request.
#include "form_db.h"
#include "italian.h"
#include "preview_window.h"
#include "print_requests.h"
#include "runner.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(PreviewWindow, ShowsPagesInItalianAndSavesAPdfIntoTheDocumentsFolder) {
    const QString me = WorkstationName(QSysInfo::machineHostName());
    TestProgram t(me);
    ScriptedDialogs dialogs;
    QTemporaryDir documents;
    // Exports go to a temporary folder, so the starting folder of the PDF chooser can be checked.
    t.connection().execute("update opzioni set CartellaEsportazioneDocumenti = ?", {documents.path()});
    // The 120 extra members are inserted in one transaction and push the member list to three
    // pages or more.
    t.connection().transaction([&] {
        for (int i = 1; i <= 120; ++i)
            t.connection().execute("insert into Associati (NominativoDocumenti, Nominativo) values (?, ?)",
                                   {QString("Socio %1").arg(i), QString("Socio %1").arg(i)});
    });
    // Writes the request for kind 13, whose title the window must show.
    ASSERT_TRUE(RequestPrint(13));

    const PreparedReport report(t.archivePath(), me, t.folder());
    PreviewWindow window(report);
    window.resize(1366, 768);
    window.show();
    // Running the event loop lets the preview lay out its pages before they are counted.
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), "Anteprima di stampa - Elenco Associati / Assistiti");
    const int pages = window.preview()->pageCount();
    EXPECT_GE(pages, 3);
    EXPECT_EQ(window.pageText(), QString("Pagina 1 di %1").arg(pages));
    QStringList captions;
    // Captions are read from each tool button's default action, so only buttons backed by an
    // action count.
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->defaultAction()) captions << b->defaultAction()->text();
    for (const char* caption : {"Stampa", "Salva in PDF", "Ingrandisci", "Riduci", "Pagina intera", "Orizzontale", "Chiudi"})
        EXPECT_TRUE(captions.contains(caption)) << caption;

    // The landscape layout is one toggle away.
    ASSERT_TRUE(window.landscapeAction()->isEnabled());
    // Checking the action must switch the preview to landscape once events are processed.
    window.landscapeAction()->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(window.preview()->orientation(), QPageLayout::Landscape);

    const QString pdf = documents.filePath("Elenco.pdf");
    // ScriptedDialogs answers the next save chooser with this path and records how the chooser was
    // opened.
    dialogs.expectSaveFile(pdf);
    window.savePdfAction()->trigger();
    ASSERT_EQ(dialogs.choosers().size(), 1);
    EXPECT_EQ(dialogs.choosers()[0].folder, documents.path());
    // The default file name is the report title with its slash replaced by an underscore.
    EXPECT_EQ(dialogs.choosers()[0].defaultName, "Elenco Associati _ Assistiti.pdf");
    // A non-empty file shows the PDF was actually written.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// Stampa starts as the program does: its "Salva in PDF" file chooser and its
// printer dialog are Qt's own, and must speak Italian.
TEST(StampaStart, QtsFileAndPrinterDialogsSpeakItalian) {
    // StartItalianProgram must set up the Italian translations and locale before any dialog is
    // built. The number check shows a dot for thousands and a comma for decimals.
    EnsureTestApplication();
    ASSERT_TRUE(StartItalianProgram(QStringLiteral("Stampa")));
    EXPECT_EQ(QCoreApplication::applicationName(), "Stampa");
    EXPECT_EQ(QLocale().toString(999999.99, 'f', 2), "999.999,99");

    QFileDialog save(nullptr, QStringLiteral("Salva in PDF"));
    // The Qt dialog is forced instead of the native one, so its labels can be found by object
    // name.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    auto* lookIn = save.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* fileName = save.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    auto* buttons = save.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(lookIn && fileName && buttons);
    EXPECT_EQ(lookIn->text().toStdString(), "Cerca in:");
    EXPECT_EQ(fileName->text().remove('&').toStdString(), "Nome del file:");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "Annulla");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Salva");

    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle().toStdString(), "Stampa");
    QStringList captions;
    // The ampersands marking shortcuts are removed before the captions are compared.
    for (QPushButton* b : print.findChildren<QPushButton*>()) captions << b->text().remove('&');
    EXPECT_TRUE(captions.contains("Annulla")) << captions.join(", ").toStdString();
    EXPECT_FALSE(captions.contains("Cancel")) << captions.join(", ").toStdString();

    // The application name is reset so later tests in the same process see the usual one.
    QCoreApplication::setApplicationName(QStringLiteral("Quorvix"));
}

}  // namespace
