#pragma once
// A line service on hand-built lines and stations, with stand-ins that record what it asks of
// the link components, the workstation, the key table and the decoder.
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/StatoPostazione.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "peripherals/Periferica.h"
#include "platform/Impostazioni.h"
#include "platform/Orologio.h"
#include "platform/PortaSerialeFinta.h"
#include "tests/support/Supporto.h"

#include <QStringList>
#include <deque>
#include <map>
#include <set>

namespace korb::test {

// Every call as one line of text, in order; the components' answers are set by the test.
class LinkRegistrati : public LinkLinee {
public:
    QStringList chiamate;
    bool apreDiretto = true;
    bool avviaTalvane = true;
    std::deque<QByteArray> daDiretto;
    std::map<int, std::deque<QByteArray>> daTalvane;                 // by line
    std::map<std::pair<int, int>, std::deque<QByteArray>> messaggi;  // by line, station

    Esito ApriLinkRete(int16_t l, int16_t s, TipoLinea tipo, int16_t p1, int16_t p2, const QString& IP, int16_t idHi,
                       int16_t idLo, int16_t timeOut, int16_t livello, int16_t conferma, const QString& MK) override {
        chiamate << QStringLiteral("%1/%2 Apri(%3,%4,%5,%6,%7,%8,%9)")
                        .arg(l).arg(s).arg(NomeTipoLinea(tipo)).arg(p1).arg(p2).arg(IP).arg(idHi).arg(idLo).arg(timeOut);
        return {};
    }
    void Collega(int16_t l, int16_t s, int16_t c, int16_t i) override {
        chiamate << QStringLiteral("%1/%2 Collega(%3,%4)").arg(l).arg(s).arg(c).arg(i);
    }
    void Ferma(int16_t l, int16_t s) override { chiamate << QStringLiteral("%1/%2 Ferma").arg(l).arg(s); }
    void ImpostaSlot(int16_t l, int16_t s, int16_t slot, const QByteArray& e) override {
        chiamate << QStringLiteral("%1/%2 ImpostaSlot(%3,%4)").arg(l).arg(s).arg(slot).arg(QString::fromLatin1(e));
    }
    void ImpostaTipo(int16_t l, int16_t s, TipoLinea t) override {
        chiamate << QStringLiteral("%1/%2 ImpostaTipo(%3)").arg(l).arg(s).arg(NomeTipoLinea(t));
    }
    // Stations (line, station) whose link takes no message; what they are given is not recorded.
    std::set<std::pair<int, int>> senzaLink;
    bool Invia(int16_t l, int16_t s, const QByteArray& m) override {
        if (senzaLink.count({l, s})) return false;
        chiamate << QStringLiteral("%1/%2 Invia(%3)").arg(l).arg(s).arg(QString::fromLatin1(m));
        return true;
    }
    bool AccettaMessaggi(int16_t l, int16_t s) override { return !senzaLink.count({l, s}); }
    bool MessaggioPresente(int16_t l, int16_t s) override {
        auto it = messaggi.find({l, s});
        return it != messaggi.end() && !it->second.empty();
    }
    QByteArray LeggiMessaggio(int16_t l, int16_t s) override { return prendi(messaggi[{l, s}]); }
    void InizioLista(int16_t l, int16_t s) override { chiamate << QStringLiteral("%1/%2 InizioLista").arg(l).arg(s); }
    void VoceLista(int16_t l, int16_t s, int16_t servId, int16_t cod, const QByteArray& timbro) override {
        chiamate << QStringLiteral("%1/%2 VoceLista(%3,%4,%5)").arg(l).arg(s).arg(servId).arg(cod).arg(QString::fromLatin1(timbro));
    }
    void FineLista(int16_t l, int16_t s) override { chiamate << QStringLiteral("%1/%2 FineLista").arg(l).arg(s); }
    void ConfiguraLinkDiretto(int16_t porta, int16_t servId, int16_t cod, int16_t soglia, int16_t tipo, int16_t p10) override {
        chiamate << QStringLiteral("DIR ConfiguraLink(%1,%2,%3,%4,%5,%6)").arg(porta).arg(servId).arg(cod).arg(soglia).arg(tipo).arg(p10);
    }
    bool ApriLinkDiretto(int16_t p7) override {
        chiamate << QStringLiteral("DIR ApriLink(%1)").arg(p7);
        return apreDiretto;
    }
    void ChiudiLinkDiretto() override { chiamate << QStringLiteral("DIR ChiudiLink"); }
    QByteArray RiceviStringaDiretto() override { return prendi(daDiretto); }
    void InviaRecordDiretto(const QByteArray& r) override { chiamate << QStringLiteral("DIR Invia(%1)").arg(QString::fromLatin1(r.toHex())); }
    void ApriPortaTalvane(int16_t l, int16_t porta) override { chiamate << QStringLiteral("%1 TLV ApriPorta(%2)").arg(l).arg(porta); }
    bool AvviaLinkTalvane(int16_t l, int16_t p7) override {
        chiamate << QStringLiteral("%1 TLV AvviaLink(%2)").arg(l).arg(p7);
        return avviaTalvane;
    }
    void RegistraPeriferica(int16_t l, const QByteArray& ind, int16_t cod) override {
        chiamate << QStringLiteral("%1 TLV RegistraPeriferica(%2,%3)").arg(l).arg(QString::fromLatin1(ind)).arg(cod);
    }
    void RegistraSlotTalvane(int16_t l, const QByteArray& ind, int16_t slot, const QByteArray& e) override {
        chiamate << QStringLiteral("%1 TLV RegistraSlot(%2,%3,%4)").arg(l).arg(QString::fromLatin1(ind)).arg(slot).arg(QString::fromLatin1(e));
    }
    QByteArray RiceviStringaTalvane(int16_t l) override { return prendi(daTalvane[l]); }
    // Panels the panel-family component does not take commands for.
    std::set<int16_t> talvaneRifiuta;
    bool Comando12(int16_t cod) override { return talvane(QStringLiteral("Comando12(%1)").arg(cod), cod); }
    bool Comando13(int16_t cod) override { return talvane(QStringLiteral("Comando13(%1)").arg(cod), cod); }
    bool ComandoParametro(int16_t cod, const QByteArray& op, int16_t slot, int16_t linea, const QByteArray& lettera,
                          int16_t zona) override {
        return talvane(QStringLiteral("ComandoParametro(%1,%2,%3,%4,%5,%6)")
                           .arg(cod).arg(QString::fromLatin1(op)).arg(slot).arg(linea).arg(QString::fromLatin1(lettera)).arg(zona),
                       cod);
    }

private:
    bool talvane(const QString& chiamata, int16_t cod) {
        if (talvaneRifiuta.count(cod)) return false;
        chiamate << QStringLiteral("TLV ") + chiamata;
        return true;
    }
    static QByteArray prendi(std::deque<QByteArray>& d) {
        if (d.empty()) return {};
        QByteArray r = d.front();
        d.pop_front();
        return r;
    }
};

// The main window, the field devices, the network and the event replay, as one
// recorder; by default the device services start and the workstation network is there, so
// that every kind of line is served.
class ServiziRegistrati : public FinestraLinee,
                          public DispositiviLinee,
                          public ReteLinee,
                          public SimulazioneLinee {
public:
    bool dispositivi = true, rete = true;
    QStringList chiamate;
    std::map<int, int16_t> indicatori;

    void MostraMenuPAD() override { chiamate << QStringLiteral("MostraMenuPAD"); }
    void MostraMenuTerminali() override { chiamate << QStringLiteral("MostraMenuTerminali"); }
    bool AvviaRelay() override { return avvia("AvviaRelay"); }
    bool AvviaVideoCamera() override { return avvia("AvviaVideoCamera"); }
    bool AvviaVideoTape() override { return avvia("AvviaVideoTape"); }
    bool ServizioRete(TipoLinea) const override { return rete; }
    void MostraRicevitore(int16_t l) override { mostrati << l; }
    void SimulaEvento() override { chiamate << QStringLiteral("SimulaEvento"); }
    void IndicatoreRicevitore(int16_t l, int16_t i) override { indicatori[l] = i; }
    void ComunicazioneDiServizio(int16_t l, int16_t s, const QByteArray& m) override {
        chiamate << "Q " + QString::fromLatin1(m);
        stazioni << s;
    }
    void ComunicazioneListaCentrali(int16_t l, const QByteArray& m) override { chiamate << "L " + QString::fromLatin1(m); }
    void RiceviConfigurazione(int16_t l, int16_t s, const QByteArray& m) override {
        chiamate << "U " + QString::fromLatin1(m);
        stazioni << s;
    }
    void PollTerminali(int16_t l) override { chiamate << QStringLiteral("PollTerminali(%1)").arg(l); }

    operator ServiziLinee() { return {*this, *this, *this, *this}; }

    QList<int16_t> mostrati;   // receiver indicators made visible
    QList<int16_t> stazioni;   // the station of each service or configuration message, in order

private:
    bool avvia(const char* chi) {
        chiamate << QLatin1String(chi);
        return dispositivi;
    }
};

// A protocol handler that does nothing, so that the line kinds whose handlers live elsewhere
// count as served.
class GestoreFermo : public GestoreLinea {
public:
    void Esegui(int16_t) override {}
    void ComandoSettore(int16_t) override {}
    void RispostaPannello(int16_t, bool) override {}
};

// Keys by (line, board): key k of a station is given by the test; panels by key.
class ChiaviDiProva : public AccessoChiaviLinee {
public:
    std::map<int, Periferica> pannelli;             // by key
    std::map<std::pair<int, int>, int16_t> pad;     // (line, board) -> key
    std::map<int, int16_t> perCodice;               // CodPeriferica -> key

