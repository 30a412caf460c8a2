#include "ana_banca.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_associati_dettaglio.h"
#include "frm_griglia_associati.h"
#include "frm_lavora_in_rete.h"
#include "test_program.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Grabs of the windows an office uses all day (and of the archive choice), written where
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
    frmLavoraInRete->prepare("postgresql://segreteria@server.ufficio:5432/associazione", t.folder());
    for (Form* w : std::initializer_list<Form*>{Form1, frmGrigliaAssociati, frmAssociatiDettaglio, AnaBanca, frmLavoraInRete}) {
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + "/" + w->objectName() + ".png"));
        w->hide();
    }
}

}  // namespace
