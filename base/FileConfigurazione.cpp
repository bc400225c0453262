/*
 * Opens each configuration database once, decides its state and turns that state into a log entry
 * and a message in the operator's language. ControllaFileConfigurazione drives the work:
 * EsaminaFile fills an EsameFile for each file, and its state then picks the log number, the log
 * text and the operator's text. A faulty file does not end the loop: its message is added and the
 * next file is examined.
 */
#include "base/FileConfigurazione.h"

#include "base/RegErrore.h"
#include "platform/Database.h"
#include "platform/Log.h"
#include "platform/Recordset.h"
#include "platform/Testi.h"

#include <QDir>

namespace korb {

namespace {

// Message numbers in Testi; each text is given one path, the file's for the first four and the log
// folder's for the last.
constexpr int16_t TestoMancante = 1240;
constexpr int16_t TestoIlleggibile = 1241;
constexpr int16_t TestoDanneggiato = 1242;
constexpr int16_t TestoSoloLettura = 1243;
constexpr int16_t TestoLogNonScrivibile = 1244;

StatoFile StatoDaEsito(const Esito& e) {
    switch (e.numero) {
    case codici::FileNonTrovato: return StatoFile::Mancante;
    case codici::DatabaseNonValido: return StatoFile::Danneggiato;
    default: return StatoFile::Illeggibile;   // I/O, permissions, a lock that does not end
    }
}

// A read-only file shares the I/O number with an unreadable one, so only the text of the entry
// tells the two apart.
int32_t NumeroLog(StatoFile s) {
    switch (s) {
    case StatoFile::Mancante: return codici::FileNonTrovato;
    case StatoFile::Danneggiato: return codici::DatabaseNonValido;
    default: return codici::ErroreIO;
    }
}

QString TestoLog(const EsameFile& e) {
    switch (e.stato) {
    case StatoFile::Buono: return {};
    case StatoFile::SoloLettura: return QStringLiteral("%1 cannot be written, opened read-only: %2").arg(e.percorso, e.dettaglio);
    case StatoFile::Mancante: return QStringLiteral("%1 is missing: default settings in use").arg(e.percorso);
    case StatoFile::Illeggibile:
        return QStringLiteral("%1 cannot be read, default settings in use: %2").arg(e.percorso, e.dettaglio);
    case StatoFile::Danneggiato:
        return QStringLiteral("%1 is damaged, default settings may be in use: %2").arg(e.percorso, e.dettaglio);
    }
    return {};
}

} // namespace

EsameFile EsaminaFile(const QString& cartella, const QString& nome, const Schema& schema) {
    EsameFile r;
    r.percorso = TrovaFile(cartella, nome);
    Database db;
    if (const Esito e = db.apri(r.percorso, Durata::CartellaConfigurazione, &schema); !e.ok()) {
        r.stato = StatoDaEsito(e);
        r.dettaglio = e.descrizione;
        return r;
    }
    // Opening reads the catalogue only: every page is read once to find one that is damaged.
    Recordset rs;
    // quick_check answers with the single row "ok" for a sound file and with rows describing the
    // faults otherwise, so the first row is enough to decide.
    const Esito e = rs.apriSnapshot(db, QStringLiteral("PRAGMA quick_check"));
    const QString esito = e.ok() && !rs.Eof() ? rs.testo(0) : QString();
    // A failure other than an invalid database, such as a lock, says nothing about the pages, so
    // it counts as unreadable and not as damaged.
    if (!e.ok() && e.numero != codici::DatabaseNonValido) {
        r.stato = StatoFile::Illeggibile;
        r.dettaglio = e.descrizione;
    } else if (esito != QLatin1String("ok")) {
        // Also reached when the check itself stopped on an invalid database: esito is then empty,
        // and the detail comes from the error instead of the check's row.
        r.stato = StatoFile::Danneggiato;
        r.dettaglio = e.ok() ? esito : e.descrizione;
    } else if (db.solaLettura()) {
        // Tested last, so a file both damaged and read-only is reported as damaged.
        r.stato = StatoFile::SoloLettura;
        r.dettaglio = QStringLiteral("a read-only file or folder, or a full disk");
    }
    return r;
}

QString AvvisoFile(const EsameFile& esame, const Testi& testi) {
    const QString nome = QDir::toNativeSeparators(esame.percorso);
    switch (esame.stato) {
    case StatoFile::Buono: return {};
    case StatoFile::SoloLettura: return testi.Testo(TestoSoloLettura).arg(nome);
    case StatoFile::Mancante: return testi.Testo(TestoMancante).arg(nome);
    case StatoFile::Illeggibile: return testi.Testo(TestoIlleggibile).arg(nome);
    case StatoFile::Danneggiato: return testi.Testo(TestoDanneggiato).arg(nome);
    }
    return {};
}

QStringList ControllaFileConfigurazione(const QString& cartella, const QList<DatabaseInstallazione>& elenco,
                                        const Testi& testi) {
    QStringList avvisi;
    for (const DatabaseInstallazione& d : elenco) {
        if (d.durata != Durata::CartellaConfigurazione) continue;
        const EsameFile e = EsaminaFile(cartella, d.file, d.schema);
        if (e.stato == StatoFile::Buono) continue;
        RegErrore(0, 0, NumeroLog(e.stato), TestoLog(e));
        avvisi << AvvisoFile(e, testi);
    }
    // Entries that still wait for their file once the log has its folder: it does not take them.
    const Log& log = Log::istanza();
    if (log.inAttesa() > 0 && !log.cartella().isEmpty())
        avvisi << testi.Testo(TestoLogNonScrivibile).arg(QDir::toNativeSeparators(log.cartella()));
    return avvisi;
}

} // namespace korb
