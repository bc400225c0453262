// The PAD monitor of a workstation: opened from the main window's "PAD" item without
// blocking, its controls, Chiudi, and the echo of what the PAD lines read and write while it
// is shown; hidden, it gets nothing and the lines read the same.
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "lines/LettorePAD.h"
#include "lines/ModuloLinee.h"
#include "lines/ProtocolloFrame.h"
#include "lines/finestre/FRMPAD.h"
#include "platform/Impostazioni.h"
#include "platform/PortaSerialeReale.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"
#include "ui_FRMPAD.h"
#include "ui_frmbase.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace korb {
namespace {

class MonitorPADPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        // A PAD line (not served yet: it stays closed) with one station, and the PAD's texts.
        test::ConfigurazioneProva c;
        c.pad.push_back({1, dir.percorso("nessuna"), {{5, "31100", {7, 0, 8, "Banca PAD"}}}});
        c.testiPAD = test::TestiPADProva();
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
    }
    void TearDown() override {
        if (p) test::Di(*p).principale->hide();
    }

    // The monitor, opened from its menu item.
    FRMPAD* apri() {
        const test::Proprietari o = test::Di(*p);
        o.principale->show();
        QAction* voce = o.principale->ui().PADmnuMonitor;
        EXPECT_TRUE(voce->isEnabled());
        voce->trigger();
        return dynamic_cast<FRMPAD*>(o.linee.ecoPAD.Monitor());
    }

    test::CartellaTemporanea dir;
    std::unique_ptr<Postazione> p;
};

TEST_F(MonitorPADPostazione, ConUnaLineaPADSiCaricanoITestiESiVedeLaVoce) {
    const test::Proprietari o = test::Di(*p);
    o.principale->show();
    EXPECT_TRUE(o.principale->ui().PADmnuMonitor->isVisible());
    const MessaggiServizioPAD& t = o.linee.comm->TestiPAD;
    const QList<QByteArray> attesi = test::TestiPADProva();
    for (int k = 1; k <= MessaggiServizioPAD::NumMessaggi; ++k) EXPECT_EQ(t.MessaggiPAD[k], attesi[k - 1]) << k;
    EXPECT_FALSE(o.linee.comm->Servita(1));
}

