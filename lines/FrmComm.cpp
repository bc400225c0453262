/*
 * Runs the workstation's lines: it opens them, ticks them, collects what their panels send and
 * passes it to the decoder. Work runs in a chain: InitStatoSeriali builds the run-time state,
 * ScanTipiSeriali notes the kinds in use and starts device services, OpenMultiCom opens links and
 * ports, and LoadEnquireLista fills in the panels without which a line is not ticked. Each Tick
 * then reads one line into codaRicevuti, and PescaRicevuti hands those records to the decoder one
 * by one. The flags pronta (may be read) and libera (no tick running) are shared by these steps,
 * with -1 for true and 0 for false.
 */
#include "lines/FrmComm.h"

#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "lines/ComandiPAD.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/LinkLinee.h"
#include "peripherals/Periferica.h"
#include "platform/LinkRete.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/Orologio.h"
#include "platform/PortaSerialeReale.h"
#include "platform/Temporizzatore.h"
#include "platform/Testi.h"

#include <algorithm>
#include <limits>

namespace korb {

namespace {

// A panel on a TCP or TTV station speaks for its own board only: the board field of its
// records (positions 1-3 on TCP, 2-4 on TTV) must be the station's IdScheda. Service, list and
// configuration messages ("Q", "L", "U") name no board and go to their own handling.
bool RecordDellaStazione(TipoLinea tipo, const QByteArray& m, int16_t idScheda) {
    // Tested before the board field, because the bytes that follow these letters are not a board
    // number and the comparison below would drop the message.
    if (m.startsWith('Q') || m.startsWith('L') || m.startsWith('U')) return true;
    // The field starts at offset 0 on TCP and offset 1 on TTV, so a record needs at least 3 or 4
    // bytes; a shorter one is refused.
    const int inizio = tipo == TipoLinea::TTV ? 1 : 0;
    return m.size() >= inizio + 3 && m.mid(inizio, 3) == CifreFisse(idScheda, 3);
}

// Lines on a serial port that this service opens and drives: PAL, SCH and PAD.
bool LineaSeriale(TipoLinea tipo) {
    switch (tipo) {
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return false;
    }
    return false;
}

// Lines whose panels or link components deliver records on their own (monitoring, panel-family
// and direct lines): taking a record leaves their ready flag alone.
bool RiceveDaSe(TipoLinea tipo) {
    switch (tipo) {
    case TipoLinea::MON:
    case TipoLinea::TLV:
    case TipoLinea::DIR:
    case TipoLinea::TTV: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::TCP:
    case TipoLinea::TER:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return false;
    }
    return false;
}

// A setting handed to a link component as a 16-bit number: a value that does not fit is
// refused (0, one log entry naming the parameter), never clamped or wrapped.
int16_t A16(int32_t v, const char* nome) {
    // The range is checked before the cast: 32767 passes unchanged, while 40000 is logged and
    // becomes 0 instead of wrapping to a negative number.
    if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()) return int16_t(v);
    RegErrore(0, 0, 0, QStringLiteral("FrmComm: %1 = %2 does not fit 16 bits, 0 used").arg(QLatin1String(nome)).arg(v));
    return 0;
}

QByteArray NomeCoda(const char* cosa, int linea) { return QByteArray(cosa) + " linea " + QByteArray::number(linea); }

} // namespace

// The collaborators come in through one structure, and only the port factory is moved out of it.
// The command timer calls back into this object and is owned by it. Its interval is 0 until
// ImpostaIntervalloComandi sets another.
FrmComm::FrmComm(Collegamenti c)
    : TestiPAD(c.cfg), cfg_(c.configurazione), cfgBase_(c.cfg), stato_(c.stato), nomi_(c.nomi), s_(c.servizi), chiavi_(c.chiavi), dec_(c.decodificatore), link_(c.link),
      codici_(c.codici), orologio_(c.orologio), porte_(std::move(c.porte)),
      attivaComandi_(std::make_unique<Temporizzatore>([this] { AttivaComandi(); })) {
    attivaComandi_->impostaIntervallo(0);
}

FrmComm::~FrmComm() = default;

// The returned factory holds a reference to the settings, not a copy, so the settings must outlive
// the factory and whatever keeps it.
FrmComm::FabbricaPorte FrmComm::PorteReali(const Impostazioni& impostazioni) {
    return [&impostazioni](int numero) -> std::unique_ptr<PortaSeriale> {
        return std::make_unique<PortaSerialeReale>(numero, impostazioni);
    };
}

// The namespace prefix is required: without it the name would resolve to this member, which hides
// the free function that takes the codes.
void FrmComm::CreaFrameControllo() { Frame = korb::CreaFrameControllo(codici_); }

// An unknown line number gives Sconosciuto rather than an error, so callers can switch on the
// result without checking the line first.
TipoLinea FrmComm::TipoDiLinea(int linea) const {
    return cfg_.Seriali.valido(linea) ? cfg_.Seriali[linea].tipoLinea : TipoLinea::Sconosciuto;
}

// Lines count from 1 and slot 0 of the vector is unused. A line with no slot yet reads as Spento.
int16_t FrmComm::Indicatore(int linea) const {
    return linea >= 1 && size_t(linea) < indicatori_.size() ? indicatori_[size_t(linea)] : indicatore::Spento;
}

// The entry for callers outside this class: it accepts configured lines only, whereas imposta
// would grow its table for whatever positive number it is given.
void FrmComm::ImpostaIndicatore(int linea, int16_t immagine) {
    if (cfg_.Seriali.valido(linea)) imposta(linea, immagine);
}

void FrmComm::imposta(int linea, int16_t immagine) {
    if (linea < 1) return;
    if (indicatori_.size() <= size_t(linea)) indicatori_.resize(size_t(linea) + 1, indicatore::Spento);
    indicatori_[size_t(linea)] = immagine;
    if (linea <= 8) s_.finestra.IndicatoreRicevitore(int16_t(linea), immagine);
}

// The caller gets a borrowed pointer, null when the line has no port object. OpenMultiCom may
// replace that object, so the pointer should not be kept.
PortaSeriale* FrmComm::Comunicazione(int linea) const {
    return linea >= 1 && size_t(linea) < porta_.size() ? porta_[size_t(linea)].get() : nullptr;
}

Temporizzatore* FrmComm::TimerTick(int linea) const {
    return linea >= 1 && size_t(linea) < tick_.size() ? tick_[size_t(linea)].get() : nullptr;
}

