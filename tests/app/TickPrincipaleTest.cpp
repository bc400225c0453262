#include "app/TickPrincipale.h"

#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Queues as counters; every service call is recorded by name with the tick it ran in.
struct Servizi : ServiziTick {
    int tick = 0;
    std::vector<std::pair<int, std::string>> chiamate;
    int eventi = 0, stampe = 0, ack = 0, terminali = 0;
    bool stampantePronta = true, ackAperto = false;
    bool chiusura = false, lineeInattive = true, rete = false, reteChiusa = false;
    bool stampaRicerca = false, controllo = false, creaStorico = false, travaso = false;
    bool travasoFallisce = false;
    bool terminato = false;

    void nota(const char* c) { chiamate.emplace_back(tick, c); }
    int conta(const std::string& c) const {
        return int(std::count_if(chiamate.begin(), chiamate.end(), [&](auto& x) { return x.second == c; }));
    }
    int primo(const std::string& c) const {
        for (auto& x : chiamate)
            if (x.second == c) return x.first;
        return -1;
    }

    int EventiInCoda() const override { return eventi; }
    Esito PescaEvento() override { --eventi; nota("evento"); return {}; }
    int TerminaliInCoda() const override { return terminali; }
    Esito PescaEventiTerminali() override { terminali = std::max(0, terminali - 8); nota("terminali"); return {}; }
    int StampeInCoda() const override { return stampe; }
    bool PescaStampa() override {
        nota("stampa");
        if (!stampantePronta) return false;
        --stampe;
        return true;
    }
    int AckInCoda() const override { return ack; }
    bool AckAperto() const override { return ackAperto; }
    Esito MostraAck() override { ackAperto = true; nota("ack"); return {}; }

    bool ChiusuraInCorso() const override { return chiusura; }
    bool LineeInattive() const override { return lineeInattive; }
    bool PresenzaRete() const override { return rete; }
    bool ChiusoRete() override { nota("chiusoRete"); return reteChiusa; }
    Esito LogoutOperatore() override { nota("logout"); return {}; }
    void Termina() override { terminato = true; nota("termina"); }

    bool StampaRicercaInCorso() const override { return stampaRicerca; }
    Esito StampaRicercaPasso() override { nota("ricerca"); return {}; }
    bool ControlloArchivioAuto() const override { return controllo; }
    void ImpostaControlloArchivioAuto(bool v) override { controllo = v; }
    bool RichiestaCreaStorico() const override { return creaStorico; }
    void ImpostaRichiestaCreaStorico(bool v) override { creaStorico = v; }
    bool RichiestaTravaso() const override { return travaso; }
    void ImpostaRichiestaTravaso(bool v) override { travaso = v; }
    Esito ControllaArchivioAuto() override { nota("controllo"); return {}; }
    Esito CreaStoricoOra() override { nota("creaStorico"); return {}; }
    Esito TravasaOra() override {
        nota("travaso");
        return travasoFallisce ? Esito::errore(3043, "disco") : Esito{};
    }
    Esito MostraOperatoreCorrente() override { nota("banner"); return {}; }
};

void Esegui(TickPrincipale& t, Servizi& s, int n) {
    for (int i = 0; i < n && !s.terminato; ++i) {
        ++s.tick;
        t.Tick();
    }
}

TEST(TickPrincipale, OneEventPerTickAndPrintingWaitsForElevenIdleTicks) {
    Servizi s;
    TickPrincipale t(s);
    s.eventi = 20;
    s.stampe = 5;
    Esegui(t, s, 40);
    EXPECT_EQ(s.conta("evento"), 20);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.chiamate[size_t(i - 1)], std::make_pair(i, std::string("evento")));
    EXPECT_EQ(s.primo("stampa"), 31);   // the 11th tick after the last event
}

TEST(TickPrincipale, MoreThanFiftyLinesPrintAtOnceButNeverBeforeAnEvent) {
    Servizi s;
    TickPrincipale t(s);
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
    TickPrincipale t(s);
    s.stampe = 60;
    s.stampantePronta = false;
    s.ack = 1;
    Esegui(t, s, 1);
    EXPECT_EQ(s.conta("stampa"), 1);
    EXPECT_EQ(s.primo("ack"), 1);
    EXPECT_EQ(s.stampe, 60);
}

TEST(TickPrincipale, TerminalsComeBeforePrintingAndAnOpenAckWindowIsSkipped) {
    Servizi s;
    TickPrincipale t(s);
    s.terminali = 10;
    s.ack = 1;
    s.ackAperto = true;
    Esegui(t, s, 3);
    EXPECT_EQ(s.conta("terminali"), 2);
    EXPECT_EQ(s.conta("ack"), 0);
}

TEST(TickPrincipale, DeferredExit) {
    struct Caso { const char* nome; bool inattive, rete, reteChiusa; int tickFine; } casi[] = {
        {"IdleLinesNoNetwork", true, false, false, 1},
        {"IdleLinesNetworkClosed", true, true, true, 1},
        {"NetworkNeverCloses", true, true, false, 151},
        {"LineNeverIdle", false, false, false, 151},
    };
    for (const auto& c : casi) {
        Servizi s;
        s.chiusura = true;
        s.lineeInattive = c.inattive;
        s.rete = c.rete;
        s.reteChiusa = c.reteChiusa;
        TickPrincipale t(s);
        Esegui(t, s, 200);
        EXPECT_EQ(s.primo("termina"), c.tickFine) << c.nome;
        EXPECT_EQ(s.primo("logout"), c.tickFine) << c.nome;
        EXPECT_EQ(s.conta("chiusoRete") > 0, c.rete && c.inattive) << c.nome;
        t.Tick();
        EXPECT_EQ(s.conta("termina"), 1) << c.nome;
    }
}

TEST(TickPrincipale, SearchPrintingTakesEveryTenthTickAndJobsClearTheirFlags) {
    test::CatturaLog log;
    Servizi s;
    TickPrincipale t(s);
    s.stampaRicerca = true;
    s.creaStorico = true;
    s.travaso = true;
    s.travasoFallisce = true;
    Esegui(t, s, 10);
    EXPECT_EQ(s.primo("creaStorico"), 1);
    EXPECT_EQ(s.primo("travaso"), 2);
    EXPECT_FALSE(s.travaso);   // cleared although the job failed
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
    TickPrincipale t(s);
    Esegui(t, s, 60000);
    EXPECT_FALSE(s.controllo);
    EXPECT_EQ(t.contatoreInattivo(), 60000 % 10001);
    Esegui(t, s, 1);
    EXPECT_EQ(s.primo("controllo"), 60001);
    EXPECT_FALSE(s.controllo);
    EXPECT_EQ(t.contatoreArchivio(), 0);
    EXPECT_EQ(t.contatoreCiclo(), 60001 % 300 == 0 ? 300 : 60001 % 300);
}

} // namespace
} // namespace korb
