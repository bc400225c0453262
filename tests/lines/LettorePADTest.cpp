// The PAD receive framer over a pseudo-terminal and the real serial port: byte chunks arrive
// between ticks, one LeggiPAD per tick, and the test plays the dialogue that takes (or leaves
// waiting) what was delivered.
#include "lines/LettorePAD.h"
#include "lines/MonitorPAD.h"
#include "lines/ProtocolloFrame.h"
#include "platform/Impostazioni.h"
#include "platform/PortaSerialeReale.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace korb {
namespace {

// One tick: the bytes that arrive before it, what it must deliver (a text, a frame, or
// neither), and whether the dialogue then leaves the delivery waiting.
struct Passo {
    QByteArray arrivano;
    QByteArray testo = {};
    QByteArray frame = {};
    bool trattieni = false;
};

struct Caso {
    const char* nome;
    bool graffe;
    std::vector<Passo> passi;
};

Impostazioni ConPorta(const QString& dispositivo) {
    Impostazioni i;
    i.imposta(QStringLiteral("PortaSeriale1"), dispositivo);
    return i;
}

class LetturaSuPty {
public:
    explicit LetturaSuPty(const CodiciFrame& codici)
        : lettore({[this](int16_t l) -> PortaSeriale* { return l == 1 ? &porta : nullptr; }, codici, eco}) {}

    bool apri() { return pty.aperto() && porta.apri().ok(); }

    test::PseudoTerminale pty;
    Impostazioni impostazioni = ConPorta(pty.dispositivo());
    PortaSerialeReale porta{1, impostazioni};
    EcoPAD eco;
    LettorePAD lettore;
    StatoLetturaPAD stato;
};

QByteArray Frame(const QByteArray& corpo, const CodiciFrame& c) { return CreaFrame(corpo, c); }

TEST(LettorePAD, OgniPassoConsegnaQuelCheDeve) {
    const CodiciFrame bin;
    const CodiciFrame graffe = CodiciFrame::Graffe();
    // A data frame of board 12 whose record holds "P" and whose separators are ">".
    const QByteArray conP = Frame("0010123>9P120001>9.", bin);
    QByteArray alti;
    for (int b = 128; b <= 254; ++b) alti.append(char(b));
    const QByteArray conAlti = Frame("0010122>" + alti + ">9.", bin);
    const QByteArray inGraffe = Frame("0010052>9E130>9.", graffe);

    const Caso casi[] = {
        {"prompt in two reads", false, {{"PA"}, {"D>", "PAD>"}}},
        {"P X > stops without delivery", false, {{"PX>PAD>"}, {"", "PAD>"}}},
        {"a digit abandons the signal, its ] delivers nothing", false, {{"[CALL 1 COM]"}, {"[CO"}, {"M]", "[COM]"}}},
        {"signal with blanks and brackets", false, {{"xx[CLR CONF]", "[CLR CONF]"}}},
        {"frame holding P and > comes whole a tick later", false, {{conP}, {"", {}, conP}}},
        {"frame over two reads", false, {{conP.left(4)}, {conP.mid(4)}, {"", {}, conP}}},
        {"bytes stay in the port while a delivery waits", false,
         {{"PAD>" + Frame("0010012>9.", bin), "PAD>", {}, true},
          {"", "PAD>", {}, true},
          {"[COM]", "PAD>"},
          {"", {}, Frame("0010012>9.", bin)},
          {"", "[COM]"}}},
        {"stray bytes are dropped", false, {{"\r\n>]x\x01\xff" "PAD>", "PAD>"}}},
        {"a start code inside a frame does not restart it", false,
         {{Frame(QByteArray("001012") + char(254) + ">9.", bin), {}, Frame(QByteArray("001012") + char(254) + ">9.", bin)}}},
        {"bytes 128 to 254 pass unchanged", false, {{conAlti, {}, conAlti}}},
        {"brace mode: frame between braces", true, {{QByteArray(1, char(254)) + inGraffe, {}, inGraffe}}},
        {"brace mode: prompt and signal as ever", true, {{"PAD>[COM]", "PAD>"}, {"", "[COM]"}}},
        {"a delivered prompt stops the frame collection", false,
         {{QByteArray(1, char(254)) + "001PAD>", "PAD>"}, {"9." + QByteArray(1, char(255))}}},
    };

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        LetturaSuPty t(c.graffe ? graffe : bin);
        ASSERT_TRUE(t.apri());
        int n = 0;
        for (const Passo& p : c.passi) {
            SCOPED_TRACE(n++);
            if (!p.arrivano.isEmpty()) ASSERT_TRUE(t.pty.scriviEAttendi(p.arrivano));
            t.lettore.LeggiPAD(1, t.stato);
            EXPECT_EQ(t.stato.testoRicevuto ? t.stato.frameRicevuto.toHex() : QByteArray(), p.testo.toHex());
            EXPECT_EQ(t.stato.frameRicevutoFlag ? t.stato.frameRicevuto.toHex() : QByteArray(), p.frame.toHex());
            if (p.trattieni) {
                // Nothing was read past the delivery: the rest still waits in the port.
                EXPECT_GT(t.porta.byteInAttesa(), 0);
            } else {
                t.stato.testoRicevuto = t.stato.frameRicevutoFlag = false;
            }
        }
    }
}

