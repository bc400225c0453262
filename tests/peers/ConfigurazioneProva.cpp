/*
 * Builds a working configuration folder on disk from a plain description of lines, panels, relays
 * and settings. The databases are installed first, then rows go into Links.mdb and cfg.MDB, and
 * into PAD.MDB and Relay.MDB when the description has something for them. Panels met while the
 * line rows are written are only collected. They are built in memory and saved at the very end,
 * since building them needs the settings read back from the finished cfg.MDB. The first step that
 * fails ends the run, and its error goes back to the caller with the name of the step in front.
 */
#include "tests/peers/ConfigurazioneProva.h"

#include "app/Installazione.h"
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "lines/MessaggiPAD.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/Periferica.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"

#include <QDir>

namespace korb::test {

namespace {

// Keeps the error number of the failed step, or puts ErroreIO where that number is 0, so a failure
// passed up from here has a nonzero number as long as ErroreIO has one.
Esito fallito(const QString& passo, const Esito& e) {
    return Esito::errore(e.numero ? e.numero : codici::ErroreIO, passo + QStringLiteral(": ") + e.descrizione);
}

// Starts from a cleared panel and overrides only what the description gives, so an empty
// description keeps whatever clearperiferica set. The zones then go into a flat list or into
// slots, depending on the panel type.
Periferica pannello(int16_t servId, const PannelloProva& pp, const Impostazioni& imp) {
    Periferica P;
    clearperiferica(servId, pp.codice, P, imp);
    P.Tipo = pp.tipo;
    if (!pp.descrizione.isEmpty()) P.Descrizione = pp.descrizione;
    // The clearing must come first, or it would wipe the fields set after it. Flags follow the -1
    // for true, 0 for false convention used across these tables.
    auto zona = [&](Sensore& S, int16_t n) {
        clearsensore(n, S);
        S.NTipo = 0;
        // Only the zone number is clamped: n = 0 would give zone 1 but still be described as "Zona
        // 0".
        S.Zona = int16_t(std::clamp<int>(n, 1, MaxZonaLinea));
        S.Descrizione = QStringLiteral("Zona %1").arg(n);
        S.RichiestoAck = pp.richiestoAck ? -1 : 0;
    };
    // A panel with sectors has a key per active sector; sector 1, where its zones are, is
    // always active.
    if (IsCentraleASettori(pp.tipo))
        for (int16_t s = 1; s <= std::max<int16_t>(pp.settori, 1) && s <= NumSettori; ++s) P.Settore[size_t(s)].Attivo = -1;
    const int16_t slot = GetNumSlot(pp.tipo);
    // A type without slots keeps its zones in one list counted from 1. The list is resized before
    // the loop writes elements 1 to pp.zone, and NumSensori is kept equal to that size.
    if (slot == 0) {
        P.NumSensori = pp.zone;
        P.Sensori.ridimensiona(pp.zone);
        for (int16_t z = 1; z <= pp.zone; ++z) zona(P.Sensori[z], z);
        return P;
    }
    P.NumSlot = slot;
    // Zones fill one slot after another, and those beyond the capacity of all the slots are
    // dropped silently.
    for (int16_t n = 1; n <= pp.zone && n <= slot * NumSensoriDiretti; ++n) {
        // Turns a running number from 1 into slot and position, both from 1. If a slot held 8
        // direct sensors, zone 8 would be slot 1 position 8 and zone 9 slot 2 position 1. The
        // position is what gets passed on, so zone numbers and descriptions start again at 1 in
        // each slot.
        const int s = (n - 1) / NumSensoriDiretti + 1, l = (n - 1) % NumSensoriDiretti + 1;
        zona(P.Slot[size_t(s)].SensoriDiretti[size_t(l)], int16_t(l));
    }
    // Module sensors hang off slot 2, so on a type with fewer than two slots the requested number
    // is ignored.
    if (pp.sensoriModulo > 0 && slot >= 2) {
        korb::Slot& S = P.Slot[2];
        S.Tipo = SlotLinee;
        ModuloLinea& M = S.LineaSlot[2].ModuloLinea[1];
        M.Sensori.ridimensiona(pp.sensoriModulo);
        M.NumSensori = pp.sensoriModulo;
        for (int16_t n = 1; n <= pp.sensoriModulo; ++n) {
            zona(M.Sensori[n], n);
            // Replaces the "Zona" text just written by the helper, so that module sensors can be
            // told from direct ones with the same number.
            M.Sensori[n].Descrizione = QStringLiteral("Sensore %1").arg(n);
        }
    }
    return P;
}

} // namespace

// Yields 28 different texts: k = 1 gives "SIG A", k = 26 gives "SIG Z", and k = 27 starts the
// alphabet again as "SIG AX", where the X keeps it distinct from the first.
QList<QByteArray> TestiPADProva() {
    QList<QByteArray> t;
    for (int k = 1; k <= 28; ++k) t << "SIG " + QByteArray(1, char('A' + (k - 1) % 26)) + (k > 26 ? "X" : "");
    // Indexes count from 0 while k counts from 1, so this replaces "SIG B", the second text.
    // Positions matter because the rows are later inserted in list order.
    t[1] = "COM";
    t[3] = "CLR CONF";
    t[4] = "CLR DTE";
    t[7] = "RING";
    t[10] = "ERR";
    t[16] = "NP";
    t[19] = "OCC";
    t[22] = "DER";
    return t;
}

// The offset added here is the same one stored as ScostamentoPorte, so tests and configuration
// agree: board 5 with an offset of 20000 gives 21005. Station ids above 500 would run into the
// terminal ports, which start from 1500.
int PortaStazione(const ConfigurazioneProva& c, int16_t idScheda) { return 1000 + idScheda + c.scostamentoPorte; }
int PortaTerminale(const ConfigurazioneProva& c, int16_t numero) { return 1500 + numero + c.scostamentoPorte; }

Esito ScriviConfigurazione(const ConfigurazioneProva& c, const QString& cartella) {
    // The installation has run in full before the first result is looked at; the loop only reports
    // the first file that failed.
    for (const auto& [file, esito] : InstallaDatabase(cartella))
        if (!esito.ok()) return fallito(QStringLiteral("installing ") + file, esito);
    const QDir dir(cartella);

    Database links, cfg;
    if (Esito e = links.apri(dir.filePath(QStringLiteral("Links.mdb")), Durata::CartellaConfigurazione); !e.ok())
        return fallito(QStringLiteral("opening Links.mdb"), e);
    if (Esito e = cfg.apri(dir.filePath(Configurazione::NomeFile), Durata::CartellaConfigurazione); !e.ok())
        return fallito(QStringLiteral("opening cfg.MDB"), e);
    // Uses the SQL text itself as the step name, so an error shows which statement failed.
    auto esegui = [](Database& db, const QString& sql, const Parametri& p) -> Esito {
        Esito e = db.esegui(sql, p);
        return e.ok() ? e : fallito(sql, e);
    };
    // With a unique Chiave, a later write of the same key wins over an earlier one instead of
    // failing.
    auto impostazione = [&](const QString& chiave, const QString& valore) {
        return esegui(cfg, QStringLiteral("INSERT OR REPLACE INTO Impostazioni (Chiave, Valore) VALUES (?, ?)"), {chiave, valore});
    };
    auto controllo = [&](int16_t codice, int16_t linea, int16_t scheda) {
        return esegui(links, QStringLiteral("INSERT INTO Controls (ServId, codperiferica, idseriale, idscheda) VALUES (?, ?, ?, ?)"),
                      {c.servId, codice, linea, scheda});
    };

    // The workstation id joins server and number: server 1 and number 2 give 102. Numbers of 100
    // or more would fall into the range of the next server.
    if (Esito e = esegui(links, QStringLiteral("INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES (?, ?, ?)"),
                         {c.descrizione, 100 * c.servId + c.numero, c.tipoWKS});
        !e.ok())
        return e;

    QList<PannelloProva> pannelli;
    for (const LineaRicevitoreProva& l : c.ricevitori) {
        const int16_t porta = l.porta ? l.porta : l.idSeriale;
        if (Esito e = esegui(links,
                             QStringLiteral("INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, "
                                            "StopBit, TimeOut) VALUES (?, ?, ?, ?, '9600', 'n', '8', '1', 5)"),
                             {l.tipo, l.descrizione, l.idSeriale, porta});
            !e.ok())
            return e;
        // The key must carry the port written in the Config row, not the line id, since the two
        // can differ.
        if (Esito e = impostazione(QStringLiteral("PortaSeriale%1").arg(porta), l.dispositivo); !e.ok()) return e;
        for (const SchedaProva& s : l.schede) {
            if (Esito e = controllo(s.pannello.codice, l.idSeriale, s.idScheda); !e.ok()) return e;
            pannelli << s.pannello;
        }
    }
    for (const LineaTcpProva& l : c.tcp) {
        if (Esito e = esegui(links, QStringLiteral("INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, TimeOut) "
                                                   "VALUES (?, ?, ?, 0, 5)"),
                             {l.ttv ? QStringLiteral("TTV") : QStringLiteral("TCP"), l.descrizione, l.idSeriale});
            !e.ok())
            return e;
        for (const StazioneTcpProva& s : l.stazioni) {
            // The station name falls back to the panel's own description when it has none.
            const QString nome = s.descrizione.isEmpty() ? s.pannello.descrizione : s.descrizione;
            // The four SA columns hold the loopback address, one byte each, so stations are
            // expected on the same machine.
            if (Esito e = esegui(links, QStringLiteral("INSERT INTO Schedini (IdSeriale, Descrizione, IdScheda, timeout, "
                                                       "SA0, SA1, SA2, SA3) VALUES (?, ?, ?, 5, 127, 0, 0, 1)"),
                                 {l.idSeriale, nome, s.idScheda});
                !e.ok())
                return e;
            if (Esito e = controllo(s.pannello.codice, l.idSeriale, s.idScheda); !e.ok()) return e;
            pannelli << s.pannello;
        }
    }
    for (const LineaTerProva& l : c.ter) {
        if (Esito e = esegui(links, QStringLiteral("INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, TimeOut) "
                                                   "VALUES ('TER', ?, ?, 0, 5)"),
                             {l.descrizione, l.idSeriale});
            !e.ok())
            return e;
        for (const TerminaleProva& t : l.terminali) {
            // Same scheme as the workstation id: server 1 and terminal 3 give 103.
            const int idScheda = 100 * c.servId + t.numero;
            if (Esito e = esegui(links, QStringLiteral("INSERT INTO Schedini (IdSeriale, Descrizione, IdScheda, timeout, "
                                                       "SA0, SA1, SA2, SA3) VALUES (?, ?, ?, 5, 127, 0, 0, 1)"),
                                 {l.idSeriale, t.descrizione, idScheda});
                !e.ok())
                return e;
            // Terminals refer to panels by code only. Nothing is added to the list of panels to
            // save, so a panel named here has to be described on another line as well.
            for (int16_t p : t.pannelli)
                if (Esito e = esegui(links, QStringLiteral("INSERT INTO terminals (ServId, codperiferica, idscheda) VALUES (?, ?, ?)"),
                                     {c.servId, p, idScheda});
                    !e.ok())
                    return e;
        }
    }

    // A panel-family or PAD line: its Config row, its port, and a station row (with IndPAD) and
    // a Controls row per panel.
    auto lineaConIndirizzi = [&](const auto& l, const QString& tipo) -> Esito {
        const int16_t porta = l.porta ? l.porta : l.idSeriale;
        if (Esito e = esegui(links,
                             QStringLiteral("INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, "
                                            "StopBit, TimeOut) VALUES (?, ?, ?, ?, '9600', 'n', '8', '1', 5)"),
                             {tipo, l.descrizione, l.idSeriale, porta});
            !e.ok())
            return e;
        if (Esito e = impostazione(QStringLiteral("PortaSeriale%1").arg(porta), l.dispositivo); !e.ok()) return e;
        for (const auto& s : l.stazioni) {
            if (Esito e = esegui(links, QStringLiteral("INSERT INTO Schedini (IdSeriale, Descrizione, IdScheda, IndPAD, timeout) "
                                                       "VALUES (?, ?, ?, ?, 5)"),
                                 {l.idSeriale, s.pannello.descrizione, s.idScheda, s.indirizzo});
                !e.ok())
                return e;
            if (Esito e = controllo(s.pannello.codice, l.idSeriale, s.idScheda); !e.ok()) return e;
            // Stations of these lines feed the same list as the receiver and TCP lines, so their
            // panels are saved in the common final loop.
            pannelli << s.pannello;
        }
        return {};
    };
    for (const LineaTalvaneProva& l : c.talvane)
        if (Esito e = lineaConIndirizzi(l, QStringLiteral("TLV")); !e.ok()) return e;
    for (const LineaPADProva& l : c.pad)
        if (Esito e = lineaConIndirizzi(l, QStringLiteral("PAD")); !e.ok()) return e;
    // With no texts given, PAD.MDB is not opened at all.
    if (!c.testiPAD.isEmpty()) {
        Database pad;
        if (Esito e = pad.apri(dir.filePath(MessaggiServizioPAD::NomeFile), Durata::CartellaDati); !e.ok())
            return fallito(QStringLiteral("opening PAD.MDB"), e);
        for (const QByteArray& t : c.testiPAD)
            if (Esito e = esegui(pad, QStringLiteral("INSERT INTO MessaggiPAD (MessaggioPAD) VALUES (?)"),
                                 {t.isNull() ? QVariant() : QVariant(QString::fromLatin1(t))});
                !e.ok())
                return e;
    }

    // A line id of 0 means no relay line. The relay cards below are written independently of it.
    if (c.lineaRelay) {
        if (Esito e = esegui(links, QStringLiteral("INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, TimeOut) "
                                                   "VALUES ('REL', 'Relay', ?, 0, 5)"),
                             {c.lineaRelay});
            !e.ok())
            return e;
    }
    if (!c.schedeRelay.isEmpty()) {
        Database relay;
        if (Esito e = relay.apri(dir.filePath(QStringLiteral("Relay.MDB")), Durata::CartellaConfigurazione); !e.ok())
            return fallito(QStringLiteral("opening Relay.MDB"), e);
        for (const SchedaRelayProva& s : c.schedeRelay) {
            if (Esito e = esegui(relay, QStringLiteral("INSERT INTO Relvo (idrelvo, Tipo, AddrLed, Irq, Card_Index) VALUES (?, ?, ?, ?, ?)"),
                                 {s.idrelvo, s.tipo, s.AddrLed, s.irq, s.cardIndex});
                !e.ok())
                return e;
            for (const RelayProva& r : s.relay) {
                const QVariant nome = r.descrizione.isEmpty() ? QVariant() : QVariant(r.descrizione);
                // The relay mode is derived from two fields. With secondi = 5 and no blinking,
                // TLed is -1, SLed 5, BLed 0 and FLed 0. With neither, FLed is -1 and SLed takes
                // the filler value 10. A relay both timed and blinking gets TLed and BLed at -1.
                if (Esito e = esegui(relay,
                                     QStringLiteral("INSERT INTO Relays (idrelvo, NumRelay, abilitato, TLed, SLed, BLed, FLed, "
                                                    "DisAuto, Descrizione) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                     {s.idrelvo, r.numero, r.abilitato ? -1 : 0, r.secondi > 0 ? -1 : 0,
                                      r.secondi > 0 ? r.secondi : 10, r.lampeggio ? -1 : 0,
                                      r.secondi > 0 || r.lampeggio ? 0 : -1, r.disAuto ? -1 : 0, nome});
                    !e.ok())
                    return e;
                for (const RegolaRelayProva& g : r.regole)
                    if (Esito e = esegui(relay,
                                         QStringLiteral("INSERT INTO Relay (idrelvo, NumRelay, TipoEvento, ServId, CodPeriferica, "
                                                        "Settore, NumSensore) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                         {s.idrelvo, r.numero, g.tipoEvento, c.servId, g.codPeriferica, g.settore, g.numSensore});
                        !e.ok())
                        return e;
            }
        }
    }

    // Writes a row for each id in the range, given or not. Ids outside the range in c.parametri
    // are never looked up, and an explicit value also overrides the two nonzero defaults.
    for (int id = 1; id <= Configurazione::NumParametri; ++id) {
        const int predefinito = id == Configurazione::ParametroEsclusioni ? 10000
                                : id == Configurazione::ParametroZoneAperte ? 60000
                                                                             : 0;
        if (Esito e = esegui(cfg, QStringLiteral("INSERT INTO Parametri (id, valore) VALUES (?, ?)"),
                             {id, c.parametri.value(id, predefinito)});
            !e.ok())
            return e;
    }
    if (Esito e = impostazione(QStringLiteral("ScostamentoPorte"), QString::number(c.scostamentoPorte)); !e.ok()) return e;
    if (Esito e = impostazione(QStringLiteral("ChiaveLinkPredefinita"), c.chiaveLink); !e.ok()) return e;
    if (Esito e = impostazione(QStringLiteral("Audio"), c.audio ? QStringLiteral("1") : QStringLiteral("0")); !e.ok())
        return e;
    // Comes after the fixed settings, so that a test can override one of them, such as Audio, by
    // using its key.
    for (auto it = c.impostazioni.cbegin(); it != c.impostazioni.cend(); ++it)
        if (Esito e = impostazione(it.key(), it.value()); !e.ok()) return e;
    // Both handles are released here because cfg.MDB is opened again by path below.
    links.chiudi();
    cfg.chiudi();

    TabellaFiltri filtri;
    DefaultFiltri(filtri);
    for (int t = 1; t <= TabellaFiltri::NumTipi; ++t) {
        // Each switch changes the defaults in one direction only: leaving allarmiApronoRicezione
        // off, or popup and stampa on, keeps the default filter rather than forcing the opposite
        // value.
        if (c.allarmiApronoRicezione) filtri.AttivaEv[size_t(t)] = 1;
        if (!c.popup) filtri.MessEv[size_t(t)] = 0;
        if (!c.stampa) filtri.StampaEv[size_t(t)] = 0;
    }
    if (Esito e = SetFiltri(filtri, Configurazione(cartella)); !e.ok()) return fallito(QStringLiteral("writing the event filters"), e);

    // The panels go into this server's panel database, made from the template.
    Impostazioni imp;
    // Must follow the last write to the settings, because the cleared panels and the panel
    // database are both given these values.
    if (Esito e = imp.carica(dir.filePath(Configurazione::NomeFile)); !e.ok()) return fallito(QStringLiteral("reading the settings"), e);
    DatabasePeriferiche db(cartella, c.servId, imp);
    db.GetPathDBServer(c.servId);
    for (const PannelloProva& pp : pannelli) {
        const SalvataggioPeriferica s = db.SavePeriferica(pannello(c.servId, pp, imp));
        if (!s.ok()) return fallito(QStringLiteral("saving panel %1").arg(pp.codice), s.esito);
    }
    return {};
}

} // namespace korb::test
