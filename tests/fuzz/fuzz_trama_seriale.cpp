// Fuzz target of the framing between the direct-link and panel-family components and their
// device (platform/TramaSeriale). The first byte of the input chooses what the rest is:
//   even  a raw stream, in pieces (a length byte, then the bytes) that reach the reader one by one
//   odd   noise without start bytes and frames to build (kind, data piece, repeat byte), sent
//         in pieces of any size
// Invariants: every byte given is accounted for, in order: skipped (and then no start byte),
// dropped as the start of a frame that is not whole and right, or part of a frame handed out,
// which is exactly the next bytes built again; the reader waits only on a start byte whose
// frame has not fully arrived. Frames built between noise all come back whole and in order.
#include "platform/TramaSeriale.h"
#include "tests/fuzz/Verifica.h"

#include <QList>
#include <QStringList>

using namespace korb;
using korb::fuzz::Esa;

namespace {

constexpr char Inizio = 0x02;

// Whether the bytes at the start of `t` make a whole frame that passes every check.
bool TramaGiusta(QByteArrayView t) {
    if (t.size() < 6 || t[0] != Inizio) return false;
    const int n = (uint8_t(t[2]) << 8) | uint8_t(t[3]);
    if (n > MassimoDatiSeriale || t.size() < n + 6 || t[n + 5] != '\x03') return false;
    char x = 0;
    for (qsizetype i = 1; i < n + 4; ++i) x ^= t[i];
    return x == t[n + 4];
}

void Flusso(fuzz::Ingresso& in) {
    LettoreTrameSeriali lettore;
    QByteArray flusso;
    qsizetype cursore = 0;   // bytes accounted for
    QList<ScartoSeriale> scarti;
    while (!in.finito()) {
        const QByteArray pezzo = in.pezzo();
        lettore.aggiungi(pezzo);
        flusso += pezzo;
        for (;;) {
            char tipo = 0;
            QByteArray dati;
            const qsizetype prima = scarti.size();
            const bool trama = lettore.prossima(tipo, dati, scarti);
            for (qsizetype i = prima; i < scarti.size(); ++i) {
                const ScartoSeriale& s = scarti[i];
                const QByteArrayView qui = QByteArrayView(flusso).sliced(cursore);
                if (s.tipo == ScartoSeriale::Tipo::FuoriTrama) {
                    const qsizetype n = s.byte;
                    VERIFICA(n > 0 && n <= qui.size(), s.testo().toLatin1());
                    VERIFICA(!qui.first(n).contains(Inizio), s.testo().toLatin1());
                    cursore += n;
                } else {
                    VERIFICA(s.byte == 1, s.testo().toLatin1());
                    VERIFICA(!qui.isEmpty() && qui[0] == Inizio && !TramaGiusta(qui), Esa(qui.first(std::min<qsizetype>(8, qui.size()))));
                    const int n = qui.size() >= 4 ? (uint8_t(qui[2]) << 8) | uint8_t(qui[3]) : -1;
                    VERIFICA(n == s.annunciati && (s.tipo == ScartoSeriale::Tipo::TroppiDati) == (n > MassimoDatiSeriale),
                             s.testo().toLatin1());
                    cursore += 1;
                }
            }
            const QByteArrayView qui = QByteArrayView(flusso).sliced(cursore);
            if (!trama) {
                VERIFICA(lettore.inSospeso() == qui.size(), QByteArray::number(lettore.inSospeso()));
                if (!qui.isEmpty()) {
                    VERIFICA(qui[0] == Inizio, Esa(qui.first(std::min<qsizetype>(8, qui.size()))));
                    const int n = qui.size() >= 4 ? (uint8_t(qui[2]) << 8) | uint8_t(qui[3]) : 0;
                    VERIFICA(qui.size() < 4 || (n <= MassimoDatiSeriale && qui.size() < n + 6), Esa(qui.first(4)));
                }
                break;
            }
            VERIFICA(dati.size() <= MassimoDatiSeriale, QByteArray::number(dati.size()));
            const QByteArray t = CodificaTramaSeriale(tipo, dati);
            VERIFICA(qui.startsWith(t), Esa(t.left(16)));
            cursore += t.size();
            VERIFICA(lettore.inSospeso() == flusso.size() - cursore, QByteArray::number(lettore.inSospeso()));
        }
    }
}

void Costruite(fuzz::Ingresso& in) {
    QList<std::pair<char, QByteArray>> inviate;
    QByteArray flusso;
    while (!in.finito()) {
        if (in.byte() & 1) {
            QByteArray rumore = in.pezzo();
            rumore.replace(Inizio, '\x00');
            flusso += rumore;
            continue;
        }
        const char tipo = char(in.byte());
        const QByteArray dati = in.pezzo().repeated(1 + in.byte() % 8);
        const QByteArray t = CodificaTramaSeriale(tipo, dati);
        VERIFICA(t.isEmpty() == (dati.size() > MassimoDatiSeriale), QByteArray::number(dati.size()));
        if (t.isEmpty()) continue;
        VERIFICA(TramaGiusta(t) && t.size() == dati.size() + 6, Esa(t.left(16)));
        inviate.append({tipo, dati});
        flusso += t;
    }
    LettoreTrameSeriali lettore;
    QList<std::pair<char, QByteArray>> ricevute;
    QList<ScartoSeriale> scarti;
    for (qsizetype i = 0, passo = 1; i < flusso.size(); i += passo, passo = passo % 61 + 1) {
        lettore.aggiungi(QByteArrayView(flusso).sliced(i, std::min(passo, flusso.size() - i)));
        char tipo = 0;
        QByteArray dati;
        while (lettore.prossima(tipo, dati, scarti)) ricevute.append({tipo, dati});
    }
    VERIFICA(ricevute == inviate, QByteArray::number(ricevute.size()) + " of " + QByteArray::number(inviate.size()) +
                                      " (" + QByteArray::number(scarti.size()) + " dropped)");
    VERIFICA(lettore.inSospeso() == 0, QByteArray::number(lettore.inSospeso()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    fuzz::Ingresso in(dati, n);
    if (in.byte() & 1) Costruite(in);
    else Flusso(in);
    return 0;
}
