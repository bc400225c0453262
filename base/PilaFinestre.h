#pragma once
// The window stack: the order in which the operating windows were opened one over the other,
// each entry with the key of the panel its window works on. When a window closes, the one
// below is enabled again and focused; a window opened with key -1 takes over the panel of the
// nearest window below that shows one.
//
// The windows themselves register here what the stack needs of them: how to read and set
// their key variable, and how to enable and focus them. A window that is not registered (or
// no longer open) fails activation and is dropped from the stack.
//
// Windows of every folder reach the stack through ServiziPila, so that a window's rules are
// tested with a recording stand-in.
#include <QVector>
#include <cstdint>
#include <functional>
#include <map>

namespace korb {

// Window ids of the stack.
namespace finestre {
constexpr int16_t Mappa = 1, Scheda = 2, Comandi = 3, MappaServer = 4, Ricezione = 5, Telecomandi = 6,
                  Pannello = 7, Principale = 9, PannelloRelay = 10, Multipli = 11, Esclusione = 12,
                  ClickSensore = 13, WalkTest = 14, Password = 17, Disabilita = 18, Elenco = 19,
                  PannelloTelecamere = 20, DestroSensore = 21, PEsclusione = 22;
}

// What a window does on the stack.
class ServiziPila {
public:
    virtual ~ServiziPila() = default;
    // Puts a window on top; key -1 takes over the key of the nearest window below that shows
    // one. The key the entry got.
    virtual int16_t PushFinestra(int16_t id, int16_t chiave) = 0;
    // Removes the top entry without activating anything.
    virtual void TogliFinestra() = 0;
    // Removes the top entry and activates the window below.
    virtual void PopFinestra() = 0;
    // Enables and focuses the window on top; stale entries are dropped on the way.
    virtual void AttivaFinestraTop() = 0;
    // The key of the topmost window that works on one, -1 when none.
    virtual int16_t MappaFinestraTop() const = 0;
};

class PilaFinestre : public ServiziPila {
public:
    struct Finestra {
        // The window's current key variable; empty for windows without one (key -1).
        std::function<int16_t()> chiave;
        // Sets that variable; empty for windows that never receive a key from the stack.
        std::function<void(int16_t)> impostaChiave;
        // Enables and focuses the window; false when it cannot (it is no longer open).
        std::function<bool()> attiva;
    };

    void registra(int16_t id, Finestra f) { finestre_[id] = std::move(f); }
    void rimuovi(int16_t id) { finestre_.erase(id); }

    int16_t PushFinestra(int16_t id, int16_t chiave) override;
    void TogliFinestra() override;
    void PopFinestra() override;
    void AttivaFinestraTop() override;
    int16_t MappaFinestraTop() const override;
    void ImpostaMappaFinestra(int16_t id);
    int16_t IndiceFinestraValida() const;   // 1-based position, -1 when none

    int16_t conta() const { return conta_; }
    int16_t allocate() const { return int16_t(ids_.size()); }
    int16_t id(int16_t posizione) const;     // -1 outside 1..conta
    int16_t chiave(int16_t posizione) const;

private:
    int16_t chiaveVariabile(int16_t id) const;

    QVector<int16_t> ids_, chiavi_;   // position p is index p - 1
    int16_t conta_ = 0;
    std::map<int16_t, Finestra> finestre_;
};

} // namespace korb
