/*
 * Keeps encrypted TCP links to panel stations and other workstations, authenticated by pre-shared
 * keys, and turns their frames into queued messages. A group of facades shares one network state
 * holding listeners, handshakes under way, derived keys and the trace, while each facade owns one
 * link that either listens or dials. Opening a link configures and arms it; a finished handshake
 * brings it up, flushes what waited to be sent, and arriving messages queue until the program
 * reads them. A periodic tick sends heartbeats, detects silence and retries. Losses and returns
 * reach the program as messages in that same queue. Sockets and ticks depend on a running Qt event
 * loop.
 */
#include "platform/LinkRete.h"

#include "platform/FinestraDebugLink.h"
#include "platform/Impostazioni.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/Orologio.h"
#include "platform/TramaRete.h"

#include <QHash>
#include <QPasswordDigestor>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>
#include <QTcpServer>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>

namespace korb {

namespace {

// Upper bound of the trace kept for the debug window; annota drops the oldest lines beyond it.
constexpr int RigheTraccia = 400;

void registra(const QString& testo, int32_t numero = 0) { Log::istanza().Scrivi(0, 0, numero, testo); }

int64_t adesso() { return Orologio::sistema().millisecondi(); }

QString leggibile(QByteArrayView b, int massimo = 80) { return Leggibile(b, massimo); }

// A message as the trace shows it: the password of a login (code 141, after the operator
// code) never appears.
QString mascherato(const QByteArray& m) {
    // The code sits at offsets 5 to 7 and the operator code ends at offset 16, so the cut at 17
    // keeps the header and the operator. A message of 17 bytes or fewer carries nothing after the
    // operator code and is shown whole.
    if (m.startsWith('Q') && m.mid(5, 3) == "141" && m.size() > 17) return leggibile(m.left(17)) + QStringLiteral("****");
    return leggibile(m);
}

bool stessoIndirizzo(const QHostAddress& a, const QHostAddress& b) {
    // Tolerant, because a listener on both IP families reports an IPv4 peer in its IPv6-mapped
    // form; a strict comparison would refuse a station configured with the plain IPv4 address.
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

// How many more descriptors this process may open: the numbers below its soft limit that no
// open descriptor holds (those open are listed in /proc/self/fd). Where they cannot be listed,
// the lowest-first rule still bounds it: every number below the one just accepted is taken.
int descrittoriLiberi(qintptr accettato) {
    rlimit r{};
    // No limit to respect, or none that can be read: INT_MAX makes the caller's reserve test pass.
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return INT_MAX;
    const int64_t limite = std::min<int64_t>(int64_t(r.rlim_cur), INT_MAX);
    // A lower bound: with descriptor 9 just accepted, numbers 0 to 9 are in use, so at least 10
    // are taken and a limit of 1024 leaves at most 1014.
    int64_t presi = int64_t(accettato) + 1;
    if (DIR* d = opendir("/proc/self/fd")) {
        const int proprio = dirfd(d);
        int64_t contati = 0;
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const long n = std::strtol(e->d_name, nullptr, 10);
            // The descriptor opened for this listing is closed again below, so it is not counted.
            // Numbers at or above the soft limit, possible if the limit was lowered later, take no
            // room under it.
            if (n != proprio && n < limite) ++contati;
        }
        closedir(d);
        presi = std::max(presi, contati);
    } else if (errno == EMFILE || errno == ENFILE) {
        // The listing itself failed for want of a descriptor, so there is certainly none to spare.
        // Other failures, such as a missing /proc, fall back on the lower bound.
        return 0;
    }
    return int(std::max<int64_t>(0, limite - presi));
}

// Both ends derive the key from the text on their own, so salt, 4096 rounds, hash and the 32-byte
// length must be identical on both sides: changing one of them makes handshakes with unchanged
// peers fail. The rounds make it slow on purpose, which is why Rete::chiave keeps the results.
QByteArray chiaveDa(const QString& testo) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, testo.toUtf8(),
                                              QByteArrayLiteral("K-orb link key"), 4096, 32);
}

} // namespace

// Gives the local and remote port of a line so that the two ends mirror each other. For instance a
// remote TER with idHi 3 and propriIdHi 5 gets 1703 and 1605, while the MON facing it, with idHi 5
// and propriIdHi 3, gets 1605 and 1703. An unknown kind gives nullopt. The offset from the
// settings is not included; the link adds it later.
std::optional<PorteLink> CalcolaPorteLink(const DatiPorteLink& d) {
    const QString tipo = d.tipo.trimmed().toUpper();
    auto porte = [](int locale, int remota) { return PorteLink{int16_t(locale), int16_t(remota)}; };
    // The same number on both sides, 1007 for idScheda 7. Collegamento::schedaPannello undoes this
    // sum when no panel id has been given, so the base of 1000 must stay equal in both places.
    if (tipo == QLatin1String("TCP") || tipo == QLatin1String("TTV")) return porte(1000 + d.idScheda, 1000 + d.idScheda);
    if (tipo == QLatin1String("TER")) {
        if (d.remoto) return porte(1700 + d.idHi, 1600 + d.propriIdHi);
        if (d.ruolo == 2) return porte(1800, 1800 + d.propriIdLo);
        // The TER side listens on a port chosen by the peer's idLo, and the MON side dials the
        // port chosen by its own: a MON with propriIdLo 4 dials 1504, where the TER whose idLo is
        // 4 listens.
        return porte(1500 + d.idLo, 1500);
    }
    if (tipo == QLatin1String("MON")) {
        if (d.remoto) return porte(1600 + d.idHi, 1700 + d.propriIdHi);
        if (d.ruolo == 1) return porte(1800 + d.idLo, 1800);
        return porte(1500, 1500 + d.propriIdLo);
    }
    return std::nullopt;
}

QByteArray DerivaChiaveLink(const QString& MK) { return chiaveDa(MK); }

// Used by both the dialling and the accepting side, which must share at least one cipher suite.
QSslConfiguration ConfigurazioneTlsLink() {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // The suites below belong to TLS 1.2. TLS 1.3 names its suites differently and handles
    // pre-shared keys in another way, so this protocol and this list have to change together.
    c.setProtocol(QSsl::TlsV1_2);
    c.setPeerVerifyMode(QSslSocket::VerifyNone);   // no certificates: the key authenticates
    c.setCaCertificates({});
    QList<QSslCipher> cifrari;
    for (const char* nome : {"ECDHE-PSK-CHACHA20-POLY1305", "ECDHE-PSK-AES256-CBC-SHA384", "ECDHE-PSK-AES128-CBC-SHA256"}) {
        const QSslCipher cifrario(QString::fromLatin1(nome));
        // A name the TLS library does not know yields a null cipher, which is skipped; the rest
        // keep their order of preference.
        if (!cifrario.isNull()) cifrari << cifrario;
    }
    c.setCiphers(cifrari);
    return c;
}

QByteArray IdentitaPostazione(int codice) { return CifreFisse(codice, 4); }

// The leading P keeps a panel station apart from a workstation with the same digits, since scegli
// compares identities as plain bytes. An id that cannot be written in three digits gives an empty
// identity instead of a lone P.
QByteArray IdentitaStazionePannello(int idScheda) {
    const QByteArray cifre = CifreFisse(idScheda, 3);
    return cifre.isEmpty() ? QByteArray() : "P" + cifre;
}