// One handler serves all lines of its kind. The map does not own it, so it must be removed with a
// null pointer before it is destroyed. Register handlers before OpenMultiCom, because
// PercheNonServita treats a serial kind without one as not served.
void FrmComm::ImpostaGestore(TipoLinea tipo, GestoreLinea* gestore) {
    if (gestore) gestori_[tipo] = gestore;
    else gestori_.erase(tipo);
}

GestoreLinea* FrmComm::gestore(int linea) const {
    const auto g = gestori_.find(TipoDiLinea(linea));
    return g == gestori_.end() ? nullptr : g->second;
}

// Passed on only when the line has run-time state and its kind has a handler; otherwise the
// request is dropped silently.
void FrmComm::ComandoSettore(int linea) {
    if (GestoreLinea* g = StatoSeriali.valido(linea) ? gestore(linea) : nullptr) g->ComandoSettore(int16_t(linea));
}

void FrmComm::RispostaPannello(int linea, bool risponde) {
    if (GestoreLinea* g = StatoSeriali.valido(linea) ? gestore(linea) : nullptr)
        g->RispostaPannello(int16_t(linea), risponde);
}

// ---------------------------------------------------------------------------------------------
// Run-time state

void FrmComm::InitStatoSeriali() {
    // Starts from nothing: records and commands still queued from an earlier configuration are
    // discarded. Call it before LoadEnquireLista, which does nothing for a line without state.
    const int n = cfg_.NumSeriali();
    StatoSeriali.svuota();
    StatoSeriali.ridimensiona(n);
    // One slot more than the number of lines, because the line number itself is the index: 4 lines
    // need 5 slots.
    indicatori_.assign(size_t(n) + 1, indicatore::Spento);
    for (int i = 1; i <= n; ++i) {
        if (i <= 8) s_.finestra.MostraRicevitore(int16_t(i));
        imposta(i, indicatore::Spento);
        StatoSeriale& s = StatoSeriali[i];
        s = StatoSeriale{};
        s.IdSeriale = cfg_.Seriali[i].IdSeriale;
        // A provisional size; LoadEnquireLista sizes the poll queue again on PAL and DIR lines
        // once it has counted the panels.
        InitCodaStringhe(s.codaPoll, 1);
        InitCodaStringhe(s.codaRecord, CapacitaCodaRecord, CodaPiena::Cresce, NomeCoda("record", i));
        InitCodaStringhe(s.codaRicevuti, CapacitaCodaRicevuti, CodaPiena::Cresce, NomeCoda("ricevuti", i));
        InitCodaStringhe(s.codaComandi, CapacitaCodaComandi, CodaPiena::Cresce, NomeCoda("comandi", i));
    }
}

// Clears only the ready flag. The port stays open and queued records stay where they are, so
// AbilitaSeriale can resume the line at once.
void FrmComm::DisabilitaSeriale(int linea) {
    if (StatoSeriali.valido(linea)) StatoSeriali[linea].pronta = 0;
}

// The one place where the ready flag is set. A request may be refused without notice: the line
// must be served and, on PAL, SCH and PAD, its port must be open. Callers can therefore ask freely
// after a change of state.
void FrmComm::AbilitaSeriale(int linea) {
    if (!StatoSeriali.valido(linea) || !Servita(linea)) return;
    if (LineaSeriale(TipoDiLinea(linea))) {
        const PortaSeriale* p = Comunicazione(linea);
        if (!p || !p->aperta()) return;
    }
    StatoSeriali[linea].pronta = -1;
}

