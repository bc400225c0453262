#pragma once
// The views as event dispatch reaches them: the rules of VisteAperte over the maps' model, the
// map tour and the views' windows. An event's map is looked up in the model, counted for the
// tour and, where the open views give way, made current with the level of the event's zone,
// so that only an event of a higher level replaces it.
#include "events/VisteAperte.h"

namespace korb {

class FinestreViste;
class GiroMappe;
class ModelloMappa;

class VisteEventi : public VisteAperte {
public:
    VisteEventi(const ListeEventi& liste, const TabellaChiavi& chiavi, ModelloMappa& mappa, GiroMappe& giro,
                FinestreViste& finestre)
        : VisteAperte(liste, chiavi), mappa_(mappa), giro_(giro), f_(finestre) {}

    bool MappaServerAperta() const override;

protected:
    bool MappaAperta() const override;
    bool SchedaAperta() const override;
    bool PannelloAperto() const override;
    bool ClickSensoreAperto() const override;
    bool PanClickPerifericaVisibile() const override;
    int16_t PerifericaScheda() const override;
    int16_t LivelloScheda() const override;
    int16_t PerifericaPannello() const override;
    bool SettoreCliccato() const override;
    int16_t ZonaCliccata() const override;
    int16_t ChiaveMappaCorrente() const override;
    int16_t PrioritaMappaCorrente() const override;

    void AggiornaScheda() override;
    void LoadEventiPannello() override;
    void AggiornaMappa() override;
    void SetStatoClickSensore() override;

    QString GetMappaZona(int16_t chiave, int16_t slot, int16_t linea, int16_t modulo, int16_t zona, int16_t n) const override;
    void AddEventoMappaGiro(int16_t chiave, int16_t slot, int16_t linea, const QString& file) override;
    void SetMappaCorrente(int16_t chiave, int16_t slot, int16_t linea, const QString& file, int16_t livello) override;
    void MostraMappa() override;
    void ChiudiClickSensore() override;
    void UpdateMappaCorrente() override;
    void ChiudiScheda() override;
    void MostraScheda(int16_t chiave, int16_t livello) override;

private:
    ModelloMappa& mappa_;
    GiroMappe& giro_;
    FinestreViste& f_;
};

} // namespace korb
