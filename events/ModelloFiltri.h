#pragma once
// The rules of the event-filter settings window: the working copy FiltriInModifica of the live
// filter table, what the window shows for a selection of event types, the operator's changes
// (each written to every selected type) and the save. The live table changes only through a
// save that cfg.MDB stored; until then dispatch goes on with the settings in force.
#include "base/Filtri.h"
#include "platform/Esito.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace korb {

class Configurazione;
class NomiEventi;
class Suoni;

class ModelloFiltri {
public:
    struct Collegamenti {
        TabellaFiltri& FiltriEventi;   // the live table dispatch reads
        const Configurazione& cfg;     // cfg.MDB, where the table is stored
        const NomiEventi& nomi;        // the types' names and how many are in use
        const Suoni& suoni;            // the sound slots' descriptions
    };

    // The settings the window shows for a selection.
    struct Scelta {
        bool beep = false, mess = false, stampa = false, ripeti = true;
        int16_t vista = 0;    // 0 none, 1..3 the views
        int16_t suono = 0;    // the sound slot, 0 the plain beep
        bool neutra = true;   // more than one type selected: no type's settings
    };

    // Everything it is given outlives the model.
    explicit ModelloFiltri(Collegamenti c) : c_(c) {}

    // A fresh working copy of the live table (what an earlier opening left is dropped).
    void Apri();

    // The types the window lists: 1..NumTipiEvento (50, or 55 with a PAD line).
    int NumTipi() const;
    QString NomeTipo(int16_t t) const;
    // The sound list: item 0 the plain beep (`beep`), items 1..20 the slots' descriptions.
    QStringList NomiSuoni(const QString& beep) const;

    // The settings of the first of `tipi` (in the window's order); for none, or two or more,
    // the neutral state: nothing checked but the repetition, no view. Reading never writes.
    Scelta Selezione(const std::vector<int16_t>& tipi) const;

    // The operator's changes, written to each of `tipi` in the working copy; a type outside
    // the table is skipped and logged.
    void ImpostaBeep(const std::vector<int16_t>& tipi, bool attivo);
    void ImpostaMess(const std::vector<int16_t>& tipi, bool attivo);
    void ImpostaStampa(const std::vector<int16_t>& tipi, bool attivo);
    void ImpostaRipeti(const std::vector<int16_t>& tipi, bool attivo);
    // A view outside 0..3 is refused (logged).
    void ImpostaVista(const std::vector<int16_t>& tipi, int16_t vista);
    // The sound slot; the plain beep (slot 0) always repeats, so choosing it sets the
    // repetition as well. A slot outside 0..20 is refused (logged).
    void ImpostaSuono(const std::vector<int16_t>& tipi, int16_t slot);

    // Writes the working copy into cfg.MDB and, once it is stored, copies it into the live
    // table. A save that fails (logged by the writer) leaves the live table as it was and the
    // working copy as edited, and says why.
    Esito Salva();

    TabellaFiltri FiltriInModifica;

private:
    void imposta(TabellaFiltri::Voci TabellaFiltri::*voci, const std::vector<int16_t>& tipi, int16_t valore);

    Collegamenti c_;
};

} // namespace korb
