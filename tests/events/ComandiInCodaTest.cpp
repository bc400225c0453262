// Command strings, the code-6 expansions, the exclusion batches and the order in which the
// queued commands reach the senders.
#include "platform/Testi.h"
#include "tests/events/BancoComandi.h"

#include <gtest/gtest.h>
#include <tuple>

namespace korb::test {
namespace {

// Runs one command per case on a new bench and compares the return value, the queued strings and
// the log. A C string is key in three digits, code in two, parameter in three, operator flag, then
// operator and workstation in four each: C 012 03 000 1 OP01 0105. An H string has five digits for
// the parameter. A T string has four values of three digits and no flag, as the operator is
// required there.
TEST(ComandiInCoda, StringheDiOgniComandoORifiutoSenzaNienteInCoda) {
    using Azione = std::function<bool(ComandiInCoda&)>;
    struct Caso {
        const char* nome;
        Azione azione;
        bool accodato;
        QStringList attese;
    } casi[] = {
        {"C with operator, kind 0", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 3, 0, true, "OP01", 105); },
         true, {"C012030001OP010105"}},
        {"H with operator, kind 5", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(13, 3, 0, true, "OP01", 105); },
         true, {"H01303000001OP010105"}},
        {"C without operator ignores the operator text",
         [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 10, 0, false, "x", 0); }, true, {"C012100000"}},
        {"H with a five-digit zone code", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(13, 16, 21105, true, "0000", 9999); },
         true, {"H013162110510000" "9999"}},
        {"T", [](ComandiInCoda& c) { return c.NuovoTelecomandoInCoda(12, 1, 2, 30, 400, "OP01", 105); }, true,
         {"T012001002030400OP010105"}},
        {"operator code of 3 characters", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 3, 0, true, "OP1", 105); },
         false, {}},
        {"operator code of 5 characters", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 3, 0, true, "OP011", 105); },
         false, {}},
        {"T with an empty operator code", [](ComandiInCoda& c) { return c.NuovoTelecomandoInCoda(12, 1, 2, 3, 4, "", 105); },
         false, {}},
        {"key without a line", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(20, 3, 0); }, false, {}},
        {"key on a line that does not exist", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(21, 3, 0); }, false, {}},
        {"no such key", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(99, 3, 0); }, false, {}},
        {"C parameter of 4 digits", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 11, 1000); }, false, {}},
        {"code of 3 digits", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 100, 0); }, false, {}},
        {"workstation of 5 digits", [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 3, 0, true, "OP01", 10000); },
         false, {}},
        {"T value of 4 digits", [](ComandiInCoda& c) { return c.NuovoTelecomandoInCoda(12, 1, 2, 1000, 4, "OP01", 105); },
         false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoComandi b;
        CatturaLog log;
        EXPECT_EQ(c.azione(b.comandi), c.accodato);
        EXPECT_EQ(b.coda(), c.attese);
        // A log entry goes with a refusal and with nothing else, so an accepted command that logs
        // fails here too.
        EXPECT_EQ(log.totale() > 0, !c.accodato) << log.riassunto().toStdString();
    }
}

