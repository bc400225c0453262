#pragma once
// Two look-up tables of the configuration folder:
//   - the sound table: slots 1..20, each a description, a sound file and a sound type, from
//     table Suoni of suoni.MDB (row n in table order fills slot n). The event filters choose
//     a slot, the siren plays it, the event-filter window lists the descriptions. A slot
//     without a file (blanks ignored) cannot be played: the siren beeps instead.
//   - the special-zone texts: the names of panel event codes 600..999 in one language, from
//     table evid of langor9.MDB (column "outputevid" + language number).
//
// One owner, the shared services' module (ModuloBase), with the configuration store it reads the
// folder from, and handed by reference to its readers.
#include "base/TabellaUno.h"
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QString>
#include <QVector>
#include <cstdint>

namespace korb {

class Configurazione;

class Suoni {
public:
    static inline const QString NomeFile = QStringLiteral("suoni.MDB");
    static inline const QString NomeFileOriel9 = QStringLiteral("langor9.MDB");
    static constexpr int NumSuoni = 20;
    static constexpr int PrimoCodiceOriel9 = 600;
    static constexpr int UltimoCodiceOriel9 = 999;

    static Schema schema();         // suoni.MDB: Suoni (DescrSuono, FileSuono, TipoSuono)
    static Schema schemaOriel9();   // langor9.MDB: evid (eventcode, outputevid1..outputevid10)

    explicit Suoni(const Configurazione& cfg);

    // Slots 1..20; access through at/valore is checked (an index outside logs and gives the
    // neutral value: no description, no file, so a beep).
    TabellaUno<QString> DescrSuoni;   // default "Sounds " + slot number
    TabellaUno<QString> FileSuoni;    // default empty
    TabellaUno<int16_t> TipiSuoni;    // 0 wave audio, other values the player's choice

    // The defaults, then the rows of Suoni: a field that is Null keeps its default, a
    // TipoSuono that is not a 16-bit integer too (logged); rows past the 20th are not used.
    // Logs "error LoadSuoni" with the last error; a missing file leaves the defaults.
    Esito LoadSuoni();

    // Fills the special-zone texts from the column of `lingua`: for every row with an
    // eventcode in 600..999 and a text that is not Null, the text without leading and
    // trailing blanks. The texts loaded before are forgotten first. Logs "LoadOriel9" on
    // failure (a missing file or language column leaves every text empty).
    Esito LoadOriel9(int16_t lingua);

    // Entry n (0..399) of the special-zone texts, the name of panel event code 600 + n; ""
    // when the table gave none, and for an n outside (logged).
    QString TestiEventiOriel9(int n) const;

private:
    void predefiniti();

    const Configurazione& cfg_;
    QVector<QString> testiOriel9_;
};

} // namespace korb
