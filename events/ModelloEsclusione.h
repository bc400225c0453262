#pragma once
// The rules of the zone-exclusion window `FrmEsclusione`: the zones of one key,
// `PerifericaEsclusione` (set by the command window), in `ListaZone`, and the exclude
// button that queues one exclusion request for the selected zones. The command queue asks
// this model for the selection (ServiziComandi) when it expands the request into a zone-0
// command and one command per zone. The window only shows this model; tests drive it
// without a window.
//
// The zones listed are the key's own panel's, whatever a panel card or map shows, so that the
// zone numbers excluded are always that panel's: its present zones (of the key's sector on a
// sector panel) up to 99, 128 on kind 2. While the window is open the "no dialog" flag is
// cleared and the window is on the stack as window 12 with the key; every way out gives
// both back. The exclude button follows the operator's class-0 right on the key, told at once
// of every change of the rights while the window is open.
#include "base/PilaFinestre.h"
#include "events/ComandiInCoda.h"
#include "events/ModelloZone.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

class Avvisi;
class ListePeriferiche;
class ServiziDiritti;
class TabellaChiavi;
struct ConfigWKS;
struct StatoPostazione;

class VistaEsclusione {
public:
    virtual ~VistaEsclusione() = default;
    virtual void Mostra() = 0;   // shown without waiting; the list's first row current
    virtual void Nascondi() = 0;
    virtual void AggiornaDiritti() = 0;   // the rights in force changed
};

class ModelloEsclusione : public ServiziComandi {
public:
    static constexpr int16_t IdFinestra = finestre::Esclusione;
    static constexpr int16_t TestoTitolo = 250, TestoEscludi = 251, TestoChiudi = 252;

    struct Collegamenti {
        const TabellaChiavi& chiavi;
        const ListePeriferiche& liste;
        ComandiInCoda& coda;
        ServiziDiritti& diritti;   // the operator's code and his class-0 right on the key
        const ConfigWKS& wks;
        ServiziPila& pila;
        StatoPostazione& stato;   // NessunDialogo
        Avvisi& avvisi;
    };
    explicit ModelloEsclusione(Collegamenti c);
    ~ModelloEsclusione() override;
    ModelloEsclusione(const ModelloEsclusione&) = delete;
    ModelloEsclusione& operator=(const ModelloEsclusione&) = delete;

    int16_t PerifericaEsclusione = -1;
    // -1 while the window is loaded.
    int16_t EsclusioneAperta = 0;

    // Loads the window for PerifericaEsclusione; whether it was shown.
    bool Carica();
    // Queues one exclusion request when a row is selected, then unloads. Without the class-0
    // right for the key it beeps and stays open.
    bool EscludiButton_Click();
    void ChiudiEsclusioniButton_Click() { Scarica(); }
    // Unloads the window when it is loaded (also the network's way out).
    void Scarica();

    ModelloZone& ListaZone() { return zone_; }
    // Selects or deselects a row of ListaZone (the window mirrors its selection here).
    void Seleziona(int riga, bool si);
    bool Selezionata(int riga) const;
    QString Titolo() const;
    // Whether the operator in force may give the key class-0 commands (EscludiButton enabled).
    bool AzionePermessa() const;

    // ServiziComandi: the selected zones, first to last; the rows are deselected.
    std::vector<int16_t> PrendiZoneSelezionate() override;

    void ImpostaVista(VistaEsclusione* v) { vista_ = v; }
    bool HaVista() const { return vista_ != nullptr; }

private:
    void caricaZone();

    Collegamenti c_;
    ModelloZone zone_{false};
    std::vector<bool> selezione_;
    VistaEsclusione* vista_ = nullptr;
    QMetaObject::Connection cambioDiritti_;
};

} // namespace korb
