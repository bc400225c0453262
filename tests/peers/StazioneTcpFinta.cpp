/*
 * Acts as the dialling end of a link: it opens a TLS connection with its identity and key, then
 * exchanges frames over it. Arriving bytes go through leggi() into the frame reader, and complete
 * messages are added to messaggi and passed to ricevuto. The waiting methods run the event loop
 * themselves, so timers and callbacks can fire during a wait. Each collega() uses a new socket but
 * keeps the messages received before.
 */
#include "tests/peers/StazioneTcpFinta.h"

#include "platform/LinkRete.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>

namespace korb::test {

namespace {
bool attendi(const std::function<bool()>& fatto, int ms) {
    QElapsedTimer t;
    t.start();
    while (!fatto()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
} // namespace

StazioneTcpFinta::StazioneTcpFinta(QByteArray identita, const QString& MK, int battitoMs)
    : identita_(std::move(identita)), chiave_(DerivaChiaveLink(MK)), battitoMs_(battitoMs) {
    QObject::connect(&battito_, &QTimer::timeout, [this] {
        // The timer starts with the dial, so ticks before the handshake ends send nothing.
        if (cifrata()) socket_->write(CodificaTrama(TipoTrama::Battito));
    });
}

StazioneTcpFinta::~StazioneTcpFinta() { taglia(); }

void StazioneTcpFinta::collega(quint16 porta, const QHostAddress& sorgente) {
    taglia();
    // Part of a frame left from the old connection would otherwise run into the first bytes of the
    // new one.
    lettore_.azzera();
    chiusuraRicevuta = false;
    socket_ = std::make_unique<QSslSocket>();
    socket_->setSslConfiguration(ConfigurazioneTlsLink());
    QObject::connect(socket_.get(), &QSslSocket::preSharedKeyAuthenticationRequired, [this](QSslPreSharedKeyAuthenticator* a) {
        suggerimento_ = a->identityHint();
        a->setIdentity(identita_);
        a->setPreSharedKey(chiave_);
    });
    QObject::connect(socket_.get(), &QSslSocket::readyRead, [this] { leggi(); });
    // Binding before the dial sets the source address the listener sees.
    socket_->bind(sorgente);
    socket_->connectToHostEncrypted(QStringLiteral("127.0.0.1"), porta);
    if (battitoMs_ > 0) battito_.start(battitoMs_);
}

bool StazioneTcpFinta::cifrata() const {
    return socket_ && socket_->isEncrypted() && socket_->state() == QAbstractSocket::ConnectedState;
}

bool StazioneTcpFinta::aspettaCifrata(int ms) {
    return attendi([this] { return cifrata(); }, ms);
}

bool StazioneTcpFinta::chiusa() const { return !socket_ || socket_->state() == QAbstractSocket::UnconnectedState; }

bool StazioneTcpFinta::aspettaChiusa(int ms) {
    return attendi([this] { return chiusa(); }, ms);
}

void StazioneTcpFinta::invia(const QByteArray& messaggio) { inviaGrezzo(CodificaTrama(TipoTrama::Messaggio, messaggio)); }

void StazioneTcpFinta::inviaGrezzo(const QByteArray& byte) {
    if (socket_) socket_->write(byte);
}

void StazioneTcpFinta::taglia() {
    battito_.stop();
    if (socket_) {
        // Signals are cut first so that abort() triggers no handler, and deletion is deferred
        // because the call may come from within one.
        socket_->disconnect();
        socket_->abort();
        socket_.release()->deleteLater();
    }
}

void StazioneTcpFinta::chiudi() {
    battito_.stop();
    // The socket is kept, so chiusa() turns true only once the closing is done.
    if (socket_) socket_->disconnectFromHost();
}

void StazioneTcpFinta::impostaBattito(int ms) {
    battitoMs_ = ms;
    // Without a socket the interval is only stored, for the next collega().
    if (ms > 0 && socket_) battito_.start(ms);
    else battito_.stop();
}

QList<QByteArray> StazioneTcpFinta::raccogli(int n, int ms) {
    // n counts messages already in the list too, so a caller waiting for new ones has to clear it
    // first. On a timeout fewer than n come back.
    attendi([&] { return messaggi.size() >= n; }, ms);
    return messaggi;
}

void StazioneTcpFinta::leggi() {
    lettore_.aggiungi(socket_->readAll());
    TipoTrama t{};
    QByteArray m;
    QString errore;
    // One read can bring several frames or only part of one, so frames are taken until the reader
    // yields no further one.
    while (lettore_.prossima(t, m, errore) == LettoreTrame::Lettura::Trama) {
        if (t == TipoTrama::Messaggio) {
            messaggi << m;
            if (ricevuto) ricevuto(m);
        }
        if (t == TipoTrama::Chiusura) chiusuraRicevuta = true;
    }
}

} // namespace korb::test
