#pragma once
// The stand-ins of what is not built yet, in one place so that it reads as one list. Each
// class is named for what it stands in for and says which subsystem replaces it; each gives
// the neutral answer of an absent provider (nothing shown, nothing done, "none"), except the
// rights, which are refused but for the one rule below. The workstation installs one of each;
// test fakes may derive from them to override only what they need.
#include "base/ServiziDiritti.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace korb {

// The operators' rights, until the operators subsystem replaces them. The rights in force
// follow one rule, decided here only: while no operator is defined (a new installation)
// nobody ("0000") holds every right; once operators exist nobody holds any until one logs in,
// and every command is refused.
class DirittiSenzaOperatori : public ServiziDiritti {
public:
    // `chiaveConLinea` tells whether a key has a line: a key without one takes no command.
    explicit DirittiSenzaOperatori(std::function<bool(int16_t)> chiaveConLinea) : conLinea_(std::move(chiaveConLinea)) {}

    // The operator index is not there, so nobody is defined; a test sets it to model an
    // installation with operators and nobody logged in.
    bool operatoriDefiniti = false;

    bool TuttiIDiritti() const { return !operatoriDefiniti; }

    bool OperatoriDefiniti() const override { return operatoriDefiniti; }
    QByteArray CodiceOperatore() const override { return QByteArrayLiteral("0000"); }
    bool DirittoAccesso(int16_t) const override { return TuttiIDiritti(); }
    bool ComandiPermessi() const override { return TuttiIDiritti(); }
    int16_t GetLivelloComando(int16_t chiave, int16_t) const override {
        if (!conLinea_ || !conLinea_(chiave)) return 0;
        return TuttiIDiritti() ? 1 : 0;
    }
    void GetDirittiPeriferica(int16_t, DirittiPeriferica& d) const override { d.classe.fill(TuttiIDiritti() ? -1 : 0); }
    // No password is asked; the password dialog is not there.
    bool RichiedePassword(int16_t, int16_t) override { return false; }
    bool MostraPassword(int16_t) override { return false; }

private:
    std::function<bool(int16_t)> conLinea_;
};

// The operator's session (log-out, the operator banner), until the operators subsystem
// replaces it: nobody is logged in, so there is nothing to log out or to show.
class SessioneSenzaOperatori : public SessioneOperatore {
public:
    Esito LogoutOperatore() override { return {}; }
    Esito MostraOperatoreCorrente() override { return {}; }
};

} // namespace korb
