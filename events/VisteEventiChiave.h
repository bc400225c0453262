#pragma once
// The views fed from the active-event lists for one shown key: the panel card's event list,
// the site map's event list with its per-zone state grid, the state icons of both windows,
// the clicked zone's pop-up and the map tour's indicator. The models follow the lists' change
// notices row by row (inserted and removed rows, never a reset for one event); each entry
// keeps the row of the lists it stands for, so its number follows that row when a row above
// it goes. The windows that show them are the views' own.
#include "base/ServiziDiritti.h"

#include <QAbstractListModel>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace korb {

class ListeEventi;
class NotificheEventi;
class StatiChiavi;
class TabellaChiavi;
class Testi;
struct CodaStringhe;
class ListePeriferiche;

// The events of the lists that concern a shown key: its own, and the panel-wide events of
// every key of its panel (ListeEventi::IsEventoDellaChiave). Row i of the model stands for
// row Riga(i) of the lists, in the lists' order.
class ModelloEventiChiave : public QAbstractListModel {
    Q_OBJECT
public:
    enum Ruoli { RuoloRiga = Qt::UserRole + 1 };   // the row of the lists (the entry's item number)

    ModelloEventiChiave(const ListeEventi& liste, NotificheEventi& notifiche, QObject* parent = nullptr);

    // The key shown (-1 none); the entries are loaded again (LoadEventiScheda/LoadEventiMappa).
    void ImpostaChiave(int16_t chiave);
    int16_t Chiave() const { return chiave_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;

    int NumVoci() const { return int(voci_.size()); }
    int Riga(int voce) const { return voce >= 0 && voce < NumVoci() ? voci_[size_t(voce)].riga : -1; }
    const ListeEventi& Liste() const { return liste_; }
    // How many entries of each icon 0..9 of the state-icon table.
    const std::array<int, 10>& VociPerIcona() const { return perIcona_; }

protected:
    // Told of every entry that comes and goes, with its row's type and zone value.
    virtual void voce(int16_t tipo, int32_t zona, int delta) { (void)tipo, (void)zona, (void)delta; }
    virtual void azzera() {}
    const ListeEventi& liste_;

private:
    void carica();
    void inserite(int prima, int ultima);
    void rimosse(int prima, int ultima);
    void svuotate();
    struct Voce {
        int riga;        // the row of the lists
        int16_t tipo;
        int32_t zona;
        bool operator<(int r) const { return riga < r; }
    };
    Voce voceDi(int riga) const;
    void conta(const Voce& v, int delta);

    int16_t chiave_ = -1;
    std::vector<Voce> voci_;   // in the lists' order
    std::array<int, 10> perIcona_{};
};

// The map's model: the entries of its key and the grid StatoZoneMappa of states 1..6 ×
// zones 1..200 that the map's blinking sensor icons read (-1 a zone in that state).
class ModelloEventiMappa : public ModelloEventiChiave {
    Q_OBJECT
public:
    static constexpr int NumStati = 6, NumZone = 200;
    using ModelloEventiChiave::ModelloEventiChiave;

    int16_t StatoZoneMappa(int stato, int zona) const;
    // The grid state of an event type, 0 for none: 1 ← 12, 28; 2 ← 11; 3 ← 10; 4 ← 3, 27; 5 ← 14; 6 ← 32.
    static int StatoDiTipo(int tipo);

protected:
    void voce(int16_t tipo, int32_t zona, int delta) override;
    void azzera() override { griglia_ = {}; }

private:
    std::array<std::array<int, NumZone + 1>, NumStati + 1> griglia_{};
};

// The state icons 0..11 of the card or the map window for its model's key: 5 ready, 6 not
// ready, 10 walk test (11 once the test is complete), and the icon of every entry's type.
std::array<bool, 12> SetStatoIconeVista(const ModelloEventiChiave& modello, const StatiChiavi& stati);

// The sensor pop-up of the map for the clicked zone.
struct StatoClickSensore {
    bool escludiVisibile = true, escludiAbilitato = true;
    bool includiAbilitato = true, disabilitaAbilitato = true;
    QString testoDisabilita;                  // empty: the caption stays; text 391 for a disabled zone
    std::array<bool, 6> statoSensore{};       // StatoSensore(0..5)
};
struct DatiClickSensore {
    const StatiChiavi& stati;
    const TabellaChiavi& chiavi;
    const ListePeriferiche& liste;
    const ServiziDiritti& diritti;             // the class-0 level and the pop-up's panel flags
    const Testi& testi;
};
StatoClickSensore SetStatoClickSensore(const ModelloEventiMappa& mappa, int32_t zonaCliccata, const DatiClickSensore& d);

// A map-tour entry: "kkk" + group digit + sub-group digit + file.
struct VoceGiroMappe {
    int16_t chiave = -1, gruppo = 0, sottoGruppo = 0;
    QString file;
};
// Takes the oldest entry and puts it back at the tail; false for an empty queue.
bool GetNextMappaGiro(CodaStringhe& coda, VoceGiroMappe& voce);
// The tour indicator of the map window: unchanged while the window is not loaded; hidden with
// no entry, or with one that is the map shown (same key and file); shown otherwise.
enum class LedGiroMappe { Invariato, Nascosto, Mostrato };
LedGiroMappe UpdateMappaPeriferica(bool mappaAperta, CodaStringhe& coda, int16_t chiaveMappa, const QString& fileMappa);

} // namespace korb
