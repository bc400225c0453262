#pragma once
// The log component: one process-wide instance, created on first use and initialised
// by start-up. Each entry is appended to a daily text file in the log folder and kept in a
// bounded memory list that the debug windows and the tests read.
//
// An entry that cannot reach its file yet (no folder is set, as during the first steps of
// start-up, or the file cannot be opened) waits, in order, and is written ahead of the next
// entry once the file can be written: every warning of start-up reaches the file. At most as
// many entries wait as the memory list holds; older ones are dropped, and the file is told
// how many.
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <cstdint>
#include <deque>
#include <functional>

namespace korb {

struct VoceLog {
    QDateTime quando;
    int16_t tipo = 0;
    int16_t messaggio = 0;   // language text number saying what happened, 0 for errors
    int32_t numero = 0;      // error number or 0
    QString testo;           // failing routine or detail
};

// Bytes from a wire as a person reads them in a trace or log entry: Latin-1, control bytes as
// \xNN; cut at `massimo` bytes (with the full count) when `massimo` is 0 or more.
QString Leggibile(QByteArrayView b, int massimo = -1);

class Log {
public:
    static Log& istanza();

    // `dimensione` is the number of entries kept in memory (at least 100).
    void Init(int16_t dimensione);
    void Scrivi(int16_t tipo, int16_t messaggio, int32_t numero, const QString& testo);

    // Folder of the daily log files; the entries waiting for a file are written there now.
    // Empty keeps entries in memory only (they wait for a folder).
    void ImpostaCartella(const QString& cartella);
    QString cartella() const { return cartella_; }

    const std::deque<VoceLog>& voci() const { return voci_; }
    int contaVoci(const QString& testo) const;   // entries whose text equals `testo`
    int inAttesa() const { return int(daScrivere_.size()); }   // entries not yet in a file
    // Forgets every entry, also those waiting for their file.
    void svuota();

    // Extra sink, for the windows that follow the log live.
    void impostaOsservatore(std::function<void(const VoceLog&)> f) { osservatore_ = std::move(f); }

private:
    Log() = default;
    void scarica();

    std::deque<VoceLog> voci_;
    std::deque<VoceLog> daScrivere_;
    int64_t perse_ = 0;   // entries dropped from daScrivere_ since the file was last written
    size_t massimo_ = 1000;
    QString cartella_;
    std::function<void(const VoceLog&)> osservatore_;
};

} // namespace korb