namespace rete {

class Collegamento;

// A TCP listener that hands the accepted descriptors over, so that the address is checked
// before any TLS work and every refusal can be logged.
class ServerTcp : public QTcpServer {
public:
    std::function<void(qintptr)> nuova;

protected:
    // Overriding this keeps Qt from building a plain QTcpSocket of its own; from here on the
    // descriptor belongs to whoever `nuova` calls.
    void incomingConnection(qintptr descrittore) override {
        if (nuova) nuova(descrittore);
    }
};

// One listening port and the links that share it. `utenti` does not own the links, which sign off
// in their destructor. `server` stays null after a failed listen, and the entry survives so that a
// later attempt can fill it.
struct Ascoltatore {
    std::unique_ptr<ServerTcp> server;
    std::vector<Collegamento*> utenti;
    bool avvisato = false;   // a failure to listen is logged once until it works again
};

// A connection accepted and still in its TLS handshake.
struct Handshake {
    int porta = 0;
    QHostAddress da;
};

// The state shared by the links of one group. Links register themselves here by raw pointer and
// hold a reference back, so this object must outlive them. Sockets in their handshake are children
// of `contesto`; once adopted they move to the link's own context.
class Rete {
public:
    explicit Rete(const Impostazioni& impostazioni)
        : scostamento(impostazioni.ScostamentoPorte()), chiavePredefinita(impostazioni.ChiaveLinkPredefinita()) {}
    ~Rete() {
        // The window calls back into contenuto and the listeners call accetta, so both go before
        // the members those functions use are destroyed.
        finestra.reset();
        ascoltatori.clear();
    }

    void annota(const QString& riga) {
        righe.push_back(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + riga);
        while (righe.size() > RigheTraccia) righe.pop_front();
    }

    // The key of an MK; `debole` tells whether anybody could know it: the public default
    // (whether it came from the MK itself, from the setting, or from the setting's default)
    // or an empty text.
    QByteArray chiave(const QString& mk, bool& debole) {
        const QString testo = mk.isEmpty() ? chiavePredefinita : mk;
        // Judged on the text really used, after the fallback, so an MK that spells out the public
        // default counts as weak too.
        debole = testo.isEmpty() || testo == Impostazioni::predefinito(QStringLiteral("ChiaveLinkPredefinita"));
        auto it = chiavi.constFind(testo);
        // Derivation is deliberately slow, so it runs once per distinct text; reopening a line
        // with the same MK takes the stored key.
        if (it == chiavi.constEnd()) it = chiavi.insert(testo, chiaveDa(testo));
        return it.value();
    }

    // The same refusal, repeated by a peer that keeps dialling, is logged once a minute.
    bool daRegistrare(const QString& rifiuto) {
        const int64_t ora = adesso();
        // Keeps the table bounded when refusals vary endlessly, as with changing addresses.
        // Emptying it costs at most a few repeated log entries within their minute.
        if (rifiutiRecenti.size() > 1000) rifiutiRecenti.clear();
        auto it = rifiutiRecenti.find(rifiuto);
        if (it != rifiutiRecenti.end() && ora - it.value() < 60000) return false;
        // The time is stored only when the text is logged, so suppressed repeats do not prolong
        // the silence: logged at 0, a text is held back at 59,999 ms and logged again at 60,000.
        rifiutiRecenti.insert(rifiuto, ora);
        return true;
    }

    void iscrivi(Collegamento* c);
    void disiscrivi(Collegamento* c);
    bool inAscolto(const Collegamento* c) const;
    bool apri(int porta, Ascoltatore& a);
    void accetta(int porta, qintptr descrittore);
    Collegamento* scegli(int porta, const QHostAddress& da, const QByteArray& identita) const;
    Collegamento* perId(quint64 id) const;
    FinestraDebugLink::Contenuto contenuto() const;
    // Counts the handshakes under way on a port, or with `da` just those coming from that address.
    int handshakeSullaPorta(int porta, const QHostAddress* da = nullptr) const {
        return int(std::count_if(inHandshake.begin(), inHandshake.end(), [&](const auto& h) {
            return h.second.porta == porta && (!da || stessoIndirizzo(h.second.da, *da));
        }));
    }

    int scostamento = 0;
    QString chiavePredefinita;
    int unitaMs = 1000;
    QHostAddress indirizzoAscolto = QHostAddress::Any;
    int codice = -1;            // this workstation's code, once Configura gave it
    // Stored by Configura and read here only for the first trace line of the debug window.
    int16_t parametri[5] = {};  // 13, 9, 14, 15, 16
    bool chiusura = false;
    bool avvisoTls = false;

    std::vector<Collegamento*> collegamenti;
    std::map<int, Ascoltatore> ascoltatori;   // by the port listened on (offset included)
    // Accepted sockets not yet adopted or refused. The map does not own them, so whoever removes
    // an entry must also hand over or delete the socket.
    std::map<QSslSocket*, Handshake> inHandshake;
    std::deque<QString> righe;
    QHash<QString, QByteArray> chiavi;
    QHash<QString, int64_t> rifiutiRecenti;
    std::unique_ptr<FinestraDebugLink> finestra;
    QObject contesto;
    // Ids are not reused, so a handshake can remember a link by number and find out later that it
    // no longer exists, which a pointer could not tell.
    quint64 prossimoId = 1;
};

enum class Ruolo { Ascolta, Chiama };

// One link as a state machine: not configured, waiting (listening or dialling), up, stopped, or
// closed by the peer. `socket` is the current connection or attempt, and `su` is true just while
// that connection is usable. Handlers compare their socket with `socket`, so late signals from a
// replaced connection have no effect. Replaced connections that still have data to flush wait in
// `inChiusura`.
class Collegamento {
public:
    explicit Collegamento(Rete& r) : rete(r), id(r.prossimoId++) {
        rete.collegamenti.push_back(this);
        QObject::connect(&timer, &QTimer::timeout, &contesto, [this] { sorveglia(); });
    }
    ~Collegamento() {
        timer.stop();
        // Sockets are aborted while the members their handlers use still exist, then the link
        // leaves the shared lists so that no listener or broadcast can reach it.
        chiudiTutto();
        rete.disiscrivi(this);
        std::erase(rete.collegamenti, this);
    }

    // --- Timing, from the time-out.
    int64_t perdita() const { return int64_t(timeOut) * rete.unitaMs; }
    // A third of the time-out, so that one late or delayed heartbeat does not by itself make the
    // peer give the link up, provided both ends use the same time-out.
    int64_t battito() const { return std::max<int64_t>(1, perdita() / 3); }
    int64_t ritardo() const { return std::clamp<int64_t>(perdita() / 2, 20, 2000); }
    // A handshake gets the time-out, at most UnitaMassimeHandshake units (a connection that
    // never finishes holds its slot no longer than that), at least a second.
    int64_t limiteHandshake() const {
        return std::max<int64_t>(std::min<int64_t>(perdita(), int64_t(clsLinkRete::UnitaMassimeHandshake) * rete.unitaMs), 1000);
    }
    int64_t limiteChiusura() const { return std::clamp<int64_t>(perdita(), 200, 2000); }
    int passo() const { return int(std::clamp<int64_t>(perdita() / 10, 10, 500)); }

    int portaAscolto() const { return portaLocale + rete.scostamento; }
    int portaChiamata() const { return portaRemota + rete.scostamento; }
    bool pannello() const { return tipo == QLatin1String("TCP") || tipo == QLatin1String("TTV"); }
    // Before Collega has given a panel id, the id is recovered from the local port: 1007 gives 7.
    int schedaPannello() const { return idScheda >= 0 ? idScheda : portaLocale - 1000; }
    QByteArray identitaAttesa() const {
        // Ids 3 and 7 make code 307. Both are held to 0..99 by apri, so the result fits the four
        // digits of a workstation code.
        return pannello() ? IdentitaStazionePannello(schedaPannello()) : IdentitaPostazione(idHi * 100 + idLo);
    }
    // Checked when subscribing, when choosing a link for a peer and again when the handshake ends,
    // because the link may be stopped or reopened in between.
    bool accoglie() const { return configurato && ruolo == Ruolo::Ascolta && !fermato && !rete.chiusura; }
    QString descrizione() const {
        return QStringLiteral("%1 line %2 port %3").arg(tipo).arg(linea).arg(ruolo == Ruolo::Ascolta ? portaAscolto() : portaChiamata());
    }

