// The kinds of line and their stored codes.
#include "lines/TipoLinea.h"

#include <gtest/gtest.h>
#include <set>

namespace korb {
namespace {

// Checks that line kinds and their stored three-letter codes convert both ways without loss, and
// that any new kind forces an update of the list of codes below.
TEST(TipoLinea, EveryKindHasItsOwnThreeLetterCodeAndReadsBack) {
    std::set<QString> codici;
    for (int i = 1; i <= int(UltimoTipoLinea); ++i) {
        const TipoLinea t = TipoLinea(i);
        const QString codice = NomeTipoLinea(t);
        SCOPED_TRACE(codice.toStdString());
        EXPECT_EQ(codice.size(), 3);
        EXPECT_EQ(codice, codice.toUpper());
        EXPECT_EQ(TipoLineaDaTesto(codice), t);
        // insert reports false for a code already present, so two kinds sharing one code fail
        // here.
        EXPECT_TRUE(codici.insert(codice).second);
    }
    EXPECT_EQ(codici, (std::set<QString>{"PAL", "SCH", "PAD", "DIR", "TLV", "TCP", "TTV", "TER", "MON", "REL", "TLC", "CMD"}));
    EXPECT_EQ(NomeTipoLinea(TipoLinea::Sconosciuto), QString());
}

// Reading neither trims nor changes case; text that is not exactly a code gives Sconosciuto.
TEST(TipoLinea, OnlyTheCodeAsStoredNamesAKind) {
    for (const char* testo : {"pal", "Mon", " PAL", "TCP ", "P AL", "PALL", "", "VTP", "XYZ"}) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(TipoLineaDaTesto(QString::fromLatin1(testo)), TipoLinea::Sconosciuto);
    }
}

} // namespace
} // namespace korb
