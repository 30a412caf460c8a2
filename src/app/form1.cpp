/*
 * Builds the main window and runs its connection step on the shared datasets that form_DB holds.
 * The step closes a fixed list of them, gives the per-computer temporary tables statements
 * filtered on ComputerName and opens them, makes sure TempAvvisi has a row for this computer, and
 * then reopens the remaining datasets. Closing comes first because the statements change while
 * those datasets are shut.
 */
#include "form1.h"

#include "form_db.h"

TForm1::TForm1(QWidget* parent) : Form(QStringLiteral("TForm1"), QStringLiteral("Form1"), QStringLiteral("Quorvix"), 100, parent) {}

void TForm1::cmdConnessioneClick() {
    Tform_DB& db = *form_DB;
    const QString me = ComputerName;
    // The computer name is quoted with each single quote doubled, so D'Ar becomes 'D''Ar'; head
    // must therefore end with the opening quote.
    auto quoted = [&](const char* head) { return QString::fromUtf8(head) + QString(me).replace(u'\'', QLatin1String("''")) + u'\''; };

    for (Dataset* d : {db.Table1, db.Table5, db.Table8, db.Table12, db.TableOpzioni, db.TableModPaga, db.TableScadenze,
                       db.TablePersonale, db.TableProvince, db.TableRegioni, db.TableReparti, db.TablePersonalizzazioni,
                       db.TableColori, db.TableNazioni, db.TableTempEtichette, db.TableIndirizzi,
                       db.TableCategoriePrezziar, db.TableGriglie, db.TableTipoEsportazioniCrystalReport,
                       db.TableCalendario, db.TableTipologiaCalendario, db.TableMesi, db.TableCategorieAssociati,
                       db.TableAssociati, db.TableAssociatiServizi, db.TableAssociatiFiles, db.TableFasceEconomiche,
                       db.TableAvvisi, db.TableTempAvvisi, db.TableTempAvvisiAssociati})
        d->close();

    // ORDER BY is appended after the closing quote, outside the quoted name.
    db.TableTempEtichette->setSql(quoted("select * from TempoEtichette where NomeComputer ='") + QStringLiteral(" ORDER BY Descrizione"));
    db.TableTempEtichette->open();
    db.TableTempAvvisiAssociati->setSql(quoted("select * from TempAvvisiAssociati where NomeComputer ='"));
    db.TableTempAvvisiAssociati->open();
    // Only one row is read; when this computer has none, a row carrying just its name is appended
    // and posted.
    db.TableTempAvvisi->setSql(quoted("select top 1 * from TempAvvisi where NomeComputer ='"));
    db.TableTempAvvisi->open();
    if (db.TableTempAvvisi->isEmpty()) {
        db.TableTempAvvisi->append();
        db.TableTempAvvisi->setField(QStringLiteral("NomeComputer"), me);
        db.TableTempAvvisi->post();
    }
    db.TableGriglie->setSql(quoted("select * from Griglie where NomeComputer ='"));
    db.TableGriglie->open();
    // TempStampa is not in the list closed above, so it is closed here before its statement
    // changes.
    db.TableTempStampa->close();
    db.TableTempStampa->setSql(quoted("select * from TempStampa where NomeComputer ='"));
    db.TableTempStampa->open();
    // TableModPaga is opened here, ahead of the others, and is absent from the final list.
    db.TableModPaga->open();

    // The temporary tables already opened with their filters are left out; TableOpzioni and
    // TableAvvisi come last.
    for (Dataset* d : {db.Table1, db.Table5, db.Table8, db.Table12, db.TableScadenze, db.TablePersonale, db.TableProvince,
                       db.TableRegioni, db.TableReparti, db.TablePersonalizzazioni, db.TableColori, db.TableNazioni,
                       db.TableIndirizzi, db.TableCategoriePrezziar, db.TableTipoEsportazioniCrystalReport,
                       db.TableCalendario, db.TableTipologiaCalendario, db.TableMesi, db.TableCategorieAssociati,
                       db.TableAssociati, db.TableAssociatiServizi, db.TableAssociatiFiles, db.TableFasceEconomiche,
                       db.TableOpzioni, db.TableAvvisi})
        d->open();
}
