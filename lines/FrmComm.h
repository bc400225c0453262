#pragma once
// The line service: the run-time state of every line (StatoSeriali, parallel to Seriali), the
// opening of lines, one tick timer per line, the command timer, and the drain of received
// records into the decoder. It holds no window; the receiver indicators are shown through
// ServiziLinee, which is told of every change (Indicatore keeps the last picture per line).
// Settings come from Configurazione, the workstation's flags from StatoPostazione.
//
// Start-up calls, in order: ScanTipiSeriali after Seriali is loaded; InitStatoSeriali after the
// stations and panel bindings; CreaFrameControllo once the frame codes are chosen;
// OpenMultiCom; LoadEnquireListaTutte; SetIntervalliTick; ImpostaIntervalloComandi.
//
// Each line's tick runs the handler of its kind: DIR_handler and TLV_handler here, the receive
// step of network lines (RiceviMessaggiLinea) here, and the protocol handlers of the receiver
// bus, interface bus and PAD (ImpostaGestore). Handlers are plain member functions: tests call
// Tick(j) and AttivaComandi() directly, tick by tick.
//
// A line is opened and ticked only when something serves its kind: a protocol handler (here
// or registered with ImpostaGestore), the device service the scan started, or the workstation
// network for MON and TER lines (ServiziLinee). Any other line stays closed and not ready,
// its indicator off, with one log entry at start.
//
// Nothing received is lost: the receive queues grow past 200 entries; a line stops taking
// records from its port or component while its receive queue lacks room for one exchange
// (PuoRicevere), and decoding waits while CodaEventi lacks 100 free places or an archive job
// or a result listing runs. Lines without a tick timer count as idle at exit.
#include "base/MessaggiServizio.h"
#include "base/TabellaUno.h"
#include "lines/CodeComandi.h"
#include "lines/CodiciFrame.h"
#include "lines/MessaggiPAD.h"
#include "lines/ProtocolloFrame.h"
#include "lines/ServiziLinee.h"
#include "lines/StatoSeriale.h"
#include "lines/TipoLinea.h"
#include "platform/Esito.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace korb {

class Configurazione;
class ConfigurazioneLinee;
class NomiEventi;
struct StatoPostazione;
class Impostazioni;
class LinkLinee;
class Orologio;
class PortaSeriale;
class Temporizzatore;
class Testi;

class FrmComm {
public:
    using FabbricaPorte = std::function<std::unique_ptr<PortaSeriale>(int numero)>;

    struct Collegamenti {
        ConfigurazioneLinee& configurazione;
        const Configurazione& cfg;        // the numbered parameters
        const StatoPostazione& stato;     // the workstation's flags
        NomiEventi& nomi;                 // a PAD line raises the number of event types
        ServiziLinee servizi;
        AccessoChiaviLinee& chiavi;
        DecodificatoreLinee& decodificatore;
        LinkLinee& link;
        const CodiciFrame& codici;
        Orologio& orologio;
        FabbricaPorte porte;   // the serial port of a number
    };

    explicit FrmComm(Collegamenti c);
    ~FrmComm();
    FrmComm(const FrmComm&) = delete;
    FrmComm& operator=(const FrmComm&) = delete;

    // Real serial ports on the PortaSeriale<n> settings.
    static FabbricaPorte PorteReali(const Impostazioni& impostazioni);

    TabellaUno<StatoSeriale> StatoSeriali;
    // The lines' command queues, as the event engine fills and empties them.
    CodeComandi& Comandi() { return codeComandi_; }

    // Presence flags, set by ScanTipiSeriali and OpenMultiCom.
    bool PresenzaPAD = false, PresenzaDIR = false, PresenzaTLV = false, PresenzaTTV = false, PresenzaRete = false,
         PresenzaTER = false;

    FrameControllo Frame;   // the control frames
    // The PAD service-signal texts (PAD.MDB of the data folder), loaded by the scan when a PAD
    // line exists.
    MessaggiServizioPAD TestiPAD;
    void CreaFrameControllo();

    // --- Run-time state.
    void InitStatoSeriali();
    void LoadEnquireLista(int linea);
    void LoadEnquireListaTutte();
    void DisabilitaSeriale(int linea);
    void AbilitaSeriale(int linea);

    // --- Opening.
    void ScanTipiSeriali();
    void OpenMultiCom();
    int16_t ApriSeriale(int linea);   // -1 when the port is open
    void ChiudiSeriale(int linea);

    // A line whose serial port (its own, or that of its direct-link or panel-family
    // component) did not open at its last attempt; a later success takes it off.
    struct PortaNonAperta {
        int linea = 0;
        int16_t porta = 0;
        QString dispositivo;     // the device the port number maps to
        bool occupata = false;   // held by another program (or workstation)
    };
    std::vector<PortaNonAperta> PorteNonAperte() const;
    // The operator's message about each of them, in the current language, in line order.
    QStringList AvvisiPorteNonAperte(const Testi& testi) const;
    static constexpr int16_t TestoPortaOccupata = 1270, TestoPortaNonAperta = 1271;

