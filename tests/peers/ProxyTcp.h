#pragma once
// A TCP relay on loopback standing for the network between two link ends: it listens on
// one port and forwards every connection, byte for byte, to a target port. The test cuts
// every connection at once (both ends see it drop), or holds the traffic (both ends see
// silence, as with a dead cable) and lets it flow again.
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

namespace korb::test {

class ProxyTcp {
public:
    ProxyTcp(quint16 ascolto, quint16 destinazione);
    ~ProxyTcp();
    bool inAscolto() const { return server_.isListening(); }

    void taglia();
    void trattieni(bool si);
    int connessioni() const { return int(coppie_.size()); }

private:
    struct Coppia {
        std::unique_ptr<QTcpSocket> verso;   // accepted from the dialling end
        std::unique_ptr<QTcpSocket> da;      // towards the listening end
    };
    void inoltra(Coppia& c);
    void chiudi(Coppia* c);

    QTcpServer server_;
    quint16 destinazione_;
    bool trattieni_ = false;
    std::vector<std::unique_ptr<Coppia>> coppie_;
};

} // namespace korb::test