// Noise that holds a start and never its end is abandoned at the bound, logged once, and the
// next item is delivered.
TEST(LettorePAD, RaccoltaSenzaFineAbbandonataAlLimite) {
    const CodiciFrame bin;
    struct {
        const char* nome;
        QByteArray rumore;
    } casi[] = {
        {"frame", QByteArray(1, char(254)) + QByteArray(LettorePAD::LimiteRaccolta + 10, 'a')},
        {"signal", "[" + QByteArray(LettorePAD::LimiteRaccolta + 10, 'A')},
        {"prompt", "P" + QByteArray(LettorePAD::LimiteRaccolta + 10, 'A')},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        LetturaSuPty t(bin);
        ASSERT_TRUE(t.apri());
        // In pieces, read tick by tick: a pseudo-terminal holds about 4 KB.
        const QByteArray tutto = c.rumore + "PAD>";
        for (int da = 0; da < tutto.size() && !t.stato.testoRicevuto; da += 1000) {
            ASSERT_TRUE(t.pty.scriviEAttendi(tutto.mid(da, 1000)));
            t.lettore.LeggiPAD(1, t.stato);
        }
        EXPECT_TRUE(t.stato.testoRicevuto);
        EXPECT_EQ(t.stato.frameRicevuto, "PAD>");
        EXPECT_EQ(t.lettore.RaccolteAbbandonate(1), 1);
        int voci = 0;
        for (const VoceLog& v : log.voci()) voci += v.testo.contains(QLatin1String("without its end abandoned"));
        EXPECT_EQ(voci, 1) << log.riassunto().toStdString();
        EXPECT_LE(t.stato.accPrompt.size(), LettorePAD::LimiteRaccolta);
        EXPECT_LE(t.stato.accServizio.size(), LettorePAD::LimiteRaccolta);
        EXPECT_LE(t.stato.accFrame2.size(), LettorePAD::LimiteRaccolta);
    }
}

TEST(LettorePAD, SenzaPortaONullaInAttesaNonFaNulla) {
    const CodiciFrame bin;
    EcoPAD eco;
    LettorePAD lettore({[](int16_t) -> PortaSeriale* { return nullptr; }, bin, eco});
    StatoLetturaPAD s;
    s.accPrompt = "PA";
    s.inPrompt = true;
    lettore.LeggiPAD(1, s);
    EXPECT_EQ(s.accPrompt, "PA");
    EXPECT_FALSE(s.testoRicevuto || s.frameRicevutoFlag);
}

} // namespace
} // namespace korb
