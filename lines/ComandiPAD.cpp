/*
 * Builds the records of PAD and network lines as lists of numbers, encodes them and delivers them
 * to the station that serves the key. A command method calls prepara for the key's data, composes
 * records with SU, and sends them through invia to AccodaRecord, which encodes everything before
 * it looks for a destination. PAD records go into the panel entry's queue, the others to
 * LinkLinee. A failure on this path ends in rifiuta, which logs the details and shows the operator
 * a short message.
 */
#include "lines/ComandiPAD.h"

#include "base/RegErrore.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "lines/StatoSeriale.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Testi.h"

namespace korb {

namespace {

// The messages to the operator of a command refused; also the numbers of the refusals.
constexpr int16_t TestoNonPreso = 1211;       // no station or panel entry takes it now
constexpr int16_t TestoFuoriMisura = 1212;    // a value does not fit its byte

// The highest value that still fits a byte after 48 is added: 207 becomes 255.
constexpr int ValoreMassimo = 255 - 48;

} // namespace

// Adds 48 to each value, so 0 to 9 become the digit characters: 2, 1, 2, 3, 4, 6, 10 becomes
// "212346:", as 10 + 48 is the colon. One value out of range refuses the whole record. No board,
// start code or end code is added here.
std::optional<QByteArray> CodificaRecord(const RecordGrezzo& r) {
    QByteArray w;
    w.reserve(qsizetype(r.size()));
    for (int v : r) {
        if (v < 0 || v > ValoreMassimo) return std::nullopt;
        w.append(char(v + 48));
    }
    return w;
}

void RichiestaStatoIniziale(StatoSeriale& st) {
    // The text is queued as it stands, already in encoded form, so it must not pass through
    // CodificaRecord, which would add 48 again.
    for (int i = 1; i <= st.numPerif && i <= st.perif.Num(); ++i) MettiInCoda(st.perif[i].coda, "9?");
}

// ---------------------------------------------------------------------------------------------

QString ComandiPAD::nomeLinea(int16_t linea) const {
    return QStringLiteral("line %1 (%2)").arg(linea).arg(QLatin1String(NomeTipoLinea(comm_.TipoDiLinea(linea))));
}

// Gathers board, user code, sector and panel type, and writes to perche only when it fails. perche
// must not be null.
std::optional<ComandiPAD::DatiChiave> ComandiPAD::dati(int16_t k, QString* perche) const {
    const Chiave* K = r_.chiavi.chiave(k);
    if (!K) {
        *perche = QStringLiteral("no such key");
        return std::nullopt;
    }
    DatiChiave d;
    d.linea = K->IdxSeriale;
    d.scheda = r_.chiavi.IdSchedaChiave(k);
    // Board 0 means the key's panel is on no line, so it is refused here and not searched for.
    if (d.scheda <= 0) {
        *perche = nomeLinea(d.linea) + QStringLiteral(": the key's panel is on no station");
        return std::nullopt;
    }
    const QByteArray codice = r_.chiavi.GetCodUsoKey(k);
    if (codice.size() != 4) {
        *perche = QStringLiteral("the key has no user code of four digits");
        return std::nullopt;
    }
    // Going through uint8_t keeps the numbers from turning negative where char is signed.
    for (char c : codice) d.U.push_back(uint8_t(c));
    d.S = K->Settore >= 1 && K->Settore <= 8 ? K->Settore - 1 : 0;
    // Without a panel, tipo and aSettori keep the defaults of DatiChiave; that alone does not
    // refuse the key.
    if (const Periferica* P = r_.chiavi.PerifericaChiave(k)) {
        d.tipo = P->Tipo;
        d.aSettori = IsCentraleASettori(P->Tipo) != 0;
    }
    return d;
}

// The index returned depends on the line kind: a panel entry for PAD, a configured station for
// TCP, TTV and TER, and a fixed 0 for MON. As 0 is a valid answer, callers must test the optional
// and not the number. perche is written only on failure.
std::optional<int> ComandiPAD::destinazione(int16_t linea, int16_t scheda, QString* perche) const {
    const TipoLinea tipo = comm_.TipoDiLinea(linea);
    const QString nome = nomeLinea(linea);
    const QString nessuna = QStringLiteral("%1: no station has board %2").arg(nome).arg(scheda);
    const QString senzaLink = QStringLiteral("the link takes no messages (not open, stopped or closing)");
    switch (tipo) {
    case TipoLinea::MON:
        // AccodaRecord writes the board as three digits before a MON record, so 1000 has no place
        // there.
        if (scheda > 999) {
            *perche = QStringLiteral("%1: board %2 does not fit three digits").arg(nome).arg(scheda);
            return std::nullopt;
        }
        if (!link_.AccettaMessaggi(linea, 0)) {
            *perche = nome + QStringLiteral(": ") + senzaLink;
            return std::nullopt;
        }
        return 0;
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER: {
        const ConfigurazioneLinee& cfg = comm_.Linee();
        // Leaving the switch leads to the "no such line" answer at the end.
        if (!cfg.Seriali.valido(linea)) break;
        const Seriale& s = cfg.Seriali[linea];
        for (int i = 1; i <= s.numSchedini && i <= s.schedini.Num(); ++i) {
            if (s.schedini[i].IdScheda != scheda) continue;
            // The first station with the board decides: if its link takes no messages, the search
            // stops and no later station is tried.
            if (!link_.AccettaMessaggi(linea, int16_t(i))) {
                *perche = QStringLiteral("%1 station %2 (board %3): %4").arg(nome).arg(i).arg(scheda).arg(senzaLink);
                return std::nullopt;
            }
            return i;
        }
        *perche = nessuna;
        return std::nullopt;
    }
    case TipoLinea::PAD: {
        // A PAD line is checked only for a panel entry with the board; no link is asked, because
        // its records wait in a queue.
        if (!comm_.StatoSeriali.valido(linea)) break;
        const StatoSeriale& st = comm_.StatoSeriali[linea];
        for (int i = 1; i <= st.numPerif && i <= st.perif.Num(); ++i)
            if (st.perif[i].codScheda == scheda) return i;
        *perche = QStringLiteral("%1: no panel of the line has board %2").arg(nome).arg(scheda);
        return std::nullopt;
    }
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD:
        *perche = nome + QStringLiteral(": takes no records of this kind");
        return std::nullopt;
    }
    *perche = nome + QStringLiteral(": no such line");
    return std::nullopt;
}

// The result of destinazione can be ignored because both calls leave perche empty when they
// succeed.
QString ComandiPAD::Ostacolo(int16_t k) const {
    QString perche;
    const auto d = dati(k, &perche);
    if (d) destinazione(d->linea, d->scheda, &perche);
    return perche;
}

// Encoding all records first means that a value out of range in the last one stops the command
// before the first has left.
Esito ComandiPAD::AccodaRecord(int16_t linea, const std::vector<RecordGrezzo>& records, int16_t scheda) {
    std::vector<QByteArray> filo;
    for (const RecordGrezzo& r : records) {
        const auto w = CodificaRecord(r);
        if (!w) {
            // The loop runs to the end, so with several values out of range the message names the
            // last.
            int fuori = 0;
            for (int v : r)
                if (v < 0 || v > ValoreMassimo) fuori = v;
            return Esito::errore(TestoFuoriMisura, QStringLiteral("%1: the value %2 does not fit a byte once encoded")
                                                       .arg(nomeLinea(linea)).arg(fuori));
        }
        filo.push_back(*w);
    }
    QString perche;
    const auto dove = destinazione(linea, scheda, &perche);
    if (!dove) return Esito::errore(TestoNonPreso, perche);

    switch (comm_.TipoDiLinea(linea)) {
    case TipoLinea::PAD:
        // Queueing on a PAD line has no failure to report, so success is returned at once.
        for (const QByteArray& w : filo) MettiInCoda(comm_.StatoSeriali[linea].perif[*dove].coda, w);
        return {};
    case TipoLinea::MON:
        // Board 7 puts "007" before each record.
        for (QByteArray& w : filo) w.prepend(QByteArray::number(scheda).rightJustified(3, '0'));
        break;
    default: break;
    }
    size_t presi = 0;
    for (const QByteArray& w : filo) {
        // Stops at the first record the link refuses. Those already taken are not called back, so
        // an error can follow a partly sent command, and the message gives the count.
        if (!link_.Invia(linea, int16_t(*dove), w)) break;
        ++presi;
    }
    if (presi == filo.size()) return {};
    return Esito::errore(TestoNonPreso, QStringLiteral("%1 station %2 (board %3): the link took %4 of %5 records")
                                            .arg(nomeLinea(linea)).arg(*dove).arg(scheda).arg(presi).arg(filo.size()));
}

// With sector 2, user code 1 2 3 4 and the tail 6, 10, the record is 2, 1, 2, 3, 4, 6, 10.
RecordGrezzo ComandiPAD::SU(const DatiChiave& d, std::initializer_list<int> coda) {
    RecordGrezzo r{d.S};
    r.insert(r.end(), d.U.begin(), d.U.end());
    r.insert(r.end(), coda);
    return r;
}

// The log gets the full reason, the pop-up only the general text chosen by the refusal's number.
// An unknown key shows an empty description.
void ComandiPAD::rifiuta(int16_t k, const char* routine, const QString& comando, const Esito& e) {
    RegErrore(0, 0, 0, QStringLiteral("%1: key %2: %3; %4 not sent").arg(QLatin1String(routine)).arg(k).arg(e.descrizione, comando));
    const Chiave* K = r_.chiavi.chiave(k);
    r_.avvisi.MostraMessaggio(Testi::istanza().Testo(int16_t(e.numero)), K ? K->Descrizione : QString());
}

bool ComandiPAD::invia(int16_t k, const DatiChiave& d, const std::vector<RecordGrezzo>& records, const char* routine,
                       const QString& comando) {
    const Esito e = AccodaRecord(d.linea, records, d.scheda);
    if (!e.ok()) rifiuta(k, routine, comando, e);
    return e.ok();
}

// Once this returns nothing, the refusal has been logged and shown, so callers must not report it
// again.
std::optional<ComandiPAD::DatiChiave> ComandiPAD::prepara(int16_t k, const char* routine, const QString& comando) {
    QString perche;
    auto d = dati(k, &perche);
    if (!d) rifiuta(k, routine, comando, Esito::errore(TestoNonPreso, perche));
    return d;
}

// Codes 6 and 35 have methods of their own. Only code 6 uses operatore and postazione, as its row
// is written here; for the rest the caller archives on a true result.
bool ComandiPAD::InviaComandoPAD(int16_t k, int16_t codice, int16_t parametro, const QByteArray& operatore,
                                 int16_t postazione) {
    if (codice == 6) return ComandoZonaPAD(k, parametro, operatore, postazione);
    if (codice == 35) return RichiediStatoPAD(k);
    const QString comando = QStringLiteral("command %1 (%2)").arg(codice).arg(parametro);
    const auto d = prepara(k, "InviaComandoPAD", comando);
    if (!d) return false;
    // Only code 11 carries the parameter, after a 7: with parameter 3 the tail 11, 7, 3 goes out
    // as bytes 59, 55, 51. For other codes the parameter appears only in the refusal message.
    const RecordGrezzo r = codice == 11 ? SU(*d, {11, 7, parametro}) : SU(*d, {codice});
    return invia(k, *d, {r}, "InviaComandoPAD", comando);
}

bool ComandiPAD::RichiediStatoPAD(int16_t k) {
    const QString comando = QStringLiteral("the status request");
    const auto p = prepara(k, "RichiediStatoPAD", comando);
    if (!p) return false;
    const DatiChiave& d = *p;
    // A sector panel gets the head with 6 and then a short record of sector and 10; other panels
    // get 6 and 10 in one record. Both records go in one call, so they are encoded before either
    // is sent.
    if (d.aSettori) return invia(k, d, {SU(d, {6}), {d.S, 10}}, "RichiediStatoPAD", comando);
    return invia(k, d, {SU(d, {6, 10})}, "RichiediStatoPAD", comando);
}

bool ComandiPAD::InviaComandoMultiploPAD(int16_t k, const QByteArray& operatore, int16_t postazione) {
    const QString comando = QStringLiteral("the multiple command");
    const auto p = prepara(k, "InviaComandoMultiploPAD", comando);
    if (!p) return false;
    const DatiChiave& d = *p;
    // Same two shapes as the status request, with 11 in place of 10.
    const bool preso = d.aSettori ? invia(k, d, {SU(d, {6}), {d.S, 11}}, "InviaComandoMultiploPAD", comando)
                                  : invia(k, d, {SU(d, {6, 11})}, "InviaComandoMultiploPAD", comando);
    if (preso) r_.eventi.RegComandoOperatore(k, 6, 0, operatore, postazione);
    return preso;
}

bool ComandiPAD::InviaComandoAtPAD(int16_t k) {
    const QString comando = QStringLiteral("the \"@\" command");
    const auto d = prepara(k, "InviaComandoAtPAD", comando);
    return d && invia(k, *d, {SU(*d, {'@'})}, "InviaComandoAtPAD", comando);
}

// Zone 0 on a sector panel sends only the head and writes no archive row; the row comes with the
// zone itself, from ComandoZonaSettorePAD.
bool ComandiPAD::ComandoZonaPAD(int16_t k, int16_t zona, const QByteArray& operatore, int16_t postazione) {
    const QString comando = QStringLiteral("the exclusion of zone %1").arg(zona);
    const auto p = prepara(k, "ComandoZonaPAD", comando);
    if (!p) return false;
    const DatiChiave& d = *p;
    if (d.aSettori) {
        if (zona != 0) return ComandoZonaSettorePAD(k, zona, operatore, postazione);
        // The head of a sector panel's exclusion: the zone follows as a command of its own.
        return invia(k, d, {SU(d, {6})}, "ComandoZonaPAD", comando);
    }
    // Zone 45 gives 6, 4, 5 and zone 123 gives 6, 12, 3. A negative zone leaves a negative part,
    // which CodificaRecord refuses.
    const bool preso = invia(k, d, {SU(d, {6, zona / 10, zona % 10})}, "ComandoZonaPAD", comando);
    if (preso) r_.eventi.RegComandoOperatore(k, 6, zona, operatore, postazione);
    return preso;
}

bool ComandiPAD::ComandoZonaSettorePAD(int16_t k, int16_t zona, const QByteArray& operatore, int16_t postazione) {
    const QString comando = QStringLiteral("the exclusion of zone %1").arg(zona);
    const auto p = prepara(k, "ComandoZonaSettorePAD", comando);
    if (!p) return false;
    const DatiChiave& d = *p;
    // Zero is the parameter that asks ComandoZonaPAD for the head, so it cannot also name a zone.
    if (zona == 0) {
        rifiuta(k, "ComandoZonaSettorePAD", comando,
                Esito::errore(TestoFuoriMisura, nomeLinea(d.linea) + QStringLiteral(": zone 0 is not a zone")));
        return false;
    }
    // Type 2 panels take hundreds, tens and units, so zone 45 is 0, 4, 5; the others take 4, 5.
    // The user code is left out, as the head sent before has carried it.
    const RecordGrezzo r = d.tipo == 2 ? RecordGrezzo{d.S, zona / 100, zona / 10 % 10, zona % 10}
                                       : RecordGrezzo{d.S, zona / 10, zona % 10};
    const bool preso = invia(k, d, {r}, "ComandoZonaSettorePAD", comando);
    if (preso) r_.eventi.RegComandoOperatore(k, 6, zona, operatore, postazione);
    return preso;
}

} // namespace korb
