#include "events/DispatchEventi.h"

#include "base/Filtri.h"
#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "events/CodaAck.h"
#include "events/ListeEventi.h"
#include "events/Sirena.h"
#include "events/StringaEvento.h"
#include "events/ZonaEvento.h"
#include "lines/VistaLineeTipi.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Stampa.h"

#include <vector>

namespace korb {

namespace {

constexpr int32_t ErroreIndice = 9;

// New events of these types are sounded, shown and printed, but not listed.
bool NonElencato(int16_t t) { return t == 1 || t == 2 || t == 25 || t == 33 || t == 35 || t == 38 || t == 50; }

bool TipoZona(int16_t t) {
    switch (t) {
    case 3: case 10: case 11: case 12: case 13: case 14: case 16: case 27: case 28: case 50: return true;
    default: return false;
    }
}

bool TipoCentrale(int16_t t) { return (t >= 4 && t <= 9) || t == 15 || (t >= 17 && t <= 23) || t == 42; }

// A number as the texts of the pop-up write it: one blank, then the digits.
QString ConBlank(int n) { return QStringLiteral(" ") + QString::number(n); }

} // namespace

DispatchEventi::DispatchEventi(CodaEventi& codaEventi, ListeEventi& listeEventi, CodaAck& codaAck, Sirena& sirena,
                               Coda& codaStampa, Stampa& stampa, const TabellaFiltri& filtri, const NomiEventi& nomi,
                               const TabellaChiavi& chiavi, const ListePeriferiche& liste, const VistaLineeTipi& linee,
                               ServiziDispatch& servizi)
    : codaEventi_(codaEventi), listeEventi_(listeEventi), codaAck_(codaAck), sirena_(sirena), codaStampa_(codaStampa),
      stampa_(stampa), filtri_(filtri), nomi_(nomi), chiavi_(chiavi), liste_(liste), linee_(linee), servizi_(servizi) {}

const Periferica* DispatchEventi::panelDellaChiave(int16_t chiave) const {
    if (!chiavi_.lista().valido(chiave)) return nullptr;
    const int16_t idx = chiavi_.lista()[chiave].IdxPerOnLine;
    return liste_.ListaPerOnLine.valido(idx) ? &liste_.ListaPerOnLine[idx] : nullptr;
}

void DispatchEventi::PescaEvento() {
    Passi p(QStringLiteral("PescaEvento"));
    const QByteArray s = codaEventi_.Pesca();
    const CampiEvento c = LeggiCampiEvento(s);
    const int16_t t = c.tipoEvento, k = c.chiave, z = c.zona, a = c.ausiliario;
    const bool nuovo = c.tipo == 'N' && t >= 1 && t <= TabellaFiltri::NumTipi;
    const bool rimozione = c.tipo == 'R' || c.tipo == 'U';
    const Chiave* K = chiavi_.lista().valido(k) ? &chiavi_.lista()[k] : nullptr;
    const Periferica* P = panelDellaChiave(k);

    if (nuovo) {
        if (!NonElencato(t)) p.passo([&] { listeEventi_.AddEventoInLista(c.oraData, k, t, c.codiceZona, a); });

        // Acknowledgement of zone and fire alarms whose sensor asks for it.
        if (t == 12 || t == 14) {
            if (!P) {
                p.errore(ErroreIndice);
            } else {
                const EsitoSensore e = SensoreEvento(*P, c.slot, c.linea, c.modulo, z);
                if (e.errore) p.errore(ErroreIndice);
                if (e.sensore && e.sensore->RichiestoAck != 0) {
                    codaAck_.Aggiungi(s);
                    p.passo([&] { codaAck_.UpdateLedAck(); });
                }
            }
        }

        const bool avvisi = !servizi_.AvvisiSospesi();
        if (filtri_.BeepEv[size_t(t)] != 0 && avvisi) {
            p.passo([&] { servizi_.SvegliaSchermo(); });
            p.passo([&] { sirena_.AvviaSirena(filtri_.SuonoEv[size_t(t)], filtri_.SuonoEv[size_t(t)], filtri_.RipetiSuono[size_t(t)]); });
        }

        QString testo = QString::fromLatin1(c.ora) + QStringLiteral(" ") + nomi_.nome(t);
        if (t >= 24 && t <= 26) {
            if (a >= 1 && a <= NumTelecomandi) {
                testo += QStringLiteral(" ") + ConBlank(a) + QStringLiteral(" ");
                if (P)
                    testo += P->Telecomando[size_t(a)].Descrizione;
                else
                    p.errore(ErroreIndice);
            }
        } else {
            if (t == 38) testo += QStringLiteral(" ") + nomi_.nome(a);
            if (z > 0) testo += QStringLiteral(" ") + ConBlank(z);
        }
        if (filtri_.MessEv[size_t(t)] != 0 && avvisi) {
            if (!K) p.errore(ErroreIndice);
            const QString descrizione = K ? K->Descrizione : QString();
            p.passo([&] { servizi_.MostraPopup(descrizione, testo, t); });
        }

        if (filtri_.StampaEv[size_t(t)] != 0) {
            int16_t pronta = 0;
            p.passo([&] { stampa_.Apri(-1, pronta); });
            if (pronta) codaStampa_.Aggiungi(s);
        }
    } else if (rimozione) {
        p.passo([&] {
            if (z != 0 || a != 0)
                listeEventi_.RemEventoZonaDaLista(k, t, (t >= 24 && t <= 26) ? int32_t(a) : c.codiceZona);
            else if (t == 0)
                listeEventi_.RemEventiLinea(k);
            else if (t != 1 && t != 2)
                listeEventi_.RemEventoDaLista(k, t);
        });
        if (c.tipo == 'U') p.passo([&] { listeEventi_.AddEventoInLista(c.oraData, k, t, c.codiceZona, a); });
    }

    SetTipoVisione(c.tipo == 'N' ? t : int16_t(0));
    UpdateShow(k, c.slot, c.linea, c.modulo, z, t);

    const bool nr = c.tipo == 'N' || c.tipo == 'R';
    if (nr) {
        if (!K) {
            p.errore(ErroreIndice);
        } else if (K->ServId == linee_.ServIdProprio()) {
            AzioniAutomatiche(k, t, c.tipo, z);
            if (c.tipo == 'N' && (t == 13 || t == 16)) AzioniAutomatiche(k, 12, 'R', z);
        }
    }

    // Forwarding to the terminals: servers and slave servers with terminal lines, for keys
    // not served by a terminal line; a slave server does not forward what its server sent.
    const int16_t ruolo = linee_.tipoWKS();
    if (nr && t >= 1 && t <= TabellaFiltri::NumTipi && (ruolo == 1 || ruolo == 2) && servizi_.PresenzaTER() &&
        servizi_.InoltroTerminali()) {
        if (!K) {
            p.errore(ErroreIndice);
        } else {
            const TipoLinea linea = linee_.TipoDiLinea(K->IdxSeriale);
            if (linea != TipoLinea::TER && !(linea == TipoLinea::MON && ruolo == 2)) CodaTerminali.Aggiungi(s);
        }
    }
}

void DispatchEventi::SetTipoVisione(int16_t t) {
    VediLista = VediScheda = VediMappa = false;
    if (t < 1 || t > nomi_.NumTipiEvento || t > TabellaFiltri::NumTipi) return;
    switch (filtri_.AttivaEv[size_t(t)]) {
    case 1: VediLista = true; break;
    case 2: VediScheda = true; break;
    case 3: VediMappa = true; break;
    default: break;
    }
}

void DispatchEventi::UpdateShow(int16_t k, int16_t slot, int16_t linea, int16_t modulo, int16_t z, int16_t t) {
    Passi p(QStringLiteral("UpdateShow"));
    ServiziDispatch& v = servizi_;

    // The level of the event's zone, its number for the map (d) and as the sensor map numbers
    // it (c).
    int16_t e = 0, d = z, c = z;
    if (z >= 1) {
        if (slot != 0 && linea != 0) {
            d = int16_t(z % 100);
            c = int16_t(d + 100 * (modulo - 1));
        }
        if (const Periferica* P = panelDellaChiave(k)) {
            const EsitoSensore s = SensoreEvento(*P, slot, linea, modulo, d);
            if (s.errore) p.errore(ErroreIndice);
            if (s.sensore) e = s.sensore->Livello;
        } else {
            p.errore(ErroreIndice);
        }
    }

    const bool vista = VediLista || VediMappa || VediScheda;
    p.passo([&] {
        if (v.NessunDialogo() && !v.MappaServerAperta() && !v.RicezioneVisibile() && vista) v.MostraRicezione();
    });
    p.passo([&] { v.SetStatoIconeRicezione(); });

    p.passo([&] {
        if (v.SchedaAperta() && listeEventi_.IsEventoDellaChiave(k, v.PerifericaScheda(), t)) v.AggiornaScheda();
    });

    p.passo([&] {
        if (!v.PannelloAperto() || !v.PanClickPerifericaVisibile()) return;
        const int16_t kp = v.PerifericaPannello();
        if (v.SettoreCliccato()) {
            if (listeEventi_.IsEventoDellaChiave(k, kp, t)) v.LoadEventiPannello();
        } else if (kp > 0) {
            const auto& L = chiavi_.lista();
            if (!L.valido(k) || !L.valido(kp)) {
                p.errore(ErroreIndice);
                return;
            }
            if (chiavi_.GetIdSchedadaPOL(L[k].IdxPerOnLine) == chiavi_.GetIdSchedadaPOL(L[kp].IdxPerOnLine))
                v.LoadEventiPannello();
        }
    });

    p.passo([&] {
        if (!v.MappaAperta() || !listeEventi_.IsEventoDellaChiave(k, v.ChiaveMappaCorrente(), t)) return;
        v.AggiornaMappa();
        if (c == v.ZonaCliccata() && v.ClickSensoreAperto()) v.SetStatoClickSensore();
    });

    p.passo([&] {
        if (v.ComandiAperto() && v.PerifericaComandi() == k) v.SetBottoniComandi();
    });

    // A view already open gives way only to an event of a higher level than the one that
    // raised it.
    const auto puoAlzare = [&] {
        return v.NessunDialogo() && !v.MultipliAperto() && !v.ComandiAperto() && !v.TelecomandiAperto() &&
               (!v.MappaAperta() || v.PrioritaMappaCorrente() < e) && (!v.SchedaAperta() || v.LivelloScheda() < e);
    };

    if (VediMappa) {
        p.passo([&] {
            const QString file = v.GetMappaZona(k, slot, linea, modulo, d, 1);
            if (file.isEmpty()) return;
            v.AddEventoMappaGiro(k, slot, linea, file);
            if (!puoAlzare()) return;
            const bool aperta = v.MappaAperta();
            v.SetMappaCorrente(k, slot, linea, file, e);
            if (!aperta) {
                v.MostraMappa();
            } else {
                if (v.ClickSensoreAperto()) v.ChiudiClickSensore();
                v.UpdateMappaCorrente();
            }
        });
    }

    if (VediScheda) {
        p.passo([&] {
            if (!puoAlzare()) return;
            if (v.SchedaAperta()) v.ChiudiScheda();
            v.MostraScheda(k, e);
        });
    }
}

void DispatchEventi::AzioniAutomatiche(int16_t k, int16_t t, char tipoStringa, int16_t z) {
    Passi p(QStringLiteral("AzioniAutomatiche"));
    if (!TipoZona(t) && !TipoCentrale(t)) return;
    const Chiave* K = chiavi_.lista().valido(k) ? &chiavi_.lista()[k] : nullptr;
    if (!K) {
        p.errore(ErroreIndice);
        return;
    }
    const int16_t P = K->CodPeriferica, S = K->Settore, N = tipoStringa == 'N' ? int16_t(-1) : int16_t(0);

    struct Chiamata {
        int16_t cod, settore, sensore, on;
    };
    std::vector<Chiamata> chiamate;
    if (TipoZona(t)) {
        if (z != 0) chiamate.push_back({P, S, z, N});
        if (tipoStringa == 'R') chiamate.push_back({P, S, -2, 0});
    }
    chiamate.push_back({P, S, 0, N});
    chiamate.push_back({0, 0, 0, N});

    using Esegui = void (ServiziDispatch::*)(int16_t, int16_t, int16_t, int16_t, int16_t);
    const std::pair<int16_t, Esegui> esecutori[] = {
        {servizi_.NumNodiAutoRelay(), &ServiziDispatch::EseguiAutoRelay},
        {servizi_.NumNodiAutoTelecamere(), &ServiziDispatch::EseguiAutoVideoCamera},
        {servizi_.NumNodiAutoVideoTape(), &ServiziDispatch::EseguiAutoVideoTape},
        {servizi_.NumNodiAutoTelecom(), &ServiziDispatch::EseguiAutoTelecom},
    };
    for (const auto& [nodi, esegui] : esecutori) {
        if (nodi <= 0) continue;
        // A plain copy for the lambda: clang before 16 cannot capture a structured binding.
        const Esegui f = esegui;
        for (const Chiamata& x : chiamate)
            p.passo([&] { (servizi_.*f)(t, x.cod, x.settore, x.sensore, x.on); });
    }
}

} // namespace korb
