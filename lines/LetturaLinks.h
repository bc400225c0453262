#pragma once
// Reading one row of a Links.mdb table as its column types say, for the loaders. SQLite keeps
// whatever a tool stored, so a number column may hold text, a fraction, a value beyond 16 bits
// or Null: such a value is read by the classic number rule (0 when nothing fits 16 bits), and
// logged with the table, the row (its rowid, selected as ColonnaRiga) and the column; the
// routine's step guard then reports its own error once.
#include "base/RegErrore.h"
#include "platform/Recordset.h"

#include <QString>
#include <cstdint>

namespace korb {

class Impostazioni;

class LetturaLinks {
public:
    static inline const QString ColonnaRiga = QStringLiteral("korb_riga");

    LetturaLinks(const Recordset& rs, Passi& passi, QString tabella);

    int16_t intero(const QString& campo);
    int16_t intero(const char* campo) { return intero(QString::fromLatin1(campo)); }
    // Yes/No: -1 for any value but 0.
    int16_t siNo(const char* campo);
    // A text column: Null leaves `destinazione` as it is (false); otherwise it takes the text,
    // trimmed unless `taglia` is false.
    bool testo(const char* campo, QString& destinazione, bool taglia = true);
    // A stored link key: Null gives the setting ChiaveLinkPredefinita, any other value its
    // clear form.
    QString chiave(const char* campo, const Impostazioni& impostazioni);

    // Logs a fault of this row and marks the routine failed.
    void errore(int32_t numero, const QString& dettaglio);
    bool errori() const { return errori_; }

private:
    const Recordset& rs_;
    Passi& passi_;
    QString tabella_;
    bool errori_ = false;
};

} // namespace korb
