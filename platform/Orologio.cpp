#include "platform/Orologio.h"

#include <QElapsedTimer>

namespace korb {

namespace {

char* DueCifre(char* p, int v) {
    *p++ = char('0' + v / 10);
    *p++ = char('0' + v % 10);
    return p;
}

class OrologioSistema : public Orologio {
public:
    OrologioSistema() { avvio_.start(); }
    QDateTime adesso() const override { return QDateTime::currentDateTime(); }
    int64_t millisecondi() const override { return avvio_.elapsed(); }

    // Each local-time conversion asks the C library for the time zone, which looks at the
    // zone file again; a burst stamps hundreds of records within one minute, so the text is
    // kept for the rest of the UTC minute it was made in (local minutes start with UTC ones
    // in every zone whose offset is whole minutes), and for at most one second, so that a
    // change of the system's zone shows at once.
    QByteArray testoAdesso() const override {
        thread_local int64_t da = 0, a = 0;
        thread_local QByteArray testo;
        const int64_t ms = QDateTime::currentMSecsSinceEpoch();
        if (ms >= da && ms < a) return testo;
        const QDateTime ora = QDateTime::fromMSecsSinceEpoch(ms);
        testo = TestoOraData(ora);
        da = ms;
        a = ora.offsetFromUtc() % 60 == 0 ? std::min(ms - ms % 60000 + 60000, ms + 1000) : ms;
        return testo;
    }

private:
    QElapsedTimer avvio_;
};

} // namespace

QByteArray TestoOraData(const QDateTime& quando) {
    const QDate d = quando.date();
    const QTime t = quando.time();
    if (!quando.isValid() || d.year() < 1 || d.year() > 9999)
        return quando.toString(QStringLiteral("hh:mmddMMyyyy")).toLatin1();
    QByteArray s(13, Qt::Uninitialized);
    char* p = DueCifre(s.data(), t.hour());
    *p++ = ':';
    p = DueCifre(p, t.minute());
    p = DueCifre(p, d.day());
    p = DueCifre(p, d.month());
    p = DueCifre(p, d.year() / 100);
    DueCifre(p, d.year() % 100);
    return s;
}

QString TestoOra(QTime ora) {
    if (!ora.isValid()) return QString();
    const QChar c[5] = {QChar(u'0' + ora.hour() / 10), QChar(u'0' + ora.hour() % 10), QChar(u':'),
                        QChar(u'0' + ora.minute() / 10), QChar(u'0' + ora.minute() % 10)};
    return QString(c, 5);
}

Orologio& Orologio::sistema() {
    static OrologioSistema o;
    return o;
}

} // namespace korb
