#pragma once
// The views module over a small key table, with the active-event lists that tell it of the
// rows that go, and a recording stand-in of the views' windows. Line 1 (PAL) carries:
//   key 1: panel 10 (kind 0), zones: 1 "a.bmp" at 200/300 (type 3) with place 2 "b.bmp";
//          2 free, "a.bmp"; 3 no map (type 2); 4 "c.bmp"; 5 "..\x.bmp"; 120 "z120.bmp";
//          141 "aux1.bmp" (auxiliary input 1 shown as a zone); 142 "aux2.bmp" (input 2 not)
//   keys 2, 3: panel 20 (kind 2), sectors 1 and 2: zone 1 sector 1 "s1.bmp", zone 2 sector 2
//          "s2.bmp", zone 120 sector 1 "z120.bmp"
//   key 4: panel 30 (kind 3): slot 1 "Ingressi" of direct lines, line 3 "d.bmp"; slot 2
//          "Linee" of lines, line 1 "Linea A": device 5 of module 1 "m1.bmp", device 5 of
//          module 2 "m2.bmp" (type 7), device 4 of module 2 free with "m2.bmp"
//   key 5: panel 40 (kind 0), zone 1 without a map
//   key 6: panel 50 (kind 0), zones 1..101 each on its own map "g1.bmp" .. "g101.bmp"
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "base/NomiEventi.h"
#include "base/Schermo.h"
#include "base/Suoni.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Impostazioni.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/support/Supporto.h"
#include "views/ModuloViste.h"

#include <QStringList>

namespace korb::test {

// The views' windows as a recording: what is there, what is open, and each call as a text.
class FinestreFinte : public FinestreViste {
public:
    bool VistaDisponibile(FinestraRicezione f) const override { return disponibili.contains(int(f)); }
    void MostraMappa() override { chiamate << QStringLiteral("mostra mappa"); }
    void UpdateMappaCorrente() override { chiamate << QStringLiteral("ridisegna"); }
    void AggiornaMappa() override { chiamate << QStringLiteral("aggiorna mappa"); }
    bool MappaServerAperta() const override { return false; }
    void MostraMappaServer() override { chiamate << QStringLiteral("mappa server"); }
    void MostraMappaServerDi(int16_t s) override { chiamate << QStringLiteral("mappa server %1").arg(s); }
    bool SchedaAperta() const override { return false; }
    int16_t PerifericaScheda() const override { return -1; }
    int16_t LivelloScheda() const override { return 0; }
    void AggiornaScheda() override {}
    void ChiudiScheda() override {}
    void MostraScheda(int16_t k, int16_t l) override { chiamate << QStringLiteral("scheda %1 %2").arg(k).arg(l); }
    bool PannelloAperto() const override { return false; }
    bool PanClickPerifericaVisibile() const override { return false; }
    int16_t PerifericaPannello() const override { return -1; }
    bool SettoreCliccato() const override { return false; }
    void LoadEventiPannello() override {}
    bool ClickSensoreAperto() const override { return false; }
    int16_t ZonaCliccata() const override { return 0; }
    void SetStatoClickSensore() override {}
    void ChiudiClickSensore() override {}
    void MostraDestroSensore(int16_t, int32_t) override {}

    QList<int> disponibili;
    QStringList chiamate;
};

struct BancoMappe {
    BancoMappe()
        : orologio(QDateTime(QDate(2024, 3, 2), QTime(10, 15))),
          db(dir.percorso(), 1, impostazioni, orologio),
          liste(linee, db, serviziListe, nullptr, orologio),
          chiavi(liste, linee, db, servizi),
          cfg(dir.percorso()),
          suoni(cfg) {
        DefaultFiltri(filtri);
        filtri.AttivaEv[12] = 3;   // zone alarms ask for the map
        viste.Collega({cfg, schermo, [] { return nullptr; }, [this] { return &liste; }, [this] { return &chiavi; },
                       [this] { return ruolo; }, [this] { return &eventi; }, filtri, finestre});
        viste.giro.CreaCoda();
        viste.CreaViste();

        linee.aggiungiLinea(TipoLinea::PAL, 5);
        chiavi.NewKey(1, 1, 0, pannello10());
        const Periferica P20 = pannello20();
        chiavi.NewKey(1, 2, 1, P20);
        chiavi.NewKey(1, 2, 2, P20);
        chiavi.NewKey(1, 3, 0, pannello30());
        Periferica P40 = vuoto(40, 0);
        zona(P40, 1, 1, QString());
        chiavi.NewKey(1, 4, 0, P40);
        Periferica P50 = vuoto(50, 0);
        for (int z = 1; z <= 101; ++z) zona(P50, int16_t(z), 1, QStringLiteral("g%1.bmp").arg(z));
        chiavi.NewKey(1, 5, 0, P50);
    }

