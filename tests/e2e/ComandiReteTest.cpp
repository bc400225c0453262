// Operator commands for panels on a TCP line, in a workstation started as the program starts
// it: the panels dial their stations over the real network link (TLS with a pre-shared key,
// on loopback) and receive the command records; the events database holds the rows of the
// commands that left, and of no other.
#include "app/Postazione.h"
#include "events/ComandiInCoda.h"
#include "events/ModelloComandi.h"
#include "events/finestre/frmMsg.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "platform/LinkRete.h"
#include "platform/Temporizzatore.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_frmMsg.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

const QString ChiaveProva = QStringLiteral("chiave della centrale di prova");

constexpr int Linea = 1;
constexpr int16_t SchedaNord = 12, SchedaPosta = 13;

class ComandiRete : public ::testing::Test {
protected:
    // Server 1, workstation 2; TCP line 8 with "Filiale nord" (a plain panel) on station 12
    // and "Ufficio postale" (a sector panel) on station 13. Nobody is defined, so the
    // commands leave under operator "0000" from workstation 102.
    void SetUp() override {
        scostamento = test::ScostamentoLibero({1000 + SchedaNord, 1000 + SchedaPosta});
        ASSERT_GT(scostamento, 0);
        test::ConfigurazioneProva c;
        c.tcp = {{8,
                  {{SchedaNord, {23, 0, 8, "Filiale nord"}, {}},
                   {SchedaPosta, {24, 1, 8, "Ufficio postale"}, {}}}}};
        c.scostamentoPorte = scostamento;
        c.chiaveLink = ChiaveProva;
        c.allarmiApronoRicezione = false;
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        kNord = o().periferiche.chiavi->GetKeyPAD(Linea, SchedaNord, 0);
        kPosta = o().periferiche.chiavi->GetKeyPAD(Linea, SchedaPosta, 1);
        ASSERT_GE(kNord, 1) << log.riassunto().toStdString();
        ASSERT_GE(kPosta, 1) << log.riassunto().toStdString();
    }

    test::Proprietari o() const { return test::Di(*p); }
    std::unique_ptr<test::StazioneTcpFinta> pannello(int16_t scheda) {
        auto s = std::make_unique<test::StazioneTcpFinta>(IdentitaStazionePannello(scheda), ChiaveProva);
        s->collega(quint16(1000 + scheda + scostamento));
        EXPECT_TRUE(s->aspettaCifrata(5000));
        return s;
    }
    clsLinkRete& link(int stazione) { return *o().linee.linee.Seriali[Linea].schedini[stazione].linkRete; }
    // The commands' rows: panel, event type, zone, state, operator, workstation.
    QStringList righe() {
        return test::RigheEventi(dir.percorso("ekorb.mdb"),
                                 {"CodPeriferica", "TipoEvento", "NumZona", "stato", "OperatoreEvento", "Jolly"},
                                 QStringLiteral("stato = 2"), QLatin1Char('|'));
    }
    // Gives the command window's button `b` for key k.
    void bottone(int16_t k, int b) {
        ModelloComandi& m = *o().eventi.modelloComandi;
        m.CaricaComandi(k);
        ASSERT_TRUE(m.bottone(b).abilitato && m.bottone(b).visibile) << b;
        m.ComandoButton_Click(b);
    }
    void timerComandi() { o().linee.comm->TimerAttivaComandi().scatta(); }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    int scostamento = 0;
    std::unique_ptr<Postazione> p;
    int16_t kNord = 0, kPosta = 0;
};

TEST_F(ComandiRete, UnComandoDellaFinestraArrivaAlPannelloEDArchiviato) {
    auto nord = pannello(SchedaNord);
    bottone(kNord, 2);   // arm type 2: command 3
    EXPECT_EQ(o().linee.comm->StatoSeriali[Linea].codaComandi.NumVoci, 1);
    timerComandi();
    // Subunit 0, the user code 5826, command 3, each value + 48; nothing else.
    EXPECT_EQ(nord->raccogli(1, 5000), QList<QByteArray>{"058263"});
    EXPECT_EQ(nord->raccogli(2, 300), QList<QByteArray>{"058263"});
    EXPECT_EQ(righe(), QStringList{"23|5|0|2|0000|102"});
}

