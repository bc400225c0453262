#pragma once
// Reading one row of a Links.mdb table for the line loaders: the common row reading (numbers
// by the classic rule, faults logged with table, row and column) plus the Links.mdb text and
// link-key columns.
#include "base/LetturaRiga.h"

namespace korb {

class Impostazioni;

class LetturaLinks : public LetturaRiga {
public:
    LetturaLinks(const Recordset& rs, Passi& passi, QString tabella)
        : LetturaRiga(rs, passi, QStringLiteral("Links.mdb"), std::move(tabella)) {}

    using LetturaRiga::testo;
    // A text column: Null leaves `destinazione` as it is (false); otherwise it takes the text,
    // trimmed unless `taglia` is false.
    bool testo(const char* campo, QString& destinazione, bool taglia = true);
    // A stored link key: Null gives the setting ChiaveLinkPredefinita, any other value its
    // clear form.
    QString chiave(const char* campo, const Impostazioni& impostazioni);
};

} // namespace korb
