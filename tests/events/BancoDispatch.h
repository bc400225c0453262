#pragma once
// Event dispatch and acknowledgement over the Banco keys, with everything dispatch reaches:
// the active-event lists, the acknowledgement queue, a siren on a recording player, a print
// queue, the event filters at their defaults, a recording reception window, views and device
// rules, and an events table kept in memory that can be made to refuse rows.
//
// Fixture data on top of Banco:
//   panel 10 (key 1): 5 zones; zone 3 asks for acknowledgement (actions "Chiamare" and
//     "Verificare", level 2), zone 4 does not (level 1); output 3 "Cancello"
//   key 6: modular panel 40 (kind 3) on PAL line 3, slot 1 "Scheda A": line 2, list 2 of
//     5 sensors, sensor 5 asks for acknowledgement (actions "Ronda", "Polizia", level 3),
//     sensor 4 does not; direct input 5 asks for it
//   key 7: panel 50 on the TER line 4
#include "BancoTesti.h"
#include "app/Sostituti.h"
#include "base/StatoPostazione.h"
#include "events/RegoleAutomatiche.h"
#include "events/ServiziFinestre.h"
#include "events/ServiziViste.h"
#include "events/VisteAperte.h"
#include "tests/support/Neutri.h"
#include "base/Filtri.h"
#include "base/RigaEvento.h"
#include "events/CodaAck.h"
#include "events/DispatchEventi.h"
#include "events/ListeEventi.h"
#include "events/Sirena.h"
#include "platform/Coda.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"

#include <QStringList>
#include <vector>

