#include "events/StringaEvento.h"

#include "base/RegErrore.h"
#include "platform/Numeri.h"

namespace korb {

namespace {

bool Cifre(QByteArrayView t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

int Numero(QByteArrayView t) { return int(Val(t)); }

// Writes `v` in exactly `n` digits with leading zeros; nothing when it is negative or wider.
char* CifreIn(char* p, int v, int n) {
    if (v < 0) return nullptr;
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
    return v == 0 ? p + n : nullptr;
}

// What a time text gives, part by part: the time from "hh:mm" (characters 1-5, once a
// 12-character text has its colon after the second character), the date from day 6-7,
// month 8-9 and year 10-13, or with day and month the other way round when only that order
// is a date. A part that cannot be read is left empty; a text of another length gives none.
struct PartiOraData {
    bool misura = false;                 // 12 or 13 characters
    std::optional<QTime> ora;
    std::optional<QDate> data;
    std::optional<QDateTime> quando;     // both parts, as one local time
};

PartiOraData LeggiParti(QByteArrayView t) {
    PartiOraData p;
    char s[13];
    if (t.size() == 12) {
        s[0] = t[0];
        s[1] = t[1];
        s[2] = ':';
        std::copy(t.begin() + 2, t.end(), s + 3);
    } else if (t.size() == 13) {
        std::copy(t.begin(), t.end(), s);
    } else {
        return p;
    }
    p.misura = true;
    const QByteArrayView v(s, 13);
    if (Cifre(v.first(2)) && v[2] == ':' && Cifre(v.sliced(3, 2))) {
        const QTime ora(Numero(v.first(2)), Numero(v.sliced(3, 2)));
        if (ora.isValid()) p.ora = ora;
    }
    if (Cifre(v.sliced(5))) {
        const int giorno = Numero(v.sliced(5, 2)), mese = Numero(v.sliced(7, 2)), anno = Numero(v.sliced(9, 4));
        QDate data(anno, mese, giorno);
        if (!data.isValid()) data = QDate(anno, giorno, mese);
        if (data.isValid()) p.data = data;
    }
    if (p.ora && p.data) p.quando = QDateTime(*p.data, *p.ora);
    return p;
}

// The last two texts read and what they gave. Making a local time asks the C library for the
// time zone, which looks at the zone file again, and the records of a burst carry the same
// few texts (their minute, and the current one for restores).
struct TestoLetto {
    QByteArray testo;
    PartiOraData parti;
};

const PartiOraData& Parti(QByteArrayView t) {
    static const PartiOraData nessuna;
    if (t.size() != 12 && t.size() != 13) return nessuna;
    thread_local TestoLetto letti[2];
    thread_local int prossimo = 0;
    for (const TestoLetto& l : letti)
        if (!l.testo.isEmpty() && l.testo == t) return l.parti;
    TestoLetto& l = letti[prossimo];
    prossimo ^= 1;
    l.testo = t.toByteArray();
    l.parti = LeggiParti(t);
    return l.parti;
}

// The text's time and date, the clock's in place of each part the text does not give; true in
// `mancante` when a text of the right length lacked a part.
QDateTime OraeData(QByteArrayView t, const Orologio& orologio, bool* mancante = nullptr) {
    const PartiOraData& p = Parti(t);   // not used after the clock's text is read below
    if (mancante) *mancante = p.misura && !p.quando;
    if (p.quando) return *p.quando;
    if (!p.ora && !p.data) {
        // Read through the clock's text, which the clock keeps while it does not change.
        if (const auto adesso = Parti(orologio.testoAdesso()).quando) return *adesso;
        return orologio.adesso();
    }
    const QDateTime adesso = orologio.adesso();
    return QDateTime(p.data ? *p.data : adesso.date(), p.ora ? *p.ora : adesso.time());
}

} // namespace

std::optional<QDateTime> LeggiOraeData(QByteArrayView t) { return Parti(t).quando; }

QDateTime GetOraeData(QByteArrayView testo, const Orologio& orologio) {
    bool mancante = false;
    const QDateTime quando = OraeData(testo, orologio, &mancante);
    if (mancante)
        RegErrore(0, 0, 0, QStringLiteral("GetOraeData: \"%1\" holds no valid time or date, the current one used for it")
                               .arg(QString::fromLatin1(testo.toByteArray().toPercentEncoding(" :"))));
    return quando;
}

QByteArray GetOraeDataCorrente(const QDateTime& q) { return TestoOraData(q); }

std::optional<QByteArray> StringaEvento(char tipo, int tipoEvento, int chiave, int codiceZona, int ausiliario,
                                        const QDateTime& quando) {
    if (!(tipo >= 'A' && tipo <= 'Z') || !quando.isValid() || quando.date().year() > 9999 || quando.date().year() < 0)
        return std::nullopt;
    QByteArray s(LunghezzaStringaEvento, Qt::Uninitialized);
    char* p = s.data();
    *p++ = tipo;
    if (!(p = CifreIn(p, tipoEvento, 2)) || !(p = CifreIn(p, chiave, 3)) || !(p = CifreIn(p, codiceZona, 5)) ||
        !(p = CifreIn(p, ausiliario, 2)))
        return std::nullopt;
    const QByteArray ora = GetOraeDataCorrente(quando);
    if (ora.size() != 13) return std::nullopt;
    std::copy(ora.cbegin(), ora.cend(), p);
    p[13] = '1';
    return s;
}

std::optional<CampiStringaEvento> LeggiStringaEvento(QByteArrayView s) {
    if (s.size() != LunghezzaStringaEvento || !Cifre(s.sliced(1, 12))) return std::nullopt;
    CampiStringaEvento c;
    c.tipo = s[0];
    c.tipoEvento = int16_t(Numero(s.sliced(1, 2)));
    c.chiave = int16_t(Numero(s.sliced(3, 3)));
    c.codiceZona = Numero(s.sliced(6, 5));
    c.ausiliario = int16_t(Numero(s.sliced(11, 2)));
    c.oraData = s.sliced(13, 13).toByteArray();
    return c;
}

void ScomponiCodiceZona(int16_t& codiceZona, int16_t& slot, int16_t& linea, int16_t& modulo) {
    const int v = std::clamp<int>(codiceZona, 0, 99999);
    const int d1 = v / 10000, d2 = v / 1000 % 10, d3 = v / 100 % 10, d45 = v % 100;
    slot = int16_t(d2);
    linea = int16_t(d1);
    modulo = int16_t(d3);
    if (slot > 0 && linea > 0) modulo = int16_t(d3 + 1);
    codiceZona = int16_t(slot > 0 ? d45 : v % 1000);
}

CodaEventi::CodaEventi(const Orologio& orologio) : orologio_(orologio) {
    InitCodaStringhe(coda_, Capacita, CodaPiena::Cresce, "CodaEventi");
}

void CodaEventi::svuota() {
    InitCodaStringhe(coda_, Capacita, CodaPiena::Cresce, "CodaEventi");
    inAttesa_.clear();
}

void CodaEventi::contaChiave(const QByteArray& s, int delta) {
    if (s.size() < 6) return;
    int16_t k = 0;
    for (int i = 3; i < 6; ++i) {
        if (s[i] < '0' || s[i] > '9') return;
        k = int16_t(k * 10 + (s[i] - '0'));
    }
    const auto it = inAttesa_.try_emplace(k, 0).first;
    if ((it->second += delta) <= 0) inAttesa_.erase(it);
}

void CodaEventi::Metti(const QByteArray& s) {
    MettiInCoda(coda_, s);
    contaChiave(s, +1);
}

QByteArray CodaEventi::Pesca() {
    QByteArray s = PescaDaCoda(coda_);
    contaChiave(s, -1);
    return s;
}

int CodaEventi::InAttesa(int16_t chiave) const {
    const auto it = inAttesa_.find(chiave);
    return it == inAttesa_.end() ? 0 : it->second;
}

bool CodaEventi::AddEventoInCoda(QByteArrayView oraData, char tipo, int chiave, int tipoEvento, int codiceZona,
                                 int ausiliario) {
    // The record's own time and date, the current one in place of a part it does not give;
    // the event string reports nothing of it.
    const auto s = StringaEvento(tipo, tipoEvento, chiave, codiceZona, ausiliario, OraeData(oraData, orologio_));
    if (!s) {
        RegErrore(0, 0, 0, QStringLiteral("AddEventoInCoda: %1 tipo %2 chiave %3 zona %4 ausiliario %5 fuori campo")
                               .arg(QLatin1Char(tipo)).arg(tipoEvento).arg(chiave).arg(codiceZona).arg(ausiliario));
        return false;
    }
    Metti(*s);
    return true;
}

} // namespace korb
