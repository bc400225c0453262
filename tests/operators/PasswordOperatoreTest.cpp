// The stored form of a password: a salted digest that holds no trace of the password, where
// another case passes and surrounding blanks of the typed text fail.
#include "operators/PasswordOperatore.h"
#include "tests/support/Supporto.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace korb {
namespace {

TEST(PasswordOperatore, TheStoredFormIsASaltedVersionedDigest) {
    const QString a = ImprontaPassword("Segreto1");
    const QString b = ImprontaPassword("Segreto1");
    const QStringList parti = a.split('$');
    ASSERT_EQ(parti.size(), 4) << a.toStdString();
    EXPECT_EQ(parti[0], "pbkdf2-sha256");
    EXPECT_EQ(parti[1].toInt(), IterazioniPassword);
    EXPECT_NE(a, b);   // a fresh salt each time
    for (const QString& forma : {a, b}) {
        EXPECT_FALSE(forma.contains("egreto", Qt::CaseInsensitive)) << forma.toStdString();
        EXPECT_TRUE(VerificaPassword("Segreto1", forma));
    }
    EXPECT_EQ(ImprontaPassword("   "), QString());   // nothing to store, and nothing matches it
    EXPECT_FALSE(VerificaPassword("", ImprontaPassword("")));
}

TEST(PasswordOperatore, AnotherCasePassesBlanksAroundTheTypedTextFail) {
    // Stored trimmed: the blanks typed when it was set are not part of it.
    const QString stored = ImprontaPassword("  Segreto1 ");
    const struct {
        const char* digitata;
        bool passa;
    } casi[] = {
        {"Segreto1", true}, {"SEGRETO1", true}, {"segreto1", true}, {"sEgReTo1", true},
        {" Segreto1", false}, {"Segreto1 ", false}, {"Segreto", false}, {"Segreto12", false}, {"", false},
    };
    for (const auto& c : casi) EXPECT_EQ(VerificaPassword(c.digitata, stored), c.passa) << '"' << c.digitata << '"';
}

TEST(PasswordOperatore, AStoredFormThatCannotBeReadMatchesNothingAndIsLogged) {
    test::CatturaLog log;
    const QStringList parti = ImprontaPassword("Segreto1").split('$');
    auto forma = [&](int i, const QString& valore) {
        QStringList p = parti;
        p[i] = valore;
        return p.join('$');
    };
    const QString casi[] = {
        "Segreto1",                       // a plain text where the stored form belongs
        forma(0, "md5"),                  // an unknown version
        forma(1, "many"), forma(1, "1"),  // a count that is not one, or too small to be ours
        forma(2, "!!"),                   // a salt that is not base64
        forma(3, "QUJD"),                 // a digest of the wrong length
    };
    for (const QString& c : casi) {
        SCOPED_TRACE(c.toStdString());
        const int prima = log.totale();
        EXPECT_FALSE(VerificaPassword("Segreto1", c));
        EXPECT_EQ(log.totale(), prima + 1) << log.riassunto().toStdString();
    }
    EXPECT_EQ(log.conta("VerificaPassword: stored password not readable"), int(std::size(casi)));
}

} // namespace
} // namespace korb
