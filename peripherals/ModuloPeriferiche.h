#pragma once
// The module of the panels: the per-server panel databases, the panel lists (the total list
// and the on-line records), the rows of the panel list window and the key table. It owns them,
// made at their start-up steps, and hands the others references to them; what they tell the
// lines, the event engine, the views and the rules of a key change goes through the seams given
// when it is connected.
#include "base/Modulo.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListaPeriferiche.h"
#include "peripherals/ListePeriferiche.h"

#include <QString>
#include <memory>
#include <optional>

namespace korb {

class Impostazioni;
class RegistroDatabase;
class ScrittoreEventi;

class ModuloPeriferiche : public Modulo {
public:
    struct Collegamenti {
        const Impostazioni& impostazioni;
        VistaLinee& linee;                  // the lines and stations, as the key table sees them
        ServiziChiavi chiavi;
        AnnunciPeriferiche& annunci;        // a changed panel announced to the terminals
        const ServiziDiritti& diritti;      // the operator written into the change rows
    };

    ModuloPeriferiche() = default;
    ModuloPeriferiche(const ModuloPeriferiche&) = delete;
    ModuloPeriferiche& operator=(const ModuloPeriferiche&) = delete;

    // The template of the per-server panel databases and the change stamps, in the data folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c) { c_.emplace(c); }

    // Start-up steps, in their order: this server's panel database (made from the template when
    // missing), whose path is returned; then the panel lists and the key table.
    QString ApriDatabase(const QString& PercorsoDb, int16_t ServId);
    void CreaTabelle(ScrittoreEventi* eventi);

    // Whether k is a key with a line.
    bool ChiaveConLinea(int16_t k) const;

    bool ProntoChiusura() override { return true; }

    // The panel list window's rows, which the panel lists keep.
    ListaPeriferiche righe;
    std::unique_ptr<DatabasePeriferiche> periferiche;
    std::unique_ptr<ListePeriferiche> liste;
    std::unique_ptr<TabellaChiavi> chiavi;

private:
    std::optional<Collegamenti> c_;
};

} // namespace korb
