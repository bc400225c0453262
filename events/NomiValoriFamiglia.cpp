/*
 * Turns the variable tail of decoded panel records into either a fixed-width analog report in a
 * queue or the description of a sensor that has none. A name is first written into the panel in
 * memory, then stored, stamped, copied to the total list and announced. A copy of the panel taken
 * beforehand undoes the change when a step before the stamp fails.
 */
#include "events/NomiValoriFamiglia.h"

#include "base/RegErrore.h"
#include "events/StringaEvento.h"
#include "lines/SuddivisioneRecord.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModifichePeriferiche.h"
#include "platform/Coda.h"
#include "platform/Log.h"
#include "platform/Numeri.h"

namespace korb {

QString NomeZonaDaCoda(QByteArrayView coda, bool* pulito) {
    QByteArray b = coda.toByteArray();
    bool cambiato = false;
    for (char& c : b)
        if (uint8_t(c) < 32 || uint8_t(c) == 127) {
            c = ' ';
            cambiato = true;
        }
    QString nome = QString::fromLatin1(b).trimmed();
    if (nome.size() > MassimoNomeZona) {
        // The cut can leave a blank at the end, hence the second trim: with a blank as the 50th
        // character, 49 remain. Trimming outer blanks alone does not clear pulito.
        nome = nome.left(MassimoNomeZona).trimmed();
        cambiato = true;
    }
    if (pulito) *pulito = !cambiato;
    return nome;
}

void NomiValoriFamiglia::ValoreAnalogico(int16_t chiave, const EventoTLV& r) {
    const QByteArray k = CifreFisse(chiave, 3), z = CifreFisse(r.zona, 5);
    // The report is read by position, so a part of another width would shift all that follows. Key
    // 7 and zone 12 give "007" and "00012"; with the 13 characters of time the tail starts at
    // character 22.
    if (k.isEmpty() || z.isEmpty() || r.oraData.size() != 13) {
        RegErrore(0, 0, 0, QStringLiteral("ValoreAnalogico: key %1, zone %2, time \"%3\" do not fit the report; dropped")
                               .arg(chiave).arg(r.zona).arg(Leggibile(r.oraData)));
        return;
    }
    c_.valori.Aggiungi(k + z + r.oraData + r.testoZona);
}

void NomiValoriFamiglia::NomeZona(int16_t chiave, const EventoTLV& r) {
    const Chiave* K = c_.chiavi.chiave(chiave);
    if (!K || !c_.liste.ListaPerOnLine.valido(K->IdxPerOnLine)) return;
    bool pulito = true;
    const QString nome = NomeZonaDaCoda(r.testoZona, &pulito);
    if (!pulito)
        RegErrore(0, 0, 0, QStringLiteral("NomeZona: key %1 zone %2: the panel's name \"%3\" had control characters or was "
                                          "over %4 characters, taken as \"%5\"")
                               .arg(chiave).arg(r.zona).arg(Leggibile(r.testoZona, 80)).arg(MassimoNomeZona).arg(nome));
    if (nome.isEmpty()) return;

    int16_t n = r.zona, slot = 0, linea = 0, modulo = 0;
    // n goes in as the zone code and comes out as the sensor number; the logs below use r.zona for
    // the full code.
    ScomponiCodiceZona(n, slot, linea, modulo);
    Periferica& P = c_.liste.ListaPerOnLine[K->IdxPerOnLine];
    if (slot < 1 || slot > P.NumSlot || slot > MaxSlot || n == 0) return;   // a plain zone, or no sensor
    if (linea > NumLineeSlot || (linea > 0 && (modulo < 1 || modulo > NumModuliLinea)) || (linea == 0 && n > NumSensoriDiretti))
        return;

    // P refers to the panel in the list itself, so edits show at once. The whole panel is copied
    // because NewSensoreAna may also grow a sensor list.
    const Periferica prima = P;
    Sensore* S = nullptr;
    if (linea > 0) {
        ModuloLinea& M = P.Slot[size_t(slot)].LineaSlot[size_t(linea)].ModuloLinea[size_t(modulo)];
        if (M.NumSensori < n) NewSensoreAna(n, P, slot, linea, modulo);
        // The list may still lack n after the attempt to grow it, so it is tested before S is
        // taken.
        if (!M.Sensori.valido(n)) {
            P = prima;
            return;
        }
        S = &M.Sensori[n];
    } else {
        S = &P.Slot[size_t(slot)].SensoriDiretti[size_t(n)];
    }
    if (!S->Descrizione.isEmpty()) {
        P = prima;   // a name that exists is never overwritten; nor is the list grown for it
        return;
    }
    if (S->NTipo == -1) S->NTipo = 1;
    S->Descrizione = nome;
    const int16_t modStore = linea > 0 ? modulo : int16_t(0);
    // After a failed store the description is empty again, so a later record of the same zone
    // tries anew.
    if (!c_.database.SaveSensore(P.ServId, P.CodPeriferica, n, slot, linea, modStore, *S)) {
        RegErrore(0, 0, 0, QStringLiteral("NomeZona: panel %1-%2 zone %3: the name \"%4\" could not be stored; not kept")
                               .arg(P.ServId).arg(P.CodPeriferica).arg(r.zona).arg(nome));
        P = prima;
        return;
    }
    // Copied because S points into P, which is handed to the calls that follow.
    const Sensore salvato = *S;
    const QString timbro = P.UltimaModifica;
    if (!c_.database.modifiche().SaveModificaPeriferica(P, true)) {
        RegErrore(0, 0, 0, QStringLiteral("NomeZona: panel %1-%2: the new change stamp could not be stored")
                               .arg(P.ServId).arg(P.CodPeriferica));
        // The sensor is already stored, so only the stamp goes back; the total list still receives
        // the name, with the old stamp.
        P.UltimaModifica = timbro;
    }
    UpdateSensoreListaTotale(c_.liste.ListaTotalePeriferiche, P.ServId, P.CodPeriferica, n, slot, linea, modulo, salvato,
                             P.UltimaModifica);
    if (c_.annunci.AnnunciModifiche()) c_.annunci.AnnunciaModifica(P);
}

} // namespace korb
