/*
 * Drives the real serial port against a pseudo-terminal, and checks the settings parser and the
 * fake port without any device. The fixture stores the pseudo-terminal's device as the setting of
 * port 1, so a real port built with that number and those settings opens it, while the test plays
 * the far end through pty. What one side writes is read on the other, and the termios of the slave
 * side show which parameters reached the device.
 */
#include "platform/Impostazioni.h"
#include "platform/PortaSerialeFinta.h"
#include "platform/PortaSerialeReale.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <algorithm>
#include <termios.h>

namespace korb {
namespace {

QByteArray tuttiIByte() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));
    return b;
}

// Reads as a line handler does, one byte at a time while bytes wait, with no event loop in
// between; the pause stands for the time between two ticks.
QByteArray raccogli(PortaSeriale& porta, int n, int attesaMs = 2000) {
    QByteArray letti;
    QDeadlineTimer scadenza(attesaMs);
    // Ends at n bytes, at the deadline or at a failed read, and returns what it has so far;
    // callers notice a loss because the result differs from the bytes they expect.
    while (letti.size() < n && !scadenza.hasExpired()) {
        if (porta.byteInAttesa() == 0) {
            QThread::msleep(1);
            continue;
        }
        // Tested as an int before it is narrowed: byte 0xFF is 255 here, but as a signed char it
        // would be -1 and look like a failed read.
        const int b = porta.leggiByte();
        if (b < 0) break;
        letti.append(char(b));
    }
    return letti;
}

class PortaSuPty : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // an open pseudo-terminal.
        ASSERT_TRUE(pty.aperto());
        impostazioni.imposta(QStringLiteral("PortaSeriale1"), pty.dispositivo());
    }
    // Sends b out of the port first and back into it second, stopping at the first step that
    // fails. True means that b crossed unchanged both ways and that nothing else was read in its
    // place.
    bool passaUnByte(PortaSeriale& porta, char b) {
        if (!porta.scrivi(QByteArray(1, b)) || pty.leggi(1) != QByteArray(1, b)) return false;
        return pty.scrivi(QByteArray(1, b)) && raccogli(porta, 1) == QByteArray(1, b);
    }

    test::PseudoTerminale pty;
    Impostazioni impostazioni;
};

TEST_F(PortaSuPty, AllByteValuesPassUnchangedBothWays) {
    PortaSerialeReale porta(1, impostazioni);
    ASSERT_TRUE(porta.impostaParametri(QByteArray("9600,n,8,1")));
    ASSERT_TRUE(porta.apri()) << porta.ultimoErrore().descrizione.toStdString();
    const QByteArray tutti = tuttiIByte();

    ASSERT_TRUE(porta.scrivi(tutti));
    EXPECT_EQ(pty.leggi(256), tutti);

    ASSERT_TRUE(pty.scrivi(tutti));
    EXPECT_EQ(raccogli(porta, 256), tutti);
    EXPECT_EQ(porta.byteInAttesa(), 0);
    EXPECT_EQ(porta.leggiByte(), -1);

    // The reversed order tells these bytes from any left over from the first pass, which began
    // with 0 and not with 255.
    QByteArray rovescio = tutti;
    std::reverse(rovescio.begin(), rovescio.end());
    ASSERT_TRUE(pty.scrivi(rovescio));
    QByteArray letti;
    // One leggiTutto may return only part of the bytes, so the pieces are joined until 256 are in
    // or two seconds have passed.
    for (QDeadlineTimer t(2000); letti.size() < 256 && !t.hasExpired(); QThread::msleep(1)) letti += porta.leggiTutto();
    EXPECT_EQ(letti, rovescio);
}

