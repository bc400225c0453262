#pragma once
// The rules of the command window `frmComandi`: which of its 18 buttons `ComandoButton`(0..17)
// are visible for the key's panel kind and relay settings, which are enabled by the key's
// state and the operator's rights, and what a click does (the action at once, or the password
// dialog first). The window only shows this model; tests drive it without a window.
//
//   button     caption    visible when                disabled while               class  password code
//   0          247        not a family panel          -                            1      0
//   1 2 3 6    246 245 244 242  not a family panel    Evento2                      2      1 2 3 6
//   4          249        not a family panel          armed                        0      4
//   5          243        not a family panel          armed, unless kind 2         0      5
//   9          241        not a family panel          nobody may give commands     -      (none asked)
//   11 12      359 358    a family panel              -                            4, 5   41, 42
//   13 14      560 561    relay output 1 / 2 is set   -                            3      33, 34
//   15 16 17   592..594   a family panel              -                            0      43, 44, 45
//   7 8 10     448 449 462  never shown
//
// A family panel is one of kinds 3, 5, 6. While the panel is being programmed (Evento17 or
// Evento42) buttons 0..9 keep the enabling they had. A button whose class the operator lacks
// (level 0, or level 2 without the panel's flag) is disabled, for every panel kind, and a
// click is checked again against the rights in force when it is taken. So is a button whose
// action has nowhere to go: a command for which the key's line kind has no sender, a window
// (or the routine of button 17) that is not there, an exclusion window whose commands could
// not be sent.
//
// Closing sets the "no dialog" flag again, except after buttons 5, 7, 8, 15, 16 when the
// window they open (or the password dialog before it) was shown: that window sets it back
// itself. A window that could not be shown leaves the flag set, as if the window had been
// closed.
//
// A change of the rights in force (an operator logs in or out) recomputes the buttons of the
// open window at once. The window is told of every change through VistaComandi. The key worked on,
// `PerifericaComandi`, is held by AzioniComandi. The window goes on the window stack and
// sets the "no dialog" flag while it is open; the windows some buttons open get its key.
#include "base/PilaFinestre.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/AzioniComandi.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

namespace korb {

class ComandiInCoda;
class ServiziRicevitore;
class StatiChiavi;

// The window that shows the model.
class VistaComandi {
public:
    virtual ~VistaComandi() = default;
    virtual void Mostra() = 0;      // shown without waiting, focus on the close button
    virtual void Aggiorna() = 0;    // caption and buttons from the model
    virtual void Nascondi() = 0;
};

class ModelloComandi {
public:
    static constexpr int NumBottoni = 18;
    static constexpr int16_t IdFinestra = 3;   // the command window on the window stack

    struct Collegamenti {
        ServiziRicevitore& chiavi;
        const StatiChiavi& stati;
        AzioniComandi& azioni;
        ComandiInCoda& coda;
        ServiziDiritti& operatori;
        ServiziPila& pila;
        StatoPostazione& stato;           // NessunDialogo
        ServiziAzioniComandi& finestre;   // the exclusion windows take the key
    };
    explicit ModelloComandi(Collegamenti c);
    ~ModelloComandi();
    ModelloComandi(const ModelloComandi&) = delete;
    ModelloComandi& operator=(const ModelloComandi&) = delete;

    struct Bottone {
        bool visibile = false;
        bool abilitato = true;
    };

    // Opens the window for the key of the window below it on the stack; with a key, for that key.
    void CaricaComandi();
    void CaricaComandi(int16_t chiave);
    // Closes the window when it is open (the panel list changed).
    void ChiudiComandiAttiva();
    // Recomputes visibility and enabling for the key; dispatch calls it for every event of
    // the key while the window is open.
    void SetBottoniComandi();
    void ComandoButton_Click(int i);
    void ChiudiComandiButton_Click();

    int16_t PerifericaComandi() const;
    bool ComandiAperto() const { return aperto_; }
    bool ChiudeConDialogo() const { return chiudeConDialogo_; }
    const Bottone& bottone(int i) const;
    const QString& Didascalia() const { return didascalia_; }   // PanelComandi
    const DirittiPeriferica& Diritti() const { return diritti_; }

    void ImpostaVista(VistaComandi* v) { vista_ = v; }

    // The tables of the buttons.
    static int16_t ClasseBottone(int i);      // -1 for none
    static int16_t CodiceRichiesta(int i);    // password request code
    static int16_t TestoBottone(int i);       // caption text number
    static constexpr int16_t TestoPannello = 240, TestoChiudi = 248;

private:
    void apri(int16_t chiave);
    void ChiudiComandi();
    bool esegui(int i);   // whether the action went ahead
    bool permesso(int16_t classe) const;
    bool eseguibile(int i) const;   // the button's action has somewhere to go
    void aggiorna();

    Collegamenti c_;
    std::array<Bottone, NumBottoni> bottoni_{};
    DirittiPeriferica diritti_;
    QString didascalia_;
    bool aperto_ = false;
    bool chiudeConDialogo_ = false;
    VistaComandi* vista_ = nullptr;
    QMetaObject::Connection cambioDiritti_;
};

} // namespace korb
