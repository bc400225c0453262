// The zone-exclusion window's rules: which zones it lists, the one request it queues and its
// expansion by the command queue, and that every way out gives the dialog flag and the
// window stack back.
#include "events/ModelloEsclusione.h"
#include "events/finestre/FrmEsclusione.h"
#include "tests/events/BancoWalkTest.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

namespace korb::test {
namespace {

// Forwards the queue's question to the model made after it.
class SelezioneInoltro : public ServiziComandi {
public:
    std::vector<int16_t> PrendiZoneSelezionate() override { return a ? a->PrendiZoneSelezionate() : std::vector<int16_t>{}; }
    ServiziComandi* a = nullptr;
};

// Key 1 on a kind-0 panel, keys 2..4 on the sectors 1..3 of a kind-1 panel, all on line 1;
// this workstation is 1-05.
struct BancoEsclusione : BancoWalkTest {
    BancoEsclusione() {
        inoltro.a = &esclusione;
        wks.IdHi = 1;
        wks.IdLo = 5;
    }
    // `n` entries named "Z<i>", of sector `settore`, absent where `assenti` says.
    void sensori(int k, int n, int16_t settore, std::initializer_list<int> assenti = {}) {
        Periferica& p = P(k);
        p.NumSensori = int16_t(n);
        p.Sensori.ridimensiona(p.NumSensori);
        for (int16_t i = 1; i <= n; ++i) {
            clearsensore(i, p.Sensori[i]);
            p.Sensori[i].Descrizione = QStringLiteral("Z%1").arg(i);
            p.Sensori[i].NTipo = std::find(assenti.begin(), assenti.end(), i) != assenti.end() ? int16_t(-1) : int16_t(0);
            p.Sensori[i].Settore = settore;
        }
    }
    bool apri(int16_t k) {
        esclusione.PerifericaEsclusione = k;
        return esclusione.Carica();
    }
    void seleziona(std::initializer_list<int16_t> zone) {
        for (int16_t z : zone) esclusione.Seleziona(esclusione.ListaZone().Riga(z), true);
    }
    std::vector<int16_t> elencate() {
        std::vector<int16_t> r;
        for (int i = 0; i < esclusione.ListaZone().Num(); ++i) r.push_back(esclusione.ListaZone().Zona(i));
        return r;
    }
    // Closed as it was before it opened.
    void chiusaPulita() {
        EXPECT_EQ(esclusione.EsclusioneAperta, 0);
        EXPECT_TRUE(stato.NessunDialogo);
        EXPECT_EQ(pila.conta(), 1);
        EXPECT_EQ(pila.id(1), finestre::Principale);
    }

