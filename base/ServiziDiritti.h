#pragma once
// The operator in force and his rights, as the windows and routines of every folder ask them:
// whether any operator is defined, the operator's code, his access rights (the menu functions
// and the store buttons of the settings windows), the level of each command class for a key's
// panel with his flags per panel, and the password dialog that grants one action. With it,
// the operator's session as the main tick and the confirmation dialog drive it.
//
// The operators module implements the rights and the session (log-in and log-out, the
// banner); the operator's data sheet is printed by the operator listing. Every change of the rights in force
// is told through NotificheDiritti, so that the windows that are open disable what was lost.
#include "platform/Esito.h"

#include <QByteArray>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

namespace korb {

inline constexpr int NumClassiComando = 9;   // command classes 0..8
inline constexpr int NumDirittiAccesso = 26;  // access rights 0..25

// The operator's flags for one panel, one per command class (-1 granted, 0 not).
struct DirittiPeriferica {
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;
    std::array<int16_t, NumClassiComando> classe{};

    bool operator==(const DirittiPeriferica&) const = default;
};

// Access rights by number.
namespace diritti {
inline constexpr int16_t Periferiche = 1;        // the store buttons of the sectors and slot windows
inline constexpr int16_t ImpostaStampanti = 6;   // the printer settings
inline constexpr int16_t ElencoPeriferiche = 14; // the panel listing
} // namespace diritti

// An action that waits for the password: its request code (which names it in the dialog's
// caption), the key and command class whose rights it needs, and the action itself with the
// arguments it had when it was asked, so that nothing done meanwhile changes what a correct
// password carries out. `esegui` answers whether the action went ahead; `apreFinestra` says
// that the window it opens sets the "no dialog" flag back itself.
struct AzioneProtetta {
    int16_t richiesta = -1;
    int16_t chiave = -1;
    int16_t classe = -1;
    std::function<bool()> esegui;
    bool apreFinestra = false;
};

// The rights in force changed: an operator logged in or out, the operator index was read, the
// operator of a remote line's server changed.
class NotificheDiritti : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Cambiati() { emit dirittiCambiati(); }

signals:
    void dirittiCambiati();
};

class ServiziDiritti {
public:
    virtual ~ServiziDiritti() = default;

    // Whether the operator index holds anyone (a new installation has nobody).
    virtual bool OperatoriDefiniti() const = 0;
    // The four-character code of the operator in force ("0000" nobody).
    virtual QByteArray CodiceOperatore() const = 0;
    // Access right `diritto` of the operator in force.
    virtual bool DirittoAccesso(int16_t diritto) const = 0;

    // Whether the operator in force may give commands at all: false while nobody is logged in
    // and operators exist. Commands without a class need only this.
    virtual bool ComandiPermessi() const = 0;
    // Level of command class 0..8 for the key's panel: 0 none, 1 every panel, 2 the panels
    // whose flag is set. 0 for a key without a line.
    virtual int16_t GetLivelloComando(int16_t chiave, int16_t classe) const = 0;
    // The operator's flags for the key's panel.
    virtual void GetDirittiPeriferica(int16_t chiave, DirittiPeriferica& diritti) const = 0;
    // Whether the class may be given to the panel of the topmost window that shows one: level
    // 1, or level 2 with the panel's flag of the class.
    virtual bool ComandoPermesso(int16_t classe) = 0;
    // Whether the operator that answers for the key's line must type the password for the
    // class; when so, the password dialog will ask that operator.
    virtual bool RichiedePassword(int16_t chiave, int16_t classe) = 0;
    // Shows the password dialog without waiting, for the operator the last RichiedePassword
    // named; after a correct password, with the rights still in force, it carries out the
    // action once. False when the dialog could not be shown.
    virtual bool MostraPassword(const AzioneProtetta& azione) = 0;

    // The notices of every change of the rights in force.
    virtual NotificheDiritti& Notifiche() = 0;
};

class SessioneOperatore {
public:
    virtual ~SessioneOperatore() = default;
    // The operator in force logs out (before the program ends).
    virtual Esito LogoutOperatore() = 0;
    // The operator and the time on the main window's banner.
    virtual Esito MostraOperatoreCorrente() = 0;
};

class SchedaOperatore {
public:
    virtual ~SchedaOperatore() = default;
    // Prints the data sheet of the operator chosen in the operator listing.
    virtual Esito StampaOperatore() = 0;
};

} // namespace korb
