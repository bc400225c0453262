/*
 * Checks the two link framings and the port numbers of a link with tables of exact expected
 * values. Network frames are encoded to known bytes, then cut up and fed to a reader, which must
 * return the same messages or refuse a broken frame. Serial frames get the same treatment, but
 * there the reader skips damage, reports it and goes on with the next good frame. Both readers are
 * driven alike: add bytes, then ask for frames until none is left, since one addition may complete
 * several.
 */
#include "platform/LinkRete.h"
#include "platform/TramaRete.h"
#include "platform/TramaSeriale.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korb {
namespace {

QByteArray tuttiIByte() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));
    return b;
}

// fromHex skips characters that are not hex digits, so the spaces in the tables only separate
// fields.
QByteArray esa(const char* t) { return QByteArray::fromHex(t); }

// The first four bytes hold a big-endian length that counts the type byte as well as the data:
// "AB" gives 1 + 2 = 3, then type 00, then 41 42. A frame that may not be sent, with too much data
// or a heartbeat carrying any, encodes to an empty array.
TEST(TramaRete, FramesHaveTheDocumentedBytes) {
    struct Caso {
        TipoTrama tipo;
        QByteArray dati;
        QByteArray attesa;
    } casi[] = {
        {TipoTrama::Messaggio, "AB", esa("000000030041 42")},
        {TipoTrama::Messaggio, QByteArray(1, '\xff'), esa("0000000200ff")},
        {TipoTrama::Battito, {}, esa("0000000101")},
        {TipoTrama::Chiusura, {}, esa("0000000102")},
        {TipoTrama::Messaggio, QByteArray(MassimoDatiTrama, 'x'), esa("0001000000") + QByteArray(MassimoDatiTrama, 'x')},
        {TipoTrama::Messaggio, QByteArray(MassimoDatiTrama + 1, 'x'), {}},
        {TipoTrama::Battito, "x", {}},
    };
    for (const auto& c : casi) EXPECT_EQ(CodificaTrama(c.tipo, c.dati), c.attesa) << c.dati.left(8).toHex().constData();
}

// A stream fed one byte at a time gives back every frame whole, all byte values included.
TEST(TramaRete, ReaderRebuildsFramesFromAnyCut) {
    // The explicit length 4 keeps the zero byte inside the third message; without it the string
    // would end there.
    const QList<QByteArray> messaggi = {tuttiIByte(), "Q010210400000", QByteArray("\r\n\x00\xfe", 4), QByteArray(70000 / 2, '\0')};
    QByteArray flusso;
    // A heartbeat follows each message, so the reader must tell the types apart and the heartbeat
    // count must equal the message count.
    for (const QByteArray& m : messaggi) flusso += CodificaTrama(TipoTrama::Messaggio, m) + CodificaTrama(TipoTrama::Battito);
    LettoreTrame lettore;
    QList<QByteArray> letti;
    int battiti = 0;
    for (char b : flusso) {
        lettore.aggiungi(QByteArrayView(&b, 1));
        TipoTrama t{};
        QByteArray m;
        QString errore;
        // Asks again until the reader reports an incomplete frame. An error ends the test through
        // the ASSERT, so it cannot keep the loop going.
        for (LettoreTrame::Lettura l; (l = lettore.prossima(t, m, errore)) != LettoreTrame::Lettura::Incompleta;) {
            ASSERT_EQ(l, LettoreTrame::Lettura::Trama) << errore.toStdString();
            if (t == TipoTrama::Messaggio) letti << m;
            else ++battiti;
        }
    }
    EXPECT_EQ(letti, messaggi);
    EXPECT_EQ(battiti, messaggi.size());
    // Nothing may stay buffered once the last frame is taken out.
    EXPECT_EQ(lettore.inSospeso(), 0);
}

// Each input is the shortest prefix that shows its fault, or a whole frame breaking a rule: a zero
// length leaves no room for the type byte, and type 01 with two data bytes is a heartbeat that
// carries data.
TEST(TramaRete, ReaderRefusesBrokenFramesAtOnce) {
    struct Caso {
        QByteArray byte;
        const char* parola;
    } casi[] = {
        {esa("00010001"), "64 KiB"},              // refused on the length alone, no body waited for
        {esa("ffffffff00"), "64 KiB"},
        {esa("00000000"), "type"},
        {esa("0000000107"), "unknown type"},
        {esa("000000030141 42"), "control frame"},
    };
    for (const auto& c : casi) {
        LettoreTrame lettore;
        lettore.aggiungi(c.byte);
        TipoTrama t{};
        QByteArray m;
        QString errore;
        EXPECT_EQ(lettore.prossima(t, m, errore), LettoreTrame::Lettura::Errata) << c.byte.toHex().constData();
        EXPECT_TRUE(errore.contains(QLatin1String(c.parola))) << errore.toStdString();
    }
}

