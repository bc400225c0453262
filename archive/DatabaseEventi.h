#pragma once
// The events database ekorb.mdb of the data folder and the one shared recordset `DbEventi`
// on table `eventi`, to which every writer appends. It is opened at start on stand-alone,
// server and remote-terminal workstations (roles 0, 1, 4) and stays open, except around the
// archive jobs, which close it and open it again. Slave servers and local terminals (roles
// 2, 3) share their server's file and open it per write, so that it stays free between writes.
//
// Another workstation may hold the file's write lock for seconds (its archive job, a
// compaction, a long transfer). The writers run on the one thread that also serves the lines,
// so a lock costs them little: every statement on the file waits at most AttesaBloccoMs for
// it. A row that cannot be stored (the retries of UpdateRecordset spent, a disk error) is kept
// in order; the rows after it join it without an attempt of their own, and each main tick
// makes one attempt (RiprovaRighe) that stores the waiting rows together. None is dropped.
//
// At exit the rows that still wait get a last attempt, bounded in time; those that cannot be
// stored go to this workstation's recovery file in the data folder, "ekorb-recupero-<IdWKS,
// four digits>.mdb", a SQLite file with the table `eventi` (written under a temporary name
// and renamed into place, or appended to in one transaction when it is there). The next start
// moves its rows into ekorb.mdb ahead of any new row, in one transaction over both files, so
// each row arrives once even across a crash; the file is then removed. Both steps are logged.
#include "base/RigaEvento.h"
#include "base/RigheInAttesa.h"
#include "base/UpdateRecordset.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Schema.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace korb {

class DatabaseEventi : public ScrittoreEventi {
public:
    static inline const QString NomeFile = QStringLiteral("ekorb.mdb");
    static inline const QString Tabella = QStringLiteral("eventi");
    static Schema schema();   // ekorb.mdb, and the history and archive files of the same layout

    // The longest a statement on the events file waits for a lock another workstation holds.
    static constexpr int AttesaBloccoMs = 2;
    // At start, a file that another workstation holds locked is tried again for this long
    // (an attempt every PausaAperturaMs) before the start gives up.
    static constexpr int LimiteAperturaMs = 5000;
    static constexpr int PausaAperturaMs = 50;
    // At exit, the rows that wait are tried again for this long before they go to the
    // recovery file.
    static constexpr int LimiteUscitaMs = 2000;
    static constexpr int PausaUscitaMs = 20;
    // The most rows one retry stores.
    static constexpr int MaxRigheLotto = 500;

    // `IdWKS` names this workstation's recovery file.
    DatabaseEventi(QString PercorsoDb, int16_t tipoWKS, int16_t IdWKS = 0);

    // At start: opens the database on roles 0, 1 and 4, trying a locked file again for
    // LimiteAperturaMs; nothing on 2 and 3. The error of a missing, locked, damaged or
    // unwritable file (read-only file or folder, full disk) is returned for the caller's
    // message and exit. Then the rows of the recovery file are
    // stored; when that cannot be done now, they are tried again before any other row.
    Esito InitDbEventi();
    // Opens (or reopens, replacing what was open) the database and its recordset. A file that
    // another program holds locked is found by a probe write and refused.
    Esito ApriDbEventi();
    void ChiudiDbEventi();
    bool aperto() const { return db_.aperto() && DbEventi_.aperto(); }

    bool RegistraRiga(const RigaEvento& riga) override;
    // One attempt at what waits: first the rows of the recovery file, then the rows kept in
    // memory, in order. True when nothing waits any more.
    bool RiprovaRighe();
    int righeInAttesa() const { return attesa_.inAttesa(); }
    bool recuperoInSospeso() const { return recuperoInSospeso_; }

    // At exit: the last attempt, then the recovery file for the rows still waiting. True when
    // no row is left that could be neither stored nor kept (a failure logs every lost row).
    // Nothing happens when no row waits, so it may be called more than once.
    bool SalvaRigheInUscita();
    QString fileRecupero() const;

    // Tests: the wait between the attempts of a locked update, the wait between two openings
    // at start, and the time limits at start and at exit.
    void impostaAttesa(AttesaTentativo a) { attesaTentativo_ = std::move(a); }
    void impostaAttesaApertura(std::function<void(int tentativo)> a) { attesaApertura_ = std::move(a); }
    void impostaLimiti(int aperturaMs, int uscitaMs) {
        limiteApertura_ = aperturaMs;
        limiteUscita_ = uscitaMs;
    }

    bool apreAdOgniScrittura() const { return tipoWKS_ == 2 || tipoWKS_ == 3; }
    QString percorso() const;

private:
    // ApriDbEventi; with `provaScrittura` (at start) a page is also written and rolled back,
    // so that a file that cannot be written is refused as one held locked is.
    Esito apri(bool provaScrittura);
    bool scriviRiga(const RigaInAttesa& riga);
    int scriviLotto(const std::deque<RigaInAttesa>& righe);
    bool aggiungi(const RigaInAttesa& riga);
    // Opens the database for a write when the role opens it per write or it is closed.
    bool apriPerScrittura();
    // One attempt at moving the recovery file's rows into the database; true when none is left.
    bool RecuperaRighe();
    Esito trasferisciRecupero(const QString& file);
    Esito scriviRecupero(const std::deque<RigaInAttesa>& righe);

    QString PercorsoDb_;
    int16_t tipoWKS_;
    int16_t IdWKS_;
    Database db_;
    Recordset DbEventi_;
    RigheInAttesa attesa_;
    AttesaTentativo attesaTentativo_;
    std::function<void(int)> attesaApertura_;
    int limiteApertura_ = LimiteAperturaMs;
    int limiteUscita_ = LimiteUscitaMs;
    bool recuperoInSospeso_ = false;
};

} // namespace korb
