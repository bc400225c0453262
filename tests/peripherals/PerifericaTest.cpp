/*
 * Checks panel records in memory: the defaults left by clearsensore, ClearSlot and
 * clearperiferica, the values that follow from a panel's kind, CopyPeriferica, and the
 * five-character texts of the auxiliary inputs. Reset and copy tests start from records filled
 * with other values, so a field left untouched differs from what is expected. SetUp loads the
 * numbered texts first, because default names are compared with them. Whole-record comparisons
 * build the expected record by hand and list the differing fields on failure.
 */
#include "base/Routine.h"
#include "peripherals/Periferica.h"
#include "platform/Testi.h"
#include "tests/peripherals/Pannelli.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

class PerifericaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testi::istanza().Init(650, dir.percorso());
        // A fatal failure in SetUp skips the test body, so names are not compared with texts that
        // failed to load.
        ASSERT_FALSE(Testi::istanza().Testo(90).isEmpty());
    }
    static QString T(int n) { return Testi::istanza().Testo(int16_t(n)); }

    test::CartellaTemporanea dir;
    // Holds no user code of its own at the start, so 5826 is expected until a test sets
    // CodUsoPredefinito.
    Impostazioni impostazioni;
};

// A record full of other values, so a reset that forgets a field shows.
Periferica sporca(const Impostazioni& impostazioni) {
    Periferica P = test::pannelloPieno(3, 4, 77, impostazioni);
    // These three differ from the cleared values, which are 0, 0 and 00:0000000000.
    P.IdxSeriale = 3;
    P.IdxSchedino = 9;
    P.UltimaModifica = QStringLiteral("10:1001012020");
    // Only the count is set here; the zone list behind it is not resized to match.
    P.NumSensori = 5;
    // These loops run over the whole arrays, entry 0 included. For sectors that matters, because
    // sector 0 has defaults of its own that are checked later.
    for (auto& S : P.Settore) S = Settore{QStringLiteral("x"), QStringLiteral("9999"), -1, QStringLiteral("n"), 1, 2};
    for (auto& A : P.Ausiliario) A = Ausiliario{0, 4, -1, -1};
    for (auto& T : P.Telecomando) T = Telecomando{-1, -1, QStringLiteral("t"), 1, {}};
    return P;
}

// The record starts as number 9 and is cleared as 7, so the number has to come from the argument
// and not from what the record held.
TEST_F(PerifericaTest, AClearedSensorHoldsTheDefaultsOfItsNumber) {
    Sensore S = test::sensorePieno(9, QStringLiteral("Porta"));
    S.WalkTest = -1;
    S.ModuloOrigine = 2;
    clearsensore(7, S);
    EXPECT_EQ(S.NumSensore, 7);
    EXPECT_EQ(S.Descrizione, QString());
    EXPECT_EQ(S.NTipo, -1);
    EXPECT_EQ(S.Settore, 1);
    EXPECT_EQ(S.Livello, 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(S.Mappe[size_t(i)].Mappa, QString()) << i;
        EXPECT_EQ(S.Mappe[size_t(i)].MappaLeft, 100.0f) << i;
        EXPECT_EQ(S.Mappe[size_t(i)].MappaTop, 100.0f) << i;
    }
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(S.NORL[size_t(i)], QStringLiteral("0000")) << i;
    EXPECT_EQ(S.WalkTest, 0);
    EXPECT_EQ(S.RichiestoAck, 0);
    EXPECT_EQ(S.Azione1, QString());
    EXPECT_EQ(S.Azione2, QString());
    EXPECT_EQ(S.Zona, 1);
    EXPECT_EQ(S.ModuloOrigine, 0);
}

