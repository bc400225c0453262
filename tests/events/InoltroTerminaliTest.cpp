// The events forwarded to the terminals a server serves, and the state of a panel answered to
// one terminal.
#include "events/InoltroTerminali.h"
#include "lines/ConfigurazioneLinee.h"
#include "platform/Coda.h"
#include "tests/events/Banco.h"
#include "tests/lines/LineeDiProva.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

TEST(TestoEventoTerminale, FixedWidthTextsOfEveryKind) {
    struct Caso {
        int16_t servId, cod, settore;
        char lettera;
        int16_t tipo, slot, linea;
        int32_t zona;
        const char* atteso;
    } casi[] = {
        {1, 23, 2, 'E', 12, 0, 0, 15, "P0102302E01201514:0519122026"},
        {1, 23, 2, 'E', 12, 1, 2, 21105 % 1000, "H0102321E01210514:0519122026"},   // line 2, slot 1
        {1, 23, 0, 'R', 12, 0, 0, 0, "P0102300R01200014:0519122026"},
        {99, 999, 8, 'E', 55, 0, 0, 999, "P9999908E05599914:0519122026"},
        // Values that do not fit their width: nothing is built.
        {100, 23, 2, 'E', 12, 0, 0, 15, ""},
        {1, 1000, 2, 'E', 12, 0, 0, 15, ""},
        {1, 23, 10, 'E', 12, 0, 0, 15, ""},
        {1, 23, 0, 'E', 12, 1, 10, 15, ""},
        {1, 23, 0, 'N', 12, 0, 0, 15, ""},
    };
    for (const Caso& c : casi) {
        const QByteArray t = TestoEventoTerminale("14:0519122026", c.servId, c.cod, c.settore, c.lettera, c.tipo, c.slot, c.linea, c.zona);
        EXPECT_EQ(t, QByteArray(c.atteso)) << c.atteso;
        if (!t.isEmpty()) {
            EXPECT_EQ(t.size(), 28);
        }
    }
    EXPECT_TRUE(TestoEventoTerminale("14:05191220", 1, 23, 0, 'E', 12, 0, 0, 15).isEmpty());
}

// Keys of the bench: 1 panel 10 (no sectors), 2..4 panel 20 sectors 1..3, 5 panel 30 of
// server 5. The terminal line is line 1 of its own configuration.
class InoltroTerminaliTest : public ::testing::Test, public test::Banco {
protected:
    InoltroTerminaliTest() : linee(dir.percorso(), impostazioni) {
        Seriale L;
        L.ImpostaTipo(TipoLinea::TER);
        linee.Seriali.aggiungi(L);
    }
    // A station of the terminal line; the panels (ServId, CodPeriferica) assigned to it.
    Schedino& stazione(std::initializer_list<std::pair<int16_t, int16_t>> pannelli, bool remoto = false,
                       const QString& filtro = QStringLiteral("1")) {
        Seriale& L = linee.Seriali[1];
        Schedino S;
        S.abilitato = -1;
        S.operatoreLoggato = -1;
        S.Remoto = remoto ? -1 : 0;
        S.FiltroEventi = filtro;
        for (const auto& [servId, cod] : pannelli) {
            S.listaPerTerminale.ridimensiona(S.numPerTerminale + 1);
            S.listaPerTerminale[++S.numPerTerminale] = {cod, servId, 1};
        }
        L.numSchedini = int16_t(L.schedini.aggiungi(S));
        return L.schedini[L.numSchedini];
    }
    QStringList inviati() {
        QStringList c = link.chiamate;
        link.chiamate.clear();
        return c;
    }
    void accoda(char tipo, int t, int k, int zona) {
        coda.AddEventoInCoda(OraBanco, tipo, k, t, zona, 0);
        codaTerminali.Aggiungi(coda.Pesca());
    }

    ConfigurazioneLinee linee;
    test::LinkRegistrati link;
    Coda codaTerminali;
    InoltroTerminali inoltro{{codaTerminali, linee, link, chiavi, stati, liste, eventi, orologio}};
};

TEST_F(InoltroTerminaliTest, ForwardingGoesToTheEnabledLoggedInStationsOfThePanelThroughTheirFilter) {
    QString senza12(50, QLatin1Char('1'));
    senza12[11] = QLatin1Char('0');
    stazione({{1, 10}});                                   // 1: local: gets everything of its panel
    stazione({{1, 10}}).abilitato = 0;                     // 2: disabled
    stazione({{1, 10}}).operatoreLoggato = 0;              // 3: nobody logged in
    stazione({{1, 20}, {5, 10}});                          // 4: other panels only
    stazione({{1, 10}}, true, senza12);                    // 5: remote, "0" at type 12
    stazione({{1, 10}}, true, QStringLiteral("1"));        // 6: remote, a short filter forwards all
    accoda('N', 12, 1, 5);
    accoda('R', 12, 1, 5);
    accoda('N', 13, 1, 0);
    inoltro.PescaEventiTerminali();
    const QString a = "P0101000E012005" + OraBanco, r = "P0101000R012005", m = "P0101000E013000" + OraBanco;
    const QStringList c = inviati();
    ASSERT_EQ(c.size(), 7) << c.join('\n').toStdString();
    EXPECT_EQ(c[0], "1/1 Invia(" + a + ")");
    EXPECT_EQ(c[1], "1/6 Invia(" + a + ")");
    // A restore carries the current time; the remote station's filter holds it back too.
    EXPECT_TRUE(c[2].startsWith("1/1 Invia(" + r)) << c[2].toStdString();
    EXPECT_TRUE(c[3].startsWith("1/6 Invia(" + r)) << c[3].toStdString();
    EXPECT_EQ(c.mid(4), (QStringList{"1/1 Invia(" + m + ")", "1/5 Invia(" + m + ")", "1/6 Invia(" + m + ")"}));
}

