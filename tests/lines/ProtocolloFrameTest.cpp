// Frame codes, checksum, control frames, data frames with their resend copy, the clock record.
#include "lines/ProtocolloFrame.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Checks the line protocol byte by byte against written-out hexadecimal frames. A frame runs from
// a start code to an end code with an XOR checksum just before the end, in two sets of codes: FE
// and FF, or the braces 7B and 7D. Data frames take records from a panel's queue in a
// StatoSeriale, stay with the panel as a copy until reinvio is cleared, and are read back with
// ScomponiFrameDati. The clock and fault records at the end are plain text and need no line state.
QByteArray Hex(const char* h) { return QByteArray::fromHex(h); }

TEST(ProtocolloFrame, FrameDiControlloNeiDueModi) {
    const FrameControllo b = CreaFrameControllo(CodiciFrame{});
    const FrameControllo g = CreaFrameControllo(CodiciFrame::Graffe());
    // The third byte is start code XOR command byte: FE ^ 3D = C3, and with braces 7B ^ 3D = 46. A
    // change of codes therefore alters three of the four bytes.
    struct {
        QByteArray binario, graffe, atteso, attesoGraffe;
    } casi[] = {
        {b.FrameAck, g.FrameAck, Hex("FE3DC3FF"), Hex("7B3D467D")},
        {b.FrameRipeti, g.FrameRipeti, Hex("FE23DDFF"), Hex("7B23587D")},
        {b.FrameFine, g.FrameFine, Hex("FE3CC2FF"), Hex("7B3C477D")},
        {b.FrameDollaro, g.FrameDollaro, Hex("FE24DAFF"), Hex("7B245F7D")},
        {b.FrameSterlina, g.FrameSterlina, Hex("FEA35DFF"), Hex("7BA3D87D")},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(c.binario.toHex(), c.atteso.toHex());
        EXPECT_EQ(c.graffe.toHex(), c.attesoGraffe.toHex());
    }
    EXPECT_TRUE(IsFrameAck(b.FrameAck, b, CodiciFrame{}));
    EXPECT_FALSE(IsFrameAck(b.FrameFine, b, CodiciFrame{}));
    // Right command, but checksum C4 instead of C3: the command byte alone does not make an
    // acknowledgement.
    EXPECT_FALSE(IsFrameAck(Hex("FE3DC4FF"), b, CodiciFrame{}));
}

TEST(ProtocolloFrame, ChecksumRimappaIValoriRiservati) {
    const CodiciFrame c;
    // The seed is the start code: a body whose XOR with it gives a reserved value gets 1.
    struct {
        // testo holds the start code but neither checksum nor end code. The reserved results are
        // 13, 16 and the two frame codes: FE followed by FE ^ 13 XORs to 13 and becomes 1, while
        // 14 passes unchanged.
        QByteArray testo;
        int atteso;
    } casi[] = {
        {Hex("FE"), 1},                         // the start code alone
        {QByteArray(1, char(0xFE)) + char(0xFE ^ 13), 1},
        {QByteArray(1, char(0xFE)) + char(0xFE ^ 16), 1},
        {QByteArray(1, char(0xFE)) + char(0x00), 1},    // XOR equals the start code
        {QByteArray(1, char(0xFE)) + char(0x01), 1},    // XOR equals the end code
        {QByteArray(1, char(0xFE)) + char(0xFE ^ 14), 14},
        {Hex("FE3D"), 0xC3},
    };
    for (const auto& k : casi) EXPECT_EQ(uint8_t(CalcolaChecksum(k.testo, c)), k.atteso) << k.testo.toHex().constData();
    // With braces the start code is 123, so 123 is the reserved value here.
    EXPECT_EQ(uint8_t(CalcolaChecksum(QByteArray(1, char(123)), CodiciFrame::Graffe())), 1);

    EXPECT_FALSE(VerificaChecksum(Hex("FE01"), c));   // shorter than three bytes
    // The shortest valid frame: start code, checksum 1 (FE alone is reserved), end code.
    EXPECT_TRUE(VerificaChecksum(Hex("FE01FF"), c));
    EXPECT_FALSE(VerificaChecksum(Hex("FE3DC2FF"), c));
}