    Periferica vuoto(int16_t cod, int16_t tipo) {
        Periferica P;
        clearperiferica(1, cod, P, impostazioni);
        P.Tipo = tipo;
        P.Descrizione = QStringLiteral("Centrale %1").arg(cod);
        return P;
    }
    static Sensore& zona(Periferica& P, int16_t z, int16_t tipo, const QString& mappa, int16_t settore = 1) {
        NewSensore(z, P);
        P.NumSensori = std::max(P.NumSensori, z);
        Sensore& S = P.Sensori[z];
        S.NTipo = tipo;
        S.Settore = settore;
        S.Mappe[1].Mappa = mappa;
        return S;
    }
    Periferica pannello10() {
        Periferica P = vuoto(10, 0);
        Sensore& s1 = zona(P, 1, 3, QStringLiteral("a.bmp"));
        s1.Mappe[1].MappaLeft = 200;
        s1.Mappe[1].MappaTop = 300;
        s1.Mappe[2].Mappa = QStringLiteral("b.bmp");
        zona(P, 2, -1, QStringLiteral("a.bmp"));
        zona(P, 3, 2, QString());
        zona(P, 4, 1, QStringLiteral("c.bmp"));
        zona(P, 5, 1, QStringLiteral("..\\x.bmp"));
        zona(P, 120, 1, QStringLiteral("z120.bmp"));
        zona(P, 141, 1, QStringLiteral("aux1.bmp"));
        zona(P, 142, 1, QStringLiteral("aux2.bmp"));
        P.Ausiliario[1].ComeZona = -1;
        P.Ausiliario[2].ComeZona = 0;
        return P;
    }
    Periferica pannello20() {
        Periferica P = vuoto(20, 2);
        P.Settore[1].Attivo = P.Settore[2].Attivo = -1;
        P.Settore[1].Descrizione = QStringLiteral("Uffici");
        P.Settore[2].Descrizione = QStringLiteral("Magazzino");
        zona(P, 1, 1, QStringLiteral("s1.bmp"), 1);
        zona(P, 2, 1, QStringLiteral("s2.bmp"), 2);
        zona(P, 120, 1, QStringLiteral("z120.bmp"), 1);
        return P;
    }
    Periferica pannello30() {
        Periferica P = vuoto(30, 3);
        P.NumSlot = 2;
        ClearSlot(1, P.Slot[1]);
        ClearSlot(2, P.Slot[2]);
        P.Slot[1].Descrizione = QStringLiteral("Ingressi");
        P.Slot[1].SensoriDiretti[3].NTipo = 4;
        P.Slot[1].SensoriDiretti[3].Mappe[1].Mappa = QStringLiteral("d.bmp");
        P.Slot[2].Tipo = SlotLinee;
        P.Slot[2].Descrizione = QStringLiteral("Linee");
        LineaSlot& L = P.Slot[2].LineaSlot[1];
        L.Descrizione = QStringLiteral("Linea A");
        for (int m = 1; m <= 2; ++m) {
            ModuloLinea& M = L.ModuloLinea[size_t(m)];
            for (int d = 1; d <= 5; ++d) {
                Sensore S;
                clearsensore(int16_t(d), S);
                M.Sensori.aggiungi(S);
            }
            M.NumSensori = 5;
        }
        L.ModuloLinea[1].Sensori[5].NTipo = 1;
        L.ModuloLinea[1].Sensori[5].Mappe[1].Mappa = QStringLiteral("m1.bmp");
        L.ModuloLinea[2].Sensori[5].NTipo = 7;
        L.ModuloLinea[2].Sensori[5].Mappe[1].Mappa = QStringLiteral("m2.bmp");
        L.ModuloLinea[2].Sensori[4].Mappe[1].Mappa = QStringLiteral("m2.bmp");
        return P;
    }

    ModelloMappa& mappa() { return viste.mappa; }
    GiroMappe& giro() { return viste.giro; }
    // The queue's entries, oldest first; the queue is left as it was.
    QStringList coda() {
        QStringList out;
        CodaStringhe& c = viste.giro.CodaGiroMappe;
        for (int n = c.NumVoci; n > 0; --n) {
            const QByteArray e = PescaDaCoda(c);
            out << QString::fromLatin1(e);
            MettiInCoda(c, e);
        }
        return out;
    }
    int16_t conteggio(int16_t k, const QString& file) {
        for (const ContatoreMappa& m : chiavi.chiave(k)->MappeChiave)
            if (m.File == file) return m.NumEventi;
        return -1;
    }

    CartellaTemporanea dir;
    Impostazioni impostazioni;
    OrologioFinto orologio;
    LineeFinte linee;
    ServiziChiaviFinti servizi;
    ServiziListeFinti serviziListe;
    DatabasePeriferiche db;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    Configurazione cfg;
    Suoni suoni;
    NomiEventi nomi;
    NotificheEventi notifiche;
    Schermo schermo;
    TabellaFiltri filtri;
    FinestreFinte finestre;
    int16_t ruolo = 0;
    ModuloViste viste;
    ListeEventi eventi{chiavi, liste, nomi, suoni, Testi::istanza(), viste.catalogo, viste, notifiche};
};

} // namespace korb::test