TEST_F(PerifericaTest, AClearedSlotHoldsTheDefaultsOfItsNumber) {
    Periferica P = sporca(impostazioni);
    // A copy of the slot, so the panel it came from is not touched by the changes below.
    Slot S = P.Slot[1];   // a kind-1 slot with lines, device lists and zone names
    // Three is not the default, so the 8 expected after the reset cannot be a leftover.
    S.NumLineeDirette = 3;
    S.Canale = {QString(), QStringLiteral("a"), QStringLiteral("b")};
    S.SensoriDiretti[4] = test::sensorePieno(4, QStringLiteral("d"));
    S.LineaSlot[2].TestoRiservato = QStringLiteral("r");
    ClearSlot(3, S);
    EXPECT_EQ(S.Descrizione, T(486) + QStringLiteral(" 3"));
    // The last letter follows the slot number: 1 gives a, 3 gives c and 7 gives g.
    EXPECT_EQ(S.CodEprom, QStringLiteral("iac"));
    EXPECT_EQ(S.Attivo, -1);
    EXPECT_EQ(S.Tipo, 0);
    for (int l = 1; l <= 2; ++l) {
        SCOPED_TRACE(l);
        const LineaSlot& L = S.LineaSlot[size_t(l)];
        EXPECT_EQ(L.Attiva, -1);
        EXPECT_EQ(L.TestoRiservato, QString());
        EXPECT_EQ(L.Descrizione, QString());
        EXPECT_EQ(L.MaxZona, QStringLiteral("0"));
        EXPECT_EQ(L.ModuloLinea[1].NumSensori, 0);
        EXPECT_EQ(L.ModuloLinea[2].NumSensori, 0);
    }
    EXPECT_EQ(S.NumLineeDirette, 8);
    for (int k = 1; k <= 8; ++k) {
        // Every direct line is reset with its own number, so entry 4, filled above, must equal a
        // fresh zone 4.
        Sensore atteso;
        clearsensore(int16_t(k), atteso);
        EXPECT_TRUE(S.SensoriDiretti[size_t(k)] == atteso) << k;
    }
    EXPECT_EQ(S.Canale[1], QString());
    EXPECT_EQ(S.Canale[2], QString());

    Slot primo, settimo;
    ClearSlot(1, primo);
    ClearSlot(7, settimo);
    EXPECT_EQ(primo.CodEprom, QStringLiteral("iaa"));
    EXPECT_EQ(settimo.CodEprom, QStringLiteral("iag"));
}

TEST_F(PerifericaTest, AClearedPanelHoldsTheDefaultsOfItsNumbers) {
    Periferica P = sporca(impostazioni);
    // The record comes in as panel 77 of server 4; both numbers must be replaced, and the default
    // name is built from the new pair as 1-12.
    clearperiferica(1, 12, P, impostazioni);
    EXPECT_EQ(P.ServId, 1);
    EXPECT_EQ(P.CodPeriferica, 12);
    EXPECT_EQ(P.Descrizione, T(90) + QStringLiteral(" 1-12"));
    EXPECT_EQ(P.Breve, QString());
    EXPECT_EQ(P.Locazione, QString());
    EXPECT_EQ(P.AbilitaReleCentrale1, 0);
    EXPECT_EQ(P.AbilitaReleCentrale2, 0);
    EXPECT_EQ(P.Telecomandi, 0);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(P.Telecomando[size_t(n)].Abilitato, 0);
        EXPECT_EQ(P.Telecomando[size_t(n)].DisAuto, 0);
        // Output names are consecutive texts: output 1 takes text 146 and output 5 takes text 150.
        EXPECT_EQ(P.Telecomando[size_t(n)].Descrizione, T(145 + n));
        EXPECT_EQ(P.Telecomando[size_t(n)].NumRegole, 0);
    }
    EXPECT_EQ(P.IngressiAusiliari, 0);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(P.Ausiliario[size_t(n)].Risposta, -1);
        // Each input points at the output of the same number, unlike the other fields, which have
        // one default for all five.
        EXPECT_EQ(P.Ausiliario[size_t(n)].NumTelecomando, n);
        EXPECT_EQ(P.Ausiliario[size_t(n)].ComeZona, 0);
        EXPECT_EQ(P.Ausiliario[size_t(n)].SegueCentrale, 0);
    }
    EXPECT_EQ(P.Note, QString());
    EXPECT_EQ(P.CodUso, QStringLiteral("5826"));
    EXPECT_EQ(P.Tipo, 0);
    for (int s = 0; s <= 8; ++s) {
        SCOPED_TRACE(s);
        const Settore& S = P.Settore[size_t(s)];
        EXPECT_EQ(S.Descrizione, T(132) + QLatin1Char(' ') + QString::number(s));
        EXPECT_EQ(S.CodUso, QStringLiteral("5826"));
        // Sector 0 stands for the panel as a whole and is the one sector active after a reset.
        EXPECT_EQ(S.Attivo, s == 0 ? -1 : 0);
        EXPECT_EQ(S.Note, QString());
        EXPECT_EQ(S.MappaTop, 100.0f);
        EXPECT_EQ(S.MappaLeft, 100.0f);
    }
    EXPECT_EQ(P.MappaTop, 100.0f);
    EXPECT_EQ(P.MappaLeft, 100.0f);
    EXPECT_EQ(P.NumSensori, 0);
    EXPECT_EQ(P.NumSlot, 0);
    for (int s = 0; s <= 7; ++s) {
        Slot atteso;
        ClearSlot(int16_t(s), atteso);
        // Counts are reset; the lists behind them may keep old entries.
        Slot letto = P.Slot[size_t(s)];
        // Emptied in the copy only, because the whole-slot comparison below would otherwise be
        // made against entries the reset may leave behind.
        for (auto& L : letto.LineaSlot) {
            L.NomiZone.svuota();
            for (auto& M : L.ModuloLinea) M.Sensori.svuota();
        }
        EXPECT_TRUE(letto == atteso) << "slot " << s;
    }
    EXPECT_EQ(P.IdxSeriale, 0);
    EXPECT_EQ(P.IdxSchedino, 0);
    EXPECT_EQ(P.UltimaModifica, QStringLiteral("00:0000000000"));

    // The user code is the site's setting.
    impostazioni.imposta(QStringLiteral("CodUsoPredefinito"), QStringLiteral("0420"));
    // Clearing the same record again must replace the 5826 left by the first call, in the panel
    // and in its sectors alike.
    clearperiferica(2, 5, P, impostazioni);
    EXPECT_EQ(P.CodUso, QStringLiteral("0420"));
    EXPECT_EQ(P.Settore[7].CodUso, QStringLiteral("0420"));
}

