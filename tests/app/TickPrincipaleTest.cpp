/*
 * Drives TickPrincipale by hand, without a timer, to check what one tick serves and in what order.
 * A single fake, Servizi, stands in for the queues, the modules and the service interfaces, and
 * collegamenti hands it to the object under test. Esegui numbers each tick before running it, the
 * fakes note their name under that number, and the tests then read the record back through conta
 * and primo. The same Servizi must outlive its TickPrincipale, which works on its state.
 */
#include "app/TickPrincipale.h"

#include "archive/LavoriArchivio.h"
#include "base/Modulo.h"
#include "base/ServiziCoda.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/Sirena.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Queues as counters, registered in the order of their priority; modules that answer at exit
// as told; every service call is recorded by name with the tick it ran in.
struct Servizi : StampaRicerca, LavoriArchivio, RigheArchivio, SessioneOperatore, SegnaleCiclico {
    // Raised by Esegui before each Tick, so recorded ticks count from 1. Calling Tick directly
    // leaves it unchanged.
    int tick = 0;
    std::vector<std::pair<int, std::string>> chiamate;
    int eventi = 0, stampe = 0, ack = 0, terminali = 0;
    bool stampantePronta = true, ackAperto = false;
    bool stampaRicerca = false, travasoFallisce = false;
    bool terminato = false;
    StatoPostazione stato;

    void nota(const char* c) { chiamate.emplace_back(tick, c); }
    int conta(const std::string& c) const {
        return int(std::count_if(chiamate.begin(), chiamate.end(), [&](auto& x) { return x.second == c; }));
    }
    // The record is in call order, so the first match is the earliest tick; -1 means the call
    // never happened.
    int primo(const std::string& c) const {
        for (auto& x : chiamate)
            if (x.second == c) return x.first;
        return -1;
    }

    struct Coda : ServizioCoda {
        Coda(std::function<bool(int16_t)> l, std::function<bool()> s) : lavoro(std::move(l)), servi(std::move(s)) {}
        bool HaLavoro(int16_t inattivi) const override { return lavoro(inattivi); }
        bool Servi() override { return servi(); }
        std::function<bool(int16_t)> lavoro;
        std::function<bool()> servi;
    };
    // The lambdas of these queues capture this object's address, so a Servizi must stay where it
    // was built and not be copied.
    Coda codaEventi{[this](int16_t) { return eventi > 0; }, [this] { --eventi; nota("evento"); return true; }};
    // One turn takes up to eight entries and stops at zero: 10 become 2, then 0.
    Coda codaTerminali{[this](int16_t) { return terminali > 0; },
                       [this] { terminali = std::max(0, terminali - 8); nota("terminali"); return true; }};
    // Lines wait for more than 10 idle ticks unless more than 50 are queued.
    Coda codaStampa{[this](int16_t inattivi) { return stampe > 0 && (inattivi > 10 || stampe > 50); },
                    [this] {
                        // Noted before the printer is checked, so a refused attempt counts too.
                        // Returning false leaves the lines queued.
                        nota("stampa");
                        if (!stampantePronta) return false;
                        --stampe;
                        return true;
                    }};
    // Serving opens the window but keeps the count; the open window is what stops the queue from
    // reporting work again.
    Coda codaAck{[this](int16_t) { return ack > 0 && !ackAperto; }, [this] { ackAperto = true; nota("ack"); return true; }};
    RegistroCode code;

    // A module that is ready to close once `pronto` says so.
    struct ModuloFinto : Modulo {
        ModuloFinto(Servizi& s, std::string nome) : s_(s), nome_(std::move(nome)) {}
        bool ProntoChiusura() override {
            // Records the question whatever the answer, so the count tells how many times the
            // module was asked.
            s_.nota(nome_.c_str());
            return pronto;
        }
        bool pronto = true;