// Rebuilds the list of panels from the configuration and connects them to their link component. It
// can be repeated at run time after a configuration change: the line is held not ready throughout,
// and the records waiting for serial panels are carried over to the new entries.
void FrmComm::LoadEnquireLista(int linea) {
    if (!StatoSeriali.valido(linea) || !cfg_.Seriali.valido(linea)) return;
    Passi p(QStringLiteral("error LoadEnquireLista"));
    StatoSeriale& st = StatoSeriali[linea];
    Seriale& ser = cfg_.Seriali[linea];
    const TipoLinea tipo = TipoDiLinea(linea);
    const int16_t l = int16_t(linea);

    // Must come before the panel list is emptied, so that the line is not marked ready while its
    // entries are incomplete.
    DisabilitaSeriale(linea);
    // The records waiting in the panel entries stay with their board, if it is still served.
    std::map<int16_t, CodaStringhe> codeInAttesa;
    // Queues are moved out under their board code, since a panel's position may change in the
    // rebuild. If two entries share a board code, the first one's queue is kept.
    for (int i = 1; i <= st.perif.Num(); ++i) codeInAttesa.try_emplace(st.perif[i].codScheda, std::move(st.perif[i].coda));
    st.numPerif = 0;
    st.perif.svuota();

    if (!Servita(linea)) {
        // Nothing would watch its panels or take its commands: never ready, never ticked.
        imposta(linea, indicatore::Spento);
        return;
    }
    switch (tipo) {
    case TipoLinea::REL: imposta(linea, indicatore::REL); break;
    case TipoLinea::TLC: imposta(linea, indicatore::TLC); break;
    case TipoLinea::CMD: imposta(linea, indicatore::CMD); break;
    case TipoLinea::MON:
        // A monitoring line has no list of stations; counting one panel is what lets Tick and
        // haTimer treat it as active.
        st.numPerif = 1;
        p.passo([&] {
            // The line itself is addressed as station 0. It is connected before the service
            // message is sent, and an empty message makes the step return false without sending.
            link_.Collega(l, 0, 0, 0);
            const QByteArray m = CreaMsgServizio(104, cfg_.WKS.IdHi, cfg_.WKS.IdLo, 0, 0, {});
            if (m.isEmpty()) return false;
            link_.Invia(l, 0, m);
            return true;
        });
        ser.connessa = -1;
        ser.loggata = 0;
        ser.hs2 = 0;
        imposta(linea, indicatore::Spento);
        break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
        // Bounded by both the declared count and the entries present, so a count larger than the
        // list does not read past its end.
        for (int i = 1; i <= ser.numSchedini && i <= ser.schedini.Num(); ++i) {
            Schedino& sc = ser.schedini[i];
            const int16_t si = int16_t(i);
            // Each station is a step of its own: a return inside it ends the work for that station
            // only, and the loop goes on with the next.
            p.passo([&] {
                switch (tipo) {
                case TipoLinea::TCP:
                case TipoLinea::PAL:
                case TipoLinea::PAD:
                case TipoLinea::SCH: {
                    // The subunit is the position of the first key above 0 among positions 0 to 8.
                    // Keys 0, 0, 57 give subunit 2 and key 57. If none is set, s reaches 9, the
                    // station gets no entry and, on TCP, its link is stopped.
                    int s = 0;
                    while (s <= 8 && sc.chiavi[size_t(s)] <= 0) ++s;
                    if (s > 8) {
                        if (tipo == TipoLinea::TCP) link_.Ferma(l, si);
                        return;
                    }
                    PerifericaSeriale ps;
                    ps.subunit = int16_t(s);
                    ps.codScheda = sc.IdScheda;
                    ps.chiave = sc.chiavi[size_t(s)];
                    ps.codice = chiavi_.GetCodUsoKey(ps.chiave);
                    ps.risposto = -1;
                    if (tipo == TipoLinea::TCP) {
                        link_.Collega(l, si, sc.CodPeriferica, sc.IdScheda);
                        sc.abilitato = -1;
                        sc.connesso = -1;
                        imposta(linea, indicatore::TCP);
                    } else if (auto c = codeInAttesa.find(sc.IdScheda); c != codeInAttesa.end()) {
                        // Taking over the old queue keeps the records not yet sent to this board.
                        // The map entry is erased so that a second station with the same board
                        // code gets a new queue instead of one already moved from.
                        ps.coda = std::move(c->second);
                        codeInAttesa.erase(c);
                    } else {
                        // Reached for a board that had no entry before this rebuild.
                        InitCodaStringhe(ps.coda, CapacitaCodaPerif, CodaPiena::Cresce,
                                         NomeCoda("scheda", linea) + " " + QByteArray::number(sc.IdScheda));
                    }
                    // The entry is moved into the list, queue included, so ps must not be used
                    // after this. The count and the list grow together here.
                    st.perif.aggiungi(std::move(ps));
                    ++st.numPerif;
                    break;
                }
                case TipoLinea::TTV:
                    if (sc.chiavi[0] < 1) return;
                    link_.Collega(l, si, sc.CodPeriferica, sc.IdScheda);
                    sc.abilitato = -1;
                    sc.connesso = -1;
                    ++st.numPerif;
                    imposta(linea, indicatore::TTV);
                    // The peripheral behind the key may not be on line; the station then stays
                    // connected but no slot codes are passed to the component.
                    if (const Periferica* per = chiavi_.PerifericaOnLine(sc.chiavi[0]))
                        for (int j = 1; j <= MaxSlot; ++j)
                            link_.ImpostaSlot(l, si, int16_t(j), per->Slot[size_t(j)].CodEprom.toLatin1());
                    break;
                case TipoLinea::TLV: {
                    const QByteArray ind = sc.IndPAD.toLatin1();
                    // A station without a key is registered with code 0 instead of being skipped,
                    // so the component is told about its address as well.
                    if (sc.chiavi[0] < 1) {
                        link_.RegistraPeriferica(l, ind, 0);
                        return;
                    }
                    link_.RegistraPeriferica(l, ind, sc.CodPeriferica);
                    if (const Periferica* per = chiavi_.PerifericaOnLine(sc.chiavi[0])) {
                        // Counted only when the key leads to a peripheral on line. If no station
                        // gets this far, numPerif stays 0 and Tick leaves the line alone.
                        ++st.numPerif;
                        for (int j = 1; j <= MaxSlot; ++j)
                            link_.RegistraSlotTalvane(l, ind, int16_t(j), per->Slot[size_t(j)].CodEprom.toLatin1());
                    }
                    break;
                }
                case TipoLinea::DIR: {
                    // No peripheral code means that the direct link is not wanted: it is closed
                    // and numPerif stays as it was, which on a line with a single station is 0.
                    if (sc.CodPeriferica == 0) {
                        link_.ChiudiLinkDiretto();
                        ser.connessa = 0;
                        imposta(linea, indicatore::Spento);
                        return;
                    }
                    // Set rather than incremented: a direct line counts as one panel.
                    st.numPerif = 1;
                    // The link is configured before it is opened below. Without a key the
                    // configuration is skipped but the opening is still tried; with a key but no
                    // peripheral on line, the type passed is 0.
                    const int16_t k = chiavi_.GetKeyDaServPer(cfg_.WKS.IdHi, sc.CodPeriferica, 9);
                    if (k > 0) {
                        const Periferica* per = chiavi_.PerifericaOnLine(k);
                        link_.ConfiguraLinkDiretto(ser.Porta, cfg_.WKS.IdHi, sc.CodPeriferica, A16(stato_.SogliaEventi, "parameter 6"),
                                                   per ? per->Tipo : int16_t(0), A16(cfgBase_.Parametri.valore(10), "parameter 10"));
                    }
                    // The result sets three things together: the connected flag, the indicator and
                    // the entry in the list of ports that did not open.
                    if (link_.ApriLinkDiretto(A16(cfgBase_.Parametri.valore(7), "parameter 7"))) {
                        ser.connessa = -1;
                        imposta(linea, indicatore::DIR);
                        segnaPorta(linea, true);
                    } else {
                        ser.connessa = 0;
                        imposta(linea, indicatore::Spento);
                        segnaPorta(linea, false);
                    }
                    break;
                }
                case TipoLinea::Sconosciuto:
                case TipoLinea::TER:
                case TipoLinea::MON:
                case TipoLinea::REL:
                case TipoLinea::TLC:
                case TipoLinea::CMD: break;
                }
            });
        }
        break;
    }

    // Runs after the stations because it relies on what they built: the PAD start-up request works
    // on the finished state, and the poll queue needs the final count.
    p.passo([&] {
        switch (tipo) {
        case TipoLinea::PAD: RichiestaStatoIniziale(st); break;
        case TipoLinea::TCP:
        case TipoLinea::TTV:
            if (ser.numSchedini >= 1) link_.ImpostaTipo(l, 1, tipo);
            break;
        case TipoLinea::PAL:
        // One place more than the number of panels: 4 panels give a queue of 5.
        case TipoLinea::DIR: InitCodaStringhe(st.codaPoll, st.numPerif + 1); break;
        case TipoLinea::Sconosciuto:
        case TipoLinea::SCH:
        case TipoLinea::TLV:
        case TipoLinea::TER:
        case TipoLinea::MON:
        case TipoLinea::REL:
        case TipoLinea::TLC:
        case TipoLinea::CMD: break;
        }
    });
    // Last on purpose: the line becomes ready only with its list complete, and on a serial line
    // only if the port is already open.
    AbilitaSeriale(linea);
}

void FrmComm::LoadEnquireListaTutte() {
    for (int i = 1; i <= cfg_.NumSeriali(); ++i) LoadEnquireLista(i);
}

