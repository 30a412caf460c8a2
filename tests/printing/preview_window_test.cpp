// The preview window of the report runner, on a real request.
#include "form_db.h"
#include "preview_window.h"
#include "print_requests.h"
#include "runner.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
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
    t.connection().execute("update opzioni set CartellaEsportazioneDocumenti = ?", {documents.path()});
    t.connection().transaction([&] {
        for (int i = 1; i <= 120; ++i)
            t.connection().execute("insert into Associati (NominativoDocumenti, Nominativo) values (?, ?)",
                                   {QString("Socio %1").arg(i), QString("Socio %1").arg(i)});
    });
    ASSERT_TRUE(RequestPrint(13));

    const PreparedReport report(t.archivePath(), me, t.folder());
    PreviewWindow window(report);
    window.resize(1366, 768);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), "Anteprima di stampa - Elenco Associati / Assistiti");
    const int pages = window.preview()->pageCount();
    EXPECT_GE(pages, 3);
    EXPECT_EQ(window.pageText(), QString("Pagina 1 di %1").arg(pages));
    QStringList captions;
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->defaultAction()) captions << b->defaultAction()->text();
    for (const char* caption : {"Stampa", "Salva in PDF", "Ingrandisci", "Riduci", "Pagina intera", "Orizzontale", "Chiudi"})
        EXPECT_TRUE(captions.contains(caption)) << caption;

    // The landscape layout is one toggle away.
    ASSERT_TRUE(window.landscapeAction()->isEnabled());
    window.landscapeAction()->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(window.preview()->orientation(), QPageLayout::Landscape);

    const QString pdf = documents.filePath("Elenco.pdf");
    dialogs.expectSaveFile(pdf);
    window.savePdfAction()->trigger();
    ASSERT_EQ(dialogs.choosers().size(), 1);
    EXPECT_EQ(dialogs.choosers()[0].folder, documents.path());
    EXPECT_EQ(dialogs.choosers()[0].defaultName, "Elenco Associati _ Assistiti.pdf");
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

}  // namespace