TEST(ParametriSeriale, ReadsEveryFormOfTheSettingsText) {
    using P = ParametriSeriale;
    struct Caso {
        const char* testo;
        ParametriSeriale atteso;
    } casi[] = {
        {"9600,n,8,1", {9600, P::Parita::Nessuna, 8, P::BitStop::Uno}},
        {"1200,E,7,2", {1200, P::Parita::Pari, 7, P::BitStop::Due}},
        {"4800,o,6,1", {4800, P::Parita::Dispari, 6, P::BitStop::Uno}},
        {"19200,M,8,2", {19200, P::Parita::Mark, 8, P::BitStop::Due}},
        {" 300 , s , 5 , 1.5 ", {300, P::Parita::Space, 5, P::BitStop::UnoEMezzo}},
        {"115200,N,5,1", {115200, P::Parita::Nessuna, 5, P::BitStop::Uno}},
    };
    for (const auto& c : casi) {
        // The start values differ from the first case in every field (1 against 9600, even against
        // none, 5 against 8, 1.5 against 1), so a field that leggi does not write shows up.
        ParametriSeriale p{1, P::Parita::Pari, 5, P::BitStop::UnoEMezzo};
        EXPECT_TRUE(ParametriSeriale::leggi(QString::fromLatin1(c.testo), p)) << c.testo;
        EXPECT_EQ(p, c.atteso) << c.testo;
    }
}

// A pseudo-terminal keeps 8 data bits and no parity whatever is asked, so only the speed,
// the stop bits and the raw mode can be seen on it.
TEST_F(PortaSuPty, SettingsReachTheDeviceRawAndWithoutFlowControl) {
    struct Caso {
        const char* testo;
        speed_t velocita;
        // termios has a single flag for more than one stop bit, so 1.5 and 2 both expect CSTOPB
        // and 1 expects 0.
        tcflag_t stop;
    } casi[] = {
        {"9600,n,8,1", B9600, 0},
        {"1200,E,7,2", B1200, CSTOPB},
        {"4800,o,7,1", B4800, 0},
        {"19200,M,8,1", B19200, 0},
        {"300,s,5,1.5", B300, CSTOPB},
        {"115200,N,6,2", B115200, CSTOPB},
    };
    PortaSerialeReale porta(1, impostazioni);
    ASSERT_TRUE(porta.impostaParametri(QString::fromLatin1(casi[0].testo)));
    ASSERT_TRUE(porta.apri());
    for (const auto& c : casi) {
        // The first case was set before opening, the others are applied to the open port.
        ASSERT_TRUE(porta.impostaParametri(QString::fromLatin1(c.testo)))
            << c.testo << " " << porta.ultimoErrore().descrizione.toStdString();
        ASSERT_TRUE(porta.aperta()) << c.testo;
        // Read anew for each case, from the device and not from the port object, so a setting that
        // was only remembered would fail here.
        termios t{};
        ASSERT_TRUE(pty.impostazioniSlave(t));
        EXPECT_EQ(cfgetospeed(&t), c.velocita) << c.testo;
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stop) << c.testo;
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << c.testo;
        // Any of these flags would alter binary data: IXON takes 0x11 and 0x13 out of the stream,
        // ICRNL turns 0x0D into 0x0A, and ISTRIP clears the top bit, making 0xFE into 0x7E.
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u) << c.testo;
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << c.testo;
        // With ICANON a read would wait for a line end, ECHO would send received bytes back, and
        // ISIG would turn 0x03 into a signal.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << c.testo;
    }
    EXPECT_TRUE(passaUnByte(porta, '\r'));
}

