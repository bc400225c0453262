/*
 * Stores each entry in two queues, voci_ for readers in memory and daScrivere_ for the day files,
 * both cut to massimo_ from the old end. Scrivi queues an entry and, once a folder is set, has
 * scarica empty the waiting queue into the files; ImpostaCartella does the same for what has
 * waited so far. The observer is called last, when the entry is already in the list.
 */
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace korb {

QString Leggibile(QByteArrayView b, int massimo) {
    const qsizetype n = massimo < 0 ? b.size() : std::min<qsizetype>(b.size(), massimo);
    QString s;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = uint8_t(b[i]);
        // The byte is made unsigned before the test: where char is signed, 0xE9 would be negative
        // and be escaped, while here it stays a letter and 0x0D becomes \x0d.
        if (c < 32 || c == 127) s += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        else s += QChar(c);
    }
    if (n < b.size()) s += QStringLiteral("... (%1 bytes)").arg(b.size());
    return s;
}

Log& Log::istanza() {
    static Log log;
    return log;
}

void Log::Init(int16_t dimensione) {
    massimo_ = std::max<size_t>(1000, size_t(std::max<int16_t>(dimensione, 100)));
}

void Log::ImpostaCartella(const QString& cartella) {
    cartella_ = cartella;
    if (!cartella_.isEmpty()) scarica();
}

void Log::Scrivi(int16_t tipo, int16_t messaggio, int32_t numero, const QString& testo) {
    VoceLog v{QDateTime::currentDateTime(), tipo, messaggio, numero, testo};
    voci_.push_back(v);
    while (voci_.size() > massimo_) voci_.pop_front();
    daScrivere_.push_back(v);
    while (daScrivere_.size() > massimo_) {
        daScrivere_.pop_front();
        ++perse_;
    }
    if (!cartella_.isEmpty()) scarica();
    if (osservatore_) osservatore_(v);
}

namespace {
QString riga(const QDateTime& quando, int tipo, int messaggio, int32_t numero, const QString& testo) {
    const QChar tab = QLatin1Char('\t');
    return quando.toString(Qt::ISODate) + tab + QString::number(tipo) + tab + QString::number(messaggio) + tab +
           QString::number(numero) + tab + testo + QLatin1Char('\n');
}
} // namespace

// Writes the waiting entries, oldest first, each into the file of its own day; stops at a file
// that cannot be opened, so the rest waits for the next entry. Logging never fails its caller.
void Log::scarica() {
    const QDir dir(cartella_);
    while (!daScrivere_.empty()) {
        const QString giorno = daScrivere_.front().quando.toString(QStringLiteral("yyyyMMdd"));
        QFile f(dir.filePath(QStringLiteral("korb-%1.log").arg(giorno)));
        if (!f.open(QIODevice::Append | QIODevice::Text)) return;
        QTextStream out(&f);
        // The loss notice borrows the time of the oldest entry left, so it lands in that entry's
        // file just ahead of it.
        if (perse_ > 0) {
            out << riga(daScrivere_.front().quando, 0, 0, 0,
                        QStringLiteral("%1 older log entries were lost: the log file could not be written").arg(perse_));
            perse_ = 0;
        }
        // One opening serves a run of entries of the same day: two of 20260101 and one of 20260102
        // open two files. After each run, out is destroyed before f and so flushes into a file
        // still open.
        while (!daScrivere_.empty() && daScrivere_.front().quando.toString(QStringLiteral("yyyyMMdd")) == giorno) {
            const VoceLog& v = daScrivere_.front();
            out << riga(v.quando, v.tipo, v.messaggio, v.numero, v.testo);
            daScrivere_.pop_front();
        }
    }
}

int Log::contaVoci(const QString& testo) const {
    return int(std::count_if(voci_.begin(), voci_.end(), [&](const VoceLog& v) { return v.testo == testo; }));
}

void Log::svuota() {
    voci_.clear();
    daScrivere_.clear();
    perse_ = 0;
}

} // namespace korb
