/*
 * Fills the test archive with a known set of rows before each test and requeries the program's
 * datasets, so every window starts from the same data. Tests reach the archive through t, by SQL
 * and through its datasets, and script modal windows and message boxes through dialogs.
 */
#pragma once

#include "controls.h"
#include "form_db.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QStringList>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

// A small members archive: two categories with colours, four members (a
// company among them), three services, a contribution band, one staff member.
class MembersFixture : public ::testing::Test {
protected:
    // The fixed ids are what the tests name: members 1 to 4, services 3, 5 and 8, staff member 7,
    // band 1 and categories 1 and 2.
    void SetUp() override {
        Connection& c = t.connection();
        c.execute("insert into AssociatiCategoria (ID, Descrizione, ColoreCategoria) values "
                  "(1, 'Soci ordinari', 255), (2, 'Sostenitori', 16777215)");
        c.execute("insert into Personale (Id, Personale, Annullato) values (7, 'Bianchi Carla', 0)");
        c.execute("insert into FasceEconomiche (ID, Descrizione, Importo) values (1, 'Quota piena', 120.5)");
        c.execute("insert into prezziar (Id, Descrizione, Prezzo, Annullato) values "
                  "(3, 'Visita medica', 50, 0), (5, 'Consulenza fiscale', 80, 0), (8, 'Assistenza pratiche', 30, 0)");
        c.execute(
            "insert into Associati (Id, Nominativo, Cognome, Nome, NominativoVisualizzato, NominativoDocumenti, Comune, "
            "Provincia, Personale, Personale_id, Categoria_ID, ColoreCategoria, NumeroColore, EMail, CodFiscale, Iva, "
            "Cellulare, Note, Annullato) values "
            "(1, null, 'Rossi', 'Mario', 'Rossi Mario - RSSMRA80', 'Rossi Mario', 'Milano', 'MI', 'Bianchi Carla', 7, 1, "
            "255, 16777215, 'mario@example.it', 'RSSMRA80', null, '347', null, 0), "
            "(2, null, 'D''Angelo', 'Anna', 'D''Angelo Anna', 'D''Angelo Anna', 'Roma', 'RM', null, null, 1, 255, "
            "65280, null, null, null, null, null, 0), "
            "(3, null, 'D''Amico', 'Luca', 'D''Amico Luca', 'D''Amico Luca', 'Milano', 'MI', null, null, 2, 16777215, 0, "
            "'luca@example.it', null, null, null, null, 0), "
            "(4, 'Verdi SRL', null, null, 'Verdi SRL', 'Verdi SRL', 'Monza', 'MB', null, null, null, null, 16777215, "
            "'info@verdi.it', null, '12345678903', '333', 'fornitore', 0)");
        // The datasets are requeried so they show the rows just inserted; tests that insert later
        // requery the datasets they need themselves.
        for (Dataset* d : {t.db().TableAssociati, t.db().TableCategorieAssociati, t.db().TablePersonale,
                           t.db().TableFasceEconomiche, t.db().Table1})
            d->requery();
    }

    Dataset& members() { return *t.db().TableAssociati; }
    QVariant value(const QString& sql) { return t.scalar(sql); }
    // An empty where counts the whole table.
    int count(const QString& table, const QString& where = {}) {
        return t.scalar("select count(*) from " + table + (where.isEmpty() ? QString() : " where " + where)).toInt();
    }
    // The walk moves the dataset's cursor, which ends past the last row.
    QStringList names(Dataset& ds, const char* field = "NominativoVisualizzato") {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.field(field).toString();
        return out;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};