    Esito apri(const QString& t, int16_t pl, int16_t pr, const QString& ind, int16_t lin, int16_t hi, int16_t lo,
               int16_t to, int16_t liv, int16_t conf, const QString& MK) {
        // The old connection and subscription are given up before the new settings are checked, so
        // a refused Apri leaves the link closed and unconfigured instead of running with its
        // previous settings. Messages already received stay readable.
        chiudiTutto();
        rete.disiscrivi(this);
        configurato = false;
        timer.stop();
        const QString k = t.trimmed().toUpper();
        auto rifiuta = [&](const QString& perche) {
            const QString testo = QStringLiteral("clsLinkRete.Apri: %1 line %2: %3").arg(k).arg(lin).arg(perche);
            registra(testo);
            return Esito::errore(codici::ImpostazioniNonValide, testo);
        };
        if (k != QLatin1String("TCP") && k != QLatin1String("TTV") && k != QLatin1String("TER") && k != QLatin1String("MON"))
            return rifiuta(QStringLiteral("unknown kind"));
        QHostAddress a;
        // The address is dialled or compared with that of incoming peers, so it must name one
        // host: wildcards and broadcast cannot match a peer.
        if (!a.setAddress(ind.trimmed()) || a.isNull() || a == QHostAddress(QHostAddress::Broadcast) ||
            a == QHostAddress(QHostAddress::AnyIPv4) || a == QHostAddress(QHostAddress::Any))
            return rifiuta(QStringLiteral("address \"%1\" not usable").arg(ind.left(40)));
        if (hi < 0 || hi > 99 || lo < 0 || lo > 99) return rifiuta(QStringLiteral("ids %1 and %2 out of 0..99").arg(hi).arg(lo));
        // MON is the kind that dials; the other three listen. Just the port that the role really
        // uses gets the offset and the range check; the other is kept for display.
        const bool ascolta = k != QLatin1String("MON");
        const int porta = (ascolta ? pl : pr) + rete.scostamento;
        if (porta < 1 || porta > 65535) return rifiuta(QStringLiteral("port %1 out of range").arg(porta));

        tipo = k;
        ruolo = ascolta ? Ruolo::Ascolta : Ruolo::Chiama;
        portaLocale = pl;
        portaRemota = pr;
        indirizzo = a;
        linea = lin;
        idHi = hi;
        idLo = lo;
        // At least one unit, since the heartbeat, retry and silence intervals are all derived from
        // it.
        timeOut = std::max<int16_t>(to, 1);
        livello = liv;
        conferma = conf;
        chiave = rete.chiave(MK, chiaveDebole);
        configurato = true;
        fermato = false;
        chiusoDalPeer = false;
        perditaSegnalata = false;
        avvisoNonAperto = false;
        // Messages queued under the previous settings must not reach a different peer.
        inAttesa.clear();
        if (chiaveDebole)
            registra(QStringLiteral("clsLinkRete: %1 uses the default link key, which is public, or an empty one: "
                                    "set a key of your own (ChiaveLinkPredefinita, or the MK of the line and workstation)")
                         .arg(descrizione()));
        if (!QSslSocket::supportsSsl()) {
            if (!rete.avvisoTls) registra(QStringLiteral("clsLinkRete: TLS is not available on this system: the links stay down"));
            rete.avvisoTls = true;
            return Esito::errore(codici::PortaNonDisponibile, QStringLiteral("TLS not available"));
        }
        rete.annota(QStringLiteral("%1 opened, peer %2").arg(descrizione(), indirizzo.toString()));
        arma();
        return {};
    }

    void arma() {
        // `configurato` has to be set before this call, otherwise nothing starts.
        if (!configurato || fermato || rete.chiusura) return;
        prossimaChiamata = adesso();
        if (ruolo == Ruolo::Ascolta) rete.iscrivi(this);
        timer.start(passo());
        // The first round runs as soon as the event loop is free, so a dialler does not wait a
        // whole tick and no connection starts inside the caller's own call.
        QTimer::singleShot(0, &contesto, [this] { sorveglia(); });
    }

    // Arms a stopped link again, or hurries one that is waiting. The panel id is stored even
    // before Apri, because it decides which identity the station must present. A link that is up,
    // or a dial already under way, is left alone.
    void collega(int16_t codPer, int16_t scheda) {
        codPeriferica = codPer;
        if (pannello()) {
            if (scheda < 0 || scheda > 999) {
                registra(QStringLiteral("clsLinkRete.Collega: IdScheda %1 out of 0..999").arg(scheda));
                return;
            }
            idScheda = scheda;
        }
        if (!configurato || rete.chiusura) return;
        // Lets Invia queue messages again after the peer closed the link, without waiting for the
        // new connection.
        chiusoDalPeer = false;
        if (fermato) {
            fermato = false;
            rete.annota(descrizione() + QStringLiteral(" armed again"));
            arma();
            return;
        }
        if (su) return;
        if (ruolo == Ruolo::Chiama) {
            // Dials at once, ignoring the retry delay.
            if (!socket) chiama();
        } else {
            rete.iscrivi(this);
        }
    }

    // Stops the link until Collega or a new Apri: the peer is told, and neither redialling nor
    // listening goes on. The timer may keep running for a while, to finish the soft close.
    void ferma() {
        if (!configurato) return;
        // Set before the connection is released: if writing the closing frame fails, perdi runs,
        // and this flag keeps it from reporting a loss that was asked for.
        fermato = true;
        inAttesa.clear();
        perditaSegnalata = false;
        chiusoDalPeer = false;
        lasciaConnessione(true);
        rete.disiscrivi(this);
        rete.annota(descrizione() + QStringLiteral(" stopped"));
    }

    // Drops the present connection but leaves the link armed, unlike ferma: a dialler tries again
    // after the retry delay and a listener keeps accepting its peer.
    void scollega() {
        if (!configurato) return;
        inAttesa.clear();
        lasciaConnessione(true);
        prossimaChiamata = adesso() + ritardo();
        rete.annota(descrizione() + QStringLiteral(" disconnected on request"));
    }

    bool accettaMessaggi() const { return configurato && !fermato && !rete.chiusura && !chiusoDalPeer; }

    // True means written to the socket or queued, not received by the peer. While the link is down
    // messages wait in order until alSu sends them; failed dials keep the queue, but the loss of a
    // link that was up empties it.
    bool invia(const QByteArray& m) {
        if (!configurato) {
            // Logged once until the next successful Apri, so a caller that keeps sending does not
            // fill the log.
            if (!avvisoNonAperto) registra(QStringLiteral("clsLinkRete.Invia: the link is not open, message dropped"));
            avvisoNonAperto = true;
            return false;
        }
        if (m.isEmpty() || m.size() > MassimoDatiTrama) {
            registra(QStringLiteral("clsLinkRete.Invia: %1: a message of %2 bytes refused (1 to %3)")
                         .arg(descrizione()).arg(m.size()).arg(MassimoDatiTrama));
            return false;
        }
        if (!accettaMessaggi()) {
            rete.annota(descrizione() + QStringLiteral(" not sent (link stopped or closed): ") + mascherato(m));
            return false;
        }
        if (!su) {
            inAttesa.push_back(m);
            return true;
        }
        if (!scrivi(TipoTrama::Messaggio, m)) return false;
        rete.annota(descrizione() + QStringLiteral(" -> ") + mascherato(m));
        return true;
    }

