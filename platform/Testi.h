#pragma once
// The language texts: every caption, message and event-type name by number, in the current
// language. One process-wide instance, created on first use and initialised by start-up.
//
// The texts ship with the program as a resource, `testi/testi.tsv` (UTF-8): a header line
// `#numero<TAB>1<TAB>2...` whose columns after the first are language numbers, then one line
// per text: its number and its text in each language of the header. "\n", "\t" and "\\"
// inside a text stand for a new line, a tab and a backslash; lines starting with '#' are
// comments; an empty cell means no text in that language. Font names per language come from
// `testi/lingue.tsv`: `#lingua<TAB>nome<TAB>font<TAB>fontFisso`.
//
// A language without a text of its own for a number (3..10, or any number not in the table)
// answers in English (1), then in Italian (2), then with "". The language chosen is kept in
// the setting `Lingua` of cfg.MDB, read by Init and written by SetLingua; without cfg.MDB
// the choice holds for this run only.
#include "platform/Esito.h"
#include "platform/Impostazioni.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>

namespace korb {

class Testi {
public:
    static Testi& istanza();
    Testi();

    // Loads the shipped tables and the language stored in cfg.MDB of `PercorsoConfig`.
    // `conta` is the number of texts the callers use; the table holds what the file holds.
    void Init(int16_t conta, const QString& PercorsoConfig);

    // The text of number n in the current language; "" for a number without a text.
    QString Testo(int16_t n) const;
    QString FontName() const;    // font of captions, lists and windows
    QString FontFisso() const;   // fixed-pitch font, for lists of aligned columns

    // Changes the language of every later call and stores the choice. A number below 1 is
    // refused (logged) and the language stays as it was.
    void SetLingua(int16_t lingua);
    int16_t GetLingua() const { return lingua_; }
    // Whether the text table has a column of that language's own texts (the language menu
    // offers only those).
    bool HaLingua(int16_t lingua) const { return colonne_.contains(lingua); }

    // Replace the texts or the font table with those of a file in the formats above (Init
    // loads the shipped ones). A malformed line is skipped and reported; the others load.
    Esito caricaTesti(const QString& percorso);
    Esito caricaLingue(const QString& percorso);

private:
    struct Font {
        QString nome;       // the language's own name
        QString font;
        QString fisso;
    };

    QVector<int16_t> colonne_;                 // language number of each text column
    QHash<int16_t, QVector<QString>> testi_;   // number -> text per column
    QHash<int16_t, Font> font_;                // language -> its fonts
    int16_t lingua_ = 1;
    QString fileCfg_;                          // cfg.MDB when it exists, else empty
    Impostazioni impostazioni_;
};

} // namespace korb
