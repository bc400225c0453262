/*
 * Turns what the PAD lines write, read and decide into text for the monitor window. Each echo
 * method first checks for a visible monitor, so nothing is formatted or stored while it is hidden,
 * and opening it shows only later events. Bytes read pile up in the input box until a delivery
 * shows the finished item and clears them.
 */
#include "lines/MonitorPAD.h"

namespace korb {

QString EsadecimaleConSpazi(QByteArrayView byte) {
    QString r;
    r.reserve(int(byte.size()) * 3);
    for (char c : byte) {
        // The cast keeps bytes above 127 positive: where char is signed, 254 would otherwise be -2
        // and not give "FE".
        r += QString::number(uint8_t(c), 16).toUpper();
        r += QLatin1Char(' ');
    }
    return r;
}

void EcoPAD::Scrittura(QByteArrayView testo, int16_t statoPAD) {
    if (!Attivo()) return;
    monitor_->ImpostaInviato(QString());
    monitor_->ImpostaInviato(statoPAD >= 3 && statoPAD <= 9 ? QString::fromLatin1(testo) : EsadecimaleConSpazi(testo));
}

void EcoPAD::ByteLetto(uint8_t b, bool inFrame) {
    if (!Attivo()) return;
    const char c = char(b);
    monitor_->AggiungiIngresso(inFrame ? EsadecimaleConSpazi(QByteArrayView(&c, 1)) : QString(QChar(ushort(b))));
}

void EcoPAD::TestoConsegnato(QByteArrayView testo) {
    if (!Attivo()) return;
    monitor_->ImpostaRicevuto(QStringLiteral("PAD:") + QString::fromLatin1(testo));
    monitor_->AzzeraIngresso();
}

void EcoPAD::FrameConsegnato(QByteArrayView frame) {
    if (!Attivo()) return;
    monitor_->ImpostaRicevuto(QStringLiteral("ADI:") + EsadecimaleConSpazi(frame));
    monitor_->AzzeraIngresso();
}

void EcoPAD::Stato(int16_t statoPAD) {
    if (Attivo()) monitor_->ImpostaStato(QString::number(statoPAD));
}

void EcoPAD::Chiamata(QByteArrayView riga) {
    if (Attivo()) monitor_->ImpostaChiamata(QString::fromLatin1(riga));
}

void EcoPAD::FrameDaInviare(QByteArrayView frame) {
    if (Attivo()) monitor_->ImpostaFrame(QString::fromLatin1(frame));
}

} // namespace korb