// Code 6 may turn into several strings. Zone 0 gives a head and one string for each selected zone;
// a zone on a sector panel gives a zone-0 string and then the zone itself. Code -6 is how a caller
// asks for a single string, written as 06 without expansion.
TEST(ComandiInCoda, EsclusioneDiZonaEspansa) {
    struct Caso {
        const char* nome;
        int16_t chiave, codice;
        int32_t parametro;
        // In the first sector case this is false, yet the zone-15 string carries OP01 and
        // workstation 0105: the expansion adds the operator on its own account. That is why a
        // two-character operator is refused there even with the flag off.
        bool conOperatore;
        QByteArray operatore;
        std::vector<int16_t> selezionate;
        QStringList attese;
        bool selezioneConsumata;
    } casi[] = {
        {"zone 0: a head, then each selected row of the exclusion window, without operator", 12, 6, 0, true, "OP01",
         {4, 9, 17}, {"C012060000", "C012060040", "C012060090", "C012060170"}, true},
        {"zone 15 on a kind-1 sector panel: zone 0 without operator, zone 15 with it", 14, 6, 15, false, "OP01", {},
         {"C014060000", "C014060151OP010105"}, false},
        {"the same on a kind-2 sector panel", 15, 6, 15, true, "OP01", {}, {"C015060000", "C015060151OP010105"}, false},
        {"zone 15 on a panel without sectors: one string", 12, 6, 15, true, "OP01", {}, {"C012060151OP010105"}, false},
        {"code -6: written as 06, never expanded", 15, -6, 15, false, "", {4}, {"C015060150"}, false},
        {"code -6 zone 0: no selection read", 12, -6, 0, false, "", {4}, {"C012060000"}, false},
        {"family panel: the expansion in H strings", 13, 6, 0, false, "", {21105}, {"H01306000000", "H01306211050"}, true},
        {"sector panel with a bad operator: neither string", 14, 6, 15, false, "OP", {}, {}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoComandi b;
        b.zone.selezionate = c.selezionate;
        b.comandi.NuovoComandoInCoda(c.chiave, c.codice, c.parametro, c.conOperatore, c.operatore, 105);
        EXPECT_EQ(b.coda(), c.attese);
        // Reading the selection also empties it, so a second zone-0 command would not repeat the
        // same zones. Cases that do not read it must leave it untouched.
        EXPECT_EQ(b.zone.selezionate.empty(), c.selezioneConsumata || c.selezionate.empty());
    }
}

// Exclusions wait in their own queue and become commands when the timer fires. An interval of 0
// means the timer is stopped.
TEST(ComandiInCoda, EsclusioniInAttesaDiventanoComandiAlTickDelTimer) {
    BancoComandi b;
    EXPECT_EQ(b.comandi.TimerEsclusioni().intervallo(), 0);
    EXPECT_TRUE(b.comandi.NuovaEsclusioneInCoda(3, 5, false, "", 0));
    EXPECT_EQ(b.comandi.TimerEsclusioni().intervallo(), 2500);
    b.parametri.Parametri[11] = 7000;   // a running timer keeps its interval
    EXPECT_TRUE(b.comandi.NuovaEsclusioneInCoda(3, 8, true, "OP01", 105));
    EXPECT_TRUE(b.comandi.NuovaEsclusioneInCoda(4, 1, false, "", 0));
    EXPECT_EQ(b.comandi.TimerEsclusioni().intervallo(), 2500);
    EXPECT_FALSE(b.comandi.NuovaEsclusioneInCoda(3, 9, true, "OP", 105));   // refused, not queued
    EXPECT_EQ(b.comandi.CodaEsclusioni.Conta(), 3);

    // Fired by hand, without waiting. The three entries for keys 3, 3 and 4 give five strings: a
    // zone-0 head before the zones of each key, with the operator just on the entry that had one.
    // The timer then stops and the queue is empty.
    b.comandi.TimerEsclusioni().scatta();
    EXPECT_EQ(b.coda(), (QStringList{"C003060000", "C003060050", "C003060081OP010105", "C004060000", "C004060010"}));
    EXPECT_EQ(b.comandi.TimerEsclusioni().intervallo(), 0);
    EXPECT_EQ(b.comandi.CodaEsclusioni.Conta(), 0);

    // With the parameter at 0 the timer takes 10000 rather than an interval of 0, which would
    // leave the exclusions waiting.
    b.parametri.Parametri[11] = 0;
    b.comandi.NuovaEsclusioneInCoda(3, 5, false, "", 0);
    EXPECT_EQ(b.comandi.TimerEsclusioni().intervallo(), 10000);
}

TEST(ComandiInCoda, ComandiAiMittentiNellOrdineDiCoda) {
    BancoComandi b;
    ComandiInCoda& c = b.comandi;
    c.NuovoComandoInCoda(12, -6, 0);
    c.NuovoComandoInCoda(12, -6, 5, true, "OP01", 105);
    c.NuovoComandoInCoda(12, 2, 0, true, "OP01", 105);
    c.NuovoComandoInCoda(12, -6, 0);
    c.NuovoComandoInCoda(12, -6, 8);
    c.NuovoComandoInCoda(13, 17, 21005, true, "OP02", 105);
    c.NuovoTelecomandoInCoda(12, 3, 4, 2, 9, "OP01", 105);
    // Put in directly, because the normal entry points would not build a string this short. The
    // command queued behind it shows that a bad entry costs one call and does not block the line.
    MettiInCoda(b.stati[1].codaComandi, "C01206");   // unreadable: dropped with a log entry
    c.NuovoComandoInCoda(12, 1, 0, true, "OP01", 105);

    QList<QStringList> perChiamata;
    CatturaLog log;
    for (int i = 0; i < 7; ++i) {
        // Cleared before each call so that the list shows what that single call sent: exclusions
        // standing next to each other leave together, other commands one at a time.
        b.mittente.inviati.clear();
        c.PescaComando(1);
        perChiamata << b.mittente.inviati;
    }
    EXPECT_EQ(perChiamata, (QList<QStringList>{
                               {"S 12 6 0 0  0", "S 12 6 5 1 OP01 105"},   // an exclusion takes the ones behind it
                               {"S 12 2 0 1 OP01 105"},                     // and the arming command keeps its place
                               {"S 12 6 0 0  0", "S 12 6 8 0  0"},
                               {"H 13 17 21005 1 OP02 105"},
                               {"Z 12 3 4 2 9 OP01 105"},
                               {},
                               {"S 12 1 0 1 OP01 105"},
                           }));
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(b.stati[1].codaComandi.NumVoci, 0);
    c.PescaComando(1);   // an empty queue: nothing
    c.PescaComando(7);   // no such line: nothing
    // The list was not cleared again, so it still holds the seventh call's command and would show
    // anything sent by the two calls above.
    EXPECT_EQ(b.mittente.inviati, QStringList{"S 12 1 0 1 OP01 105"});
}

// A key whose line has no sender for its commands: every way into the queue refuses the whole
// command, with one log entry and one message to the operator, and leaves nothing queued.
TEST(ComandiInCoda, SenzaMittenteIlComandoERifiutatoIntero) {
    Testi::istanza().Init(650, QString());
    const QString avviso = Testi::istanza().Testo(ComandiInCoda::TestoSenzaMittente);
    // An absent text would make the comparison of messages below meaningless, so the test stops
    // here if it is empty.
    ASSERT_FALSE(avviso.isEmpty());
    using Azione = std::function<bool(ComandiInCoda&)>;
    const std::tuple<const char*, int16_t, Azione> casi[] = {
        {"C command", 12, [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 3, 0, true, "OP01", 105); }},
        {"H command of a family panel", 13, [](ComandiInCoda& c) { return c.NuovoComandoInCoda(13, 12, 0, true, "OP01", 105); }},
        {"zone 0 with selected zones", 12, [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, 6, 0, true, "OP01", 105); }},
        {"zone of a sector panel", 14, [](ComandiInCoda& c) { return c.NuovoComandoInCoda(14, 6, 15, true, "OP01", 105); }},
        {"an expanded code", 12, [](ComandiInCoda& c) { return c.NuovoComandoInCoda(12, -6, 5); }},
        {"T command", 12, [](ComandiInCoda& c) { return c.NuovoTelecomandoInCoda(12, 1, 2, 3, 4, "OP01", 105); }},
        {"exclusion from a map", 12, [](ComandiInCoda& c) { return c.NuovaEsclusioneInCoda(12, 5, true, "OP01", 105); }},
    };
    for (const auto& [nome, chiave, azione] : casi) {
        SCOPED_TRACE(nome);
        BancoComandi b;
        b.mittente.senzaMittente = {chiave};
        // With two zones selected, the zone-0 case would expand to three strings; it must still
        // give one log entry and one message, not three.
        b.zone.selezionate = {4, 9};
        CatturaLog log;
        EXPECT_FALSE(azione(b.comandi));
        EXPECT_TRUE(b.coda().isEmpty());
        EXPECT_EQ(b.comandi.CodaEsclusioni.Conta(), 0);
        // The exclusion from a map is refused on entry, so its timer must not start either.
        EXPECT_EQ(b.comandi.TimerEsclusioni().intervallo(), 0);
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_EQ(b.zone.avvisi, QStringList{avviso + QStringLiteral(" | chiave %1").arg(chiave)});
        // The other keys of the line are not affected.
        EXPECT_TRUE(b.comandi.NuovoComandoInCoda(3, 3, 0));
        EXPECT_EQ(b.coda(), QStringList{"C003030000"});
    }
}

