/*
 * Refreshes the open views an event concerns, then raises the map or card it names if the levels
 * allow. Window state is asked of the derived view in each step, so the raising steps see what the
 * refreshes left. A return inside a step ends that step alone.
 */
#include "events/VisteAperte.h"

#include "base/RegErrore.h"
#include "events/ListeEventi.h"
#include "peripherals/ListaChiavi.h"

namespace korb {

namespace {
constexpr int32_t ErroreIndice = 9;
}

void VisteAperte::MostraEvento(const SceltaVista& s) {
    Passi p(QStringLiteral("UpdateShow"));
    const int16_t k = s.chiave, t = s.tipo;

    p.passo([&] {
        if (SchedaAperta() && liste_.IsEventoDellaChiave(k, PerifericaScheda(), t)) AggiornaScheda();
    });

    p.passo([&] {
        if (!PannelloAperto() || !PanClickPerifericaVisibile()) return;
        const int16_t kp = PerifericaPannello();
        // With a sector clicked the pop-up is matched by key; otherwise an event of any key with
        // the same GetIdSchedadaPOL value reloads it.
        if (SettoreCliccato()) {
            if (liste_.IsEventoDellaChiave(k, kp, t)) LoadEventiPannello();
        } else if (kp > 0) {
            const auto& L = chiavi_.lista();
            if (!L.valido(k) || !L.valido(kp)) {
                p.errore(ErroreIndice);
                return;
            }
            if (chiavi_.GetIdSchedadaPOL(L[k].IdxPerOnLine) == chiavi_.GetIdSchedadaPOL(L[kp].IdxPerOnLine))
                LoadEventiPannello();
        }
    });

    p.passo([&] {
        if (!MappaAperta() || !liste_.IsEventoDellaChiave(k, ChiaveMappaCorrente(), t)) return;
        AggiornaMappa();
        if (s.zonaSensore == ZonaCliccata() && ClickSensoreAperto()) SetStatoClickSensore();
    });

    // The level must be strictly above that of both open views, whichever is to be raised: over a
    // card of level 3, an event of level 3 raises nothing and one of level 4 passes.
    const auto puoAlzare = [&] {
        return s.alzabile && (!MappaAperta() || PrioritaMappaCorrente() < s.livello) &&
               (!SchedaAperta() || LivelloScheda() < s.livello);
    };

    if (s.vista == SceltaVista::Vista::Mappa) {
        p.passo([&] {
            const QString file = GetMappaZona(k, s.slot, s.linea, s.modulo, s.zona, 1);
            if (file.isEmpty()) return;
            // The map joins the tour even when the level is too low to raise it now.
            AddEventoMappaGiro(k, s.slot, s.linea, file);
            if (!puoAlzare()) return;
            // Read before the map becomes current, so the choice below rests on the earlier window
            // state.
            const bool aperta = MappaAperta();
            SetMappaCorrente(k, s.slot, s.linea, file, s.livello);
            if (!aperta) {
                MostraMappa();
            } else {
                if (ClickSensoreAperto()) ChiudiClickSensore();
                UpdateMappaCorrente();
            }
        });
    }

    if (s.vista == SceltaVista::Vista::Scheda) {
        p.passo([&] {
            if (!puoAlzare()) return;
            if (SchedaAperta()) ChiudiScheda();
            MostraScheda(k, s.livello);
        });
    }
}

} // namespace korb
