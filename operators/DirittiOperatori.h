#pragma once
// The rights checks: the level, the password flag and the per-panel flags of a command class
// for a key's panel, asked of the operator who answers for the key's line; the access rights;
// the video rights.
//
// Who answers for a panel: on a monitoring line ("MON") marked Remoto, the operator logged
// in on that line's server (its operatoreServer, kept here per line); on every other line the
// operator of this workstation (OperatoreCorrente). A key without a line takes no command.
//
// Whose rights are in force: nobody ("0000") of this workstation holds every right while no
// operator is defined, and none once operators exist (or the index could not be read); a
// remote server's "0000" holds none. A level outside 0..2, a class outside 0..8 and a right
// outside 0..25 refuse.
#include "base/ServiziDiritti.h"
#include "operators/ListaOperatori.h"
#include "operators/Operatore.h"

#include <cstdint>
#include <map>

namespace korb {

// The key's panel as the checks read it: its line (0 for none), server and panel number.
struct PannelloChiave {
    int16_t linea = 0;
    int16_t ServId = 0;
    int16_t CodPeriferica = 0;
};

// The keys and lines as the checks see them.
class LineeDiritti {
public:
    virtual ~LineeDiritti() = default;
    // Line 0 for a key that is not in the table or has no line.
    virtual PannelloChiave Pannello(int16_t chiave) const = 0;
    virtual int NumSeriali() const = 0;
    // A monitoring line marked Remoto: its panels answer to the operator of its server.
    virtual bool LineaRemotaMON(int linea) const = 0;
};

class DirittiOperatori {
public:
    DirittiOperatori(const LineeDiritti& linee, const ListaOperatori& lista, const Operatore& corrente);

    // The operator logged in on the server of line `linea`: "0000" until one is.
    const Operatore& OperatoreServer(int linea) const;
    void ImpostaOperatoreServer(int linea, const Operatore& op);

    int16_t GetLivelloComando(int16_t chiave, int16_t classe) const;
    // -1 when the class needs the password of the operator who answers for the key's line,
    // and then LineaPassword is that line.
    int16_t RichiedePassword(int16_t chiave, int16_t classe);
    // The flags of the operator who answers for the key's line on its panel; left as it is
    // for a key without a line.
    void GetDirittiPeriferica(int16_t chiave, DirittiPeriferica& d) const;
    // The flags of `op`'s first per-panel entry for the key's panel (none: every flag 0);
    // ServId and CodPeriferica of `d` are not written. No operator: every flag 0.
    void CopyDirittiPeriferica(int16_t chiave, DirittiPeriferica& d, const Operatore* op) const;
    // Whether the class may be given to the key's panel: level 1, or level 2 with the panel's
    // flag (then DirittiComando holds the panel's flags).
    int16_t ComandoPermesso(int16_t chiave, int16_t classe);
    // The level the multiple-commands window enables its buttons by: this workstation's
    // operator's, replaced in line order by the server operator's of each remote monitoring
    // line, stopping after the first line where the value held is not 0.
    int16_t GetLivelloComandoRete(int16_t classe) const;
    // Camera `camera` of video server `server` for class 6..8, for this workstation's operator:
    // level 0 refuses, level 1 allows, level 2 takes the flag of the first entry of the pair.
    int16_t ComandoVideoPermesso(int16_t server, int16_t camera, int16_t classe) const;
    // The entry's flag of class n - 1, for n = 1..9; any other n refuses.
    static int16_t TestDirittoClasse(int n, const DirittiPeriferica& d);

    bool DirittoAccesso(int16_t diritto) const;
    // Whether this workstation's operator holds any rights at all.
    bool ComandiPermessi() const { return inForza(corrente_, false) != nullptr; }

    DirittiPeriferica DirittiComando;   // the panel of the last ComandoPermesso
    DirittiPeriferica DirittiPopup;     // the panel of the open zone pop-up
    int16_t LineaPassword = -1;         // the line of the last check that asked a password

private:
    // The record whose rights are in force, nullptr for none.
    const Operatore* inForza(const Operatore& op, bool remoto) const;
    // The one who answers for the key's line, nullptr when nobody's rights are in force.
    const Operatore* responsabile(const PannelloChiave& p) const;
    static int16_t livello(const Operatore* op, int16_t classe);

    const LineeDiritti& linee_;
    const ListaOperatori& lista_;
    const Operatore& corrente_;
    std::map<int, Operatore> server_;
};

} // namespace korb
