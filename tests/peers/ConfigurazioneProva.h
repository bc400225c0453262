#pragma once
// A whole workstation configuration for tests, the demo and the benchmarks, described as data
// and written into a folder by one call: a new installation (the set-up tool's empty
// databases), then this server's workstation row, its receiver-bus and interface-bus lines
// with the boards they poll, its TCP lines with their stations, its TER lines with their
// terminals, its relay line with the I/O cards and their relays, the panels bound to them
// with their zones, the parameters, the event filters and the platform settings (serial port
// devices, port offset, link key, audio).
//
// No operator is defined, so nobody ("0000") holds every right, and by default every event
// type raises the reception window. The program itself never writes a configuration: only
// the callers of this writer do.
//
//   ConfigurazioneProva c;
//   c.ricevitori.push_back({1, pty.dispositivo(), {{3, {7, 0, 8, "Banca centrale"}}}});
//   c.scostamentoPorte = test::ScostamentoLibero({1012});
//   c.tcp.push_back({2, {{12, {23, 0, 8, "Filiale nord"}}}});
//   ScriviConfigurazione(c, cartella);   // the folder is the program's current folder
//
// Numbers follow the tables: a line is `IDseriale`, a board or station `IdScheda`, a panel
// `CodPeriferica` of server `servId`. Lines are written receiver-bus lines first, then TCP
// and TTV lines, then TER lines, then panel-family lines, then PAD lines, each list in its order; a line's
// run-time index (GetKeyPAD's line) is its place in that order, 1-based. A TCP station listens
// on 1000 + IdScheda + scostamentoPorte and accepts its panel from 127.0.0.1; a TER station of
// a local terminal on 1500 + its number + scostamentoPorte, and accepts that terminal from
// 127.0.0.1.
#include "platform/Esito.h"

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>

namespace korb::test {

// A panel and its zones. Kind 0 is a plain panel, 1 and 2 panels with sectors: their zones
// 1..zone are the panel's own zone list. A sector panel has sectors 1..settori active (at
// least sector 1, the one its zones are in), each a key of its own, subunit = sector
// (GetKeyPAD(line, board, 1)); the other kinds' key is subunit 0. Kinds with slots (3: seven
// slots) carry their zones on the direct lines of their slots, eight per slot, slot 1 first
// (zone n: slot (n-1)/8+1, line (n-1)%8+1).
struct PannelloProva {
    int16_t codice = 0;           // CodPeriferica
    int16_t tipo = 0;             // panel kind
    int16_t zone = 8;             // zones 1..zone, each "Zona <n>", sensor type 0
    QString descrizione;          // empty: the panel's default name
    bool richiestoAck = false;    // every zone asks for acknowledgement of its alarms
    int16_t settori = 1;          // kinds 1 and 2: sectors 1..settori active (at least 1)
    // Kinds with slots: above 0, slot 2 is a slot with lines whose line 2 holds module 1 with
    // sensors 1..sensoriModulo, each "Sensore <n>".
    int16_t sensoriModulo = 0;
};

// A board on a receiver-bus line and the panel behind it.
struct SchedaProva {
    int16_t idScheda = 0;         // board address 1..31, as the line polls it
    PannelloProva pannello;
};

// A receiver-bus ("PAL") or interface-bus ("SCH") line: serial port `porta` (default the
// line's own number) mapped to `dispositivo` through PortaSeriale<porta>, 9600,n,8,1.
struct LineaRicevitoreProva {
    int16_t idSeriale = 0;
    QString dispositivo;          // e.g. a pseudo-terminal's slave
    QList<SchedaProva> schede;
    QString descrizione = QStringLiteral("Ricevitore");
    int16_t porta = 0;            // 0: the same as idSeriale
    QString tipo = QStringLiteral("PAL");   // or "SCH"
};

// A TCP panel station and its one panel.
struct StazioneTcpProva {
    int16_t idScheda = 0;         // the station's port is 1000 + idScheda (+ the offset)
    PannelloProva pannello;
    QString descrizione;          // empty: the panel's description
};

// A line of TCP stations, or of TTV stations (`ttv`), whose panel's number is the station's
// IdScheda.
struct LineaTcpProva {
    int16_t idSeriale = 0;
    QList<StazioneTcpProva> stazioni;
    QString descrizione = QStringLiteral("Rete");
    bool ttv = false;
};

// A station of a panel-family line: the panel at bus address `indirizzo`.
struct StazioneTalvaneProva {
    int16_t idScheda = 0;
    QString indirizzo;            // IndPAD
    PannelloProva pannello;
};

// A panel-family ("TLV") line: serial port `porta` (default the line's own number) mapped to
// `dispositivo`, spoken by the panel-family component.
struct LineaTalvaneProva {
    int16_t idSeriale = 0;
    QString dispositivo;
    QList<StazioneTalvaneProva> stazioni;
    QString descrizione = QStringLiteral("Talvane");
    int16_t porta = 0;
};

// A station of a PAD line: the panel with board code `idScheda`, called at X.25 address
// `indirizzo` (IndPAD; empty: the station has none).
struct StazionePADProva {
    int16_t idScheda = 0;
    QString indirizzo;
    PannelloProva pannello;
};

// A PAD line: serial port `porta` (default the line's own number) mapped to `dispositivo`,
// 9600,n,8,1, wired to an X.28 PAD (tests/peers/PADSimulato).
struct LineaPADProva {
    int16_t idSeriale = 0;
    QString dispositivo;
    QList<StazionePADProva> stazioni;
    QString descrizione = QStringLiteral("PAD");
    int16_t porta = 0;
};

// 28 service-signal texts of a PAD, signal 1 first: blanks and capitals only, as the framer
// collects them. Signal 2 "COM" (connected), 4 "CLR CONF", 5 "CLR DTE", 8 "RING",
// 11 "ERR", 17 "NP", 20 "OCC", 23 "DER".
QList<QByteArray> TestiPADProva();

// An automatic rule of a relay: the event type of a panel of this server (sector and sensor
// 0: any).
struct RegolaRelayProva {
    int16_t tipoEvento = 0;
    int16_t codPeriferica = 0;
    int16_t settore = 0;
    int16_t numSensore = 0;
};

// A configured relay of a card (a row of table Relays) with its rules. The mode is steady
// unless `secondi` (timed) or `lampeggio` is set.
struct RelayProva {
    int16_t numero = 1;
    QString descrizione;          // empty: Null, the relay's default name
    bool abilitato = true;
    int32_t secondi = 0;          // above 0: timed, for that many seconds
    bool lampeggio = false;
    bool disAuto = false;
    QList<RegolaRelayProva> regole;
};

// An I/O card (a row of table Relvo of Relay.MDB): type 1, 2 or 3 (24, 48, 144 relays).
struct SchedaRelayProva {
    int16_t idrelvo = 1;
    int16_t tipo = 1;
    QString AddrLed = QStringLiteral("&H300");
    int32_t irq = 5;
    int32_t cardIndex = 0;
    QList<RelayProva> relay;
};

// A local terminal of this server on a TER line: workstation `numero` of the same server, at
// 127.0.0.1 (its station's IdScheda is 100 * servId + numero, from which the line service
// takes the terminal's ids), with the panels assigned to it (CodPeriferica of this server's
// panels, written to `terminals` in this order). The link key is the site's (chiaveLink).
struct TerminaleProva {
    int16_t numero = 0;
    QString descrizione = QStringLiteral("Terminale");
    QList<int16_t> pannelli;
};

struct LineaTerProva {
    int16_t idSeriale = 0;
    QList<TerminaleProva> terminali;
    QString descrizione = QStringLiteral("Terminali");
};

struct ConfigurazioneProva {
    // The workstation: IdWKS = 100 * servId + numero, role tipoWKS (1 a server).
    int16_t servId = 1;
    int16_t numero = 2;
    int16_t tipoWKS = 1;
    QString descrizione = QStringLiteral("Centrale operativa");

