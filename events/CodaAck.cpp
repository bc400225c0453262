/*
 * Holds event strings in a queue until an operator acknowledges them, and shows one at a time.
 * Apri takes the first through SetCurrentAck, which decodes it into labels and icon; from there
 * the event is passed to the tail, put back by Chiudi or acknowledged by AckCommand_Click. The
 * string in corrente_ is the shared state: RegAcknoledge and SalvaVerbale decode it again, so they
 * must run while an event is shown.
 */
#include "events/CodaAck.h"

#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/RigaEvento.h"
#include "events/IndiciIcone.h"
#include "events/StringaEvento.h"
#include "events/ZonaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"

#include <QLocale>

namespace korb {

namespace {
constexpr int32_t ErroreIndice = 9;
}

// The references are kept as such, so the objects behind them must outlive this one. The pointer
// eventi may be null; RegAcknoledge then reports that the database is not open.
CodaAck::CodaAck(const TabellaChiavi& chiavi, const ListePeriferiche& liste, const NomiEventi& nomi,
                 CodaEventi& codaEventi, ScrittoreEventi* eventi, ServiziAck servizi)
    : chiavi_(chiavi), liste_(liste), nomi_(nomi), codaEventi_(codaEventi), eventi_(eventi), servizi_(servizi) {}

void CodaAck::Apri() {
    // Set before SetCurrentAck, because UpdateLedAck at its end does nothing while the window
    // counts as closed.
    aperto_ = true;
    SetCurrentAck();
}

void CodaAck::Chiudi() {
    // After AckCommand_Click the window already counts as closed, so a Chiudi that follows leaves
    // the queue as it is and the acknowledged event does not return.
    if (!aperto_) return;
    aperto_ = false;
    if (!corrente_.isEmpty()) coda_.Aggiungi(corrente_);
    corrente_.clear();
    ledVisibile_ = false;
    notifica();
}

void CodaAck::SetCurrentAck() {
    Passi p(QStringLiteral("SetCurrentAck"));
    const QByteArray s = coda_.Pesca();
    const CampiEvento c = LeggiCampiEvento(s);

    const Chiave* K = chiavi_.lista().valido(c.chiave) ? &chiavi_.lista()[c.chiave] : nullptr;
    const Periferica* P = K && liste_.ListaPerOnLine.valido(K->IdxPerOnLine) ? &liste_.ListaPerOnLine[K->IdxPerOnLine]
                                                                              : nullptr;
    // A missing key or panel is noted but does not stop the routine: the labels that can still be
    // filled are filled.
    if (!K || !P) p.errore(ErroreIndice);

    // Label1: the place.
    if (K) {
        if (c.slot != 0) {
            etichette_.Label1 = K->DescrPeriferica + QStringLiteral(" ");
            if (P && c.slot >= 1 && c.slot <= MaxSlot)
                etichette_.Label1 += P->Slot[size_t(c.slot)].Descrizione;
            else
                p.errore(ErroreIndice);
        } else {
            etichette_.Label1 = K->Descrizione;
        }
    }

    // Label2: time, date, event name and zone.
    const auto quando = LeggiOraeData(c.oraData);
    if (!quando) p.errore(ErroreIndice);
    QString l2 = quando ? quando->time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" ") +
                              QLocale::system().toString(quando->date(), QLocale::ShortFormat)
                        : QString(QLatin1Char(' '));
    l2 += QStringLiteral(" ") + nomi_.nome(c.tipoEvento);
    // For types 24 to 26 the auxiliary number names a remote-control output, shown with its
    // description. Their zone is not shown, even when the output number is out of range.
    if (c.tipoEvento >= 24 && c.tipoEvento <= 26) {
        if (c.ausiliario >= 1 && c.ausiliario <= NumTelecomandi) {
            l2 += QStringLiteral(" ") + QStringLiteral(" %1").arg(c.ausiliario) + QStringLiteral(" ");
            if (P)
                l2 += P->Telecomando[size_t(c.ausiliario)].Descrizione;
            else
                p.errore(ErroreIndice);
        }
    } else if (c.zona > 0) {
        l2 += QStringLiteral(" ") + QStringLiteral(" %1").arg(c.zona);
    }
    etichette_.Label2 = l2;

    // Label3 and Label4: the sensor's actions; kept when the zone has no record.
    if (P) {
        const EsitoSensore e = SensoreEvento(*P, c.slot, c.linea, c.modulo, c.zona);
        if (e.errore) p.errore(ErroreIndice);
        if (e.sensore) {
            etichette_.Label3 = e.sensore->Azione1;
            etichette_.Label4 = e.sensore->Azione2;
        }
    }

    // Stored before UpdateLedAck, whose notification may make a listener read EventoCorrente.
    corrente_ = s;
    // A type without a picture gives a negative index, and the icon of the event shown before
    // stays.
    if (const int16_t i = IndiceIconaTipoEvento(c.tipoEvento); i >= 0) etichette_.icona = i;
    UpdateLedAck();
}

