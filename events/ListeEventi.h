#pragma once
// The active-event lists: the events still active (alarms, faults, open zones, exclusions and
// the other states not yet restored), the system's record of "what is going on now". Four
// parallel lists, always of the same length, whose row i describes one event and carries as
// item number the key it is listed under:
//   ListaEventi  the shown text: "hh:mm", a blank, the event text
//   ListaTE      the event type as a signed number (" 12")
//   ListaZone    the zone value the same way (" 21105", " 0")
//   ListaOeD     the event's 13-character time and date
// Rows are appended, so row 0 is the oldest. Dispatch adds and removes rows; the reception
// window shows them and keeps the selection here; the panel card, the map and the synoptic
// panel read them. Nothing is saved: the lists start empty at every start.
//
// Every row appended or removed, and every emptying, is told through the engine's
// NotificheEventi, so that any number of views follow the rows one by one. The map tour
// belongs to the views, reached through ServiziListeEventi; the sensor-type names of the
// event texts come from NomiTipiSensore. Single thread, no locking.

#include "events/AzioniComandi.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace korb {

class ListePeriferiche;
class NomiEventi;
class NomiTipiSensore;
class NotificheEventi;
class Suoni;
class TabellaChiavi;
class Testi;
struct Periferica;

// What the lists ask of the views.
class ServiziListeEventi {
public:
    virtual ~ServiziListeEventi() = default;
    // A listed event leaves: its zone leaves the map tour when its type's view is the map.
    virtual void RemZonaDaGiroMappe(int16_t chiave, int16_t tipo, int32_t zona) = 0;
    // Every map-tour entry of the key goes and its per-map event counts become 0.
    virtual void RemPerifericaDaGiroMappe(int16_t chiave) = 0;
};

// A number as the lists write it: a leading blank and the digits, "-" and the digits when
// negative.
QString NumeroConSegno(int32_t n);

class ListeEventi : public EsclusioniChiave {
public:
    ListeEventi(const TabellaChiavi& chiavi, const ListePeriferiche& liste, const NomiEventi& nomi,
                const Suoni& suoni, const Testi& testi, const NomiTipiSensore& tipiSensore, ServiziListeEventi& servizi,
                NotificheEventi& notifiche);
    ListeEventi(const ListeEventi&) = delete;
    ListeEventi& operator=(const ListeEventi&) = delete;

    // Appends one row; nothing for key -1. Panel-wide events of a sector panel are listed under
    // the panel's first key in use.
    void AddEventoInLista(QByteArrayView oraData, int16_t chiave, int16_t tipo, int32_t codiceZona,
                          int16_t ausiliario);
    // Every row of the key with that type.
    void RemEventoDaLista(int16_t chiave, int16_t tipo);
    // The most recent row of the key with that type and zone value.
    void RemEventoZonaDaLista(int16_t chiave, int16_t tipo, int32_t zona);
    // Every row of the key, then the key's map-tour entries.
    void RemEventiLinea(int16_t chiave);
    // One row; the selected event stays selected (none when it is the one removed).
    void RemRigaEvento(int riga);
    // Empties the four lists.
    void Svuota();

    // Does a row of `chiaveRiga` concern the key a view shows: the same key, or a panel-wide
    // event of the same panel.
    bool IsEventoDellaChiave(int16_t chiaveRiga, int16_t chiaveMostrata, int16_t tipo) const;
    // The text of a row for the panel card and map lists, described with the shown key's panel.
    QString GetTestoEventoLista(int riga, int16_t chiaveMostrata) const;
    // True when a row of the key with that type has a zone value other than `zonaEsclusa`.
    bool EventoInListe(int16_t chiave, int16_t tipo, int32_t zonaEsclusa) const;
    // The key a row of the key and type is listed under: the panel's first key in use for a
    // panel-wide event of a sector panel, else the key itself.
    int16_t ChiaveDiLista(int16_t chiave, int16_t tipo) const { return chiaveDiLista(chiave, tipo); }
    // Rows listed under `chiaveDiLista` with that type, of any zone or of one zone value;
    // kept as rows come and go, so the duplicate filter never scans the lists.
    int ContaRighe(int16_t chiaveDiLista, int16_t tipo) const;
    int ContaRighe(int16_t chiaveDiLista, int16_t tipo, int32_t zona) const;

    int NumRighe() const { return int(righe_.size()); }
    // Row texts and item number; "" and -1 outside the rows.
    QString ListaEventi(int riga) const;
    QString ListaTE(int riga) const;
    QString ListaZone(int riga) const;
    QByteArray ListaOeD(int riga) const;
    int16_t ItemData(int riga) const;
    // The type and zone value of a row as numbers; 0 outside the rows.
    int16_t TipoDiRiga(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].tipo : int16_t(0); }
    int32_t ZonaDiRiga(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].zonaNum : 0; }
    // How many rows of each event type are listed (types with no row are absent).
    const std::map<int16_t, int>& RighePerTipo() const { return perTipo_; }

    // EsclusioniChiave: the zones of the key's exclusion rows (type 10), last row first.
    std::vector<int32_t> ZoneEscluse(int16_t chiave) const override;

    // The selected row of ListaEventi, -1 for none.
    int Selezionata() const { return selezionata_; }
    void Seleziona(int riga) { selezionata_ = (riga >= 0 && riga < NumRighe()) ? riga : -1; }

private:
    struct Riga {
        QString testo, te, zona;
        QByteArray oed;
        int16_t chiave = -1;
        int16_t tipo = 0;
        int32_t zonaNum = 0;
    };
    static uint64_t indice(int16_t chiave, int16_t tipo) { return (uint64_t(uint16_t(chiave)) << 16) | uint16_t(tipo); }
    static uint64_t indice(int16_t chiave, int16_t tipo, int32_t zona) {
        return (uint64_t(uint32_t(zona)) << 32) | indice(chiave, tipo);
    }
    void conta(const Riga& r, int delta);
    int16_t chiaveDiLista(int16_t chiave, int16_t tipo) const;
    const Periferica* panelDellaChiave(int16_t chiave) const;
    void rimuovi(int16_t chiave, int16_t tipo, const QString* zona, bool soloUltima, const char* routine);

    const TabellaChiavi& chiavi_;
    const ListePeriferiche& liste_;
    const NomiEventi& nomi_;
    const Suoni& suoni_;
    const Testi& testi_;
    const NomiTipiSensore& tipiSensore_;
    ServiziListeEventi& servizi_;
    NotificheEventi& notifiche_;
    std::vector<Riga> righe_;
    std::map<int16_t, int> perTipo_;
    std::unordered_map<uint64_t, int> perChiaveTipo_, perChiaveTipoZona_;
    int selezionata_ = -1;
};

} // namespace korb