// Reads back the strings written by the other tests. The exclusion string has no letter: key 003,
// zone 008, flag 1, OP01 and 0105.
TEST(ComandiInCoda, LetturaDelleStringhe) {
    const auto c = LeggiStringaComando("C012030001OP010105");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->tipo, 'C');
    EXPECT_EQ(c->chiave, 12);
    EXPECT_EQ(c->codice, 3);
    EXPECT_TRUE(c->conOperatore);
    EXPECT_EQ(c->operatore, "OP01");
    EXPECT_EQ(c->postazione, 105);
    const auto t = LeggiStringaComando("T012001002030400OP010105");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->valori, (std::array<int16_t, 4>{1, 2, 30, 400}));
    const auto e = LeggiStringaEsclusione("003008" "1OP010105");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->zona, 8);
    EXPECT_EQ(e->operatore, "OP01");
    // The length must fit the letter and the flag exactly. C0120300011 announces an operator and
    // has none, C012030000OP010105 has one after flag 0, and H0120300000 is one character short of
    // five parameter digits and a flag.
    for (const char* cattiva : {"", "C01203000", "C0120300011", "C012030001OP01010", "X012030000", "C01a030000",
                                "H0120300000", "T012001002030400OP01010", "C012030000OP010105"})
        EXPECT_FALSE(LeggiStringaComando(cattiva)) << cattiva;
    // The same rules without a letter: flag 1 needs both operator and workstation, flag 0 allows
    // neither, and the key must be digits.
    for (const char* cattiva : {"00300", "0030081OP01", "003008" "0OP010105", "0a3008" "0"})
        EXPECT_FALSE(LeggiStringaEsclusione(cattiva)) << cattiva;
}

} // namespace
} // namespace korb::test
