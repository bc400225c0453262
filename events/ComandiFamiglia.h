#pragma once
// The sender of the panel-family commands: the "H" strings of panels of kinds 3, 5 and 6
// that PescaComando takes from a line's command queue become, by the kind of the key's line,
//
//   TLV  a call of the panel-family link component (Comando12, Comando13, ComandoParametro
//        with the zone parameter split into slot, line, kind letter and zone);
//   TTV  a short text to the first station of the line bound to the panel:
//          12 "HT" + panel (3 digits), 13 "HR" + panel, 16/17/18 "HX" + panel + parameter
//          (5 digits) + "N"/"Y"/"Q";
//   MON  the "H" message to the server: "H" + the panel's ServId (2) + panel (3) + code (2)
//        + parameter (5) + "0", or "1" + the operator logged on that server line (4) + this
//        workstation's ServId (2) and number (2) + the workstation code of the command (4).
//
// A command is archived (RegComandoOperatore; never code 18, never on MON lines) once its
// link took it, and only then. One that cannot leave (no such key or line, a TTV line without
// a station of the panel or whose station's link takes nothing, a panel the component never
// registered, a value that does not fit its field) is logged naming the routine, the key and
// the line, the operator is told, and nothing is archived. MON lines have no sender for these
// commands (HaMittente) until the servers carry out the forwarded texts.
#include "lines/ComandiDiretti.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace korb {

class Avvisi;
class FrmComm;
class LinkLinee;

// What ComandoParametro takes for a zone parameter: slot, line, kind letter and zone. A
// parameter 0 gives zeros and no letter; otherwise the letter is "S", "M" (the module output
// 2, zone + 200) or "Z" (module output 3).
struct ArgomentiParametro {
    int16_t slot = 0, linea = 0;
    QByteArray lettera;
    int16_t zona = 0;
};
ArgomentiParametro ArgomentiComandoParametro(int32_t parametro);

// The text of a TTV station; nothing for the codes without one (logged when a value does not
// fit).
std::optional<QByteArray> TestoComandoTTV(int16_t codice, int16_t codPeriferica, int32_t parametro);

// The "H" message of a MON line; nothing (logged) when a field does not fit its width.
struct CampiMessaggioH {
    int16_t servIdPeriferica = 0, codPeriferica = 0, codice = 0;
    int32_t parametro = 0;
    bool conOperatore = false;
    QByteArray operatoreServer;   // four characters
    int16_t servIdProprio = 0, numeroProprio = 0, postazione = 0;
};
std::optional<QByteArray> MessaggioComandoH(const CampiMessaggioH& c);

// The operator logged on a server line, until the remote log-in keeps it: nobody.
inline const QByteArray OperatoreServerAssente = QByteArrayLiteral("0000");

class ComandiFamiglia {
public:
    struct Collegamenti {
        ServiziRicevitore& chiavi;          // key -> line, panel
        const FrmComm& comm;                // the lines with their kinds and stations, this workstation
        LinkLinee& link;
        EventiRicevitore& archivio;         // the rows of the commands that left
        Avvisi& avvisi;                     // the operator told of a command that did not
    };
    explicit ComandiFamiglia(Collegamenti c) : c_(c) {}

    // Why a panel-family command for key k cannot leave now, naming the line (and, on TTV
    // lines, the station); "" when it can. Only what HaMittente lets through is looked at.
    QString Ostacolo(int16_t k) const;
    // Sends one command; true when its link took it.
    bool InviaComandoH(int16_t k, int16_t codice, int32_t parametro, bool conOperatore, const QByteArray& operatore,
                       int16_t postazione);

private:
    // The first station of the line bound to panel `codPeriferica`, 0 when none.
    int16_t stazione(int16_t linea, int16_t codPeriferica) const;
    bool rifiuta(int16_t k, int16_t linea, int16_t codice, const QString& perche);

    Collegamenti c_;
};

} // namespace korb
