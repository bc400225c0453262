#pragma once
// The reception window's data and rules, which the window FrmRicezione only shows:
//   - the panel list ListaPeriferiche, filtered by one state (FiltroPeriferiche), sorted by
//     text, one row per key (a key may be listed twice: appending does not look for it);
//   - the frame caption of that list, the state icons Img(0..13) lit from the key flags and
//     the active-event lists;
//   - the selection (PerifericaEvento, ZonaEvento) the buttons act on;
//   - the open-zone timer TimerZoneAperte, which restores stale open-zone and fault events of
//     polled lines and asks panels for their status when a request is pending.
// The window's other timer, TimerEsclusioni, lives with the exclusion queue it releases
// (ComandiInCoda).
// The active-event lists themselves are the ListeEventi model, shown here, not copied.
//
// The key states come from the event engine's notices (NotificheEventi), to which this class
// subscribes: a key entering or leaving a state is appended to or removed from the panel list
// as the filter in force says, a reset of every key refills the whole list, emptied
// active-event lists refresh the state icons, and the start's reset forgets that the synoptic
// panel opened the window. Windows, maps, commands and lines it opens or
// asks go through ServiziRicezione. Whoever shows the data subscribes to the signals below:
// the panel list's rows one by one, and `cambiata` for everything else the window shows.
// Single thread, no locking.
#include "base/PilaFinestre.h"
#include "base/ServiziDiritti.h"
#include "base/StatoPostazione.h"
#include "events/ServiziFinestre.h"
#include "events/ServiziViste.h"
#include "platform/Temporizzatore.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace korb {

class AccessoLinee;
class FlagChiavi;
class ListeEventi;
class ListePeriferiche;
class NotificheEventi;
class Orologio;
class Sirena;
class StatiChiavi;
class TabellaChiavi;
class VistaLineeTipi;
struct Chiave;
struct StatoChiave;

// What the reception window asks of the workstation, the lines, the operators and the
// windows it opens, one seam per provider. A button whose window is not there is disabled;
// the windows that disable this one answer whether they opened (one that could not leaves
// this window usable).
struct ServiziRicezione {
    const StatoPostazione& stato;        // SogliaEventi, the sensor map editor open
    AccessoLinee& linee;                 // a line's record queue, status requests
    VisteRicezione& viste;               // maps, card, sensor pop-up, map list
    FinestraComandi& comandi;
    FinestraMultipli& multipli;
    FinestraTelecomandi& telecomandi;
    // Remote controls: command class 3 is checked for the operator, then the password when
    // the class needs it for the key of the top window.
    ServiziDiritti& diritti;
    Sirena& sirena;
    // The window shown goes on top of the window stack with the key of the windows below and
    // is activated; when it closes the window below is enabled again.
    ServiziPila& pila;
    Avvisi& avvisi;                      // the beep of a refused action
};

// State icon of an event type, -1 for none: 0 alarm, 1 fault, 2 exclusion, 3 open zone,
// 4 tamper, 5 ready, 6 not ready, 7 programming, 8 armed, 9 disabled zone; 10 walk test (from
// the key flags), 13 brings back the whole panel list.
int16_t IconaStatoEvento(int tipo);

class Ricezione : public QObject {
    Q_OBJECT
public:
    static constexpr int NumIcone = 14;
    static constexpr int16_t FiltroTutte = 13;
    static constexpr int16_t RichiestaTelecomandi = 21;

    Ricezione(TabellaChiavi& chiavi, StatiChiavi& stati, const ListePeriferiche& liste, const VistaLineeTipi& linee,
              ListeEventi& eventi, FlagChiavi& flag, NotificheEventi& notifiche, const Orologio& orologio,
              ServiziRicezione servizi);
    Ricezione(const Ricezione&) = delete;
    Ricezione& operator=(const Ricezione&) = delete;

    // Window load: the open-zone timer runs every 2 x parameter 12 ms.
    void Carica(int32_t parametro12);

    // --- The panel list.
    struct RigaPeriferica {
        QString testo;
        int16_t chiave = -1;
    };
    // The state class a filter shows (0 ready .. 8 walk test), -1 for none.
    static int16_t ClasseFiltro(int16_t filtro);
    // The text number of a filter's frame caption, 0 when the caption stays unchanged.
    static int16_t TestoFiltro(int16_t filtro);
    // Whether a key in use belongs to a filter's list.
    static bool ChiaveNelFiltro(const Chiave& k, const StatoChiave& s, int16_t filtro);

