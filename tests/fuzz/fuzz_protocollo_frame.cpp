// Fuzz target of the panel frames of serial and PAD lines (lines/ProtocolloFrame). The first
// byte of the input chooses what the rest is (its bit 2 the brace codes where codes matter):
//   0  a received frame: split into its records, checked, compared with the acknowledgement
//   1  a panel's record queue to send: board code (2 bytes), then record pieces
//   2  a panel clock against the current time: year, day of the year, second of the day, and
//      a minute offset (2 bytes); or, with bit 3, the clock text as it came
// Invariants: a split frame's records are its bytes between the ">" marks, in order, no more
// than its count announces, and none that the count announces and the frame holds is left
// out; a frame built from a queue checks and splits back into the same records (at most 50,
// the rest left queued) and is offered again only after 50 calls; a clock is accepted exactly
// when it lies in the five minutes up to the current one.
#include "lines/ProtocolloFrame.h"
#include "platform/Numeri.h"
#include "tests/fuzz/Verifica.h"


using namespace korb;
using korb::fuzz::Esa;

namespace {

void Ricevuto(fuzz::Ingresso& in, const CodiciFrame& codici) {
    const QByteArray f = in.resto();
    const qsizetype n = f.size();
    FrameDatiLetto letto;
    const bool ok = ScomponiFrameDati(f, letto);
    VERIFICA(ok == (n >= 12), QByteArray::number(n));
    if (!ok) {
        VERIFICA(letto.records.isEmpty() && letto.scheda.isEmpty(), Esa(f));
    } else {
        VERIFICA(letto.scheda == f.mid(4, 3), Esa(letto.scheda));
        const int conta = uint8_t(f[7]) - 48;
        VERIFICA(letto.records.size() <= std::max(conta, 0), QByteArray::number(letto.records.size()));
        qsizetype i = 8;
        for (const QByteArray& r : letto.records) {
            VERIFICA(!r.contains('>'), Esa(r));
            VERIFICA(i <= n - 3 && f[i] == '>' && f.mid(i + 1, r.size()) == r, Esa(r));
            i += 1 + r.size();
            VERIFICA(i <= n - 2, QByteArray::number(i));   // the checksum and the end are no record's
        }
        if (letto.records.size() < conta) VERIFICA(i > n - 3 || f[i] != '>', QByteArray::number(i));
    }
    const bool verificato = VerificaChecksum(f, codici);
    VERIFICA(verificato == (n >= 3 && CalcolaChecksum(QByteArrayView(f).first(n - 2), codici) == f[n - 2]), Esa(f.right(4)));
    const FrameControllo controllo = CreaFrameControllo(codici);
    VERIFICA(IsFrameAck(f, controllo, codici) == (f == controllo.FrameAck), Esa(f.left(8)));
}

void DaInviare(fuzz::Ingresso& in, const CodiciFrame& codici) {
    StatoSeriale s;
    PerifericaSeriale& p = s.perif[s.perif.aggiungi(PerifericaSeriale{})];
    s.numPerif = 1;
    p.codScheda = in.intero16();
    InitCodaStringhe(p.coda, CapacitaCodaPerif, CodaPiena::Cresce);
    QList<QByteArray> record;
    while (!in.finito() && record.size() < 120) {
        QByteArray r = in.pezzo();
        r.replace('>', "");
        record << r;
        MettiInCoda(p.coda, r);
    }
    const bool offerto = CreaFrameDati(s, 1, codici);
    const QByteArray scheda = CifreFisse(p.codScheda, 3);
    VERIFICA(offerto == (!record.isEmpty() && !scheda.isEmpty()), QByteArray::number(p.codScheda));
    if (!offerto) {
        VERIFICA(s.frameDaInviare.isEmpty() && p.coda.NumVoci == record.size(), QByteArray::number(p.coda.NumVoci));
        return;
    }
    const QByteArray f = s.frameDaInviare;
    const qsizetype presi = std::min<qsizetype>(record.size(), MaxRecordPerFrame);
    VERIFICA(uint8_t(f.front()) == codici.CodiceInizio && uint8_t(f.back()) == codici.CodiceFine, Esa(f.left(8)));
    VERIFICA(VerificaChecksum(f, codici), Esa(f.right(4)));
    VERIFICA(uint8_t(f[7]) == 48 + presi + 1, Esa(f.left(8)));
    FrameDatiLetto letto;
    VERIFICA(ScomponiFrameDati(f, letto), Esa(f.left(8)));
    VERIFICA(letto.scheda == scheda, letto.scheda);
    VERIFICA(letto.records == record.mid(0, presi) + QList<QByteArray>{"9."}, QByteArray::number(letto.records.size()));
    VERIFICA(p.coda.NumVoci == record.size() - presi, QByteArray::number(p.coda.NumVoci));
    // Unacknowledged, the same frame is offered again on the 50th call after it.
    for (int i = 1; i < ReinvioFrame; ++i) VERIFICA(!CreaFrameDati(s, 1, codici), QByteArray::number(i));
    VERIFICA(CreaFrameDati(s, 1, codici) && s.frameDaInviare == f, Esa(s.frameDaInviare.left(8)));
}

void Orologio(fuzz::Ingresso& in, bool testo) {
    const int anno = 2000 + in.byte() % 100;
    const QDate giorno = QDate(anno, 1, 1).addDays(in.intero16() % 366);
    const int secondo = int(uint16_t(in.intero16())) % 86400 + (in.byte() % 2) * 43200;
    const QDateTime adesso(giorno, QTime(0, 0).addSecs(secondo % 86400));
    if (testo) {
        const QByteArray o = in.resto();
        if (!ConfrontaOra(o, adesso)) return;
        VERIFICA(o.size() == 12, Esa(o));
        for (char c : o) VERIFICA(c >= '0' && c <= '9', Esa(o));
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(o), QStringLiteral("HHmmddMMyyyy"));
        const QDateTime minuto(adesso.date(), QTime(adesso.time().hour(), adesso.time().minute()));
        VERIFICA(t.isValid() && t <= minuto && t >= minuto.addSecs(-300), o);
        return;
    }
    const int scarto = in.intero16() % 1500;
    const QDateTime minuto(adesso.date(), QTime(adesso.time().hour(), adesso.time().minute()));
    const QByteArray o = minuto.addSecs(60 * scarto).toString(QStringLiteral("HHmmddMMyyyy")).toLatin1();
    VERIFICA(ConfrontaOra(o, adesso) == (scarto >= -5 && scarto <= 0), o + " at " + adesso.toString(Qt::ISODate).toLatin1());
    const QByteArray r = CreaRecordOra(adesso);
    VERIFICA(r.size() == 14 && r.startsWith("9@") && ConfrontaOra(QByteArrayView(r).sliced(2), adesso), r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    fuzz::Ingresso in(dati, n);
    const uint8_t modo = in.byte();
    const CodiciFrame codici = modo & 4 ? CodiciFrame::Graffe() : CodiciFrame{};
    switch (modo % 3) {
    case 0: Ricevuto(in, codici); break;
    case 1: DaInviare(in, codici); break;
    default: Orologio(in, modo & 8); break;
    }
    return 0;
}