TEST_F(PerifericaTest, KindsDecideSlotsSectorsAndTheModularFamily) {
    // Yes and no are stored as -1 and 0. Kinds 3, 5 and 6 are modular, with 7, 3 and 1 slots;
    // kinds 1 and 2 have sectors. The out-of-range kinds -1 and 7 give the same answers as kind 0.
    struct Caso { int16_t tipo, numSlot, settori, modulare, settoreZero; } casi[] = {
        {0, 0, 0, 0, -1}, {1, 0, -1, 0, 0}, {2, 0, -1, 0, 0}, {3, 7, 0, -1, -1},
        {4, 0, 0, 0, -1}, {5, 3, 0, -1, -1}, {6, 1, 0, -1, -1}, {-1, 0, 0, 0, -1}, {7, 0, 0, 0, -1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(GetNumSlot(c.tipo), c.numSlot);
        EXPECT_EQ(IsCentraleASettori(c.tipo), c.settori);
        EXPECT_EQ(IsTalvane(c.tipo), c.modulare);
        Periferica sorgente, copia;
        clearperiferica(1, 3, sorgente, impostazioni);
        clearperiferica(1, 4, copia, impostazioni);
        sorgente.Tipo = c.tipo;
        // Where 0 is due this gives -1, and where -1 is due it gives 0, so a copy that left the
        // mark alone would fail for every kind.
        copia.Settore[0].Attivo = int16_t(-1 - c.settoreZero);   // the opposite of what is due
        CopyPeriferica(sorgente, copia);
        EXPECT_EQ(copia.Settore[0].Attivo, c.settoreZero);
    }
}

TEST_F(PerifericaTest, ACopyIsThePanelWithSectorZeroAsItselfAndSharesNothing) {
    // Kind 1 has sectors and keeps zones in the panel, kind 3 keeps them in slots, so the two
    // together cover both layouts.
    for (int16_t tipo : {int16_t(1), int16_t(3)}) {
        SCOPED_TRACE(tipo);
        const Periferica sorgente = test::pannelloPieno(tipo, 2, 30, impostazioni);
        const Periferica prima = sorgente;
        Periferica copia = sporca(impostazioni);
        copia.Slot[8].Descrizione = QStringLiteral("mai usato");
        // For kind 3 the source has a device at this same place, and the mark set here must
        // outlive the copy although the rest of the device is overwritten.
        copia.Slot[1].LineaSlot[1].ModuloLinea[1].Sensori[3].WalkTest = -1;
        CopyPeriferica(sorgente, copia);

        Periferica atteso = sorgente;
        // Sector 0 of the copy is rebuilt from the panel's own name, code, note and place. Its
        // active mark is 0 for kind 1 and -1 for kind 3.
        atteso.Settore[0] = Settore{sorgente.Descrizione, sorgente.CodUso, IsCentraleASettori(tipo) ? int16_t(0) : int16_t(-1),
                                    sorgente.Note, sorgente.MappaTop, sorgente.MappaLeft};
        atteso.Slot[8] = copia.Slot[8];   // slots 0..7 travel
        atteso.Telecomando[0] = copia.Telecomando[0];   // entries 0 are not used
        atteso.Ausiliario[0] = copia.Ausiliario[0];
        if (tipo == 3) atteso.Slot[1].LineaSlot[1].ModuloLinea[1].Sensori[3].WalkTest = -1;   // the destination's mark
        EXPECT_TRUE(copia == atteso) << test::differenze(copia, atteso).join(", ").toStdString();

        // Changing the copy leaves the source alone.
        copia.Descrizione = QStringLiteral("cambiata");
        copia.Telecomando[2].Regole[1].TipoEvento = -1;
        copia.Settore[3].Note = QStringLiteral("cambiata");
        // The changes go into nested list entries, where storage shared by the two records would
        // show up as a change in the source.
        if (tipo == 1) {
            copia.Sensori[2].Descrizione = QStringLiteral("cambiata");
            copia.Sensori[4].Mappe[1].Mappa = QStringLiteral("altra.bmp");
        } else {
            copia.Slot[1].LineaSlot[2].NomiZone[5] = QStringLiteral("cambiata");
            copia.Slot[1].LineaSlot[1].ModuloLinea[2].Sensori[99].NTipo = 7;
            copia.Slot[2].SensoriDiretti[5].Descrizione = QStringLiteral("cambiata");
        }
        EXPECT_TRUE(sorgente == prima) << test::differenze(sorgente, prima).join(", ").toStdString();
    }
}

TEST_F(PerifericaTest, ACopyWithoutZonesLeavesTheDestinationsListWithCountZero) {
    Periferica sorgente, copia;
    clearperiferica(1, 1, sorgente, impostazioni);
    copia = test::pannelloPieno(0, 1, 2, impostazioni);
    // The destination must really hold zones beforehand, or the count of 0 below would prove
    // nothing.
    ASSERT_EQ(copia.NumSensori, 4);
    CopyPeriferica(sorgente, copia);
    EXPECT_EQ(copia.NumSensori, 0);
    // The list keeps its four entries, so code that walks the zones has to stop at NumSensori and
    // not at the list's length.
    EXPECT_EQ(copia.Sensori.Num(), 4);
}

TEST_F(PerifericaTest, AuxiliaryInputTextsReadAndWriteCharacterByCharacter) {
    // Character 1 is Risposta, character 2 the digit of NumTelecomando, characters 3 and 4 the
    // next two marks, character 5 the panel's IngressiAusiliari. A 1 becomes -1 in a mark: 03001
    // on input 1 gives Risposta 0, output 3, both marks 0 and IngressiAusiliari -1.
    struct Caso { const char* testo; int n; Ausiliario atteso; int16_t ingressi; } casi[] = {
        {"10110", 2, {-1, 0, -1, -1}, 0},   // the fifth character counts on input 1 only
        {"03001", 1, {0, 3, 0, 0}, -1},
        {"15000", 1, {-1, 5, 0, 0}, 0},
        {"1x", 3, {-1, 0, 0, 0}, 0},         // short or unreadable characters read as 0
        {"", 4, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        Periferica P;
        clearperiferica(1, 1, P, impostazioni);
        DecodificaAusiliare(QString::fromLatin1(c.testo), P, c.n);
        EXPECT_TRUE(P.Ausiliario[size_t(c.n)] == c.atteso);
        EXPECT_EQ(P.IngressiAusiliari, c.ingressi);
        // Only a full text on input 1 is compared back: the encoder gives five characters, so a
        // short text cannot return as it was, and other inputs do not read the fifth.
        if (QByteArray(c.testo).size() == 5 && c.n == 1) { EXPECT_EQ(CodificaAusiliare(P, c.n), QString::fromLatin1(c.testo)); }
    }

    Periferica P;
    clearperiferica(1, 1, P, impostazioni);
    P.IngressiAusiliari = -1;
    P.Ausiliario[2] = {-1, 0, -1, -1};
    EXPECT_EQ(CodificaAusiliare(P, 2), QStringLiteral("10111"));   // every text carries the panel flag
    // Two digits would make the text 112001 and shift every later character. The encoder writes 0
    // in that position and logs one error.
    P.Ausiliario[3].NumTelecomando = 12;
    test::CatturaLog log;
    EXPECT_EQ(CodificaAusiliare(P, 3), QStringLiteral("10001"));   // never a sixth character
    EXPECT_EQ(log.conta(QStringLiteral("error CodificaAusiliare")), 1);
}

} // namespace
} // namespace korb
