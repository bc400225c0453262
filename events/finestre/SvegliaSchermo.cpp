#include "events/finestre/SvegliaSchermo.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace korb {

void SvegliaSchermo() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Sent without waiting for a reply: the main tick never blocks on the desktop.
    bus.send(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                            QStringLiteral("/org/freedesktop/ScreenSaver"),
                                            QStringLiteral("org.freedesktop.ScreenSaver"),
                                            QStringLiteral("SimulateUserActivity")));
}

} // namespace korb
