#pragma once
// Settings that only the platform layers need: table `Impostazioni` of cfg.MDB
// (`Chiave` text primary key, `Valore` text). Every key has a default, so a site or a test
// sets only what it changes. Keys:
//   PortaSeriale<n>        device path of serial port n (default /dev/ttyS<n-1>)
//   Stampante<n>           printer n: "printer:<name>", "file:<path>" or empty for none
//                          (default file:stampa<n>.txt, a relative path is inside the data folder)
//   Audio                  "1" plays wave files and beeps, "0" is silent (default "1")
//   ChiaveLinkPredefinita  link key used where a station has none (default "90517362")
//   ScostamentoPorte       added to every TCP port of the network links (default "0")
//   CodUsoPredefinito      default panel and sector user code (default "5826")
//   PasswordDebug          hashed debug password; empty means no debug menu
//   VerificaChecksumRicevitore  "0" decodes receiver-bus answers whatever their checksum
//                          (default "1": an answer whose checksum is wrong is not decoded)
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QMap>
#include <QString>

namespace korb {

class Impostazioni {
public:
    static inline const QString NomeTabella = QStringLiteral("Impostazioni");

    // The stored value of `chiave`, else its default, else "".
    QString valore(const QString& chiave) const;
    void imposta(const QString& chiave, const QString& valore) { valori_[chiave] = valore; }
    void rimuovi(const QString& chiave) { valori_.remove(chiave); }
    static QString predefinito(const QString& chiave);

    QString PortaSeriale(int n) const { return valore(QStringLiteral("PortaSeriale%1").arg(n)); }
    QString Stampante(int n) const { return valore(QStringLiteral("Stampante%1").arg(n)); }
    bool Audio() const { return valore(QStringLiteral("Audio")).trimmed() != QLatin1String("0"); }
    QString ChiaveLinkPredefinita() const { return valore(QStringLiteral("ChiaveLinkPredefinita")); }
    int ScostamentoPorte() const;
    QString CodUsoPredefinito() const { return valore(QStringLiteral("CodUsoPredefinito")); }
    QString PasswordDebug() const { return valore(QStringLiteral("PasswordDebug")); }
    bool VerificaChecksumRicevitore() const {
        return valore(QStringLiteral("VerificaChecksumRicevitore")).trimmed() != QLatin1String("0");
    }

    // The table's schema, for the set-up tool and for opening cfg.MDB.
    static SchemaTabella tabella();

    // Reads every row of the table in cfg.MDB (path of the file); keys not stored keep their
    // defaults. A missing file leaves the values as they were and reports the error; a file
    // without the table gets it, empty.
    Esito carica(const QString& fileCfg);
    // Writes one key to the table (added or replaced) and keeps it in memory, also when the
    // write fails (the Esito says so).
    Esito salva(const QString& fileCfg, const QString& chiave, const QString& valore);

private:
    QMap<QString, QString> valori_;
};

} // namespace korb
