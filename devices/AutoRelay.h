#pragma once
// The automatic rules of the relays: the rule-key index of every enabled relay's rules, and
// the actions of a key that an event gives: a new event switches the relays of its rules on
// (again: a timed relay starts its time afresh), a restore switches off those that ask for it
// (DisAuto) and none of whose rules still holds. Rules naming another server's panel are not
// indexed (the key names the panel by number only).
#include "devices/RegoleAuto.h"
#include "devices/ServiziDispositivi.h"

#include <QByteArray>
#include <cstdint>

namespace korb {

class SchedeIO;
class UsciteRelay;

class AutoRelay : public EsecutoreRegole {
public:
    AutoRelay(SchedeIO& schede, UsciteRelay& uscite, const FontiRegole& fonti)
        : schede_(schede), uscite_(uscite), fonti_(fonti), stato_(fonti) {}

    // Rebuilds the index: cards in order, their enabled relays in order, their rules in order.
    void CreaIndiceAutoRelay();
    // The rule's full key, and its short key too for a zone-level rule of one sensor; a
    // deleted rule or another server's is skipped. False once the index is full.
    bool IndicizzaRegolaRelay(int16_t scheda, int16_t relay, const RegolaAuto& R);
    bool AggiungiNodoAutoRelay(int16_t scheda, int16_t relay, const QByteArray& chiave);
    // The action on every relay of the key's chain, in chain order. A node naming a relay that
    // is not in the card table ends it with an error.
    Esito ApplicaChiaveAutoRelay(const QByteArray& chiave, int16_t on);
    // Whether one of the relay's rules still holds.
    bool RegoleAttiveRelay(int16_t scheda, int16_t relay) const;
    Esito EseguiAutoRelay(int16_t TipoEvento, int16_t CodPeriferica, int16_t Settore, int16_t NumSensore, int16_t on) {
        return ApplicaChiaveAutoRelay(GetChiaveAuto(TipoEvento, CodPeriferica, Settore, NumSensore), on);
    }

    const AlberoAuto& AlberoAutoRelay() const { return albero_; }

    // EsecutoreRegole
    int16_t NumNodi() const override { return albero_.NumNodi(); }
    Esito Esegui(int16_t T, int16_t P, int16_t S, int16_t N, int16_t on) override { return EseguiAutoRelay(T, P, S, N, on); }

private:
    SchedeIO& schede_;
    UsciteRelay& uscite_;
    const FontiRegole& fonti_;
    StatoRegole stato_;
    AlberoAuto albero_;
};

// Indexes one rule of a device into `albero`: skipped when deleted (-1) or naming another
// server's panel; its full key, and its short key when it is a zone-level rule of a sensor
// above 0. False once the index is full.
bool IndicizzaRegola(AlberoAuto& albero, int16_t Indice, int16_t Numero, const RegolaAuto& R, int16_t ServIdProprio);

} // namespace korb