    QByteArray GetCodUsoKey(int16_t k) const override { return QByteArray(4, char(k % 10)); }
    int16_t GetKeyDaServPer(int16_t, int16_t cod, int16_t) const override {
        auto it = perCodice.find(cod);
        return it == perCodice.end() ? int16_t(-1) : it->second;
    }
    int16_t GetKeyPAD(int16_t l, int16_t s, int16_t) const override {
        auto it = pad.find({l, s});
        return it == pad.end() ? int16_t(-1) : it->second;
    }
    const Periferica* PerifericaOnLine(int16_t k) const override {
        auto it = pannelli.find(k);
        return it == pannelli.end() ? nullptr : &it->second;
    }
};

// Takes one record per call, as the event engine does; records what it took.
class DecodificatoreDiProva : public DecodificatoreLinee {
public:
    FrmComm* comm = nullptr;
    QStringList decodificati;   // "line:record"
    QStringList comandi;        // "line:command"
    QList<int16_t> ripristinati;
    std::function<void(int16_t)> durante;   // runs inside each decoding
    std::function<void(int16_t)> pesca;     // when set, takes the commands in place of the list above
    int postiEventi = 1000;                 // free places of the event queue

    void Decodifica(int16_t l, const QByteArray& r) override {
        decodificati << QStringLiteral("%1:%2").arg(l).arg(QString::fromLatin1(r));
        if (durante) durante(l);
    }
    void PescaComando(int16_t l) override {
        if (pesca) return pesca(l);
        comandi << QStringLiteral("%1:%2").arg(l).arg(QString::fromLatin1(PescaDaCoda(comm->StatoSeriali[l].codaComandi)));
    }
    void RipristinaEsitiChiamata(int16_t k) override { ripristinati << k; }
    int PostiLiberiCodaEventi() const override { return postiEventi; }
};

class LineeDiProva {
public:
    LineeDiProva()
        : cfg(cartella.percorso(), impostazioni),
          cfgBase(cartella.percorso()),
          comm(FrmComm::Collegamenti{cfg, cfgBase, postazione, nomi, servizi, chiavi, decodificatore, link, codici, orologio,
                                     [this](int n) -> std::unique_ptr<PortaSeriale> {
                                         auto p = std::make_unique<PortaSerialeFinta>(n);
                                         porte[n] = p.get();
                                         if (portaRifiutata == n) p->falliscaApertura();
                                         return p;
                                     }}) {
        cfg.WKS.IdHi = 3;
        cfg.WKS.IdLo = 1;
        postazione.SogliaEventi = 7;
        decodificatore.comm = &comm;
        for (TipoLinea tipo : {TipoLinea::PAL, TipoLinea::SCH, TipoLinea::PAD}) comm.ImpostaGestore(tipo, &fermo);
    }