TEST_F(PortaSuPty, BadSettingsTextIsRefusedAndChangesNothing) {
    // Besides malformed texts, this holds values that are valid singly but not together: 1.5 stop
    // bits go only with 5 data bits, and 2 stop bits do not go with 5.
    const char* cattivi[] = {
        "9600,X,8,1", "abc", "", "9600,n,9,1", "9600,n,8,3", "9600,n,4,1", "9600,n,8", "9600,n,8,1,1",
        "0,n,8,1", "-9600,n,8,1", "96x0,n,8,1", "9600,n,8,1.5", "9600,n,5,2", "9600,,8,1",
    };
    // The parameters the port must still report after each refusal, parsed from the same text that
    // is given to it below.
    const ParametriSeriale iniziali = [] {
        ParametriSeriale p;
        EXPECT_TRUE(ParametriSeriale::leggi(QStringLiteral("1200,e,7,2"), p));
        return p;
    }();

    PortaSerialeReale porta(1, impostazioni);
    ASSERT_TRUE(porta.impostaParametri(QStringLiteral("1200,e,7,2")));
    for (const char* testo : cattivi) {
        const Esito e = porta.impostaParametri(QByteArray(testo));
        EXPECT_EQ(e.numero, codici::ImpostazioniNonValide) << testo;
        EXPECT_TRUE(e.descrizione.contains(QLatin1String(testo))) << e.descrizione.toStdString();
        EXPECT_EQ(porta.ultimoErrore().numero, codici::ImpostazioniNonValide) << testo;
        EXPECT_FALSE(porta.aperta()) << testo;
        EXPECT_EQ(porta.parametri(), iniziali) << testo;
    }

    // On an open port a bad text leaves it open and working with the old parameters.
    ASSERT_TRUE(porta.apri());
    for (const char* testo : cattivi) {
        EXPECT_EQ(porta.impostaParametri(QByteArray(testo)).numero, codici::ImpostazioniNonValide) << testo;
        EXPECT_TRUE(porta.aperta()) << testo;
        EXPECT_EQ(porta.parametri(), iniziali) << testo;
    }
    // parametri() tells only what the object holds; the device is asked as well, to show that no
    // refused text reached it.
    termios t{};
    ASSERT_TRUE(pty.impostazioniSlave(t));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B1200));
    EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(CSTOPB));
    EXPECT_TRUE(passaUnByte(porta, 'A'));
}

