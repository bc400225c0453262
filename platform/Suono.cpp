/*
 * Plays wave files through QSoundEffect, or imitates the playing with a timer, and finds a file's
 * length by walking its chunks. In both, Suona stops the current sound, refuses an unplayable file
 * through controllaFile and only then sets inCorso_. That flag decides whether a later timer or
 * player signal counts: the handlers return while it is clear, and clear it before notificaFine.
 * One play therefore reports at most one end, and the owner's handler may start another sound from
 * inside the call.
 */
#include "platform/Suono.h"

#include "platform/Impostazioni.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

#include <limits>

namespace korb {

namespace {

uint32_t le32(const char* p) { return qFromLittleEndian<quint32>(p); }
uint16_t le16(const char* p) { return qFromLittleEndian<quint16>(p); }

// Refuses what cannot be played before anything starts, so the caller can beep at once.
Esito controllaFile(const QString& file) {
    if (file.trimmed().isEmpty() || !QFileInfo(file).isFile())
        return Esito::errore(codici::FileNonTrovato, QStringLiteral("sound file not found: ") + file);
    // This tests whether a length was found, not its value: a wave file with an empty data chunk
    // has length 0 and is accepted.
    if (!DurataWave(file))
        return Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("not a wave file: ") + file);
    return {};
}

} // namespace

std::optional<int64_t> DurataWave(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray testa = f.read(12);
    if (testa.size() < 12 || !testa.startsWith("RIFF") || testa.mid(8, 4) != "WAVE") return std::nullopt;

    uint32_t byteAlSecondo = 0;
    // Each pass consumes an 8-byte chunk header, so the walk ends at the data chunk or when the
    // file runs out. Chunks other than these two are skipped.
    while (true) {
        const QByteArray blocco = f.read(8);
        if (blocco.size() < 8) return std::nullopt;
        const QByteArray id = blocco.left(4);
        // Held in 64 bits, so a size above 2 GiB stays positive and the position sums below cannot
        // overflow.
        const qint64 dimensione = le32(blocco.constData() + 4);
        if (id == "fmt ") {
            const QByteArray fmt = f.read(std::min<qint64>(dimensione, 16));
            if (fmt.size() < 16) return std::nullopt;
            const uint16_t formato = le16(fmt.constData());
            // PCM, IEEE float, or the extensible header that wraps them.
            if (formato != 1 && formato != 3 && formato != 0xFFFE) return std::nullopt;
            byteAlSecondo = le32(fmt.constData() + 8);
            if (byteAlSecondo == 0) return std::nullopt;
            // Skips what is left of the chunk and its pad byte, since chunks start at even
            // offsets. With a size of 18, 16 bytes are read and 2 skipped; with 17, one byte and
            // the pad.
            if (!f.seek(f.pos() - fmt.size() + dimensione + (dimensione & 1))) return std::nullopt;
        } else if (id == "data") {
            // The byte rate comes from the fmt chunk, so a data chunk that precedes it gives no
            // length.
            if (byteAlSecondo == 0) return std::nullopt;
            // A declared size larger than the rest of the file counts only the bytes present. At
            // 176400 bytes a second, 88200 bytes give 500 ms.
            const qint64 dati = std::min<qint64>(dimensione, f.size() - f.pos());
            return dati * 1000 / byteAlSecondo;
        } else if (!f.seek(f.pos() + dimensione + (dimensione & 1))) {
            return std::nullopt;
        }
    }
}

std::unique_ptr<Suono> CreaSuono(const Impostazioni& impostazioni) {
    if (!impostazioni.Audio() || QMediaDevices::audioOutputs().isEmpty()) return std::make_unique<SuonoSilenzioso>();
    return std::make_unique<SuonoQt>();
}

// --- silent -------------------------------------------------------------------------------

SuonoSilenzioso::SuonoSilenzioso() {
    timer_.setSingleShot(true);
    // The timer is both context and member, so the lambda cannot run once this object is gone.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (!inCorso_) return;
        inCorso_ = false;
        notificaFine(Fine::Completato);
    });
}

Esito SuonoSilenzioso::Suona(const QString& file, bool ripeti) {
    Ferma();
    if (Esito e = controllaFile(file); !e) return e;
    inCorso_ = true;
    // A repeating sound starts no timer and stays in progress until Ferma. QTimer takes an int, so
    // a longer duration is cut to the largest one.
    if (!ripeti) timer_.start(int(std::min<int64_t>(*DurataWave(file), std::numeric_limits<int>::max())));
    return {};
}

void SuonoSilenzioso::Ferma() {
    timer_.stop();
    inCorso_ = false;
}

// --- QSoundEffect -------------------------------------------------------------------------

SuonoQt::SuonoQt() : effetto_(std::make_unique<QSoundEffect>()) {
    QObject::connect(effetto_.get(), &QSoundEffect::playingChanged, effetto_.get(), [this] { cambioRiproduzione(); });
    QObject::connect(effetto_.get(), &QSoundEffect::statusChanged, effetto_.get(), [this] { cambioStato(); });
}

SuonoQt::~SuonoQt() {
    // Player signals must not reach this object while its members are being destroyed.
    inCorso_ = false;
    effetto_->disconnect();
}

Esito SuonoQt::Suona(const QString& file, bool ripeti) {
    Ferma();
    if (Esito e = controllaFile(file); !e) return e;
    ripeti_ = ripeti;
    avviato_ = false;
    // Set before the player is touched, because cambioStato ignores an error signalled while the
    // flag is clear.
    inCorso_ = true;
    effetto_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effetto_->setLoopCount(ripeti ? int(QSoundEffect::Infinite) : 1);
    effetto_->play();   // starts once loaded when the file is still loading
    return {};
}

void SuonoQt::Ferma() {
    inCorso_ = false;   // first, so the stop below is not taken for an end
    effetto_->stop();
}

void SuonoQt::cambioRiproduzione() {
    if (!inCorso_) return;
    if (effetto_->isPlaying()) {
        avviato_ = true;
        return;
    }
    // Not playing means the end only after a start has been seen; before that the file may still
    // be loading. A repeating sound has no natural end.
    if (!avviato_ || ripeti_) return;
    inCorso_ = false;
    notificaFine(Fine::Completato);
}

void SuonoQt::cambioStato() {
    // Unlike a normal end, an error is reported for a repeating sound too.
    if (!inCorso_ || effetto_->status() != QSoundEffect::Error) return;
    inCorso_ = false;
    notificaFine(Fine::NonRiproducibile);
}

void SuonoQt::Beep() { QApplication::beep(); }

// --- recording stand-in -------------------------------------------------------------------

Esito SuonoFinto::Suona(const QString& file, bool ripeti) {
    chiamate << QStringLiteral("Suona %1 %2").arg(file).arg(ripeti ? 1 : 0);
    // A new call replaces the current sound even when the file is then refused, as in the other
    // backends, but no "Ferma" is noted for it.
    inCorso_ = false;
    if (nonRiproducibili.contains(file)) return Esito::errore(codici::FileNonTrovato, QStringLiteral("not playable: ") + file);
    inCorso_ = true;
    ripeti_ = ripeti;
    return {};
}

void SuonoFinto::Ferma() {
    chiamate << QStringLiteral("Ferma");
    inCorso_ = false;
}

void SuonoFinto::concludi() {
    if (!inCorso_ || ripeti_) return;
    inCorso_ = false;
    notificaFine(Fine::Completato);
}

} // namespace korb
