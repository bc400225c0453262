#pragma once
// What the subsystems above ask of the lines, which the lines' module provides:
//  - AccessoLinee: the line kinds present, a line's record queue, the silent panels of a
//    line, a status request to a panel, a direct-link record forwarded to the network link,
//    and the network link stopped at exit;
//  - DiagnosticaLinee: the kinds of the lines and the diagnostic windows of the link
//    components, for the main window's DEBUG menu.
#include "lines/TipoLinea.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class QWidget;

namespace korb {

class AccessoLinee {
public:
    virtual ~AccessoLinee() = default;

    // Line kinds found by the scan.
    virtual bool PresenzaPAD() const = 0;
    virtual bool PresenzaRete() const = 0;
    virtual bool PresenzaTER() const = 0;
    // Whether the line has no low-level record waiting (true for a line that does not exist).
    virtual bool CodaRecordVuota(int16_t linea) const = 0;
    // Whether the line exists and no low-level record waits on it.
    virtual bool LineaSenzaRecord(int16_t linea) const = 0;
    // A panel of the line stopped answering (false) or answers again (true): the line's
    // handler counts its silent panels.
    virtual void RispostaPannello(int16_t linea, bool risponde) = 0;
    // Sends a status request to the key's panel at once.
    virtual void RichiediStato(int16_t chiave) = 0;
    // Forwards a direct-link record, whole, to the network link.
    virtual void InoltraRecord(int16_t ServId, int16_t CodPeriferica, const QByteArray& record) = 0;
    // Stops the network link (the exit waits for it to close).
    virtual void FermaLinkRete() = 0;
};

// The link components whose diagnostic window the DEBUG menu shows.
enum class ComponenteDebug { LinkRete, LinkTalvane, LinkDiretto };

class DiagnosticaLinee {
public:
    virtual ~DiagnosticaLinee() = default;
    // The kinds of the lines, in line order.
    virtual std::vector<TipoLinea> TipiLinee() const = 0;
    // Whether the component is there (made with the lines).
    virtual bool ComponentePresente(ComponenteDebug c) const = 0;
    // The component's own window (shown by the caller); nullptr when the component is not there.
    virtual QWidget* FinestraDebug(ComponenteDebug c) = 0;
};

} // namespace korb
