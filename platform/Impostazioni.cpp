#include "platform/Impostazioni.h"

#include "platform/Numeri.h"

namespace korb {

QString Impostazioni::valore(const QString& chiave) const {
    auto it = valori_.constFind(chiave);
    return it != valori_.constEnd() ? it.value() : predefinito(chiave);
}

QString Impostazioni::predefinito(const QString& chiave) {
    auto numero = [&](const QString& prefisso) -> int {
        if (!chiave.startsWith(prefisso)) return -1;
        bool ok = false;
        const int n = chiave.mid(prefisso.size()).toInt(&ok);
        return ok ? n : -1;
    };
    if (const int n = numero(QStringLiteral("PortaSeriale")); n >= 1) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (const int n = numero(QStringLiteral("Stampante")); n >= 1 && n <= 3) return QStringLiteral("file:stampa%1.txt").arg(n);
    if (chiave == QLatin1String("Audio")) return QStringLiteral("1");
    if (chiave == QLatin1String("ChiaveLinkPredefinita")) return QStringLiteral("90517362");
    if (chiave == QLatin1String("ScostamentoPorte")) return QStringLiteral("0");
    if (chiave == QLatin1String("CodUsoPredefinito")) return QStringLiteral("5826");
    return {};
}

int Impostazioni::ScostamentoPorte() const {
    return int(Val(valore(QStringLiteral("ScostamentoPorte"))));
}

} // namespace korb
