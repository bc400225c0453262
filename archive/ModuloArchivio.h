#pragma once
// The module of the events archive: the events database and its shared recordset, opened at
// start, to which every writer appends; the history schedule, loaded at start on the
// workstations that are not terminals; the history jobs of the main tick (TravasoStorico);
// and the clearing of the events archive. It provides the retry of the rows that could not be
// stored yet (RigheArchivio), the history jobs (LavoriArchivio) and the clearing
// (CancellazioneArchivio). The search printing and the reports are not built yet: the
// workstation installs their stand-in (ArchivioSenzaLavori) in their place.
#include "archive/DatabaseEventi.h"
#include "archive/LavoriArchivio.h"
#include "archive/OperazioniDb.h"
#include "archive/StoricoAutomatico.h"
#include "archive/TravasoStorico.h"
#include "base/Modulo.h"
#include "platform/Esito.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace korb {

class Configurazione;
class Orologio;
class RegistroDatabase;
struct StatoPostazione;

class ModuloArchivio : public Modulo, public RigheArchivio, public CancellazioneArchivio, public LavoriArchivio {
public:
    struct Collegamenti {
        const Configurazione& cfg;   // cfg.MDB, where the history schedule is stored
        StatoPostazione& stato;      // the archive requests
        const Orologio& orologio;    // today, for the schedule and the archives' names
        AvanzamentoLavoro& avanzamento;   // the progress window of the history jobs
    };

    // ekorb.mdb, in the data folder.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c);

    // Start-up step: the events database of the data folder, opened on the roles that keep it
    // open, for this workstation (`IdWKS` names its recovery file). Its error when it could not
    // be opened (the program then ends).
    Esito InitDbEventi(const QString& PercorsoDb, int16_t tipoWKS, int16_t IdWKS);
    // Start-up step on the workstations that are not terminals: the history schedule loaded.
    void InitDatiStorico();
    // However the program ends: the last attempt at the rows that wait, the rest to the
    // recovery file, stored at the next start (nothing is done when none waits).
    void SalvaRigheInUscita();

    bool ProntoChiusura() override { return true; }
    void RiprovaRigheEventi() override;
    // The events database is closed, copied whole into a new closed archive named for today
    // (NomeArchivioChiuso), emptied of the rows the copy holds, compacted and opened again. A
    // failure before the deletion deletes nothing and is returned with the failing step's text.
    Esito CancellaArchivioEventi() override;
    // The history jobs of the main tick (TravasoStorico); nothing before the events database
    // is set up.
    Esito ControllaArchivioAuto() override;
    Esito CreaStoricoOra() override;
    Esito TravasaOra() override;

    std::unique_ptr<DatabaseEventi> eventi;
    // Made when the module is connected.
    std::unique_ptr<StoricoAutomatico> storico;
    // Made with the events database.
    std::unique_ptr<OperazioniDb> operazioni;
    std::unique_ptr<TravasoStorico> travaso;

private:
    // Deletes from the events database `file` exactly the rows that the archive `copia` holds
    // (those up to its last rowid), in one transaction that first checks they are all there.
    Esito svuotaCopiati(const QString& file, const QString& copia);

    std::optional<Collegamenti> c_;
    QString PercorsoDb_;
};

} // namespace korb
