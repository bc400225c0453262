#pragma once
// The far end of a listening link, scripted by the test: a panel on a TCP/TTV station
// (identity "P" + IdScheda), or a terminal dialling its server's TER station (identity its
// workstation code), or a rogue that presents the wrong key, comes from the wrong address or
// sends broken frames. It dials 127.0.0.1 with TLS and a pre-shared key as the links do,
// speaks their frames, sends a heartbeat every `battitoMs` (0: never) and keeps every message
// it receives.
#include "platform/TramaRete.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslSocket>
#include <QTimer>
#include <functional>
#include <memory>

namespace korb::test {

class StazioneTcpFinta {
public:
    StazioneTcpFinta(QByteArray identita, const QString& MK, int battitoMs = 100);
    ~StazioneTcpFinta();

    // Dials 127.0.0.1:`porta` from `sorgente` (another loopback address plays a foreign host).
    void collega(quint16 porta, const QHostAddress& sorgente = QHostAddress::LocalHost);
    bool aspettaCifrata(int ms);
    // Waits until the connection is gone (refused or closed by the other end).
    bool aspettaChiusa(int ms);
    bool cifrata() const;
    bool chiusa() const;   // no connection, or one that was dropped
    QByteArray suggerimento() const { return suggerimento_; }   // the listener's identity hint

    void invia(const QByteArray& messaggio);
    void inviaGrezzo(const QByteArray& byte);   // bytes as they are, inside TLS
    void taglia();                               // drops the connection without a word
    void chiudi();                               // sends what is written, then closes
    void impostaBattito(int ms);                 // 0 stops the heartbeats

    // Runs the event loop until `n` messages came (all of them, in order) or `ms` passed.
    QList<QByteArray> raccogli(int n, int ms);
    QList<QByteArray> messaggi;
    bool chiusuraRicevuta = false;
    // Told of each message as it arrives (after it is added to `messaggi`).
    std::function<void(const QByteArray&)> ricevuto;

private:
    void leggi();

    QByteArray identita_;
    QByteArray chiave_;
    QByteArray suggerimento_;
    int battitoMs_;
    std::unique_ptr<QSslSocket> socket_;
    LettoreTrame lettore_;
    QTimer battito_;
};

} // namespace korb::test
