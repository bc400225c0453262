#include "events/Ricezione.h"

#include "BancoTesti.h"
#include "app/Sostituti.h"
#include "events/Sirena.h"
#include "tests/support/Neutri.h"
#include "platform/Suono.h"
#include "events/FlagChiavi.h"
#include "events/ListeEventi.h"
#include "platform/Testi.h"

#include <QSet>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace korb {
namespace {

using test::OraBanco;

// What the window asks of the lines, the rights, the window stack and the windows it opens,
// as a list of calls.
class ServiziFinti : public test::LineeNeutre,
                     public VisteRicezione,
                     public test::FinestraComandiNeutra,
                     public FinestraMultipli,
                     public FinestraTelecomandi,
                     public test::DirittiNeutri,
                     public ServiziPila,
                     public test::AvvisiNeutri {
public:
    bool VistaDisponibile(FinestraRicezione f) const override { return !assenti.contains(int(f)); }
    bool ComandiDisponibile() const override { return !assenti.contains(int(FinestraRicezione::Comandi)); }
    bool MultipliDisponibile() const override { return !assenti.contains(int(FinestraRicezione::Multipli)); }
    bool TelecomandiDisponibile() const override { return !assenti.contains(int(FinestraRicezione::Telecomandi)); }
    bool CodaRecordVuota(int16_t linea) const override { return !lineeOccupate.contains(linea); }
    void RichiediStato(int16_t k) override { chiamate << QStringLiteral("stato %1").arg(k); }
    void MostraMappaServer() override { chiamate << "mappa server"; }
    void MostraMappa(int16_t k, int32_t z) override { chiamate << QStringLiteral("mappa %1/%2").arg(k).arg(z); }
    void MostraScheda(int16_t k) override { chiamate << QStringLiteral("scheda %1").arg(k); }
    bool CaricaComandi(int16_t k) override { chiamate << QStringLiteral("comandi %1").arg(k); return finestre; }
    bool MostraMultipli() override { chiamate << "multipli"; return finestre; }
    bool MultipliAperto() const override { return false; }
    void MostraDestroSensore(int16_t k, int32_t z) override { chiamate << QStringLiteral("sensore %1/%2").arg(k).arg(z); }
    void ApriMappaDaLista(int16_t v) override { chiamate << QStringLiteral("lista mappe %1").arg(v); }
    // Every class is granted but class 3 when it is not; class 3 may ask for the password.
    int16_t GetLivelloComando(int16_t, int16_t c) const override { return c != 3 || classe3 ? 1 : 0; }
    bool ComandoPermesso(int16_t c) override { return c != 3 || classe3; }
    bool RichiedePassword(int16_t, int16_t c) override { return c == 3 && password; }
    bool MostraPassword(const AzioneProtetta& a) override {
        chiamate << QStringLiteral("password %1").arg(a.richiesta);
        return finestre;
    }
    bool MostraTelecomandi() override { chiamate << "telecomandi"; return finestre; }
    bool TelecomandiAperto() const override { return false; }
    void Beep() override { chiamate << "beep"; }
    int16_t PushFinestra(int16_t, int16_t k) override { chiamate << "push"; return k; }
    void PopFinestra() override { chiamate << "pop"; }
    void TogliFinestra() override {}
    void AttivaFinestraTop() override {}
    int16_t MappaFinestraTop() const override { return -1; }

    QStringList chiamate;
    QList<int16_t> lineeOccupate;
    bool classe3 = true, password = false;
    bool finestre = true;   // the windows the buttons open can be shown
    QSet<int> assenti;      // the windows that are not there
};

// The Banco keys, with the reception window over them. Keys 1 (panel 10) and 2..4 (sector
// panel 20) are on PAL line 1, key 5 (panel 30) on MON line 2; key 6 is modular panel 40 (kind
// 3) on DIR line 3 and key 7 panel 50 on PAD line 4. Key descriptions sort otherwise than the
// key numbers.
struct RicezioneTest : ::testing::Test, test::BancoTesti {
    RicezioneTest() {
        linee.aggiungiLinea(TipoLinea::DIR, 1);
        linee.aggiungiLinea(TipoLinea::PAD, 1);
        chiavi.NewKey(3, 1, 0, pannello(1, 40, 3));
        chiavi.NewKey(4, 1, 0, pannello(1, 50, 0));
        const char* nomi[] = {"", "Zeta", "Alfa", "Mike", "Eco", "Bravo", "Delta", "Kilo"};
        for (int k = 1; k <= 7; ++k) {
            K(k).Descrizione = nomi[k];
            liste.ListaPerOnLine[K(k).IdxPerOnLine].IdxSeriale = K(k).IdxSeriale;
        }
        r.Carica(60000);
    }
    // The keys of the panel list, in list order.
    std::vector<int16_t> elenco() const {
        std::vector<int16_t> out;
        for (const auto& riga : r.ListaPeriferiche()) out.push_back(riga.chiave);
        return out;
    }
    std::vector<int16_t> ordinato(std::vector<int16_t> v) const {
        std::sort(v.begin(), v.end());
        return v;
    }
    // The queued strings without their time part, emptying the queue.
    QStringList stringheSenzaOra() {
        QStringList out;
        while (coda.NumVoci() > 0) out << QString::fromLatin1(coda.Pesca().left(13));
        return out;
    }
    void adesso(int hh, int mm) { orologio.imposta(QDateTime(QDate(2024, 3, 2), QTime(hh, mm))); }

    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    ServiziFinti finti;
    StatoPostazione stato;   // the repeat threshold, the sensor map editor
    SuonoFinto suono;
    Sirena sirena{suono, suoni};
    Ricezione r{chiavi, stati, liste, linee, eventi, flag, notifiche, orologio,
                {stato, finti, finti, finti, finti, finti, finti, sirena, finti, finti}};
};

TEST_F(RicezioneTest, EachStateFilterListsItsKeysUnderItsCaption) {
    S(1).Allarme = S(1).Guasto = -1;
    S(2).Evento10 = S(2).Evento17 = -1;
    S(3).Evento2 = S(3).Inserita = -1;
    S(5).Evento1 = S(5).Evento42 = S(5).WalkTest = -1;
    S(5).NumDisabilitate = 2;
    S(6).NumDisabilitate = -1;   // not above 0
    // A deleted key is never listed, whatever its flags.
    K(4).CodPeriferica = -1;
    S(4).Allarme = S(4).Guasto = S(4).Evento10 = S(4).Evento2 = S(4).Evento1 = S(4).Evento17 = S(4).Inserita = -1;
    S(4).NumDisabilitate = 1;
    S(4).WalkTest = -1;

    struct Caso {
        int16_t filtro;
        std::vector<int16_t> chiavi;
        int16_t testo;   // 0: the caption stays what it was
    };
    const Caso casi[] = {
        {0, {1}, 352},    {1, {1}, 351},    {2, {2}, 350},       {3, {3}, 348},  {4, {1}, 352},
        {5, {5}, 349},    {6, {3}, 348},    {7, {2, 5}, 353},    {8, {3}, 347},  {9, {5}, 354},
        {10, {5}, 517},   {11, {}, 0},      {12, {}, 0},         {13, {1, 2, 3, 5, 6, 7}, 346},
        {14, {}, 0},      {-1, {}, 0},
    };
    QString didascalia;
    for (const Caso& c : casi) {
        r.LoadListaPerifericheFiltro(c.filtro);
        EXPECT_EQ(r.FiltroPeriferiche(), c.filtro);
        EXPECT_EQ(ordinato(elenco()), c.chiavi) << "filter " << c.filtro;
        if (c.testo) didascalia = Testi::istanza().Testo(c.testo);
        EXPECT_EQ(r.DidascaliaPeriferiche(), didascalia) << "filter " << c.filtro;
        EXPECT_FALSE(didascalia.isEmpty());
    }
}

TEST_F(RicezioneTest, ThePanelListIsSortedByTextAndAClickSelectsItsKey) {
    r.LoadListaPerifericheFiltro(13);
    EXPECT_EQ(elenco(), (std::vector<int16_t>{2, 5, 6, 4, 7, 3, 1}));   // Alfa Bravo Delta Eco Kilo Mike Zeta
    r.ZonaEvento = 12;
    r.ListaPeriferiche_Click(1);
    EXPECT_EQ(r.PerifericaEvento, 5);
    EXPECT_EQ(r.ZonaEvento, 0);
    EXPECT_EQ(r.Scheda(), "Bravo");
    r.ListaPeriferiche_Click(7);   // past the last row: nothing
    EXPECT_EQ(r.PerifericaEvento, 5);
}

TEST_F(RicezioneTest, KeysEnterAndLeaveTheListShownAsTheirStateChanges) {
    r.LoadListaPerifericheFiltro(0);
    ASSERT_TRUE(elenco().empty());
    flag.SetEvento12(OraBanco, 1, 3);   // zone alarm: the key enters the alarm list at once
    EXPECT_EQ(elenco(), std::vector<int16_t>{1});
    flag.SetEvento11(OraBanco, 3, 2);   // a fault is not shown by the alarm filter
    EXPECT_EQ(elenco(), std::vector<int16_t>{1});
    flag.ResetEvento12(1);
    EXPECT_TRUE(elenco().empty());

    r.LoadListaPerifericheFiltro(1);
    EXPECT_EQ(elenco(), std::vector<int16_t>{3});
    flag.SetEvento12(OraBanco, 5, 4);
    EXPECT_EQ(elenco(), std::vector<int16_t>{3});

    // Appending does not look for the key: a key added twice is listed twice, and a removal
    // takes the first entry only.
    r.AddChiaveSeFiltro(4, 3);
    EXPECT_EQ(elenco(), (std::vector<int16_t>{3, 3}));
    r.RemChiaveSeFiltro(4, 3);
    EXPECT_EQ(elenco(), std::vector<int16_t>{3});
    r.RemChiaveSeFiltro(3, 3);   // another class: nothing
    EXPECT_EQ(elenco(), std::vector<int16_t>{3});

    // The whole list has no state class: nothing is appended to it or removed from it.
    r.LoadListaPerifericheFiltro(13);
    const auto tutte = elenco();
    r.AddChiaveSeFiltro(3, 1);
    r.RemChiaveSeFiltro(3, 1);
    EXPECT_EQ(elenco(), tutte);

    // The start refills the whole list through the event engine.
    S(1).Allarme = -1;
    r.LoadListaPerifericheFiltro(0);
    flag.ResetTutteChiavi();
    EXPECT_EQ(r.FiltroPeriferiche(), 13);
    EXPECT_EQ(ordinato(elenco()), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(RicezioneTest, StateIconsFollowTheKeysAndTheListedEventsAndIcon13BringsBackEveryPanel) {
    S(2).Evento10 = -1;
    S(3).Evento1 = -1;
    S(5).WalkTest = S(5).TestCompleto = -1;
    eventi.AddEventoInLista(OraBanco, 1, 12, 3, 0);
    eventi.AddEventoInLista(OraBanco, 6, 53, 0, 0);
    eventi.AddEventoInLista(OraBanco, 2, 10, 4, 0);
    r.SetStatoIconeRicezione();
    for (int i = 0; i < Ricezione::NumIcone; ++i)
        EXPECT_EQ(r.ImgVisibile(i), i == 0 || i == 1 || i == 2 || i == 5 || i == 10) << "icon " << i;

    r.Img_Click(2);
    EXPECT_EQ(elenco(), std::vector<int16_t>{2});
    EXPECT_TRUE(r.ImgVisibile(13));
    r.SetStatoIconeRicezione();   // icon 13 keeps its visibility
    EXPECT_TRUE(r.ImgVisibile(13));
    r.Img_Click(13);
    EXPECT_EQ(elenco().size(), 7u);
    EXPECT_FALSE(r.ImgVisibile(13));

    // Emptying the lists at start puts the icons out with them.
    eventi.Svuota();
    EXPECT_EQ(eventi.NumRighe(), 0);
    EXPECT_FALSE(r.ImgVisibile(0));
    EXPECT_TRUE(r.ImgVisibile(5));
}

TEST(IconaStatoEvento, EveryTypeLightsItsIcon) {
    const std::pair<std::vector<int>, int16_t> tabella[] = {
        {{12, 19, 22, 23, 28}, 0}, {{9, 11, 15, 18, 21, 39, 40, 51, 52, 53, 54, 55}, 1}, {{10}, 2}, {{3, 27}, 3},
        {{14}, 4}, {{1}, 5}, {{2}, 6}, {{17, 42}, 7}, {{4, 5, 6, 7}, 8}, {{32}, 9},
        {{0, 8, 13, 16, 20, 24, 25, 26, 29, 30, 31, 33, 34, 35, 38, 41, 50, 56, -1}, -1},
    };
    for (const auto& [tipi, icona] : tabella)
        for (int t : tipi) EXPECT_EQ(IconaStatoEvento(t), icona) << "type " << t;
}

TEST_F(RicezioneTest, TheOpenZoneTimerRestoresStaleRowsOfPolledLinesOnEverySecondTick) {
    struct Caso {
        const char* riga;   // the row's time
        int hh, mm;         // the check's time
        int16_t chiave;
        bool ripristinata;
    };
    const Caso casi[] = {
        {"10:15", 10, 16, 1, false}, {"10:15", 10, 17, 1, true}, {"10:15", 10, 15, 1, false},
        {"10:59", 11, 0, 1, false},  {"10:59", 11, 1, 1, true},  {"23:59", 0, 0, 1, false},
        {"23:59", 0, 1, 1, true},    {"10:15", 10, 40, 6, true},   // a DIR line
        {"10:15", 10, 40, 7, false},  // a PAD line: never
        {"10:15", 10, 40, 5, false},  // a network line: never
    };
    for (const Caso& c : casi) {
        eventi.Svuota();
        coda.svuota();
        eventi.AddEventoInLista(QByteArray(c.riga) + "02032024", c.chiave, 3, 7, 0);
        adesso(c.hh, c.mm);
        r.TimerZoneAperte_Timer();
        // "R", type 03, the key, zone 00007 and, for a zone 1..99, the zone again in two digits.
        const QString chiave = QStringLiteral("%1").arg(c.chiave, 3, 10, QChar('0'));
        const QStringList attese = c.ripristinata ? QStringList{"R03" + chiave + "0000707"} : QStringList{};
        EXPECT_EQ(stringheSenzaOra(), attese) << c.riga << " checked at " << c.hh << ":" << c.mm << " key " << c.chiave;
        r.TimerZoneAperte_Timer();   // the tick in between checks nothing
        EXPECT_TRUE(stringheSenzaOra().isEmpty());
    }
}

TEST_F(RicezioneTest, StaleFaultRowsAreRestoredOnlyWithTheRepeatThreshold) {
    S(1).Evento9 = S(1).Guasto = -1;
    S(2).Evento18 = -1;
    eventi.AddEventoInLista("10:0002032024", 1, 9, 0, 0);
    eventi.AddEventoInLista("10:0002032024", 2, 18, 0, 0);
    eventi.AddEventoInLista("10:0002032024", 1, 11, 4, 0);   // other types stay
    adesso(10, 30);
    r.TimerZoneAperte_Timer();
    EXPECT_TRUE(stringheSenzaOra().isEmpty());
    EXPECT_EQ(S(1).Evento9, -1);

    stato.SogliaEventi = 3;
    r.TimerZoneAperte_Timer();
    r.TimerZoneAperte_Timer();
    const QStringList s = stringheSenzaOra();
    EXPECT_TRUE(s.contains("R180020000000")) << s.join(' ').toStdString();
    EXPECT_TRUE(s.contains("R090010000000")) << s.join(' ').toStdString();
    EXPECT_EQ(S(1).Evento9, 0);
    EXPECT_EQ(S(2).Evento18, 0);
}

TEST_F(RicezioneTest, TheCheckClearsRepeatCountsAndAsksForPendingStatusWhenTheLineIsFree) {
    S(1).RichiestaStato = S(6).RichiestaStato = -1;
    S(1).Ripetuti9 = S(3).Ripetuti18 = 4;
    finti.lineeOccupate = {3};
    r.TimerZoneAperte_Timer();
    EXPECT_EQ(finti.chiamate, QStringList{"stato 1"});
    EXPECT_EQ(S(1).RichiestaStato, 0);
    EXPECT_EQ(S(6).RichiestaStato, -1);   // its line still sends records: asked later
    EXPECT_EQ(S(1).Ripetuti9, 0);
    EXPECT_EQ(S(3).Ripetuti18, 0);
    EXPECT_EQ(r.FaseZoneAperte(), 1);

    finti.lineeOccupate.clear();
    r.TimerZoneAperte_Timer();   // the tick in between
    EXPECT_EQ(finti.chiamate, QStringList{"stato 1"});
    r.TimerZoneAperte_Timer();
    EXPECT_EQ(finti.chiamate, (QStringList{"stato 1", "stato 6"}));
}

TEST_F(RicezioneTest, TheOpenZoneTimerRunsEveryTwiceParameter12) {
    EXPECT_EQ(r.TimerZoneAperte().intervallo(), 120000);
    r.Carica(0);
    EXPECT_EQ(r.TimerZoneAperte().intervallo(), 0);
    EXPECT_FALSE(r.TimerZoneAperte().attivo());
    r.Carica(1500);
    EXPECT_EQ(r.TimerZoneAperte().intervallo(), 3000);
}

TEST_F(RicezioneTest, ButtonsActOnTheSelectedPanelOnly) {
    struct Caso {
        const char* nome;
        void (Ricezione::*clic)();
        QStringList senzaSelezione, conSelezione;
        bool disabilita;
    };
    const Caso casi[] = {
        {"MappaPerButton", &Ricezione::MappaPerButton_Click, {"mappa server"}, {"mappa server"}, false},
        {"MappaButton", &Ricezione::MappaButton_Click, {}, {"mappa 1/7"}, false},
        {"SchedaButton", &Ricezione::SchedaButton_Click, {}, {"scheda 1"}, false},
        {"ComandiButton", &Ricezione::ComandiButton_Click, {}, {"comandi 1"}, true},
        {"TelecomandiButton", &Ricezione::TelecomandiButton_Click, {}, {"telecomandi"}, true},
        {"MultiButton", &Ricezione::MultiButton_Click, {"multipli"}, {"multipli"}, true},
    };
    eventi.AddEventoInLista(OraBanco, 1, 3, 7, 0);
    for (const Caso& c : casi) {
        for (bool selezione : {false, true}) {
            r.PerifericaEvento = -1;
            r.ZonaEvento = 0;
            if (selezione) r.ListaEventi_Click(0);
            r.Abilita(true);
            finti.chiamate.clear();
            (r.*c.clic)();
            EXPECT_EQ(finti.chiamate, selezione ? c.conSelezione : c.senzaSelezione) << c.nome << " " << selezione;
            const bool aperta = !(selezione ? c.conSelezione : c.senzaSelezione).isEmpty();
            EXPECT_EQ(r.Abilitata(), !(c.disabilita && aperta)) << c.nome << " " << selezione;
        }
    }
    // A window that is not there leaves this one usable.
    finti.finestre = false;
    r.PerifericaEvento = 1;
    for (auto clic : {&Ricezione::ComandiButton_Click, &Ricezione::TelecomandiButton_Click, &Ricezione::MultiButton_Click}) {
        (r.*clic)();
        EXPECT_TRUE(r.Abilitata());
    }
    finti.password = true;
    r.TelecomandiButton_Click();
    EXPECT_TRUE(r.Abilitata());

    // A button whose window is not there does nothing at all, with or without a selection.
    finti.finestre = true;
    finti.password = false;
    for (int f = int(FinestraRicezione::MappaServer); f <= int(FinestraRicezione::ListaMappe); ++f) finti.assenti.insert(f);
    for (const Caso& c : casi) {
        if (c.clic == &Ricezione::SpegniButton_Click) continue;
        r.PerifericaEvento = 1;
        finti.chiamate.clear();
        (r.*c.clic)();
        EXPECT_TRUE(finti.chiamate.isEmpty()) << c.nome;
        EXPECT_TRUE(r.Abilitata()) << c.nome;
    }
    r.ListaMappe_Click(3);
    EXPECT_TRUE(finti.chiamate.isEmpty());
    finti.assenti.clear();

    // The site map is not opened while the sensor map editor is.
    stato.EditSensoriAperto = true;
    finti.chiamate.clear();
    r.MappaButton_Click();
    EXPECT_TRUE(finti.chiamate.isEmpty());
}

TEST_F(RicezioneTest, TheSirenButtonSwitchesTheSirenOffWithOrWithoutASelection) {
    eventi.AddEventoInLista(OraBanco, 1, 3, 7, 0);
    for (bool selezione : {false, true}) {
        r.PerifericaEvento = -1;
        if (selezione) r.ListaEventi_Click(0);
        sirena.AvviaSirena(Sirena::SlotBeep, Sirena::SlotBeep, 0);
        ASSERT_EQ(sirena.SuonoInCorso(), Sirena::SlotBeep);
        finti.chiamate.clear();
        r.SpegniButton_Click();
        EXPECT_EQ(sirena.SuonoInCorso(), Sirena::Silenzio) << selezione;
        EXPECT_EQ(sirena.BeepRipetuto(), 0) << selezione;
        EXPECT_TRUE(finti.chiamate.isEmpty());
        EXPECT_TRUE(r.Abilitata());
    }
}

TEST_F(RicezioneTest, RemoteControlsNeedCommandClass3AndThePasswordWhenTheClassAsksForIt) {
    r.PerifericaEvento = 1;
    finti.classe3 = false;
    r.TelecomandiButton_Click();
    EXPECT_EQ(finti.chiamate, QStringList{"beep"});
    EXPECT_TRUE(r.Abilitata());

    finti.classe3 = finti.password = true;
    finti.chiamate.clear();
    r.TelecomandiButton_Click();
    EXPECT_EQ(finti.chiamate, QStringList{"password 21"});
    EXPECT_FALSE(r.Abilitata());
}

TEST_F(RicezioneTest, AnEventRowSelectsItsKeyAndZoneAndARightClickOpensTheSensorPopUpOfFamilyPanels) {
    eventi.AddEventoInLista(OraBanco, 1, 3, 7, 0);       // plain panel, zone 7
    eventi.AddEventoInLista(OraBanco, 6, 12, 21105, 0);  // family panel, slot zone code
    eventi.AddEventoInLista(OraBanco, 6, 17, 0, 0);      // family panel, no zone
    r.ListaEventi_Click(1);
    EXPECT_EQ(r.PerifericaEvento, 6);
    EXPECT_EQ(r.ZonaEvento, 21105);
    EXPECT_EQ(eventi.Selezionata(), 1);

    r.ListaEventi_TastoDestro(0);
    EXPECT_EQ(r.PerifericaEvento, 1);
    EXPECT_EQ(r.ZonaEvento, 7);
    EXPECT_TRUE(finti.chiamate.isEmpty());
    r.ListaEventi_TastoDestro(2);
    EXPECT_TRUE(finti.chiamate.isEmpty());
    r.ListaEventi_TastoDestro(1);
    EXPECT_EQ(finti.chiamate, QStringList{"sensore 6/21105"});

    // A click past the rows selects nothing and keeps the last choice.
    r.ListaEventi_Click(9);
    EXPECT_EQ(eventi.Selezionata(), -1);
    EXPECT_EQ(r.PerifericaEvento, 6);
}

TEST_F(RicezioneTest, TheStartForgetsThatTheSynopticPanelOpenedTheWindowAndListsEveryPanel) {
    r.RicezioneDaPannello = true;
    r.LoadListaPerifericheFiltro(0);
    flag.ResetStati();
    EXPECT_FALSE(r.RicezioneDaPannello);
    EXPECT_EQ(r.FiltroPeriferiche(), Ricezione::FiltroTutte);
}

TEST_F(RicezioneTest, ShowingAndClosingGoThroughTheWindowStack) {
    r.Mostra();
    EXPECT_TRUE(r.Visibile());
    EXPECT_TRUE(r.RicezioneAperta);
    r.RicezioneDaPannello = true;
    r.ChiudiButton_Click();
    EXPECT_FALSE(r.Visibile());
    EXPECT_FALSE(r.RicezioneAperta);
    EXPECT_FALSE(r.RicezioneDaPannello);
    EXPECT_EQ(finti.chiamate, (QStringList{"push", "pop"}));
    r.ListaMappe_Click(3);
    EXPECT_EQ(finti.chiamate.last(), "lista mappe 3");
}

} // namespace
} // namespace korb