    // --- Connections.

    void chiama() {
        if (rete.codice < 0) {
            if (!avvisoCodice) registra(QStringLiteral("clsLinkRete: %1: this workstation's code is not set, the link waits").arg(descrizione()));
            avvisoCodice = true;
            prossimaChiamata = adesso() + ritardo();
            return;
        }
        auto* s = new QSslSocket(&contesto);
        s->setSslConfiguration(ConfigurazioneTlsLink());
        const QByteArray atteso = identitaAttesa();
        motivoRifiuto.clear();
        QObject::connect(s, &QSslSocket::preSharedKeyAuthenticationRequired, &contesto,
                         [this, s, atteso](QSslPreSharedKeyAuthenticator* a) {
                             if (s != socket) return;
                             // The listener announces its own workstation code as the hint.
                             // Checking it here stops a dial that reached the wrong workstation
                             // even if both use the same key.
                             if (a->identityHint() != atteso) {
                                 // No key: the handshake fails and the refusal is logged.
                                 motivoRifiuto = QStringLiteral("the peer presents itself as \"%1\", not %2")
                                                     .arg(leggibile(a->identityHint(), 20), QString::fromLatin1(atteso));
                                 return;
                             }
                             a->setIdentity(IdentitaPostazione(rete.codice));
                             a->setPreSharedKey(chiave);
                         });
        QObject::connect(s, &QSslSocket::encrypted, &contesto, [this, s] {
            if (s == socket) alSu();
        });
        collegaSegnali(s);
        // Assigned before connecting, because the handlers above ignore signals from a socket that
        // is not the current one.
        socket = s;
        inizioChiamata = adesso();
        s->connectToHostEncrypted(indirizzo.toString(), quint16(portaChiamata()));
    }

    // A connection accepted by the listener and authenticated for this station.
    void adotta(QSslSocket* s) {
        // Takes ownership away from the shared context, so that the sweep of unfinished handshakes
        // in AvviaChiusura does not abort an adopted connection.
        s->setParent(&contesto);
        // The old connection counts as lost, and alSu then reports the return, so the program sees
        // both: a TER link queues 108 and 403, then 111 and 406. Messages still waiting to be sent
        // are dropped with the old connection.
        if (su) perdi(QStringLiteral("a new connection from the same peer replaces this one"));
        else if (socket) chiudiSubito(std::exchange(socket, nullptr));
        socket = s;
        collegaSegnali(s);
        alSu();
    }

    void collegaSegnali(QSslSocket* s) {
        QObject::connect(s, &QSslSocket::readyRead, &contesto, [this, s] {
            // Bytes that arrive before the link is up stay in the socket, and alSu reads them.
            if (s == socket && su) leggi();
        });
        QObject::connect(s, &QAbstractSocket::errorOccurred, &contesto, [this, s](QAbstractSocket::SocketError e) {
            if (s == socket) errore(e);
        });
        QObject::connect(s, &QAbstractSocket::disconnected, &contesto, [this, s] {
            // A close may raise both an error and this signal. The first one handled clears
            // `socket`, so the second finds no match and the loss is reported once.
            if (s == socket) errore(QAbstractSocket::RemoteHostClosedError);
        });
    }

    void errore(QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::SocketTimeoutError) return;   // time limits are the component's own
        // The same signal means two things: the loss of a working link, or the failure of a dial,
        // which is retried without a report to the program.
        if (su) {
            const QString perche = e == QAbstractSocket::RemoteHostClosedError ? QStringLiteral("the peer closed the connection")
                                                                                 : socket->errorString();
            perdi(perche);
            return;
        }
        // A dial that failed.
        QString perche = motivoRifiuto.isEmpty() ? socket->errorString() : motivoRifiuto;
        const bool rifiuto = !motivoRifiuto.isEmpty() || e == QAbstractSocket::SslHandshakeFailedError ||
                             e == QAbstractSocket::SslInternalError;
        if (rifiuto && perche != ultimoMotivo)   // a peer that keeps refusing is logged once
            registra(QStringLiteral("clsLinkRete: %1: connection to %2 refused: %3").arg(descrizione(), indirizzo.toString(), perche));
        if (perche != ultimoMotivo) rete.annota(descrizione() + QStringLiteral(" dial failed: ") + perche);
        // Remembered to keep repeats out of the log and the trace; alSu clears it, so the same
        // failure after a successful connection is recorded again.
        ultimoMotivo = perche;
        chiudiSubito(std::exchange(socket, nullptr));
        prossimaChiamata = adesso() + ritardo();
    }

    // Common end of both roles once the handshake has succeeded. The order matters: the state is
    // reset first, then the return is reported, then the waiting messages leave in their original
    // order, and received data is read last, so the report precedes the peer's messages in the
    // queue.
    void alSu() {
        su = true;
        chiusoDalPeer = false;
        lettore.azzera();
        ultimoRx = ultimoTx = adesso();
        cifrario = socket->sessionCipher().name();
        ultimoMotivo.clear();
        rete.annota(QStringLiteral("%1 up with %2 (%3)").arg(descrizione(), socket->peerAddress().toString(), cifrario));
        if (perditaSegnalata) {
            perditaSegnalata = false;
            segnala(Evento::Ritorno);
        }
        // A failed write goes through perdi, which clears `su` and empties the queue; hence the
        // test of `su` on each round, and the message taken out before it is written.
        while (!inAttesa.empty() && su) {
            const QByteArray m = std::move(inAttesa.front());
            inAttesa.pop_front();
            scrivi(TipoTrama::Messaggio, m);
            rete.annota(descrizione() + QStringLiteral(" -> ") + mascherato(m));
        }
        // Data that came with the end of the handshake may have raised its signal before this link
        // was connected or up; without this read it would sit there until more arrived.
        if (su && socket->bytesAvailable() > 0) leggi();
    }

    // The connection in use is gone. A link that was up reports the loss (unless stopped or
    // closing) and drops what waits.
    void perdi(const QString& perche) {
        if (!su) {
            if (socket) chiudiSubito(std::exchange(socket, nullptr));
            prossimaChiamata = adesso() + ritardo();
            return;
        }
        su = false;
        if (lettore.inSospeso() > 0)
            registra(QStringLiteral("clsLinkRete: %1: a frame was cut short (%2 bytes) when the connection ended, dropped")
                         .arg(descrizione()).arg(lettore.inSospeso()));
        lettore.azzera();
        chiudiSubito(std::exchange(socket, nullptr));
        // Waiting messages are not carried over to the next connection: whoever sent them learns
        // of the loss through the report queued below.
        inAttesa.clear();
        rete.annota(descrizione() + QStringLiteral(" lost: ") + perche);
        if (!fermato && !rete.chiusura) {
            segnala(Evento::Perdita);
            // Remembered so that the next connection reports a return; a first connection after
            // Apri reports nothing.
            perditaSegnalata = true;
        }
        prossimaChiamata = adesso() + ritardo();
    }

    // Closes the connection in use, announcing it when `avvisa`; no report.
    void lasciaConnessione(bool avvisa) {
        if (su && avvisa) scrivi(TipoTrama::Chiusura, {});
        // Tested again, because a failed write of the closing frame has already passed through
        // perdi, which took the socket away.
        if (su) {
            su = false;
            lettore.azzera();
            chiudiDolcemente(std::exchange(socket, nullptr));
        } else if (socket) {
            chiudiSubito(std::exchange(socket, nullptr));
        }
    }

