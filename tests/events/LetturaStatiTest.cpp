// Cutting status records into their fields.
#include "events/LetturaStati.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

// Binary records lie between 254 and 255. Board and zone are read nibble by nibble as tens and
// units: 0x12 gives board 12, and 0xF1 gives 15*10+1 = 151. The high nibble of byte3 counts
// hundreds for the extended value only: 0x21 with zone 0x45 gives byte3 1, value 45 and extended
// value 245. The hexadecimal form spells the same fields as text, except the index, which stays
// one raw character.
TEST(SuddivisioneStati, CampiERisultatoDelRecord) {
    struct Caso {
        const char* nome;
        bool esadecimale;
        QByteArray record;
        CampiStato attesi;
        int16_t risultato;
    } casi[] = {
        {"no-answer fault", false, B({254, 0x12, 0, 124, 0, 0, 0, 9, 255}), {12, 0, 124, 0, 0, 0, 9, 9}, -1},
        {"plain status", false, B({254, 0x05, 3, 1, 0x18, 0x18, 0x00, 0x00, 255}), {5, 3, 1, 0x18, 0x18, 0, 0, 0}, -1},
        {"nothing set", false, B({254, 0x05, 0, 1, 0, 0, 0, 0, 255}), {5, 0, 1, 0, 0, 0, 0, 0}, 0},
        {"index above 200", false, B({254, 0x05, 0, 201, 0, 0, 0, 0, 255}), {5, 0, 201, 0, 0, 0, 0, 0}, -1},
        {"zone 150 reads as 0", false, B({254, 0x05, 0, 1, 0, 0, 0, 0xF0, 255}), {5, 0, 1, 0, 0, 0, 0, 0}, 0},
        {"zone 151 kept", false, B({254, 0x05, 0, 1, 0, 0, 0, 0xF1, 255}), {5, 0, 1, 0, 0, 0, 151, 151}, -1},
        {"hundreds in byte3", false, B({254, 0x05, 0, 1, 0, 0, 0x21, 0x45, 255}), {5, 0, 1, 0, 0, 1, 45, 245}, -1},
        {"board 65", false, B({254, 0x65, 0, 1, 0x18, 0x18, 0, 0, 255}), {65, 0, 1, 0x18, 0x18, 0, 0, 0}, 0},
        {"too short", false, B({254, 0x05, 0, 1, 255}), {}, 0},
        {"hexadecimal", true, QByteArray("{0503") + char(2) + "18180145}", {5, 3, 2, 0x18, 0x18, 1, 45, 45}, -1},
        {"hexadecimal signed zone: zone 0, hundreds not added", true, QByteArray("{0503") + char(2) + "181831-5}",
         {5, 3, 2, 0x18, 0x18, 1, 0, 0}, -1},
        {"hexadecimal fault", true, QByteArray("{0500|00000009}"), {5, 0, 124, 0, 0, 0, 9, 9}, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a new structure, so no field can be left over from the record
        // before.
        CampiStato f;
        EXPECT_EQ(c.esadecimale ? DecodificaAnalogicoDiretto(c.record, f) : DecodificaEventoEsteso(c.record, f), c.risultato);
        // A minus sign in the record is what marks the zone unreadable.
        EXPECT_EQ(f.zonaIlleggibile, c.record.contains('-'));
        // The five-byte record is judged by its result alone; its fields are not compared.
        if (c.record.size() < 9) continue;
        const auto& a = c.attesi;
        EXPECT_EQ((std::array{f.scheda, f.subunit, f.indice, f.byte1, f.byte2, f.byte3, f.valore, f.valoreEsteso}),
                  (std::array{a.scheda, a.subunit, a.indice, a.byte1, a.byte2, a.byte3, a.valore, a.valoreEsteso}));
    }
    // A null view must give 0 as well, like a record that is too short.
    CampiStato f;
    EXPECT_EQ(DecodificaEventoEsteso(QByteArrayView(), f), 0);
}