    private:
        Servizi& s_;
        std::string nome_;
    };
    ModuloFinto primo_{*this, "primo"}, secondo_{*this, "secondo"};
    std::vector<Modulo*> moduli{&primo_, &secondo_};

    Servizi() {
        // Registered out of order: the registry keeps them by priority.
        code.Registra(priorita::Ack, codaAck);
        code.Registra(priorita::Stampa, codaStampa);
        code.Registra(priorita::Eventi, codaEventi, true);
        code.Registra(priorita::Terminali, codaTerminali);
    }

    bool StampaRicercaInCorso() const override { return stampaRicerca; }
    Esito StampaRicercaPasso() override { nota("ricerca"); return {}; }
    Esito ControllaArchivioAuto() override { nota("controllo"); return {}; }
    Esito CreaStoricoOra() override { nota("creaStorico"); return {}; }
    Esito TravasaOra() override {
        nota("travaso");
        return travasoFallisce ? Esito::errore(3043, "disco") : Esito{};
    }
    void RiprovaRigheEventi() override {}
    Esito LogoutOperatore() override { nota("logout"); return {}; }
    Esito MostraOperatoreCorrente() override { nota("banner"); return {}; }
    void CicloPrincipale(int) override {}

    TickPrincipale::Collegamenti collegamenti() {
        // The object itself is passed once for each of its five service interfaces. The closing
        // callback sets the flag that stops Esegui.
        return {stato, code, moduli, *this, *this, *this, *this, *this, [this] { terminato = true; nota("termina"); }};
    }
};

void Esegui(TickPrincipale& t, Servizi& s, int n) {
    for (int i = 0; i < n && !s.terminato; ++i) {
        ++s.tick;
        t.Tick();
    }
}

TEST(TickPrincipale, OneEventPerTickAndPrintingWaitsForElevenIdleTicks) {
    Servizi s;
    TickPrincipale t(s.collegamenti());
    s.eventi = 20;
    s.stampe = 5;
    Esegui(t, s, 40);
    EXPECT_EQ(s.conta("evento"), 20);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.chiamate[size_t(i - 1)], std::make_pair(i, std::string("evento")));
    // Events fill ticks 1 to 20, so tick 31 is the first with more than 10 idle ticks.
    EXPECT_EQ(s.primo("stampa"), 31);   // the 11th tick after the last event
}

TEST(TickPrincipale, MoreThanFiftyLinesPrintAtOnceButNeverBeforeAnEvent) {
    Servizi s;
    TickPrincipale t(s.collegamenti());
    // 51 is the smallest count that prints without idle ticks; the three events still take ticks 1
    // to 3.
    s.stampe = 51;
    s.eventi = 3;
    Esegui(t, s, 4);
    EXPECT_EQ(s.conta("evento"), 3);
    EXPECT_EQ(s.primo("stampa"), 4);
    Esegui(t, s, 1);
    EXPECT_EQ(s.conta("stampa"), 1);   // 50 lines left: waits for the idle ticks again
}

TEST(TickPrincipale, APrinterNotReadyLeavesTheTurnToTheAcknowledgementWindow) {
    Servizi s;
    TickPrincipale t(s.collegamenti());
    s.stampe = 60;
    s.stampantePronta = false;
    s.ack = 1;
    Esegui(t, s, 1);
    EXPECT_EQ(s.conta("stampa"), 1);
    // The failed print does not use up the tick: the acknowledgement is served in the same one.
    EXPECT_EQ(s.primo("ack"), 1);
    EXPECT_EQ(s.stampe, 60);
}

TEST(TickPrincipale, TerminalsComeBeforePrintingAndAnOpenAckWindowIsSkipped) {
    Servizi s;
    TickPrincipale t(s.collegamenti());
    s.terminali = 10;
    s.ack = 1;
    s.ackAperto = true;
    Esegui(t, s, 3);
    EXPECT_EQ(s.conta("terminali"), 2);
    EXPECT_EQ(s.conta("ack"), 0);
}