// ---------------------------------------------------------------------------------------------
// Opening

void FrmComm::ScanTipiSeriali() {
    // Tells whether at least one configured line is of the given kind. ScanTipiSeriali must run
    // before OpenMultiCom, because the device services it starts are what PercheNonServita looks
    // for on REL, TLC and CMD lines.
    auto c = [&](TipoLinea t) {
        for (int i = 1; i <= cfg_.NumSeriali(); ++i)
            if (TipoDiLinea(i) == t) return true;
        return false;
    };
    if (c(TipoLinea::PAD)) {
        TestiPAD.LoadMessaggiPAD();
        PresenzaPAD = true;
        s_.finestra.MostraMenuPAD();
        nomi_.NumTipiEvento = 55;
    }
    if (c(TipoLinea::DIR)) PresenzaDIR = true;
    if (c(TipoLinea::TLV)) PresenzaTLV = true;
    if (c(TipoLinea::TCP)) PresenzaRete = true;
    if (c(TipoLinea::TTV)) PresenzaRete = PresenzaTTV = true;
    if (!stato_.PostazioneTerminale && c(TipoLinea::TER)) {
        PresenzaRete = true;
        s_.finestra.MostraMenuTerminali();
    }
    if (c(TipoLinea::MON)) PresenzaRete = true;
    if (c(TipoLinea::REL)) dispositivi_[TipoLinea::REL] = s_.dispositivi.AvviaRelay();
    if (c(TipoLinea::TLC)) dispositivi_[TipoLinea::TLC] = s_.dispositivi.AvviaVideoCamera();
    if (c(TipoLinea::CMD)) dispositivi_[TipoLinea::CMD] = s_.dispositivi.AvviaVideoTape();
}

// An empty answer means that the line is served; otherwise the text is the reason that
// OpenMultiCom logs. DIR, TLV, TCP and TTV lines always pass, network kinds need a service, device
// kinds need a started component, and the remaining kinds need a registered handler.
QString FrmComm::PercheNonServita(int linea) const {
    if (!cfg_.Seriali.valido(linea)) return QStringLiteral("no such line");
    const TipoLinea tipo = TipoDiLinea(linea);
    switch (tipo) {
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV: return {};
    case TipoLinea::MON:
    case TipoLinea::TER:
        return s_.rete.ServizioRete(tipo) ? QString() : QStringLiteral("the workstation network does not serve it yet");
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: {
        // Looked up with find, since a const method cannot insert. A kind that was never started
        // and one whose start gave nothing both count as not running.
        const auto it = dispositivi_.find(tipo);
        return it != dispositivi_.end() && it->second ? QString() : QStringLiteral("its device service does not run");
    }
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD: break;
    }
    return gestori_.count(tipo) ? QString() : QStringLiteral("no handler for this kind of line");
}

// Creates the timer once and keeps it on later calls, so opening again does not replace a timer
// already in use. The callback carries the line number, not a pointer to its state, which
// InitStatoSeriali may rebuild.
void FrmComm::creaTick(int linea) {
    if (tick_.size() <= size_t(linea)) tick_.resize(size_t(linea) + 1);
    if (!tick_[size_t(linea)])
        tick_[size_t(linea)] = std::make_unique<Temporizzatore>([this, linea] { Tick(linea); },
                                                                 Temporizzatore::Precisione::Alta);
}

void FrmComm::OpenMultiCom() {
    Passi p(QStringLiteral("Error OpenMultiCom"));
    PresenzaTER = false;
    const ConfigWKS& w = cfg_.WKS;
    for (int j = 1; j <= cfg_.NumSeriali(); ++j) {
        Seriale& ser = cfg_.Seriali[j];
        const TipoLinea tipo = TipoDiLinea(j);
        const int16_t l = int16_t(j);
        // Set before the check below, so terminal lines are noted as present even when nothing
        // serves them yet.
        if (tipo == TipoLinea::TER) PresenzaTER = true;
        if (const QString perche = PercheNonServita(j); !perche.isEmpty()) {
            // The kind and the reason are filled in by a single call, so a percent sign inside the
            // configured kind is not taken for another placeholder.
            RegErrore(0, 0, 0, QStringLiteral("OpenMultiCom: line %1 (%2) is not served, %3; it stays closed")
                                   .arg(j)
                                   .arg(ser.tipo.isEmpty() ? QStringLiteral("no kind") : ser.tipo, perche));
            DisabilitaSeriale(j);
            imposta(j, indicatore::Spento);
            continue;
        }
        // Works out the local and remote port numbers for a link from the line kind, this
        // workstation and the far end. When no ports can be derived, a default PorteLink is used.
        auto porte = [&](bool remoto, int16_t idHi, int16_t idLo, int16_t idScheda) {
            return CalcolaPorteLink({NomeTipoLinea(tipo), remoto, w.tipoWKS, w.IdHi, w.IdLo, idHi, idLo, idScheda})
                .value_or(PorteLink{});
        };
        switch (tipo) {
        case TipoLinea::TCP:
        case TipoLinea::TTV:
            creaTick(j);
            for (int i = 1; i <= ser.numSchedini && i <= ser.schedini.Num(); ++i) {
                const Schedino& sc = ser.schedini[i];
                const PorteLink pl = porte(false, 0, 0, sc.IdScheda);
                p.passo([&] {
                    return link_.ApriLinkRete(l, int16_t(i), tipo, pl.locale, pl.remota, sc.IP, 0, 0, sc.timeout,
                                              w.livello, w.conferma, w.MK);
                });
            }
            break;
        case TipoLinea::TER:
            creaTick(j);
            for (int i = 1; i <= ser.numSchedini && i <= ser.schedini.Num(); ++i) {
                const Schedino& sc = ser.schedini[i];
                // A remote terminal brings its own level, confirmation and MK settings from its
                // station entry; a local one uses those of this workstation. Monitoring lines make
                // the same choice from the line's own entry.
                const bool remoto = sc.Remoto != 0;
                const PorteLink pl = porte(remoto, sc.IdHi, sc.IdLo, 0);
                p.passo([&] {
                    return link_.ApriLinkRete(l, int16_t(i), tipo, pl.locale, pl.remota, sc.IP, sc.IdHi, sc.IdLo,
                                              sc.timeout, remoto ? sc.livello : w.livello,
                                              remoto ? sc.conferma : w.conferma, remoto ? sc.MK : w.MK);
                });
            }
            break;
        case TipoLinea::MON: {
            creaTick(j);
            const bool remoto = ser.Remoto != 0;
            const PorteLink pl = porte(remoto, ser.IdHi, ser.IdLo, 0);
            p.passo([&] {
                // Station 0 stands for the line itself, matching the number used later to read its
                // messages.
                return link_.ApriLinkRete(l, 0, tipo, pl.locale, pl.remota, ser.IP, ser.IdHi, ser.IdLo, ser.TimeOut,
                                          remoto ? ser.livello : w.livello, remoto ? ser.conferma : w.conferma,
                                          remoto ? ser.MK : w.MK);
            });
            break;
        }
        case TipoLinea::TLV:
            creaTick(j);
            p.passo([&] {
                link_.ApriPortaTalvane(l, ser.Porta);
                if (link_.AvviaLinkTalvane(l, A16(cfgBase_.Parametri.valore(7), "parameter 7"))) {
                    ser.connessa = -1;   // -1 while the component runs, as on direct lines
                    imposta(j, indicatore::TLV);
                    segnaPorta(j, true);
                } else {
                    ser.connessa = 0;
                    imposta(j, indicatore::Spento);
                    segnaPorta(j, false);
                }
            });
            break;
        // Only the timer is made here; the direct link is configured and opened in
        // LoadEnquireLista, where its station is known.
        case TipoLinea::DIR: creaTick(j); break;
        case TipoLinea::REL:
        case TipoLinea::TLC:
        case TipoLinea::CMD:
            // Device lines start their services in the scan and are never ticked.
            break;
        case TipoLinea::Sconosciuto:
        case TipoLinea::PAL:
        case TipoLinea::SCH:
        case TipoLinea::PAD:
            p.passo([&] {
                // A port object is made even if it then fails to open, so Comunicazione can return
                // it and ApriSeriale can try again later.
                if (porta_.size() <= size_t(j)) porta_.resize(size_t(j) + 1);
                if (porte_) porta_[size_t(j)] = porte_(ser.Porta);
            });
            creaTick(j);
            if (ApriSeriale(j)) AbilitaSeriale(j);
            else DisabilitaSeriale(j);
            break;
        }
    }
}