    void LoadListaPerifericheFiltro(int16_t filtro);
    void AddChiaveSeFiltro(int16_t classe, int16_t chiave);
    void RemChiaveSeFiltro(int16_t classe, int16_t chiave);
    void AddChiaveInLista(int16_t chiave);

    int16_t FiltroPeriferiche() const { return filtro_; }
    const std::vector<RigaPeriferica>& ListaPeriferiche() const { return periferiche_; }
    // The caption of frmperiferiche that the last filter with one set: its text number (0 while
    // none did), and that text in the current language, so it follows a change of language.
    int16_t TestoDidascaliaPeriferiche() const { return testoDidascalia_; }
    QString DidascaliaPeriferiche() const;
    const ListeEventi& Eventi() const { return eventi_; }
    ListeEventi& Eventi() { return eventi_; }
    NotificheEventi& Notifiche() const { return notifiche_; }

    // --- State icons: from the key flags and the types of the listed events.
    void SetStatoIconeRicezione();
    bool ImgVisibile(int i) const { return i >= 0 && i < NumIcone && img_[size_t(i)]; }

    // --- Selection and controls.
    int16_t PerifericaEvento = -1;   // key selected in the lists; other windows open for it
    int32_t ZonaEvento = 0;          // zone value of the selected event row
    bool RicezioneAperta = false;
    bool RicezioneDaPannello = false;
    QString Scheda() const { return scheda_; }   // the hidden text box: the panel row clicked
    bool Abilitata() const { return abilitata_; }
    bool Visibile() const { return visibile_; }

    void ListaPeriferiche_Click(int riga);
    void ListaEventi_Click(int riga);
    void ListaEventi_TastoDestro(int riga);
    void Img_Click(int i);
    void MappaPerButton_Click();
    void MappaButton_Click();
    void SchedaButton_Click();
    void ComandiButton_Click();
    void TelecomandiButton_Click();
    void MultiButton_Click();
    void SpegniButton_Click();
    void ChiudiButton_Click();
    void ListaMappe_Click(int16_t voce);
    // Whether the window a button opens is there: the window disables a button whose window
    // is not, and its click does nothing.
    bool Disponibile(FinestraRicezione f) const;
    // Shown by dispatch or the menus: visible, RicezioneAperta set, pushed on the window
    // stack and activated. Enabled again by the window stack.
    void Mostra();
    void Abilita(bool si);

    // --- The open-zone timer.
    Temporizzatore& TimerZoneAperte() { return timerZoneAperte_; }
    void TimerZoneAperte_Timer();
    int16_t FaseZoneAperte() const { return fase_; }

signals:
    // Rows prima..ultima of the panel list were inserted / removed (a removal names the rows
    // as they were before it).
    void perifericheInserite(int prima, int ultima);
    void perifericheRimosse(int prima, int ultima);
    // The panel list was filled anew for a filter.
    void perifericheRicaricate();
    // Anything else the window shows changed: visibility, enabling, caption, the text box,
    // the state icons.
    void cambiata();

private:
    int inserisci(int16_t chiave);
    bool ComandoPermesso(int16_t classe) const;
    const Chiave* K(int16_t k) const;
    const StatoChiave* S(int16_t k) const;
    int16_t lineaPeriferica(const Chiave& k) const;

    TabellaChiavi& chiavi_;
    StatiChiavi& stati_;
    const ListePeriferiche& liste_;
    const VistaLineeTipi& linee_;
    ListeEventi& eventi_;
    FlagChiavi& flag_;
    NotificheEventi& notifiche_;
    const Orologio& orologio_;
    ServiziRicezione s_;

    std::vector<RigaPeriferica> periferiche_;
    int16_t filtro_ = FiltroTutte;
    int16_t testoDidascalia_ = 0;
    std::array<bool, NumIcone> img_{};
    QString scheda_;
    bool abilitata_ = true;
    bool visibile_ = false;
    int16_t fase_ = 0;
    Temporizzatore timerZoneAperte_;
};

} // namespace korb
