/*
 * Turns one queued string into a chain of separately guarded steps, so a list, window or siren
 * that fails does not keep the event from the next one. PescaEvento splits the string, looks up
 * the key and its panel once, and treats new events apart from removals. Both kinds then meet in
 * the same tail: SetTipoVisione stores the wanted view in Visione, UpdateShow reads it back
 * through Scelta, and the rules and the forwarding follow. SetTipoVisione must therefore run
 * before UpdateShow, or the view of the previous event would be used.
 */
#include "events/DispatchEventi.h"

#include "base/Filtri.h"
#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "events/ClassiEventi.h"
#include "events/CodaAck.h"
#include "events/ListeEventi.h"
#include "events/RegoleAutomatiche.h"
#include "events/ServiziFinestre.h"
#include "events/ServiziViste.h"
#include "events/Sirena.h"
#include "events/StringaEvento.h"
#include "events/ZonaEvento.h"
#include "lines/AccessoLinee.h"
#include "lines/VistaLineeTipi.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Stampa.h"

#include <iterator>
#include <vector>

namespace korb {

namespace {

// Logged whenever a key, panel, sensor or remote-command lookup finds nothing; the step that
// needed it is skipped or goes on with an empty text.
constexpr int32_t ErroreIndice = 9;

// A number as the texts of the pop-up write it: one blank, then the digits.
QString ConBlank(int n) { return QStringLiteral(" ") + QString::number(n); }

} // namespace

// Two lookups in a row: key to its IdxPerOnLine, then that index to the panel. Either may be out
// of range, so callers must be ready for null. The pointer leads into the live list and is meant
// for use within one event.
const Periferica* DispatchEventi::panelDellaChiave(int16_t chiave) const {
    if (!c_.chiavi.lista().valido(chiave)) return nullptr;
    const int16_t idx = c_.chiavi.lista()[chiave].IdxPerOnLine;
    return c_.liste.ListaPerOnLine.valido(idx) ? &c_.liste.ListaPerOnLine[idx] : nullptr;
}

void DispatchEventi::PescaEvento() {
    Passi p(QStringLiteral("PescaEvento"));
    const QByteArray s = c_.codaEventi.Pesca();
    const CampiEvento c = LeggiCampiEvento(s);
    const int16_t t = c.tipoEvento, k = c.chiave, z = c.zona, a = c.ausiliario;
    // The range check also protects every filter table below, which is indexed directly by t.
    const bool nuovo = c.tipo == 'N' && t >= 1 && t <= TabellaFiltri::NumTipi;
    const bool rimozione = c.tipo == 'R' || c.tipo == 'U';
    const Chiave* K = c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    const Periferica* P = panelDellaChiave(k);

    if (nuovo) {
        if (!TipoNonElencato(t)) p.passo([&] { c_.listeEventi.AddEventoInLista(c.oraData, k, t, c.codiceZona, a); });

        // Acknowledgement of zone and fire alarms whose sensor asks for it.
        if (t == 12 || t == 14) {
            if (!P) {
                p.errore(ErroreIndice);
            } else {
                // The acknowledgement is queued only if the panel's sensor asks for it; the whole
                // string is kept, so that its key, zone and time stay together.
                const EsitoSensore e = SensoreEvento(*P, c.slot, c.linea, c.modulo, z);
                if (e.errore) p.errore(ErroreIndice);
                if (e.sensore && e.sensore->RichiestoAck != 0) {
                    c_.codaAck.Aggiungi(s);
                    p.passo([&] { c_.codaAck.UpdateLedAck(); });
                }
            }
        }

        const bool avvisi = !c_.stato.AvvisiSospesi;
        if (c_.filtri.BeepEv[size_t(t)] != 0 && avvisi) {
            p.passo([&] { c_.avvisi.SvegliaSchermo(); });
            p.passo([&] { c_.sirena.AvviaSirena(c_.filtri.SuonoEv[size_t(t)], c_.filtri.SuonoEv[size_t(t)], c_.filtri.RipetiSuono[size_t(t)]); });
        }

        QString testo = QString::fromLatin1(c.ora) + QStringLiteral(" ") + c_.nomi.nome(t);
        // For 24..26 the auxiliary number names a remote command. ConBlank adds its own blank, so
        // number 3 gives the event name, two blanks, "3", one blank and the description. A number
        // outside 1..NumTelecomandi adds nothing to the text.
        if (t >= 24 && t <= 26) {
            if (a >= 1 && a <= NumTelecomandi) {
                testo += QStringLiteral(" ") + ConBlank(a) + QStringLiteral(" ");
                if (P)
                    testo += P->Telecomando[size_t(a)].Descrizione;
                else
                    p.errore(ErroreIndice);
            }
        } else {
            // In type 38 the auxiliary field holds another event type, whose name is appended.
            if (t == 38) testo += QStringLiteral(" ") + c_.nomi.nome(a);
            if (z > 0) testo += QStringLiteral(" ") + ConBlank(z);
        }
        if (c_.filtri.MessEv[size_t(t)] != 0 && avvisi) {
            if (!K) p.errore(ErroreIndice);
            const QString descrizione = K ? K->Descrizione : QString();
            p.passo([&] { c_.avvisi.MostraPopup(descrizione, testo, t); });
        }

        if (c_.filtri.StampaEv[size_t(t)] != 0) {
            // Starts at 0, so that when Apri fails the string does not enter the print queue.
            int16_t pronta = 0;
            p.passo([&] { c_.stampa.Apri(-1, pronta); });
            if (pronta) c_.codaStampa.Aggiungi(s);
        }
    } else if (rimozione) {
        p.passo([&] {
            // With a zone or auxiliary number one row goes, found by the auxiliary number for
            // 24..26 and by zone code otherwise. With neither, type 0 clears the whole key and any
            // other type its rows for the key; 1 and 2 are skipped because they are never listed.
            if (z != 0 || a != 0)
                c_.listeEventi.RemEventoZonaDaLista(k, t, (t >= 24 && t <= 26) ? int32_t(a) : c.codiceZona);
            else if (t == 0)
                c_.listeEventi.RemEventiLinea(k);
            else if (t != 1 && t != 2)
                c_.listeEventi.RemEventoDaLista(k, t);
        });
        // Must follow the removal above: added first, the fresh row could be the one taken away.
        if (c.tipo == 'U') p.passo([&] { c_.listeEventi.AddEventoInLista(c.oraData, k, t, c.codiceZona, a); });
    }

    // Restores and updates pass 0 and so raise no view, yet UpdateShow still runs for them,
    // because icons and command buttons must follow the new state.
    SetTipoVisione(c.tipo == 'N' ? t : int16_t(0));
    UpdateShow(k, c.slot, c.linea, c.modulo, z, t);

    const bool nr = c.tipo == 'N' || c.tipo == 'R';
    if (nr) {
        if (!K) {
            p.errore(ErroreIndice);
        } else if (K->ServId == c_.linee.ServIdProprio()) {
            // A new 13 or 16 also runs the rules as if alarm 12 had been restored, so devices
            // switched on by the alarm can be switched off. A failure in the first run skips the
            // second.
            if (AzioniAutomatiche(k, t, c.tipo, z) && c.tipo == 'N' && (t == 13 || t == 16)) AzioniAutomatiche(k, 12, 'R', z);
        }
    }

    // Forwarding to the terminals: servers and slave servers with terminal lines, for keys
    // not served by a terminal line; a slave server does not forward what its server sent.
    const int16_t ruolo = c_.linee.tipoWKS();
    // Updates are not forwarded, and neither is the whole-key restore "R" 0, which falls outside
    // the type range.
    if (nr && t >= 1 && t <= TabellaFiltri::NumTipi && (ruolo == 1 || ruolo == 2) && c_.servizioLinee.PresenzaTER()) {
        if (!K) {
            p.errore(ErroreIndice);
        } else {
            const TipoLinea linea = c_.linee.TipoDiLinea(K->IdxSeriale);
            if (linea != TipoLinea::TER && !(linea == TipoLinea::MON && ruolo == 2)) CodaTerminali.Aggiungi(s);
        }
    }
}

void DispatchEventi::SetTipoVisione(int16_t t) {
    Visione = SceltaVista::Vista::Nessuna;
    // The type must fit both the name table and the filter table; otherwise the view stays
    // cleared.
    if (t < 1 || t > c_.nomi.NumTipiEvento || t > TabellaFiltri::NumTipi) return;
    switch (c_.filtri.AttivaEv[size_t(t)]) {
    case 1: Visione = SceltaVista::Vista::Lista; break;
    case 2: Visione = SceltaVista::Vista::Scheda; break;
    case 3: Visione = SceltaVista::Vista::Mappa; break;
    default: break;
    }
}

SceltaVista DispatchEventi::Scelta(int16_t k, int16_t slot, int16_t linea, int16_t modulo, int16_t z, int16_t t) const {
    Passi p(QStringLiteral("UpdateShow"));
    SceltaVista s;
    s.vista = Visione;
    s.chiave = k;
    s.tipo = t;
    s.slot = slot;
    s.linea = linea;
    s.modulo = modulo;
    // The zone's number for the map and as the sensor pop-up numbers it, and its level.
    s.zona = s.zonaSensore = z;
    // With a slot and a line the zone is rebuilt from its module, counted from 1: z 12 on module 2
    // gives zona 12 and zonaSensore 112. Without them both keep z as it came.
    if (z >= 1) {
        if (slot != 0 && linea != 0) {
            s.zona = int16_t(z % 100);
            s.zonaSensore = int16_t(s.zona + 100 * (modulo - 1));
        }
        if (const Periferica* P = panelDellaChiave(k)) {
            const EsitoSensore e = SensoreEvento(*P, slot, linea, modulo, s.zona);
            if (e.errore) p.errore(ErroreIndice);
            if (e.sensore) s.livello = e.sensore->Livello;
        } else {
            p.errore(ErroreIndice);
        }
    }
    // This is only a permission: vista keeps its value even when an open window is in the way.
    s.alzabile = c_.stato.NessunDialogo && !c_.multipli.MultipliAperto() && !c_.comandi.ComandiAperto() &&
                 !c_.telecomandi.TelecomandiAperto();
    return s;
}

void DispatchEventi::UpdateShow(int16_t k, int16_t slot, int16_t linea, int16_t modulo, int16_t z, int16_t t) {
    const SceltaVista scelta = Scelta(k, slot, linea, modulo, z, t);
    Passi p(QStringLiteral("UpdateShow"));
    ServiziViste& v = c_.viste;

    // Any chosen view brings up the reception window, not just the list, unless a dialog or the
    // server map is open or it is already visible.
    p.passo([&] {
        if (c_.stato.NessunDialogo && !v.MappaServerAperta() && !c_.ricezione.RicezioneVisibile() &&
            scelta.vista != SceltaVista::Vista::Nessuna)
            c_.ricezione.MostraRicezione();
    });
    p.passo([&] { c_.ricezione.SetStatoIconeRicezione(); });
    p.passo([&] {
        if (c_.comandi.ComandiAperto() && c_.comandi.PerifericaComandi() == k) c_.comandi.SetBottoniComandi();
    });
    p.passo([&] { v.MostraEvento(scelta); });
}

bool DispatchEventi::AzioniAutomatiche(int16_t k, int16_t t, char tipoStringa, int16_t z) {
    Passi p(QStringLiteral("AzioniAutomatiche"));
    // A type without rules counts as success, so the caller's follow-up for 13 and 16 is not held
    // back.
    if (!TipoZonaRegole(t) && !TipoCentraleRegole(t)) return true;
    const Chiave* K = c_.chiavi.lista().valido(k) ? &c_.chiavi.lista()[k] : nullptr;
    if (!K) {
        p.errore(ErroreIndice);
        return false;
    }
    const int16_t P = K->CodPeriferica, S = K->Settore, N = tipoStringa == 'N' ? int16_t(-1) : int16_t(0);

    struct Chiamata {
        int16_t cod, settore, sensore, on;
    };
    // Calls go from the narrowest match to the widest. A zone type for zone 7 gives, when new,
    // (P,S,7,-1), (P,S,0,-1) and (0,0,0,-1); its restore gives (P,S,7,0), (P,S,-2,0), (P,S,0,0)
    // and (0,0,0,0).
    std::vector<Chiamata> chiamate;
    if (TipoZonaRegole(t)) {
        if (z != 0) chiamate.push_back({P, S, z, N});
        if (tipoStringa == 'R') chiamate.push_back({P, S, -2, 0});
    }
    chiamate.push_back({P, S, 0, N});
    chiamate.push_back({0, 0, 0, N});

    // The node counts are read before any rule runs. The first failure ends the event's
    // automatic actions (logged here); dispatch goes on.
    int16_t nodi[std::size(DispositiviRegole)];
    for (size_t i = 0; i < std::size(DispositiviRegole); ++i) nodi[i] = c_.regole.NumNodi(DispositiviRegole[i]);
    for (size_t i = 0; i < std::size(DispositiviRegole); ++i) {
        if (nodi[i] <= 0) continue;
        for (const Chiamata& x : chiamate)
            if (!p.passo([&] { return c_.regole.Esegui(DispositiviRegole[i], t, x.cod, x.settore, x.sensore, x.on); }))
                return false;
    }
    return true;
}

} // namespace korb