// Opens or reopens a serial line and returns -1 on success, 0 on failure. On failure the line is
// left not ready with its indicator off, and if the port was the cause, the failure is logged and
// recorded for the operator's notices.
int16_t FrmComm::ApriSeriale(int linea) {
    if (!cfg_.Seriali.valido(linea)) return 0;
    DisabilitaSeriale(linea);
    if (!Servita(linea)) {
        imposta(linea, indicatore::Spento);
        return 0;
    }
    const Seriale& ser = cfg_.Seriali[linea];
    if (porta_.size() <= size_t(linea)) porta_.resize(size_t(linea) + 1);
    std::unique_ptr<PortaSeriale>& porta = porta_[size_t(linea)];
    // Covers a line opened on its own, without OpenMultiCom having made its port. With no factory
    // the pointer stays null and the error below is reported.
    if (!porta && porte_) porta = porte_(ser.Porta);

    Esito e;
    if (!porta) {
        e = Esito::errore(codici::PortaNonDisponibile, QStringLiteral("no serial port %1").arg(ser.Porta));
    } else {
        // An open port is closed first so that the settings are applied afresh. They are joined
        // with commas, for example "9600,N,8,1", and the port is opened only if they are accepted.
        if (porta->aperta()) porta->chiudi();
        e = porta->impostaParametri(ser.Baude + ',' + ser.Parita + ',' + ser.DataBit + ',' + ser.StopBit);
        if (e.ok()) e = porta->apri();
    }
    if (!e.ok()) {
        RegErrore(0, 28, e.numero, QStringLiteral(" COM%1").arg(ser.Porta));
        imposta(linea, indicatore::Spento);
        segnaPorta(linea, false, e, porta ? porta->dispositivo() : QString());
        return 0;
    }
    segnaPorta(linea, true);
    // Comes after the port is open, because AbilitaSeriale refuses a closed one.
    AbilitaSeriale(linea);
    switch (TipoDiLinea(linea)) {
    case TipoLinea::PAL: imposta(linea, indicatore::PAL); break;
    case TipoLinea::DIR: imposta(linea, indicatore::DIR); break;
    case TipoLinea::PAD: imposta(linea, indicatore::PAD); break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::SCH:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: imposta(linea, indicatore::Acceso); break;
    }
    return -1;
}

// Keeps one entry for each line whose port failed. A later success removes it and a repeated
// failure replaces it, so the list shows the present state.
void FrmComm::segnaPorta(int linea, bool aperta, const Esito& e, const QString& dispositivo) {
    if (aperta) {
        porteNonAperte_.erase(linea);
        return;
    }
    // When the caller gives no device name, the factory builds a port object just to ask for it;
    // that object is never opened and is destroyed at once.
    PortaNonAperta p;
    p.linea = linea;
    p.porta = cfg_.Seriali.valido(linea) ? cfg_.Seriali[linea].Porta : int16_t(0);
    p.dispositivo = dispositivo;
    // A component opens its port itself: the device is the one its number maps to.
    if (p.dispositivo.isEmpty() && porte_)
        if (const std::unique_ptr<PortaSeriale> q = porte_(p.porta)) p.dispositivo = q->dispositivo();
    // Separates a port already held by another user from one that cannot be opened for other
    // reasons; the notice to the operator is worded differently for each.
    p.occupata = e.numero == codici::PortaGiaAperta;
    porteNonAperte_[linea] = p;
}

std::vector<FrmComm::PortaNonAperta> FrmComm::PorteNonAperte() const {
    std::vector<PortaNonAperta> v;
    for (const auto& [linea, p] : porteNonAperte_) v.push_back(p);
    return v;
}

// Turns the recorded failures into messages for the operator. The line is named by its description
// or, if that is blank, by its kind; a missing device name is shown as a dash. The values are
// filled in together, so a percent sign in a description stays as it is.
QStringList FrmComm::AvvisiPorteNonAperte(const Testi& testi) const {
    QStringList avvisi;
    for (const auto& [linea, p] : porteNonAperte_) {
        const Seriale* ser = cfg_.Seriali.valido(linea) ? &cfg_.Seriali[linea] : nullptr;
        const QString nome = !ser ? QString() : ser->Descrizione.trimmed().isEmpty() ? ser->tipo : ser->Descrizione.trimmed();
        avvisi << testi.Testo(p.occupata ? TestoPortaOccupata : TestoPortaNonAperta)
                      .arg(QString::number(ser ? ser->IdSeriale : linea), nome, QString::number(p.porta),
                           p.dispositivo.isEmpty() ? QStringLiteral("-") : p.dispositivo);
    }
    return avvisi;
}

