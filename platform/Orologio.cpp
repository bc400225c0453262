#include "platform/Orologio.h"

#include <QElapsedTimer>

namespace korb {

namespace {
class OrologioSistema : public Orologio {
public:
    OrologioSistema() { avvio_.start(); }
    QDateTime adesso() const override { return QDateTime::currentDateTime(); }
    int64_t millisecondi() const override { return avvio_.elapsed(); }

private:
    QElapsedTimer avvio_;
};
} // namespace

Orologio& Orologio::sistema() {
    static OrologioSistema o;
    return o;
}

} // namespace korb
