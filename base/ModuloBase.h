#pragma once
// The module of the shared services every subsystem uses: the platform settings, the
// configuration store, the event filter table, the sound table, the event-type names and the
// screen measures. It owns them; the others read them through the references the workstation
// hands out when it connects the modules.
#include "base/Configurazione.h"
#include "base/Filtri.h"
#include "base/Modulo.h"
#include "base/NomiEventi.h"
#include "base/Schermo.h"
#include "base/Suoni.h"
#include "platform/Impostazioni.h"

#include <QString>

namespace korb {

class RegistroDatabase;

class ModuloBase : public Modulo {
public:
    explicit ModuloBase(const QString& PercorsoConfig) : cfg(PercorsoConfig), suoni(cfg) {}
    ModuloBase(const ModuloBase&) = delete;
    ModuloBase& operator=(const ModuloBase&) = delete;

    // cfg.MDB, the sound table and the special-zone texts, in the configuration folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    // Start-up steps, in their order: the platform settings of cfg.MDB; then, once the data
    // folder is known, the language texts, the log and the print component.
    void CaricaImpostazioni();
    void InitServizi();

    bool ProntoChiusura() override { return true; }

    Impostazioni impostazioni;
    Configurazione cfg;
    TabellaFiltri FiltriEventi;
    Suoni suoni;
    NomiEventi nomi;
    Schermo schermo;
};

} // namespace korb
