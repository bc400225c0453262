#pragma once
// clsLinkRete, the network link component: text messages between workstations (MON lines
// and the stations of TER lines) and to panels on TCP (TCP and TTV stations).
//
// Objects. A workstation has one shared object, LinkRete, built on its settings, and one
// link object per MON line and per TCP, TTV and TER station, built on the shared one. The
// shared object's operations (Configura, AnnunciaModifica, Inoltra, Chiuso, AvviaChiusura,
// FinestraDebug) act on every link of that workstation; two workstations in one process
// (tests) simply have two shared objects.
//
// Transport. One TCP connection per link, TLS 1.2 with a pre-shared key (an ECDHE-PSK
// cipher: no certificates, forward secrecy). The followed end listens on its local port: a
// TER station (the server serves its terminals) and a TCP/TTV station (the panel dials the
// workstation). The follower, a MON line, dials the peer's address at its remote port. Where
// stations share a local port (a slave server's TER stations on 1800, remote terminals of one
// ServId on 1700 + IdHi) one listener serves the port and gives each connection to the station
// whose address and identity match. Every port is offset by the setting ScostamentoPorte.
//   Identity (the PSK identity the dialling end presents, and the hint the listener gives):
//   the workstation code in four digits; a panel on a TCP/TTV station presents "P" and the
//   station's IdScheda in three digits. The dialling end checks the listener's hint against
//   the workstation it follows.
//   Key: DerivaChiaveLink of the MK passed to Apri (the station's or line's when remote, else
//   the workstation's own); an empty MK takes the setting ChiaveLinkPredefinita. A link whose
//   key text is the setting's public default, from whichever source (a Null MK is read as the
//   setting, which may still hold its default), or is empty logs a warning when it is opened.
//   Refused, with a log entry, and without disturbing a link that is up: a connection from an
//   address no station of the port has, an unknown identity, a wrong key (the handshake
//   fails), bytes that are not TLS, a handshake not finished within the time-out (at most
//   UnitaMassimeHandshake units of it, at least a second). The same refusal repeated by a peer
//   that keeps dialling is logged once a minute.
//   A flood of connections from a configured address is bounded: a port holds at most
//   MassimoHandshakePorta handshakes under way, at most MassimoHandshakeIndirizzo of them from
//   one address, and a connection that would leave the process fewer than RiservaDescrittori
//   free file descriptors is refused, so that the events database, the log and the other
//   files keep theirs. A port whose accept fails (no descriptor left) accepts again a second
//   later.
//
// Frames (TramaRete.h): messages, heartbeats and the closing notice. An end that has sent
// nothing for a third of the time-out sends a heartbeat; an end that has received nothing for
// the whole time-out counts the link as lost. The time-out is the one given to Apri, in
// seconds (ImpostaUnitaTimeOut changes the unit for tests). A frame that breaks the framing
// (longer than 64 KiB, an unknown type, a truncated frame at the end of a connection or
// before a silence) drops the connection with a log entry; messages received before it stay.
//
// Messages. Invia sends at once while the link is up and keeps the messages in order while
// it is down, to send them when it comes up. A loss report and Scollega empty what waits: the
// workstation handshake starts again on both ends. Received messages wait in order for
// LeggiMessaggio. From the wire, a service message ("Q") is refused and logged when it carries
// a code that only the component makes (107 to 112, 115, 401 to 406), when its sender fields
// are not the peer's IdHi and IdLo, or when it comes from a panel on a TCP/TTV station.
//
// Reports. The component itself puts service messages into the received ones, with the
// peer's IdHi and IdLo as sender, code, "00" and a three-digit second argument (the IdScheda
// on TCP/TTV stations, else 000), each followed by its log-line report:
//   link lost: MON 107 then 402, TER 108 then 403, TCP/TTV 109 then 401
//   link back: MON 110 then 405, TER 111 then 406, TCP/TTV 112 then 404
//   the followed end closed the link (its closing notice, on a MON line): 115 then 402.
// A loss is reported once for a link that was up; its return once, when the link comes up
// again after a reported loss. A link that never came up reports nothing. Scollega and
// Ferma make no report of their own. After a closing notice a MON line drops what it is
// given to send until the link is up again (or Collega): those would be answers to a peer
// that has left, and reaching its next run they would upset the new handshake.
//
// Lists. InizioLista, VoceLista and FineLista send "L091", "L092" + ServId (2) + CodPeriferica
// (3) + stamp (13) and "L093", and the object remembers the panels of its last list:
// AnnunciaModifica sends "L094" + ServId + CodPeriferica + stamp to every station whose list
// holds the panel, and Inoltra sends a text to every such station that is up (a station that
// is down asks for the states again after its handshake).
//
// Every call returns at once: the component runs in the event loop of the one UI thread.
#include "platform/Esito.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QSslConfiguration;
class QWidget;

