/*
 * Declares the configuration-folder databases, then starts the shared services in two stages, the
 * settings first and the text, log and print singletons after them.
 */
#include "base/ModuloBase.h"

#include "base/RegistroDatabase.h"
#include "platform/Log.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"

namespace korb {

void ModuloBase::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({
        // cfg.MDB holds the site's link key: readable by its owner only.
        {Configurazione::NomeFile, Durata::CartellaConfigurazione, Configurazione::schema(), {}, Accesso::Proprietario},
        {Suoni::NomeFile, Durata::CartellaConfigurazione, Suoni::schema(), {}},
        {Suoni::NomeFileOriel9, Durata::CartellaConfigurazione, Suoni::schemaOriel9(), {}},
    });
}

void ModuloBase::CaricaImpostazioni() { impostazioni.carica(cfg.FileCfg()); }

void ModuloBase::InitServizi() {
    Testi::istanza().Init(650, cfg.PercorsoConfig);
    Log::istanza().Init(100);
    Log::istanza().ImpostaCartella(cfg.PercorsoConfig);
    Stampa& s = Stampa::istanza();
    s.Init(cfg.PercorsoConfig);
    // Printing needs the data folder besides the configuration one, so cfg.PercorsoDb must already
    // hold its final value when this step runs.
    s.ImpostaCartellaDati(cfg.PercorsoDb);
}

} // namespace korb
