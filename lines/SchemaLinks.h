#pragma once
// Links.mdb of the configuration folder: the lines (`Config`, read in table order), their
// stations (`Schedini`), this workstation (`CfgWKS`, first row), the panel bindings
// (`Controls`, one row per panel) and the panels assigned to terminal stations (`terminals`).
// Integer columns default to 0, Yes/No columns hold -1/0, the MK columns hold the link keys
// in their reversible stored form and are Null where no key is set.
//
// The file holds link keys, so it must be readable by its owner only: the set-up tool writes
// it with mode 0600 (Accesso::Proprietario), and the loaders warn once when they find it
// readable by others.
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QString>

namespace korb {

struct SchemaLinks {
    static inline const QString NomeFile = QStringLiteral("Links.mdb");

    static Schema schema();
};

} // namespace korb