    // Sets the parameters given, the others to 0.
    void parametri(std::initializer_list<std::pair<int, int32_t>> valori) {
        for (int i = 1; i <= cfgBase.Parametri.Num(); ++i) cfgBase.Parametri[i] = 0;
        for (const auto& [id, v] : valori) cfgBase.Parametri[id] = v;
    }

    // A line of `tipo` with one station per board code; keys given per station as (subunit, key).
    int linea(TipoLinea tipo, int16_t porta = 1) {
        Seriale s;
        s.ImpostaTipo(tipo);
        s.IdSeriale = int16_t(cfg.Seriali.Num() + 1);
        s.Porta = porta;
        s.Baude = QStringLiteral("9600");
        s.Parita = QStringLiteral("n");
        s.DataBit = QStringLiteral("8");
        s.StopBit = QStringLiteral("1");
        return cfg.Seriali.aggiungi(std::move(s));
    }
    // A line whose Config row holds the kind code `codice`, read as the loader reads it.
    int lineaDaCodice(const QString& codice, int16_t porta = 1) {
        const int l = linea(TipoLineaDaTesto(codice), porta);
        cfg.Seriali[l].tipo = codice;
        return l;
    }
    Schedino& stazione(int l, int16_t idScheda, int16_t codPeriferica = 0, int subunit = -1, int16_t chiave = 0) {
        Seriale& s = cfg.Seriali[l];
        Schedino sc;
        sc.IdSeriale = s.IdSeriale;
        sc.IdScheda = idScheda;
        sc.CodPeriferica = codPeriferica;
        sc.IndPAD = QStringLiteral("IND%1").arg(idScheda);
        if (subunit >= 0) sc.chiavi[size_t(subunit)] = chiave;
        s.numSchedini = int16_t(s.schedini.aggiungi(std::move(sc)));
        return s.schedini[s.numSchedini];
    }
    // The usual start-up order.
    void avvia() {
        comm.ScanTipiSeriali();
        comm.InitStatoSeriali();
        comm.CreaFrameControllo();
        comm.OpenMultiCom();
        comm.LoadEnquireListaTutte();
        comm.SetIntervalliTick();
    }
    StatoSeriale& stato(int l) { return comm.StatoSeriali[l]; }

    CartellaTemporanea cartella;
    Impostazioni impostazioni;
    ConfigurazioneLinee cfg;
    Configurazione cfgBase;   // the numbered parameters
    StatoPostazione postazione;   // the workstation's flags
    NomiEventi nomi;
    ServiziRegistrati servizi;
    ChiaviDiProva chiavi;
    DecodificatoreDiProva decodificatore;
    LinkRegistrati link;
    CodiciFrame codici;
    OrologioFinto orologio{QDateTime(QDate(2026, 3, 14), QTime(10, 30))};
    std::map<int, PortaSerialeFinta*> porte;
    int portaRifiutata = -1;
    GestoreFermo fermo;
    FrmComm comm;
};

} // namespace korb::test
