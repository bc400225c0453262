// The simulated X.28 PAD and its panels against a line side written by hand: the bytes go
// through the real serial port on a pseudo-terminal, and what comes back is read by the PAD
// receive framer, as the dialogue will read it.
#include "lines/LettorePAD.h"
#include "lines/MonitorPAD.h"
#include "lines/ProtocolloFrame.h"
#include "platform/Impostazioni.h"
#include "platform/PortaSerialeReale.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/PADSimulato.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::PADSimulato;
using R = PADSimulato::Risposta;

Impostazioni ConPorta(const QString& dispositivo) {
    Impostazioni i;
    i.imposta(QStringLiteral("PortaSeriale1"), dispositivo);
    return i;
}

QByteArray Segnale(int k) { return "[" + test::TestiPADProva()[k - 1] + "]"; }

// The line side: it writes by hand and reads through the framer; the PAD is served in between.
class LatoLinea {
public:
    explicit LatoLinea(const CodiciFrame& c = {})
        : codici(c), pad(pty, test::TestiPADProva(), c), controllo(CreaFrameControllo(c)),
          lettore({[this](int16_t) -> PortaSeriale* { return &porta; }, codici, eco}) {}

    bool apri() { return pty.aperto() && porta.apri().ok(); }

    void scrivi(const QByteArray& byte) {
        EXPECT_TRUE(porta.scrivi(byte).ok());
        scritto += byte;
    }
    // The next delivery, "T:" + text or "F:" + frame in hexadecimal; "" when none comes within
    // `ms`. The PAD is served before each tick.
    QString ricevi(int ms = 2000) {
        for (QDeadlineTimer t(ms); !t.hasExpired(); QThread::msleep(1)) {
            pad.Servi(0);
            ++servizi;
            lettore.LeggiPAD(1, stato);
            if (stato.testoRicevuto || stato.frameRicevutoFlag) {
                const QString r = stato.testoRicevuto ? "T:" + QString::fromLatin1(stato.frameRicevuto)
                                                      : "F:" + QString::fromLatin1(stato.frameRicevuto.toHex());
                stato.testoRicevuto = stato.frameRicevutoFlag = false;
                return r;
            }
        }
        return {};
    }
    QString nulla() { return ricevi(150); }

    static QString T(const QByteArray& testo) { return "T:" + QString::fromLatin1(testo); }
    static QString F(const QByteArray& frame) { return "F:" + QString::fromLatin1(frame.toHex()); }

    CodiciFrame codici;
    test::PseudoTerminale pty;
    Impostazioni impostazioni = ConPorta(pty.dispositivo());
    PortaSerialeReale porta{1, impostazioni};
    PADSimulato pad;
    FrameControllo controllo;
    EcoPAD eco;
    LettorePAD lettore;
    StatoLetturaPAD stato;
    QByteArray scritto;
    int servizi = 0;
};

TEST(PADSimulato, ComandiDelPADComeScrittiPerIndirizzo) {
    const struct {
        const char* scritto;
        PADSimulato::Chiamata chiamata;
        QByteArray atteso;   // empty: no answer
    } casi[] = {
        {"\r", {}, "PAD>"},
        {"CALL 1234\r", {R::Connessa, 0, 5}, Segnale(2)},
        {"CALL 1234\r", {R::Rifiutata, 20}, Segnale(20)},
        {"CALL 1234\r", {R::Rifiutata, 23}, Segnale(23)},
        {"CALL 1234\r", {R::Rifiutata, 11}, Segnale(11)},
        {"CALL 1234\r", {R::Rifiutata, 17}, Segnale(17)},
        {"CALL 1234\r", {R::Attesa}, Segnale(5)},
        {"CALL 1234\r", {R::Silenzio}, {}},
        {"CALL 9999\r", {}, {}},   // an address not scripted
        {"\x10", {}, "PAD>"},
        {"Clr\r", {}, Segnale(4)},
        {"SET 1:0\r", {}, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.scritto);
        LatoLinea l;
        ASSERT_TRUE(l.apri());
        l.pad.Indirizzo("1234", c.chiamata);
        l.scrivi(c.scritto);
        EXPECT_EQ(l.ricevi(c.atteso.isEmpty() ? 150 : 2000), c.atteso.isEmpty() ? QString() : LatoLinea::T(c.atteso));
        EXPECT_EQ(l.pad.trascrizione, l.scritto);
        EXPECT_EQ(l.pad.InChiamata(), c.chiamata.risposta == R::Connessa && QByteArray(c.scritto).startsWith("CALL 1234"));
    }
}