TEST_F(PortaSuPty, PortWithoutUsableDeviceFailsAndStaysClosed) {
    test::CartellaTemporanea cartella;
    // An ordinary file exists and can be opened, yet is no terminal, so finding the path is not
    // enough for apri to succeed.
    QFile file(cartella.percorso(QStringLiteral("non-una-porta")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The number is checked as well as the device: -1 fails although its setting names a working
    // pseudo-terminal.
    struct Caso {
        int numero;
        QString dispositivo;   // empty: no setting stored
    } casi[] = {
        {0, {}},
        {-1, pty.dispositivo()},
        {1, QStringLiteral("/dev/korb-nessuna")},
        {1, QStringLiteral(" ")},
        {1, file.fileName()},
        {1, QStringLiteral("/dev/null")},
    };
    for (const auto& c : casi) {
        Impostazioni imp;
        if (!c.dispositivo.isEmpty()) imp.imposta(QStringLiteral("PortaSeriale%1").arg(c.numero), c.dispositivo);
        PortaSerialeReale porta(c.numero, imp);
        const Esito e = porta.apri();
        const std::string caso = QStringLiteral("%1 -> %2").arg(c.numero).arg(c.dispositivo).toStdString();
        EXPECT_EQ(e.numero, codici::PortaNonDisponibile) << caso;
        EXPECT_TRUE(e.descrizione.contains(QStringLiteral("serial port %1").arg(c.numero))) << e.descrizione.toStdString();
        EXPECT_FALSE(porta.aperta()) << caso;
        EXPECT_EQ(porta.scrivi("x").numero, codici::PortaNonAperta) << caso;
        EXPECT_EQ(porta.byteInAttesa(), 0) << caso;
        EXPECT_EQ(porta.leggiByte(), -1) << caso;
    }

    // With no setting stored, the device comes from the port number less one, so port 3 is ttyS2.
    EXPECT_EQ(PortaSerialeReale(3, Impostazioni()).dispositivo(), QStringLiteral("/dev/ttyS2"));
}

TEST_F(PortaSuPty, PortHeldByAnotherInstanceFailsToOpenUntilReleased) {
    PortaSerialeReale prima(1, impostazioni);
    PortaSerialeReale seconda(1, impostazioni);
    ASSERT_TRUE(prima.apri());

    const Esito e = seconda.apri();
    EXPECT_EQ(e.numero, codici::PortaGiaAperta) << e.descrizione.toStdString();
    EXPECT_FALSE(seconda.aperta());
    // Opening a port that this same object holds gives the same error as a rival's attempt, and
    // leaves it open and working.
    EXPECT_EQ(prima.apri().numero, codici::PortaGiaAperta);
    EXPECT_TRUE(prima.aperta());
    EXPECT_TRUE(passaUnByte(prima, '\xFE'));

    prima.chiudi();
    ASSERT_TRUE(seconda.apri()) << seconda.ultimoErrore().descrizione.toStdString();
    EXPECT_TRUE(passaUnByte(seconda, '\xFF'));
}

TEST_F(PortaSuPty, DtrOnAPseudoTerminalIsNotAnErrorOfThePort) {
    PortaSerialeReale porta(1, impostazioni);
    // A pseudo-terminal has no DTR line to switch, so the port must take the request, remember the
    // value and report no error.
    EXPECT_TRUE(porta.impostaDTR(false));   // kept while closed, applied on opening
    ASSERT_TRUE(porta.apri()) << porta.ultimoErrore().descrizione.toStdString();
    EXPECT_FALSE(porta.DTR());
    EXPECT_TRUE(porta.impostaDTR(true));
    EXPECT_TRUE(porta.impostaDTR(false));
    EXPECT_TRUE(porta.aperta());
    EXPECT_TRUE(porta.ultimoErrore().ok()) << porta.ultimoErrore().descrizione.toStdString();
    // 0x11 is XON, which software flow control would swallow.
    EXPECT_TRUE(passaUnByte(porta, '\x11'));
}

TEST(PortaSerialeFinta, ActsAsAPortAndRecordsWhatTheCodeDid) {
    PortaSerialeFinta porta(4);
    porta.falliscaApertura();
    EXPECT_EQ(porta.apri().numero, codici::PortaNonDisponibile);
    EXPECT_FALSE(porta.aperta());
    EXPECT_EQ(porta.scrivi("x").numero, codici::PortaNonAperta);
    // Bytes that arrive while the port is closed are not counted as waiting, but are kept and can
    // be read after opening. The length is given because the text holds a NUL, at which a plain C
    // string would end.
    porta.arriva(QByteArray("\xFE\x00\xFF", 3));
    EXPECT_EQ(porta.byteInAttesa(), 0);

    porta.falliscaApertura(Esito::riuscito());
    ASSERT_TRUE(porta.apri());
    EXPECT_EQ(porta.byteInAttesa(), 3);
    EXPECT_EQ(porta.leggiByte(), 0xFE);
    EXPECT_EQ(porta.leggiByte(), 0x00);
    EXPECT_EQ(porta.leggiByte(), 0xFF);
    EXPECT_EQ(porta.leggiByte(), -1);
    ASSERT_TRUE(porta.scrivi(QByteArray("\x00\r\n", 3)));
    ASSERT_TRUE(porta.scrivi("\x13"));
    // The two writes come back joined in order, and taking them empties the record.
    EXPECT_EQ(porta.prendiScritto(), QByteArray("\x00\r\n\x13", 4));
    EXPECT_TRUE(porta.scritto().isEmpty());

    // Closing then switching DTR off, and DTR on before reopening, as a PAD line recovers.
    porta.chiudi();
    EXPECT_TRUE(porta.impostaDTR(false));
    EXPECT_TRUE(porta.impostaDTR(true));
    ASSERT_TRUE(porta.apri());
    // Only the two explicit calls are recorded, in order; neither opening adds an entry.
    EXPECT_EQ(porta.cambiDTR(), (QVector<bool>{false, true}));
    // apri was called three times, but the refused one is not counted.
    EXPECT_EQ(porta.aperture(), 2);
}

} // namespace
} // namespace korb
