#pragma once
// The configuration store: the folders of the workstation, the numbered parameters and the
// print-line settings, all read from cfg.MDB of the configuration folder.
//
// cfg.MDB holds:
//   Parametri     (id, valore): eighteen numbered integers, read once at start (LoadParametri);
//   config        one settings row (the first): `Options`, one-character settings by position
//                 (1..12 print line, 13 icon size), `OpzioniStorico`, the three characters of
//                 the history schedule, and the six strings of the event filter table (Filtri.h);
//   Impostazioni  the settings of the platform layers (platform/Impostazioni.h).
//
// The history schedule once shared characters 1..3 of `Options` with the print line. It now
// has a column of its own: a row whose `OpzioniStorico` is Null takes the first three
// characters of its `Options` the first time the file is opened here (ApriCfg), and rows
// added by this program get it set, so the copy is made once. Each writer of either text
// changes only its own positions (ImpostaPosizioni).
//
// One owner, the shared services' module (ModuloBase), which hands it by reference to whoever needs it.
#include "base/TabellaUno.h"
#include "platform/Database.h"
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QChar>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

namespace korb {

// Layout of the printed lines, from `Options`.
struct OpzioniStampa {
    int16_t FormatoOra = 0;       // 0 "hh:mm:ss", 1 "hh:mm", 2 "hh:mm AM/PM", 3 the system's time
    int16_t FormatoData = 0;      // 0 "dd/mm/yy", 1 "dd/mm/yyyy", 2 "mm/dd/yy", 3 "mm/dd/yyyy", 4 the system's date
    int16_t UsaSeparatore = 0;    // non-zero: fields separated by SeparatoreCampi instead of a blank
    QChar SeparatoreCampi = QLatin1Char(' ');
    std::array<int16_t, 4> ColonneStampa{1, 1, 1, 1};     // non-zero: optional column i printed
    std::array<int, 4> LarghezzeStampa{20, 11, 14, 11};   // width of optional column i
};

// A text of one-character settings: the default of each position and the length the text
// must exceed for that position to be read at all.
struct StrutturaOpzioni {
    QString predefiniti;   // character i - 1 is the default of position i
    QVector<int> soglie;   // position i is read when the text is longer than soglie[i - 1]

    int posizioni() const { return int(predefiniti.size()); }
};

// `Options` of config: print line at 1..12 (read when longer than 11), icon size at 13
// (read when longer than 12). Its defaults are the print-line defaults and icon size 0.
const StrutturaOpzioni& StrutturaOptions();
// `OpzioniStorico`: automatic flag, creation period, transfer period (read when longer than
// 2); defaults "0", "1", "1".
const StrutturaOpzioni& StrutturaOpzioniStorico();

// The text `attuale` with `testo` written from 1-based `posizione` on, at least long enough
// for the written positions to be read. Every other position keeps the value in force: its
// character when `attuale` is long enough for it to be read, else its default (so a short
// text is padded with defaults, and characters that were never read do not come into
// force). Characters after the layout are kept. Nothing when `testo` is empty or does not
// lie within the layout.
std::optional<QString> ImpostaPosizioni(const QString& attuale, int posizione, const QString& testo,
                                        const StrutturaOpzioni& struttura);

class Configurazione {
public:
    static inline const QString NomeFile = QStringLiteral("cfg.MDB");
    static inline const QString TabellaParametri = QStringLiteral("Parametri");
    static inline const QString TabellaConfig = QStringLiteral("config");
    static constexpr int NumParametri = 18;
    static constexpr int ParametroEsclusioni = 11;     // default 10000 ms
    static constexpr int ParametroZoneAperte = 12;     // default 60000 ms (half the check interval)

    // cfg.MDB: Parametri, config and Impostazioni.
    static Schema schema();

    // `PercorsoDb` starts as the configuration folder; start-up sets the workstation's data
    // folder when it has one.
    explicit Configurazione(QString percorsoConfig = {});

    QString PercorsoConfig;   // configuration folder
    QString PercorsoDb;       // data folder

    // Entries 1..18; 0 where the table gives nothing, except the defaults of 11 and 12.
    TabellaUno<int32_t> Parametri;
    OpzioniStampa stampa;

    // The path of cfg.MDB in the configuration folder (exact name, else one differing in case).
    QString FileCfg() const;
    // Opens cfg.MDB with its schema (tables and columns it lacks are added) and copies the
    // history schedule out of `Options` where it was never copied. The database stays open
    // when only the copy failed; the Esito then says so. The file holds the site's link key
    // (Impostazioni): the first opening that finds it readable by others logs it, as it needs
    // mode 0600, which the set-up tool gives it.
    Esito ApriCfg(Database& db) const;

    // Fills Parametri. Logs "Config.mdb empty!" for an empty table, and "Error loading
    // Parametri" with the error number on any failure, or with 0 when the last row read was
    // not id 18. A row whose id or value is not an integer is skipped (logged).
    Esito LoadParametri();
    // Parameter `id` for a 16-bit target (`uso` names it): its value when it fits, else 0
    // with one log entry; a value is refused, never wrapped or cut to the limit.
    int16_t Parametro16(int id, const QString& uso) const;
    // Fills the print-line settings from `Options` (when longer than 11 characters); logs
    // "error LoadCfgPrint" on failure, leaving the defaults.
    Esito LoadCfgPrint();

    // The first row's `Options` / `OpzioniStorico`; "" without a row or for Null. Failures
    // are returned, not logged: the caller logs with its own routine's text.
    Esito LeggiOptions(QString& testo) const;
    Esito LeggiOpzioniStorico(QString& testo) const;
    // What a writer of `Options` does when `config` has no row yet.
    enum class SenzaRiga { Aggiunge, NonScrive };
    // Write `testo` at 1-based `posizione` of the first row's text (ImpostaPosizioni); an
    // empty table gets its settings row, or with SenzaRiga::NonScrive stays empty (nothing is
    // written, and that is no error). A position outside the layout is refused
    // (codici::ImpostazioniNonValide) and nothing is written.
    Esito ScriviOptions(int posizione, const QString& testo, SenzaRiga senzaRiga = SenzaRiga::Aggiunge) const;
    Esito ScriviOpzioniStorico(const QString& testo) const;

private:
    mutable bool avvisoPermessi_ = false;

    Esito leggiCampo(const QString& campo, QString& testo) const;
    Esito scriviPosizioni(const QString& campo, const StrutturaOpzioni& struttura, int posizione,
                          const QString& testo, SenzaRiga senzaRiga = SenzaRiga::Aggiunge) const;
};

} // namespace korb
