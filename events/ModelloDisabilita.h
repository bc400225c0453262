#pragma once
// The rules of the zone-disabling window `frmDisabilita`: the zones of one key,
// `PerifericaDisabilita` (set by the command window), in two sorted lists, enabled
// (`ListaAlcune`(0)) and disabled (`ListaAlcune`(1)), and the moves between them through
// DisabilitaZona and RiabilitaZona. The window only shows this model; tests drive it
// without a window.
//
// The zones listed are the key's own panel's: its present zones (of the key's sector on a
// sector panel) up to the panel's zone limit (99, 128 on kind 2), plus the auxiliary inputs
// used as zones; a zone is disabled while the active-event lists hold a type-32 row of it for
// the key. An entry moves only when the routine acted; a move that does nothing, or nothing
// selected, beeps. The window goes on the window stack while it is open and clears the "no
// dialog" flag; closing gives both back.
#include "base/PilaFinestre.h"
#include "events/ModelloZone.h"

#include <QString>
#include <cstdint>

namespace korb {

class Avvisi;
class DisabilitazioneZone;
class ListeEventi;
class ListePeriferiche;
class TabellaChiavi;
struct StatoPostazione;

class VistaDisabilita {
public:
    virtual ~VistaDisabilita() = default;
    virtual void Mostra() = 0;   // shown without waiting
    virtual void Nascondi() = 0;
};

class ModelloDisabilita {
public:
    static constexpr int16_t IdFinestra = finestre::Disabilita;
    static constexpr int16_t TestoTitolo = 392, TestoAbilitate = 393, TestoDisabilitate = 394, TestoChiudi = 252;

    struct Collegamenti {
        const TabellaChiavi& chiavi;
        const ListePeriferiche& liste;
        const ListeEventi& eventi;
        DisabilitazioneZone& zone;
        ServiziPila& pila;
        StatoPostazione& stato;   // NessunDialogo
        Avvisi& avvisi;
    };
    explicit ModelloDisabilita(Collegamenti c) : c_(c) {}

    int16_t PerifericaDisabilita = -1;

    // Opens the window for PerifericaDisabilita; whether it was shown.
    bool Carica();
    void CaricaZoneDisabilita();
    // The entry at `riga` of ListaAlcune(0) disabled, of ListaAlcune(1) enabled again.
    bool DisabilitaSelezionata(int riga);
    bool RiabilitaSelezionata(int riga);
    void AnnullaButton_Click();

    bool Aperto() const { return aperto_; }
    ModelloZone& ListaAlcune(int i) { return i == 0 ? abilitate_ : disabilitate_; }
    // The caption of frmlistaAlcune: text 392, two blanks, the key's description.
    QString Didascalia() const;

    void ImpostaVista(VistaDisabilita* v) { vista_ = v; }
    bool HaVista() const { return vista_ != nullptr; }

private:
    bool sposta(int riga, int da);

    Collegamenti c_;
    ModelloZone abilitate_{true}, disabilitate_{true};
    bool aperto_ = false;
    VistaDisabilita* vista_ = nullptr;
};

} // namespace korb