// A whole outgoing call as the dialogue makes it, byte for byte.
TEST(PADSimulato, UnaChiamataUscenteIntera) {
    LatoLinea l;
    ASSERT_TRUE(l.apri());
    l.pad.Indirizzo("31100", {R::Connessa, 0, 5});
    PADSimulato::Pannello& p = l.pad.pannello(5);
    p.frame = {{"9?"}, {"9P1300120931122026", "9E130"}};

    l.scrivi("\r");
    EXPECT_EQ(l.ricevi(), LatoLinea::T("PAD>"));
    l.scrivi("CALL 31100\r");
    EXPECT_EQ(l.ricevi(), LatoLinea::T(Segnale(2)));

    // The line's data frame is acknowledged, a bad one is asked again, its end acknowledged.
    QByteArray dati = CreaFrame("0010053>0123467>9?>9.", l.codici);
    l.scrivi(dati);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameAck));
    QByteArray guasto = dati;
    guasto[guasto.size() - 2] = char(guasto[guasto.size() - 2] ^ 0x20);
    l.scrivi(guasto);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameRipeti));
    l.scrivi(l.controllo.FrameFine);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameAck));

    // The panel's frames: the first as the frame protocol's example gives it; the second holds
    // "P" and ">", comes whole, and again whole after a repeat request.
    EXPECT_EQ(l.ricevi(), LatoLinea::F(QByteArray::fromHex("FE303031303035323E393F3E392ED9FF")));
    l.scrivi(l.controllo.FrameAck);
    const QByteArray secondo = CreaFrame("0010053>9P1300120931122026>9E130>9.", l.codici);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(secondo));
    l.scrivi(l.controllo.FrameRipeti);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(secondo));
    l.scrivi(l.controllo.FrameAck);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameFine));
    l.scrivi(l.controllo.FrameAck);
    EXPECT_EQ(l.nulla(), "");

    // DLE, then the clear.
    l.scrivi("\x10");
    EXPECT_EQ(l.ricevi(), LatoLinea::T("PAD>"));
    EXPECT_TRUE(l.pad.InChiamata());
    l.scrivi("Clr\r");
    EXPECT_EQ(l.ricevi(), LatoLinea::T(Segnale(4)));
    EXPECT_FALSE(l.pad.InChiamata());

    EXPECT_EQ(l.pad.trascrizione, l.scritto);
    EXPECT_EQ(l.pad.comandi, (QList<QByteArray>{"", "CALL 31100", "<DLE>", "Clr"}));
    EXPECT_EQ(p.ricevuti, (QList<QList<QByteArray>>{{"0123467", "9?", "9."}}));
}

TEST(PADSimulato, UnaChiamataEntrante) {
    LatoLinea l;
    ASSERT_TRUE(l.apri());
    PADSimulato::Pannello& p = l.pad.pannello(7);
    p.frame = {{"9E1300931122026"}};
    l.pad.ChiamataEntrante(7);
    EXPECT_EQ(l.ricevi(), LatoLinea::T(Segnale(8)));
    EXPECT_EQ(l.ricevi(), LatoLinea::F(CreaFrame("0010072>9E1300931122026>9.", l.codici)));
    l.scrivi(l.controllo.FrameAck);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameFine));
    l.scrivi(l.controllo.FrameAck);
    // The line's turn.
    l.scrivi(CreaFrame("0010072>9?>9.", l.codici));
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameAck));
    l.scrivi(l.controllo.FrameFine);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(l.controllo.FrameAck));
    EXPECT_EQ(l.nulla(), "");
    l.pad.ChiudiChiamata(5);
    EXPECT_EQ(l.ricevi(), LatoLinea::T(Segnale(5)));
    EXPECT_FALSE(l.pad.InChiamata());
    EXPECT_EQ(p.ricevuti, (QList<QList<QByteArray>>{{"9?", "9."}}));
}

