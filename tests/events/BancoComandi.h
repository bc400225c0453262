#pragma once
// The command queue on two lines with a few keys, senders that record their calls, and the
// exclusion window's selection; the command window's rights, stack and windows as fakes.
#include "events/AzioniComandi.h"
#include "events/ComandiInCoda.h"
#include "events/ModelloComandi.h"
#include "base/ServiziDiritti.h"
#include "events/StatiChiavi.h"
#include "lines/CodeComandi.h"
#include "lines/ComandiDiretti.h"
#include "lines/ConfigurazioneLinee.h"
#include "base/Configurazione.h"
#include "base/PilaFinestre.h"
#include "base/StatoPostazione.h"
#include "lines/StatiRicevitore.h"
#include "lines/StatoSeriale.h"
#include "peripherals/ListaChiavi.h"
#include "tests/support/Neutri.h"
#include "tests/support/Supporto.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace korb::test {

// Keys by index, each with its line and the kind of its panel; a key added gets its event
// state in `stati`, as the key table's notice gives it.
class ChiaviComandi : public ServiziRicevitore {
public:
    struct Voce {
        Chiave chiave;
        Periferica pannello;
    };
    std::map<int16_t, Voce> voci;
    StatiChiavi* stati = nullptr;

    Voce& aggiungi(int16_t k, int16_t linea, int16_t tipo) {
        Voce& v = voci[k];
        v.chiave.IdxSeriale = linea;
        v.chiave.Descrizione = QStringLiteral("chiave %1").arg(k);
        v.pannello.Tipo = tipo;
        if (stati) stati->ChiaveAzzerata(k);
        return v;
    }
    int16_t NumChiavi() const override { return voci.empty() ? int16_t(0) : voci.rbegin()->first; }
    const Chiave* chiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? nullptr : &it->second.chiave;
    }
    int16_t GetKeyPAD(int16_t, int16_t, int16_t) const override { return -1; }
    const Periferica* PerifericaChiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? nullptr : &it->second.pannello;
    }
    int16_t IdSchedaChiave(int16_t) const override { return 1; }
    QByteArray GetCodUsoKey(int16_t) const override { return QByteArray(4, '\0'); }
};

// Every call of a sender as one line of text; the keys in `senzaMittente` are on a line
// without a sender for any form.
class MittenteRegistrato : public MittenteComandi {
public:
    QStringList inviati;
    std::set<int16_t> senzaMittente;
    bool HaMittente(int16_t k, FormaComando) const override { return !senzaMittente.count(k); }
    QString Ostacolo(int16_t k, FormaComando f) const override {
        return HaMittente(k, f) ? QString() : QStringLiteral("no sender");
    }
    void InviaComandoSettore(int16_t k, int16_t c, int16_t p, bool o, const QByteArray& op, int16_t w) override {
        inviati << QStringLiteral("S %1 %2 %3 %4 %5 %6").arg(k).arg(c).arg(p).arg(o).arg(QString::fromLatin1(op)).arg(w);
    }
    void InviaComandoZona(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4, const QByteArray& op,
                          int16_t w) override {
        inviati << QStringLiteral("Z %1 %2 %3 %4 %5 %6 %7").arg(k).arg(f1).arg(f2).arg(f3).arg(f4).arg(QString::fromLatin1(op)).arg(w);
    }
    void InviaComandoH(int16_t k, int16_t c, int32_t p, bool o, const QByteArray& op, int16_t w) override {
        inviati << QStringLiteral("H %1 %2 %3 %4 %5 %6").arg(k).arg(c).arg(p).arg(o).arg(QString::fromLatin1(op)).arg(w);
    }
    void InviaComandoMultiplo(int16_t k, const QByteArray& op, int16_t w) override {
        inviati << QStringLiteral("M %1 %2 %3").arg(k).arg(QString::fromLatin1(op)).arg(w);
    }
};

// The exclusion window's selection and the messages to the operator, as "text | description".
class ZoneSelezionate : public ServiziComandi, public AvvisiNeutri {
public:
    std::vector<int16_t> selezionate;
    QStringList avvisi;
    std::vector<int16_t> PrendiZoneSelezionate() override { return std::exchange(selezionate, {}); }
    void AvvisaOperatore(const QString& t, const QString& d) override { avvisi << t + " | " + d; }
};

// Lines 1 and 2; key 12 of a kind-0 panel, 13 of kind 5, 14 and 15 of sector panels (kinds
// 1 and 2), 3 and 4 plain panels, all on line 1; key 20 on no line, key 21 on line 9.
struct BancoComandi {
    BancoComandi() {
        chiavi.stati = &statiChiavi;
        stati.ridimensiona(2);
        for (int l = 1; l <= 2; ++l) InitCodaStringhe(stati[l].codaComandi, CapacitaCodaComandi, CodaPiena::Cresce, "comandi");
        chiavi.aggiungi(12, 1, 0);
        chiavi.aggiungi(13, 1, 5);
        chiavi.aggiungi(14, 1, 1);
        chiavi.aggiungi(15, 1, 2);
        chiavi.aggiungi(3, 1, 0);
        chiavi.aggiungi(4, 1, 0);
        chiavi.aggiungi(20, 0, 0);
        chiavi.aggiungi(21, 9, 0);
        parametri.Parametri[11] = 2500;
    }
    QStringList coda(int l = 1) {
        QStringList r;
        CodaStringhe& c = stati[l].codaComandi;
        while (c.NumVoci > 0) r << QString::fromLatin1(PescaDaCoda(c));
        return r;
    }
    ChiaviComandi chiavi;
    StatiRicevitore statiRicevitore;
    StatiChiavi statiChiavi{statiRicevitore};
    TabellaUno<StatoSeriale> stati;
    CodeComandi code{stati};
    MittenteRegistrato mittente;
    Configurazione parametri;   // parameter 11, the exclusion timer
    ZoneSelezionate zone;
    ComandiInCoda comandi{{chiavi, code, mittente, parametri, zone, zone}};
};