TEST_F(InoltroTerminaliTest, ASectorKeyAndAPanelOfAnotherServerCarryTheirOwnIdentity) {
    stazione({{1, 20}, {5, 30}});
    accoda('N', 12, 3, 7);   // panel 20, sector 2
    accoda('N', 9, 5, 0);    // panel 30 of server 5
    inoltro.PescaEventiTerminali();
    EXPECT_EQ(inviati(), (QStringList{"1/1 Invia(P0102002E012007" + OraBanco + ")", "1/1 Invia(P0503000E009000" + OraBanco + ")"}));
}

TEST_F(InoltroTerminaliTest, TwelveStringsGoInTwoCallsEightThenFour) {
    stazione({{1, 10}});
    for (int z = 1; z <= 12; ++z) accoda('N', 12, 1, z);
    inoltro.PescaEventiTerminali();
    EXPECT_EQ(inviati().size(), 8);
    EXPECT_EQ(codaTerminali.Conta(), 4);
    inoltro.PescaEventiTerminali();
    const QStringList c = inviati();
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c.last(), "1/1 Invia(P0101000E012012" + OraBanco + ")");
    EXPECT_EQ(codaTerminali.Conta(), 0);
}

TEST_F(InoltroTerminaliTest, WithoutATerminalLineTheStringsAreDrainedAndDroppedLoggedOnce) {
    test::CatturaLog log;
    linee.Seriali[1].ImpostaTipo(TipoLinea::MON);
    for (int z = 1; z <= 12; ++z) accoda('N', 12, 1, z);
    inoltro.PescaEventiTerminali();
    inoltro.PescaEventiTerminali();
    EXPECT_EQ(codaTerminali.Conta(), 0);
    EXPECT_TRUE(inviati().isEmpty());
    int voci = 0;
    for (const VoceLog& v : log.voci()) voci += v.testo.contains(QLatin1String("no terminal line"));
    EXPECT_EQ(voci, 1) << log.riassunto().toStdString();
}

// The state of panel 10 for one terminal: the ready (type 1) and not-ready (type 2) state of
// its key, then its listed events without zone and with a zone of the types that carry one;
// a remote station's filter holds back only new events.
TEST_F(InoltroTerminaliTest, TheStateAnswerSendsTheKeysStatesAndListedEventsAndFiltersOnlyNewOnes) {
    S(1).Evento1 = 0;
    S(1).Evento2 = -1;
    eventi.AddEventoInLista("09:0002032024", 1, 12, 5, 0);   // zone alarm: sent
    eventi.AddEventoInLista("09:0102032024", 1, 9, 0, 0);    // without zone: sent
    eventi.AddEventoInLista("09:0202032024", 1, 13, 4, 0);   // a type with a zone that is not sent
    eventi.AddEventoInLista("09:0302032024", 5, 12, 6, 0);   // another panel's key
    const QString ora = QString::fromLatin1(GetOraeDataCorrente(orologio.adesso()));
    const QStringList tutto{"1/%1 Invia(P0101000R001000" + ora + ")", "1/%1 Invia(P0101000E002000" + ora + ")",
                            "1/%1 Invia(P0101000E012005" "09:0002032024)", "1/%1 Invia(P0101000E009000" "09:0102032024)"};
    auto per = [](const QStringList& l, int s) {
        QStringList r;
        for (const QString& x : l) r << x.arg(s);
        return r;
    };
    stazione({});                                                   // 1: local
    QString filtro(50, QLatin1Char('0'));
    stazione({}, true, filtro);                                     // 2: remote, nothing forwarded
    filtro[8] = QLatin1Char('1');
    stazione({}, true, filtro).abilitato = 0;                       // 3: remote, type 9 only; its flags are the caller's
    inoltro.InviaStatoAlTerminale(1, 1, 1, 10);
    EXPECT_EQ(inviati(), per(tutto, 1));
    inoltro.InviaStatoAlTerminale(1, 2, 1, 10);
    EXPECT_EQ(inviati(), per({tutto[0]}, 2));
    inoltro.InviaStatoAlTerminale(1, 3, 1, 10);
    EXPECT_EQ(inviati(), per({tutto[0], tutto[3]}, 3));
    // A panel with sectors: every key in table order.
    inoltro.InviaStatoAlTerminale(1, 1, 1, 20);
    const QStringList c = inviati();
    ASSERT_EQ(c.size(), 3);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(c[s - 1], QStringLiteral("1/1 Invia(P010200%1R001000").arg(s) + ora + ")");
}

} // namespace
} // namespace korb
