#pragma once
// A receiver-bus line on a real pseudo-terminal with a simulated receiver at the far end, the
// line's handler and command records, and a small key table: one key per board, subunit 1.
#include "events/StatiChiavi.h"
#include "lines/ComandiDiretti.h"
#include "lines/RicevitorePAL.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/ListaChiavi.h"
#include "platform/PortaSeriale.h"
#include "platform/PortaSerialeReale.h"
#include "tests/lines/LineeDiProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QThread>
#include <memory>

namespace korb::test {

// The key table, the event engine's side, the pop-up and the PAD and monitoring senders as
// the records and the handler reach them.
class ChiaviRicevitore : public ServiziRicevitore,
                         public EventiRicevitore,
                         public AvvisiRicevitore,
                         public ComandiAltreLinee {
public:
    struct Voce {
        Chiave chiave;
        int16_t scheda = 0;
        Periferica pannello;
    };
    std::map<int16_t, Voce> voci;   // by key index
    QStringList messaggi, comandi, archivio;
    // Told of every key added, as the key table tells its subscribers.
    std::vector<AzzeramentoChiavi*> azzeramenti;

    // Key k for subunit `settore` of board `scheda` on line `linea`.
    Voce& aggiungi(int16_t k, int16_t linea, int16_t scheda, int16_t settore = 1, int16_t tipo = 0) {
        Voce& v = voci[k];
        v.chiave.IdxSeriale = linea;
        v.chiave.Settore = settore;
        v.chiave.CodPeriferica = int16_t(40 + k);
        v.chiave.Descrizione = QStringLiteral("chiave %1").arg(k);
        v.scheda = scheda;
        v.pannello.Tipo = tipo;
        for (AzzeramentoChiavi* a : azzeramenti) a->ChiaveAzzerata(k);
        return v;
    }

    int16_t NumChiavi() const override { return voci.empty() ? int16_t(0) : voci.rbegin()->first; }
    const Chiave* chiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? nullptr : &it->second.chiave;
    }
    int16_t GetKeyPAD(int16_t linea, int16_t scheda, int16_t subunit) const override {
        for (const auto& [k, v] : voci)
            if (v.chiave.IdxSeriale == linea && v.scheda == scheda && v.chiave.CodPeriferica != -1 &&
                (subunit == QualsiasiSubunit || v.chiave.Settore == subunit))
                return k;
        return -1;
    }
    const Periferica* PerifericaChiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? nullptr : &it->second.pannello;
    }
    int16_t IdSchedaChiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? int16_t(0) : it->second.scheda;
    }
    QByteArray GetCodUsoKey(int16_t) const override { return QByteArray("\x01\x02\x03\x04", 4); }
    void NuovoComandoInCoda(int16_t k, int16_t codice, int16_t parametro) override {
        comandi << QStringLiteral("%1:%2:%3").arg(k).arg(codice).arg(parametro);
    }
    void MostraMessaggio(const QString& m, const QString& d) override { messaggi << m + " | " + d; }
    void RegComandoOperatore(int16_t k, int16_t c, int32_t p, const QByteArray& o, int16_t w) override {
        archivio << QStringLiteral("op %1 %2 %3 %4 %5").arg(k).arg(c).arg(p).arg(QString::fromLatin1(o)).arg(w);
    }
    void RegComandoSettore(int16_t k, int16_t f1, int16_t f3, int16_t f4, const QByteArray& o, int16_t w) override {
        archivio << QStringLiteral("zona %1 %2 %3 %4 %5 %6").arg(k).arg(f1).arg(f3).arg(f4).arg(QString::fromLatin1(o)).arg(w);
    }
    // The senders of the monitoring lines, which are never reached while that kind has no
    // sender; recorded to show it.
    void InviaComandoMON(int16_t k, int16_t, int16_t, bool, const QByteArray&, int16_t) override { altri << QStringLiteral("mon %1").arg(k); }
    void InviaComandoZonaMON(int16_t k, int16_t, int16_t, int16_t, int16_t, const QByteArray&, int16_t) override {
        altri << QStringLiteral("zona mon %1").arg(k);
    }
    QStringList altri;

    operator CollegamentiRicevitore() { return {*this, *this, *this, *this}; }
};