TEST(TramaSeriale, FramesAndResynchronisation) {
    // Start byte, type, two-byte length of the data alone, data, XOR check over type, length and
    // data, end byte.
    EXPECT_EQ(CodificaTramaSeriale(TramaRecord, "AB"), esa("02 52 0002 4142 53 03"));   // 52^00^02^41^42 = 53
    EXPECT_EQ(CodificaTramaSeriale(TramaComando, {}), esa("02 43 0000 43 03"));
    EXPECT_TRUE(CodificaTramaSeriale(TramaComando, QByteArray(MassimoDatiSeriale + 1, 'x')).isEmpty());

    // Garbage, a frame with a bad check, one announcing too much, then good frames carrying
    // the start and end bytes and every other value.
    QByteArray guasta = CodificaTramaSeriale(TramaRecord, "XYZ");
    // The check is the last byte but one, just before the end byte; flipping its lowest bit makes
    // it wrong and leaves the length intact.
    guasta[guasta.size() - 2] = char(guasta[guasta.size() - 2] ^ 1);
    const QByteArray flusso = QByteArray("rumore\x03", 7) + guasta + esa("02 52 ffff") +
                              CodificaTramaSeriale(TramaRecord, tuttiIByte()) + CodificaTramaSeriale(TramaRecord, "D0100519E010000");
    // One byte at a time, pieces that straddle the frame borders, and the whole stream at once
    // must all give the same frames and the same sequence of discards.
    for (int passo : {1, 7, int(flusso.size())}) {
        LettoreTrameSeriali lettore;
        QList<QByteArray> letti;
        QList<ScartoSeriale> scarti;
        for (int i = 0; i < flusso.size(); i += passo) {
            lettore.aggiungi(QByteArrayView(flusso).sliced(i, std::min<qsizetype>(passo, flusso.size() - i)));
            char tipo = 0;
            QByteArray dati;
            while (lettore.prossima(tipo, dati, scarti)) letti << dati;
        }
        EXPECT_EQ(letti, (QList<QByteArray>{tuttiIByte(), "D0100519E010000"})) << passo;
        using T = ScartoSeriale::Tipo;
        // Neighbouring discards of one type are merged, so the comparison does not depend on how
        // many pieces a run of noise was reported in.
        QList<T> tipi;
        for (const ScartoSeriale& s : scarti)
            if (tipi.isEmpty() || tipi.back() != s.tipo) tipi << s.tipo;
        // The noise, the bad frame's start, its other bytes (no start byte among them), the
        // frame announcing too much, and the bytes before the next start byte.
        EXPECT_EQ(tipi, (QList<T>{T::FuoriTrama, T::ControlloErrato, T::FuoriTrama, T::TroppiDati, T::FuoriTrama})) << passo;
    }
}

// The two ends of a link must mirror each other: the local port of one is the remote port of the
// other. For terminal 0102 the MON end gets 1500/1502 and the server's TER end 1502/1500, with
// 1500 + 2 taken from the terminal number. TCP and TTV use one number for both ports, 1000 plus
// the station.
TEST(PorteLink, FollowThePortTables) {
    struct Caso {
        const char* come;
        DatiPorteLink dati;
        PorteLink attese;
    } casi[] = {
        {"TCP station 5", {"TCP", false, 1, 1, 0, 0, 0, 5}, {1005, 1005}},
        {"TTV station 31", {"TTV", false, 1, 1, 0, 0, 0, 31}, {1031, 1031}},
        // Server 0100 with local terminal 0102: the terminal's MON line and the server's station.
        {"terminal 0102 MON", {"MON", false, 3, 1, 2, 1, 0, 0}, {1500, 1502}},
        {"server 0100 TER for 0102", {"TER", false, 1, 1, 0, 1, 2, 0}, {1502, 1500}},
        // Remote terminal 0901 of server 0100, Remoto on both ends.
        {"remote terminal 0901 MON", {"MON", true, 4, 9, 1, 1, 0, 0}, {1601, 1709}},
        {"server 0100 TER for 0901", {"TER", true, 1, 1, 0, 9, 1, 0}, {1709, 1601}},
        // Server 0100 following slave server 0203.
        {"server 0100 MON to 0203", {"MON", false, 1, 1, 0, 2, 3, 0}, {1803, 1800}},
        {"slave 0203 TER for 0100", {"TER", false, 2, 2, 3, 1, 0, 0}, {1800, 1803}},
        {"kind in lower case", {"ter", false, 0, 1, 0, 1, 7, 0}, {1507, 1500}},
    };
    for (const auto& c : casi) {
        const auto porte = CalcolaPorteLink(c.dati);
        ASSERT_TRUE(porte.has_value()) << c.come;
        EXPECT_EQ(*porte, c.attese) << c.come << ": " << porte->locale << "/" << porte->remota;
    }
    // A kind without link ports yields no value instead of a default pair.
    EXPECT_FALSE(CalcolaPorteLink({"PAL"}).has_value());
}

} // namespace
} // namespace korb
