/*
 * Turns the records received on a line into changes of a key's event flags and entries in the
 * event register. Decodifica picks a reader by line kind; the reader splits the record, finds the
 * key and hands on either a letter with a code, to SmistaEvento, or status bytes, to
 * DecodificaStato. The status path works on shared members (ByteStato1 to ByteStato4, NumeroZona,
 * CodiceSubunita and the bit arrays), so a reader must fill them before it calls DecodificaStato.
 * The routines after that run in a fixed order, because later ones test flags that earlier ones
 * have just settled.
 */
#include "events/DecodificaEventi.h"

#include "events/ClassiEventi.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "base/StatoPostazione.h"
#include "events/FlagChiavi.h"
#include "events/LetturaStati.h"
#include "events/RegistroEventi.h"
#include "events/StatiChiavi.h"
#include "lines/AccessoLinee.h"
#include "lines/SuddivisioneRecord.h"
#include "lines/VistaLineeTipi.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Orologio.h"

namespace korb {

namespace {
// Value of CodiceSubunita that stands for a missing reply: LeggiStatoLinea then takes the subunit
// from NumeroZona, and DecodificaEvento21 counts the record towards event 21.
constexpr int16_t NessunaRisposta = 124;
// Lines whose panels report their own loss of contact: the link layer tells it at once.
bool PerditaDalCollegamento(TipoLinea tipo) {
    // The kinds are listed without a default, so a compiler can warn when a new one is not placed
    // here; the return below covers a value outside the enumeration.
    switch (tipo) {
    case TipoLinea::MON:
    case TipoLinea::TCP:
    case TipoLinea::TTV: return true;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::PAD:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TER:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: return false;
    }
    return false;
}
} // namespace

// The result can be null. NuovoEventoDaCodice, RipristinoDaCodice and DecodificaStato test it
// before they go on, and many of the status routines rely on that test.
StatoChiave* DecodificaEventi::K(int16_t k) { return c_.statiChiavi.stato(k); }

// Null when the key is unknown or its index does not point into ListaPerOnLine. Callers treat null
// as a panel of no special kind.
const Periferica* DecodificaEventi::Pannello(int16_t k) const {
    const Chiave* C = c_.chiavi.chiave(k);
    if (!C || !c_.liste.ListaPerOnLine.valido(C->IdxPerOnLine)) return nullptr;
    return &c_.liste.ListaPerOnLine[C->IdxPerOnLine];
}

QByteArray DecodificaEventi::oraCorrente() const { return c_.orologio.testoAdesso(); }

// Writes the log entry and nothing else; the reader must still return 0 itself.
void DecodificaEventi::scarta(int16_t linea, const QString& perche) const {
    RegErrore(0, 0, linea, QStringLiteral("AllarmeArrivato: line %1, record dropped: %2").arg(linea).arg(perche));
}

// A negative zone marks one that could not be read. It is reported and replaced by 0, so the event
// itself still goes through: -1 is logged as -1 and handled as zone 0.
int32_t DecodificaEventi::zonaLeggibile(int16_t linea, int32_t zona) {
    if (zona >= 0) return zona;
    zonaIlleggibile(linea, QString::number(zona));
    return 0;
}

void DecodificaEventi::zonaIlleggibile(int16_t linea, const QString& come) {
    avvisi_.Scrivi(QStringLiteral("AllarmeArrivato: line %1, zone unreadable").arg(linea),
                   QStringLiteral("AllarmeArrivato: line %1, zone %2 cannot be read, zone 0 used").arg(linea).arg(come));
}

// The filter answers -1 for an event that is to be taken. Some callers ask it before they test the
// flag, so it also sees events whose flag is already set.
bool DecodificaEventi::nuovo(QByteArrayView ora, int16_t k, int16_t tipo, int32_t zona) {
    return c_.filtro.FiltroDuplicati(ora, k, tipo, zona) == -1;
}

// ---- Routing and text records

void DecodificaEventi::Decodifica(int16_t linea, const QByteArray& record) {
    // The readers' return values are not used here. Kinds without an event reader of their own are
    // taken to carry status records.
    switch (c_.linee.TipoDiLinea(linea)) {
    case TipoLinea::PAD:
    case TipoLinea::TCP: LeggiEventoPAD(linea, record); break;
    case TipoLinea::MON: LeggiEventoMON(linea, record); break;
    case TipoLinea::TLV: LeggiEventoTLV(linea, record); break;
    case TipoLinea::DIR: LeggiEventoDIR(linea, record); break;
    case TipoLinea::TTV: LeggiEventoTTV(linea, record); break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::TER:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: LeggiStatoLinea(linea, record); break;
    }
}

void DecodificaEventi::RipristinaEsitiChiamata(int16_t chiave) { c_.flag.RipristinaEsitiChiamata(chiave); }

// Returns -1 once an event has been handed on, 0 when the record cannot be split or has no key.
// The fields are cleared first so that values of the previous record do not stay in them.
int16_t DecodificaEventi::LeggiEventoPAD(int16_t linea, QByteArrayView record) {
    ByteStato1 = CodiceSubunita = ByteStato4 = NumeroZona = 0;
    EventoCorto ev;
    if (!DecodificaEventoCorto(record, ev)) return 0;
    const int16_t k = c_.chiavi.GetKeyPAD(linea, ev.scheda, ev.subunit);
    if (k <= 0) {
        scarta(linea, QStringLiteral("no key for board %1 subunit %2").arg(ev.scheda).arg(ev.subunit));
        return 0;
    }
    SmistaEvento(ev.oraData, k, ev.lettera, ev.codice, zonaLeggibile(linea, ev.zona));
    return -1;
}

int16_t DecodificaEventi::LeggiEventoMON(int16_t linea, QByteArrayView record) {
    ByteStato1 = CodiceSubunita = ByteStato4 = NumeroZona = 0;
    EventoPAD ev;
    if (!DecodificaEventoPAD(record, ev)) return 0;
    CodiceSubunita = ev.subunit;
    // For these letters the key is looked up without regard to the subunit in the record.
    const bool tutte = ev.lettera == "H" || ev.lettera == "Q" || ev.lettera == "U";
    const int16_t k = c_.chiavi.GetKeyDaServPer(ev.ServId, ev.CodPeriferica, tutte ? QualsiasiSubunit : ev.subunit);
    const Chiave* C = k > 0 ? c_.chiavi.chiave(k) : nullptr;
    // The lookup goes by server and panel, not by line, so the key found may belong to another
    // line; such a record is dropped.
    if (!C || C->IdxSeriale != linea) {
        scarta(linea, QStringLiteral("no key of this line for server %1 panel %2").arg(ev.ServId).arg(ev.CodPeriferica));
        return 0;
    }
    // The outer letter chooses the layout of the text. The letter that SmistaEvento acts on is the
    // one found inside that text.
    if (ev.lettera == "P" || ev.lettera == "D") {
        const EventoLungo e = DecodificaEventoPerLunghezza(ev.testo);
        SmistaEvento(e.oraData, k, e.lettera, e.codice, zonaLeggibile(linea, e.zona));
        return -1;
    }
    if (ev.lettera == "H") {
        const EventoLungo e = DecodificaDataOra28(ev.testo, c_.orologio.adesso());
        SmistaEvento(e.oraData, k, e.lettera, e.codice, zonaLeggibile(linea, e.zona));
        return -1;
    }
    if (ev.lettera == "S") {
        const ValoreAnalogico v = DecodificaValoreAnalogicoHex(ev.testo);
        // The splitter counts its bytes from 0, the members from 1. CodiceSubunita keeps the
        // subunit set above, which DecodificaEvento21 and DecodificaEsitoChiamata read.
        ByteStato1 = v.ByteStato[0];
        ByteStato2 = v.ByteStato[1];
        ByteStato3 = v.ByteStato[2];
        ByteStato4 = v.ByteStato[3];   // the splitter keeps bits 0..3 only
        // A kind-2 panel's zone takes its hundreds from bits 4..7 of the fourth byte.
        NumeroZona = v.NumeroZona;
        if (const Periferica* P = Pannello(k); P && P->Tipo == 2) NumeroZona = v.zonaEstesa;
        DecodificaStato(v.oraData, k);
        return -1;
    }
    return 0;   // "Q", "U" and other letters: consumed
}

// Here the key need not be on the receiving line; it is enough that its own line is of kind DIR.
// The text is forwarded after the event has been handled, and a record dropped for want of a key
// is not forwarded.
int16_t DecodificaEventi::LeggiEventoDIR(int16_t linea, QByteArrayView record) {
    EventoPAD ev;
    if (!DecodificaEventoPAD(record, ev)) return 0;
    const int16_t k = c_.chiavi.GetKeyDaServPer(ev.ServId, ev.CodPeriferica, ev.subunit);
    const Chiave* C = k > 0 ? c_.chiavi.chiave(k) : nullptr;
    if (!C || c_.linee.TipoDiLinea(C->IdxSeriale) != TipoLinea::DIR) {
        scarta(linea, QStringLiteral("no key of a direct line for server %1 panel %2").arg(ev.ServId).arg(ev.CodPeriferica));
        return 0;
    }
    const EventoLungo e = DecodificaEventoPerLunghezza(ev.testo);
    SmistaEvento(e.oraData, k, e.lettera, e.codice, zonaLeggibile(linea, e.zona));
    c_.servizioLinee.InoltraRecord(ev.ServId, ev.CodPeriferica, ev.testo);
    return -1;
}

int16_t DecodificaEventi::LeggiEventoTLV(int16_t linea, QByteArrayView record) { return leggiTLV(linea, record, false); }
int16_t DecodificaEventi::LeggiEventoTTV(int16_t linea, QByteArrayView record) { return leggiTLV(linea, record, true); }

// Shared by two line kinds that differ in the record layout and in the key lookup: with ttv the
// key comes from line and panel, without it from server and panel.
int16_t DecodificaEventi::leggiTLV(int16_t linea, QByteArrayView record, bool ttv) {
    ByteStato1 = CodiceSubunita = ByteStato4 = NumeroZona = 0;
    EventoTLV ev;
    if (!DecodificaEventoTLV(record, ttv, c_.linee.ServIdProprio(), c_.orologio.adesso(), ev)) return 0;
    const int16_t k = ttv ? c_.chiavi.GetKeyPAD(linea, ev.CodPeriferica, QualsiasiSubunit)
                          : c_.chiavi.GetKeyDaServPer(ev.ServId, ev.CodPeriferica, QualsiasiSubunit);
    const Chiave* C = k > 0 ? c_.chiavi.chiave(k) : nullptr;
    if (!C || C->IdxSeriale != linea) {
        scarta(linea, QStringLiteral("no key of this line for panel %1").arg(ev.CodPeriferica));
        return 0;
    }
    // A measured value goes to the service as it is and touches no event flag; the result is 0
    // although the record was used.
    if (ev.lettera == "V") {
        c_.servizi.ValoreAnalogico(k, ev);
        return 0;
    }
    // The zone is written back into ev so that NomeZona below gets the same corrected number as
    // the event.
    ev.zona = int16_t(zonaLeggibile(linea, ev.zona));
    SmistaEvento(ev.oraData, k, ev.lettera, ev.codice, ev.zona);
    if (!ev.testoZona.isEmpty()) c_.servizi.NomeZona(k, ev);
    return -1;
}

int16_t DecodificaEventi::LeggiStatoLinea(int16_t linea, QByteArrayView record) {
    ByteStato1 = CodiceSubunita = ByteStato4 = NumeroZona = 0;
    CampiStato f;
    // Interface-bus lines queue binary status records in both frame modes.
    const bool esadecimale = c_.codici.ModoGraffe != 0 && c_.linee.TipoDiLinea(linea) != TipoLinea::SCH;
    const int16_t letto = esadecimale ? DecodificaAnalogicoDiretto(record, f) : DecodificaEventoEsteso(record, f);
    if (letto == 0) return 0;
    // The splitter's field names do not match their use here: f.subunit holds the first status
    // byte and f.indice the subunit code.
    ByteStato1 = f.subunit;
    CodiceSubunita = f.indice;
    ByteStato2 = f.byte1;
    ByteStato3 = f.byte2;
    ByteStato4 = f.byte3;
    NumeroZona = f.valore;
    // With a code above 200, or NessunaRisposta, the code field does not name a subunit and the
    // value field does. Code 202 with value 3 looks up subunit 3, and DecodificaEsitoChiamata
    // later turns 202 into outcome 53.
    const int16_t sub = (CodiceSubunita > 200 || CodiceSubunita == NessunaRisposta) ? NumeroZona : CodiceSubunita;
    const int16_t k = c_.chiavi.GetKeyPAD(linea, f.scheda, sub);
    if (k <= 0) {
        scarta(linea, QStringLiteral("no key for board %1 subunit %2").arg(f.scheda).arg(sub));
        return 0;
    }
    // The two bytes are logged as received, and the record is still decoded. The flag presupposes
    // a record of at least 14 bytes, since sliced needs its range inside the view.
    if (f.zonaIlleggibile) zonaIlleggibile(linea, QString::fromLatin1(record.sliced(12, 2).toByteArray()));
    // The extended value comes in only now: the panel kind is known through the key, and the key
    // lookup above needs the plain value.
    if (const Periferica* P = Pannello(k); P && P->Tipo == 2) NumeroZona = f.valoreEsteso;
    // These records are stamped with the current time, while the "S" records of LeggiEventoMON
    // bring their own.
    DecodificaStato(oraCorrente(), k);
    return -1;
}

// Letter "X" leaves the call outcomes and event 21 alone. Any other letter first clears them, even
// one that brings neither an event nor a reset.
void DecodificaEventi::SmistaEvento(QByteArrayView ora, int16_t k, QByteArrayView lettera, int16_t codice, int32_t zona) {
    if (lettera == "X") {
        NuovoEventoDaCodice(ora, k, codice, zona);
        return;
    }
    c_.flag.RipristinaEsitiChiamata(k);
    // Code 21 is left out because clearing the flag here would make a repeated event 21 look new
    // to NuovoEventoDaCodice and register it again.
    if (codice != 21) c_.flag.ResetEvento21(k);
    if (lettera == "E" || lettera == "P") NuovoEventoDaCodice(ora, k, codice, zona);
    else if (lettera == "R") RipristinoDaCodice(ora, k, codice, zona);
}

namespace {
// On panels of these kinds code 39 leaves event 10 standing. Without a panel the answer is false,
// so event 10 is cleared.
bool Modulare(const Periferica* P) { return P && (P->Tipo == 3 || P->Tipo == 5 || P->Tipo == 6); }
} // namespace

// A code whose case tests its flag is acted on once and then ignored until the flag is reset.
// Codes 10 to 14, 16 and 50 have no such test and are registered at each arrival, 10, 11, 12 and
// 14 subject to the zone filter. Codes 1, 2, 3 and 27 set their flag without a register entry from
// here.
void DecodificaEventi::NuovoEventoDaCodice(QByteArrayView ora, int16_t k, int16_t codice, int32_t zona) {
    StatoChiave* C = K(k);
    if (!C) return;
    FlagChiavi& f = c_.flag;
    auto reg = [&](int16_t t, int32_t z) { c_.registro.RegEvento(ora, k, t, z); };
    // Codes whose zone is an output or input number 1..5.
    if (codice == 24 || codice == 25 || codice == 27 || codice == 28) {
        // Zero is dropped silently, other numbers outside the range with a log entry. The number
        // indexes the arrays of the cases below, so nothing outside 1..5 may get past this point.
        if (zona == 0) return;
        if (zona < 1 || zona > 5) {
            RegErrore(0, 0, codice, QStringLiteral("NuovoEventoDaCodice: code %1 with number %2 outside 1..5").arg(codice).arg(zona));
            return;
        }
    }
    // Only codes 24, 25, 27 and 28 use n, and they have passed the range check, so the narrowing
    // loses nothing there.
    const auto n = int16_t(zona);
    // Zone events: the walk test and the disabled zones apply to text records as well.
    if ((codice == 3 || codice == 10 || codice == 11 || codice == 12 || codice == 14) &&
        c_.filtro.FiltroZonaTesto(ora, k, codice, zona) == 0)
        return;
    switch (codice) {
    // Events 1 and 2 exclude each other, so the opposite one is reset before this one is set.
    case 1: if (!C->Evento1) { f.ResetEvento2(k); f.SetEvento1(ora, k); } break;
    case 2: if (!C->Evento2) { f.ResetEvento1(k); f.SetEvento2(ora, k); } break;
    case 3: f.SetEvento3(ora, k, zona); break;
    case 4:
        // Events 4 to 7 exclude one another: setting one resets the other three. During a
        // simulation event 4 also clears the alarm and events 11 and 10 beforehand.
        if (C->Evento4) break;
        if (c_.stato.SimulazioneAttiva) { f.ResetAllarme(k); f.ResetEvento11(k); f.ResetEvento10(k); }
        f.SetEvento4(ora, k); f.ResetEvento5(k); f.ResetEvento7(k); f.ResetEvento6(k); reg(4, 0);
        break;
    case 5: if (!C->Evento5) { f.SetEvento5(ora, k); f.ResetEvento4(k); f.ResetEvento7(k); f.ResetEvento6(k); reg(5, 0); } break;
    case 6: if (!C->Evento6) { f.SetEvento6(ora, k); f.ResetEvento5(k); f.ResetEvento7(k); f.ResetEvento4(k); reg(6, 0); } break;
    case 7: if (!C->Evento7) { f.SetEvento7(ora, k); f.ResetEvento5(k); f.ResetEvento4(k); f.ResetEvento6(k); reg(7, 0); } break;
    case 8: if (!C->Evento8) { f.SetEvento8(ora, k); reg(8, 0); } break;
    case 9: if (!C->Evento9) { f.SetEvento9(ora, k); reg(9, 0); } break;
    case 10: f.SetEvento10(ora, k, zona); reg(10, zona); break;
    case 11: f.SetEvento11(ora, k, zona); reg(11, zona); break;
    case 12: f.SetEvento12(ora, k, zona); reg(12, zona); break;
    case 13: f.SetEvento13(ora, k); reg(13, 0); break;
    case 14: f.SetEvento14(ora, k, zona); reg(14, zona); break;
    case 15: if (!C->Evento15) { f.SetEvento15(ora, k); reg(15, 0); } break;
    case 16: f.SetEvento16(ora, k); reg(16, 0); break;
    case 17: if (!C->Evento17) { f.SetEvento17(ora, k); reg(17, 0); } break;
    case 18: if (!C->Evento18) { f.SetEvento18(ora, k); reg(18, 0); } break;
    case 19: if (!C->Evento19) { f.SetEvento19(ora, k); reg(19, 0); } break;
    case 20: if (!C->Evento20) { f.ResetInserita(k); f.SetEvento20(ora, k); reg(20, 0); } break;
    case 21: if (!C->Evento21) { f.SetEvento21(ora, k); reg(21, 0); } break;
    case 22: if (!C->Evento22) { f.SetEvento22(ora, k); reg(22, 0); } break;
    case 23: if (!C->Evento23) { f.SetEvento23(ora, k); reg(23, 0); } break;
    case 24: if (!C->Evento24[size_t(n)]) { f.SetEvento24(ora, k, n); reg(24, n); } break;
    // Code 25 ends what code 24 began and has no flag of its own: after 24 with output 3, a 25
    // with output 3 clears Evento24[3], and a second one does nothing.
    case 25: if (C->Evento24[size_t(n)]) { f.ResetEvento24(k, n); reg(25, n); } break;
    case 27: if (!C->Ausiliario27[size_t(n)]) f.SetEvento27(ora, k, n); break;
    // The register gets the input's zone number, 140 + n, so input 2 is entered as 142.
    case 28: if (!C->Ausiliario28[size_t(n)]) { f.SetEvento28(ora, k, n); reg(28, n + 140); } break;
    case 39:
        if (C->Evento39) break;
        f.ResetMemoriaAllarme(k); f.ResetEvento12(k); f.ResetEvento11(k); f.ResetEvento40(k); f.ResetEvento18(k);
        f.ResetEvento14(k); f.ResetEvento9(k);
        if (!Modulare(Pannello(k))) f.ResetEvento10(k);
        f.SetEvento39(ora, k); f.SetGuasto(k); reg(39, 0);
        break;
    case 40: if (!C->Evento40) { f.SetEvento40(ora, k); f.SetGuasto(k); reg(40, 0); } break;
    case 42: if (!C->Evento42) { f.SetEvento42(ora, k); reg(42, 0); } break;
    case 50: f.SetEvento50(ora, k, zona); reg(50, zona); break;
    case 51: case 52: case 53: case 54: case 55:
        // While GuastoPAD is set, call outcomes are ignored, as in DecodificaEsitoChiamata.
        if (!C->GuastoPAD) { f.SetEsitoChiamata(ora, k, codice); reg(codice, 0); }
        break;
    default: break;
    }
}

// Resets clear flags and, apart from code 25, write no register entry from here. Codes without a
// case, such as 24, 27 and 28, change nothing.
void DecodificaEventi::RipristinoDaCodice(QByteArrayView ora, int16_t k, int16_t codice, int32_t zona) {
    StatoChiave* C = K(k);
    if (!C) return;
    FlagChiavi& f = c_.flag;
    switch (codice) {
    case 1: f.ResetEvento1(k); break;
    case 2: f.ResetEvento2(k); break;
    case 3: f.ResetEvento3(k); break;
    case 4: f.ResetEvento4(k); break;
    case 5: f.ResetEvento5(k); break;
    case 6: f.ResetEvento6(k); break;
    case 7: f.ResetEvento7(k); break;
    case 8: f.ResetEvento8(k); break;
    case 9: f.ResetEvento9(k); break;
    case 10: f.ResetEvento10(k); break;
    case 11: f.ResetEvento11(k); break;
    case 12: f.ResetEvento12(k); break;
    case 13: case 16: f.ResetMemoriaAllarme(k); break;
    case 14: f.ResetEvento14(k); break;
    case 15: f.ResetEvento15(k); break;
    case 17: f.ResetEvento17(k); break;
    case 18: f.ResetEvento18(k); break;
    case 19: f.ResetEvento19(k); break;
    case 20: f.ResetEvento20(k); break;
    case 21: f.ResetEvento21(k); break;
    case 22: f.ResetEvento22(k); break;
    case 23: f.ResetEvento23(k); break;
    case 25:
        // Same effect as code 25 in NuovoEventoDaCodice, with the same range rule, since the
        // number indexes Evento24.
        if (zona == 0) break;
        if (zona < 1 || zona > 5) {
            RegErrore(0, 0, codice, QStringLiteral("RipristinoDaCodice: code 25 with output %1 outside 1..5").arg(zona));
            break;
        }
        if (C->Evento24[size_t(zona)]) {
            f.ResetEvento24(k, int16_t(zona));
            c_.registro.RegEvento(ora, k, 25, zona);
        }
        break;
    case 39:
        f.ResetMemoriaAllarme(k); f.ResetEvento12(k); f.ResetEvento11(k); f.ResetEvento40(k); f.ResetEvento18(k);
        f.ResetEvento14(k); f.ResetEvento9(k);
        if (!Modulare(Pannello(k))) f.ResetEvento10(k);
        f.ResetEvento39(k);
        break;
    case 40: f.ResetEvento40(k); break;
    case 42: f.ResetEvento42(k); break;
    case 51: case 52: case 53: case 54: case 55: f.RipristinaEsitiChiamata(k); break;
    default: break;
    }
}

// ---- Status decoding

void DecodificaEventi::Solleva(QByteArrayView ora, int16_t k, int16_t tipo) {
    // The flag is set first and the event registered afterwards. There is no test for a flag
    // already set, so the caller must make it where a repeat should not be registered. A type
    // without a case returns before the register.
    FlagChiavi& f = c_.flag;
    switch (tipo) {
    case 8: f.SetEvento8(ora, k); break;
    case 9: f.SetEvento9(ora, k); break;
    case 13: f.SetEvento13(ora, k); break;
    case 15: f.SetEvento15(ora, k); break;
    case 16: f.SetEvento16(ora, k); break;
    case 17: f.SetEvento17(ora, k); break;
    case 18: f.SetEvento18(ora, k); break;
    case 19: f.SetEvento19(ora, k); break;
    case 21: f.SetEvento21(ora, k); break;
    case 22: f.SetEvento22(ora, k); break;
    case 23: f.SetEvento23(ora, k); break;
    default: return;
    }
    c_.registro.RegEvento(ora, k, tipo, 0);
}

// Counterpart of Solleva for events with a zone, which it takes from NumeroZona; the zone must
// therefore belong to the status being decoded.
void DecodificaEventi::SollevaZona(QByteArrayView ora, int16_t k, int16_t tipo) {
    FlagChiavi& f = c_.flag;
    switch (tipo) {
    case 11: f.SetEvento11(ora, k, NumeroZona); break;
    case 12: f.SetEvento12(ora, k, NumeroZona); break;
    case 14: f.SetEvento14(ora, k, NumeroZona); break;
    default: return;
    }
    c_.registro.RegEvento(ora, k, tipo, NumeroZona);
}

void DecodificaEventi::DecodificaStato(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    if (!C) return;
    // Index 1 is the lowest bit and index 0 stays unused: byte 8 sets bit 4 alone, byte 28 sets
    // bits 3, 4 and 5.
    auto riempi = [](std::array<int16_t, 9>& bit, int16_t byte) {
        for (int i = 1; i <= 8; ++i) bit[size_t(i)] = (byte >> (i - 1)) & 1;
    };
    riempi(BitStato1, ByteStato1);
    if (const Periferica* P = Pannello(k); P && P->Tipo == 4) {
        // For kind 4 only the first byte counts; the rest gets fixed values. Byte 8 sets b2(4),
        // which keeps event 18 off; byte 28 sets b3(3) and b3(4), which bar the zone events, and
        // b3(5), which gives event 1 when the key is not Inserita. This must stand before bytes 2
        // and 3 are spread into bits, and after byte 1, whose bit 3 is cleared so that event 23 is
        // not raised.
        NumeroZona = 0;
        ByteStato4 = 0;
        ByteStato2 = 8;
        ByteStato3 = 28;
        BitStato1[3] = 0;
    }
    riempi(BitStato3, ByteStato3);
    riempi(BitStato2, ByteStato2);
    // The snapshot joins the four bytes and the zone as four digits, 7 as "0007"; a difference in
    // any of them makes the status a change. CodiceSubunita is not part of it, which is why both
    // paths begin with event 21 and the call outcome.
    QByteArray stato;
    stato += char(ByteStato1);
    stato += QByteArray::number(NumeroZona).rightJustified(4, '0');
    stato += char(ByteStato4);
    stato += char(ByteStato3);
    stato += char(ByteStato2);
    if (stato != C->UltimoStato2) DecodificaCambio(ora, k);
    else DecodificaRipetuto(ora, k);
    // Stored after decoding, so until then UltimoStato2 holds the previous status; the state is
    // fetched again because the decoding ran in between.
    if ((C = K(k))) C->UltimoStato2 = stato;
}

// True when the rest of the status must not be evaluated: replies are missing, or event 21 or
// GuastoPAD stands. It is also true without a state, so code after this test may use K(k)
// directly.
bool DecodificaEventi::fermaNoRisposta(int16_t k) {
    const StatoChiave* C = K(k);
    return !C || C->ContaNoRisposta != 0 || C->Evento21 != 0 || C->GuastoPAD != 0;
}

// Ends a standing event 3 at the third status that no longer supports it: the count goes 1, 2, 3,
// and 3 passes the test. DecodificaEvento3 puts the count back to 0.
void DecodificaEventi::RegolaZonaAperta(int16_t k) {
    StatoChiave* C = K(k);
    if (!C || !C->Evento3) return;
    if (++C->Ripetuti3 > 2) {
        C->Ripetuti3 = 0;
        C->Evento3 = 0;
        c_.flag.RipristinoEvento(k, 3);
    }
}

void DecodificaEventi::DecodificaCambio(QByteArrayView ora, int16_t k) {
    // The order matters. Event 21 and the call outcome decide whether the bytes count at all, and
    // event 17, pending or standing, holds back the rest. DecodificaInserimento comes before the
    // routines that test Inserita, and event 1 before event 2, which requires event 1 to be off.
    DecodificaEvento21(ora, k);
    DecodificaEsitoChiamata(ora, k);
    if (fermaNoRisposta(k)) return;
    DecodificaEvento17(ora, k);
    if (K(k)->Ripetuti17 != 0 || K(k)->Evento17 != 0) return;
    DecodificaInserimento(ora, k);
    DecodificaEvento1(ora, k);
    DecodificaEvento2(ora, k);
    DecodificaEvento9(ora, k);
    DecodificaEvento18(ora, k);
    DecodificaEvento8(ora, k);
    DecodificaEvento10(ora, k);
    DecodificaEvento15(ora, k);
    DecodificaEvento19(ora, k);
    DecodificaEvento22(ora, k);
    DecodificaEvento23(ora, k);
    // With either bit set no zone event is decoded, and an event 3 still standing is counted out
    // instead.
    if (b3(3) || b3(4)) RegolaZonaAperta(k);
    else {
        DecodificaEvento11(ora, k);
        DecodificaEvento12(ora, k);
        DecodificaEvento13(ora, k);
        DecodificaEvento14(ora, k);
        DecodificaEvento3(ora, k);
    }
    for (int16_t n = 1; n <= 5; ++n) DecodificaAusiliario(ora, n, k);
    // Reached only after a full evaluation; the early returns leave the mark standing, so the next
    // status that is evaluated still counts as the first for events 10 and 12.
    K(k)->PrimoStato = 0;
}

void DecodificaEventi::DecodificaRipetuto(QByteArrayView ora, int16_t k) {
    // Runs from 1 to 50 and round again, as 50 % 50 + 1 is 1. It is one counter for the repeats of
    // whatever key arrives, and event 3 is tried below when it stands at 2.
    ContaRipetizioni = int16_t(ContaRipetizioni % 50 + 1);
    DecodificaEvento21(ora, k);
    DecodificaEsitoChiamata(ora, k);
    if (fermaNoRisposta(k)) return;
    // Once event 17 is pending or standing, repeats serve it alone, to confirm it or count it out.
    // Its count starts in DecodificaCambio.
    if (K(k)->Ripetuti17 > 0 || K(k)->Evento17 != 0) {
        DecodificaEvento17(ora, k);
        return;
    }
    if (ByteStato4 == 0) {
        DecodificaInserimento(ora, k);
        DecodificaEvento1(ora, k);
        DecodificaEvento2(ora, k);
    }
    // Events 9, 18 and 10 count statuses and so need the repeats too. Events 8, 15, 19, 22 and 23
    // and zone events 11, 12 and 14 are left to DecodificaCambio.
    DecodificaEvento9(ora, k);
    DecodificaEvento18(ora, k);
    DecodificaEvento10(ora, k);
    if (b3(3) || b3(4)) RegolaZonaAperta(k);
    else {
        if (ByteStato4 == 0) DecodificaEvento13(ora, k);
        if (ContaRipetizioni == 2) DecodificaEvento3(ora, k);
    }
    if (ByteStato4 == 0)
        for (int16_t n = 1; n <= 5; ++n) DecodificaAusiliario(ora, n, k);
    K(k)->PrimoStato = 0;
}

void DecodificaEventi::DecodificaEvento21(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    const int16_t linea = c_.chiavi.chiave(k)->IdxSeriale;
    if (CodiceSubunita != NessunaRisposta) {
        // The line service is told once per gap: false at the first missing reply, true at the
        // first reply after it.
        if (C->ContaNoRisposta > 0) c_.servizioLinee.RispostaPannello(linea, true);
        C->ContaNoRisposta = 0;
        c_.flag.ResetEvento21(k);
        return;
    }
    if (C->Evento21) return;
    if (PerditaDalCollegamento(c_.linee.TipoDiLinea(linea))) {
        Solleva(ora, k, 21);
        return;
    }
    if (C->ContaNoRisposta == 0) c_.servizioLinee.RispostaPannello(linea, false);
    // The count stops at its maximum instead of wrapping to a negative number.
    if (C->ContaNoRisposta < INT16_MAX) ++C->ContaNoRisposta;
    // The next real status will count as a first one, so events 10 and 12 are taken up again after
    // the silence.
    C->PrimoStato = -1;
    // Parameter 4 is the number of missing replies in a row that raises event 21; with 0 it is
    // raised at the fifteenth.
    int32_t limite = c_.cfg.Parametri.valore(4);
    if (limite == 0) limite = 15;
    if (C->ContaNoRisposta >= limite) Solleva(ora, k, 21);
}

void DecodificaEventi::DecodificaEsitoChiamata(QByteArrayView ora, int16_t k) {
    if (CodiceSubunita <= 200) {
        c_.flag.RipristinaEsitiChiamata(k);
        return;
    }
    if (K(k)->GuastoPAD) return;
    // Codes 201 to 204 become outcomes 52 to 55 (201 - 149 = 52), any other code above 200 becomes
    // 51.
    const int16_t t = CodiceSubunita >= 201 && CodiceSubunita <= 204 ? int16_t(CodiceSubunita - 149) : int16_t(51);
    c_.flag.SetEsitoChiamata(ora, k, t);
    c_.registro.RegEvento(ora, k, t, 0);
}

void DecodificaEventi::DecodificaEvento17(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    // The event needs a count above 1 from earlier statuses, so a single one with the bit set does
    // not raise it. The count goes on growing while the bit stays and is worked off one per status
    // once it is gone: a count of 5 takes five statuses to clear.
    if (b2(7)) {
        if (!C->Evento17 && C->Ripetuti17 > 1) Solleva(ora, k, 17);
        c_.flag.IncrRipetutiSettori(k, 17);
        return;
    }
    if (C->Evento17) {
        --C->Ripetuti17;
        if (C->Ripetuti17 <= 0) {
            c_.flag.ResetEvento17(k);
            if ((C = K(k))) C->Ripetuti17 = 0;
        }
    }
}

// Derives which of events 4 to 7 the bits show and switches to it after enough confirmations.
// b2(8) separates 6 and 7 from 4 and 5, and b2(3) wins over b3(8): with b2(8), b2(3) and b3(8) all
// set the type is 6. With neither b2(3) nor b3(8) the type is 0, which leads towards event 20.
void DecodificaEventi::DecodificaInserimento(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    FlagChiavi& f = c_.flag;
    int tipo = 0;
    if (!b2(8) && b2(3)) tipo = 4;
    else if (!b2(8) && b3(8)) tipo = 5;
    else if (b2(8) && b2(3)) tipo = 6;
    else if (b2(8) && b3(8)) tipo = 7;
    // In these cases the type is taken at once, without waiting for confirmations.
    const bool subito = ByteStato4 == 2 || ByteStato4 == 3 || ByteStato4 == 5 || c_.servizioLinee.PresenzaPAD();
    const int32_t conferme = c_.cfg.Parametri.valore(10);
    // Indexed by type. The first four entries are null and must not be followed; the loops run
    // from 4 to 7.
    int16_t* contatori[8] = {nullptr, nullptr, nullptr, nullptr, &C->Conferma4, &C->Conferma5, &C->Conferma6, &C->Conferma7};
    if (tipo != 0) {
        const int16_t flagTipo[8] = {0, 0, 0, 0, C->Evento4, C->Evento5, C->Evento6, C->Evento7};
        // A status of one type breaks the run of the others, so confirmations must come without
        // another type in between.
        for (int t = 4; t <= 7; ++t)
            if (t != tipo) *contatori[t] = 0;
        C->Conferma20 = 0;
        int16_t& conta = *contatori[tipo];
        if (flagTipo[tipo]) {
            conta = 0;
            return;
        }
        // Statuses that are not StatoSemplice neither add to the run nor break it. With parameter
        // 10 at 3, the third simple status gets past the next test.
        if (StatoSemplice() && conta < INT16_MAX) ++conta;
        if (!subito && conta < conferme) return;
        switch (tipo) {
        case 4: f.SetEvento4(ora, k); f.ResetEvento5(k); f.ResetEvento7(k); f.ResetEvento6(k); break;
        case 5: f.SetEvento5(ora, k); f.ResetEvento4(k); f.ResetEvento7(k); f.ResetEvento6(k); break;
        case 6: f.SetEvento6(ora, k); f.ResetEvento5(k); f.ResetEvento7(k); f.ResetEvento4(k); break;
        case 7: f.SetEvento7(ora, k); f.ResetEvento5(k); f.ResetEvento4(k); f.ResetEvento6(k); break;
        }
        c_.registro.RegEvento(ora, k, int16_t(tipo), 0);
        return;
    }
    for (int t = 4; t <= 7; ++t) *contatori[t] = 0;
    if (ByteStato4 == 1) {
        f.ResetEvento19(k);
        c_.statiChiavi.FineAttesa(k, 20);
        if (C->Evento13) f.ResetAllarme(k);
    }
    if (C->Inserita) {
        if (StatoSemplice() && C->Conferma20 < INT16_MAX) ++C->Conferma20;
        // Returning here keeps Conferma20, so the run goes on with the next status. ByteStato4 of
        // 1 or PresenzaPAD makes the change immediate.
        if (!(C->Conferma20 >= conferme || ByteStato4 == 1 || c_.servizioLinee.PresenzaPAD())) return;
        f.ResetInserita(k);
        f.SetEvento20(ora, k);
        c_.registro.RegEvento(ora, k, 20, 0);
    }
    C->Conferma20 = 0;
}

void DecodificaEventi::DecodificaEvento1(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    if (b3(5) && !C->Inserita) {
        if (!C->Evento1) c_.flag.SetEvento1(ora, k);
        c_.statiChiavi.FineAttesa(k, 20);
    } else c_.flag.ResetEvento1(k);
}

void DecodificaEventi::DecodificaEvento2(QByteArrayView ora, int16_t k) {
    // Relies on DecodificaInserimento and DecodificaEvento1 having run for this same status. The
    // waits are ended whenever the conditions hold, also when event 2 is already set.
    StatoChiave* C = K(k);
    if (StatoSemplice() && ByteStato4 == 0 && !C->Inserita && !C->Evento1 && !korb::IsStatoPendente(*C)) {
        if (!C->Evento2) c_.flag.SetEvento2(ora, k);
        c_.statiChiavi.FineAttese(k);
    } else c_.flag.ResetEvento2(k);
}

// With a threshold of 0 the event follows b3(7) directly. Otherwise the bit is counted, and a
// status without it neither clears the event nor resets the count here.
void DecodificaEventi::DecodificaEvento9(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    const int32_t soglia = c_.stato.SogliaEventi;
    if (soglia == 0) {
        if (b3(7)) {
            if (nuovo(ora, k, 9, 1) && !C->Evento9) Solleva(ora, k, 9);
        } else c_.flag.ResetEvento9(k);
        return;
    }
    if (!b3(7)) return;
    c_.flag.IncrRipetutiSettori(k, 9);
    // The count passes once it exceeds the threshold, or at 21 at the latest: a threshold of 30
    // still gives way at 21. While the event stands, only the limit of 20 applies, after which
    // counting starts again from 0.
    if (C->Ripetuti9 > 20 || (C->Ripetuti9 > soglia && !C->Evento9)) {
        if (nuovo(ora, k, 9, 1) && !C->Evento9) Solleva(ora, k, 9);
        if ((C = K(k))) C->Ripetuti9 = 0;
    }
}

// Works like event 9 with the bit reversed, b2(4) clear being the condition, and without the upper
// limit of 20.
void DecodificaEventi::DecodificaEvento18(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    const int32_t soglia = c_.stato.SogliaEventi;
    if (soglia == 0) {
        if (b2(4)) c_.flag.ResetEvento18(k);
        else if (nuovo(ora, k, 18, 1) && !C->Evento18) Solleva(ora, k, 18);
        return;
    }
    if (b2(4)) return;
    c_.flag.IncrRipetutiSettori(k, 18);
    if (C->Ripetuti18 > soglia) {
        if (nuovo(ora, k, 18, 1) && !C->Evento18) Solleva(ora, k, 18);
        if ((C = K(k))) C->Ripetuti18 = 0;
    }
}

void DecodificaEventi::DecodificaEvento8(QByteArrayView ora, int16_t k) {
    // Raising needs ByteStato4 of 1 as well as the bit, while clearing needs only the bit to be
    // off.
    if (!b2(6)) c_.flag.ResetEvento8(k);
    else if (!K(k)->Evento8 && ByteStato4 == 1) Solleva(ora, k, 8);
}

void DecodificaEventi::DecodificaEvento10(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    // A standing event 10 is cleared at the third status without the bit; the first two return
    // early. It is cleared at once if event 20 stands and ByteStato4 is 1 or this is the first
    // status.
    if (!b2(5)) {
        if (C->Evento10 && !(C->Evento20 && (ByteStato4 == 1 || C->PrimoStato))) {
            if (++C->ContaRipristino10 < 3) return;
        }
        c_.flag.ResetEvento10(k);
        return;
    }
    C->ContaRipristino10 = 0;
    // The alarm conditions here are those under which DecodificaEvento13 raises event 13, so event
    // 10 is not set anew.
    if (!b2(1) && ByteStato4 == 1 && C->Allarme && !C->Inserita && C->MemoriaAllarme) return;
    if (ByteStato4 == 1) {
        if (nuovo(ora, k, 10, NumeroZona)) {
            if (C->PrimoStato) C->RichiestaStato = -1;
            c_.flag.SetEvento10(ora, k, NumeroZona);
            c_.registro.RegEvento(ora, k, 10, NumeroZona);
        }
    } else if (C->PrimoStato) {
        // A first status shows event 10 without giving its zone, so the flag is set with zone 0,
        // nothing is registered from here and a status request is noted. Where the request can be
        // made at once, the note is taken back.
        C->RichiestaStato = -1;
        if (c_.servizioLinee.LineaSenzaRecord(c_.chiavi.chiave(k)->IdxSeriale)) {
            c_.servizioLinee.RichiediStato(k);
            if ((C = K(k))) C->RichiestaStato = 0;
        }
        c_.flag.SetEvento10(ora, k, 0);
    }
}

void DecodificaEventi::DecodificaEvento15(QByteArrayView ora, int16_t k) {
    // Zone 151 separates events 15 and 11, which share b3(2): DecodificaEvento11 excludes that
    // zone.
    if (b3(2) && NumeroZona == 151) {
        if (!K(k)->Evento15) Solleva(ora, k, 15);
    } else c_.flag.ResetEvento15(k);
}

void DecodificaEventi::DecodificaEvento19(QByteArrayView ora, int16_t k) {
    if (b1(1)) {
        // Only kind 4 clears event 19 on the bit; for other kinds this path clears it in
        // DecodificaInserimento, when no type is shown and ByteStato4 is 1.
        if (!K(k)->Evento19) Solleva(ora, k, 19);
    } else if (const Periferica* P = Pannello(k); P && P->Tipo == 4) c_.flag.ResetEvento19(k);
}

void DecodificaEventi::DecodificaEvento22(QByteArrayView ora, int16_t k) {
    if (b1(2)) {
        if (!K(k)->Evento22) Solleva(ora, k, 22);
    } else c_.flag.ResetEvento22(k);
}

void DecodificaEventi::DecodificaEvento23(QByteArrayView ora, int16_t k) {
    if (b1(3)) {
        if (!K(k)->Evento23) Solleva(ora, k, 23);
    } else c_.flag.ResetEvento23(k);
}

void DecodificaEventi::DecodificaEvento11(QByteArrayView ora, int16_t k) {
    // The filter is asked last, so it sees only statuses that meet the other conditions.
    if (b3(2) && ByteStato4 == 4 && NumeroZona != 151 && nuovo(ora, k, 11, NumeroZona)) SollevaZona(ora, k, 11);
}

void DecodificaEventi::DecodificaEvento12(QByteArrayView ora, int16_t k) {
    // A first status is accepted whatever ByteStato4 holds; later ones need 7.
    if (b2(2) && (K(k)->PrimoStato || ByteStato4 == 7) && nuovo(ora, k, 12, NumeroZona)) SollevaZona(ora, k, 12);
}

void DecodificaEventi::DecodificaEvento13(QByteArrayView ora, int16_t k) {
    const StatoChiave* C = K(k);
    // The two events cannot both follow from one unchanged state: 13 needs the key not Inserita,
    // 16 needs it Inserita.
    if (!b2(1) && C->Allarme && !C->Inserita && C->MemoriaAllarme) Solleva(ora, k, 13);
    C = K(k);
    if (!b2(1) && b2(2) && ByteStato4 == 0 && C->Inserita && C->MemoriaAllarme && !C->Evento16) Solleva(ora, k, 16);
}

void DecodificaEventi::DecodificaEvento14(QByteArrayView ora, int16_t k) {
    if (b2(2) && b3(6) && b3(1) && ByteStato4 == 5 && nuovo(ora, k, 14, NumeroZona)) SollevaZona(ora, k, 14);
}

void DecodificaEventi::DecodificaEvento3(QByteArrayView ora, int16_t k) {
    StatoChiave* C = K(k);
    if (C->Allarme || C->Inserita || C->Evento21 || C->GuastoPAD || b3(5) || ByteStato4 != 0) return;
    if (nuovo(ora, k, 3, NumeroZona)) c_.flag.SetEvento3(ora, k, NumeroZona);
    // The count restarts even when the filter refused the event, so a status that still shows the
    // zone puts off its end in RegolaZonaAperta.
    if ((C = K(k))) C->Ripetuti3 = 0;
}

void DecodificaEventi::DecodificaAusiliario(QByteArrayView ora, int16_t n, int16_t k) {
    const Periferica* P = Pannello(k);
    // The number indexes the auxiliary arrays, so anything outside 1..5 stops here, as does a
    // panel without auxiliary inputs.
    if (!P || !P->IngressiAusiliari || n < 1 || n > 5) return;
    const auto i = size_t(n);
    const Periferica* pannello = Pannello(k);
    // Above 0 means that input n reports the state of output r; it then drives event 24 of that
    // output instead of events 27 and 28.
    const int16_t r = pannello ? korb::GetTelecomandoRisposta(n, *pannello) : int16_t(0);
    FlagChiavi& f = c_.flag;
    // The events of an input whose zone 140 + n is in a sector's sensor table go to that sector's key.
    auto chiaveIngresso = [&]() -> int16_t {
        // Input 2 is looked up as zone 142. When the panel has no such sensor, or its sector has
        // no key, the event stays with k.
        if (c_.chiavi.IsKeyASettori(k) && P->NumSensori >= 140 + n && P->Sensori.valido(140 + n)) {
            const int16_t s = c_.chiavi.GetKeyDaPOL(c_.chiavi.chiave(k)->IdxPerOnLine, P->Sensori[140 + n].Settore);
            if (s > 0) return s;
        }
        return k;
    };
    // Inputs 1 to 5 are bits 4 to 8 of the first byte; bits 1 to 3 belong to events 19, 22 and 23.
    if (b1(n + 3)) {
        if (r > 0) {
            if (!K(k)->Evento24[size_t(r)]) {
                f.SetEvento24(ora, k, r);
                c_.registro.RegEvento(ora, k, 24, r);
            }
            return;
        }
        const int16_t s = chiaveIngresso();
        StatoChiave* S = K(s);
        // An input with SegueCentrale gives event 27 while its key is not Inserita and event 28
        // once it is; the other of the two is cleared first, so they do not stand together.
        if (P->Ausiliario[i].SegueCentrale && !S->Inserita) {
            if (S->Ausiliario28[i]) f.ResetEvento28(s, n);
            if (!K(s)->Ausiliario27[i]) f.SetEvento27(ora, s, n);
            return;
        }
        if (P->Ausiliario[i].SegueCentrale && S->Inserita && S->Ausiliario27[i]) f.ResetEvento27(s, n);
        if (!K(s)->Ausiliario28[i]) {
            f.SetEvento28(ora, s, n);
            c_.registro.RegEvento(ora, s, 28, 140 + n);
        }
        return;
    }
    if (r > 0) {
        if (K(k)->Evento24[size_t(r)]) {
            f.ResetEvento24(k, r);
            c_.registro.RegEvento(ora, k, 25, r);
            // Event 25 has no flag whose setting would announce it, so it is passed on directly
            // after the register entry.
            f.NuovoEvento(ora, k, 25, 0, r);
        }
        return;
    }
    const int16_t s = chiaveIngresso();
    // When the input falls back, both flags are cleared without a register entry from here.
    if (K(s)->Ausiliario28[i]) f.ResetEvento28(s, n);
    if (K(s)->Ausiliario27[i]) f.ResetEvento27(s, n);
}

} // namespace korb