class BancoPAL {
public:
    // One station per board, each with key (index = position + 1) on subunit 1.
    explicit BancoPAL(std::vector<int16_t> schede, CodiciFrame c = {}) : codici(c), ricevitore(pty, c) {
        chiavi.azzeramenti = {&statiRicevitore, &statiChiavi};
        t.impostazioni.imposta(QStringLiteral("PortaSeriale1"), pty.dispositivo());
        comm = std::make_unique<FrmComm>(FrmComm::Collegamenti{t.cfg, t.cfgBase, t.postazione, t.nomi, t.servizi, t.chiavi,
                                                               t.decodificatore, t.link, codici, t.orologio,
                                                               FrmComm::PorteReali(t.impostazioni)});
        t.decodificatore.comm = comm.get();
        comandi = std::make_unique<ComandiDiretti>(*comm, t.cfgBase, chiavi, t.link, codici);
        pal = std::make_unique<PalHandler>(
            PalHandler::Collegamenti{*comm, t.cfgBase, chiavi, statiRicevitore, statiChiavi, *comandi, codici});
        // The line is served by its handler; the tests tick it by hand.
        comm->ImpostaGestore(TipoLinea::PAL, &t.fermo);
        linea = int16_t(t.linea(TipoLinea::PAL, 1));
        for (size_t i = 0; i < schede.size(); ++i) {
            const int16_t k = int16_t(i + 1);
            t.stazione(linea, schede[i], int16_t(40 + k), 1, k);
            chiavi.aggiungi(k, linea, schede[i]);
            RicevitoreSimulato::Scheda& s = ricevitore.scheda(schede[i]);
            s.record = {B({0x18, 0x18, 0x00, 0x00})};
        }
        comm->InitStatoSeriali();
        comm->OpenMultiCom();
        comm->LoadEnquireListaTutte();
    }

    StatoSeriale& st() { return comm->StatoSeriali[linea]; }
    StatoLineaPAL& pl() { return pal->Linea(linea); }
    // What the handler keeps of key k, and the key's event state.
    StatoChiaveRicevitore& R(int16_t k) { return *statiRicevitore.stato(k); }
    StatoChiave& S(int16_t k) { return *statiChiavi.stato(k); }

    // One tick of the line. When it wrote a frame, the receiver reads it and answers, and the
    // tick returns once the answer is waiting at the port, so the next tick reads it.
    void tick() {
        const FaseScambio prima = pl().stato;
        ++tickFatti;
        pal->Esegui(linea);
        if (!(prima == FaseScambio::Pronta && pl().stato == FaseScambio::InAttesa)) return;
        inviatiAlTick << tickFatti;
        const int risposte = ricevitore.risposte;
        ricevitore.servi(1000);
        if (ricevitore.risposte != risposte) attendiPorta();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    void attendiPorta() {
        PortaSeriale* p = comm->Comunicazione(linea);
        for (int i = 0; i < 1000 && p && p->byteInAttesa() == 0; ++i) QThread::msleep(1);
        QThread::msleep(3);
    }
    QByteArray poll(int16_t scheda) const {
        return B({codici.CodiceInizio, scheda, 0}) + codiceDi(scheda) + B({'?', codici.CodiceFine});
    }
    QByteArray codiceDi(int16_t scheda) const {
        // The panel entry's user code comes from the line service's key look-up.
        for (int i = 1; i <= comm->StatoSeriali[linea].numPerif; ++i)
            if (comm->StatoSeriali[linea].perif[i].codScheda == scheda) return comm->StatoSeriali[linea].perif[i].codice;
        return {};
    }
    // Status records decoded so far, as bytes.
    QList<QByteArray> decodificati() const {
        QList<QByteArray> r;
        for (const QString& d : t.decodificatore.decodificati) r << d.mid(d.indexOf(':') + 1).toLatin1();
        return r;
    }

    CodiciFrame codici;
    PseudoTerminale pty;
    LineeDiProva t;
    StatiRicevitore statiRicevitore;
    StatiChiavi statiChiavi{statiRicevitore};
    ChiaviRicevitore chiavi;
    std::unique_ptr<FrmComm> comm;
    std::unique_ptr<ComandiDiretti> comandi;
    std::unique_ptr<PalHandler> pal;
    RicevitoreSimulato ricevitore;
    int16_t linea = 0;
    int tickFatti = 0;
    QList<int> inviatiAlTick;
};

} // namespace korb::test
