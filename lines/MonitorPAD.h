#pragma once
// The PAD monitor: what the PAD lines write and read, shown to an engineer while the monitor
// window is open. MonitorPAD is the window as the lines see it (the lines' window target
// implements it); EcoPAD holds the echo rules and tells the monitor only while it is visible,
// so a hidden or missing monitor changes nothing of what the lines do.
//
//   written text     "SEND" box: the text itself in PAD states 3..9, else its bytes in hexadecimal
//   read bytes       input box: each byte appended, in hexadecimal inside a frame, else as itself
//   a delivery       "RECEIVE" box: "PAD:" + prompt or signal, or "ADI:" + the frame in
//                    hexadecimal; the input box is cleared
//   a tick           state box: the PAD state number
//   a call choice    call box: the CALL line; frame box: the frame to send next
//
// Hexadecimal is each byte's value in upper case without a leading zero, followed by a blank
// ("FE 30 1 "). Bytes shown as themselves are read as Latin-1.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace korb {

class MonitorPAD {
public:
    virtual ~MonitorPAD() = default;
    virtual bool Visibile() const = 0;
    virtual void ImpostaInviato(const QString& testo) = 0;     // debugout
    virtual void ImpostaRicevuto(const QString& testo) = 0;    // debugs
    // DebugInput: the text is appended; the box keeps at most LimiteIngresso characters, the
    // newest, so noise that never completes an item cannot grow it without end.
    virtual void AggiungiIngresso(const QString& testo) = 0;
    virtual void AzzeraIngresso() = 0;
    virtual void ImpostaStato(const QString& testo) = 0;       // debugstato
    virtual void ImpostaChiamata(const QString& testo) = 0;    // Text1
    virtual void ImpostaFrame(const QString& testo) = 0;       // Text2

    static constexpr int LimiteIngresso = 4096;
};

// "FE 30 1 ": every byte in hexadecimal, upper case, no leading zero, each followed by a blank.
QString EsadecimaleConSpazi(QByteArrayView byte);

class EcoPAD {
public:
    // The monitor told from now on; nullptr for none. Not owned.
    void ImpostaMonitor(MonitorPAD* monitor) { monitor_ = monitor; }
    MonitorPAD* Monitor() const { return monitor_; }
    bool Attivo() const { return monitor_ && monitor_->Visibile(); }

    // A text written to a PAD port by a line in PAD state `statoPAD`.
    void Scrittura(QByteArrayView testo, int16_t statoPAD);
    // A byte read; `inFrame` while a frame is being collected.
    void ByteLetto(uint8_t b, bool inFrame);
    // A prompt or service signal delivered.
    void TestoConsegnato(QByteArrayView testo);
    // A frame delivered.
    void FrameConsegnato(QByteArrayView frame);
    // The PAD state of the line served by a tick.
    void Stato(int16_t statoPAD);
    // The CALL line of a call choice, and the frame to be sent next.
    void Chiamata(QByteArrayView riga);
    void FrameDaInviare(QByteArrayView frame);

private:
    MonitorPAD* monitor_ = nullptr;
};

} // namespace korb