    void chiudiSubito(QSslSocket* s) {
        if (!s) return;
        // Signals are cut before aborting, since abort can emit disconnected at once and re-enter
        // the handlers. The deletion is deferred because this may run inside a signal of that very
        // socket.
        QObject::disconnect(s, nullptr, &contesto, nullptr);
        s->abort();
        s->deleteLater();
    }

    // Lets data already written, such as the closing frame, leave before the socket closes. The
    // socket is parked with its start time, and sorveglia aborts it if the peer does not let it
    // finish within limiteChiusura.
    void chiudiDolcemente(QSslSocket* s) {
        if (!s) return;
        QObject::disconnect(s, nullptr, &contesto, nullptr);
        s->disconnectFromHost();
        // Already closed, so no disconnected signal would follow to release it.
        if (s->state() == QAbstractSocket::UnconnectedState) {
            s->deleteLater();
            return;
        }
        inChiusura.push_back({s, adesso()});
        QObject::connect(s, &QAbstractSocket::disconnected, &contesto, [this, s] {
            std::erase_if(inChiusura, [s](const auto& v) { return v.first == s; });
            s->deleteLater();
        });
        if (!timer.isActive()) timer.start(passo());
    }

    // Hard close without notice to the peer or report to the program, for reopening and
    // destruction.
    void chiudiTutto() {
        if (socket) chiudiSubito(std::exchange(socket, nullptr));
        su = false;
        // chiudiSubito first cuts the handler that erases from `inChiusura`, so the vector does
        // not change during this loop.
        for (auto& [s, quando] : inChiusura) chiudiSubito(s);
        inChiusura.clear();
    }

    // False when the connection is not up or the write failed (the link is then lost).
    bool scrivi(TipoTrama t, const QByteArray& dati) {
        if (!su || !socket) return false;
        const QByteArray trama = CodificaTrama(t, dati);
        // The socket buffers what it accepts, so a short count is a failure, not a cue to send the
        // rest; a frame sent in part would leave the peer unable to find the next one.
        if (socket->write(trama) != trama.size()) {
            perdi(QStringLiteral("write failed: ") + socket->errorString());
            return false;
        }
        ultimoTx = adesso();
        if (t == TipoTrama::Messaggio) ++inviati;
        return true;
    }

    void leggi() {
        const QByteArray dati = socket->readAll();
        if (dati.isEmpty()) return;
        // Whatever arrives counts as a sign of life, heartbeats and partial frames included.
        ultimoRx = adesso();
        lettore.aggiungi(dati);
        // One read may hold several frames, or the end of one and the start of another. Complete
        // frames are handled in turn and the remainder stays in the reader for the next call; a
        // heartbeat needs no action beyond the time noted above.
        for (;;) {
            TipoTrama t{};
            QByteArray m;
            QString perche;
            const auto esito = lettore.prossima(t, m, perche);
            if (esito == LettoreTrame::Lettura::Incompleta) return;
            if (esito == LettoreTrame::Lettura::Errata) {
                registra(QStringLiteral("clsLinkRete: %1: %2 from %3, connection dropped")
                             .arg(descrizione(), perche, indirizzo.toString()));
                // Emptied before perdi, which would otherwise log the same bytes again as a frame
                // cut short.
                lettore.azzera();
                perdi(perche);
                return;
            }
            if (t == TipoTrama::Messaggio) consegna(m);
            else if (t == TipoTrama::Chiusura) {
                chiusaDalPeer();
                return;
            }
            if (!su) return;
        }
    }

    void consegna(const QByteArray& m) {
        if (m.isEmpty()) return;
        // A message that does not suit this link is logged and dropped, but the connection stays
        // up, unlike a malformed frame, after which the stream cannot be followed.
        if (const QString perche = RifiutoMessaggio(m, pannello(), idHi, idLo); !perche.isEmpty()) {
            registra(QStringLiteral("clsLinkRete: %1: message \"%2\" refused: %3").arg(descrizione(), mascherato(m.left(13)), perche));
            return;
        }
        ricevuti.push_back(m);
        ++arrivati;
        rete.annota(descrizione() + QStringLiteral(" <- ") + mascherato(m));
    }

    void chiusaDalPeer() {
        // For a dialler a close announced by the peer has its own report, 115 with 402, and Invia
        // refuses messages until the link is up again or Collega is called. The tick still redials
        // after the usual delay. A listener treats the same frame as an ordinary loss.
        if (ruolo == Ruolo::Chiama) {
            su = false;
            lettore.azzera();
            chiudiDolcemente(std::exchange(socket, nullptr));
            inAttesa.clear();
            chiusoDalPeer = true;
            rete.annota(descrizione() + QStringLiteral(" closed by the peer"));
            if (!fermato && !rete.chiusura) {
                segnala(Evento::ChiusuraPeer);
                perditaSegnalata = true;
            }
            prossimaChiamata = adesso() + ritardo();
        } else {
            perdi(QStringLiteral("the peer closed the link"));
        }
    }

    enum class Evento { Perdita, Ritorno, ChiusuraPeer };

    // Puts two messages, an event code and a line code, into the received queue, so the program
    // learns of the event in order with the peer's data. A panel link with ids 12 and 34 and panel
    // 205 that is lost yields Q123410900205 and then Q123440100205.
    void segnala(Evento e) {
        int codice = 0, riga = 0;
        const bool mon = tipo == QLatin1String("MON"), ter = tipo == QLatin1String("TER");
        switch (e) {
        case Evento::Perdita: codice = mon ? 107 : ter ? 108 : 109; riga = mon ? 402 : ter ? 403 : 401; break;
        case Evento::Ritorno: codice = mon ? 110 : ter ? 111 : 112; riga = mon ? 405 : ter ? 406 : 404; break;
        case Evento::ChiusuraPeer: codice = 115; riga = 402; break;
        }
        const int secondo = pannello() ? schedaPannello() : 0;
        for (int c : {codice, riga}) {
            const QByteArray m = "Q" + CifreFisse(idHi, 2) + CifreFisse(idLo, 2) + CifreFisse(c, 3) + "00" + CifreFisse(secondo, 3);
            // The parts add up to 1+2+2+3+2+3 = 13 bytes; another length means a number did not
            // fit its digits, and a misaligned report would be misread.
            if (m.size() != 13) {
                registra(QStringLiteral("clsLinkRete: %1: report %2 cannot be built").arg(descrizione()).arg(c));
                continue;
            }
            ricevuti.push_back(m);
            rete.annota(descrizione() + QStringLiteral(" report ") + QString::fromLatin1(m));
        }
    }

