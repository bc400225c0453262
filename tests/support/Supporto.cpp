/*
 * Gives tests a temporary folder, a printable log and two ways of passing time: real, through the
 * event loop, or simulated, on a fake clock.
 */
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

namespace korb::test {

CartellaTemporanea::CartellaTemporanea() : dir_(QDir::tempPath() + "/korb-test-XXXXXX") {}

bool CartellaTemporanea::esiste(const QString& nome) const { return QFileInfo::exists(percorso(nome)); }

QString CatturaLog::riassunto() const {
    QString s;
    for (const auto& v : voci())
        s += QStringLiteral("[%1 %2 %3 %4]\n").arg(v.tipo).arg(v.messaggio).arg(v.numero).arg(v.testo);
    return s;
}

bool aspetta(const std::function<bool()>& condizione, int ms) {
    QElapsedTimer t;
    t.start();
    // Checked before any event runs, so a condition that already holds succeeds even with `ms` 0.
    while (!condizione()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void GuidaTick(OrologioFinto& orologio, int intervalloMs, int n, const std::function<void()>& gestore) {
    for (int i = 0; i < n; ++i) {
        // With an interval of 100 and `n` 3, the handler sees the clock at +100, +200 and +300.
        orologio.avanza(intervalloMs);
        gestore();
    }
}

} // namespace korb::test
