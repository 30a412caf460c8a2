#include "print_statements.h"
#include "labels.h"
#include "controls.h"
#include "form.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_mod_pagam.h"
#include "frm_reparti.h"
#include "grid_layout.h"
#include "help_window.h"
#include "program.h"
#include "window_table.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every window of the table is created, shows its caption, and its pointer
// is cleared when the program goes (help contexts: help_test.cpp).
TEST(ProgramObject, EveryWindowOfTheTableShowsAndAsksForItsHelp) {
    {
        TestProgram t;
        EXPECT_EQ(t.db().objectName(), "form_DB");
        const auto& windows = t.program().windows();
        size_t w = 0;
        for (const WindowEntry& e : WindowTable()) {
            if (!e.create) continue;
            ASSERT_LT(w, windows.size());
            Form* f = windows[w++];
            EXPECT_EQ(f->className(), e.className);
            EXPECT_EQ(f->objectName(), e.objectName);
            EXPECT_FALSE(f->isVisible());
            f->show();
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8(e.caption)) << e.className;
            f->hide();
        }
        EXPECT_EQ(w, windows.size());
        EXPECT_EQ(Form1, windows.front());
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(frmModPagam, nullptr);
    EXPECT_EQ(form_DB, nullptr);
}

TEST(ProgramObject, AWindowMissingFromTheTableCannotBeBuilt) {
    EXPECT_THROW(WindowFacts(QStringLiteral("TfrmNonDichiarata")), std::logic_error);
    TestProgram t;
    auto* grid = new DBGrid(frmModPagam);
    EXPECT_THROW(RegisterLayoutGrid(QStringLiteral("frmNonDichiarata"), grid, {}), std::logic_error);
    // A declared layout registered from a window other than its owner is refused too.
    auto* foreign = new DBGrid(frmReparti);
    EXPECT_THROW(RegisterLayoutGrid(QStringLiteral("frmModPagam_Griglia"), foreign, {}), std::logic_error);
}

TEST(ProgramObject, HelpOpensAtTheWindowsContext) {
    TestProgram t;
    ScriptedDialogs dialogs;
    dialogs.expectModal("frmModPagam", [&](Form& w) {
        // F1 in any control of the window, and its "Aiuto".
        QTest::keyClick(w.findChild<QLineEdit*>("Edit1"), Qt::Key_F1);
        EXPECT_EQ(t.helpPageShown(), "3200-modalita-pagamento.html");
        t.program().helpWindow()->hide();
        static_cast<TfrmModPagam&>(w).spdHelp->click();
        EXPECT_EQ(t.helpPageShown(), "3200-modalita-pagamento.html");
        static_cast<TfrmModPagam&>(w).spdIndietro->click();
    });
    dialogs.showModal(*frmModPagam);
}

TEST(ProgramObject, PerComputerDatasetsAndTheOneTempAvvisiRow) {
    TestProgram t("PC1");
    EXPECT_EQ(t.db().TableGriglie->sql(), GridLayoutsSql("PC1"));
    EXPECT_EQ(t.db().TableTempEtichette->sql(), LabelListSql("PC1"));
    EXPECT_EQ(t.scalar("select count(*) from TempAvvisi where NomeComputer = 'PC1'").toInt(), 1);
    Form1->cmdConnessioneClick();  // again, as after "Lavora in Rete"
    EXPECT_EQ(t.scalar("select count(*) from TempAvvisi").toInt(), 1);
    for (Dataset* d : t.db().datasets()) {
        if (d == t.db().TableCercaScadenze) continue;  // opened by the deadline lists
        EXPECT_TRUE(d->isOpen()) << d->name().toStdString();
    }
}

}  // namespace