    // --- Timers.
    void SetIntervalloTick(int linea);
    void SetIntervalliTick();
    void ImpostaIntervalloComandi(int ms);
    void Tick(int linea);
    void AttivaComandi();
    // The handler of a line kind (PAL, SCH, PAD); nullptr removes it. Not owned.
    void ImpostaGestore(TipoLinea tipo, GestoreLinea* gestore);
    // Told on to the handler of the line's kind, when it has one.
    void ComandoSettore(int linea);
    void RispostaPannello(int linea, bool risponde);

    void DIR_handler(int linea);
    void TLV_handler(int linea);
    // The messages of a network line: on lines of stations (TCP, TTV, TER) the stations are
    // read in turn, at most MessaggiPerStazione of each per tick, starting from a different
    // station on each tick.
    void RiceviMessaggiLinea(int linea);
    // The next message of the line (its stations in order).
    QByteArray GetMessaggioLinea(int linea);
    static constexpr int MessaggiPerStazione = 10;

    // Takes the line's received records one by one and hands each to the decoder, while
    // decoding is not held back; one guard for all lines. After each record taken the line's
    // ready flag is set again as its port allows (AbilitaSeriale), except on monitoring,
    // panel-family and direct lines, whose flag the drain leaves alone.
    void PescaRicevuti(int linea);

    // --- Frames of PAD lines.
    bool CreaFrameDati(int linea, int perif);
    // The records of a data frame received on a PAD line.
    void LeggiFrameDati(int linea, const QByteArray& frame);
    void EventoGuastoPAD(int linea, int16_t codice);
    void EventoGuastoPADTutte(int linea);
    // Index of the panel with board code `codScheda` on the line (the last match), -1 none.
    int16_t GetIdxPerSeriale(int linea, int16_t codScheda) const;

    // Whether the line's receive queue has room for `record` more records.
    bool PuoRicevere(int linea, int record) const;
    // Every line that is not a network line has stopped (or has no tick timer).
    bool LineeInattive() const;

    // Whether something serves the line's kind (see above); why not, "" when it is served.
    bool Servita(int linea) const { return PercheNonServita(linea).isEmpty(); }
    QString PercheNonServita(int linea) const;

    // Kind of a line, Sconosciuto for a line that does not exist.
    TipoLinea TipoDiLinea(int linea) const;
    // The lines and stations the service runs.
    const ConfigurazioneLinee& Linee() const { return cfg_; }
    int16_t Indicatore(int linea) const;   // last picture, indicatore::Spento by default
    // Shows a picture (namespace indicatore) in the line's receiver indicator.
    void ImpostaIndicatore(int linea, int16_t immagine);
    PortaSeriale* Comunicazione(int linea) const;
    Temporizzatore* TimerTick(int linea) const;
    Temporizzatore& TimerAttivaComandi() { return *attivaComandi_; }

private:
    void imposta(int linea, int16_t immagine);
    // Notes whether the line's port opened (`e` the failure, when it did not).
    void segnaPorta(int linea, bool aperta, const Esito& e = {}, const QString& dispositivo = {});
    GestoreLinea* gestore(int linea) const;
    void creaTick(int linea);
    bool haTimer(int linea) const;
    bool drenaggioSospeso() const;
    void leggiComponente(int linea, const std::function<QByteArray()>& ricevi);
    // The next message of station `stazione` of a station line, records not for its board dropped.
    QByteArray messaggioStazione(int linea, int stazione);

    ConfigurazioneLinee& cfg_;
    const Configurazione& cfgBase_;
    const StatoPostazione& stato_;
    NomiEventi& nomi_;
    ServiziLinee s_;
    AccessoChiaviLinee& chiavi_;
    DecodificatoreLinee& dec_;
    LinkLinee& link_;
    const CodiciFrame& codici_;
    Orologio& orologio_;
    FabbricaPorte porte_;

    CodeComandi codeComandi_{StatoSeriali};
    std::vector<int16_t> indicatori_;
    std::vector<std::unique_ptr<Temporizzatore>> tick_;     // [linea]
    std::vector<std::unique_ptr<PortaSeriale>> porta_;      // [linea]
    std::unique_ptr<Temporizzatore> attivaComandi_;
    std::map<TipoLinea, GestoreLinea*> gestori_;
    std::map<TipoLinea, bool> dispositivi_;   // device kinds whose service the scan started
    bool drenaggioInCorso_ = false;
    std::vector<int> prossimaStazione_;   // [linea]: the station read first on the next tick
    std::map<int, PortaNonAperta> porteNonAperte_;   // by line
};

} // namespace korb
