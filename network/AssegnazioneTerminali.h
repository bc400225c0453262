#pragma once
// What the terminal assignment window (frmTerminali) and the event filter window
// (frmTermEventi) edit: on a server, the panels each workstation served on the first terminal
// ("TER") line follows, and for a remote workstation the event types it receives. Both work on
// a working copy of the line table (SerialiEdit); nothing reaches the live lines, Links.mdb or
// the workstations before Registra.
//
// Registra, for each station of the line: a filter that differs is stored (Schedini); the
// station's assignments become the non-empty entries of the copy, in order, and count as
// changed unless they are the live ones position by position; a changed station is offered
// the link or sent its new panel list (when an operator is logged in on it or it is local), and
// the line is ticked again. When any list changed, table `terminals` is rewritten (one
// transaction). The live lines follow Links.mdb: a filter or assignment whose write failed
// keeps its live value, nothing is sent for it, and Registra reports the failure.
#include "base/TabellaUno.h"
#include "lines/ConfigurazioneLinee.h"
#include "platform/Esito.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace korb {

class FrmComm;
class ListePeriferiche;
class ListeTerminali;

class AssegnazioneTerminali {
public:
    struct Collegamenti {
        ConfigurazioneLinee& linee;      // the live lines and Links.mdb
        const ListePeriferiche& liste;   // the panels (ListaTotalePeriferiche)
        ListeTerminali& terminali;       // the panel lists to the terminals
        FrmComm& comm;                   // the lines' ticks
    };
    struct Voce {
        QString testo;
        int16_t dato = 0;   // station, entry or panel index, as the list says
        bool operator==(const Voce&) const = default;
    };

    explicit AssegnazioneTerminali(Collegamenti c) : c_(c) {}

    TabellaUno<Seriale> SerialiEdit;
    int16_t Linea = -1;      // the TER line chosen, -1 none
    int16_t Stazione = -1;   // the station chosen, -1 none

    // A new working copy; line and station -1.
    void Carica();
    // The first TER line of the copy, chosen, with one entry per station (its title, the
    // station index); nothing (and no line) without a TER line.
    QList<Voce> LoadListaTerminali();
    void ScegliStazione(int16_t stazione);
    // Whether the chosen station is remote in the live table (its filter can be set).
    bool StazioneRemota() const;
    // The chosen station's assigned panels (row text, entry number).
    QList<Voce> LoadListaQuali() const;
    // The panels it may get (row text, index in ListaTotalePeriferiche): every panel that no
    // entry names; for a remote station only this server's own.
    QList<Voce> LoadListaDisponibili() const;
    // One more entry for panel `idxTotale`; its number, 0 when there is no such panel.
    int16_t Aggiungi(int16_t idxTotale);
    // The entry is emptied in place (0, 0, 0) until the save; the index of its panel.
    int16_t Togli(int16_t voce);

    // The filter of a station of the copy, padded with "1" to `numTipi` characters.
    QString FiltroStazione(int16_t stazione, int numTipi) const;
    void ImpostaFiltro(int16_t stazione, const QString& filtro);

    Esito Registra();

    // A workstation's title: its description, with its ids in front.
    QString TitoloStazione(int16_t linea, int16_t stazione) const;
    // A panel's row text: ServId "00" + "-" + CodPeriferica "000" + " " + its description.
    static QString RigaPeriferica(int16_t ServId, int16_t CodPeriferica, const QString& descrizione);

private:
    Schedino* stazioneEdit(int16_t stazione);
    const Schedino* stazioneEdit(int16_t stazione) const;

    Collegamenti c_;
};

} // namespace korb