// Lists count from 1, so the one panel is perif[1] and numPerif must agree with it. The queue gets
// its capacity and its growing mode before the panel is moved into the list.
StatoSeriale LineaConPannello(int16_t scheda) {
    StatoSeriale s;
    PerifericaSeriale p;
    p.codScheda = scheda;
    InitCodaStringhe(p.coda, CapacitaCodaPerif, CodaPiena::Cresce);
    s.perif.aggiungi(std::move(p));
    s.numPerif = 1;
    return s;
}

TEST(ProtocolloFrame, FrameDatiDellEsempioByteAByte) {
    // In text the body is 001, board 005, count 2, then >9? and >9. where the last record is added
    // by CreaFrameDati and is not queued. The blank in the hexadecimal is skipped by fromHex.
    struct {
        CodiciFrame codici;
        QByteArray atteso;
    } casi[] = {{CodiciFrame{}, Hex("FE30303130303532 3E393F3E392ED9FF")},
                {CodiciFrame::Graffe(), Hex("7B30303130303532 3E393F3E392E5C7D")}};
    for (const auto& c : casi) {
        StatoSeriale s = LineaConPannello(5);
        MettiInCoda(s.perif[1].coda, "9?");
        ASSERT_TRUE(CreaFrameDati(s, 1, c.codici));
        EXPECT_EQ(s.frameDaInviare.toHex(), c.atteso.toHex());
        EXPECT_EQ(s.perif[1].copiaFrame, s.frameDaInviare);
        EXPECT_TRUE(VerificaChecksum(s.frameDaInviare, c.codici));

        FrameDatiLetto letto;
        ASSERT_TRUE(ScomponiFrameDati(s.frameDaInviare, letto));
        EXPECT_EQ(letto.scheda, QByteArray("005"));
        EXPECT_EQ(letto.records, (QList<QByteArray>{"9?", "9."}));
    }
}

TEST(ProtocolloFrame, CinquantaRecordPerFrameEIlCarattereDiConteggio) {
    StatoSeriale s = LineaConPannello(12);
    // Sixty records, from 1E010001 to 1E069001, so that ten are left over after a full frame.
    for (int i = 0; i < 60; ++i) MettiInCoda(s.perif[1].coda, "1E0" + QByteArray::number(10 + i) + "001");
    ASSERT_TRUE(CreaFrameDati(s, 1, CodiciFrame{}));
    EXPECT_EQ(s.frameDaInviare.at(7), 'c');   // 48 + 50 + 1
    EXPECT_EQ(s.perif[1].coda.NumVoci, 10);
    FrameDatiLetto letto;
    ASSERT_TRUE(ScomponiFrameDati(s.frameDaInviare, letto));
    // Fifty queued records plus the closing 9. record, which the count byte includes.
    ASSERT_EQ(letto.records.size(), 51);
    EXPECT_EQ(letto.records.first(), QByteArray("1E010001"));
    // records counts from 0: index 49 is the fiftieth record, queued with i = 49, hence 10 + 49 =
    // 59.
    EXPECT_EQ(letto.records[49], QByteArray("1E059001"));

    // One record gives the count "2".
    StatoSeriale uno = LineaConPannello(12);
    MettiInCoda(uno.perif[1].coda, "9?");
    ASSERT_TRUE(CreaFrameDati(uno, 1, CodiciFrame{}));
    EXPECT_EQ(uno.frameDaInviare.at(7), '2');
}

