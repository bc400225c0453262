#pragma once
// The icon catalogue: the pictures every view shows for states and sensor types. Four icon
// sets of numbered slots, each slot a description, an optional picture file and a live
// picture (held by the hidden store Icons):
//   set 1  ListaIconePannello  iPannello  slots 0..13  synoptic panel states
//   set 2  ListaIconeSensori   iSensori   slots 0..20  sensor types (the description is the type's name)
//   set 3  ListaIconeMappa     iGenerale  slots 0..13  general states: maps, card, reception,
//                                                      pop-up and acknowledgement windows
//   set 6  ListaIconeRelay     iRelay     slots 0..1   relay output on, off
// The sets are stored in cfgico.mdb of the data folder, table `icone` (tipo = set, idIcone =
// slot, FileIcone, Descrizione; an empty value is written as three blanks and every value is
// read trimmed). A slot without a usable file shows its built-in picture: a file that is
// missing, cannot be read, is of a kind Qt has no reader for (.wmf) or is not a bare name
// inside its folder is forgotten in memory (the row keeps it until the set is next saved),
// with one log entry naming the set, the slot and the file. Names ending "ico" (any case) are
// read from icons/, others from map/, as PathImmagine finds them.
//
// The catalogue also owns the icon size DimIcone (character 13 of `Options` in cfg.MDB's
// `config`), which the synoptic panel and the maps size their icons by, and the tooltip
// routine MostraDescrIcona of every window with state icons.
//
// Loaded once at start-up (after the print-line settings: LoadCfgDimIcone, InitIcone,
// LoadIcone, SetIconeRicezione); the icon settings windows and the sensor-type window (through
// TipiSensori) change a set through SetIconeDaForm and then saveicone. The reception window takes the general set
// when it is made and again through SetIconeRicezione after set 3 is saved. Lives for the
// whole run; single thread.
#include "events/finestre/IconeGenerali.h"
#include "peripherals/finestre/TipiSensori.h"
#include "platform/Esito.h"
#include "platform/Schema.h"
#include "views/Icons.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace korb {

class Configurazione;
class FrmRicezione;
class Recordset;
class Schermo;

// One slot of an icon set. Its live picture is in Icons; a relay panel takes slot 0 of set 6
// from there.
struct Icona {
    QString Descrizione;
    QString FileIcone;   // file name without folder; empty for the built-in picture
};
using ListaIcone = QVector<Icona>;

namespace insiemi {
constexpr int16_t Pannello = 1, Sensori = 2, Mappa = 3, Relay = 6;
} // namespace insiemi

// The highest slot of a set: 13 for sets 1 and 3, 20 for set 2, 1 for set 6, 0 for any other.
int16_t GetMaxIcona(int16_t insieme);

// The icon side in twips of an icon size 0..3 (480, 400, 320, 240); 0 for any other value,
// for which each view has its own rule.
int LatoIcona(int16_t DimIcone);

// Where a tooltip label goes, all in twips within its bounding area: below the icon, or above
// it when its bottom would pass the area; centred on the icon, at 100 when that is left of the
// area, pulled in to 150 inside the right edge when it would pass it. Returns left and top.
QPoint PosizioneDescrIcona(int top, int left, int lato, QSize etichetta, QSize area);

// The file names and descriptions an icon settings window shows, slot by slot.
class FormIcone {
public:
    virtual ~FormIcone() = default;
    // The text box FileImgSensore(i).
    virtual QString FileImgSensore(int16_t i) const = 0;
    // The description of slot i: the text box DescrTipiSensori(i) of the sensor-type window
    // (set 2), the label LabelIcone(i) of the other sets' windows.
    virtual QString Descrizione(int16_t i) const = 0;
};

class CatalogoIcone : public IconeGenerali, public TipiSensori {
public:
    static inline const QString NomeFile = QStringLiteral("cfgico.mdb");
    static inline const QString Tabella = QStringLiteral("icone");

    // cfgico.mdb: table icone.
    static Schema schema();

    struct Collegamenti {
        const Configurazione& cfg;   // PercorsoDb, and cfg.MDB's Options for the icon size
        const Schermo& schermo;      // the main window's area, which bounds the tooltips
        // The reception window once it is made, else nullptr.
        std::function<FrmRicezione*()> ricezione;
    };

    CatalogoIcone();
    void Collega(Collegamenti c);