// Each mode, from a connected call whose line has just sent its end.
TEST(PADSimulato, OgniModoFaCioCheDice) {
    const QByteArray frame = CreaFrame("0010052>9E130>9.", CodiciFrame{});
    const struct {
        const char* nome;
        std::function<void(LatoLinea&)> imposta;
        QStringList attesi;   // the deliveries after the line's END, in order; "" for none
    } casi[] = {
        {"a panel answering", [](LatoLinea&) {}, {LatoLinea::F(CreaFrameControllo({}).FrameAck), LatoLinea::F(frame)}},
        {"a silent panel", [](LatoLinea& l) { l.pad.pannello(5).muto = true; }, {""}},
        {"a bad checksum, then good", [](LatoLinea& l) { l.pad.pannello(5).checksumErrati = 1; },
         {LatoLinea::F(CreaFrameControllo({}).FrameAck), "bad", LatoLinea::F(frame)}},
        {"a stray PAD text", [](LatoLinea& l) { l.pad.testoVagante = 6; },
         {LatoLinea::F(CreaFrameControllo({}).FrameAck), LatoLinea::T(Segnale(6)), LatoLinea::F(frame)}},
        {"bytes dribbled", [](LatoLinea& l) { l.pad.goccia = 3; },
         {LatoLinea::F(CreaFrameControllo({}).FrameAck), LatoLinea::F(frame)}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        LatoLinea l;
        ASSERT_TRUE(l.apri());
        l.pad.Indirizzo("42", {R::Connessa, 0, 5});
        l.pad.pannello(5).frame = {{"9E130"}};
        l.scrivi("CALL 42\r");
        ASSERT_EQ(l.ricevi(), LatoLinea::T(Segnale(2)));
        c.imposta(l);
        l.servizi = 0;
        l.scrivi(l.controllo.FrameFine);
        for (const QString& atteso : c.attesi) {
            if (atteso == "bad") {
                // A frame whose checksum fails the line's own check: the line asks it again.
                const QString r = l.ricevi();
                ASSERT_TRUE(r.startsWith("F:"));
                EXPECT_FALSE(VerificaChecksum(QByteArray::fromHex(r.mid(2).toLatin1()), l.codici));
                EXPECT_NE(r, LatoLinea::F(frame));
                l.scrivi(l.controllo.FrameRipeti);
                continue;
            }
            EXPECT_EQ(atteso.isEmpty() ? l.nulla() : l.ricevi(), atteso);
        }
        // Dribbled, the frames still come whole, over more writes than deliveries.
        if (l.pad.goccia) {
            EXPECT_GE(l.servizi, int((CreaFrameControllo({}).FrameAck.size() + frame.size()) / 3));
        }
    }
    // The whole PAD silent: not even a prompt.
    LatoLinea l;
    ASSERT_TRUE(l.apri());
    l.pad.muto = true;
    l.scrivi("\r");
    EXPECT_EQ(l.nulla(), "");
    EXPECT_EQ(l.pad.trascrizione, "\r");
}

TEST(PADSimulato, InModoGraffe) {
    const CodiciFrame g = CodiciFrame::Graffe();
    LatoLinea l(g);
    ASSERT_TRUE(l.apri());
    l.pad.Indirizzo("7", {R::Connessa, 0, 5});
    l.pad.pannello(5).frame = {{"9?"}};
    l.scrivi("CALL 7\r");
    EXPECT_EQ(l.ricevi(), LatoLinea::T(Segnale(2)));
    l.scrivi(l.controllo.FrameFine);
    EXPECT_EQ(l.ricevi(), LatoLinea::F(QByteArray::fromHex("7B3D467D")));
    // The frame protocol's example in brace mode.
    EXPECT_EQ(l.ricevi(), LatoLinea::F(QByteArray::fromHex("7B303031303035323E393F3E392E5C7D")));
}

} // namespace
} // namespace korb
