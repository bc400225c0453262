#pragma once
// An interface-bus line on a real pseudo-terminal with the simulated panels at the far end,
// the line's handler and command records, and a small key table: one key per board, subunit 1.
#include "lines/InterfacciaSCH.h"
#include "tests/pal/BancoPAL.h"
#include "tests/peers/PannelloSCHSimulato.h"

#include <gtest/gtest.h>

namespace korb::test {

class BancoSCH {
public:
    // One station per board, each with key (index = position + 1) on subunit 1.
    explicit BancoSCH(std::vector<int16_t> schede, CodiciFrame c = {}) : codici(c), pannelli(pty, c) {
        chiavi.azzeramenti = {&statiRicevitore, &statiChiavi};
        t.impostazioni.imposta(QStringLiteral("PortaSeriale1"), pty.dispositivo());
        comm = std::make_unique<FrmComm>(FrmComm::Collegamenti{t.cfg, t.cfgBase, t.postazione, t.nomi, t.servizi, t.chiavi,
                                                               t.decodificatore, t.link, codici, t.orologio,
                                                               FrmComm::PorteReali(t.impostazioni)});
        t.decodificatore.comm = comm.get();
        comandi = std::make_unique<ComandiDiretti>(*comm, t.cfgBase, chiavi, t.link, codici);
        sch = std::make_unique<SchHandler>(
            SchHandler::Collegamenti{*comm, chiavi, statiRicevitore, statiChiavi, t.decodificatore, codici});
        // The line is served by its handler; the tests tick it by hand.
        comm->ImpostaGestore(TipoLinea::SCH, &t.fermo);
        linea = int16_t(t.linea(TipoLinea::SCH, 1));
        for (size_t i = 0; i < schede.size(); ++i) {
            const int16_t k = int16_t(i + 1);
            t.stazione(linea, schede[i], int16_t(40 + k), 1, k);
            chiavi.aggiungi(k, linea, schede[i]);
            pannelli.scheda(schede[i]).record = {B({0x18, 0x18, 0x00, 0x00})};
        }
        comm->InitStatoSeriali();
        comm->OpenMultiCom();
        comm->LoadEnquireListaTutte();
    }

    StatoSeriale& st() { return comm->StatoSeriali[linea]; }
    StatoLineaSCH& sl() { return sch->Linea(linea); }
    CodaStringhe& coda(int16_t scheda) {
        for (int i = 1; i <= st().numPerif; ++i)
            if (st().perif[i].codScheda == scheda) return st().perif[i].coda;
        ADD_FAILURE() << "no panel entry for board " << scheda;
        static CodaStringhe nessuna;
        return nessuna;
    }
    StatoChiaveRicevitore& R(int16_t k) { return *statiRicevitore.stato(k); }

    static bool InAttesa(StatoSCH s) {
        return s == StatoSCH::AttesaPoll || s == StatoSCH::AttesaRipeti || s == StatoSCH::AttesaAnnuncio ||
               s == StatoSCH::AttesaDati || s == StatoSCH::AttesaFine;
    }
    // One tick of the line. When it wrote a frame, the panels read it and answer, and the tick
    // returns once the answer is waiting at the port, so the next tick reads it.
    void tick() {
        ++tickFatti;
        sch->Esegui(linea);
        if (percorso.isEmpty() || percorso.last() != int(sl().stato)) percorso << int(sl().stato);
        if (!InAttesa(sl().stato) || sl().tickInStato != 0) return;
        scrittiAlTick << tickFatti;
        const int risposte = pannelli.risposte;
        pannelli.servi(1000);
        if (pannelli.risposte != risposte) attendiPorta();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // Ticks through one panel's turn, from the start of a turn to the start of the next; the
    // steps it went through are in `percorso`, starting with 1.
    void turno(int massimo = 200) {
        percorso.clear();
        tick();
        for (int i = 0; i < massimo && sl().stato != StatoSCH::InizioTurno; ++i) tick();
        percorso.prepend(int(StatoSCH::InizioTurno));
    }
    void attendiPorta() {
        PortaSeriale* p = comm->Comunicazione(linea);
        for (int i = 0; i < 1000 && p && p->byteInAttesa() == 0; ++i) QThread::msleep(1);
        QThread::msleep(3);
    }
    // The frames written, each as its kind: "?", "#", "!", "." or "D" and its sequence byte.
    QStringList scritti() const {
        QStringList r;
        for (const QByteArray& f : pannelli.ricevuti)
            r << (f.size() == 5 ? QString(QLatin1Char(f[2])) : QStringLiteral("D%1").arg(int(uint8_t(f[f.size() - 3]))));
        return r;
    }
    QByteArray poll(int16_t scheda) const { return pannelli.incornicia(B({scheda, '?'})); }
    // Status records decoded so far, as bytes.
    QList<QByteArray> decodificati() const {
        QList<QByteArray> r;
        for (const QString& d : t.decodificatore.decodificati) r << d.mid(d.indexOf(':') + 1).toLatin1();
        return r;
    }
    // Status record of subunit 1 of `scheda` as the line queues it.
    QByteArray stato(int16_t scheda, const QByteArray& record) const {
        return B({codici.CodiceInizio, BCDScheda(scheda), 0, 1}) + record + B({codici.CodiceFine});
    }
    QByteArray guasto(int16_t scheda) const {
        return B({codici.CodiceInizio, BCDScheda(scheda), 0, 124, 0, 0, 0, 9, codici.CodiceFine});
    }

    CodiciFrame codici;
    PseudoTerminale pty;
    LineeDiProva t;
    StatiRicevitore statiRicevitore;
    StatiChiavi statiChiavi{statiRicevitore};
    ChiaviRicevitore chiavi;
    std::unique_ptr<FrmComm> comm;
    std::unique_ptr<ComandiDiretti> comandi;
    std::unique_ptr<SchHandler> sch;
    PannelloSCHSimulato pannelli;
    int16_t linea = 0;
    int tickFatti = 0;
    QList<int> scrittiAlTick;
    QList<int> percorso;   // the steps of the handler, repeats folded
};

} // namespace korb::test
