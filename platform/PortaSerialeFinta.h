#pragma once
// The in-memory serial port of the tests and test peers: the test puts the bytes that "arrive"
// with `arriva` and takes what the code under test wrote with `prendiScritto`. It can be told
// to fail its openings, and it records every DTR setting, also those made while closed.
// It behaves as the real port does where the line code can tell: nothing is read or written
// while it is closed, and bytes that arrived stay waiting across a close.
#include "platform/PortaSeriale.h"

#include <QVector>
#include <utility>

namespace korb {

class PortaSerialeFinta : public PortaSeriale {
public:
    explicit PortaSerialeFinta(int numero = 1) : PortaSeriale(numero) {}

    QString dispositivo() const override { return QStringLiteral("finta:%1").arg(numero()); }

    Esito apri() override;
    void chiudi() override { aperta_ = false; }
    bool aperta() const override { return aperta_; }
    int byteInAttesa() override { return aperta_ ? int(ingresso_.size()) : 0; }
    int leggiByte() override;
    QByteArray leggiTutto() override;
    int64_t scartaIngresso() override;
    Esito scrivi(const QByteArray& dati) override;
    Esito impostaDTR(bool acceso) override;

    // Test side.
    void arriva(const QByteArray& dati) { ingresso_ += dati; }
    const QByteArray& scritto() const { return scritto_; }
    QByteArray prendiScritto() { return std::exchange(scritto_, {}); }
    // Every later opening fails with `e` until called again with a success.
    void falliscaApertura(Esito e = Esito::errore(codici::PortaNonDisponibile, QStringLiteral("fake port refuses to open"))) {
        erroreApertura_ = std::move(e);
    }
    const QVector<bool>& cambiDTR() const { return cambiDTR_; }
    int aperture() const { return aperture_; }   // successful openings

protected:
    Esito applicaParametri(const ParametriSeriale&) override { return {}; }

private:
    bool aperta_ = false;
    QByteArray ingresso_;
    QByteArray scritto_;
    Esito erroreApertura_;
    QVector<bool> cambiDTR_;
    int aperture_ = 0;
};

} // namespace korb
