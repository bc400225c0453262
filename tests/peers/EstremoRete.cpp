/*
 * Gives tests loopback links: a port offset free for the ports they use, a configured shared link
 * with further links built on it, and loops that run Qt events while collecting messages. The
 * loops work in the caller's thread, since nothing else here pumps events for the links.
 */
#include "tests/peers/EstremoRete.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>

namespace korb::test {

int ScostamentoLibero(const std::vector<int>& porte) {
    for (int tentativo = 0; tentativo < 200; ++tentativo) {
        // Offsets run from 20000 to 49999, so port 1012 is tried between 21012 and 51011. After
        // 200 failed draws the result is 0.
        const int scostamento = 20000 + int(QRandomGenerator::global()->bounded(30000));
        // Keeps the earlier listeners open while later ports are tried, so a port listed twice
        // fails; all close before the offset is returned.
        std::vector<std::unique_ptr<QTcpServer>> prove;
        bool liberi = true;
        for (int p : porte) {
            auto s = std::make_unique<QTcpServer>();
            if (p + scostamento < 1024 || p + scostamento > 65535 || !s->listen(QHostAddress::LocalHost, quint16(p + scostamento))) {
                liberi = false;
                break;
            }
            prove.push_back(std::move(s));
        }
        if (liberi) return scostamento;
    }
    return 0;
}

QList<QByteArray> RaccogliMessaggi(clsLinkRete& link, int n, int ms) {
    QList<QByteArray> letti;
    QElapsedTimer t;
    t.start();
    while (letti.size() < n && t.elapsed() <= ms) {
        while (letti.size() < n && link.MessaggioPresente()) letti << link.LeggiMessaggio();
        if (letti.size() < n) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return letti;
}

QList<QByteArray> RaccogliPer(clsLinkRete& link, int ms) {
    QList<QByteArray> letti;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() <= ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (link.MessaggioPresente()) letti << link.LeggiMessaggio();
    }
    return letti;
}

EstremoRete::EstremoRete(int codicePostazione, int scostamento, int unitaMs) {
    impostazioni_.imposta(QStringLiteral("ScostamentoPorte"), QString::number(scostamento));
    condiviso_ = std::make_unique<clsLinkRete>(impostazioni_);
    condiviso_->ImpostaIndirizzoAscolto(QHostAddress::LocalHost);
    condiviso_->ImpostaUnitaTimeOut(unitaMs);
    condiviso_->Configura(int16_t(codicePostazione), 0, 0, 0, 0, 0);
}

clsLinkRete& EstremoRete::nuovoLink() {
    // Held by pointer, so references already handed out stay valid when the vector grows.
    link_.push_back(std::make_unique<clsLinkRete>(*condiviso_));
    return *link_.back();
}

} // namespace korb::test