    QList<LineaRicevitoreProva> ricevitori;
    QList<LineaTcpProva> tcp;
    QList<LineaTerProva> ter;
    QList<LineaTalvaneProva> talvane;   // written after the TER lines
    QList<LineaPADProva> pad;           // written after the panel-family lines
    // The rows of PAD.MDB's MessaggiPAD in the data folder (this folder), signal 1 first; a
    // null text is a Null row. Empty: the table stays empty.
    QList<QByteArray> testiPAD;

    // A relay ("REL") line, written after the other lines when `lineaRelay` is not 0, and the
    // I/O cards with their relays and rules.
    int16_t lineaRelay = 0;       // its IDseriale
    QList<SchedaRelayProva> schedeRelay;

    // Parameters 1..18 of cfg.MDB; those not given are written with their defaults (0; 11 and
    // 12: 10000 and 60000). 1 is the receiver-bus tick (ms), 8 the main tick (ms, 0 stops it).
    QMap<int, int> parametri{{1, 20}};

    // The event filters: the defaults (beep, pop-up, printed line, no view), and with
    // `allarmiApronoRicezione` every event type raises the reception window's list view.
    bool allarmiApronoRicezione = true;
    bool popup = true;            // false: no event pop-up for any type
    bool stampa = true;           // false: no printed line for any type

    // Platform settings (table Impostazioni of cfg.MDB).
    int scostamentoPorte = 0;                                            // ScostamentoPorte
    QString chiaveLink = QStringLiteral("chiave della centrale di prova");   // ChiaveLinkPredefinita
    bool audio = false;                                                  // Audio
    QMap<QString, QString> impostazioni;   // any other key, written last (overrides the above)
};

// The TCP port a station of `c` listens on.
int PortaStazione(const ConfigurazioneProva& c, int16_t idScheda);
// The TCP port the TER station of terminal `numero` of `c` listens on (its MON line dials it).
int PortaTerminale(const ConfigurazioneProva& c, int16_t numero);

// Writes `c` into `cartella` (created when missing), which must not hold the databases yet.
// Stops at the first failure and returns it, naming the file and the step.
Esito ScriviConfigurazione(const ConfigurazioneProva& c, const QString& cartella);

} // namespace korb::test