namespace korb::test {

// A list of texts as one line, for readable failures.
inline std::string J(const QStringList& l) { return l.join(QStringLiteral(" ; ")).toStdString(); }

class VisteListeFinte : public VisteNeutre {
public:
    void RemZonaDaGiroMappe(int16_t k, int16_t t, int32_t z) override {}
    void RemPerifericaDaGiroMappe(int16_t k) override { chiamate << QStringLiteral("giro %1").arg(k); }
    QStringList chiamate;
};

// The reception window as dispatch raises it: whether it was shown, how often its icons were
// refreshed.
struct RicezioneDispatch : VistaRicezione {
    bool RicezioneVisibile() const override { return visibile; }
    void MostraRicezione() override {
        visibile = true;
        chiamate << QStringLiteral("mostra ricezione");
    }
    void SetStatoIconeRicezione() override { ++icone; }
    QStringList chiamate;
    bool visibile = false;
    int icone = 0;
};

// The views, the command windows, the device rules, the notices and the terminal lines as one
// fake: every call is recorded as a short text; the flags and values are plain fields.
class VisteFinte : public VisteAperte,
                   public Avvisi,
                   public FinestraComandi,
                   public FinestraMultipli,
                   public FinestraTelecomandi,
                   public RegoleAutomatiche,
                   public LineeNeutre {
public:
    // Avvisi
    void SvegliaSchermo() override { chiamate << QStringLiteral("sveglia"); }
    void MostraPopup(const QString& d, const QString& t, int16_t tipo) override {
        chiamate << QStringLiteral("popup %1|%2|%3").arg(d, t).arg(tipo);
    }
    void Beep() override {}
    void AvvisaOperatore(const QString& t, const QString& d) override { chiamate << QStringLiteral("avviso %1|%2").arg(t, d); }
    // The windows over one key.
    bool MultipliDisponibile() const override { return true; }
    bool MultipliAperto() const override { return multipli; }
    bool MostraMultipli() override { return false; }
    bool TelecomandiDisponibile() const override { return true; }
    bool TelecomandiAperto() const override { return false; }
    bool MostraTelecomandi() override { return false; }
    bool ComandiDisponibile() const override { return true; }
    bool ComandiAperto() const override { return comandi >= 0; }
    int16_t PerifericaComandi() const override { return comandi; }
    void SetBottoniComandi() override { chiamate << QStringLiteral("bottoni comandi"); }
    bool CaricaComandi(int16_t) override { return false; }
    using VisteAperte::VisteAperte;
    // The views
    bool MappaServerAperta() const override { return false; }
    bool PannelloAperto() const override { return false; }
    bool ClickSensoreAperto() const override { return false; }
    bool PanClickPerifericaVisibile() const override { return false; }
    int16_t PerifericaPannello() const override { return -1; }
    bool SettoreCliccato() const override { return false; }
    int16_t ZonaCliccata() const override { return 0; }
    void LoadEventiPannello() override {}
    void SetStatoClickSensore() override {}
    void ChiudiClickSensore() override {}
    bool MappaAperta() const override { return mappaAperta; }
    bool SchedaAperta() const override { return schedaAperta; }
    int16_t PerifericaScheda() const override { return perifericaScheda; }
    int16_t LivelloScheda() const override { return livelloScheda; }
    int16_t ChiaveMappaCorrente() const override { return chiaveMappa; }
    int16_t PrioritaMappaCorrente() const override { return prioritaMappa; }
    void AggiornaScheda() override { chiamate << QStringLiteral("aggiorna scheda"); }
    void AggiornaMappa() override { chiamate << QStringLiteral("aggiorna mappa"); }
    QString GetMappaZona(int16_t k, int16_t s, int16_t l, int16_t m, int16_t z, int16_t n) const override {
        return mappaZona;
    }
    void AddEventoMappaGiro(int16_t k, int16_t s, int16_t l, const QString& f) override {
        chiamate << QStringLiteral("giro %1 %2").arg(k).arg(f);
    }
    void SetMappaCorrente(int16_t k, int16_t s, int16_t l, const QString& f, int16_t e) override {
        chiamate << QStringLiteral("mappa corrente %1 %2 livello %3").arg(k).arg(f).arg(e);
    }
    void MostraMappa() override { chiamate << QStringLiteral("mostra mappa"); }
    void UpdateMappaCorrente() override { chiamate << QStringLiteral("update mappa"); }
    void ChiudiScheda() override { chiamate << QStringLiteral("chiudi scheda"); }
    void MostraScheda(int16_t k, int16_t e) override { chiamate << QStringLiteral("scheda %1 livello %2").arg(k).arg(e); }
    // RegoleAutomatiche
    int16_t NumNodi(Dispositivo d) const override { return nodi[size_t(d)]; }
    Esito Esegui(Dispositivo d, int16_t t, int16_t P, int16_t S, int16_t s, int16_t on) override {
        static const char* const nomi[] = {"relay", "camera", "tape", "telecom"};
        chiamate << QStringLiteral("%1 %2,%3,%4,%5,%6").arg(QLatin1String(nomi[size_t(d)])).arg(t).arg(P).arg(S).arg(s).arg(on);
        // The call numbered `fallisce` (1-based, 0 none) fails, as a rule naming a lost device.
        if (++esecuzioni == fallisce) return Esito::errore(9, QStringLiteral("no device"));
        return {};
    }
    // The lines: only whether terminal lines exist.
    bool PresenzaTER() const override { return presenzaTER; }

    // Only the automatic-action calls, "relay 12,10,0,5,-1".
    QStringList azioni() const { return chiamate.filter(QStringLiteral(",")); }
    // The calls to the views, without the screen wake and the pop-up.
    QStringList viste() const {
        QStringList out;
        for (const QString& c : chiamate)
            if (c != QLatin1String("sveglia") && !c.startsWith(QLatin1String("popup"))) out << c;
        return out;
    }

    QStringList chiamate;
    bool presenzaTER = false, multipli = false, mappaAperta = false, schedaAperta = false;
    int16_t comandi = -1, perifericaScheda = -1, livelloScheda = 0, chiaveMappa = -1, prioritaMappa = 0;
    QString mappaZona;
    std::array<int16_t, 4> nodi{};
    int esecuzioni = 0, fallisce = 0;
};

class EventiInMemoria : public ScrittoreEventi {
public:
    bool RegistraRiga(const RigaEvento& r) override {
        if (rifiuta) return false;
        righe.push_back(r);
        return true;
    }
    std::vector<RigaEvento> righe;
    bool rifiuta = false;
};

// The operator logged in and the reports archive.
class AckFinto : public test::DirittiNeutri, public ArchivioVerbali {
public:
    QByteArray CodiceOperatore() const override { return operatore.toLatin1(); }
    Esito SaveVerbale(int16_t ServId, int16_t Cod, const QString& t1, const QString& t2, const QString& testo,
                      const QString& op) override {
        if (!salva) return Esito::errore(3043, QStringLiteral("disk error"));
        verbali << QStringLiteral("%1-%2|%3|%4|%5|%6").arg(ServId).arg(Cod).arg(t1, t2, testo, op);
        return {};
    }
    bool VerbaliDisponibili() const override { return disponibili; }
    QString operatore = QStringLiteral("0007");
    bool salva = true;
    bool disponibili = true;
    QStringList verbali;

