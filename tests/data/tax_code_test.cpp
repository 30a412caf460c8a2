#include "tax_code.h"
#include "test_archive.h"

#include <gtest/gtest.h>

namespace {

// Real-shaped codes: what is found wrong, by the start of each sentence.
TEST(TaxCode, LayoutCheckCharacterAndVatNumbers) {
    struct Case {
        const char* code;
        QStringList problems;  // each sentence starts so
    } cases[] = {
        {"RSSMRA80A01H501U", {}},
        {"rssmra80a01h501u", {}},    // letter case does not matter
        {"  MRTMTT91D08F205J ", {}},  // nor blanks around
        {"", {}},
        {"   ", {}},
        // Namesakes: digits replaced by L M N P Q R S T U V, right to left.
        {"RSSMRA80A01H50MM", {}},
        {"RSSMRA80A01H5LMX", {}},
        {"MRTMTT91D08F20RE", {}},
        {"BNCLRA85T52L219T", {}},  // a woman: day + 40
        {"DNNGBR63H12G482N", {"Il carattere di controllo (l'ultimo) non corrisponde agli altri 15 caratteri: "
                              "dovrebbe essere C."}},
        {"ZCCNCL45", {"Il codice fiscale deve avere 16 caratteri: ne ha 8."}},
        {"12345", {"Il codice fiscale numerico (di un ente) deve avere 11 cifre: ne ha 5."}},
        {"RSSMRA80A01H501UX", {"Il codice fiscale deve avere 16 caratteri: ne ha 17."}},
        {"RSSMRA80A01H501", {"Il codice fiscale deve avere 16 caratteri: ne ha 15."}},
        {"RSS4RA80A01H501U", {"I primi 6 caratteri"}},
        {"RSSMRAA0A01H501U", {"I caratteri 7 e 8"}},
        {"RSSMRA80F01H501U", {"Il carattere 9"}},
        {"RSSMRA80A35H501U", {"Il giorno di nascita (caratteri 10 e 11) deve essere tra 01 e 31, o tra 41 e 71 per "
                              "le donne: è 35."}},
        {"RSSMRA80A00H501U", {"Il giorno di nascita"}},
        {"RSSMRA80A0XH501U", {"I caratteri 10 e 11"}},
        {"RSSMRA80A011501U", {"Il carattere 12"}},
        {"RSSMRA80A01H5A1U", {"I caratteri da 13 a 15"}},
        {"RSSMRA80A01H5011", {"L'ultimo carattere"}},
        {"3SSMRA80A35H501U", {"I primi 6 caratteri", "Il giorno di nascita"}},  // every part that is wrong
        {"RSSMRA80B31H501?", {"L'ultimo carattere"}},
        // 31 February exists in no century.
        {"RSSMRA80B31H501W", {"La data di nascita del codice fiscale (31/02/80) non esiste."}},
        // Organisations: 11 digits checked as a VAT number.
        {"00743110157", {}},
        {"01234567897", {}},
        {"00743110158", {"Il codice fiscale numerico 00743110158 non è valido"}},
        {"0074311015", {"Il codice fiscale numerico (di un ente) deve avere 11 cifre: ne ha 10."}},
    };
    for (const Case& c : cases) {
        const QStringList found = TaxCodeProblems(QString::fromUtf8(c.code));
        ASSERT_EQ(found.size(), c.problems.size()) << c.code << ": " << found.join(" | ").toStdString();
        for (int i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].startsWith(c.problems[i])) << c.code << ": " << found[i].toStdString();
    }
}

// The code against what the record says of the person; empty parts are not compared.
TEST(TaxCode, ConsistencyWithBirthDateSexAndBirthplace) {
    const QDate born(1980, 1, 1);
    struct Case {
        const char* code;
        TaxCodeHolder holder;
        QStringList problems;
    } cases[] = {
        {"RSSMRA80A01H501U", {born, "M", {"H501"}}, {}},
        {"RSSMRA80A01H501U", {born, "m", {"h501"}}, {}},
        {"RSSMRA80A01H501U", {QDate(), "", {}}, {}},
        {"RSSMRA80A01H50MM", {born, "M", {"H501"}}, {}},  // namesake's letters read as digits
        {"RSSMRA80A01H501U", {QDate(2080, 1, 1), "", {}}, {}},  // the century is not in the code
        {"BNCLRA85T52L219T", {QDate(1985, 12, 12), "F", {"L219"}}, {}},
        {"RSSMRA80A01H501U", {QDate(1980, 1, 2), "", {}},
         {"Il codice fiscale non corrisponde alla data di nascita 02/01/1980."}},
        {"RSSMRA80A01H501U", {QDate(1981, 1, 1), "", {}},
         {"Il codice fiscale non corrisponde alla data di nascita 01/01/1981."}},
        {"RSSMRA80A01H501U", {QDate(1980, 2, 1), "", {}},
         {"Il codice fiscale non corrisponde alla data di nascita 01/02/1980."}},
        {"RSSMRA80A01H501U", {QDate(), "F", {}}, {"Il codice fiscale è di un uomo, ma il sesso indicato è F."}},
        {"BNCLRA85T52L219T", {QDate(), "M", {}},
         {"Il codice fiscale è di una donna (giorno di nascita più 40), ma il sesso indicato è M."}},
        {"RSSMRA80A01H501U", {QDate(), "", {"G482"}},
         {"Il codice fiscale non corrisponde al comune di nascita: il suo codice catastale è G482, nel codice "
          "fiscale c'è H501."}},
        {"RSSMRA80A01H501U", {QDate(), "", {"G482", "H501"}}, {}},  // a name shared by two municipalities
        {"DNNGBR63H12G482N", {QDate(1963, 6, 12), "M", {"G482"}}, {"Il carattere di controllo"}},
        {"DNNGBR63H12G482N", {QDate(1963, 6, 13), "F", {"L219"}},
         {"Il carattere di controllo", "Il codice fiscale non corrisponde alla data di nascita 13/06/1963.",
          "Il codice fiscale è di un uomo", "Il codice fiscale non corrisponde al comune di nascita"}},
        // An organisation's code says nothing of a person.
        {"00743110157", {QDate(1963, 6, 13), "F", {"L219"}}, {}},
    };
    for (const Case& c : cases) {
        const QStringList found = TaxCodeProblems(QString::fromUtf8(c.code), c.holder);
        ASSERT_EQ(found.size(), c.problems.size()) << c.code << ": " << found.join(" | ").toStdString();
        for (int i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].startsWith(c.problems[i])) << c.code << ": " << found[i].toStdString();
    }
}

// Birthplaces' cadastral codes come from the municipalities of the archive.
TEST(TaxCode, CadastralCodesFromTheMunicipalities) {
    TestArchive archive;
    Connection& db = archive.connection();
    EXPECT_EQ(CadastralCodesOf(db, qint64(1272)), QStringList({"L219"}));
    EXPECT_EQ(CadastralCodesOf(db, QStringLiteral("pescara")), QStringList({"G482"}));
    EXPECT_EQ(CadastralCodesOf(db, QStringLiteral("Atlantide")), QStringList());
    EXPECT_EQ(CadastralCodesOf(db, qint64(0)), QStringList());
    EXPECT_EQ(CadastralCodesOf(db, QString()), QStringList());
    db.execute("INSERT INTO Comuni (Comune, Provincia, CODICE_F) VALUES ('Pescara', 'XX', 'Z999')");
    EXPECT_EQ(CadastralCodesOf(db, QStringLiteral("Pescara")), QStringList({"G482", "Z999"}));
}

}  // namespace