TEST(ProtocolloFrame, UnFrameNonConfermatoTornaOgniCinquantaChiamate) {
    StatoSeriale s = LineaConPannello(5);
    MettiInCoda(s.perif[1].coda, "9?");
    ASSERT_TRUE(CreaFrameDati(s, 1, CodiciFrame{}));
    const QByteArray primo = s.frameDaInviare;
    MettiInCoda(s.perif[1].coda, "9!");   // queued meanwhile: waits behind the copy
    for (int giro = 0; giro < 2; ++giro) {
        // After a send, ReinvioFrame - 1 calls give nothing and the next one repeats the copy. The
        // second round proves that the count starts again after a resend.
        for (int i = 1; i < ReinvioFrame; ++i) ASSERT_FALSE(CreaFrameDati(s, 1, CodiciFrame{})) << giro << " " << i;
        ASSERT_TRUE(CreaFrameDati(s, 1, CodiciFrame{}));
        EXPECT_EQ(s.frameDaInviare, primo);
    }
    // Clearing reinvio releases the copy, so the next call builds a new frame from the queue, now
    // with 9! in it.
    s.perif[1].reinvio = 0;   // acknowledged
    ASSERT_TRUE(CreaFrameDati(s, 1, CodiciFrame{}));
    EXPECT_NE(s.frameDaInviare, primo);
    // Nothing queued, or a panel the line does not have: nothing to send.
    s.perif[1].reinvio = 0;
    // The queue is empty and the copy released, so the old frame must not go out again.
    EXPECT_FALSE(CreaFrameDati(s, 1, CodiciFrame{}));
    EXPECT_FALSE(CreaFrameDati(s, 2, CodiciFrame{}));
    EXPECT_TRUE(s.frameDaInviare.isEmpty());
}

TEST(ProtocolloFrame, LetturaDiFrameCortiEMalformati) {
    const CodiciFrame c;
    // CreaFrame adds start code, checksum and end code, three bytes around the text. The count
    // byte is 48 plus the number of records, so ':' (58) announces ten; reading stops at the count
    // or at the last record, whichever comes first. A bad separator or count still reads as a
    // frame, with no records.
    struct {
        const char* nome;
        QByteArray frame;
        bool letto;
        QList<QByteArray> records;
    } casi[] = {
        {"11 bytes: ignored", CreaFrame("0010052>9.", c).left(11), false, {}},
        {"12 bytes, count 2: the one record before the checksum", CreaFrame("0010052>9", c), true, {"9"}},
        {"count beyond the records", CreaFrame("001005:>1E>9.", c), true, {"1E", "9."}},
        {"count below the records", CreaFrame("0010052>1E>2E>9.", c), true, {"1E", "2E"}},
        {"no separator", CreaFrame("0010053X1E>9.", c), true, {}},
        {"count byte below 48", CreaFrame("001005\x01>1E>9.", c), true, {}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        // A new result for each case, so an empty list cannot hide records left from the case
        // before.
        FrameDatiLetto f;
        EXPECT_EQ(ScomponiFrameDati(k.frame, f), k.letto);
        EXPECT_EQ(f.records, k.records);
    }
}

TEST(ProtocolloFrame, RecordOraEConfronto) {
    // The 40 seconds matter: 23:57 lies 5 minutes 40 seconds back and is still accepted, so the
    // five-minute limit counts whole minutes. The record is 9@ followed by hour, minute, day,
    // month and year, without seconds.
    const QDateTime adesso(QDate(2026, 1, 1), QTime(0, 2, 40));
    EXPECT_EQ(CreaRecordOra(adesso), QByteArray("9@000201012026"));
    struct {
        QByteArray orologio;
        bool accettato;
    } casi[] = {
        {"000201012026", true},    // the current minute
        {"235731122025", true},    // five minutes earlier, across midnight and the year
        {"235631122025", false},   // six minutes earlier
        {"000301012026", false},   // ahead
        {"2360310120", false},     // too short
        {"236031122025", false},   // minute 60 is no time
        {"00a201012026", false},
    };
    for (const auto& k : casi) EXPECT_EQ(ConfrontaOra(k.orologio, adesso), k.accettato) << k.orologio.constData();
}

TEST(ProtocolloFrame, RecordDiGuastoALarghezzaFissa) {
    // Board in three digits, 9X, code in three digits: 012 + 9X + 021. A number that does not fit
    // gives an empty record instead of a longer one that would shift the fields.
    EXPECT_EQ(RecordGuasto(12, 21), QByteArray("0129X021"));
    EXPECT_EQ(RecordGuasto(5, 55), QByteArray("0059X055"));
    EXPECT_TRUE(RecordGuasto(1000, 21).isEmpty());
    EXPECT_TRUE(RecordGuasto(12, -1).isEmpty());
}

} // namespace
} // namespace korb