void CodaAck::UpdateLedAck() {
    if (!aperto_) return;
    ledVisibile_ = coda_.Conta() > 0;
    // The event shown has left the queue, so it is added back: 3 waiting give 4. With none waiting
    // the count is 0, not 1.
    ledConta_ = ledVisibile_ ? coda_.Conta() + 1 : 0;
    notifica();
}

void CodaAck::IconeAck_Click() {
    // Goes back before the next one is taken, so when nothing else waits the same event is shown
    // again.
    coda_.Aggiungi(corrente_);
    SetCurrentAck();
}

// Builds the row first and decides afterwards whether it can be stored. A missing key or an
// unreadable time prevents the row; a missing on-line panel or a zone code too large for the row
// is noted, and the row is still written without that value.
Esito CodaAck::RegAcknoledge() {
    Passi p(QStringLiteral("RegAcknoledge"));
    const CampiEvento c = LeggiCampiEvento(corrente_);
    Esito esito;

    // The row carries the acknowledged event's own time and date.
    RigaEvento r;
    r.TipoEvento = 38;
    r.EvAck = c.tipoEvento;
    r.stato = 1;
    r.OperatoreEvento = QString::fromLatin1(servizi_.diritti.CodiceOperatore());
    const auto quando = LeggiOraeData(c.oraData);
    if (quando) {
        r.oraEvento = quando->time().toString(QStringLiteral("hh:mm"));
        r.dataEvento = quando->date();
    } else {
        p.errore(ErroreIndice);
    }
    // The row holds the zone code in 16 bits, while the type-38 event carries the decoded value in
    // full.
    if (c.codiceZona < INT16_MIN || c.codiceZona > INT16_MAX) {
        p.errore(ErroreIndice);
    } else {
        r.NumZona = int16_t(c.codiceZona);
    }
    const Chiave* K = chiavi_.lista().valido(c.chiave) ? &chiavi_.lista()[c.chiave] : nullptr;
    if (K) {
        r.CodPeriferica = K->CodPeriferica;
        r.NumSettore = K->Settore;
        if (liste_.ListaPerOnLine.valido(K->IdxPerOnLine))
            r.ServId = liste_.ListaPerOnLine[K->IdxPerOnLine].ServId;
        else
            p.errore(ErroreIndice);
    } else {
        p.errore(ErroreIndice);
    }

    if (!K || !quando) {
        esito = Esito::errore(ErroreIndice, QStringLiteral("the acknowledged event cannot be read"));
    } else if (!eventi_) {
        esito = Esito::errore(codici::DatabaseNonAperto, QStringLiteral("the events database is not open"));
        p.errore(esito);
    } else if (!eventi_->RegistraRiga(r)) {
        // The events database keeps the row and stores it on a later retry.
        esito = Esito::errore(codici::RecordBloccato, QStringLiteral("the acknowledgement is not archived yet"));
        p.errore(esito);
    }

    // The type-38 event goes out whatever became of the row.
    p.passo([&] { return codaEventi_.NuovoEvento(c.oraData, c.chiave, 38, c.codiceZona, c.tipoEvento); });
    return esito;
}

Esito CodaAck::AckCommand_Click() {
    const Esito e = RegAcknoledge();
    // The event leaves the window even when RegAcknoledge failed; the error goes back to the
    // caller.
    corrente_.clear();
    aperto_ = false;
    ledVisibile_ = false;
    notifica();
    return e;
}

// Reads the key from corrente_ and the titles from the labels, so it has to come before
// AckCommand_Click, which empties corrente_.
Esito CodaAck::SalvaVerbale(const QString& testo) {
    const CampiEvento c = LeggiCampiEvento(corrente_);
    const Chiave* K = chiavi_.lista().valido(c.chiave) ? &chiavi_.lista()[c.chiave] : nullptr;
    if (!K) {
        RegErrore(0, 0, ErroreIndice, QStringLiteral("SalvaVerbaleButton"));
        return Esito::errore(ErroreIndice, QStringLiteral("the event has no panel"));
    }
    // The ServId of the on-line panel is preferred; the key's own one serves when the key has no
    // valid on-line index.
    const int16_t ServId = liste_.ListaPerOnLine.valido(K->IdxPerOnLine) ? liste_.ListaPerOnLine[K->IdxPerOnLine].ServId
                                                                         : K->ServId;
    const Esito e = servizi_.verbali.SaveVerbale(ServId, K->CodPeriferica, etichette_.Label1, etichette_.Label2, testo,
                                                 QString::fromLatin1(servizi_.diritti.CodiceOperatore()));
    if (!e.ok()) RegErrore(0, 0, e.numero, QStringLiteral("SalvaVerbaleButton: %1").arg(e.descrizione));
    return e;
}

} // namespace korb
