/*
 * Relays loopback connections by pairing each accepted socket with one dialled to the target port.
 * Signals of both sockets lead to inoltra(), which moves waiting bytes either way, or to chiudi(),
 * which ends the pair. A hold only stops the copying: the bytes wait in the sockets until
 * trattieni(false) moves them.
 */
#include "tests/peers/ProxyTcp.h"

#include <algorithm>

namespace korb::test {

ProxyTcp::ProxyTcp(quint16 ascolto, quint16 destinazione) : destinazione_(destinazione) {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            auto c = std::make_unique<Coppia>();
            c->verso.reset(s);
            // The pair owns the socket from here on; left as the server's child, it would have two
            // owners.
            s->setParent(nullptr);
            c->da = std::make_unique<QTcpSocket>();
            Coppia* p = c.get();
            for (QTcpSocket* lato : {p->verso.get(), p->da.get()}) {
                QObject::connect(lato, &QTcpSocket::readyRead, [this, p] { inoltra(*p); });
                QObject::connect(lato, &QTcpSocket::disconnected, [this, p] { chiudi(p); });
            }
            // Bytes that came in before the outgoing side was connected are still waiting and need
            // this push.
            QObject::connect(p->da.get(), &QTcpSocket::connected, [this, p] { inoltra(*p); });
            QObject::connect(p->da.get(), &QAbstractSocket::errorOccurred, [this, p](QAbstractSocket::SocketError) { chiudi(p); });
            p->da->connectToHost(QHostAddress::LocalHost, destinazione_);
            coppie_.push_back(std::move(c));
        }
    });
    server_.listen(QHostAddress::LocalHost, ascolto);
}

ProxyTcp::~ProxyTcp() { taglia(); }

void ProxyTcp::inoltra(Coppia& c) {
    if (trattieni_ || c.da->state() != QAbstractSocket::ConnectedState) return;
    if (c.verso->bytesAvailable()) c.da->write(c.verso->readAll());
    if (c.da->bytesAvailable()) c.verso->write(c.da->readAll());
}

void ProxyTcp::chiudi(Coppia* c) {
    auto it = std::find_if(coppie_.begin(), coppie_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == coppie_.end()) return;
    std::unique_ptr<Coppia> via = std::move(*it);
    coppie_.erase(it);
    for (QTcpSocket* lato : {via->verso.get(), via->da.get()}) {
        // Silenced before abort(), whose disconnected signal would call chiudi() again.
        lato->disconnect();
        lato->abort();
    }
    // chiudi() may be running inside a signal of one of these sockets, so deletion waits for the
    // event loop.
    via->verso.release()->deleteLater();
    via->da.release()->deleteLater();
}

void ProxyTcp::taglia() {
    while (!coppie_.empty()) chiudi(coppie_.front().get());
}

void ProxyTcp::trattieni(bool si) {
    trattieni_ = si;
    if (!si)
        for (auto& c : coppie_) inoltra(*c);
}

} // namespace korb::test
