#include "controls.h"
#include "form.h"
#include "form1.h"
#include "form_db.h"
#include "frm_mod_pagam.h"
#include "program.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ProgramObject, CreatesEveryWindowInItsOrderAndLetsThemGo) {
    {
        TestProgram t;
        const auto& table = WindowTable();
        ASSERT_EQ(table.size(), 49u);
        EXPECT_STREQ(table[1].objectName, "form_DB");
        EXPECT_EQ(t.db().objectName(), "form_DB");
        EXPECT_EQ(t.db().caption(), "databases");
        const auto& windows = t.program().windows();
        ASSERT_EQ(windows.size(), 48u);
        size_t w = 0;
        for (const WindowEntry& e : table) {
            if (QString(e.objectName) == "form_DB") continue;
            Form* f = windows[w++];
            EXPECT_EQ(f->className(), e.className);
            EXPECT_EQ(f->objectName(), e.objectName);
            EXPECT_EQ(f->caption(), QString::fromUtf8(e.caption));
            EXPECT_FALSE(f->isVisible());
        }
        EXPECT_EQ(Form1, windows.front());
        EXPECT_EQ(frmModPagam->helpContext(), 3200);
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(frmModPagam, nullptr);
    EXPECT_EQ(form_DB, nullptr);
}

TEST(ProgramObject, HelpOpensAtTheWindowsContext) {
    TestProgram t;
    ScriptedDialogs dialogs;
    dialogs.expectModal("frmModPagam", [&](Form& w) {
        QTest::keyClick(&w, Qt::Key_F1);
        static_cast<TfrmModPagam&>(w).spdHelp->click();
        static_cast<TfrmModPagam&>(w).spdIndietro->click();
    });
    dialogs.showModal(*frmModPagam);
    ASSERT_EQ(t.system().helpShown().size(), 2);
    EXPECT_EQ(t.system().helpShown()[0].context, 3200);
    EXPECT_TRUE(t.system().helpShown()[1].file.endsWith("/Quorvix.chm"));
}

TEST(ProgramObject, PerComputerDatasetsAndTheOneTempAvvisiRow) {
    TestProgram t("PC1");
    EXPECT_EQ(t.db().TableGriglie->sql(), "select * from Griglie where NomeComputer ='PC1'");
    EXPECT_EQ(t.db().TableTempEtichette->sql(),
              "select * from TempoEtichette where NomeComputer ='PC1' ORDER BY Descrizione");
    EXPECT_EQ(t.scalar("select count(*) from TempAvvisi where NomeComputer = 'PC1'").toInt(), 1);
    Form1->cmdConnessioneClick();  // again, as after "Lavora in Rete"
    EXPECT_EQ(t.scalar("select count(*) from TempAvvisi").toInt(), 1);
    for (Dataset* d : t.db().datasets()) {
        if (d == t.db().TableCercaScadenze) continue;  // opened by the deadline lists
        EXPECT_TRUE(d->isOpen()) << d->name().toStdString();
    }
}

}  // namespace
