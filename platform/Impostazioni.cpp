/*
 * Keeps settings as a map of texts and answers each lookup from it, falling back to a computed
 * default. carica replaces the map with the table's rows, while salva changes one entry in the map
 * and then in the file. Each of them opens the database for its own call only, and both go through
 * apriCfg so that the table exists before it is used.
 */
#include "platform/Impostazioni.h"

#include "platform/Database.h"
#include "platform/Numeri.h"
#include "platform/Recordset.h"

namespace korb {

QString Impostazioni::valore(const QString& chiave) const {
    auto it = valori_.constFind(chiave);
    // A stored empty text wins over the default: Stampante2 saved as "" means no printer, not
    // file:stampa2.txt.
    return it != valori_.constEnd() ? it.value() : predefinito(chiave);
}

QString Impostazioni::predefinito(const QString& chiave) {
    // Gives the number after the prefix, or -1 when the key has another prefix or no valid number
    // follows. The range tests below therefore reject both cases.
    auto numero = [&](const QString& prefisso) -> int {
        if (!chiave.startsWith(prefisso)) return -1;
        bool ok = false;
        const int n = chiave.mid(prefisso.size()).toInt(&ok);
        return ok ? n : -1;
    };
    // Ports count from 1 but devices from 0, so PortaSeriale3 gives /dev/ttyS2. PortaSeriale0
    // matches nothing here and ends as an empty text.
    if (const int n = numero(QStringLiteral("PortaSeriale")); n >= 1) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (const int n = numero(QStringLiteral("Stampante")); n >= 1 && n <= 3) return QStringLiteral("file:stampa%1.txt").arg(n);
    if (chiave == QLatin1String("Audio")) return QStringLiteral("1");
    if (chiave == QLatin1String("ChiaveLinkPredefinita")) return QStringLiteral("90517362");
    if (chiave == QLatin1String("ScostamentoPorte")) return QStringLiteral("0");
    if (chiave == QLatin1String("CodUsoPredefinito")) return QStringLiteral("5826");
    if (chiave == QLatin1String("Lingua")) return QStringLiteral("1");
    if (chiave == QLatin1String("VerificaChecksumRicevitore")) return QStringLiteral("1");
    return {};
}

int Impostazioni::ScostamentoPorte() const {
    return int(Val(valore(QStringLiteral("ScostamentoPorte"))));
}


// Chiave is the table's key, which the ON CONFLICT clause in salva relies on to replace a row
// instead of adding a second one.
SchemaTabella Impostazioni::tabella() {
    return {NomeTabella, {{QStringLiteral("Chiave"), TipoCampo::Testo}, {QStringLiteral("Valore"), TipoCampo::Testo}},
            {QStringLiteral("Chiave")}};
}

namespace {
// cfg.MDB lies in the configuration folder; opening it adds the table to an older file.
Esito apriCfg(Database& db, const QString& fileCfg) {
    const Schema schema{{Impostazioni::tabella()}};
    return db.apri(fileCfg, Durata::CartellaConfigurazione, &schema);
}
} // namespace

Esito Impostazioni::carica(const QString& fileCfg) {
    Database db;
    if (Esito e = apriCfg(db, fileCfg); !e.ok()) return e;
    Recordset rs;
    if (Esito e = rs.apriSnapshot(db, QStringLiteral("SELECT Chiave, Valore FROM Impostazioni")); !e.ok()) return e;
    // Rows are gathered apart, so an error returned above leaves the current values untouched. On
    // success the whole map is replaced, and values that were set with imposta but never stored
    // are lost.
    QMap<QString, QString> letti;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString chiave = rs.testo(QStringLiteral("Chiave"));
        // A Null value counts as not stored: the key keeps its default.
        if (!chiave.isEmpty() && !rs.valore(QStringLiteral("Valore")).isNull())
            letti.insert(chiave, rs.testo(QStringLiteral("Valore")));
    }
    valori_ = std::move(letti);
    return {};
}

Esito Impostazioni::salva(const QString& fileCfg, const QString& chiave, const QString& valore) {
    // Kept in memory also when the file cannot be written, so the running program uses it;
    // the Esito tells whether it was stored.
    imposta(chiave, valore);
    Database db;
    if (Esito e = apriCfg(db, fileCfg); !e.ok()) return e;
    return db.esegui(QStringLiteral("INSERT INTO Impostazioni (Chiave, Valore) VALUES (?, ?) "
                                    "ON CONFLICT (Chiave) DO UPDATE SET Valore = excluded.Valore"),
                     {chiave, valore});
}

} // namespace korb
