// Two computers printing notices on one archive at the same time: each
// printout holds its own text and only its own members, read back from the
// PDF the built Stampa makes.
#include "check_list_box.h"
#include "form_db.h"
#include "frm_avvisi_clienti_griglia.h"
#include "member_selection.h"
#include "test_program.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

// The wizard's last window on this selection, everyone ticked but `skip`, printed.
void PrintFor(const QString& computer, const QList<qint64>& members, qint64 skip) {
    ComputerName = computer;
    QString ids;
    for (qint64 id : members) ids += (ids.isEmpty() ? "" : ",") + QString::number(id);
    MemberFilters none;
    frmAvvisiClienti_Griglia->LoadMembers(MemberSelectionSql(none) + " and Associati.Id in (" + ids + ")");
    for (int i = 0; i < frmAvvisiClienti_Griglia->CheckListBox1->count(); ++i)
        if (frmAvvisiClienti_Griglia->MemberKey(i) == skip) frmAvvisiClienti_Griglia->CheckListBox1->setChecked(i, false);
    frmAvvisiClienti_Griglia->btnStampaClick();
}

TEST(NoticePrint, TwoComputersEachGetOnlyTheirOwnMembers) {
    // The runner finds its request by this machine's name.
    const QString me = WorkstationName(QSysInfo::machineHostName());
    TestProgram t(me);
    Connection& c = t.connection();
    c.execute("insert into Associati (Id, NominativoVisualizzato, NominativoDocumenti) values "
              "(1, 'Alberti Aldo', 'Alberti Aldo'), (2, 'Bruni Bice', 'Bruni Bice'), (3, 'Conti Carlo', 'Conti Carlo'), "
              "(4, 'Dori Dina', 'Dori Dina'), (5, 'Esposito Elio', 'Esposito Elio')");
    c.execute("update TempAvvisi set Testo = 'Testo di questo computer' where NomeComputer = ?", {me});
    c.execute("insert into TempAvvisi (NomeComputer, Testo) values ('ALTRO-PC', 'Testo dell''altro computer')");

    // The other computer chooses 3, 4 and 5 and leaves 4 out; this one
    // chooses 1, 2 and 3 and leaves 2 out; then the other prints again.
    PrintFor("ALTRO-PC", {3, 4, 5}, 4);
    PrintFor(me, {1, 2, 3}, 2);
    PrintFor("ALTRO-PC", {3, 4, 5}, 4);
    ComputerName = me;

    QTemporaryDir out;
    const QString pdf = out.filePath("avvisi.pdf");
    int exitCode = -1;
    const QString said = RunTool(STAMPA_EXE, {"--pdf", pdf, "--archive", t.archivePath()}, &exitCode);
    ASSERT_EQ(exitCode, 0) << said.toStdString();
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\b")), true) << text.toStdString();
    EXPECT_TRUE(text.contains("Alberti Aldo"));
    EXPECT_TRUE(text.contains("Conti Carlo"));
    EXPECT_EQ(text.count("Testo di questo computer"), 2);
    for (const char* other : {"Bruni Bice", "Dori Dina", "Esposito Elio", "altro computer"})
        EXPECT_FALSE(text.contains(other)) << other;

    // The other computer's request, run as its runner would, gives its own.
    const QString query = t.scalar("select Query from TempStampa where NomeComputer = 'ALTRO-PC'").toString();
    const QueryResult rows = c.query(query);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.value(0, "Nominativo").toString(), "Conti Carlo");
    EXPECT_EQ(rows.value(1, "Nominativo").toString(), "Esposito Elio");
    EXPECT_EQ(rows.value(0, "Testo").toString(), "Testo dell'altro computer");
}

}  // namespace