    operator ServiziAck() { return {*this, *this}; }
};

struct BancoDispatch : BancoTesti {
    BancoDispatch() {
        Periferica& P10 = liste.ListaPerOnLine[K(1).IdxPerOnLine];
        NewSensore(5, P10);
        P10.Sensori[3].RichiestoAck = -1;
        P10.Sensori[3].Azione1 = "Chiamare";
        P10.Sensori[3].Azione2 = "Verificare";
        P10.Sensori[3].Livello = 2;
        P10.Sensori[4].Livello = 1;
        P10.Telecomando[3].Descrizione = "Cancello";

        Periferica F = pannello(1, 40, 3);
        F.NumSlot = GetNumSlot(3);
        F.Slot[1].Descrizione = "Scheda A";
        F.Slot[1].Tipo = SlotLinee;
        NewSensoreAna(5, F, 1, 2, 2);
        Sensore& s5 = F.Slot[1].LineaSlot[2].ModuloLinea[2].Sensori[5];
        s5.RichiestoAck = -1;
        s5.Azione1 = "Ronda";
        s5.Azione2 = "Polizia";
        s5.Livello = 3;
        F.Slot[1].SensoriDiretti[5].RichiestoAck = -1;
        linee.aggiungiLinea(TipoLinea::PAL, 1);
        chiavi.NewKey(3, 1, 0, F);
        linee.aggiungiLinea(TipoLinea::TER, 1);
        chiavi.NewKey(4, 1, 0, pannello(1, 50, 0));

        visteListe.a = &visteFinte;
        DefaultFiltri(filtri);
        imp.imposta(QStringLiteral("Stampante1"), QStringLiteral("file:stampa1.txt"));
        stampa.ImpostaCartellaDati(dir.percorso());
        stampa.ImpostaImpostazioni(imp);
    }
    // An event string with the fixture's time.
    static QByteArray S(const char* inizio) { return QByteArray(inizio) + OraBanco + '1'; }
    void pesca(const QByteArray& s) {
        coda.Metti(s);
        dispatch.PescaEvento();
    }
    // Rows of the active-event lists as "key/type/zone".
    QStringList righe() const {
        QStringList out;
        for (int i = 0; i < listeEventi.NumRighe(); ++i)
            out << QStringLiteral("%1/%2/%3").arg(listeEventi.ItemData(i)).arg(listeEventi.ListaTE(i).trimmed(),
                                                                          listeEventi.ListaZone(i).trimmed());
        return out;
    }

    VisteListeFinte visteFinte;
    ListeEventi& listeEventi = eventi;
    EventiInMemoria archivio;
    AckFinto serviziAck;
    CodaAck codaAck{chiavi, liste, nomi, coda, &archivio, serviziAck};
    SuonoFinto suono;
    Sirena sirena{suono, suoni};
    Coda codaStampa;
    Impostazioni imp;
    Stampa stampa;
    TabellaFiltri filtri;
    RicezioneDispatch ricezioneDispatch;
    StatoPostazione stato = [] {
        StatoPostazione s;
        s.AvvisiSospesi = false;
        s.NessunDialogo = true;
        return s;
    }();
    VisteFinte viste{listeEventi, chiavi};
    DispatchEventi dispatch{{coda, listeEventi, codaAck, sirena, codaStampa, stampa, filtri, nomi, chiavi, liste, linee,
                             ricezioneDispatch, stato, viste, viste, viste, viste, viste, viste, viste}};
};

} // namespace korb::test
