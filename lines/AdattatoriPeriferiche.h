#pragma once
// The line configuration as the key table and the panel lists see it, the stations' links as
// the panel download sends on them, and the panel lists as the panel bindings of Links.mdb see
// them.
#include "lines/BindingPeriferiche.h"
#include "lines/VistaLineeTipi.h"
#include "peripherals/DownloadPeriferica.h"

#include <functional>

namespace korb {

class ConfigurazioneLinee;
class LinkLinee;
class ListePeriferiche;

// Lines, stations and this workstation's identity read from (and station slots written to)
// the configuration's `Seriali` and `WKS`. Stations are 1..min(numSchedini, loaded ones).
class VistaLineeConfigurazione : public VistaLineeTipi {
public:
    explicit VistaLineeConfigurazione(ConfigurazioneLinee& configurazione) : cfg_(configurazione) {}

    int16_t ServIdProprio() const override;
    int16_t tipoWKS() const override;
    int NumSeriali() const override;
    TipoLinea TipoDiLinea(int linea) const override;
    int16_t RemotoLinea(int linea) const override;
    int16_t IdHiLinea(int linea) const override;
    int NumSchedini(int linea) const override;
    int16_t CodPerifericaSchedino(int linea, int schedino) const override;
    int16_t IdHiSchedino(int linea, int schedino) const override;
    int16_t IdSchedaSchedino(int linea, int schedino) const override;
    QString IndPADSchedino(int linea, int schedino) const override;
    int16_t ChiaveSchedino(int linea, int schedino, int subunit) const override;
    void ImpostaChiaveSchedino(int linea, int schedino, int subunit, int16_t chiave) override;
    void StaccaSchedino(int linea, int schedino) override;
    void TogliDaTerminale(int linea, int schedino, int16_t ServId, int16_t CodPeriferica) override;

    // Told when TogliDaTerminale took a panel from a terminal station's assignments.
    std::function<void(int linea, int schedino)> TerminaleCambiato;

private:
    ConfigurazioneLinee& cfg_;
};

// The download's messages on the network link objects of `Seriali`'s stations 1..numSchedini
// (station 0: the line's own, on MON lines), one LinkLinee send per message; this
// workstation's ids from WKS. A line or station that does not exist is not asked of the links.
class InvioStazioniLinee : public InvioStazioni {
public:
    InvioStazioniLinee(const ConfigurazioneLinee& configurazione, LinkLinee& link) : cfg_(configurazione), link_(link) {}

    int16_t IdHiProprio() const override;
    int16_t IdLoProprio() const override;
    bool AccettaMessaggi(int16_t linea, int16_t stazione) override;
    bool InviaMessaggio(int16_t linea, int16_t stazione, const QByteArray& messaggio) override;

private:
    bool esiste(int16_t linea, int16_t stazione) const;

    const ConfigurazioneLinee& cfg_;
    LinkLinee& link_;
};

class AccessoListeConfigurazione : public AccessoListePeriferiche {
public:
    explicit AccessoListeConfigurazione(ListePeriferiche& liste) : liste_(liste) {}

    void SetLineaPeriferica(int16_t ServId, int16_t CodPeriferica, int16_t linea, int16_t schedino) override;
    int16_t IndiceListaTotale(int16_t ServId, int16_t CodPeriferica) const override;

private:
    ListePeriferiche& liste_;
};

// Binds panel (ServId, CodPeriferica) to station `schedino` of line `linea` (0, 0 unbinds it):
// the Links.mdb row of `Controls` first, then the line and station in every record of the panel
// in the panel lists. A row that could not be written (logged) changes nothing in memory, so
// the lists keep what the file holds; false then.
bool RegSchedinoPeriferica(ConfigurazioneLinee& configurazione, ListePeriferiche& liste, int16_t ServId,
                           int16_t CodPeriferica, int16_t linea, int16_t schedino);

} // namespace korb
