#pragma once
// Helpers shared by the tests: a temporary folder, a view of the log, and a tick driver
// that calls a handler as its timer would, moving a fake clock by the interval each time.
#include "platform/Log.h"
#include "platform/Orologio.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>

namespace korb::test {

// A fresh folder removed at the end of the test; `percorso(nome)` builds a path inside it.
class CartellaTemporanea {
public:
    CartellaTemporanea();
    QString percorso() const { return dir_.path(); }
    QString percorso(const QString& nome) const { return dir_.filePath(nome); }
    bool esiste(const QString& nome) const;

private:
    QTemporaryDir dir_;
};

// Empties the process log when created, so a test reads only its own entries.
class CatturaLog {
public:
    CatturaLog() { Log::istanza().svuota(); }
    ~CatturaLog() { Log::istanza().svuota(); }
    const std::deque<VoceLog>& voci() const { return Log::istanza().voci(); }
    int conta(const QString& testo) const { return Log::istanza().contaVoci(testo); }
    int totale() const { return int(voci().size()); }
    QString riassunto() const;   // one line per entry, for failure messages
};

// Bytes given as numbers, e.g. a 4-byte status record.
inline QByteArray B(std::initializer_list<int> byte) {
    QByteArray r;
    for (int b : byte) r.append(char(b));
    return r;
}

// Runs the event loop until `condizione` holds or `ms` pass; whether it held. For what ends
// on a real timer or socket.
bool aspetta(const std::function<bool()>& condizione, int ms);

// Calls `gestore` `n` times, advancing `orologio` by `intervalloMs` before each call.
void GuidaTick(OrologioFinto& orologio, int intervalloMs, int n, const std::function<void()>& gestore);

} // namespace korb::test
