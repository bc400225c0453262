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

class VisteListeFinte : public ServiziListeEventi {
public:
    void RemZonaDaGiroMappe(int16_t k, int16_t t, int32_t z) override {}
    void RemPerifericaDaGiroMappe(int16_t k) override { chiamate << QStringLiteral("giro %1").arg(k); }
    QStringList chiamate;
};

class RicezioneDispatch : public RicezioneFinta {
public:
    bool RicezioneVisibile() const override { return visibile; }
    void MostraRicezione() override {
        visibile = true;
        chiamate << QStringLiteral("mostra ricezione");
    }
    void SetStatoIconeRicezione() override { ++icone; }
    bool visibile = false;
    int icone = 0;
};

// Records every call as a short text; the flags and values are plain fields.
class VisteFinte : public ServiziDispatch {
public:
    bool AvvisiSospesi() const override { return sospesi; }
    bool NessunDialogo() const override { return nessunDialogo; }
    bool PresenzaTER() const override { return presenzaTER; }
    bool InoltroTerminali() const override { return inoltro; }
    void SvegliaSchermo() override { chiamate << QStringLiteral("sveglia"); }
    void MostraPopup(const QString& d, const QString& t, int16_t tipo) override {
        chiamate << QStringLiteral("popup %1|%2|%3").arg(d, t).arg(tipo);
    }
    bool MultipliAperto() const override { return multipli; }
    bool ComandiAperto() const override { return comandi >= 0; }
    int16_t PerifericaComandi() const override { return comandi; }
    bool MappaAperta() const override { return mappaAperta; }
    bool SchedaAperta() const override { return schedaAperta; }
    int16_t PerifericaScheda() const override { return perifericaScheda; }
    int16_t LivelloScheda() const override { return livelloScheda; }
    int16_t ChiaveMappaCorrente() const override { return chiaveMappa; }
    int16_t PrioritaMappaCorrente() const override { return prioritaMappa; }
    void AggiornaScheda() override { chiamate << QStringLiteral("aggiorna scheda"); }
    void AggiornaMappa() override { chiamate << QStringLiteral("aggiorna mappa"); }
    void SetBottoniComandi() override { chiamate << QStringLiteral("bottoni comandi"); }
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

    int16_t NumNodiAutoRelay() const override { return nodi[0]; }
    int16_t NumNodiAutoTelecamere() const override { return nodi[1]; }
    int16_t NumNodiAutoVideoTape() const override { return nodi[2]; }
    int16_t NumNodiAutoTelecom() const override { return nodi[3]; }
    void EseguiAutoRelay(int16_t t, int16_t P, int16_t S, int16_t s, int16_t on) override { esegui("relay", t, P, S, s, on); }
    void EseguiAutoVideoCamera(int16_t t, int16_t P, int16_t S, int16_t s, int16_t on) override { esegui("camera", t, P, S, s, on); }
    void EseguiAutoVideoTape(int16_t t, int16_t P, int16_t S, int16_t s, int16_t on) override { esegui("tape", t, P, S, s, on); }
    void EseguiAutoTelecom(int16_t t, int16_t P, int16_t S, int16_t s, int16_t on) override { esegui("telecom", t, P, S, s, on); }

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
    bool sospesi = false, nessunDialogo = true, presenzaTER = false, inoltro = true, multipli = false,
         mappaAperta = false, schedaAperta = false;
    int16_t comandi = -1, perifericaScheda = -1, livelloScheda = 0, chiaveMappa = -1, prioritaMappa = 0;
    QString mappaZona;
    std::array<int16_t, 4> nodi{};

private:
    void esegui(const char* chi, int16_t t, int16_t P, int16_t S, int16_t s, int16_t on) {
        chiamate << QStringLiteral("%1 %2,%3,%4,%5,%6").arg(QLatin1String(chi)).arg(t).arg(P).arg(S).arg(s).arg(on);
    }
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

class AckFinto : public ServiziAck {
public:
    QString OperatoreCorrente() const override { return operatore; }
    Esito SaveVerbale(int16_t ServId, int16_t Cod, const QString& t1, const QString& t2, const QString& testo,
                      const QString& op) override {
        if (!salva) return Esito::errore(3043, QStringLiteral("disk error"));
        verbali << QStringLiteral("%1-%2|%3|%4|%5|%6").arg(ServId).arg(Cod).arg(t1, t2, testo, op);
        return {};
    }
    QString operatore = QStringLiteral("0007");
    bool salva = true;
    QStringList verbali;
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
        linee.aggiungiLinea("PAL", 1);
        chiavi.NewKey(3, 1, 0, F);
        linee.aggiungiLinea("TER", 1);
        chiavi.NewKey(4, 1, 0, pannello(1, 50, 0));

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

    VisteListeFinte visteListe;
    ListeEventi listeEventi{chiavi, liste, nomi, suoni, Testi::istanza(), visteListe};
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
    VisteFinte viste;
    DispatchEventi dispatch{coda, listeEventi, codaAck, sirena, codaStampa, stampa, filtri, nomi, chiavi, liste,
                            linee, ricezioneDispatch, viste};
};

} // namespace korb::test
