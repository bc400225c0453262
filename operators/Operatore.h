#pragma once
// The operator record and the text forms of its rights as operator.mdb stores them:
//   Accessi  26 characters "0"/"1", character k+1 for access right k;
//   Nessuna  9 characters, character k+1 for command class k: "0", "1", "2" for levels 0..2
//            without password, ":", ";", "<" for the same levels with the password asked;
//   NORL     9 characters "0"/"1", character k+1 for the panel's flag of class k.
// The code "0000" is nobody. A cleared record has every level 1 and every access right: it
// is what the form of a new operator starts from and what a code missing from the table
// reads as; the rights in force for nobody are decided by the rights checks, not here.
//
// The plain password lives in memory only, set at log-in from what was typed; the stored
// form is the salted digest of PasswordOperatore.h (ImprontaPassword).
#include "base/ServiziDiritti.h"
#include "base/TabellaUno.h"

#include <QString>
#include <array>
#include <cstdint>

namespace korb {

inline const QString CodiceNessuno = QStringLiteral("0000");

struct Operatore {
    QString CodOperatore;
    QString NomeCompleto;                              // Cognome + " " + Nome
    int16_t Debug = 0;                                 // -1: the debug menu is shown (set at log-in)
    std::array<int16_t, NumClassiComando> Livello{1, 1, 1, 1, 1, 1, 1, 1, 1};   // 0 none, 1 all, 2 some panels
    std::array<int16_t, NumClassiComando> SoloConPassword{};
    int16_t NumAlcune = 0;
    TabellaUno<DirittiPeriferica> Alcune;              // entries 1..NumAlcune
    std::array<int16_t, NumDirittiAccesso> Accessi = tutti();
    QString Cognome, Nome, Indirizzo, Cap, Citta, Provincia, Telefono;
    QString Password;                                  // plain, trimmed; in memory only
    QString PasswordCodificata;                        // the stored form
    int16_t PasswordDaChiedere = 0;                    // the multiple-commands flow; never copied

private:
    static std::array<int16_t, NumDirittiAccesso> tutti() {
        std::array<int16_t, NumDirittiAccesso> a{};
        a.fill(-1);
        return a;
    }
};

// "0000", in any case.
bool IsNessuno(const QString& codice);

// Every field to its cleared value: texts empty, Debug 0, levels 1, no password asked, no
// per-panel entry, every access right.
void ClearOperatore(Operatore& op);

// Levels and password flags from a Nessuna text. Characters past the ninth are ignored;
// classes past the end of a shorter text keep level 1 without password. A character outside
// "012:;<" gives its class level 0 without password: false, with one log entry naming the
// operator, when any did.
bool DecodificaNessuna(const QString& testo, Operatore& op);
// The Nessuna text of the record (9 characters); a level outside 0..2 is written as 0.
QString CodificaNessuna(const Operatore& op);

// Access rights from an Accessi text: character k+1 "1" grants right k; a missing character
// or any other grants nothing.
void DecodificaAccessi(const QString& testo, Operatore& op);
QString CodificaAccessi(const Operatore& op);   // 26 characters

// The text padded with "0" to 9 characters, with character p (1..9) "1" when the flag is
// nonzero, else "0". A position outside 1..9 changes nothing but the padding.
QString SetFlagStringa(const QString& testo, int p, int16_t flag);
// The NORL text of a per-panel entry.
QString CodificaNORL(const DirittiPeriferica& d);

// Every field of the source but PasswordDaChiedere; the per-panel list entry by entry.
void CopyOperatore(const Operatore& sorgente, Operatore& destinazione);

// The row text of the operator index: code + " " + Cognome + " " + Nome.
QString TestoListaOperatore(const QString& codice, const QString& cognome, const QString& nome);

} // namespace korb
