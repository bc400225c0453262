/*
 * Wraps outgoing records in the serial framing and runs incoming bytes through lettore_, queueing
 * the command frames in pronti_ until a caller takes them.
 */
#include "tests/peers/DispositivoLinkSeriale.h"

#include "platform/TramaSeriale.h"
#include "tests/support/PseudoTerminale.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace korb::test {

bool DispositivoLinkSeriale::inviaRecord(const QByteArray& record) {
    return filo_.scrivi(CodificaTramaSeriale(TramaRecord, record));
}

bool DispositivoLinkSeriale::inviaGrezzo(const QByteArray& byte) { return filo_.scrivi(byte); }

QList<QByteArray> DispositivoLinkSeriale::comandi(int n, int ms) {
    QDeadlineTimer scadenza(ms);
    while (pronti_.size() < n) {
        lettore_.aggiungi(filo_.leggi(4096, 0));
        char tipo = 0;
        QByteArray dati;
        QList<ScartoSeriale> scarti;
        while (lettore_.prossima(tipo, dati, scarti))
            if (tipo == TramaComando) pronti_ << dati;
        if (pronti_.size() >= n || scadenza.hasExpired()) break;
        // Sleeps up to 20 ms for one byte, so the deadline is still checked on a quiet line; the
        // read at the top takes the rest.
        lettore_.aggiungi(filo_.leggi(1, 20));
    }
    QList<QByteArray> dati = pronti_.mid(0, n);
    pronti_.remove(0, dati.size());
    return dati;
}

} // namespace korb::test
