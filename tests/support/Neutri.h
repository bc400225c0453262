#pragma once
// Neutral implementations, for tests, of seams whose providers are built (the stand-ins of
// app/Sostituti.h cover those that are not): a fake derives from one and overrides only what
// the test looks at. Header only.
#include "base/ServiziDiritti.h"
#include "events/ListeEventi.h"
#include "events/RegoleAutomatiche.h"
#include "events/ServiziFinestre.h"
#include "events/ServiziViste.h"
#include "lines/AccessoLinee.h"
#include "lines/ServiziLinee.h"
#include "peripherals/ListaChiavi.h"

#include <QByteArray>
#include <cstdint>

namespace korb::test {

// The views as the event engine reaches them: no view open or there, nothing shown, the map
// tour left alone.
class VisteNeutre : public ServiziViste, public VisteRicezione, public ServiziListeEventi {
public:
    bool MappaServerAperta() const override { return false; }
    void MostraEvento(const SceltaVista&) override {}
    bool VistaDisponibile(FinestraRicezione) const override { return false; }
    void MostraMappaServer() override {}
    void MostraMappa(int16_t, int32_t) override {}
    void MostraScheda(int16_t) override {}
    void MostraDestroSensore(int16_t, int32_t) override {}
    void ApriMappaDaLista(int16_t) override {}
    void RemZonaDaGiroMappe(int16_t, int16_t, int32_t) override {}
    void RemPerifericaDaGiroMappe(int16_t) override {}
};

// The lines: no kind present and no line, every record queue empty, nothing sent.
class LineeNeutre : public AccessoLinee {
public:
    bool PresenzaPAD() const override { return false; }
    bool PresenzaRete() const override { return false; }
    bool PresenzaTER() const override { return false; }
    bool CodaRecordVuota(int16_t) const override { return true; }
    bool LineaSenzaRecord(int16_t) const override { return false; }
    void RispostaPannello(int16_t, bool) override {}
    void RichiediStato(int16_t) override {}
    void InoltraRecord(int16_t, int16_t, const QByteArray&) override {}
    void FermaLinkRete() override {}
};

// The automatic rules: no device kind has a rule, so nothing runs and there is no index.
class RegoleNeutre : public RegoleAutomatiche, public RegoleChiavi {
public:
    int16_t NumNodi(Dispositivo) const override { return 0; }
    Esito Esegui(Dispositivo, int16_t, int16_t, int16_t, int16_t, int16_t) override { return {}; }
    void CreaIndiceAutoTelecom() override {}
};

// The notices: nothing is shown or sounded.
class AvvisiNeutri : public Avvisi {
public:
    void SvegliaSchermo() override {}
    void MostraPopup(const QString&, const QString&, int16_t) override {}
    void Beep() override {}
    void AvvisaOperatore(const QString&, const QString&) override {}
};

// The command window: not there, closed, and it does not open.
class FinestraComandiNeutra : public FinestraComandi {
public:
    bool ComandiDisponibile() const override { return false; }
    bool ComandiAperto() const override { return false; }
    int16_t PerifericaComandi() const override { return -1; }
    void SetBottoniComandi() override {}
    bool CaricaComandi(int16_t) override { return false; }
};

// The field devices: no device service runs, so relay, camera and video-tape lines are not
// served.
class DispositiviNeutri : public DispositiviLinee {
public:
    bool AvviaRelay() override { return false; }
    bool AvviaVideoCamera() override { return false; }
    bool AvviaVideoTape() override { return false; }
};

// The workstation network: it serves no kind of line, and what network lines carry besides
// panel records changes nothing.
class ReteNeutra : public ReteLinee {
public:
    bool ServizioRete(TipoLinea) const override { return false; }
    void ComunicazioneDiServizio(int16_t, int16_t, const QByteArray&) override {}
    void ComunicazioneListaCentrali(int16_t, const QByteArray&) override {}
    void RiceviConfigurazione(int16_t, int16_t, const QByteArray&) override {}
    void PollTerminali(int16_t) override {}
};

// The main window: no line-kind item and no receiver indicator is shown.
class FinestraLineeNeutra : public FinestraLinee {
public:
    void MostraMenuPAD() override {}
    void MostraMenuTerminali() override {}
    void MostraRicevitore(int16_t) override {}
    void IndicatoreRicevitore(int16_t, int16_t) override {}
};

// The rights of a new installation, where no operator is defined: nobody ("0000") holds every
// right on every panel, no password is asked, and the password dialog is not there.
class DirittiNeutri : public ServiziDiritti {
public:
    bool OperatoriDefiniti() const override { return false; }
    QByteArray CodiceOperatore() const override { return QByteArrayLiteral("0000"); }
    bool DirittoAccesso(int16_t) const override { return true; }
    bool ComandiPermessi() const override { return true; }
    int16_t GetLivelloComando(int16_t, int16_t) const override { return 1; }
    void GetDirittiPeriferica(int16_t, DirittiPeriferica& d) const override { d.classe.fill(-1); }
    bool ComandoPermesso(int16_t) override { return true; }
    bool RichiedePassword(int16_t, int16_t) override { return false; }
    bool MostraPassword(const AzioneProtetta&) override { return false; }
    NotificheDiritti& Notifiche() override { return notifiche; }

    NotificheDiritti notifiche;
};

} // namespace korb::test
