// The administrator password kept as a salted slow hash, an old plain row
// upgraded at the first right entry.
#include "admin_password.h"

#include "test_archive.h"

#include <gtest/gtest.h>

namespace {

// Holds a fresh archive with PasswordAmministratore set to the given text; a null QString stores
// SQL NULL, so a null and an empty text are two distinct stored values. stored() reads the column
// through the connection, so it does not see edits still pending in the dataset.
struct Options {
    TestArchive archive;
    Dataset opzioni{archive.connection(), "TableOpzioni"};
    explicit Options(const QString& stored) {
        Statement st(archive.connection(), "update opzioni set PasswordAmministratore = ?");
        st.bind(1, stored.isNull() ? QVariant() : QVariant(stored));
        st.step();
        opzioni.setSql("select * from opzioni");
        opzioni.open();
    }
    QString stored() {
        return archive.connection().query("select PasswordAmministratore from opzioni").rows.value(0).value(0).toString();
    }
};

}  // namespace

TEST(AdministratorPassword, HashIsSaltedAndMatchesOnlyTheSameText) {
    const QString a = HashPassword("Segreto è 1");
    const QString b = HashPassword("Segreto è 1");
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_NE(a, b);  // salted
    EXPECT_FALSE(a.contains("Segreto"));
    EXPECT_TRUE(PasswordMatches(a, "Segreto è 1"));
    EXPECT_TRUE(PasswordMatches(b, "Segreto è 1"));
    // Wrong texts differ by case, accent, a trailing space, being empty, or being a bare hash
    // prefix.
    for (const char* wrong : {"segreto è 1", "Segreto e 1", "Segreto è 1 ", "", "$argon2id$"})
        EXPECT_FALSE(PasswordMatches(a, QString::fromUtf8(wrong))) << wrong;
    // A plain row from before: exact comparison, letter case included.
    EXPECT_TRUE(PasswordMatches("Segreto1", "Segreto1"));
    EXPECT_FALSE(PasswordMatches("Segreto1", "segreto1"));
}

TEST(AdministratorPassword, OldPlainRowBecomesAHashAtTheFirstRightEntry) {
    Options o("Segreto1");
    ASSERT_TRUE(AdministratorPasswordSet(o.opzioni));
    // A wrong entry neither opens nor upgrades the plain row.
    EXPECT_FALSE(CheckAdministratorPassword(o.opzioni, "segreto1"));
    EXPECT_EQ(o.stored(), "Segreto1");  // a wrong entry changes nothing

    EXPECT_TRUE(CheckAdministratorPassword(o.opzioni, "Segreto1"));
    const QString stored = o.stored();
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains("Segreto1"));
    // The upgrade is posted at once, leaving the dataset in Browse.
    EXPECT_EQ(o.opzioni.state(), Dataset::State::Browse);

    // From now on the hash opens the program, and is kept as it is.
    EXPECT_TRUE(CheckAdministratorPassword(o.opzioni, "Segreto1"));
    EXPECT_FALSE(CheckAdministratorPassword(o.opzioni, "Segreto2"));
    // Later right entries leave the hash as it is instead of salting it anew.
    EXPECT_EQ(o.stored(), stored);
}

TEST(AdministratorPassword, NoPasswordMeansNoQuestion) {
    // Both SQL NULL and an empty text count as having no password.
    for (const QString& stored : {QString(), QString("")}) {
        Options o(stored);
        EXPECT_FALSE(AdministratorPasswordSet(o.opzioni));
        EXPECT_TRUE(CheckAdministratorPassword(o.opzioni, "qualsiasi"));
    }
}

TEST(AdministratorPassword, NewPasswordIsStoredHashedByTheCallersSave) {
    Options o("Vecchia");
    SetAdministratorPassword(o.opzioni, "Nuova 2024");
    // The new hash waits in the dataset in Edit state; it is stored only when the caller posts.
    EXPECT_EQ(o.opzioni.state(), Dataset::State::Edit);
    EXPECT_EQ(o.stored(), "Vecchia");  // pending until the options are saved
    o.opzioni.post();
    EXPECT_TRUE(PasswordMatches(o.stored(), "Nuova 2024"));
    EXPECT_FALSE(PasswordMatches(o.stored(), "Vecchia"));

    // Setting an empty text removes the password, after which any entry, the empty one included,
    // is accepted.
    SetAdministratorPassword(o.opzioni, "");
    o.opzioni.post();
    EXPECT_FALSE(AdministratorPasswordSet(o.opzioni));
    EXPECT_TRUE(CheckAdministratorPassword(o.opzioni, ""));
}
