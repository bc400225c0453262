#pragma once
// The reload of a panel that another station reports changed (its programming downloaded,
// its sectors switched on or off): the panel is read again from its server's file, the fresh
// record replaces the on-line copy and the entry of the total list, keeping the line and
// station it is bound to, and the keys of its sectors follow it: a sector no longer active
// (or any sector but 0 of a panel without sectors) loses its key, whose listed events end; an
// active one gets its key refreshed, or made with a cleared state. The reception window's
// panel list (with its current filter), its state icons, the map list and the remote-control
// index follow. A key of no panel, a panel its file does not hold or a file that cannot be
// read change nothing, with one log entry; a step that fails ends the reload.
#include <cstdint>

namespace korb {

class DatabasePeriferiche;
class ListePeriferiche;
class Ricezione;
class TabellaChiavi;

class RicaricaPeriferica {
public:
    struct Collegamenti {
        DatabasePeriferiche& database;
        ListePeriferiche& liste;
        TabellaChiavi& chiavi;
        Ricezione* ricezione;   // the reception window's model, once made
    };
    explicit RicaricaPeriferica(Collegamenti c) : c_(c) {}

    void Ricarica(int16_t chiave, int16_t ServId, int16_t CodPeriferica);

private:
    Collegamenti c_;
};

} // namespace korb
