/*
 * Chooses 254/255 when byte 254 survives a QByteArray, else the braces.
 */
#include "lines/CodiciFrame.h"

#include <QByteArray>

namespace korb {

CodiciFrame CodiciFrame::Scegli() {
    const QByteArray b(1, char(254));
    return uint8_t(b.at(0)) == 254 ? CodiciFrame{} : Graffe();
}

} // namespace korb
