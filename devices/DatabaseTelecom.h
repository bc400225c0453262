#pragma once
// Telecom.MDB of the configuration folder, the remote-control store: one row per output of a
// panel (Telecoms: its flags and name) and one row per automatic rule of an output (Telecom,
// in table order per output). Rows are keyed by the panel's ServId and CodPeriferica, so that
// panels with one number on different servers keep their own outputs and rules; a rule row
// names the panel it watches by ServId and CodPeriferica too. An older file gains the ServId
// columns, and its rows take this workstation's own server at the first opening. The file is
// opened for each load or save and closed after it.
#include "peripherals/Periferica.h"
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QString>
#include <cstdint>

namespace korb {

class Database;

class DatabaseTelecom {
public:
    static inline const QString NomeFile = QStringLiteral("Telecom.MDB");
    static Schema schema();

    explicit DatabaseTelecom(QString PercorsoConfig) : percorso_(std::move(PercorsoConfig)) {}

    // This workstation's ServId: the server of rows that name none.
    int16_t ServIdProprio = 0;

    // The panel's Telecoms rows into its outputs (which hold their defaults), in table order;
    // a Null name gives "Telecom 003"; rows of outputs outside 1..5 are ignored ("Error loading
    // Telecom list"). A missing file leaves the defaults, logged once while it stays missing.
    void LoadListaTelecom(Periferica& P);
    // The rules of the panel's five outputs, in table order ("Error loading automatico list").
    void LoadAutoTelecom(Periferica& P);
    // The panel's five Telecoms rows, each edited or added, in one transaction ("Error save
    // Telecom "); the rules rewritten whole, skipping deleted ones, in one transaction ("Error
    // save automatico list"). A failure is logged and returned.
    Esito SaveTelecom(const Periferica& P);
    Esito SaveAutoTelecom(const Periferica& P);
    // A deleted panel: its outputs, their rules and every rule that watches it, in one
    // transaction ("Error DelPeriferica").
    Esito DelTelecom(int16_t ServId, int16_t CodPeriferica);

private:
    Esito apri(Database& db);
    int16_t servDi(const Periferica& P) const { return P.ServId ? P.ServId : ServIdProprio; }

    QString percorso_;
    bool mancante_ = false;   // the last opening found no file (logged)
    bool migrato_ = false;    // rows without a server given the own one
};

} // namespace korb
