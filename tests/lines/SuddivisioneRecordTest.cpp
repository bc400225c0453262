// Cutting received records into fields.
#include "lines/SuddivisioneRecord.h"

#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Checks how received records are cut into fields by fixed position, with the total length
// deciding whether a zone and a time follow. Each family has its own layout and decoder, and the
// expected values are written next to the record text. Decoders that may have to supply the
// current time take it as an argument, so this fixed moment makes their results repeatable. The
// overloads that fill a reference return false and log one entry when a record is too short.
const QDateTime Adesso(QDate(2026, 3, 14), QTime(10, 30));

TEST(SuddivisioneRecord, EventoCortoPerLunghezza) {
    // The first eight characters are board (3), subunit (1), letter (1) and code (3). What follows
    // is told by length alone: 8 + 12 = 20 is a time, 8 + 3 + 12 = 23 a zone and a time, and one
    // more character in either means the time has a colon. 22 fits neither form, so nothing after
    // the code is read.
    struct {
        const char* nome;
        QByteArray testo;
        int scheda, subunit;
        QByteArray lettera;
        int codice, zona;
        QByteArray ora;
    } casi[] = {
        {"fault record", "0129X021", 12, 9, "X", 21, 0, ""},
        {"20: time of 12", "0051E012103014032026", 5, 1, "E", 12, 0, "103014032026"},
        {"21: time of 13", "0051E01210:3014032026", 5, 1, "E", 12, 0, "10:3014032026"},
        {"22: no zone, no time", "0051E01212345678901234", 5, 1, "E", 12, 0, ""},
        {"23: zone and time of 12", "0051E012007103014032026", 5, 1, "E", 12, 7, "103014032026"},
        {"24: zone and time of 13", "0051E01200710:3014032026", 5, 1, "E", 12, 7, "10:3014032026"},
        {"too long: zone, no time", "0051E01200710:3014032026XX", 5, 1, "E", 12, 7, ""},
        {"non-digit fields read as far as their digits", "0a5xE1b2", 0, 0, "E", 1, 0, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // In the last case 0a5 gives 0 and 1b2 gives 1: a number ends at its first non-digit and
        // the record is still accepted.
        const EventoCorto e = DecodificaEventoCorto(c.testo);
        EXPECT_EQ(e.scheda, c.scheda);
        EXPECT_EQ(e.subunit, c.subunit);
        EXPECT_EQ(e.lettera, c.lettera);
        EXPECT_EQ(e.codice, c.codice);
        EXPECT_EQ(e.zona, c.zona);
        EXPECT_EQ(e.oraData, c.ora);
    }
}

TEST(SuddivisioneRecord, RecordDIREMON) {
    // Layout: letter P, server 03, panel 040, a character that is not read here, subunit 2, then
    // the event E012, zone 007 and the time.
    const EventoPAD p = DecodificaEventoPAD("P03040x2E012007103014032026");
    EXPECT_EQ(p.lettera, QByteArray("P"));
    EXPECT_EQ(p.ServId, 3);
    EXPECT_EQ(p.CodPeriferica, 40);
    EXPECT_EQ(p.subunit, 2);

    // The time is taken from the end of the record and the zone from the three places after the
    // code. Without a zone the two overlap: in 24 characters 103 is read both as the zone and as
    // the start of 10:30, and in 25 characters the field 10: stops at the colon and gives 10.
    struct {
        const char* nome;
        QByteArray testo;
        int codice, zona;
        QByteArray ora;
    } casi[] = {
        {"27: time of 12", "P03040x2E012007103014032026", 12, 7, "103014032026"},
        {"28: time of 13", "P03040x2E01200710:3014032026", 12, 7, "10:3014032026"},
        {"13: no zone", "P03040x2E012", 12, 0, ""},
        {"14 or more: zone read", "P03040x2E01245", 12, 45, ""},
        {"24 without zone: the zone reads the time's first digits", "P03040x2E012103014032026", 12, 103, "103014032026"},
        {"25", "P03040x2E01210:3014032026", 12, 10, "10:3014032026"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const EventoLungo e = DecodificaEventoPerLunghezza(c.testo);
        // lettera is the event's letter here, whereas DecodificaEventoPAD puts the record's first
        // letter, P, in its own lettera.
        EXPECT_EQ(e.lettera, QByteArray("E"));
        EXPECT_EQ(e.codice, c.codice);
        EXPECT_EQ(e.zona, c.zona);
        EXPECT_EQ(e.oraData, c.ora);
    }
}

TEST(SuddivisioneRecord, RecordHConZonaEstesa) {
    // The two characters before E extend the three-digit zone: 12 and 345 make 12345. If the sum
    // is too large for 16 bits the extension is dropped and 345 stays. In x2 the x counts for
    // nothing and the 2 for thousands, giving 2345.
    struct {
        QByteArray testo;
        int zona;
        QByteArray ora;
    } casi[] = {
        {"H0304012E01234510:3014032026", 12345, "10:3014032026"},
        {"H0304099E01234510:3014032026", 345, "10:3014032026"},   // 99345 does not fit 16 bits
        {"H03040x2E012345", 2345, "10:3014032026"},                // not 28 long: now
    };
    for (const auto& c : casi) {
        const EventoLungo e = DecodificaDataOra28(c.testo, Adesso);
        EXPECT_EQ(e.codice, 12);
        EXPECT_EQ(e.zona, c.zona) << c.testo.constData();
        EXPECT_EQ(e.oraData, c.ora);
    }
}

TEST(SuddivisioneRecord, ValoreAnalogicoEsadecimale) {
    // The zone pair is read as high digit times ten plus low digit, with hexadecimal digits
    // allowed: F1 is 15 * 10 + 1 = 151. The high digit of the fourth byte adds hundreds to
    // zonaEstesa, so 35 with zone 99 gives 399, and its low digit 5 is what stays in ByteStato[3].
    struct {
        QByteArray coppiaZona, quartoByte;
        int zona, estesa, quarto;
    } casi[] = {
        {"99", "05", 99, 99, 5},
        {"FF", "05", 0, 0, 5},        // 165 is above 145
        {"97", "05", 97, 97, 5},
        {"F1", "05", 151, 151, 5},
        {"99", "35", 99, 399, 5},
        {"ZZ", "G1", 0, 0, 0},        // not hexadecimal: 0
        // Two hexadecimal digits or nothing: a sign or a blank makes no byte (a negative zone
        // and a fourth byte of 15 before).
        {"-A", "05", 0, 0, 5},
        {"+9", "05", 0, 0, 5},
        {" 9", "05", 0, 0, 5},
        {"99", "-1", 99, 99, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.coppiaZona.constData());
        const QByteArray testo = "S03040" + QByteArray("0A0B0C") + c.quartoByte + c.coppiaZona + "10:3014032026";
        const ValoreAnalogico v = DecodificaValoreAnalogicoHex(testo);
        EXPECT_EQ(v.ByteStato[0], 0x0A);
        EXPECT_EQ(v.ByteStato[2], 0x0C);
        EXPECT_EQ(v.ByteStato[3], c.quarto);
        EXPECT_EQ(v.NumeroZona, c.zona);
        EXPECT_EQ(v.zonaEstesa, c.estesa);
        EXPECT_EQ(v.oraData, QByteArray("10:3014032026"));
    }
}

TEST(SuddivisioneRecord, RecordDellaFamigliaTLVETTV) {
    // After A come panel 060, the zone extension 12, E, code 012 and zone 003, so the zone is 12 *
    // 1000 + 3 = 12003. The flag true says that twelve digits of time follow; they come out with a
    // colon added, and the rest is the zone text.
    const EventoTLV ttv = DecodificaEventoTLV("A06012E012003103014032026Ingresso 3", true, 3, Adesso);
    EXPECT_EQ(ttv.primaLettera, QByteArray("A"));
    EXPECT_EQ(ttv.ServId, 3);
    EXPECT_EQ(ttv.CodPeriferica, 60);
    EXPECT_EQ(ttv.lettera, QByteArray("E"));
    EXPECT_EQ(ttv.codice, 12);
    EXPECT_EQ(ttv.zona, 12003);
    EXPECT_EQ(ttv.oraData, QByteArray("10:3014032026"));
    EXPECT_EQ(ttv.testoZona, QByteArray("Ingresso 3"));

    // A panel-family record keeps this workstation's ServId and carries the current time.
    const EventoTLV tlv = DecodificaEventoTLV("A06012E012003Porta", false, 7, Adesso);
    EXPECT_EQ(tlv.ServId, 7);
    EXPECT_EQ(tlv.zona, 12003);
    EXPECT_EQ(tlv.oraData, QByteArray("10:3014032026"));
    EXPECT_EQ(tlv.testoZona, QByteArray("Porta"));

    // A TTV record cut inside its time stamp: no time, no zone text.
    const EventoTLV corto = DecodificaEventoTLV("A06012E0120031030", true, 3, Adesso);
    EXPECT_EQ(corto.zona, 12003);
    EXPECT_TRUE(corto.oraData.isEmpty());
    EXPECT_TRUE(corto.testoZona.isEmpty());
}

TEST(SuddivisioneRecord, UnRecordIlleggibileVaNelLogEIlSeguenteSiLegge) {
    test::CatturaLog log;
    EventoCorto e;
    // Both failures are logged and the good record adds no entry, hence the total of 2. The same e
    // is reused to show that a failed read does not spoil the next one.
    EXPECT_FALSE(DecodificaEventoCorto("0129", e));
    EXPECT_FALSE(DecodificaEventoCorto("", e));
    ASSERT_TRUE(DecodificaEventoCorto("0129X021", e));
    EXPECT_EQ(e.scheda, 12);
    EXPECT_EQ(e.codice, 21);
    EXPECT_EQ(log.totale(), 2) << log.riassunto().toStdString();

    struct {
        const char* nome;
        std::function<bool(QByteArrayView)> leggi;
        // corto is one character short of a whole event code, buono has it complete: 11 against 12
        // characters for DIR/MON, 9 against 10 for TLV.
        QByteArray corto, buono;
    } casi[] = {
        {"DIR/MON", [](QByteArrayView r) { EventoPAD p; return DecodificaEventoPAD(r, p) && p.CodPeriferica == 40; },
         "P03040x2E01", "P03040x2E012"},
        {"TLV", [](QByteArrayView r) { EventoTLV t; return DecodificaEventoTLV(r, false, 3, Adesso, t) && t.codice == 12; },
         "A06012E01", "A06012E012"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        test::CatturaLog logCaso;
        EXPECT_FALSE(k.leggi(k.corto));
        EXPECT_EQ(logCaso.totale(), 1);
        EXPECT_TRUE(k.leggi(k.buono));
        // Still 1: reading the good record logged nothing.
        EXPECT_EQ(logCaso.totale(), 1);
    }
}

} // namespace
} // namespace korb
