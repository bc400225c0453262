/*
 * Repeats a database write while it fails with RecordBloccato and gives up at once on other
 * errors. UpdateRecordset logs the outcome and answers a bool; RiprovaSeBloccato logs nothing
 * itself and hands back the last Esito.
 */
#include "base/UpdateRecordset.h"

#include "base/RegErrore.h"

#include <QThread>

namespace korb {

bool UpdateRecordset(Recordset& rs, const AttesaTentativo& attesa) {
    for (int tentativo = 1;; ++tentativo) {
        const Esito e = rs.Update();
        if (e.ok()) {
            // Success on attempt 3 means two failures came before it.
            if (tentativo > 2) RegErrore(0, 0, 0, QStringLiteral("error corretto"));
            return true;
        }
        if (e.numero != codici::RecordBloccato || tentativo == TentativiUpdate) {
            RegErrore(0, 0, e.numero, QStringLiteral("error UpdateRecordset"));
            return false;
        }
        if (attesa) attesa(tentativo);
        else QThread::msleep(AttesaTraTentativiMs);
    }
}

Esito RiprovaSeBloccato(const std::function<Esito()>& istruzione) {
    Esito e;
    for (int tentativo = 1; tentativo <= TentativiUpdate; ++tentativo) {
        e = istruzione();
        // Leaving before the sleep limits the waits to 19, about 95 ms.
        if (e.numero != codici::RecordBloccato || tentativo == TentativiUpdate) break;
        QThread::msleep(AttesaTraTentativiMs);
    }
    return e;
}

} // namespace korb