    // The periodic tick. It first ends overdue soft closes, even for a stopped link, then watches
    // silence and sends heartbeats while up, and otherwise dials or tries again to listen.
    void sorveglia() {
        const int64_t ora = adesso();
        std::vector<QSslSocket*> scaduti;
        std::erase_if(inChiusura, [&](const auto& v) {
            if (ora - v.second < limiteChiusura()) return false;
            scaduti.push_back(v.first);
            return true;
        });
        for (QSslSocket* s : scaduti) chiudiSubito(s);
        if (!configurato || fermato || rete.chiusura) {
            // A stopped or closing link needs the timer just as long as some socket is still
            // closing.
            if (inChiusura.empty()) timer.stop();
            return;
        }
        // The unit can change while the link runs; the new pace is taken up here.
        if (timer.interval() != passo()) timer.setInterval(passo());
        // After a stall of this thread (a long synchronous job) the peer's heartbeats may
        // still wait in the socket, unread: silence is judged only on a tick that came on
        // time, when the event loop has had its turn at the socket.
        const bool puntuale = ora - ultimoGiro <= std::max<int64_t>(perdita() / 2, 2 * passo());
        ultimoGiro = ora;
        if (su) {
            if (ora - ultimoRx >= perdita() && puntuale) {
                if (lettore.inSospeso() > 0) {
                    registra(QStringLiteral("clsLinkRete: %1: a frame stayed incomplete (%2 bytes) for %3 ms, connection dropped")
                                 .arg(descrizione()).arg(lettore.inSospeso()).arg(perdita()));
                    lettore.azzera();
                }
                perdi(QStringLiteral("nothing received for %1 ms").arg(perdita()));
            } else if (ora - ultimoTx >= battito()) {
                scrivi(TipoTrama::Battito, {});
            }
            return;
        }
        if (ruolo == Ruolo::Chiama) {
            // The limit covers the TCP connection and the TLS handshake together, counted from the
            // start of the dial.
            if (socket && ora - inizioChiamata >= limiteHandshake()) {
                rete.annota(descrizione() + QStringLiteral(" dial timed out"));
                chiudiSubito(std::exchange(socket, nullptr));
                prossimaChiamata = ora + ritardo();
            } else if (!socket && ora >= prossimaChiamata) {
                chiama();
            }
        } else if (!rete.inAscolto(this) && ora >= prossimaChiamata) {
            rete.iscrivi(this);
            prossimaChiamata = ora + ritardo();
        }
    }

    QString statoTesto() const {
        if (!configurato) return QStringLiteral("not opened");
        if (su) return QStringLiteral("up");
        if (rete.chiusura) return inChiusura.empty() ? QStringLiteral("closed") : QStringLiteral("closing");
        if (fermato) return QStringLiteral("stopped");
        if (ruolo == Ruolo::Chiama) return socket ? QStringLiteral("dialling") : QStringLiteral("down");
        return rete.inAscolto(this) ? QStringLiteral("listening") : QStringLiteral("cannot listen");
    }

    Rete& rete;
    const quint64 id;

    bool configurato = false;
    QString tipo;
    Ruolo ruolo = Ruolo::Chiama;
    int portaLocale = 0, portaRemota = 0;
    QHostAddress indirizzo;
    int16_t linea = 0, idHi = 0, idLo = 0, timeOut = 1, livello = 0, conferma = 0;
    QByteArray chiave;
    bool chiaveDebole = false;   // the public default key, or an empty one
    int16_t codPeriferica = 0;
    int16_t idScheda = -1;
    // Indexed 1 to 7, as ImpostaSlot enforces; element 0 stays empty.
    QByteArray slot[8];
    QString tipoLinea;

    bool fermato = false;
    bool chiusoDalPeer = false;
    bool perditaSegnalata = false;
    bool avvisoCodice = false;
    bool avvisoNonAperto = false;
    bool su = false;
    QSslSocket* socket = nullptr;
    // Sockets closing softly, each with the time the close began.
    std::vector<std::pair<QSslSocket*, int64_t>> inChiusura;
    int64_t ultimoRx = 0, ultimoTx = 0, inizioChiamata = 0, prossimaChiamata = 0, ultimoGiro = 0;
    QString motivoRifiuto, ultimoMotivo, cifrario;
    LettoreTrame lettore;
    std::deque<QByteArray> inAttesa;
    // Messages of the peer and reports of this link, in order of arrival. Neither a loss nor a
    // reopening empties it, so the program can still read what came before.
    std::deque<QByteArray> ricevuti;
    // Pairs of servId and codPeriferica announced to this peer through VoceLista; they decide
    // which change notices and forwarded texts it gets.
    std::set<std::pair<int, int>> listati;
    qint64 inviati = 0, arrivati = 0;

    QObject contesto;
    QTimer timer;
};

// Joins the listener of the port, creating it for the first link. Calling it again is harmless:
// the link is not added twice, and a port that failed to open is tried anew.
void Rete::iscrivi(Collegamento* c) {
    if (!c->accoglie()) return;
    const int porta = c->portaAscolto();
    Ascoltatore& a = ascoltatori[porta];
    if (std::find(a.utenti.begin(), a.utenti.end(), c) == a.utenti.end()) a.utenti.push_back(c);
    apri(porta, a);
}

void Rete::disiscrivi(Collegamento* c) {
    // Searches by link and not by port. A link belongs to one listener at a time, so the search
    // ends at the first match, which also avoids using the iterator after the erase.
    for (auto it = ascoltatori.begin(); it != ascoltatori.end(); ++it) {
        if (std::erase(it->second.utenti, c) == 0) continue;
        if (it->second.utenti.empty()) {
            annota(QStringLiteral("port %1 no longer listened on").arg(it->first));
            // The last link gone, destroying the entry closes the port.
            ascoltatori.erase(it);
        }
        return;
    }
}

bool Rete::inAscolto(const Collegamento* c) const {
    auto it = ascoltatori.find(c->portaAscolto());
    // A link can be subscribed while its port is not open; without a server it does not count as
    // listening, and sorveglia keeps trying.
    return it != ascoltatori.end() && it->second.server &&
           std::find(it->second.utenti.begin(), it->second.utenti.end(), c) != it->second.utenti.end();
}

bool Rete::apri(int porta, Ascoltatore& a) {
    if (a.server) return true;
    auto server = std::make_unique<ServerTcp>();
    server->nuova = [this, porta](qintptr d) { accetta(porta, d); };
    // Qt stops accepting on a failed accept (no descriptor or memory left): the port listens
    // again after a second, so it is not lost for good.
    ServerTcp* srv = server.get();
    QObject::connect(srv, &QTcpServer::acceptError, srv, [this, porta, srv](QAbstractSocket::SocketError e) {
        const QString perche = e == QAbstractSocket::SocketResourceError ? QStringLiteral("no file descriptor or memory left")
                                                                           : QStringLiteral("error %1").arg(int(e));
        const QString testo = QStringLiteral("clsLinkRete: port %1 cannot accept a connection (%2), it accepts again in a second")
                                  .arg(porta).arg(perche);
        if (daRegistrare(testo)) registra(testo);
        annota(QStringLiteral("port %1: accept failed: %2").arg(porta).arg(perche));
        // Tied to the server, so nothing fires if the port is closed within that second.
        QTimer::singleShot(1000, srv, [srv] { srv->resumeAccepting(); });
    });
    if (!server->listen(indirizzoAscolto, quint16(porta))) {
        if (!a.avvisato) registra(QStringLiteral("clsLinkRete: cannot listen on port %1: %2").arg(porta).arg(server->errorString()));
        a.avvisato = true;
        return false;
    }
    a.avvisato = false;
    a.server = std::move(server);
    annota(QStringLiteral("listening on port %1").arg(porta));
    return true;
}

// Finds the link for an incoming peer by port, address and presented identity. A matching link
// that is down comes first; if the matches are up, the first of them is returned and its
// connection will be replaced, so a restarted peer gets back in before its old connection times
// out.
Collegamento* Rete::scegli(int porta, const QHostAddress& da, const QByteArray& identita) const {
    auto it = ascoltatori.find(porta);
    if (it == ascoltatori.end()) return nullptr;
    Collegamento* scelto = nullptr;
    for (Collegamento* c : it->second.utenti) {
        if (!c->accoglie() || !stessoIndirizzo(c->indirizzo, da) || c->identitaAttesa() != identita) continue;
        if (!c->su) return c;
        if (!scelto) scelto = c;
    }
    return scelto;
}

Collegamento* Rete::perId(quint64 id) const {
    for (Collegamento* c : collegamenti)
        if (c->id == id) return c;
    return nullptr;
}

