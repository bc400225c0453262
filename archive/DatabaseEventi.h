#pragma once
// The events database ekorb.mdb of the data folder and the one shared recordset `DbEventi`
// on table `eventi`, to which every writer appends. It is opened at start on stand-alone,
// server and remote-terminal workstations (roles 0, 1, 4) and stays open, except around the
// archive jobs, which close it and open it again. Slave servers and local terminals (roles
// 2, 3) share their server's file and open it per write, so that it stays free between writes.
//
// A row that cannot be stored (the file locked by another workstation for longer than the
// retries of UpdateRecordset, a disk error) is kept in order and stored by a later
// RiprovaRighe; it is never dropped.
#include "base/RigaEvento.h"
#include "base/RigheInAttesa.h"
#include "base/UpdateRecordset.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Schema.h"

#include <QString>
#include <cstdint>

namespace korb {

class DatabaseEventi : public ScrittoreEventi {
public:
    static inline const QString NomeFile = QStringLiteral("ekorb.mdb");
    static inline const QString Tabella = QStringLiteral("eventi");
    static Schema schema();   // ekorb.mdb, and the history and archive files of the same layout

    DatabaseEventi(QString PercorsoDb, int16_t tipoWKS);

    // At start: opens the database on roles 0, 1 and 4; nothing on 2 and 3. The error of a
    // missing, locked or damaged file is returned for the caller's message and exit.
    Esito InitDbEventi();
    // Opens (or reopens, replacing what was open) the database and its recordset. A file that
    // another program holds locked is found by a probe write and refused.
    Esito ApriDbEventi();
    void ChiudiDbEventi();
    bool aperto() const { return db_.aperto() && DbEventi_.aperto(); }

    bool RegistraRiga(const RigaEvento& riga) override;
    // Stores the rows that wait, in order; true when none waits any more.
    bool RiprovaRighe();
    int righeInAttesa() const { return attesa_.inAttesa(); }

    // Replaces the wait between the attempts of a locked update (tests).
    void impostaAttesa(AttesaTentativo a) { attesaTentativo_ = std::move(a); }

    bool apreAdOgniScrittura() const { return tipoWKS_ == 2 || tipoWKS_ == 3; }
    QString percorso() const;

private:
    bool scriviRiga(const RigaInAttesa& riga);

    QString PercorsoDb_;
    int16_t tipoWKS_;
    Database db_;
    Recordset DbEventi_;
    RigheInAttesa attesa_;
    AttesaTentativo attesaTentativo_;
};

} // namespace korb
