#pragma once
// The retried update every writer of a record uses. A record locked by another connection
// or workstation (codici::RecordBloccato) is tried again, up to 20 attempts in all, with a
// short wait between attempts on top of each statement's own busy wait.
//   - another error, or the 20th failure: one log entry "error UpdateRecordset" with the
//     error number; the record is not stored (it stays pending in the recordset);
//   - stored after two or more failed attempts: one entry "error corretto" (number 0);
//     after a single failed attempt nothing is logged.
#include "platform/Recordset.h"

#include <functional>

namespace korb {

constexpr int TentativiUpdate = 20;
constexpr int AttesaTraTentativiMs = 5;

// Called after failed attempt n (1..19) before attempt n + 1.
using AttesaTentativo = std::function<void(int tentativo)>;

// True when the record was stored. Without `attesa` it sleeps AttesaTraTentativiMs.
bool UpdateRecordset(Recordset& rs, const AttesaTentativo& attesa = {});

// A statement refused because another connection holds its file (a transaction's begin or
// commit) tried again as a record update is, up to TentativiUpdate attempts; the last result.
Esito RiprovaSeBloccato(const std::function<Esito()>& istruzione);

} // namespace korb
