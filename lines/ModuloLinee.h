#pragma once
// The module of the lines: the line and station configuration with this workstation's record
// (Links.mdb), the frame codes, the link components, the line service with its run-time state
// and the receiver-bus handler with what it keeps of each key, and the command records of
// direct lines. It owns them, made at
// their start-up steps, with the interface-bus handler beside the receiver-bus one, and provides the seams the others call: the lines as the key table
// sees them (VistaLinee, LineeChiavi), what the event engine and the windows ask of the lines
// (AccessoLinee, DiagnosticaLinee), the announcement of a changed panel to the terminals over
// the network link (AnnunciPeriferiche), the stations' links as the panel download sends on
// them (InvioStazioni), the terminals' panel lists (ListeTerminali), and whether the lines and
// links have closed at exit.
#include "base/Modulo.h"
#include "lines/AccessoLinee.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ChiaviLinee.h"
#include "lines/CodiciFrame.h"
#include "lines/ComandiDiretti.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/InterfacciaSCH.h"
#include "lines/LinkLinee.h"
#include "lines/ListeTerminali.h"
#include "lines/MonitorPAD.h"
#include "lines/RicevitorePAL.h"
#include "lines/ServiziLinee.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/CancellazionePeriferica.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Esito.h"

#include <QString>
#include <memory>
#include <optional>

namespace korb {

class ModuloBase;
class ModuloPeriferiche;
class RegistroDatabase;
class clsLinkDiretto;
class clsLinkRete;
class clsLinkTalvane;
struct StatoPostazione;

class ModuloLinee : public Modulo,
                    public LineeChiavi,
                    public AccessoLinee,
                    public DiagnosticaLinee,
                    public AnnunciPeriferiche,
                    public InvioStazioni,
                    public LinksPeriferiche {
public:
    struct Collegamenti {
        ModuloBase& base;                      // settings, parameters, event-type names
        StatoPostazione& stato;
        ModuloPeriferiche& periferiche;        // the key table and the panel lists
        DecodificatoreLinee& decodificatore;   // the event engine's side of the lines
        ServiziLinee servizi;
        EventiRicevitore& eventi;
        VistaEventiChiavi& vistaEventi;        // the keys' event state, read by the receiver bus
        AvvisiRicevitore& avvisi;
        ComandiAltreLinee& altreLinee;
    };

    // The configuration folder holds Links.mdb; `impostazioni` outlives the module.
    ModuloLinee(const QString& PercorsoConfig, const Impostazioni& impostazioni);
    ~ModuloLinee() override;
    ModuloLinee(const ModuloLinee&) = delete;
    ModuloLinee& operator=(const ModuloLinee&) = delete;

    // Links.mdb, in the configuration folder, readable by its owner only; PAD.MDB, in the data
    // folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c) { c_.emplace(c); }

    // Start-up steps, in their order.
    void ScegliCodici() { codici = CodiciFrame::Scegli(); }
    void CreaAccessoListe();
    // The receiver bus's entries of the keys follow the key table's resets from now on.
    void SeguiChiavi();
    // The link components, the line service, the command records and the receiver-bus handler.
    Esito CreaLinee();
    // The line-kind scan; the kinds present are copied into the workstation's state.
    void ScanTipiSeriali();
    // Stations of the lines, their slots, and the panels bound to them.
    void CaricaStazioni();
    // The network link, when network lines exist, with this workstation's code on the links;
    // the panel-family link component, when panel-family lines exist (their lines start only
    // once it is initialised).
    void AvviaRete();
    void AvviaTalvane();
    void InitStatoSeriali();
    void CreaFrameControllo();
    void LoadTerminalControls();
    void OpenMultiCom();
    void LoadEnquireListaTutte();
    // The panel lists (or the link offered) to the terminals of the first TER line.
    void InviaTerminalsListaTutte();
    void SetIntervalliTick();
    // The command timer: parameter 5, or 1100 ms when it is 0.
    void AvviaComandi();

    // Modulo: the lines have stopped, then each link component present has closed.
    bool ProntoChiusura() override;
    // LineeChiavi
    void LoadEnquireLista(int16_t linea) override;
    void SetIntervalloTick(int16_t linea) override;
    // AccessoLinee
    bool PresenzaPAD() const override { return comm && comm->PresenzaPAD; }
    bool PresenzaRete() const override { return comm && comm->PresenzaRete; }
    bool PresenzaTER() const override { return comm && comm->PresenzaTER; }
    bool CodaRecordVuota(int16_t linea) const override;
    bool LineaSenzaRecord(int16_t linea) const override;
    void RispostaPannello(int16_t linea, bool risponde) override;
    void RichiediStato(int16_t chiave) override;
    void InoltraRecord(int16_t ServId, int16_t CodPeriferica, const QByteArray& record) override;
    void FermaLinkRete() override;
    // AnnunciPeriferiche: with the network present, on a workstation that is not a terminal
    // and has terminal lines; the stations listing the panel are told its new stamp.
    bool AnnunciModifiche() const override;
    void AnnunciaModifica(const Periferica& P) override;
    // LinksPeriferiche: the deleted panel's rows of Links.mdb.
    Esito DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica) override {
        return linee.DelPerifericaLinks(ServId, CodPeriferica);
    }
    // DiagnosticaLinee
    std::vector<TipoLinea> TipiLinee() const override;
    bool ComponentePresente(ComponenteDebug c) const override;
    QWidget* FinestraDebug(ComponenteDebug c) override;
    // InvioStazioni: nothing is sent before the links are made.
    int16_t IdHiProprio() const override { return linee.WKS.IdHi; }
    int16_t IdLoProprio() const override { return linee.WKS.IdLo; }
    bool AccettaMessaggi(int16_t linea, int16_t stazione) override;
    bool InviaMessaggio(int16_t linea, int16_t stazione, const QByteArray& messaggio) override;

    ConfigurazioneLinee linee;
    VistaLineeConfigurazione vistaLinee;
    std::unique_ptr<AccessoListeConfigurazione> accessoListe;
    CodiciFrame codici;
    StatiRicevitore statiRicevitore;
    std::unique_ptr<clsLinkRete> LinkRete;
    std::unique_ptr<clsLinkDiretto> LinkDiretto;
    std::unique_ptr<clsLinkTalvane> LinkTalvane;
    std::unique_ptr<LinkLineeReali> linkLinee;
    std::unique_ptr<InvioStazioniLinee> invioStazioni;
    std::unique_ptr<ChiaviLinee> chiaviLinee;
    std::unique_ptr<FrmComm> comm;
    // The terminals' panel lists; a panel deleted from a terminal's assignments sends that
    // terminal its list again.
    std::unique_ptr<ListeTerminali> listeTerminali;
    std::unique_ptr<ComandiDiretti> comandi;
    std::unique_ptr<PalHandler> pal;
    std::unique_ptr<SchHandler> sch;
    // What the PAD lines write and read, told to the PAD monitor while it is shown.
    EcoPAD ecoPAD;
    int IntervalloComandi = 0;   // the command timer's interval, ms

private:
    std::optional<Collegamenti> c_;
    TabellaChiavi* chiaviSeguite_ = nullptr;
};

} // namespace korb
