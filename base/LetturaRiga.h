#pragma once
// Reading one row of a stored table as its column types say, for the loaders. SQLite keeps
// whatever a tool stored, so a number column may hold text, a fraction, a value beyond its
// width or Null: such a value is read by the classic number rule (a text "12ab" is 12), or as
// the field's default where it is Null or does not fit, and logged with the file, the table,
// the row (its rowid, selected as ColonnaRiga) and the column; the loader's step guard then
// reports its own error once.
#include "base/RegErrore.h"
#include "platform/Recordset.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace korb {

class LetturaRiga {
public:
    static inline const QString ColonnaRiga = QStringLiteral("korb_riga");

    LetturaRiga(const Recordset& rs, Passi& passi, QString file, QString tabella);

    bool nullo(const char* campo) const;
    int16_t intero(const QString& campo, int16_t predefinito = 0);
    int16_t intero(const char* campo, int16_t predefinito = 0) { return intero(QString::fromLatin1(campo), predefinito); }
    int32_t lungo(const char* campo, int32_t predefinito = 0);
    // Yes/No: -1 for any value but 0.
    int16_t siNo(const char* campo, int16_t predefinito = 0);
    // A text column; Null gives nothing.
    std::optional<QString> testo(const char* campo) const;

    // Logs a fault of this row and marks the loader's step failed.
    void errore(int32_t numero, const QString& dettaglio);
    bool errori() const { return errori_; }

protected:
    const Recordset& rs_;

private:
    int64_t numero(const QString& nome, int64_t minimo, int64_t massimo, int64_t predefinito);

    Passi& passi_;
    QString file_, tabella_;
    bool errori_ = false;
};

} // namespace korb