void FrmComm::ChiudiSeriale(int linea) {
    PortaSeriale* porta = Comunicazione(linea);
    if (porta && porta->aperta()) {
        // DTR is lowered while the port is still open, since a closed port has no control lines to
        // set.
        porta->impostaDTR(false);
        porta->chiudi();
    }
    imposta(linea, indicatore::Spento);
}

// ---------------------------------------------------------------------------------------------
// Timers

bool FrmComm::haTimer(int linea) const {
    // A line without panels has nothing to tick, so the answer is no until LoadEnquireLista has
    // counted at least one. Intervals must therefore be set after the lists are loaded.
    if (!StatoSeriali.valido(linea) || StatoSeriali[linea].numPerif <= 0) return false;
    return !LineaDispositivo(TipoDiLinea(linea));
}

void FrmComm::SetIntervalloTick(int linea) {
    if (!cfg_.Seriali.valido(linea) || !haTimer(linea)) return;
    creaTick(linea);
    // The receiver-bus tick is held as a 32-bit number, as every parameter is in memory.
    int ms = std::max<int32_t>(0, cfgBase_.Parametri.valore(1));
    // Parameter 1, with negative values raised to 0, holds only for kinds without a fixed period,
    // PAL above all. SCH ticks every 50 ms, and the PAD, direct and network kinds every 100 ms.
    switch (TipoDiLinea(linea)) {
    case TipoLinea::PAD:
    case TipoLinea::TLV:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::DIR: ms = 100; break;
    case TipoLinea::SCH: ms = 50; break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    tick_[size_t(linea)]->impostaIntervallo(ms);
}

void FrmComm::SetIntervalliTick() {
    for (int i = 1; i <= cfg_.NumSeriali(); ++i) SetIntervalloTick(i);
}

void FrmComm::ImpostaIntervalloComandi(int ms) { attivaComandi_->impostaIntervallo(ms); }

// One round of work for a line: read or simulate, then decode what is waiting. A tick that arrives
// while the previous one on the same line is still running returns at once, because libera is 0.
void FrmComm::Tick(int linea) {
    if (linea <= 0 || !StatoSeriali.valido(linea)) return;
    StatoSeriale& st = StatoSeriali[linea];
    const TipoLinea tipo = TipoDiLinea(linea);
    Passi p(QStringLiteral("error FrmComm:Tick"));

    // Looked up before the closing test below, because a PAD line keeps its ready flag during
    // closing only if a handler is there to stop it.
    GestoreLinea* gestore = this->gestore(linea);
    // A PAD line in a call finishes or clears it first: its handler stops it at exit.
    if (stato_.ChiusuraInCorso && !(tipo == TipoLinea::PAD && gestore)) DisabilitaSeriale(linea);
    // These two checks come after the closing step on purpose: a line that is busy or has no
    // panels must still be marked not ready when the program closes.
    if (st.numPerif <= 0) return;
    if (st.libera == 0) return;

    // From here to the end there must be no early return: libera is given back on the last line,
    // and a path that skipped it would make every later tick of this line stop at the check above.
    st.libera = 0;
    if (stato_.SimulazioneAttiva) {
        p.passo([&] { s_.simulazione.SimulaEvento(); });
    } else {
        switch (tipo) {
        case TipoLinea::DIR: p.passo([&] { DIR_handler(linea); }); break;
        case TipoLinea::TLV: p.passo([&] { TLV_handler(linea); }); break;
        case TipoLinea::TCP:
        case TipoLinea::TTV:
        case TipoLinea::TER:
        case TipoLinea::MON: p.passo([&] { RiceviMessaggiLinea(linea); }); break;
        case TipoLinea::Sconosciuto:
        case TipoLinea::PAL:
        case TipoLinea::SCH:
        case TipoLinea::PAD:
        case TipoLinea::REL:
        case TipoLinea::TLC:
        case TipoLinea::CMD:
            if (gestore) p.passo([&] { gestore->Esegui(int16_t(linea)); });
            break;
        }
    }
    // Records held back earlier are decoded on every tick, not only on one that brings new ones.
    if (tipo != TipoLinea::TER && st.codaRicevuti.NumVoci > 0) p.passo([&] { PescaRicevuti(linea); });
    // Given back only after the drain, so decoding is covered by the same guard as reading.
    st.libera = -1;
}

void FrmComm::AttivaComandi() {
    Passi p(QStringLiteral("error AttivaComandi"));
    // Bounded by both the configuration and the run-time state, which can differ in length until
    // InitStatoSeriali has run. PAL, TLV and DIR lines give up one command a round; network lines
    // may give up all that were waiting when the round began, so 3 waiting commands mean at most 3
    // calls.
    for (int i = 1; i <= cfg_.NumSeriali() && i <= StatoSeriali.Num(); ++i) {
        CodaStringhe& c = StatoSeriali[i].codaComandi;
        switch (TipoDiLinea(i)) {
        case TipoLinea::PAL:
        case TipoLinea::TLV:
        case TipoLinea::DIR:
            if (c.NumVoci > 0) p.passo([&] { dec_.PescaComando(int16_t(i)); });
            break;
        case TipoLinea::TCP:
        case TipoLinea::TTV:
        case TipoLinea::TER:
        case TipoLinea::MON:
            // Each call takes one command; the bound keeps a command put back from looping.
            for (int n = c.NumVoci; n > 0 && c.NumVoci > 0; --n) p.passo([&] { dec_.PescaComando(int16_t(i)); });
            break;
        case TipoLinea::Sconosciuto:
        case TipoLinea::SCH:
        case TipoLinea::PAD:
        case TipoLinea::REL:
        case TipoLinea::TLC:
        case TipoLinea::CMD: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers of the component and network lines

bool FrmComm::PuoRicevere(int linea, int record) const {
    // Asked before each read, so that messages beyond the queue's capacity wait in the component
    // instead of making the queue grow.
    return StatoSeriali.valido(linea) && PostiLiberi(StatoSeriali[linea].codaRicevuti) >= record;
}

// The common reading loop of the DIR and TLV lines; the caller supplies the function that fetches
// one record. An empty record means that there is nothing more to read. A line that is not ready
// is neither read nor drained here, though Tick still drains it.
void FrmComm::leggiComponente(int linea, const std::function<QByteArray()>& ricevi) {
    if (!StatoSeriali.valido(linea)) return;
    StatoSeriale& st = StatoSeriali[linea];
    if (st.pronta == 0) return;
    // Each read is one record; what is not read waits in the component.
    while (PuoRicevere(linea, 1)) {
        const QByteArray r = ricevi();
        if (r.isEmpty()) break;
        MettiInCoda(st.codaRicevuti, r);
    }
    if (st.codaRicevuti.NumVoci > 0) PescaRicevuti(linea);
}

void FrmComm::DIR_handler(int linea) {
    leggiComponente(linea, [this] { return link_.RiceviStringaDiretto(); });
}

void FrmComm::TLV_handler(int linea) {
    leggiComponente(linea, [this, linea] { return link_.RiceviStringaTalvane(int16_t(linea)); });
}

// Returns the next acceptable message of one station, skipping and logging those that name another
// board. Empty means that nothing is left. The line and station numbers are not checked here, so
// callers must pass valid ones. Terminal lines are exempt from the board test.
QByteArray FrmComm::messaggioStazione(int linea, int stazione) {
    const Seriale& ser = cfg_.Seriali[linea];
    const TipoLinea tipo = TipoDiLinea(linea);
    const int16_t l = int16_t(linea), i = int16_t(stazione);
    while (link_.MessaggioPresente(l, i)) {
        const QByteArray m = link_.LeggiMessaggio(l, i);
        if (tipo == TipoLinea::TER || RecordDellaStazione(tipo, m, ser.schedini[stazione].IdScheda)) return m;
        RegErrore(0, 0, 0, QStringLiteral("RiceviMessaggiLinea: line %1 station %2 (board %3) sent a record not for "
                                          "its board, dropped: %4")
                               .arg(linea)
                               .arg(stazione)
                               .arg(ser.schedini[stazione].IdScheda)
                               .arg(Leggibile(m, 40)));
    }
    return {};
}

// Returns one message without saying which station sent it, searching from station 1 each time.
// RiceviMessaggiLinea therefore uses it only for monitoring lines, where the station is always 0,
// and asks the stations directly on the other kinds.
QByteArray FrmComm::GetMessaggioLinea(int linea) {
    if (!cfg_.Seriali.valido(linea)) return {};
    const TipoLinea tipo = TipoDiLinea(linea);
    const int16_t l = int16_t(linea);
    switch (tipo) {
    case TipoLinea::MON: return link_.MessaggioPresente(l, 0) ? link_.LeggiMessaggio(l, 0) : QByteArray();
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER: {
        const Seriale& ser = cfg_.Seriali[linea];
        for (int i = 1; i <= ser.numSchedini && i <= ser.schedini.Num(); ++i)
            if (QByteArray m = messaggioStazione(linea, i); !m.isEmpty()) return m;
        return {};
    }
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return {};
    }
    return {};
}

void FrmComm::RiceviMessaggiLinea(int linea) {
    if (!StatoSeriali.valido(linea) || !cfg_.Seriali.valido(linea)) return;
    StatoSeriale& st = StatoSeriali[linea];
    if (st.pronta == 0) return;
    const int16_t l = int16_t(linea);
    // Each message goes on with the station whose link delivered it (0: the line's own).
    auto tratta = [&](const QByteArray& m, int16_t stazione) {
        // Reading the first byte needs a message that is not empty; both loops below stop on an
        // empty one before they get here. The three service letters are handled at once and take
        // no place in codaRicevuti.
        switch (m.at(0)) {
        case 'Q': s_.rete.ComunicazioneDiServizio(l, stazione, m); break;
        case 'L': s_.rete.ComunicazioneListaCentrali(l, m); break;
        case 'U': s_.rete.RiceviConfigurazione(l, stazione, m); break;
        default: MettiInCoda(st.codaRicevuti, m); break;
        }
    };
    if (TipoDiLinea(linea) == TipoLinea::MON) {
        while (PuoRicevere(linea, 1)) {
            const QByteArray m = GetMessaggioLinea(linea);
            if (m.isEmpty()) break;
            tratta(m, 0);
        }
    } else {
        // The stations in turn, each at most MessaggiPerStazione a tick, the first one a
        // different station on every tick: a station with a long backlog delays no other.
        const Seriale& ser = cfg_.Seriali[linea];
        // With 3 stations and prima at 2, this tick visits 2, 3, 1 and the next one begins at 3.
        // With no stations n is 0 and the loop, which divides by n, is not entered.
        const int n = std::min<int>(ser.numSchedini, ser.schedini.Num());
        if (prossimaStazione_.size() <= size_t(linea)) prossimaStazione_.resize(size_t(linea) + 1, 1);
        int& prima = prossimaStazione_[size_t(linea)];
        // The remembered station can lie beyond the end after the list has been shortened; the
        // turn then starts again from the first.
        if (prima < 1 || prima > n) prima = 1;
        for (int giro = 0; giro < n && PuoRicevere(linea, 1); ++giro) {
            const int i = (prima - 1 + giro) % n + 1;
            for (int letti = 0; letti < MessaggiPerStazione && PuoRicevere(linea, 1); ++letti) {
                const QByteArray m = messaggioStazione(linea, i);
                if (m.isEmpty()) break;
                tratta(m, int16_t(i));
            }
        }
        // Moves on even if the queue filled up before all stations were heard, so the same station
        // is not favoured on the next tick. After the last one it wraps: 3 % 3 + 1 is 1.
        if (n > 0) prima = prima % n + 1;
    }
    // Terminal records are taken from the queue by the network service, not by the decoder, which
    // is why Tick leaves those lines out of its own drain.
    if (st.codaRicevuti.NumVoci <= 0) return;
    if (TipoDiLinea(linea) == TipoLinea::TER) s_.rete.PollTerminali(l);
    else PescaRicevuti(linea);
}

// ---------------------------------------------------------------------------------------------
// Drain

bool FrmComm::drenaggioSospeso() const {
    // Decoding pauses while a list, an archive check, or a request to create or transfer history
    // is active, or when the event queue has fewer than 100 free places: 100 is enough, 99 is not.
    // Records then stay in codaRicevuti, and once that is full, reading pauses too.
    return stato_.ElencoInCorso || stato_.ControlloArchivioAuto || stato_.RichiestaCreaStorico || stato_.RichiestaTravaso ||
           dec_.PostiLiberiCodaEventi() < 100;
}

// Hands the queued records to the decoder in order of arrival. The guard is shared by all lines,
// so a call made while a record is being decoded, for whichever line, returns at once; its records
// are taken by the loop already running or by a later tick.
void FrmComm::PescaRicevuti(int linea) {
    if (drenaggioInCorso_ || !StatoSeriali.valido(linea)) return;
    drenaggioInCorso_ = true;
    StatoSeriale& st = StatoSeriali[linea];
    // The other lines are not ready while a record is taken and get the flag back after it,
    // as the port allows (AbilitaSeriale).
    const bool restituisce = !RiceveDaSe(TipoDiLinea(linea));
    // The pause conditions are tested again before each record, because decoding the previous one
    // may have used up the free places. A record leaves the queue before it is decoded, so it is
    // not taken twice.
    while (st.codaRicevuti.NumVoci > 0 && !drenaggioSospeso()) {
        const QByteArray record = PescaDaCoda(st.codaRicevuti);
        if (restituisce) {
            // Clearing and then asking again makes the flag follow the port: if it has been closed
            // meanwhile, AbilitaSeriale refuses and the line stays not ready.
            DisabilitaSeriale(linea);
            AbilitaSeriale(linea);
        }
        dec_.Decodifica(int16_t(linea), record);
    }
    drenaggioInCorso_ = false;
}

// True when no ticked line outside the network kinds is still ready. A line without run-time state
// counts as active, so the answer is no until InitStatoSeriali has covered every such line.
bool FrmComm::LineeInattive() const {
    for (int i = 1; i <= cfg_.NumSeriali(); ++i) {
        if (LineaDiRete(TipoDiLinea(i))) continue;
        if (!StatoSeriali.valido(i)) return false;
        if (!haTimer(i)) continue;   // never ticked, so nothing to stop
        if (StatoSeriali[i].pronta != 0) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Frames of PAD lines

bool FrmComm::CreaFrameDati(int linea, int perif) {
    StatoSeriale* st = StatoSeriali.at(linea, "CreaFrameDati");
    // The member hides the free function of the same name, hence the prefix. An invalid line gives
    // a null pointer, and the result is then false.
    return st && korb::CreaFrameDati(*st, perif, codici_);
}

// Finds a panel's position by its board code, or -1 if there is none. The search does not stop at
// the first match, so with boards 12, 7, 12 a search for 12 gives 3.
int16_t FrmComm::GetIdxPerSeriale(int linea, int16_t codScheda) const {
    if (!StatoSeriali.valido(linea)) return -1;
    const StatoSeriale& st = StatoSeriali[linea];
    int16_t trovato = -1;
    for (int k = 1; k <= st.numPerif && k <= st.perif.Num(); ++k)
        if (st.perif[k].codScheda == codScheda) trovato = int16_t(k);
    return trovato;
}

// Splits a frame received on a PAD line into its records and deals with each. Ordinary records are
// only queued here; the tick that is running, or the next one, decodes them.
void FrmComm::LeggiFrameDati(int linea, const QByteArray& frame) {
    StatoSeriale* st = StatoSeriali.at(linea, "LeggiFrameDati");
    if (!st) return;
    FrameDatiLetto f;
    if (!ScomponiFrameDati(frame, f)) return;
    const int64_t scheda = Val(QByteArrayView(f.scheda));
    // The range is checked before narrowing: 65543 cut to 16 bits would be 7 and pick the wrong
    // panel. An unknown board sets the current panel to -1, which EventoGuastoPAD takes as no
    // panel.
    st->perifCorrente = scheda >= 0 && scheda <= 999 ? GetIdxPerSeriale(linea, int16_t(scheda)) : int16_t(-1);
    if (st->perifCorrente < 1) return;
    PerifericaSeriale& per = st->perif[st->perifCorrente];
    // Marked as having answered before its records are examined, so a frame without records counts
    // as an answer too.
    per.risposto = -1;
    for (const QByteArray& r : f.records) {
        // The records starting with 9 that are matched here serve the dialogue with the panel and
        // never reach the decoder: this one restores call outcomes if the panel has a key, "9?000"
        // needs no action, and "9@" carries a time.
        if (r == "9OKAY000") {
            const int16_t k = chiavi_.GetKeyPAD(int16_t(linea), per.codScheda, 9);
            if (k > 0) dec_.RipristinaEsitiChiamata(k);
        } else if (r == "9?000") {
        } else if (r.startsWith("9@")) {
            // Up to 12 characters after the two-letter prefix are compared with the clock; the
            // prefix test guarantees that the length is not negative. If they do not agree, a
            // record with the current time is queued for sending on this line.
            if (!ConfrontaOra(QByteArrayView(r).sliced(2, std::min<qsizetype>(12, r.size() - 2)), orologio_.adesso()))
                MettiInCoda(st->codaRecord, CreaRecordOra(orologio_.adesso()));
        } else {
            // The board number is put back in front, since the frame carries it once for all its
            // records while each queued record must name its own board.
            MettiInCoda(st->codaRicevuti, f.scheda + r);
        }
    }
}

// Reports a fault of the panel currently being served, as if the panel had sent the record itself,
// and drains at once. The current position is checked again because the list may have been rebuilt
// since it was set.
void FrmComm::EventoGuastoPAD(int linea, int16_t codice) {
    if (!StatoSeriali.valido(linea)) return;
    StatoSeriale& st = StatoSeriali[linea];
    if (st.perifCorrente < 1 || st.perifCorrente > st.numPerif || st.perifCorrente > st.perif.Num()) return;
    const QByteArray r = RecordGuasto(st.perif[st.perifCorrente].codScheda, codice);
    if (r.isEmpty()) return;
    MettiInCoda(st.codaRicevuti, r);
    PescaRicevuti(linea);
}

// Queues fault 51 for every panel of the line. Unlike the single-panel form it does not drain, so
// the records wait for the next tick.
void FrmComm::EventoGuastoPADTutte(int linea) {
    if (!StatoSeriali.valido(linea)) return;
    StatoSeriale& st = StatoSeriali[linea];
    for (int k = 1; k <= st.numPerif && k <= st.perif.Num(); ++k) {
        const QByteArray r = RecordGuasto(st.perif[k].codScheda, 51);
        if (!r.isEmpty()) MettiInCoda(st.codaRicevuti, r);
    }
}

// Compares one character of a frame, with positions counted from 1, and answers -1 for equal and 0
// otherwise. In "ABC", position 2 against "B" gives -1. Position 4, or a text that is not exactly
// one character long, gives 0 without touching the frame.
int16_t CarattereFrameRicevuto(QByteArrayView frame, int posizione, QByteArrayView testo) {
    if (posizione < 1 || posizione > frame.size() || testo.size() != 1) return 0;
    return frame.at(posizione - 1) == testo[0] ? -1 : 0;
}

} // namespace korb