    Icons icons;
    ListaIcone ListaIconePannello;
    ListaIcone ListaIconeSensori;
    ListaIcone ListaIconeMappa;
    ListaIcone ListaIconeRelay;
    int16_t DimIcone = 0;
    int16_t UltimaIconaDescritta = 0;   // the icon index last given to MostraDescrIcona

    // The list and the live pictures of a set; nullptr for a number that is no set.
    ListaIcone* Lista(int16_t insieme);
    QVector<QPixmap>* Vive(int16_t insieme);
    const QVector<QPixmap>* Vive(int16_t insieme) const;

    // Makes the slots 1..highest of the four live arrays.
    void InitIcone();
    // Sets 1, 6, 2 and 3, in this order, from cfgico.mdb; a missing file or table leaves
    // every slot with its built-in picture ("errore LoadIcone").
    Esito LoadIcone();
    // One set from an open recordset of icone (none open: the built-in pictures). Of several
    // rows of one slot the first counts, the one a save edits; rows of a slot outside
    // 0..highest are skipped.
    void LoadIcons(Recordset& rs, int16_t insieme, ListaIcone& lista, int16_t massimo);
    // Slots 0..highest without description and file, each with the picture Default.
    void clearicons(int16_t insieme, ListaIcone& lista, int16_t massimo);
    // The slot's built-in picture.
    void loaddefaulticona(int16_t insieme, ListaIcone& lista, int16_t slot);
    // The slot's picture from its file; the built-in one for no file, and for a file that
    // cannot be loaded, whose name is then forgotten with one log entry.
    void LoadFileIcona(int16_t insieme, ListaIcone& lista, int16_t slot);
    // The file names and descriptions a settings window shows become the set's, and each
    // slot's picture is loaded.
    void SetIconeDaForm(const FormIcone& finestra, ListaIcone& lista, int16_t insieme);

    // Writes one set into cfgico.mdb, in one transaction; set 3 then refreshes the reception
    // window's state icons. The error when the set could not be stored (nothing of it then is).
    Esito saveicone(int16_t insieme);
    // The rows of one set into an open dynaset of icone: the first row of each slot is edited,
    // a slot without one gets a new row; other sets' rows and rows outside 0..highest stay.
    Esito SaveIcons(Recordset& rs, int16_t insieme, const ListaIcone& lista, int16_t massimo);

    // Copies the live picture of a slot into an image control; a slot outside the set leaves
    // it unchanged.
    void seticona(QLabel& immagine, int16_t slot, int16_t insieme) const;
    // The reception window's state icons Img(0..13) from set 3, while the window exists.
    void SetIconeRicezione();

    // DimIcone from character 13 of Options (0 without a row, for Null or a shorter text).
    Esito LoadCfgDimIcone();
    // DimIcone into character 13 of Options; the other characters keep their values in
    // force. Without a config row nothing is written.
    Esito SaveCfgDimIcone();

    // IconeGenerali: set 3, and the tooltip of kind 3 (the state icons of the reception
    // window, the map and the card): the slot's legend text, "???" for another index,
    // bounded by the main window.
    QPixmap iGenerale(int16_t n) const override;
    void MostraDescrIcona(QLabel& etichetta, int16_t indice, int top, int left, int dimensione,
                          int16_t tipo) override;
    // The tooltip with its caption and bounding area (twips) given, for the windows whose
    // kinds name their own.
    void MostraDescrIcona(QLabel& etichetta, int16_t indice, int top, int left, int dimensione,
                          const QString& testo, QSize area);
    // The legend text of state slot 0..13 of set 1 or 3; "???" for any other slot.
    static QString TestoStato(int16_t insieme, int16_t slot);

    // NomiTipiSensore: the descriptions of set 2.
    QString NomeTipoSensore(int16_t tipo) const override;
    // TipiSensori, over set 2: its live pictures and file names; the store is SetIconeDaForm
    // and saveicone, and a store that fails puts the set back as it was, pictures included.
    void seticona(QLabel& immagine, int16_t tipo) const override { seticona(immagine, tipo, insiemi::Sensori); }
    QString FileTipoSensore(int16_t tipo) const override;
    Esito RegistraTipiSensori(const ElencoTipiSensore& tipi) override;

private:
    QString PercorsoDb() const;
    // The built-in picture of a slot by the catalogue's table.
    QPixmap predefinita(int16_t insieme, int16_t slot) const;

    std::optional<Collegamenti> c_;
};

} // namespace korb
