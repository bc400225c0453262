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

void Log::ImpostaCartella(const QString& cartella) { cartella_ = cartella; }

void Log::Scrivi(int16_t tipo, int16_t messaggio, int32_t numero, const QString& testo) {
    VoceLog v{QDateTime::currentDateTime(), tipo, messaggio, numero, testo};
    voci_.push_back(v);
    while (voci_.size() > massimo_) voci_.pop_front();
    if (!cartella_.isEmpty()) scriviFile(v);
    if (osservatore_) osservatore_(v);
}

void Log::scriviFile(const VoceLog& v) {
    // A log that cannot be written loses the entry: logging never fails its caller.
    QFile f(QDir(cartella_).filePath(QStringLiteral("korb-%1.log").arg(v.quando.toString("yyyyMMdd"))));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    out << v.quando.toString(Qt::ISODate) << '\t' << v.tipo << '\t' << v.messaggio << '\t'
        << v.numero << '\t' << v.testo << '\n';
}

int Log::contaVoci(const QString& testo) const {
    return int(std::count_if(voci_.begin(), voci_.end(), [&](const VoceLog& v) { return v.testo == testo; }));
}

void Log::svuota() { voci_.clear(); }

} // namespace korb