    ConfigWKS wks;
    SelezioneInoltro inoltro;
    ComandiInCoda coda{{chiaviLinee, code, mittente, cfg, inoltro, avvisi}};
    ModelloEsclusione esclusione{{chiavi, liste, coda, operatori, wks, pila, stato, avvisi}};
};

std::vector<int16_t> da(int a, int b, std::initializer_list<int> salta = {}) {
    std::vector<int16_t> r;
    for (int i = a; i <= b; ++i)
        if (std::find(salta.begin(), salta.end(), i) == salta.end()) r.push_back(int16_t(i));
    return r;
}

TEST(ModelloEsclusione, ZoneElencateDelPannelloDellaChiave) {
    struct Caso {
        const char* nome;
        int16_t chiave, tipo, settoreZone;
        int n;
        std::initializer_list<int> assenti;
        std::vector<int16_t> attese;
    } casi[] = {
        {"kind 2 with 130 entries lists 1..128", 1, 2, 0, 130, {}, da(1, 128)},
        {"kind 0 with 130 entries lists 1..99", 1, 0, 0, 130, {}, da(1, 99)},
        {"absent entries never appear", 1, 0, 0, 12, {3, 7}, da(1, 12, {3, 7})},
        {"a sector key: other sectors' zones are left out", 4, 1, 2, 5, {}, {}},
        {"a sector key: its own sector's zones, absent ones still out", 4, 1, 3, 6, {2}, da(1, 6, {2})},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoEsclusione b;
        b.P(c.chiave).Tipo = c.tipo;
        b.sensori(c.chiave, c.n, c.settoreZone, c.assenti);
        ASSERT_TRUE(b.apri(c.chiave));
        EXPECT_EQ(b.elencate(), c.attese);
    }
}

TEST(ModelloEsclusione, SettorePannelloMistoEPaginaEtitolo) {
    BancoEsclusione b;
    // Sector panel: zones 1, 2 of sector 3 and 3, 4 of sector 1; key 4 is sector 3.
    b.sensori(4, 4, 3);
    b.P(4).Sensori[3].Settore = 1;
    b.P(4).Sensori[4].Settore = 1;
    b.P(4).Sensori[1].Descrizione = QStringLiteral("Ingresso");
    ASSERT_TRUE(b.apri(4));
    EXPECT_EQ(b.elencate(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(b.esclusione.ListaZone().Testo(0), QStringLiteral(" 1 Ingresso"));
    EXPECT_EQ(b.esclusione.Titolo(), Testi::istanza().Testo(250) + " " + b.K(4).Descrizione);
    EXPECT_EQ(b.esclusione.EsclusioneAperta, -1);
    EXPECT_FALSE(b.stato.NessunDialogo);
    EXPECT_EQ(b.pila.id(b.pila.conta()), finestre::Esclusione);
    EXPECT_EQ(b.pila.chiave(b.pila.conta()), 4);
    b.esclusione.ChiudiEsclusioniButton_Click();
    b.chiusaPulita();
    EXPECT_EQ(b.comandi(), QStringList{});
}

TEST(ModelloEsclusione, EscludiUnaRichiestaPerLeZoneScelte) {
    BancoEsclusione b;
    b.sensori(1, 12, 0);
    ASSERT_TRUE(b.apri(1));
    b.seleziona({9, 4});
    EXPECT_TRUE(b.esclusione.EscludiButton_Click());
    b.chiusaPulita();
    // The zone-0 head, then zones 4 and 9 in list order.
    EXPECT_EQ(b.comandi(), (QStringList{"C001060000", "C001060040", "C001060090"}));
}

TEST(ModelloEsclusione, EscludiSenzaSceltaOSenzaDiritto) {
    {
        SCOPED_TRACE("nothing selected: nothing queued, the window closes");
        BancoEsclusione b;
        b.sensori(1, 5, 0);
        ASSERT_TRUE(b.apri(1));
        EXPECT_FALSE(b.esclusione.EscludiButton_Click());
        b.chiusaPulita();
        EXPECT_EQ(b.comandi(), QStringList{});
    }
    // The right withdrawn while open: a beep, nothing queued, still open.
    struct Ritiro {
        const char* nome;
        bool permessi;
        int16_t livello, flag;   // class 0 for the key
    };
    for (Ritiro r : {Ritiro{"no commands at all", false, 1, -1}, Ritiro{"class 0 at level 0", true, 0, -1},
                     Ritiro{"class 0 at level 2 without the panel's flag", true, 2, 0}}) {
        SCOPED_TRACE(r.nome);
        BancoEsclusione b;
        b.sensori(1, 5, 0);
        ASSERT_TRUE(b.apri(1));
        b.seleziona({2});
        b.operatori.permessi = r.permessi;
        b.operatori.livello[0] = r.livello;
        b.operatori.flag[0] = r.flag;
        EXPECT_FALSE(b.esclusione.EscludiButton_Click());
        EXPECT_EQ(b.avvisi.beep, 1);
        EXPECT_EQ(b.esclusione.EsclusioneAperta, -1);
        EXPECT_EQ(b.comandi(), QStringList{});
        b.esclusione.Scarica();   // the network's way out
        b.chiusaPulita();
        b.esclusione.Scarica();   // and a second one changes nothing
        b.chiusaPulita();
    }
}

// The window over the model: its controls and texts, the list's selection reaching the
// request, and every way out (button, Escape, the desktop's close) leaving it closed.
TEST(FrmEsclusione, ControlliSelezioneEUscite) {
    enum Uscita { Escludi, Chiudi, Esc, ChiusuraDesktop };
    for (Uscita u : {Escludi, Chiudi, Esc, ChiusuraDesktop}) {
        SCOPED_TRACE(int(u));
        BancoEsclusione b;
        b.sensori(1, 12, 0, {5});
        FrmEsclusione w(b.esclusione);
        ASSERT_TRUE(b.apri(1));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.findChild<QListView*>("ListaZone"), w.ListaZone);
        EXPECT_EQ(w.findChild<QGroupBox*>("PanelEsclusioni")->title(), b.esclusione.Titolo());
        EXPECT_EQ(w.findChild<QPushButton*>("EscludiButton")->text(), Testi::istanza().Testo(251));
        EXPECT_EQ(w.findChild<QPushButton*>("ChiudiEsclusioniButton")->text(), Testi::istanza().Testo(252));
        EXPECT_EQ(w.ListaZone->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The first row is current, nothing selected.
        EXPECT_EQ(w.ListaZone->currentIndex().row(), 0);
        EXPECT_FALSE(w.ListaZone->selectionModel()->hasSelection());
        // The exclude button follows the class-0 right as it changes.
        EXPECT_TRUE(w.EscludiButton->isEnabled());
        b.operatori.livello[0] = 0;
        b.operatori.notifiche.Cambiati();
        EXPECT_FALSE(w.EscludiButton->isEnabled());
        b.operatori.livello[0] = 1;
        b.operatori.notifiche.Cambiati();
        EXPECT_TRUE(w.EscludiButton->isEnabled());
        for (int16_t z : {4, 9})
            w.ListaZone->selectionModel()->select(b.esclusione.ListaZone().index(b.esclusione.ListaZone().Riga(z)),
                                                   QItemSelectionModel::Select);
        switch (u) {
        case Escludi: w.EscludiButton->click(); break;
        case Chiudi: w.ChiudiEsclusioniButton->click(); break;
        case Esc: w.reject(); break;
        case ChiusuraDesktop: w.close(); break;
        }
        EXPECT_FALSE(w.isVisible());
        b.chiusaPulita();
        EXPECT_EQ(b.comandi(), u == Escludi ? (QStringList{"C001060000", "C001060040", "C001060090"}) : QStringList{});
    }
}

} // namespace
} // namespace korb::test