// Rights by class (level 1 unless set), the panel flags, the classes that need the password.
class OperatoriFinti : public ServiziDiritti {
public:
    std::map<int, int16_t> livello;
    std::array<int16_t, NumClassiComando> flag{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int> conPassword;
    bool permessi = true;
    bool dialogoPassword = true;   // the password dialog is there
    QList<int16_t> richieste;   // password dialogs shown, by request code
    std::vector<AzioneProtetta> azioni;   // and the actions they were handed

    bool OperatoriDefiniti() const override { return true; }
    QByteArray CodiceOperatore() const override { return "OP01"; }
    bool DirittoAccesso(int16_t) const override { return true; }
    bool ComandiPermessi() const override { return permessi; }
    int16_t GetLivelloComando(int16_t, int16_t classe) const override {
        auto it = livello.find(classe);
        return it == livello.end() ? int16_t(1) : it->second;
    }
    void GetDirittiPeriferica(int16_t, DirittiPeriferica& d) const override { d.classe = flag; }
    bool RichiedePassword(int16_t, int16_t classe) override {
        return std::find(conPassword.begin(), conPassword.end(), classe) != conPassword.end();
    }
    bool ComandoPermesso(int16_t) override { return permessi; }
    bool MostraPassword(const AzioneProtetta& a) override {
        if (dialogoPassword) {
            richieste << a.richiesta;
            azioni.push_back(a);
        }
        return dialogoPassword;
    }
    NotificheDiritti& Notifiche() override { return notifiche; }

    NotificheDiritti notifiche;
};

// The window stack and the windows the buttons open, as one line of text per call. The
// windows in `assenti` are not there; those in `guaste` are there but cannot be shown.
class FinestreComandiFinte : public ServiziPila, public ServiziAzioniComandi {
public:
    int16_t chiaveSotto = 7;   // the key of the window below
    QStringList chiamate;
    std::set<AzioneFinestra> assenti, guaste;

    bool Disponibile(AzioneFinestra a) const override { return !assenti.count(a); }
    bool mostra(AzioneFinestra a, const QString& chiamata) {
        chiamate << chiamata;
        return !guaste.count(a);
    }

    int16_t PushFinestra(int16_t id, int16_t k) override {
        chiamate << QStringLiteral("Push %1 %2").arg(id).arg(k);
        return k == -1 ? chiaveSotto : k;
    }
    void TogliFinestra() override { chiamate << QStringLiteral("Togli"); }
    void PopFinestra() override { chiamate << QStringLiteral("Pop"); }
    void AttivaFinestraTop() override { chiamate << QStringLiteral("AttivaTop"); }
    int16_t MappaFinestraTop() const override { return chiaveSotto; }
    void ImpostaPerifericheFinestre(int16_t k) override { chiamate << QStringLiteral("Periferiche %1").arg(k); }
    bool MostraEsclusione() override { return mostra(AzioneFinestra::Esclusione, QStringLiteral("Esclusione")); }
    bool MostraDisabilita() override { return mostra(AzioneFinestra::Disabilita, QStringLiteral("Disabilita")); }
    bool MostraPEsclusione(int16_t m) override {
        return mostra(AzioneFinestra::PEsclusione, QStringLiteral("PEsclusione %1").arg(m));
    }
};

// The excluded zones the lists hold, by key, newest first.
class EsclusioniFinte : public EsclusioniChiave {
public:
    std::map<int16_t, std::vector<int32_t>> zone;
    std::vector<int32_t> ZoneEscluse(int16_t k) const override {
        auto it = zone.find(k);
        return it == zone.end() ? std::vector<int32_t>{} : it->second;
    }
};

// The command window's model on the keys above: key 7 of a kind-0 panel and key 8 of a
// kind-5 panel on line 1; this workstation is 1-05.
struct BancoFinestraComandi : BancoComandi {
    BancoFinestraComandi() {
        chiavi.aggiungi(7, 1, 0);
        chiavi.aggiungi(8, 1, 5);
        wks.IdHi = 1;
        wks.IdLo = 5;
        stato.NessunDialogo = true;
    }
    Chiave& K(int16_t k) { return chiavi.voci[k].chiave; }
    StatoChiave& S(int16_t k) { return *statiChiavi.stato(k); }
    Periferica& P(int16_t k) { return chiavi.voci[k].pannello; }
    // One character per button: "-" hidden, "1" enabled, "0" disabled.
    QString bottoni() const {
        QString r;
        for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
            const auto& b = modello.bottone(i);
            r += !b.visibile ? QLatin1Char('-') : b.abilitato ? QLatin1Char('1') : QLatin1Char('0');
        }
        return r;
    }

    ConfigWKS wks;
    OperatoriFinti operatori;
    FinestreComandiFinte finestre;
    EsclusioniFinte esclusioni;
    StatoPostazione stato;
    AzioniComandi azioni{{comandi, mittente, statiChiavi, operatori, wks, finestre, esclusioni}};
    ModelloComandi modello{{chiavi, statiChiavi, azioni, comandi, operatori, finestre, stato, finestre}};
};

} // namespace korb::test