// Takes a connection from refusal checks through the TLS handshake to adoption by a link. The
// cheap checks come first, and the socket ends in one of three ways: adopted, refused through
// `rifiuta`, or dropped when closing starts.
void Rete::accetta(int porta, qintptr descrittore) {
    auto* s = new QSslSocket(&contesto);
    if (!s->setSocketDescriptor(descrittore)) {
        registra(QStringLiteral("clsLinkRete: a connection on port %1 could not be taken: %2").arg(porta).arg(s->errorString()));
        delete s;
        return;
    }
    const QHostAddress da = s->peerAddress();
    auto it = ascoltatori.find(porta);
    int64_t limite = 0;
    if (it != ascoltatori.end() && !chiusura)
        for (const Collegamento* c : it->second.utenti)
            if (c->accoglie() && stessoIndirizzo(c->indirizzo, da)) limite = std::max(limite, c->limiteHandshake());
    auto rifiuta = [this, s, porta, da](const QString& perche) {
        const QString testo = QStringLiteral("clsLinkRete: connection on port %1 from %2 refused: %3").arg(porta).arg(da.toString(), perche);
        if (daRegistrare(testo)) registra(testo);
        annota(QStringLiteral("port %1: %2 refused: %3").arg(porta).arg(da.toString(), perche));
        // Harmless for the refusals made before the socket has been entered.
        inHandshake.erase(s);
        QObject::disconnect(s, nullptr, &contesto, nullptr);
        s->abort();
        s->deleteLater();
    };
    if (limite == 0) {
        rifiuta(QStringLiteral("no station of the port has that address"));
        return;
    }
    // A flood of connections that never finish their handshake takes no more than its share:
    // a few slots per address, a bounded number per port; and the databases and the log keep
    // the descriptors they need, refused connections going first.
    if (handshakeSullaPorta(porta) >= clsLinkRete::MassimoHandshakePorta) {
        rifiuta(QStringLiteral("too many handshakes under way on the port"));
        return;
    }
    if (handshakeSullaPorta(porta, &da) >= clsLinkRete::MassimoHandshakeIndirizzo) {
        rifiuta(QStringLiteral("too many handshakes under way from that address"));
        return;
    }
    if (descrittoriLiberi(descrittore) < clsLinkRete::RiservaDescrittori) {
        rifiuta(QStringLiteral("too few file descriptors left"));
        return;
    }
    // Entered after the counts, so a limit of N lets N handshakes run at once and refuses the
    // next.
    inHandshake[s] = Handshake{porta, da};

    struct Accettazione {
        quint64 link = 0;
        QString motivo;
        bool finita = false;
    };
    // Shared by the handlers and the timer, which outlive this call. `finita` lets the first
    // outcome win: success, error or expiry.
    auto stato = std::make_shared<Accettazione>();
    QSslConfiguration cfg = ConfigurazioneTlsLink();
    // Lets the dialler verify which workstation answered. Before Configura there is no hint, and a
    // dialler that checks it will refuse.
    if (codice >= 0) cfg.setPreSharedKeyIdentityHint(IdentitaPostazione(codice));
    s->setSslConfiguration(cfg);
    QObject::connect(s, &QSslSocket::preSharedKeyAuthenticationRequired, &contesto,
                     [this, s, porta, stato](QSslPreSharedKeyAuthenticator* a) {
                         Collegamento* c = scegli(porta, s->peerAddress(), a->identity());
                         if (!c) {
                             // No key: the handshake fails, and is logged with this reason.
                             stato->motivo = QStringLiteral("unknown identity \"%1\"").arg(leggibile(a->identity(), 20));
                             return;
                         }
                         // Kept as an id, not a pointer, because the link may be destroyed before
                         // the handshake ends.
                         stato->link = c->id;
                         a->setPreSharedKey(c->chiave);
                     });
    QObject::connect(s, &QSslSocket::encrypted, &contesto, [this, s, stato, rifiuta] {
        stato->finita = true;
        Collegamento* c = perId(stato->link);
        if (!c || !c->accoglie()) {
            rifiuta(QStringLiteral("its station is no longer listening"));
            return;
        }
        inHandshake.erase(s);
        // Removes these handlers before the link connects its own; otherwise a later error would
        // be taken for a failed handshake as well.
        QObject::disconnect(s, nullptr, &contesto, nullptr);
        c->adotta(s);
    });
    QObject::connect(s, &QAbstractSocket::errorOccurred, &contesto, [s, stato, rifiuta](QAbstractSocket::SocketError) {
        if (stato->finita) return;
        stato->finita = true;
        rifiuta(stato->motivo.isEmpty() ? QStringLiteral("TLS handshake failed: ") + s->errorString()
                                        : stato->motivo + QStringLiteral(" (") + s->errorString() + QLatin1Char(')'));
    });
    QTimer::singleShot(int(limite), s, [stato, rifiuta, limite] {
        if (stato->finita) return;
        stato->finita = true;
        rifiuta(QStringLiteral("no TLS handshake within %1 ms").arg(limite));
    });
    // Started last, when configuration, handlers and time limit are all in place.
    s->startServerEncryption();
}

// A snapshot for the debug window: one row for each configured link, then the trace. Keys are not
// shown, just whether the one in use is public.
FinestraDebugLink::Contenuto Rete::contenuto() const {
    FinestraDebugLink::Contenuto c;
    c.colonne = {QStringLiteral("Kind"),   QStringLiteral("Line"),     QStringLiteral("Ports"),
                 QStringLiteral("Peer"),   QStringLiteral("Ids"),      QStringLiteral("Identity"),
                 QStringLiteral("State"),  QStringLiteral("Cipher"),   QStringLiteral("Waiting to send"),
                 QStringLiteral("Received waiting"), QStringLiteral("Sent/received"), QStringLiteral("Listed panels"),
                 QStringLiteral("Key")};
    for (const Collegamento* l : collegamenti) {
        if (!l->configurato) continue;
        c.righe << QStringList{
            l->tipo,
            QString::number(l->linea),
            QStringLiteral("%1 / %2 (+%3)").arg(l->portaLocale).arg(l->portaRemota).arg(scostamento),
            l->indirizzo.toString(),
            QStringLiteral("%1-%2 panel %3").arg(l->idHi, 2, 10, QLatin1Char('0')).arg(l->idLo, 2, 10, QLatin1Char('0')).arg(l->codPeriferica),
            QString::fromLatin1(l->identitaAttesa()),
            l->statoTesto(),
            l->su ? l->cifrario : QString(),
            QString::number(l->inAttesa.size()),
            QString::number(l->ricevuti.size()),
            QStringLiteral("%1/%2").arg(l->inviati).arg(l->arrivati),
            QString::number(l->listati.size()),
            l->chiaveDebole ? QStringLiteral("public") : QStringLiteral("own"),
        };
    }
    c.traccia.reserve(qsizetype(righe.size()));
    for (const QString& r : righe) c.traccia << r;
    if (codice >= 0)
        c.traccia.prepend(QStringLiteral("workstation %1, parameters %2 %3 %4 %5 %6")
                              .arg(QString::fromLatin1(IdentitaPostazione(codice)))
                              .arg(parametri[0]).arg(parametri[1]).arg(parametri[2]).arg(parametri[3]).arg(parametri[4]));
    return c;
}

} // namespace rete

// --- clsLinkRete

clsLinkRete::clsLinkRete(const Impostazioni& impostazioni)
    : rete_(std::make_shared<rete::Rete>(impostazioni)), link_(std::make_unique<rete::Collegamento>(*rete_)) {}

// Joins the group of an existing facade: the new link has its own configuration but shares
// listeners, workstation code, time unit, trace and closing state.
clsLinkRete::clsLinkRete(clsLinkRete& condiviso)
    : rete_(condiviso.rete_), link_(std::make_unique<rete::Collegamento>(*rete_)) {}