namespace korb {

class Impostazioni;

namespace rete {
class Rete;
class Collegamento;
} // namespace rete

// The two TCP ports of a link as the port tables give them, before ScostamentoPorte. The
// dialling end uses `remota`, the listening end `locale`; the two ends of a link name the same
// two ports in swapped order.
struct PorteLink {
    int16_t locale = 0;
    int16_t remota = 0;
    bool operator==(const PorteLink&) const = default;
};

// What chooses the ports of a link.
struct DatiPorteLink {
    QString tipo;            // "TCP", "TTV", "TER" or "MON"
    bool remoto = false;     // Remoto of the TER station or of the MON line
    int16_t ruolo = 0;       // this workstation's tipoWKS
    int16_t propriIdHi = 0;  // this workstation's ServId
    int16_t propriIdLo = 0;  // this workstation's number
    int16_t idHi = 0;        // the TER station's or the MON line's IdHi
    int16_t idLo = 0;        // and IdLo
    int16_t idScheda = 0;    // the TCP/TTV station's IdScheda (its porta)
};

// Nothing for an unknown kind.
std::optional<PorteLink> CalcolaPorteLink(const DatiPorteLink& d);

// The pre-shared key of a link from its MK (PBKDF2-SHA256, 32 bytes). Both ends derive it.
QByteArray DerivaChiaveLink(const QString& MK);
// The TLS settings of a link end: TLS 1.2 only, the ECDHE-PSK ciphers, no certificates.
QSslConfiguration ConfigurazioneTlsLink();
// Identities: a workstation's code in four digits; a panel station's "P" + IdScheda.
QByteArray IdentitaPostazione(int codice);
QByteArray IdentitaStazionePannello(int idScheda);

class clsLinkRete {
public:
    // Bounds on connections still in their TLS handshake (see the header comment).
    static constexpr int MassimoHandshakePorta = 16;
    static constexpr int MassimoHandshakeIndirizzo = 4;
    static constexpr int UnitaMassimeHandshake = 10;   // units of the time-out: 10 s
    static constexpr int RiservaDescrittori = 32;

    // The shared object of a workstation (LinkRete), on its platform settings
    // (ScostamentoPorte, ChiaveLinkPredefinita, read now).
    explicit clsLinkRete(const Impostazioni& impostazioni);
    // A link object of one MON line or one TCP, TTV or TER station of that workstation.
    explicit clsLinkRete(clsLinkRete& condiviso);
    ~clsLinkRete();
    clsLinkRete(const clsLinkRete&) = delete;
    clsLinkRete& operator=(const clsLinkRete&) = delete;

    // --- Every link object.

    // Configures the link and starts listening or dialling. Kind "TCP", "TTV", "TER" or
    // "MON"; ports as CalcolaPorteLink gives them; the peer's address ("a.b.c.d"); the line;
    // the TER station's or MON line's IdHi and IdLo (0, 0 on TCP/TTV); the time-out in seconds
    // (below 1 counts as 1); `livello` and `conferma` are kept; MK the key text. Values that do
    // not fit (a kind, an address, ids above 99, a port beyond 65535 with the offset) are
    // refused with a log entry and leave the object unopened. Opening again starts over.
    Esito Apri(const QString& tipo, int16_t portaLocale, int16_t portaRemota, const QString& indirizzo,
               int16_t linea, int16_t idHi, int16_t idLo, int16_t timeOut, int16_t livello,
               int16_t conferma, const QString& MK);
    // Sets the identity (0, 0 on MON and TER; CodPeriferica and IdScheda on TCP/TTV) and
    // arms a link that is stopped or down; a link that is up stays up, with no report.
    void Collega(int16_t codPeriferica, int16_t idScheda);
    // Stops a TCP/TTV station: the connection is closed, what waits is dropped, nothing is
    // accepted or reported until Collega.
    void Ferma();
    // Drops the connection and what waits to be sent; the link stays armed (the follower
    // dials again after a pause, the listener takes the next connection).
    void Scollega();
    void ImpostaSlot(int16_t slot, const QByteArray& codEprom);   // kept, shown in the window
    void ImpostaTipo(const QString& tipo);                        // kept, shown in the window
    // One message (1 to 65535 bytes), in order. True when the link took it: sent, or kept to
    // be sent once the link is up. False when it did not: the object is not open (logged
    // once), the message does not fit (logged), the station is stopped, the workstation is
    // closing, a MON line's peer has closed the link, or the write failed.
    bool Invia(const QByteArray& messaggio);
    // Whether Invia would take a message now (open, not stopped, not closing or closed by the
    // peer), whether the link is up or not yet.
    bool AccettaMessaggi() const;
    bool MessaggioPresente() const;
    // The oldest received message, "" when none.
    QByteArray LeggiMessaggio();
    void InizioLista();
    // ServId 0..99, CodPeriferica 0..999, a stamp of 13 bytes; anything else is refused with a
    // log entry and neither sent nor remembered.
    void VoceLista(int16_t servId, int16_t codPeriferica, const QByteArray& timbro);
    void FineLista();

    // Whether the connection is up (for the connected-stations window and the tests).
    bool Collegato() const;
    // Connections accepted by the workstation's listeners and still in their handshake.
    int HandshakeInCorso() const;

    // --- Every link of the workstation (the shared object; on a link object the same).

    // This workstation's code (its identity on the links) and parameters 13, 9, 14, 15, 16,
    // which are kept and shown.
    void Configura(int16_t codicePostazione, int16_t p13, int16_t p9, int16_t p14, int16_t p15, int16_t p16);
    void AnnunciaModifica(int16_t servId, int16_t codPeriferica, const QByteArray& timbro);
    void Inoltra(int16_t servId, int16_t codPeriferica, const QByteArray& testo);
    // True when no connection and no listener is left.
    bool Chiuso() const;
    // The deferred exit: each link that is up sends its closing notice and closes; nothing is
    // listened for, dialled or sent any more.
    void AvviaChiusura();
    // Shows the window listing the links and their state, with a trace of the traffic in
    // which passwords are masked; the window stays owned by the component.
    QWidget* FinestraDebug();

    // Test hooks: the length of one unit of the time-out (1000 ms), and the address the
    // listeners bind (any; the tests bind the loopback address only).
    void ImpostaUnitaTimeOut(int ms);
    void ImpostaIndirizzoAscolto(const QHostAddress& indirizzo);

private:
    std::shared_ptr<rete::Rete> rete_;
    std::unique_ptr<rete::Collegamento> link_;
};

} // namespace korb
