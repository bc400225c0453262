#pragma once
// What the command windows ask of the operators and access control: the operator in force,
// the level of each command class for a key's panel, the operator's flags per panel, whether
// a class needs the password, and the password dialog that grants one action.
//
// The defaults are the rights in force while no operator is defined: nobody ("0000") holds
// every right and no password is asked. The operators' owner implements it and the
// composition root wires it.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace korb {

inline constexpr int NumClassiComando = 9;   // command classes 0..8

// The operator's flags for one panel, one per command class (-1 granted).
struct DirittiPeriferica {
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;
    std::array<int16_t, NumClassiComando> classe{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

class ServiziOperatori {
public:
    virtual ~ServiziOperatori() = default;

    // The four-character code of the operator in force ("0000" nobody).
    virtual QByteArray CodiceOperatore() const { return QByteArray("0000"); }
    // Whether the operator in force may give commands at all: false while nobody is logged in
    // and operators exist. Commands without a class need only this.
    virtual bool ComandiPermessi() const { return true; }
    // Level of command class 0..8 for the key's panel: 0 none, 1 every panel, 2 the panels
    // whose flag is set. 0 for a key without a line.
    virtual int16_t GetLivelloComando(int16_t chiave, int16_t classe) const { return 1; }
    // The operator's flags for the key's panel; `diritti` is left as it is for a key without a line.
    virtual void GetDirittiPeriferica(int16_t chiave, DirittiPeriferica& diritti) const {}
    // Whether the operator that answers for the key's line must type the password for the
    // class; when so, the password dialog will ask that operator.
    virtual bool RichiedePassword(int16_t chiave, int16_t classe) { return false; }
    // Shows the password dialog without waiting; after a correct password it carries out the
    // action `richiesta`. False when the dialog could not be shown (it is not there yet).
    virtual bool MostraPassword(int16_t richiesta) { return false; }
};

} // namespace korb
