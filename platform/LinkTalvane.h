#pragma once
// clsLinkTalvane, the panel-family link component of TLV lines: one object per TLV line,
// which owns the line's serial port, plus the shared object LinkTalvane, through which the
// records are read (by line number) and the commands sent (by panel). Both sides of the
// port speak the framing of TramaSeriale.h: each record of the device is one 'R' frame;
// each command is one 'C' frame whose data is
//
//   code 12:          "HT" + CodPeriferica (3 digits)
//   code 13:          "HR" + CodPeriferica (3 digits)
//   codes 16, 17, 18: "HP" + CodPeriferica (3 digits) + "N", "Y" or "Q" + slot (1 digit)
//                     + line (1 digit) + kind letter ("S", "M", "Z", or a blank for none)
//                     + zone (3 digits)
//
// A command goes to the line on which the panel was registered (RegistraPeriferica on any
// line object of the same shared one); a panel registered nowhere, or a value that does not
// fit its field, is refused with a log entry and nothing is sent. Bytes that do not make a
// frame are skipped with a log entry, one per line, kind of fault and minute, with a count.
// Every call returns at once.
#include <QByteArray>
#include <cstdint>
#include <memory>

class QWidget;

namespace korb {

class Impostazioni;

namespace talvane {
class Famiglia;
class Linea;
} // namespace talvane

class clsLinkTalvane {
public:
    // The shared object (LinkTalvane); serial port n is the device of the setting
    // PortaSeriale<n>.
    explicit clsLinkTalvane(const Impostazioni& impostazioni);
    // The object of one TLV line, served by the shared one.
    explicit clsLinkTalvane(clsLinkTalvane& condiviso);
    ~clsLinkTalvane();
    clsLinkTalvane(const clsLinkTalvane&) = delete;
    clsLinkTalvane& operator=(const clsLinkTalvane&) = delete;

    // --- Line objects.
    void ApriPorta(int16_t porta, int16_t linea);
    // Opens the line's port; true (the caller's -1) when the link runs. `parametro7` is kept.
    // A line does not start before the shared object was initialised (logged).
    bool AvviaLink(int16_t parametro7);
    // The panel at bus address `indPAD` (0 for a station without a panel key); registering an
    // address again replaces what it had.
    void RegistraPeriferica(const QByteArray& indPAD, int16_t codPeriferica);
    void RegistraSlot(const QByteArray& indPAD, int16_t slot, const QByteArray& codEprom);
    // Closes the line's port (the connected-stations window); AvviaLink opens it again.
    void ChiudiLink();
    bool Aperto() const;

    // --- The shared object (on a line object the same).
    // Once at start-up, when a TLV line exists, before the lines are started.
    void Inizializza();
    bool Inizializzato() const;
    // The next record received on line `linea`, "" when none.
    QByteArray RiceviStringa(int16_t linea);
    // Each command answers whether it was written to the panel's line.
    bool Comando12(int16_t codPeriferica);
    bool Comando13(int16_t codPeriferica);
    // `operazione` "N", "Y" or "Q"; `lettera` "S", "M", "Z" or empty.
    bool ComandoParametro(int16_t codPeriferica, const QByteArray& operazione, int16_t slot, int16_t linea,
                          const QByteArray& lettera, int16_t zona);
    // True once every line's port is closed.
    bool ProntoChiusura() const;
    QWidget* MostraDebug();

private:
    std::shared_ptr<talvane::Famiglia> famiglia_;
    std::unique_ptr<talvane::Linea> linea_;
};

} // namespace korb
