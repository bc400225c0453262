/*
 * Turns a command for a key into raw byte records and queues them on the key's line. Each router
 * first asks HaMittente, through mittente, whether the line kind can send that form; it then hands
 * the command to ComandiPAD or another line's sender, or reads the key's head with testa and
 * builds the records here. accodaTutti queues nothing unless every record could be built, and
 * AccodaComandoDiretto picks the queue from the line kind and the board byte. Where a router
 * writes an archive row, it does so last, once the records have been taken.
 */
#include "lines/ComandiDiretti.h"

#include "base/RegErrore.h"
#include "lines/FrmComm.h"
#include "base/Configurazione.h"
#include "lines/ComandiPAD.h"
#include "lines/LinkLinee.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"

namespace korb {

namespace {

// Tested on the int before the cast to char, which would keep only the low eight bits and turn 256
// into 0.
bool Byte(int v) { return v >= 0 && v <= 255; }

// Gives the empty optional that the builders return as their own result, so the refusal is logged
// where the value is known and accodaTutti then drops the whole command.
std::optional<QByteArray> Rifiuta(const char* routine, int valore) {
    RegErrore(0, 0, 0, QStringLiteral("%1: the value %2 does not fit its byte").arg(QLatin1String(routine)).arg(valore));
    return std::nullopt;
}

// Three bytes without the user code: the start of the short records that continue a command.
QByteArray Testa3(const TestaRecord& h, const CodiciFrame& c) {
    QByteArray r;
    r.append(char(c.CodiceInizio)).append(char(h.scheda)).append(char(h.settore));
    return r;
}

// Seven bytes with a four-byte user code, so the first data byte lands at index 7, where
// IsRecordTesta and IsRecordSenzaRisposta look for it.
QByteArray TestaPiena(const TestaRecord& h, const CodiciFrame& c) { return Testa3(h, c) + h.codice; }

// The head followed by data bytes and the end code, each data byte checked.
std::optional<QByteArray> Chiudi(QByteArray r, std::initializer_list<int> dati, const CodiciFrame& c,
                                 const char* routine) {
    // r is this function's own copy, so a refusal halfway through the data leaves no partial
    // record with the caller.
    for (int v : dati) {
        if (!Byte(v)) return Rifiuta(routine, v);
        r.append(char(v));
    }
    r.append(char(c.CodiceFine));
    return r;
}

} // namespace

std::optional<QByteArray> RecordSettore(const TestaRecord& h, int codice, const CodiciFrame& c) {
    return Chiudi(TestaPiena(h, c), {codice}, c, "RecordSettore");
}
std::optional<QByteArray> RecordAt(const TestaRecord& h, const CodiciFrame& c) {
    return Chiudi(TestaPiena(h, c), {'@'}, c, "RecordAt");
}
std::optional<QByteArray> RecordTestaMultiplo(const TestaRecord& h, const CodiciFrame& c) {
    return Chiudi(TestaPiena(h, c), {6}, c, "RecordTestaMultiplo");
}
std::optional<QByteArray> RecordValore(const TestaRecord& h, int valore, const CodiciFrame& c) {
    return Chiudi(Testa3(h, c), {valore}, c, "RecordValore");
}
// The digits arrive already cut into bytes, so only their count is checked, and a refusal logs
// that count. Two digits give 6 bytes and three give 7, both within IsRecordContinuazione.
std::optional<QByteArray> RecordCifre(const TestaRecord& h, QByteArrayView cifre, const CodiciFrame& c) {
    if (cifre.size() < 2 || cifre.size() > 3) return Rifiuta("RecordCifre", int(cifre.size()));
    QByteArray r = Testa3(h, c) + cifre.toByteArray();
    r.append(char(c.CodiceFine));
    return r;
}
// The zone is split into tens and units, and the tens may exceed 9: zone 45 gives 6, 4, 5 and zone
// 123 gives 6, 12, 3. Zone 2560 is refused, as its tens are 256. The test for a negative zone
// makes the log name the zone itself and not one of its parts.
std::optional<QByteArray> RecordEsclusione(const TestaRecord& h, int zona, const CodiciFrame& c) {
    if (zona < 0) return Rifiuta("RecordEsclusione", zona);
    return Chiudi(TestaPiena(h, c), {6, zona / 10, zona % 10}, c, "RecordEsclusione");
}
// Carries the 6 and its value together in 10 bytes, so IsRecordTesta does not take it for a head
// with records to follow.
std::optional<QByteArray> RecordValoreSingolo(const TestaRecord& h, int valore, const CodiciFrame& c) {
    return Chiudi(TestaPiena(h, c), {6, valore}, c, "RecordValoreSingolo");
}
// The sector byte is forced to 0 on a copy of the head, whatever the key's subunit. Only f3 is
// shifted by 48, so 1 travels as 49 and 207 is the highest f3 that still fits; f1 and f2 go as
// they are.
std::optional<QByteArray> RecordZona(const TestaRecord& h, int f1, int f2, int f3, const CodiciFrame& c) {
    TestaRecord z = h;
    z.settore = 0;
    return Chiudi(TestaPiena(z, c), {f1, f2, f3 + 48}, c, "RecordZona");
}

// Famiglia is settled before the switch, so TLV and TTV answer yes to that form alone. The switch
// names the kinds without a default, which lets a compiler that checks enum switches point here
// when a kind is added.
bool HaMittente(TipoLinea tipo, FormaComando forma) {
    if (forma == FormaComando::Famiglia) return tipo == TipoLinea::TLV || tipo == TipoLinea::TTV;
    switch (tipo) {
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR: return true;
    case TipoLinea::PAD:
    case TipoLinea::TCP: return forma != FormaComando::Zona;
    case TipoLinea::TER: return forma == FormaComando::Settore || forma == FormaComando::Multiplo;
    case TipoLinea::Sconosciuto:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    return false;
}

// The length matters as much as the 6: exclusions of 11 bytes and single values of 10 also have 6
// at index 7, but carry their data with them. Testing the size first also keeps r[7] in range.
bool IsRecordTesta(QByteArrayView r) { return r.size() == 9 && uint8_t(r[7]) == 6; }
// Matches what RecordValore (5 bytes) and RecordCifre (6 or 7) build.
bool IsRecordContinuazione(QByteArrayView r) { return r.size() >= 5 && r.size() <= 7; }
bool IsRecordSenzaRisposta(QByteArrayView r) {
    return r.size() >= 9 && (r[7] == 'A' || r[7] == 'B' || r[7] == 'D');
}

// ---------------------------------------------------------------------------------------------

ComandiDiretti::ComandiDiretti(FrmComm& comm, const Configurazione& cfg, CollegamentiRicevitore ricevitore,
                               LinkLinee& link, const CodiciFrame& codici)
    : comm_(comm), cfg_(cfg), r_(ricevitore), link_(link), codici_(codici),
      pad_(std::make_unique<ComandiPAD>(comm, ricevitore, link)) {}

// Defined here because the header only declares ComandiPAD, and unique_ptr needs the complete type
// to delete it.
ComandiDiretti::~ComandiDiretti() = default;

int16_t ComandiDiretti::linea(int16_t k) const {
    const Chiave* K = r_.chiavi.chiave(k);
    return K ? K->IdxSeriale : int16_t(0);
}

TipoLinea ComandiDiretti::tipoLinea(int16_t k) const { return comm_.TipoDiLinea(linea(k)); }

// The form is checked first, because ComandiPAD::Ostacolo looks only at the key and its station
// and knows nothing of forms. An empty text means no obstacle.
QString ComandiDiretti::Ostacolo(int16_t k, FormaComando forma) const {
    const TipoLinea tipo = tipoLinea(k);
    if (!HaMittente(tipo, forma))
        return QStringLiteral("line %1: a line of kind \"%2\" has no sender for this command")
            .arg(linea(k)).arg(QLatin1String(NomeTipoLinea(tipo)));
    switch (tipo) {
    case TipoLinea::PAD:
    case TipoLinea::TCP:
    case TipoLinea::TER: return pad_->Ostacolo(k);
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    return {};
}

bool ComandiDiretti::mittente(int16_t k, FormaComando forma, const char* routine, int16_t codice) const {
    const TipoLinea tipo = tipoLinea(k);
    if (HaMittente(tipo, forma)) return true;
    RegErrore(0, 0, 0, QStringLiteral("%1: key %2: line %3: a line of kind \"%4\" has no sender for this command; command %5 not sent")
                           .arg(QLatin1String(routine)).arg(k).arg(linea(k)).arg(NomeTipoLinea(tipo)).arg(codice));
    return false;
}

// A key whose panel is unknown counts as one without sectors and gets the single-record form.
bool ComandiDiretti::aSettori(int16_t k) const {
    const Periferica* P = r_.chiavi.PerifericaChiave(k);
    return P && IsCentraleASettori(P->Tipo);
}

// Collects what every record built here starts with. On failure it has already logged the reason,
// so callers just return.
std::optional<TestaRecord> ComandiDiretti::testa(int16_t k, const char* routine) const {
    const Chiave* K = r_.chiavi.chiave(k);
    if (!K) {
        RegErrore(0, 0, 0, QStringLiteral("%1: no key %2").arg(QLatin1String(routine)).arg(k));
        return std::nullopt;
    }
    const int16_t scheda = r_.chiavi.IdSchedaChiave(k);
    QByteArray codice = r_.chiavi.GetCodUsoKey(k);
    // The shape tests count on a user code of exactly four bytes; another length would shift the
    // data away from index 7.
    if (!Byte(scheda) || codice.size() != 4) {
        RegErrore(0, 0, 0, QStringLiteral("%1: key %2 has no valid board or user code").arg(QLatin1String(routine)).arg(k));
        return std::nullopt;
    }
    TestaRecord h;
    h.scheda = uint8_t(scheda);
    // Subunit 3 becomes sector byte 2; a subunit outside 1..8 becomes 0, the same byte as subunit
    // 1.
    h.settore = K->Settore >= 1 && K->Settore <= 8 ? uint8_t(K->Settore - 1) : uint8_t(0);
    h.codice = codice;
    return h;
}

bool ComandiDiretti::accodaTutti(int16_t k, const std::vector<std::optional<QByteArray>>& records) {
    // A command is queued whole or not at all.
    for (const auto& r : records)
        if (!r) return false;
    bool tutti = true;
    // The call stands left of && so that each record is still tried after one has been dropped;
    // the result is true only if all were taken.
    for (const auto& r : records) tutti = AccodaComandoDiretto(linea(k), *r) && tutti;
    return tutti;
}

// A panel with sectors gets a 9-byte head and then a 5-byte record with the value; other panels
// get both in one 10-byte record. The pair goes through a single accodaTutti, so a refused value
// does not leave a head queued alone.
bool ComandiDiretti::sequenzaValore(int16_t k, int valore) {
    const auto h = testa(k, "sequenza di valore");
    if (!h) return false;
    if (aSettori(k)) return accodaTutti(k, {RecordTestaMultiplo(*h, codici_), RecordValore(*h, valore, codici_)});
    return accodaTutti(k, {RecordValoreSingolo(*h, valore, codici_)});
}

// Does nothing when StatoSeriali.at gives no state for the key's line.
void ComandiDiretti::azzeraTimeout(int16_t k) {
    const int16_t l = linea(k);
    if (comm_.StatoSeriali.at(l, "ComandiDiretti")) comm_.ComandoSettore(l);
}

// Code 6 is a zone exclusion and code 35 a status request; other codes go out as one sector
// record. Code 6 is archived where it is queued, whatever conOperatore says, while the other codes
// are archived at the end and only for an operator.
void ComandiDiretti::InviaComandoSettore(int16_t k, int16_t codice, int16_t parametro, bool conOperatore,
                                         const QByteArray& operatore, int16_t postazione) {
    // A command that cannot leave is neither sent nor archived.
    if (!mittente(k, FormaComando::Settore, "InviaComandoSettore", codice)) return;
    const TipoLinea tipo = tipoLinea(k);
    bool inviato = true;
    switch (tipo) {
    case TipoLinea::MON: r_.altreLinee.InviaComandoMON(k, codice, parametro, conOperatore, operatore, postazione); return;
    case TipoLinea::PAD:
    case TipoLinea::TCP:
    case TipoLinea::TER: inviato = pad_->InviaComandoPAD(k, codice, parametro, operatore, postazione); break;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: {
        const auto h = testa(k, "InviaComandoSettore");
        if (!h) return;
        if (codice == 6) {
            const int q = parametro;
            bool accodato = false;
            if (aSettori(k)) {
                // On a sector panel an exclusion takes two commands: parameter 0 queues only the
                // head, and a later one brings the zone digits without a head. The head leaves
                // accodato false and so gets no archive row.
                if (q == 0) {
                    accodaTutti(k, {RecordTestaMultiplo(*h, codici_)});
                } else {
                    const Periferica* P = r_.chiavi.PerifericaChiave(k);
                    QByteArray cifre;
                    // Panels of type 2 take three digits, so zone 45 becomes 0, 4, 5. The others
                    // take two parts, so 45 becomes 4, 5 and 123 becomes 12, 3.
                    if (P && P->Tipo == 2) cifre.append(char(q / 100)).append(char(q / 10 % 10)).append(char(q % 10));
                    else cifre.append(char(q / 10)).append(char(q % 10));
                    // The casts above have already cut the digits to bytes, so the range is tested
                    // on q itself before any of them is used.
                    if (q < 0 || (P && P->Tipo == 2 && q > 999) || q / 10 > 255) {
                        Rifiuta("InviaComandoSettore", q);
                    } else if (tipo == TipoLinea::PAL && cfg_.Parametri.valore(3) == 0) {
                        // With this setting at 0, a PAL line gets one 5-byte record per digit
                        // instead of one record with all of them: zone 45 goes as a record with 4
                        // and a record with 5.
                        std::vector<std::optional<QByteArray>> valori;
                        // The cast to uint8_t keeps a byte above 127 from becoming negative where
                        // char is signed, which RecordValore would refuse.
                        for (char d : cifre) valori.push_back(RecordValore(*h, uint8_t(d), codici_));
                        accodato = accodaTutti(k, valori);
                    } else {
                        accodato = accodaTutti(k, {RecordCifre(*h, cifre, codici_)});
                    }
                }
            } else {
                accodato = accodaTutti(k, {RecordEsclusione(*h, q, codici_)});
            }
            // A command that never left is not archived as sent.
            if (accodato) r_.eventi.RegComandoOperatore(k, 6, parametro, operatore, postazione);
        } else if (codice == 35) {
            // Value 10 asks for the status, as in RichiediStato.
            inviato = sequenzaValore(k, 10);
        } else {
            inviato = accodaTutti(k, {RecordSettore(*h, codice, codici_)});
        }
        // Reached for each code once testa has succeeded, even if the queue dropped the records.
        azzeraTimeout(k);
        break;
    }
    }
    // Code 6 is left out because its row was written above or, on PAD, TCP and TER lines, by
    // ComandiPAD; archiving it here would give two rows.
    if (codice != 6 && conOperatore && inviato) r_.eventi.RegComandoOperatore(k, codice, parametro, operatore, postazione);
}

void ComandiDiretti::InviaComandoZona(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4,
                                      const QByteArray& operatore, int16_t postazione) {
    if (!mittente(k, FormaComando::Zona, "InviaComandoZona", f1)) return;
    switch (tipoLinea(k)) {
    case TipoLinea::MON: r_.altreLinee.InviaComandoZonaMON(k, f1, f2, f3, f4, operatore, postazione); return;
    case TipoLinea::PAD:
    case TipoLinea::TCP: return;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    const auto h = testa(k, "InviaComandoZona");
    if (!h) return;
    // f2 travels in the record but is not archived, while f4 goes only to the archive.
    if (accodaTutti(k, {RecordZona(*h, f1, f2, f3, codici_)})) r_.eventi.RegComandoSettore(k, f1, f3, f4, operatore, postazione);
}

void ComandiDiretti::InviaComandoAt(int16_t k) {
    if (!mittente(k, FormaComando::At, "InviaComandoAt", '@')) return;
    switch (tipoLinea(k)) {
    case TipoLinea::PAD:
    case TipoLinea::TCP: pad_->InviaComandoAtPAD(k); return;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    if (const auto h = testa(k, "InviaComandoAt")) accodaTutti(k, {RecordAt(*h, codici_)});
}

void ComandiDiretti::RichiediStato(int16_t k) {
    if (!mittente(k, FormaComando::Stato, "RichiediStato", 35)) return;
    switch (tipoLinea(k)) {
    case TipoLinea::PAD:
    case TipoLinea::TCP: pad_->RichiediStatoPAD(k); return;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    // The result is not needed, since a status request made here leaves no archive row.
    sequenzaValore(k, 10);
}

void ComandiDiretti::InviaComandoMultiplo(int16_t k, const QByteArray& operatore, int16_t postazione) {
    if (!mittente(k, FormaComando::Multiplo, "InviaComandoMultiplo", 6)) return;
    switch (tipoLinea(k)) {
    case TipoLinea::PAD:
    case TipoLinea::TCP:
    case TipoLinea::TER:
    case TipoLinea::MON: pad_->InviaComandoMultiploPAD(k, operatore, postazione); return;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::TTV:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    // Value 11 tells this command from the status request's 10. It is archived as code 6 with
    // parameter 0.
    if (sequenzaValore(k, 11)) r_.eventi.RegComandoOperatore(k, 6, 0, operatore, postazione);
}

bool ComandiDiretti::AccodaComandoDiretto(int16_t l, const QByteArray& record) {
    const TipoLinea tipo = comm_.TipoDiLinea(l);
    // A direct line has no panel look-up here, so true means only that the record was handed over.
    if (tipo == TipoLinea::DIR) {
        link_.InviaRecordDiretto(record);
        return true;
    }
    StatoSeriale* s = comm_.StatoSeriali.valido(l) ? &comm_.StatoSeriali[l] : nullptr;
    // The size test must come before record[1], the board byte, is read.
    if (!s || record.size() < 2) return false;
    // Reads back the byte that Testa3 wrote; the cast keeps boards 128 to 255 positive where char
    // is signed.
    const int16_t scheda = uint8_t(record[1]);
    // Entries count from 1, and both limits are tested so that numPerif cannot lead past the
    // array. The first entry with the board takes the record.
    for (int i = 1; i <= s->numPerif && i <= s->perif.Num(); ++i) {
        if (s->perif[i].codScheda != scheda) continue;
        if (tipo == TipoLinea::SCH) MettiInCoda(s->perif[i].coda, record + "00");
        else MettiInCoda(s->codaRecord, record);
        return true;
    }
    return false;
}

} // namespace korb
