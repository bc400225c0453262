#pragma once
// The rules of the modular-panel exclusion window `FrmPEsclusione`: for the key
// `PerifericaPEsclusione` (set by the command window) of a modular panel, the operator picks
// one of the panel's slots with lines (`ListaSlot`), a line of it (`ListaLinee`) and what to
// list (`ZMS`: the line's zones, its sensors or its modules), selects items of `ListaZone`, and
// the action button queues, for each selected item in list order, command 16 (exclude) or 17
// (include again) with the parameter written as the digits
//   line | slot | kind (2 zone, 0 sensor, 1 module) | item number (two digits)
// e.g. line 2, slot 1, module 12 is 21112. The window only shows this model; tests drive it
// without a window.
//
// The lists come from the key's own panel in the on-line panel list. While the window is open
// the "no dialog" flag is cleared and the window is on the stack as window 22 with the key;
// every way out (the buttons, the desktop's close, the network's Scarica) gives both back.
// The right to give class-0 commands for the key is checked again when the action is taken;
// while the window is open, a change of the rights in force tells the window at once.
#include "base/PilaFinestre.h"
#include "events/ModelloZone.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korb {

class Avvisi;
class ComandiInCoda;
class ListePeriferiche;
class ServiziDiritti;
class TabellaChiavi;
struct ConfigWKS;
struct Periferica;
struct Slot;
struct StatoPostazione;

class VistaPEsclusione {
public:
    virtual ~VistaPEsclusione() = default;
    virtual void Mostra() = 0;     // shown without waiting
    virtual void Aggiorna() = 0;   // the lists' choices, the option and what is visible changed
    virtual void AggiornaDiritti() = 0;   // the rights in force changed
    virtual void Nascondi() = 0;
};

class ModelloPEsclusione {
public:
    static constexpr int16_t IdFinestra = finestre::PEsclusione;
    static constexpr int16_t CodiceEscludi = 16, CodiceIncludi = 17;
    static constexpr int16_t TestoTitoloEscludi = 250, TestoEscludi = 251, TestoTitoloIncludi = 604,
                             TestoIncludi = 572, TestoChiudi = 252, TestoZona = 484, TestoSensore = 480,
                             TestoModulo = 481;

    // The options of ZMS, by index.
    enum class Voce : int16_t { Zona = 0, Sensore = 1, Modulo = 2 };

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
    explicit ModelloPEsclusione(Collegamenti c);
    ~ModelloPEsclusione();
    ModelloPEsclusione(const ModelloPEsclusione&) = delete;
    ModelloPEsclusione& operator=(const ModelloPEsclusione&) = delete;

    int16_t PerifericaPEsclusione = -1;
    // -1 while the window is loaded.
    int16_t PEsclusioneAperta = 0;

    // The parameter of an item: nothing (logged) when line or slot is not one digit or the
    // item not 0..99.
    static std::optional<int32_t> Parametro(int16_t linea, int16_t slot, Voce voce, int16_t numero);

    // 0 excludes, -1 includes again; set before the window is loaded.
    void SetIncludi(int16_t flag) { includi_ = flag != 0 ? int16_t(-1) : int16_t(0); }
    int16_t Includi() const { return includi_; }

    // Loads the window for PerifericaPEsclusione; whether it was shown.
    bool Carica();
    // Queues one command per selected item, then unloads; nothing selected unloads only.
    // Without the class-0 right for the key it beeps and stays open. Whether every command
    // was queued.
    bool PEscludiButton_Click();
    void ChiudiPEsclusioniButton_Click() { Scarica(); }
    // Unloads the window when it is loaded (also the network's way out).
    void Scarica();

    void LoadListaSlot();
    void LoadListaLinee();
    void LoadListaZMS();
    void LoadListaZone();
    void LoadListaSensoriSlot(int16_t indice);   // device list 1 (sensors) or 2 (modules)

    // The operator's choices: a row of ListaSlot or ListaLinee, an option.
    void ListaSlot_Click(int riga);
    void ListaLinee_Click(int riga);
    void ZMS_Click(Voce v);

    ModelloZone& ListaSlot() { return slot_; }
    ModelloZone& ListaLinee() { return linee_; }
    ModelloZone& ListaZone() { return zone_; }
    int RigaSlot() const { return rigaSlot_; }       // the chosen row, -1 none
    int RigaLinea() const { return rigaLinea_; }
    int CorrenteZone() const { return correnteZone_; }   // ListaZone's current row, -1 none
    bool SlotVisibile() const { return slotVisibile_; }
    // ListaLinee, ListaZone and the three options.
    bool LineeVisibili() const { return lineeVisibili_; }
    Voce Scelta() const { return scelta_; }
    int16_t SlotScelto() const { return sceltoSlot_; }
    int16_t LineaScelta() const { return sceltaLinea_; }

    // Selects or deselects a row of ListaZone (the window mirrors its selection here).
    void Seleziona(int riga, bool si);
    bool Selezionata(int riga) const;

    QString Titolo() const;        // PanelPEsclusioni
    QString TestoAzione() const;   // PEscludiButton
    // Whether the operator in force may give the key class-0 commands (PEscludiButton enabled).
    bool AzionePermessa() const;

    void ImpostaVista(VistaPEsclusione* v) { vista_ = v; }
    bool HaVista() const { return vista_ != nullptr; }

private:
    const Periferica* periferica() const;
    const Slot* slotScelto() const;
    void svuotaZone();
    void aggiorna();

    Collegamenti c_;
    int16_t includi_ = 0;
    int16_t indice_ = 0;   // the panel's index in ListaPerOnLine
    int16_t sceltoSlot_ = 0, sceltaLinea_ = 0;
    Voce scelta_ = Voce::Sensore;
    ModelloZone slot_{false}, linee_{false}, zone_{false};
    int rigaSlot_ = -1, rigaLinea_ = -1, correnteZone_ = -1;
    bool slotVisibile_ = false, lineeVisibili_ = false;
    std::vector<bool> selezione_;
    VistaPEsclusione* vista_ = nullptr;
    QMetaObject::Connection cambioDiritti_;
};

} // namespace korb