TEST(TickPrincipale, DeferredExitWaitsForEveryModuleInOrderAtMost150Ticks) {
    // A module that never closes holds the exit for 150 ticks and the 151st ends it. The second
    // module is asked only after the first says it is ready, hence never in the last case.
    struct Caso { const char* nome; bool primo, secondo; int tickFine; bool secondoChiesto; } casi[] = {
        {"EveryModuleReady", true, true, 1, true},
        {"TheSecondNeverCloses", true, false, 151, true},
        {"TheFirstNeverCloses", false, true, 151, false},
    };
    for (const auto& c : casi) {
        Servizi s;
        s.stato.ChiusuraInCorso = true;
        s.primo_.pronto = c.primo;
        s.secondo_.pronto = c.secondo;
        TickPrincipale t(s.collegamenti());
        Esegui(t, s, 200);
        EXPECT_EQ(s.primo("termina"), c.tickFine) << c.nome;
        EXPECT_EQ(s.primo("logout"), c.tickFine) << c.nome;
        EXPECT_EQ(s.conta("primo"), c.tickFine) << c.nome;
        EXPECT_EQ(s.conta("secondo") > 0, c.secondoChiesto) << c.nome;
        // Called directly because Esegui stops once the program has ended; a further tick must not
        // end it again.
        t.Tick();
        EXPECT_EQ(s.conta("termina"), 1) << c.nome;
    }
    Servizi s;   // no exit under way: nobody is asked
    TickPrincipale t(s.collegamenti());
    Esegui(t, s, 5);
    EXPECT_EQ(s.conta("primo"), 0);
}

TEST(TickPrincipale, SearchPrintingTakesEveryTenthTickAndJobsClearTheirFlags) {
    test::CatturaLog log;
    Servizi s;
    TickPrincipale t(s.collegamenti());
    s.stampaRicerca = true;
    s.stato.RichiestaCreaStorico = true;
    s.stato.RichiestaTravaso = true;
    s.travasoFallisce = true;
    Esegui(t, s, 10);
    // Both requests are set from the start, yet the jobs run in successive ticks, one in each.
    EXPECT_EQ(s.primo("creaStorico"), 1);
    EXPECT_EQ(s.primo("travaso"), 2);
    EXPECT_FALSE(s.stato.RichiestaTravaso);   // cleared although the job failed
    EXPECT_EQ(s.primo("ricerca"), 10);
    EXPECT_EQ(s.conta("ricerca"), 1);
    EXPECT_EQ(log.conta("frmbase:Tick"), 1);
    EXPECT_EQ(log.voci().front().numero, 3043);
    EXPECT_EQ(s.primo("banner"), -1);
    Esegui(t, s, 10);
    EXPECT_EQ(s.primo("banner"), 20);
}

TEST(TickPrincipale, CountersWrap) {
    Servizi s;
    TickPrincipale t(s.collegamenti());
    Esegui(t, s, 60000);
    EXPECT_FALSE(s.stato.ControlloArchivioAuto);
    // With no work the idle counter runs from 0 to 10000 and starts over: after 60000 ticks it
    // stands at 9995.
    EXPECT_EQ(t.contatoreInattivo(), 60000 % 10001);
    Esegui(t, s, 1);
    // The automatic archive check first runs on tick 60001, which also takes its counter back to
    // 0.
    EXPECT_EQ(s.primo("controllo"), 60001);
    EXPECT_FALSE(s.stato.ControlloArchivioAuto);
    EXPECT_EQ(t.contatoreArchivio(), 0);
    // The cycle counter runs from 1 to 300, not from 0 to 299; 60001 is 200 full cycles plus one,
    // so 1 is expected here.
    EXPECT_EQ(t.contatoreCiclo(), 60001 % 300 == 0 ? 300 : 60001 % 300);
}

} // namespace
} // namespace korb
