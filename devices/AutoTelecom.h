#pragma once
// The automatic rules of the panels' remote-control outputs: the rule-key index over the
// panels on line, and the lookup of a key that hands each output of its chain to the
// remote-control actions. Only a stand-alone workstation or a server indexes them, and only
// for its own server's panels that are bound to a line and a station and have their remote
// controls in use; there, only the outputs in use.
#include "devices/RegoleAuto.h"
#include "devices/ServiziDispositivi.h"

#include <QByteArray>
#include <cstdint>

namespace korb {

class AutoTelecom : public EsecutoreRegole {
public:
    explicit AutoTelecom(const FontiRegole& fonti, AzioniTelecomando* azioni = nullptr) : fonti_(fonti), azioni_(azioni) {}

    void ImpostaAzioni(AzioniTelecomando& azioni) { azioni_ = &azioni; }

    // Rebuilds the index for the workstation's role `tipoWKS` (empty but on roles 0 and 1).
    void CreaIndiceAutoTelecom(int16_t tipoWKS);
    bool IndicizzaRegolaTelecom(int16_t IdxPerOnLine, int16_t NumTelecom, const RegolaAuto& R);
    bool AggiungiNodoAutoTelecom(int16_t IdxPerOnLine, int16_t NumTelecom, const QByteArray& chiave);
    // Each output of the key's chain to the actions, in chain order; a node naming a panel or
    // output that is not there ends it with an error, as does a failing action.
    Esito ApplicaChiaveAutoTelecom(const QByteArray& chiave, int16_t on);
    Esito EseguiAutoTelecom(int16_t TipoEvento, int16_t CodPeriferica, int16_t Settore, int16_t NumSensore, int16_t on) {
        return ApplicaChiaveAutoTelecom(GetChiaveAuto(TipoEvento, CodPeriferica, Settore, NumSensore), on);
    }

    const AlberoAuto& AlberoAutoTelecom() const { return albero_; }

    // EsecutoreRegole
    int16_t NumNodi() const override { return albero_.NumNodi(); }
    Esito Esegui(int16_t T, int16_t P, int16_t S, int16_t N, int16_t on) override { return EseguiAutoTelecom(T, P, S, N, on); }

private:
    const FontiRegole& fonti_;
    AzioniTelecomando* azioni_ = nullptr;
    AlberoAuto albero_;
};

} // namespace korb
