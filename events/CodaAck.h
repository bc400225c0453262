#pragma once
// The zone alarms waiting for an operator's acknowledgement and the acknowledgement of the one
// shown. Dispatch queues the whole event string of a zone or fire alarm (types 12 and 14) of a
// sensor that asks for it; the main tick opens the acknowledgement window while events wait
// and the window is not open; the window shows one event at a time (EventoCorrente, taken out
// of the queue while shown) and acknowledges it: a type-38 row in the events table with the
// acknowledged event's own time and date and EvAck = its type, and an "N" event string of type
// 38 whose auxiliary number is that type. An acknowledgement does not end the alarm: its row
// stays in the active-event lists until the panel restores it.
//
// The window is thin: it shows Etichette() and the indicator, and calls the routines below.
// Whoever wants to hear of a change of the indicator sets `cambiato`. Single thread.
#include "base/ServiziDiritti.h"
#include "platform/Coda.h"
#include "platform/Esito.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace korb {

class CodaEventi;
class ListePeriferiche;
class NomiEventi;
class ScrittoreEventi;
class TabellaChiavi;

// The reports archive, where a report on an acknowledged event is stored.
class ArchivioVerbali {
public:
    virtual ~ArchivioVerbali() = default;
    // Appends a report; an error when it could not be stored (the caller keeps the text).
    virtual Esito SaveVerbale(int16_t ServId, int16_t CodPeriferica, const QString& titolo1, const QString& titolo2,
                              const QString& testo, const QString& operatore) = 0;
    // Whether reports can be written at all: false while there is no reports archive, and
    // the acknowledgement window then offers none.
    virtual bool VerbaliDisponibili() const = 0;
};

// What the acknowledgement asks of the operators and the reports archive.
struct ServiziAck {
    const ServiziDiritti& diritti;   // the code of the operator logged in
    ArchivioVerbali& verbali;
};

class CodaAck {
public:
    CodaAck(const TabellaChiavi& chiavi, const ListePeriferiche& liste, const NomiEventi& nomi, CodaEventi& codaEventi,
            ScrittoreEventi* eventi, ServiziAck servizi);
    CodaAck(const CodaAck&) = delete;
    CodaAck& operator=(const CodaAck&) = delete;

    // The queue itself.
    void Aggiungi(const QByteArray& s) { coda_.Aggiungi(s); }
    QByteArray Pesca() { return coda_.Pesca(); }
    int Conta() const { return coda_.Conta(); }

    // -1 in the original while the window is loaded.
    bool AckAperto() const { return aperto_; }

    // The window's load: open, then the first waiting event is shown.
    void Apri();
    // The window is gone without an acknowledgement: the event shown goes back to the queue
    // so that it is met again.
    void Chiudi();

    // Takes the oldest waiting event and fills the labels.
    void SetCurrentAck();
    // The pending indicator: shown with the count of waiting events plus the one shown, or
    // hidden when none waits; only while the window is open.
    void UpdateLedAck();
    // The operator passes to the next event; the one shown goes to the tail of the queue.
    void IconeAck_Click();
    // Archives the acknowledgement of the event shown and queues its type-38 event. The error
    // when the row could not be stored now (the events database keeps it and stores it on a
    // later retry, but the operator must know it is not archived yet).
    Esito RegAcknoledge();
    // The acknowledge button: RegAcknoledge, then the window closes. Its result.
    Esito AckCommand_Click();
    // Stores a report on the event shown, titled with the first two labels; a failure is
    // logged.
    Esito SalvaVerbale(const QString& testo);
    // Whether a report can be written: there is a reports archive.
    bool VerbaliDisponibili() const { return servizi_.verbali.VerbaliDisponibili(); }

    struct Etichette {
        QString Label1, Label2, Label3, Label4;
        int16_t icona = -1;   // picture of the general set, -1 none chosen yet
    };
    const Etichette& etichette() const { return etichette_; }
    QByteArray EventoCorrente() const { return corrente_; }
    bool LedVisibile() const { return ledVisibile_; }
    int LedConta() const { return ledConta_; }

    std::function<void()> cambiato;

private:
    void notifica() {
        if (cambiato) cambiato();
    }

    const TabellaChiavi& chiavi_;
    const ListePeriferiche& liste_;
    const NomiEventi& nomi_;
    CodaEventi& codaEventi_;
    ScrittoreEventi* eventi_;
    ServiziAck servizi_;
    Coda coda_;
    QByteArray corrente_;
    Etichette etichette_;
    bool aperto_ = false;
    bool ledVisibile_ = false;
    int ledConta_ = 0;
};

} // namespace korb