clsLinkRete::~clsLinkRete() = default;

Esito clsLinkRete::Apri(const QString& tipo, int16_t portaLocale, int16_t portaRemota, const QString& indirizzo,
                        int16_t linea, int16_t idHi, int16_t idLo, int16_t timeOut, int16_t livello, int16_t conferma,
                        const QString& MK) {
    return link_->apri(tipo, portaLocale, portaRemota, indirizzo, linea, idHi, idLo, timeOut, livello, conferma, MK);
}

void clsLinkRete::Collega(int16_t codPeriferica, int16_t idScheda) { link_->collega(codPeriferica, idScheda); }
void clsLinkRete::Ferma() { link_->ferma(); }
void clsLinkRete::Scollega() { link_->scollega(); }

void clsLinkRete::ImpostaSlot(int16_t slot, const QByteArray& codEprom) {
    if (slot < 1 || slot > 7) {
        registra(QStringLiteral("clsLinkRete.ImpostaSlot: slot %1 out of 1..7").arg(slot));
        return;
    }
    link_->slot[slot] = codEprom;
}

void clsLinkRete::ImpostaTipo(const QString& tipo) { link_->tipoLinea = tipo; }
bool clsLinkRete::Invia(const QByteArray& messaggio) { return link_->invia(messaggio); }
bool clsLinkRete::AccettaMessaggi() const { return link_->accettaMessaggi(); }
bool clsLinkRete::MessaggioPresente() const { return !link_->ricevuti.empty(); }

// An empty array means that nothing was waiting; it cannot be a message, since empty ones are not
// queued.
QByteArray clsLinkRete::LeggiMessaggio() {
    if (link_->ricevuti.empty()) return {};
    QByteArray m = std::move(link_->ricevuti.front());
    link_->ricevuti.pop_front();
    return m;
}

// Starts a new list of panels for this peer: L091 opens it, one L092 per panel follows and L093
// ends it. The record is cleared at once, so a panel not listed again stops receiving notices.
void clsLinkRete::InizioLista() {
    link_->listati.clear();
    link_->invia(QByteArrayLiteral("L091"));
}

void clsLinkRete::VoceLista(int16_t servId, int16_t codPeriferica, const QByteArray& timbro) {
    const QByteArray s = CifreFisse(servId, 2), p = CifreFisse(codPeriferica, 3);
    if (s.isEmpty() || p.isEmpty() || timbro.size() != 13) {
        registra(QStringLiteral("clsLinkRete.VoceLista: panel %1-%2 with stamp \"%3\" refused")
                     .arg(servId).arg(codPeriferica).arg(leggibile(timbro, 20)));
        return;
    }
    // Recorded even if the link is down; the message then waits in the queue like any other. It is
    // always 22 bytes: 4 of code, 2, 3 and 13 of stamp.
    link_->listati.insert({servId, codPeriferica});
    link_->invia("L092" + s + p + timbro);
}

void clsLinkRete::FineLista() { link_->invia(QByteArrayLiteral("L093")); }

bool clsLinkRete::Collegato() const { return link_->su; }

void clsLinkRete::Configura(int16_t codicePostazione, int16_t p13, int16_t p9, int16_t p14, int16_t p15, int16_t p16) {
    if (codicePostazione < 0 || codicePostazione > 9999) {
        registra(QStringLiteral("clsLinkRete.Configura: workstation code %1 out of 0..9999").arg(codicePostazione));
        return;
    }
    // Shared by the group, so links waiting to dial for want of a code proceed at their next
    // attempt. A value out of range leaves the previous code in force.
    rete_->codice = codicePostazione;
    const int16_t p[5] = {p13, p9, p14, p15, p16};
    std::copy(std::begin(p), std::end(p), rete_->parametri);
}

void clsLinkRete::AnnunciaModifica(int16_t servId, int16_t codPeriferica, const QByteArray& timbro) {
    const QByteArray s = CifreFisse(servId, 2), p = CifreFisse(codPeriferica, 3);
    if (s.isEmpty() || p.isEmpty() || timbro.size() != 13) {
        registra(QStringLiteral("clsLinkRete.AnnunciaModifica: panel %1-%2 with stamp \"%3\" refused")
                     .arg(servId).arg(codPeriferica).arg(leggibile(timbro, 20)));
        return;
    }
    const QByteArray m = "L094" + s + p + timbro;
    // Goes through the links of the whole group, not just this one. A listed link that is down but
    // accepts messages queues the notice for its next connection.
    for (rete::Collegamento* c : rete_->collegamenti)
        if (c->configurato && c->listati.count({servId, codPeriferica})) c->invia(m);
}

void clsLinkRete::Inoltra(int16_t servId, int16_t codPeriferica, const QByteArray& testo) {
    if (testo.isEmpty()) return;
    // Unlike a change notice, a forwarded text goes just to links that are up and is not kept for
    // the others.
    for (rete::Collegamento* c : rete_->collegamenti)
        if (c->configurato && c->su && c->listati.count({servId, codPeriferica})) c->invia(testo);
}

// Tells when closing has finished: no port open and no socket current or still closing. After
// AvviaChiusura the event loop must keep running for this to become true, since the last frames
// leave and the time limits expire there.
bool clsLinkRete::Chiuso() const {
    if (!rete_->ascoltatori.empty()) return false;
    return std::none_of(rete_->collegamenti.begin(), rete_->collegamenti.end(),
                        [](const rete::Collegamento* c) { return c->su || c->socket || !c->inChiusura.empty(); });
}

// Closes the links of the whole group, and nothing reopens them: the flag is not reset. It returns
// at once, and Chiuso tells when the work is done.
void clsLinkRete::AvviaChiusura() {
    if (rete_->chiusura) return;
    // Set first, so that losses during the closing are not reported and no link subscribes or
    // dials again.
    rete_->chiusura = true;
    rete_->ascoltatori.clear();
    rete_->inHandshake.clear();
    // Connections still in their handshake are dropped without a word.
    for (QSslSocket* s : rete_->contesto.findChildren<QSslSocket*>(Qt::FindDirectChildrenOnly)) {
        QObject::disconnect(s, nullptr, &rete_->contesto, nullptr);
        s->abort();
        s->deleteLater();
    }
    for (rete::Collegamento* c : rete_->collegamenti) {
        c->inAttesa.clear();
        c->lasciaConnessione(true);
    }
    rete_->annota(QStringLiteral("closing every link"));
}

QWidget* clsLinkRete::FinestraDebug() {
    if (!rete_->finestra) {
        // A plain pointer, because the shared state owns the window: a shared one in the callback
        // would form a cycle and neither would be freed. The caller receives the window without
        // owning it.
        rete::Rete* r = rete_.get();
        rete_->finestra = std::make_unique<FinestraDebugLink>(QStringLiteral("TCP/IP"), [r] { return r->contenuto(); });
    }
    rete_->finestra->aggiorna();
    rete_->finestra->show();
    rete_->finestra->raise();
    return rete_->finestra.get();
}

int clsLinkRete::HandshakeInCorso() const { return int(rete_->inHandshake.size()); }

// Changes the time limits of the whole group at once; a link already ticking adjusts its interval
// at the next tick.
void clsLinkRete::ImpostaUnitaTimeOut(int ms) { rete_->unitaMs = std::max(1, ms); }
// Applies to ports opened from now on; one already listening keeps its address.
void clsLinkRete::ImpostaIndirizzoAscolto(const QHostAddress& indirizzo) { rete_->indirizzoAscolto = indirizzo; }

} // namespace korb
