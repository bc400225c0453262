/*
 * Turns commands into fixed-width strings, queues them by line and later sends them in the form
 * they need. NuovoComandoInCoda and NuovoTelecomandoInCoda check the key's line and sender before
 * queuing; PescaComando takes a string out, reads it with LeggiStringaComando and gives the fields
 * to MittenteLinee, which passes them to the direct or the panel-family sender. Exclusions can
 * first gather in CodaEsclusioni until a timer moves them to the line queues. Builders and readers
 * rely on the same positions, so a width changed in one must change in the other.
 */
#include "events/ComandiInCoda.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "lines/CodeComandi.h"
#include "lines/ComandiDiretti.h"
#include "events/ComandiFamiglia.h"
#include "events/ServiziFinestre.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

namespace korb {

namespace {

// In milliseconds; used when the configured interval is zero or negative.
constexpr int IntervalloEsclusioniPredefinito = 10000;

void Rifiuta(const char* routine, const QString& perche) {
    RegErrore(0, 0, 0, QStringLiteral("%1: %2").arg(QLatin1String(routine), perche));
}

// The operator and workstation part of a string: "1" + operator + workstation, or "0".
std::optional<QByteArray> CodaOperatore(bool conOperatore, QByteArrayView operatore, int postazione,
                                        const char* routine) {
    if (!conOperatore) return QByteArray("0");
    const QByteArray w = CifreFisse(postazione, 4);
    // The length is checked, not the content: the code may hold characters other than digits, and
    // the readers accept them too.
    if (operatore.size() != 4) {
        Rifiuta(routine, QStringLiteral("operator code \"%1\" is not 4 characters").arg(Leggibile(operatore)));
        return std::nullopt;
    }
    if (w.isEmpty()) {
        Rifiuta(routine, QStringLiteral("workstation code %1 does not fit 4 digits").arg(postazione));
        return std::nullopt;
    }
    return "1" + operatore.toByteArray() + w;
}

// Digits of `valore` in `larghezza`, or nothing (logged with the field's name).
std::optional<QByteArray> Campo(int64_t valore, int larghezza, const char* nome, const char* routine) {
    QByteArray c = CifreFisse(valore, larghezza);
    if (c.isEmpty()) {
        Rifiuta(routine, QStringLiteral("%1 %2 does not fit %3 digits").arg(QLatin1String(nome)).arg(valore).arg(larghezza));
        return std::nullopt;
    }
    return c;
}

// Numero cannot report a bad character, so the readers run this over the numeric fields first. An
// empty view passes, which is why they check lengths separately.
bool Cifre(QByteArrayView s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// da counts from 1: Numero(s, 2, 3) reads s[1] to s[3], so "C012" gives 12. The caller must have
// checked that the string is long enough.
int32_t Numero(QByteArrayView s, int da, int n) { return int32_t(Val(s.sliced(da - 1, n))); }

} // namespace

// Key 12, code 5, parameter 7 and no operator give "C012050070" for a direct command and
// "H01205000070" for a family one, whose parameter has 5 digits instead of 3. With an operator,
// eight characters follow the flag.
std::optional<QByteArray> StringaComando(bool famiglia, int chiave, int codice, int32_t parametro, bool conOperatore,
                                         QByteArrayView operatore, int postazione) {
    const char* r = "NuovoComandoInCoda";
    const auto k = Campo(chiave, 3, "key", r);
    const auto c = Campo(codice, 2, "code", r);
    const auto p = Campo(parametro, famiglia ? 5 : 3, "parameter", r);
    const auto o = CodaOperatore(conOperatore, operatore, postazione, r);
    // Tested after all four parts were built, so one call logs each field that does not fit and
    // not just the first.
    if (!k || !c || !p || !o) return std::nullopt;
    return (famiglia ? "H" : "C") + *k + *c + *p + *o;
}

std::optional<QByteArray> StringaTelecomando(int chiave, const std::array<int, 4>& valori, QByteArrayView operatore,
                                             int postazione) {
    const char* r = "NuovoTelecomandoInCoda";
    const auto k = Campo(chiave, 3, "key", r);
    if (!k) return std::nullopt;
    QByteArray s = "T" + *k;
    for (int v : valori) {
        const auto c = Campo(v, 3, "value", r);
        if (!c) return std::nullopt;
        s += *c;
    }
    const auto o = CodaOperatore(true, operatore, postazione, r);
    if (!o) return std::nullopt;
    // This form has no operator flag because it carries an operator in every case; mid(1) drops
    // the "1" that CodaOperatore puts in front. The result is 1 + 3 + 12 + 4 + 4 = 24 characters,
    // the length that the reader requires.
    return s + o->mid(1);
}

// No type letter goes in front, since these strings have a queue of their own. Key 12 and zone 34
// without an operator give "0120340", 7 characters; with an operator there are 15.
std::optional<QByteArray> StringaEsclusione(int chiave, int zona, bool conOperatore, QByteArrayView operatore,
                                            int postazione) {
    const char* r = "NuovaEsclusioneInCoda";
    const auto k = Campo(chiave, 3, "key", r);
    const auto z = Campo(zona, 3, "zone", r);
    const auto o = CodaOperatore(conOperatore, operatore, postazione, r);
    if (!k || !z || !o) return std::nullopt;
    return *k + *z + *o;
}

// Accepts what the two builders produce and nothing looser: exact lengths, digits in the numeric
// fields and a flag that agrees with the length. Anything else gives no value, and no log entry is
// made here.
std::optional<CampiComando> LeggiStringaComando(QByteArrayView s) {
    if (s.isEmpty()) return std::nullopt;
    CampiComando f;
    f.tipo = s[0];
    if (f.tipo == 'C' || f.tipo == 'H') {
        const int lp = f.tipo == 'C' ? 3 : 5;     // parameter width
        // Counted from 1 like the positions given to Numero: 10 for "C" and 12 for "H". It is also
        // the length of a string without an operator, so the valid lengths are 10 or 18 and 12 or
        // 20.
        const int flag = 7 + lp;                  // position of the operator flag
        if (s.size() != flag && s.size() != flag + 8) return std::nullopt;
        if (!Cifre(s.sliced(1, 5 + lp))) return std::nullopt;
        f.chiave = int16_t(Numero(s, 2, 3));
        f.codice = int16_t(Numero(s, 5, 2));
        f.parametro = Numero(s, 7, lp);
        f.conOperatore = s[flag - 1] == '1';
        // Flag and length must tell the same story: a "1" with nothing after it is rejected, and
        // so is a long string with another flag.
        if (f.conOperatore != (s.size() == flag + 8)) return std::nullopt;
        if (f.conOperatore) {
            if (!Cifre(s.sliced(flag + 4, 4))) return std::nullopt;
            // sliced counts from 0, so flag is here the index just after the flag character. For
            // "C" the operator fills 10 to 13 and the workstation 14 to 17.
            f.operatore = s.sliced(flag, 4).toByteArray();
            f.postazione = int16_t(Numero(s, flag + 5, 4));
        }
        return f;
    }
    if (f.tipo == 'T') {
        // Indices 1 to 15 hold the key and the four values, 16 to 19 the operator, which is not
        // checked for digits, and 20 to 23 the workstation.
        if (s.size() != 24 || !Cifre(s.sliced(1, 15)) || !Cifre(s.sliced(20, 4))) return std::nullopt;
        f.chiave = int16_t(Numero(s, 2, 3));
        for (int i = 0; i < 4; ++i) f.valori[size_t(i)] = int16_t(Numero(s, 5 + 3 * i, 3));
        f.conOperatore = true;
        f.operatore = s.sliced(16, 4).toByteArray();
        f.postazione = int16_t(Numero(s, 21, 4));
        return f;
    }
    return std::nullopt;
}

std::optional<CampiEsclusione> LeggiStringaEsclusione(QByteArrayView s) {
    // The length test has to come first, because sliced must not reach beyond the end of a short
    // or empty string.
    if ((s.size() != 7 && s.size() != 15) || !Cifre(s.sliced(0, 6))) return std::nullopt;
    CampiEsclusione e;
    e.chiave = int16_t(Numero(s, 1, 3));
    e.zona = int16_t(Numero(s, 4, 3));
    e.conOperatore = s[6] == '1';
    if (e.conOperatore != (s.size() == 15)) return std::nullopt;
    if (e.conOperatore) {
        if (!Cifre(s.sliced(11, 4))) return std::nullopt;
        e.operatore = s.sliced(7, 4).toByteArray();
        e.postazione = int16_t(Numero(s, 12, 4));
    }
    return e;
}

// ---------------------------------------------------------------------------------------------

bool MittenteLinee::HaMittente(int16_t k, FormaComando forma) const { return Ostacolo(k, forma).isEmpty(); }

QString MittenteLinee::Ostacolo(int16_t k, FormaComando forma) const {
    QString perche = diretti_.Ostacolo(k, forma);
    // The direct sender is asked for both forms. The family sender adds its own check of stations
    // and links only when the first one raised no obstacle.
    if (perche.isEmpty() && forma == FormaComando::Famiglia) perche = famiglia_.Ostacolo(k);
    return perche;
}

void MittenteLinee::InviaComandoSettore(int16_t k, int16_t codice, int16_t parametro, bool conOperatore,
                                        const QByteArray& operatore, int16_t postazione) {
    diretti_.InviaComandoSettore(k, codice, parametro, conOperatore, operatore, postazione);
}

void MittenteLinee::InviaComandoZona(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4,
                                     const QByteArray& operatore, int16_t postazione) {
    diretti_.InviaComandoZona(k, f1, f2, f3, f4, operatore, postazione);
}

void MittenteLinee::InviaComandoH(int16_t k, int16_t codice, int32_t parametro, bool conOperatore,
                                  const QByteArray& operatore, int16_t postazione) {
    // The result is dropped: a refusal has already been logged and shown to the operator by the
    // family sender.
    famiglia_.InviaComandoH(k, codice, parametro, conOperatore, operatore, postazione);
}

void MittenteLinee::InviaComandoMultiplo(int16_t k, const QByteArray& operatore, int16_t postazione) {
    diretti_.InviaComandoMultiplo(k, operatore, postazione);
}

// ---------------------------------------------------------------------------------------------

ComandiInCoda::ComandiInCoda(Collegamenti c) : c_(c), timerEsclusioni_([this] { ScaricaCodaEsclusioni(); }) {
    // An interval of 0 marks the timer as idle; NuovaEsclusioneInCoda looks for it to know whether
    // a batch is already waiting.
    timerEsclusioni_.impostaIntervallo(0);
}

// Returns 0 for an unknown key or a missing line, after logging it for the calling routine.
// Callers take 0 as a refusal.
int16_t ComandiInCoda::lineaDi(int16_t k, const char* routine) {
    const Chiave* C = c_.chiavi.chiave(k);
    if (!C) {
        Rifiuta(routine, QStringLiteral("no key %1").arg(k));
        return 0;
    }
    if (!c_.code.esiste(C->IdxSeriale)) {
        Rifiuta(routine, QStringLiteral("key %1 has no line (%2)").arg(k).arg(C->IdxSeriale));
        return 0;
    }
    return C->IdxSeriale;
}

// Decides between the "H" and the "C" string, and with it the width of the parameter. A key
// without a panel counts as not of the family.
bool ComandiInCoda::famiglia(int16_t k) const {
    const Periferica* P = c_.chiavi.PerifericaChiave(k);
    return P && (P->Tipo == 3 || P->Tipo == 5 || P->Tipo == 6);
}

bool ComandiInCoda::aSettori(int16_t k) const {
    const Periferica* P = c_.chiavi.PerifericaChiave(k);
    return P && IsCentraleASettori(P->Tipo);
}

bool ComandiInCoda::HaMittente(int16_t k) const { return c_.mittente.HaMittente(k, forma(k)); }

bool ComandiInCoda::HaMittente(int16_t k, FormaComando f) const { return c_.mittente.HaMittente(k, f); }

// Checks at queuing time, so the operator learns at once that a command cannot leave instead of
// having it wait in the queue. The code serves the log text and plays no part in the decision.
bool ComandiInCoda::VerificaMittente(int16_t k, FormaComando f, const char* routine, int16_t codice) {
    const QString perche = c_.mittente.Ostacolo(k, f);
    if (perche.isEmpty()) return true;
    Rifiuta(routine, QStringLiteral("command %1 for key %2 refused: %3; nothing queued").arg(codice).arg(k).arg(perche));
    const Chiave* C = c_.chiavi.chiave(k);
    c_.avvisi.AvvisaOperatore(Testi::istanza().Testo(TestoSenzaMittente), C ? C->Descrizione : QString());
    return false;
}

// All or nothing: one string that could not be built refuses the whole group, so an exclusion head
// is not queued without its zones.
bool ComandiInCoda::accoda(int16_t linea, const std::vector<std::optional<QByteArray>>& stringhe, int16_t k) {
    std::vector<QByteArray> tutte;
    for (const auto& s : stringhe) {
        if (!s) {
            Rifiuta("NuovoComandoInCoda", QStringLiteral("command for key %1 refused, nothing queued").arg(k));
            return false;
        }
        tutte.push_back(*s);
    }
    return c_.code.Accoda(linea, tutte);
}

// One call can queue several strings. ComandoEsclusione is expanded into a zone-0 head and its
// zones, while its negative is queued as a single plain command; ScaricaCodaEsclusioni uses that
// because it writes the heads itself.
bool ComandiInCoda::NuovoComandoInCoda(int16_t k, int16_t codice, int32_t parametro, bool conOperatore,
                                       QByteArrayView operatore, int16_t postazione) {
    const int16_t linea = lineaDi(k, "NuovoComandoInCoda");
    if (linea == 0) return false;
    // The sign is an internal mark, so it is removed before the code appears in the log.
    if (!VerificaMittente(k, forma(k), "NuovoComandoInCoda", codice < 0 ? int16_t(-codice) : codice)) return false;
    const bool H = famiglia(k);
    auto stringa = [&](int16_t cod, int32_t par, bool op) {
        return StringaComando(H, k, cod, par, op, operatore, postazione);
    };
    std::vector<std::optional<QByteArray>> stringhe;
    if (codice == ComandoEsclusione && parametro == 0) {
        // A zone-0 head, then one command per zone chosen in the zone-exclusion window.
        stringhe.push_back(stringa(ComandoEsclusione, 0, false));
        for (int16_t zona : c_.servizi.PrendiZoneSelezionate()) stringhe.push_back(stringa(ComandoEsclusione, zona, false));
    } else if (codice == ComandoEsclusione && aSettori(k)) {
        // A sector panel takes the zone after a zone-0 head; the zone always names the operator.
        stringhe.push_back(stringa(ComandoEsclusione, 0, false));
        // The flag is true whatever conOperatore says, so the operator code must have four
        // characters here; otherwise the head is refused along with the zone.
        stringhe.push_back(stringa(ComandoEsclusione, parametro, true));
    } else {
        // With the sign removed, the queued string is the same as for a positive code, and
        // PescaComando cannot tell them apart.
        stringhe.push_back(stringa(int16_t(codice < 0 ? -codice : codice), parametro, conOperatore));
    }
    return accoda(linea, stringhe, k);
}

bool ComandiInCoda::NuovoTelecomandoInCoda(int16_t k, int16_t v1, int16_t v2, int16_t v3, int16_t v4,
                                           QByteArrayView operatore, int16_t postazione) {
    const int16_t linea = lineaDi(k, "NuovoTelecomandoInCoda");
    if (linea == 0) return false;
    // Asks for the zone form whatever the kind of panel. The first value stands in for the command
    // code in the log.
    if (!VerificaMittente(k, FormaComando::Zona, "NuovoTelecomandoInCoda", v1)) return false;
    return accoda(linea, {StringaTelecomando(k, {v1, v2, v3, v4}, operatore, postazione)}, k);
}

// Sends one command per call, plus any exclusions directly behind it when it is an exclusion
// itself. The string leaves the queue before it is read, so an unreadable one is logged and
// dropped and does not block those behind it.
void ComandiInCoda::PescaComando(int16_t linea) {
    if (c_.code.Num(linea) <= 0) return;
    Passi p(QStringLiteral("PescaComando"));
    const QByteArray s = c_.code.Pesca(linea);
    const auto f = LeggiStringaComando(s);
    if (!f) {
        Rifiuta("PescaComando", QStringLiteral("line %1: unreadable command \"%2\" dropped").arg(linea).arg(Leggibile(s)));
        return;
    }
    switch (f->tipo) {
    case 'C':
        p.passo([&] {
            c_.mittente.InviaComandoSettore(f->chiave, f->codice, int16_t(f->parametro), f->conOperatore, f->operatore,
                                            f->postazione);
        });
        // Lets a head and its zones leave together, without waiting for further calls of
        // PescaComando.
        if (f->codice == ComandoEsclusione) p.passo([&] { PescaEsclusione(linea); });
        break;
    case 'H':
        p.passo([&] {
            c_.mittente.InviaComandoH(f->chiave, f->codice, f->parametro, f->conOperatore, f->operatore, f->postazione);
        });
        break;
    // Just "T" gets here, since LeggiStringaComando returns no other type besides "C" and "H".
    default:
        p.passo([&] {
            c_.mittente.InviaComandoZona(f->chiave, f->valori[0], f->valori[1], f->valori[2], f->valori[3], f->operatore,
                                         f->postazione);
        });
        break;
    }
}

void ComandiInCoda::PescaEsclusione(int16_t linea) {
    if (!c_.code.esiste(linea)) return;
    Passi p(QStringLiteral("PescaEsclusione"));
    // Only the exclusions at the head go now; any other command keeps its place.
    while (const QByteArray* testa = c_.code.Testa(linea)) {
        const auto f = LeggiStringaComando(*testa);
        // An unreadable head is left in place too; the next PescaComando removes and logs it.
        if (!f || f->tipo != 'C' || f->codice != ComandoEsclusione) return;
        // Removed after it was recognised. From here on testa is not used: f holds its own copy of
        // the operator and the numbers.
        c_.code.Pesca(linea);
        p.passo([&] {
            c_.mittente.InviaComandoSettore(f->chiave, f->codice, int16_t(f->parametro), f->conOperatore, f->operatore,
                                            f->postazione);
        });
    }
}

// Puts the exclusion aside for the timer instead of queuing it on the line. True means it was set
// aside; line and sender are checked again when the timer moves it.
bool ComandiInCoda::NuovaEsclusioneInCoda(int16_t k, int16_t zona, bool conOperatore, QByteArrayView operatore,
                                          int16_t postazione) {
    // An exclusion that could never be sent does not wait for the timer either.
    if (!lineaDi(k, "NuovaEsclusioneInCoda")) return false;
    if (!VerificaMittente(k, forma(k), "NuovaEsclusioneInCoda", ComandoEsclusione)) return false;
    const auto s = StringaEsclusione(k, zona, conOperatore, operatore, postazione);
    if (!s) return false;
    CodaEsclusioni.Aggiungi(*s);
    // Just the first exclusion of a batch starts the timer. Later ones join it without setting the
    // interval again, so they do not postpone the batch. The configured value is read at each
    // start.
    if (timerEsclusioni_.intervallo() <= 0) {
        const int32_t ms = c_.cfg.Parametri.valore(11);
        timerEsclusioni_.impostaIntervallo(ms > 0 ? int(ms) : IntervalloEsclusioniPredefinito);
    }
    return true;
}

void ComandiInCoda::ScaricaCodaEsclusioni() {
    // Keys are read from three digits and cannot be negative, so -1 differs from the first key and
    // forces a head for it.
    int16_t precedente = -1;
    while (CodaEsclusioni.Conta() > 0) {
        const QByteArray s = CodaEsclusioni.Pesca();
        const auto e = LeggiStringaEsclusione(s);
        if (!e) {
            Rifiuta("ScaricaCodaEsclusioni", QStringLiteral("unreadable exclusion \"%1\" dropped").arg(Leggibile(s)));
            continue;
        }
        // One head goes before each run of equal keys. Key 12 with zones 4 and 9, then key 15 with
        // zone 2, become 12/0, 12/4, 12/9, 15/0, 15/2. If key 12 came back after 15, it would get
        // a new head.
        if (e->chiave != precedente) {
            // The negative code matters: with the positive one, zone 0 would bring in the zones
            // chosen in the window, and a sector panel would get a second head before each zone.
            NuovoComandoInCoda(e->chiave, -ComandoEsclusione, 0);
            precedente = e->chiave;
        }
        // The result is not looked at. The exclusion has already left CodaEsclusioni, so one
        // refused at this point is not tried again.
        NuovoComandoInCoda(e->chiave, -ComandoEsclusione, e->zona, e->conOperatore, e->operatore, e->postazione);
    }
    // Back to idle once the queue is empty, so the next exclusion starts a new wait.
    timerEsclusioni_.impostaIntervallo(0);
}

} // namespace korb