TEST_F(ComandiRete, IlComandoMultiploDiUnPannelloASettoriSonoDueMessaggiEUnaRiga) {
    auto posta = pannello(SchedaPosta);
    bottone(kPosta, 4);   // the multiple command leaves at once
    EXPECT_EQ(posta->raccogli(2, 5000), (QList<QByteArray>{"058266", "0;"}));
    EXPECT_EQ(posta->raccogli(3, 300).size(), 2);
    EXPECT_EQ(righe(), QStringList{"24|10|0|2|0000|102"});
}

TEST_F(ComandiRete, IComandiDatiMentreLaStazioneEAssenteArrivanoInOrdineQuandoChiama) {
    {
        auto nord = pannello(SchedaNord);
        ASSERT_TRUE(test::aspetta([&] { return link(1).Collegato(); }, 3000));
        nord->taglia();
        ASSERT_TRUE(test::aspetta([&] { return !link(1).Collegato(); }, 5000));
    }
    ComandiInCoda& c = *o().eventi.comandiInCoda;
    ASSERT_TRUE(c.NuovoComandoInCoda(kNord, 3, 0, true, "0000", 102));
    ASSERT_TRUE(c.NuovoComandoInCoda(kNord, 11, 1, true, "0000", 102));
    timerComandi();
    EXPECT_EQ(o().linee.comm->StatoSeriali[Linea].codaComandi.NumVoci, 0);
    // Handed to the link, which keeps them: archived as given.
    EXPECT_EQ(righe(), (QStringList{"23|5|0|2|0000|102", "23|41|1|2|0000|102"}));

    auto nord = pannello(SchedaNord);
    EXPECT_EQ(nord->raccogli(2, 5000), (QList<QByteArray>{"058263", "05826;71"}));
}

// Refused as the command queue refuses: a command whose value does not fit a byte once
// encoded leaves nothing, is not archived, is logged naming key, line and station, and the
// operator is told. So is every command for a station whose link has been stopped, already
// when it is given.
TEST_F(ComandiRete, UnComandoCheNonPuoPartireERifiutatoEDetto) {
    auto nord = pannello(SchedaNord);
    frmMsg& m = o().finestreEventi.Popup();
    ComandiInCoda& c = *o().eventi.comandiInCoda;

    ASSERT_TRUE(c.NuovoComandoInCoda(kNord, 11, 208, true, "0000", 102));
    test::CatturaLog rifiuti;
    timerComandi();
    EXPECT_EQ(rifiuti.totale(), 1) << rifiuti.riassunto().toStdString();
    EXPECT_TRUE(rifiuti.riassunto().contains(QStringLiteral("key %1: line 1 (TCP)").arg(kNord))) << rifiuti.riassunto().toStdString();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.ui().Label1->text(), Testi::istanza().Testo(1212));
    EXPECT_EQ(m.ui().Label2->text(), o().periferiche.chiavi->chiave(kNord)->Descrizione);

    link(1).Ferma();
    EXPECT_FALSE(c.NuovoComandoInCoda(kNord, 3, 0, true, "0000", 102));
    EXPECT_EQ(o().linee.comm->StatoSeriali[Linea].codaComandi.NumVoci, 0);
    EXPECT_TRUE(rifiuti.riassunto().contains(QStringLiteral("line 1 (TCP) station 1 (board 12)"))) << rifiuti.riassunto().toStdString();
    EXPECT_FALSE(c.HaMittente(kNord));   // the command window offers none

    EXPECT_TRUE(nord->raccogli(1, 300).isEmpty());
    EXPECT_EQ(righe(), QStringList{});
}

} // namespace
} // namespace korb
