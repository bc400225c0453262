#pragma once
// The duplicate filter of the status decoders: a polled panel repeats its state on every
// answer, so a zone event is raised only when it is not already active. Active means listed
// in the active-event lists once the strings still waiting in CodaEventi have been
// dispatched: dispatch lists one event per main tick while statuses arrive every few
// hundred milliseconds, so a raised event still in the queue counts as listed and a waiting
// restore as removed. The lists are read through their per-key counts, and the queue only
// while it holds strings that can concern the key, so a check costs the same with 10,000
// rows listed as with none.
//
//   12, 14      blocked by a listed event of the same type or a disabled zone (32), same key and zone
//   3           listed for the key and zone: an update ("U") of it instead
//   9, 18       listed for the key in any zone (under the key a sector panel lists it):
//               with a repetition threshold, an update ("U") of it instead
//   any other   blocked by the same key, type and zone
//   zone <= 0 or >= 146: never new
// While a walk test runs on the key, a zone report goes to the walk test and nothing is raised;
// a zone disabled meanwhile (32) is no report, and a panel-wide fault (9, 18, reported with
// a zone of 1) goes on as usual.
//
// Zone events of text records (FiltroZonaTesto) are each one event, so only two of these
// rules hold them back: the walk test, and 12 or 14 on a disabled zone.
#include "events/DecodificaEventi.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace korb {

class CodaEventi;
class FlagChiavi;
class ListeEventi;
class StatiChiavi;
class TabellaChiavi;
struct StatoPostazione;

// The walk test's side: a zone reported while the key is in walk test.
class TestZone {
public:
    virtual ~TestZone() = default;
    virtual void ZonaInTest(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona) = 0;
};

class FiltroListe : public FiltroEventi {
public:
    struct Collegamenti {
        const ListeEventi& liste;
        const CodaEventi& coda;
        const TabellaChiavi& chiavi;
        const StatiChiavi& stati;       // the key's walk-test flag
        FlagChiavi& flag;               // the "U" updates
        const StatoPostazione& stato;   // SogliaEventi
        TestZone& walkTest;
    };
    explicit FiltroListe(Collegamenti c) : c_(c) {}

    // -1 when the event is new and must be raised, 0 when it must not.
    int16_t FiltroDuplicati(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona) override;
    int16_t FiltroZonaTesto(QByteArrayView ora, int16_t chiave, int16_t tipo, int32_t zona) override;

    // Events of the type listed under `chiaveDiLista` (one zone, or any) after the strings
    // waiting in CodaEventi are dispatched.
    int Elencati(int16_t chiave, int16_t tipo, std::optional<int32_t> zona) const;

private:
    Collegamenti c_;
};

} // namespace korb
