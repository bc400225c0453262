#pragma once
// The link components as the line service calls them, addressed by line and station, so that
// one seam carries every call: LinkLineeReali forwards to the components (platform/), tests
// put a recording stand-in in its place. Station 0 is the line's own object (MON lines). The
// network calls take the network link component's names.
#include "lines/TipoLinea.h"
#include "platform/Esito.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korb {

class ConfigurazioneLinee;
class clsLinkDiretto;
class clsLinkRete;
class clsLinkTalvane;

class LinkLinee {
public:
    virtual ~LinkLinee() = default;

    // Network link: a new object for station `stazione` of line `linea`, opened (Apri).
    virtual Esito ApriLinkRete(int16_t linea, int16_t stazione, TipoLinea tipo, int16_t primaPorta,
                               int16_t secondaPorta, const QString& IP, int16_t idHi, int16_t idLo, int16_t timeOut,
                               int16_t livello, int16_t conferma, const QString& MK) = 0;
    virtual void Collega(int16_t linea, int16_t stazione, int16_t codPeriferica, int16_t idScheda) = 0;
    virtual void Ferma(int16_t linea, int16_t stazione) = 0;
    virtual void ImpostaSlot(int16_t linea, int16_t stazione, int16_t slot, const QByteArray& codEprom) = 0;
    virtual void ImpostaTipo(int16_t linea, int16_t stazione, TipoLinea tipo) = 0;
    // True when the station's link took the message (sent, or kept until the link is up);
    // false when there is no such link or it takes no messages now.
    virtual bool Invia(int16_t linea, int16_t stazione, const QByteArray& testo) = 0;
    // Whether the station's link would take a message now.
    virtual bool AccettaMessaggi(int16_t linea, int16_t stazione) = 0;
    virtual bool MessaggioPresente(int16_t linea, int16_t stazione) = 0;
    virtual QByteArray LeggiMessaggio(int16_t linea, int16_t stazione) = 0;
    // A panel list to the station's peer: its start, one entry (ServId, CodPeriferica, the
    // panel's 13-character change stamp) per panel, its end.
    virtual void InizioLista(int16_t linea, int16_t stazione) = 0;
    virtual void VoceLista(int16_t linea, int16_t stazione, int16_t servId, int16_t codPeriferica,
                           const QByteArray& timbro) = 0;
    virtual void FineLista(int16_t linea, int16_t stazione) = 0;

    // The direct-link component (one for the workstation).
    virtual void ConfiguraLinkDiretto(int16_t porta, int16_t servId, int16_t codPeriferica, int16_t sogliaEventi,
                                      int16_t tipo, int16_t parametro10) = 0;
    virtual bool ApriLinkDiretto(int16_t parametro7) = 0;
    virtual void ChiudiLinkDiretto() = 0;
    virtual QByteArray RiceviStringaDiretto() = 0;
    // One command record to the direct-link component, sent as it is.
    virtual void InviaRecordDiretto(const QByteArray& record) = 0;

    // The panel-family component: a new object for line `linea` on serial port `porta`.
    virtual void ApriPortaTalvane(int16_t linea, int16_t porta) = 0;
    virtual bool AvviaLinkTalvane(int16_t linea, int16_t parametro7) = 0;
    virtual void RegistraPeriferica(int16_t linea, const QByteArray& indPAD, int16_t codPeriferica) = 0;
    virtual void RegistraSlotTalvane(int16_t linea, const QByteArray& indPAD, int16_t slot, const QByteArray& codEprom) = 0;
    virtual QByteArray RiceviStringaTalvane(int16_t linea) = 0;
    // Its commands, for the line on which the panel was registered: true when written there.
    virtual bool Comando12(int16_t codPeriferica) = 0;
    virtual bool Comando13(int16_t codPeriferica) = 0;
    virtual bool ComandoParametro(int16_t codPeriferica, const QByteArray& operazione, int16_t slot, int16_t linea,
                                  const QByteArray& lettera, int16_t zona) = 0;
};

// The components themselves: link objects are made on the shared ones and kept in the
// stations and lines of `Seriali`. A call for a line, station or object that does not exist
// does nothing (logged).
class LinkLineeReali : public LinkLinee {
public:
    LinkLineeReali(ConfigurazioneLinee& configurazione, clsLinkRete& reteCondivisa, clsLinkDiretto& diretto,
                   clsLinkTalvane& talvaneCondiviso);

    Esito ApriLinkRete(int16_t linea, int16_t stazione, TipoLinea tipo, int16_t primaPorta, int16_t secondaPorta,
                       const QString& IP, int16_t idHi, int16_t idLo, int16_t timeOut, int16_t livello,
                       int16_t conferma, const QString& MK) override;
    void Collega(int16_t linea, int16_t stazione, int16_t codPeriferica, int16_t idScheda) override;
    void Ferma(int16_t linea, int16_t stazione) override;
    void ImpostaSlot(int16_t linea, int16_t stazione, int16_t slot, const QByteArray& codEprom) override;
    void ImpostaTipo(int16_t linea, int16_t stazione, TipoLinea tipo) override;
    bool Invia(int16_t linea, int16_t stazione, const QByteArray& testo) override;
    bool AccettaMessaggi(int16_t linea, int16_t stazione) override;
    bool MessaggioPresente(int16_t linea, int16_t stazione) override;
    QByteArray LeggiMessaggio(int16_t linea, int16_t stazione) override;
    void InizioLista(int16_t linea, int16_t stazione) override;
    void VoceLista(int16_t linea, int16_t stazione, int16_t servId, int16_t codPeriferica,
                   const QByteArray& timbro) override;
    void FineLista(int16_t linea, int16_t stazione) override;

    void ConfiguraLinkDiretto(int16_t porta, int16_t servId, int16_t codPeriferica, int16_t sogliaEventi, int16_t tipo,
                              int16_t parametro10) override;
    bool ApriLinkDiretto(int16_t parametro7) override;
    void ChiudiLinkDiretto() override;
    QByteArray RiceviStringaDiretto() override;
    void InviaRecordDiretto(const QByteArray& record) override;

    void ApriPortaTalvane(int16_t linea, int16_t porta) override;
    bool AvviaLinkTalvane(int16_t linea, int16_t parametro7) override;
    void RegistraPeriferica(int16_t linea, const QByteArray& indPAD, int16_t codPeriferica) override;
    void RegistraSlotTalvane(int16_t linea, const QByteArray& indPAD, int16_t slot, const QByteArray& codEprom) override;
    QByteArray RiceviStringaTalvane(int16_t linea) override;
    bool Comando12(int16_t codPeriferica) override;
    bool Comando13(int16_t codPeriferica) override;
    bool ComandoParametro(int16_t codPeriferica, const QByteArray& operazione, int16_t slot, int16_t linea,
                          const QByteArray& lettera, int16_t zona) override;

private:
    clsLinkRete* rete(int16_t linea, int16_t stazione, const char* chi);
    clsLinkTalvane* talvane(int16_t linea, const char* chi);

    ConfigurazioneLinee& cfg_;
    clsLinkRete& reteCondivisa_;
    clsLinkDiretto& diretto_;
    clsLinkTalvane& talvaneCondiviso_;
};

} // namespace korb
