#pragma once
// The walk test of a key: while it runs (the key's WalkTest flag set), every zone the panel
// reports is ticked off on its sensor (the sensor's WalkTest mark) instead of raising an event,
// and the key's TestCompleto flag says when every present zone of the key has been seen.
//
//   start  ApriWalkTest: class 8 of the panel list, "N" 34 and its events row
//   report ZonaInTest (from the duplicate filter): the zone's mark, TestCompleto, the window
//          told while it is loaded; an open zone also sets "not ready" without an event
//   end    ChiudiWalkTest: "R" 34, class 8 left, its events row 35 and "N" 35
//
// The zones of a key are the present sensors (NTipo not -1) 1..NumSensori of its panel, on a
// sector panel only those of the key's sector. Nothing is sent to the panel here: the
// walk-test window queues command 10 when it starts a test. Single thread.
#include "events/FiltroListe.h"

#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace korb {

class FlagChiavi;
class ListePeriferiche;
class NotificheEventi;
class Orologio;
class RegistroEventi;
class StatiChiavi;
class TabellaChiavi;
struct Periferica;
struct Sensore;

// The walk-test window as the engine tells it of a zone seen.
class FinestraWalkTest {
public:
    virtual ~FinestraWalkTest() = default;
    // While the window is loaded (shown or hidden with its tests going on).
    virtual bool WalkTestAperto() const = 0;
    virtual void ArrivatoZoneTest(int16_t chiave, int32_t zona) = 0;
};

class WalkTest : public TestZone {
public:
    struct Collegamenti {
        const TabellaChiavi& chiavi;
        ListePeriferiche& liste;   // the panels on line, whose sensors carry the marks
        StatiChiavi& stati;
        FlagChiavi& flag;
        NotificheEventi& notifiche;
        RegistroEventi& registro;
        const Orologio& orologio;
    };
    explicit WalkTest(Collegamenti c) : c_(c) {}

    void ImpostaFinestra(FinestraWalkTest* f) { finestra_ = f; }

    // Starts and ends the test of a key; a key without state does nothing.
    void ApriWalkTest(int16_t chiave);
    void ChiudiWalkTest(int16_t chiave);
    bool InCorso(int16_t chiave) const;
    // The keys whose test runs, in key order.
    std::vector<int16_t> ChiaviInTest() const;

    // The zone numbers of the key, in sensor order; none for a key without a panel.
    std::vector<int16_t> ZoneDellaChiave(int16_t chiave) const;
    // Sensor `zona` of the key's panel, nullptr beyond its sensor table.
    const Sensore* SensoreDi(int16_t chiave, int32_t zona) const;
    // Sets the zone's mark (-1 seen, 0 to test); false beyond the panel's sensors.
    bool Segna(int16_t chiave, int32_t zona, int16_t mark);
    // Every zone of the key back to 0.
    void AzzeraZoneTest(int16_t chiave);
    // TestCompleto: -1 when every zone of the key is marked, else 0.
    void AggiornaTestCompleto(int16_t chiave);

    // TestZone: a zone reported while the key is in walk test.
    void ZonaInTest(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona) override;

private:
    Periferica* Pannello(int16_t chiave) const;
    bool DellaChiave(int16_t chiave, const Periferica& P, const Sensore& S) const;

    Collegamenti c_;
    FinestraWalkTest* finestra_ = nullptr;
};

} // namespace korb
