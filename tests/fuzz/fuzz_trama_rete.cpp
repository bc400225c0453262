// Fuzz target of the network link's frames and of the check of the messages they carry
// (platform/TramaRete). The first byte of the input chooses what the rest is:
//   0  a raw stream, in pieces (a length byte, then the bytes) that reach the reader one by one
//   1  frames to build (type byte, data piece, repeat byte), sent in pieces of any size
//   2  a message with its link: the byte of a panel station, the peer's IdHi and IdLo, the text
// Invariants: every frame the reader hands out is exactly the next bytes of the stream, built
// again; it waits only while those bytes cannot make a frame yet and refuses a length above
// 64 KiB at once; built frames all come back whole and in order; a service message is taken
// only from a station that is no panel, with the peer's ids as sender and a code that the link
// component does not make itself, and every other message is taken as it is.
#include "platform/Numeri.h"
#include "platform/TramaRete.h"
#include "tests/fuzz/Verifica.h"

#include <QList>

using namespace korb;
using korb::fuzz::Esa;

namespace {

quint32 Lunghezza(QByteArrayView b) {
    return (quint32(uint8_t(b[0])) << 24) | (quint32(uint8_t(b[1])) << 16) | (quint32(uint8_t(b[2])) << 8) |
           quint32(uint8_t(b[3]));
}

// What the next frame of `resto` (the bytes after the frames already read) should give.
enum class Atteso { Trama, Incompleta, Errata };
Atteso Prevedi(QByteArrayView resto) {
    if (resto.size() < 4) return Atteso::Incompleta;
    const quint32 n = Lunghezza(resto);
    if (n == 0 || n > quint32(MassimoTrama)) return Atteso::Errata;
    if (resto.size() < qsizetype(n) + 4) return Atteso::Incompleta;
    const uint8_t tipo = uint8_t(resto[4]);
    if (tipo > 2 || (tipo != 0 && n != 1)) return Atteso::Errata;
    return Atteso::Trama;
}

void Flusso(fuzz::Ingresso& in) {
    LettoreTrame lettore;
    QByteArray flusso;    // every byte given since the last reset
    qsizetype letti = 0;  // the bytes of the frames handed out
    while (!in.finito()) {
        const QByteArray pezzo = in.pezzo();
        lettore.aggiungi(pezzo);
        flusso += pezzo;
        for (;;) {
            TipoTrama tipo{};
            QByteArray dati;
            QString errore;
            const Atteso atteso = Prevedi(QByteArrayView(flusso).sliced(letti));
            const LettoreTrame::Lettura l = lettore.prossima(tipo, dati, errore);
            if (l == LettoreTrame::Lettura::Incompleta) {
                VERIFICA(atteso == Atteso::Incompleta, Esa(QByteArrayView(flusso).sliced(letti).first(
                                                           std::min<qsizetype>(8, flusso.size() - letti))));
                VERIFICA(lettore.inSospeso() == flusso.size() - letti, QByteArray::number(lettore.inSospeso()));
                break;
            }
            if (l == LettoreTrame::Lettura::Errata) {
                VERIFICA(atteso == Atteso::Errata, errore.toLatin1());
                VERIFICA(!errore.isEmpty(), "no reason given");
                // The connection is dropped; the next one starts afresh.
                lettore.azzera();
                VERIFICA(lettore.inSospeso() == 0, QByteArray::number(lettore.inSospeso()));
                flusso.clear();
                letti = 0;
                break;
            }
            VERIFICA(atteso == Atteso::Trama, Esa(dati.left(8)));
            VERIFICA(tipo == TipoTrama::Messaggio || dati.isEmpty(), Esa(dati.left(8)));
            VERIFICA(dati.size() <= MassimoDatiTrama, QByteArray::number(dati.size()));
            const QByteArray ricostruita = CodificaTrama(tipo, dati);
            VERIFICA(QByteArrayView(flusso).sliced(letti).startsWith(ricostruita), Esa(ricostruita.left(16)));
            letti += ricostruita.size();
        }
    }
}

void Costruite(fuzz::Ingresso& in) {
    QList<std::pair<TipoTrama, QByteArray>> inviate;
    QByteArray flusso;
    while (!in.finito()) {
        const auto tipo = TipoTrama(in.byte() % 3);
        const QByteArray pezzo = in.pezzo();
        // Repeated up to 512 times, so that messages reach the 64 KiB limit and pass it.
        const int volte = 1 + in.byte() + (in.byte() & 1) * 256;
        const QByteArray dati = pezzo.repeated(volte);
        const QByteArray t = CodificaTrama(tipo, dati);
        const bool entra = dati.size() <= MassimoDatiTrama && (tipo == TipoTrama::Messaggio || dati.isEmpty());
        VERIFICA(t.isEmpty() != entra, QByteArray::number(dati.size()));
        if (!entra) continue;
        VERIFICA(t.size() == dati.size() + 5 && Lunghezza(t) == quint32(dati.size() + 1), Esa(t.left(8)));
        inviate.append({tipo, dati});
        flusso += t;
    }
    // Pieces of 1, 2, 3, ... bytes, so that every boundary falls somewhere.
    LettoreTrame lettore;
    QList<std::pair<TipoTrama, QByteArray>> ricevute;
    for (qsizetype i = 0, passo = 1; i < flusso.size(); i += passo, passo = passo % 97 + 1) {
        lettore.aggiungi(QByteArrayView(flusso).sliced(i, std::min(passo, flusso.size() - i)));
        TipoTrama tipo{};
        QByteArray dati;
        QString errore;
        LettoreTrame::Lettura l;
        while ((l = lettore.prossima(tipo, dati, errore)) == LettoreTrame::Lettura::Trama) ricevute.append({tipo, dati});
        VERIFICA(l == LettoreTrame::Lettura::Incompleta, errore.toLatin1());
    }
    VERIFICA(ricevute == inviate, QByteArray::number(ricevute.size()) + " of " + QByteArray::number(inviate.size()));
    VERIFICA(lettore.inSospeso() == 0, QByteArray::number(lettore.inSospeso()));
}

void Messaggio(fuzz::Ingresso& in) {
    const bool pannello = in.byte() & 1;
    const int16_t idHi = int16_t(in.byte() % 100), idLo = int16_t(in.byte() % 100);
    const QByteArray m = in.resto();
    const QString perche = RifiutoMessaggio(m, pannello, idHi, idLo);
    if (!m.startsWith('Q')) {
        VERIFICA(perche.isEmpty(), m.left(16));
        return;
    }
    if (!perche.isEmpty()) {
        // The same text with the peer's ids and a code of the workstations' own is taken from a
        // station that is no panel, and refused from a panel.
        if (m.size() < 8) return;
        QByteArray giusto = m;
        giusto.replace(1, 4, CifreFisse(idHi, 2) + CifreFisse(idLo, 2));
        giusto.replace(5, 3, "121");
        VERIFICA(RifiutoMessaggio(giusto, pannello, idHi, idLo).isEmpty() == !pannello, giusto.left(16));
        static const char* const delLink[] = {"107", "108", "109", "110", "111", "112", "115",
                                              "401", "402", "403", "404", "405", "406"};
        giusto.replace(5, 3, delLink[uint8_t(m[5]) % 13]);
        VERIFICA(!RifiutoMessaggio(giusto, pannello, idHi, idLo).isEmpty(), giusto.left(16));
        return;
    }
    VERIFICA(!pannello, m.left(16));
    VERIFICA(m.size() >= 5 && m.sliced(1, 4) == CifreFisse(idHi, 2) + CifreFisse(idLo, 2), m.left(16));
    // The code as a reader takes it: the leading number of positions 6-8.
    const int64_t codice = Val(QByteArrayView(m.mid(5, 3)));
    VERIFICA(!((codice >= 107 && codice <= 112) || codice == 115 || (codice >= 401 && codice <= 406)), m.left(16));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    fuzz::Ingresso in(dati, n);
    switch (in.byte() % 3) {
    case 0: Flusso(in); break;
    case 1: Costruite(in); break;
    default: Messaggio(in); break;
    }
    return 0;
}