TEST_F(MonitorPADPostazione, LaVoceMostraLaFinestraSenzaBloccareEChiudiLaNasconde) {
    FRMPAD* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(test::Di(*p).principale->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Comunicazione PAD");
    const Ui::FRMPAD& u = w->ui();
    EXPECT_EQ(u.Label1->text(), "SEND");
    EXPECT_EQ(u.Label2->text(), "RECEIVE");
    EXPECT_EQ(u.Chiudi->text(), "Chiudi");
    for (QLineEdit* e : {u.debugout, u.debugs, u.DebugInput, u.debugstato, u.Text1, u.Text2, u.Text3, u.CS1, u.CS2})
        EXPECT_EQ(e->text(), "Text1") << e->objectName().toStdString();

    u.Chiudi->click();
    EXPECT_FALSE(w->isVisible());
    // Opened again: the same window, as it was left.
    EXPECT_EQ(apri(), w);
    EXPECT_TRUE(w->isVisible());
    w->hide();
}

Impostazioni ConPorta(const QString& dispositivo) {
    Impostazioni i;
    i.imposta(QStringLiteral("PortaSeriale1"), dispositivo);
    return i;
}

// A PAD line's port on a pseudo-terminal, read by the framer with the workstation's echo.
class LineaPADSuPty {
public:
    explicit LineaPADSuPty(EcoPAD& eco) : lettore({[this](int16_t) -> PortaSeriale* { return &porta; }, codici, eco}) {}
    bool apri() { return pty.aperto() && porta.apri().ok(); }
    // The chunk arrives, one tick reads; what was delivered ("T:" text, "F:" frame in
    // hexadecimal, "" none), taken as the dialogue takes it.
    QString tick(const QByteArray& chunk) {
        if (!chunk.isEmpty()) {
            EXPECT_TRUE(pty.scriviEAttendi(chunk));
        }
        lettore.LeggiPAD(1, stato);
        QString r;
        if (stato.testoRicevuto) r = "T:" + QString::fromLatin1(stato.frameRicevuto);
        if (stato.frameRicevutoFlag) r = "F:" + QString::fromLatin1(stato.frameRicevuto.toHex());
        stato.testoRicevuto = stato.frameRicevutoFlag = false;
        return r;
    }

    test::PseudoTerminale pty;
    Impostazioni impostazioni = ConPorta(pty.dispositivo());
    PortaSerialeReale porta{1, impostazioni};
    CodiciFrame codici;
    LettorePAD lettore;
    StatoLetturaPAD stato;
};

TEST_F(MonitorPADPostazione, LEcoDiUnaLetturaEDelleScritture) {
    FRMPAD* w = apri();
    ASSERT_NE(w, nullptr);
    const Ui::FRMPAD& u = w->ui();
    EcoPAD& eco = test::Di(*p).linee.ecoPAD;
    LineaPADSuPty l(eco);
    ASSERT_TRUE(l.apri());

    EXPECT_EQ(l.tick("PA"), "");
    EXPECT_EQ(u.DebugInput->text(), "Text1PA");
    EXPECT_EQ(l.tick("D>"), "T:PAD>");
    EXPECT_EQ(u.debugs->text(), "PAD:PAD>");
    EXPECT_EQ(u.DebugInput->text(), "");

    // Inside a frame the bytes are shown in hexadecimal; a "P" and ">" in it stop the reading.
    const QByteArray frame = CreaFrame("0010012>9P1>9.", l.codici);
    EXPECT_EQ(l.tick(frame), "");
    EXPECT_EQ(u.DebugInput->text(), "FE 30 30 31 30 30 31 32 3E 39 50 31 3E ");
    EXPECT_EQ(u.debugs->text(), "PAD:PAD>");
    EXPECT_EQ(l.tick({}), "F:" + QString::fromLatin1(frame.toHex()));
    EXPECT_EQ(u.debugs->text(), "ADI:" + EsadecimaleConSpazi(frame));
    EXPECT_EQ(u.DebugInput->text(), "");

    EXPECT_EQ(l.tick("[C0M][CLR CONF]"), "T:[CLR CONF]");
    EXPECT_EQ(u.debugs->text(), "PAD:[CLR CONF]");

    // Writes: as text in PAD states 3 to 9, else in hexadecimal; the state, call and frame.
    const struct {
        QByteArray testo;
        int16_t stato;
        QString atteso;
    } scritture[] = {
        {"\r", 2, "D "},
        {"CALL 12345\r", 3, "CALL 12345\r"},
        {QByteArray(1, char(16)), 9, QString(QChar(16))},
        {frame, 10, EsadecimaleConSpazi(frame)},
    };
    for (const auto& s : scritture) {
        eco.Scrittura(s.testo, s.stato);
        EXPECT_EQ(u.debugout->text(), s.atteso) << s.stato;
    }
    eco.Stato(12);
    eco.Chiamata("CALL 12345\r");
    eco.FrameDaInviare(frame);
    EXPECT_EQ(u.debugstato->text(), "12");
    EXPECT_EQ(u.Text1->text(), "CALL 12345\r");
    EXPECT_EQ(u.Text2->text(), QString::fromLatin1(frame));
    // Not written by anything.
    for (QLineEdit* e : {u.Text3, u.CS1, u.CS2}) EXPECT_EQ(e->text(), "Text1");
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(w->grab().save(QDir(cartella).filePath("FRMPAD.png")));

    // Noise that completes nothing keeps only the newest part of the input box.
    for (int i = 0; i < 3; ++i) l.tick(QByteArray(2000, 'x'));
    EXPECT_EQ(u.DebugInput->text(), QString(MonitorPAD::LimiteIngresso, QLatin1Char('x')));
    w->hide();
}

TEST_F(MonitorPADPostazione, NascostaNonRiceveNullaELeConsegneSonoLeStesse) {
    const QByteArray frame = CreaFrame("0010012>9P1>9.", CodiciFrame{});
    const QList<QByteArray> pezzi{"PA", "D>", frame, {}, "[C0M][COM]", "xyz"};
    auto esegui = [&](EcoPAD& eco) {
        LineaPADSuPty l(eco);
        EXPECT_TRUE(l.apri());
        QStringList r;
        for (const QByteArray& pezzo : pezzi) r << l.tick(pezzo);
        return r;
    };
    FRMPAD* w = apri();
    ASSERT_NE(w, nullptr);
    EcoPAD& eco = test::Di(*p).linee.ecoPAD;
    const QStringList mostrata = esegui(eco);
    const QString dopo = w->ui().debugs->text();
    w->hide();
    w->ui().debugs->setText("Text1");
    w->ui().DebugInput->setText("Text1");

    EXPECT_EQ(esegui(eco), mostrata);
    EXPECT_EQ(mostrata, (QStringList{"", "T:PAD>", "", "F:" + QString::fromLatin1(frame.toHex()), "T:[COM]", ""}));
    EXPECT_EQ(dopo, "PAD:[COM]");
    eco.Scrittura("CALL 1\r", 3);
    eco.Stato(4);
    for (QLineEdit* e : {w->ui().debugs, w->ui().DebugInput, w->ui().debugout, w->ui().debugstato})
        EXPECT_EQ(e->text(), "Text1") << e->objectName().toStdString();
}

} // namespace
} // namespace korb
