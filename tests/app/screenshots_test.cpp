#include "ana_banca.h"
#include "form1.h"
#include "form_db.h"
#include "frm_associati_dettaglio.h"
#include "frm_griglia_associati.h"
#include "test_program.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Grabs of the windows an office uses all day, written where
// QUORVIX_SCREENSHOTS points, for a person to look at.
TEST(Screenshots, MainWindowMembersAndABankRecord) {
    const QString folder = qEnvironmentVariable("QUORVIX_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORVIX_SCREENSHOTS not set";
    TestProgram t;
    t.connection().execute("insert into Associati (Cognome, Nome, Comune, Provincia, Cap) "
                           "values ('Rossi', 'Maria', 'Castro', 'LE', '73030')");
    t.connection().execute("insert into Bank (Banca, Annullato) values ('Banca di prova', false)");
    t.db().TableAssociati->requery();
    t.db().Table5->requery();
    for (Form* w : std::initializer_list<Form*>{Form1, frmGrigliaAssociati, frmAssociatiDettaglio, AnaBanca}) {
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + "/" + w->objectName() + ".png"));
        w->hide();
    }
}

}  // namespace
