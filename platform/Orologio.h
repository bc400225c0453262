#pragma once
// The time source of the system. Everything that stamps an event or measures an interval
// asks an Orologio, so tests can run on a fake clock tick by tick.
#include <QDateTime>
#include <cstdint>

namespace korb {

// The 13-character text of a local time and date, "hh:mm" + day + month + year, as every
// event carries it; written digit by digit (QDateTime's own formatting beyond years 1..9999
// and for an invalid time, which gives the empty text).
QByteArray TestoOraData(const QDateTime& quando);
// "hh:mm" of a time.
QString TestoOra(QTime ora);

class Orologio {
public:
    virtual ~Orologio() = default;
    virtual QDateTime adesso() const = 0;   // local wall-clock time
    virtual int64_t millisecondi() const = 0; // monotonic milliseconds
    // The current local time as TestoOraData gives it.
    virtual QByteArray testoAdesso() const = 0;

    static Orologio& sistema();             // the real clock
};

// A clock that moves only when told to.
class OrologioFinto : public Orologio {
public:
    explicit OrologioFinto(QDateTime inizio = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : ora_(std::move(inizio)) {}
    QDateTime adesso() const override { return ora_.addMSecs(ms_); }
    int64_t millisecondi() const override { return ms_; }
    QByteArray testoAdesso() const override { return TestoOraData(adesso()); }
    void avanza(int64_t ms) { ms_ += ms; }
    void imposta(const QDateTime& t) { ora_ = t; ms_ = 0; }

private:
    QDateTime ora_;
    int64_t ms_ = 0;
};

} // namespace korb
