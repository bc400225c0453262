#pragma once
// clsLinkDiretto, the direct-link component of DIR lines: one shared object (LinkDiretto)
// that exchanges records with the direct-link device on the line's serial port, in the
// framing of TramaSeriale.h. The device sends each record it has for the system as one
// 'R' frame; each command record given to InviaRecord leaves as one 'C' frame, unchanged.
//
// The object serves one device link at a time: ConfiguraLink names the serial port (and
// keeps the other values, shown in the diagnostic window), ApriLink opens it, ChiudiLink
// closes it. Configuring another port closes the one open before. Received records wait in
// order for RiceviStringa; bytes that do not make a frame are skipped with a log entry, one
// per kind of fault and minute, with a count. Every call returns at once.
#include "platform/RegistroLimitato.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>

class QWidget;

namespace korb {

class FinestraDebugLink;
class Impostazioni;
class LettoreTrameSeriali;
class PortaSeriale;

class clsLinkDiretto {
public:
    // Serial port n is the device of the setting PortaSeriale<n> (read when the port opens).
    explicit clsLinkDiretto(const Impostazioni& impostazioni);
    ~clsLinkDiretto();
    clsLinkDiretto(const clsLinkDiretto&) = delete;
    clsLinkDiretto& operator=(const clsLinkDiretto&) = delete;

    void ConfiguraLink(int16_t porta, int16_t servId, int16_t codPeriferica, int16_t sogliaEventi, int16_t tipo,
                       int16_t parametro10);
    // Opens the configured port; true (the caller's -1) when the link is open. `parametro7`
    // is kept and shown.
    bool ApriLink(int16_t parametro7);
    void ChiudiLink();
    // The next record received, "" when none.
    QByteArray RiceviStringa();
    // Sends one command record; refused with a log entry while the link is closed.
    void InviaRecord(const QByteArray& record);
    // True once the link is closed.
    bool ProntoChiusura() const;
    QWidget* MostraDebug();

    bool Aperto() const;

private:
    void leggiPorta();
    void annota(const QString& riga);

    std::unique_ptr<Impostazioni> impostazioni_;
    std::unique_ptr<PortaSeriale> porta_;
    std::unique_ptr<LettoreTrameSeriali> lettore_;
    std::deque<QByteArray> ricevuti_;
    QStringList traccia_;
    RegistroLimitato avvisi_;
    std::unique_ptr<FinestraDebugLink> finestra_;
    int16_t numeroPorta_ = 0, servId_ = 0, codPeriferica_ = 0, sogliaEventi_ = 0, tipo_ = 0, parametro10_ = 0,
            parametro7_ = 0;
    bool configurato_ = false;
    qint64 arrivati_ = 0, inviati_ = 0;
};

} // namespace korb
