// A modular panel on a panel-family line, in a workstation started as the program starts it:
// the device on a pseudo-terminal receives the command frames of the command window and of
// the zone commands, the rows of what left reach ekorb.mdb; its analog-value records open the
// analog-value window on the main tick, one report per opening, and the zone names of its
// records fill the panel's unnamed sensors in its database. A panel on a TTV line takes its
// texts over the real network link.
#include "app/Postazione.h"
#include "events/ComandiInCoda.h"
#include "events/ModelloComandi.h"
#include "events/finestre/frmVA.h"
#include "lines/ConfigurazioneLinee.h"
#include "events/ListeEventi.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Coda.h"
#include "platform/LinkRete.h"
#include "platform/LinkTalvane.h"
#include "platform/Temporizzatore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/DispositivoLinkSeriale.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace korb {
namespace {

const QString ChiaveProva = QStringLiteral("chiave della centrale di prova");

// The rows of the operator commands: panel, event type, zone, operator, workstation.
QStringList RigheComandi(const QString& file) {
    return test::RigheEventi(file, {"CodPeriferica", "TipoEvento", "NumZona", "OperatoreEvento", "Jolly"},
                             QStringLiteral("stato = 2"), QLatin1Char('|'));
}

// Server 1, workstation 2; TLV line 4 on a pseudo-terminal with panel 7 (kind 3, "Museo
// civico") at bus address "01": slot 2's line 2 holds module 1 with 8 named sensors. Nobody
// is defined, so the commands leave under "0000" from workstation 102.
class ComandiFamigliaTLV : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        test::PannelloProva museo{7, 3, 8, QStringLiteral("Museo civico")};
        museo.sensoriModulo = 8;
        c.talvane = {{4, pty.dispositivo(), {{1, QStringLiteral("01"), museo}}}};
        c.allarmiApronoRicezione = false;
        c.popup = false;
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        k = o().periferiche.chiavi->GetKeyDaServPer(1, 7, QualsiasiSubunit);
        ASSERT_GE(k, 1) << log.riassunto().toStdString();
    }

    test::Proprietari o() const { return test::Di(*p); }
    void bottone(int b) {
        ModelloComandi& m = *o().eventi.modelloComandi;
        m.CaricaComandi(k);
        ASSERT_TRUE(m.bottone(b).abilitato && m.bottone(b).visibile) << b;
        m.ComandoButton_Click(b);
    }
    // The command timer until the line's queue is empty.
    void timerComandi() {
        for (int i = 0; i < 20 && o().linee.comm->StatoSeriali[1].codaComandi.NumVoci > 0; ++i)
            o().linee.comm->TimerAttivaComandi().scatta();
    }
    // The device's record, taken in by the line's ticks.
    bool daDispositivo(const QByteArray& record, const std::function<bool()>& arrivato) {
        return dispositivo.inviaRecord(record) && test::aspetta(arrivato, 5000);
    }
    QStringList righe() { return RigheComandi(dir.percorso("ekorb.mdb")); }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::DispositivoLinkSeriale dispositivo{pty};
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
};

TEST_F(ComandiFamigliaTLV, IComandiArrivanoAlDispositivoEGliPresiSonoArchiviati) {
    bottone(11);
    timerComandi();
    EXPECT_EQ(dispositivo.comandi(1, 3000), QList<QByteArray>{"HT007"});
    bottone(12);
    timerComandi();
    EXPECT_EQ(dispositivo.comandi(1, 3000), QList<QByteArray>{"HR007"});

    ComandiInCoda& c = *o().eventi.comandiInCoda;
    ASSERT_TRUE(c.NuovoComandoInCoda(k, 16, 21105, true, "0000", 102));
    ASSERT_TRUE(c.NuovoComandoInCoda(k, 17, 250, true, "0000", 102));
    ASSERT_TRUE(c.NuovoComandoInCoda(k, 18, 350, true, "0000", 102));
    timerComandi();
    EXPECT_EQ(dispositivo.comandi(3, 3000), (QList<QByteArray>{"HP007N12M205", "HP007Y00M450", "HP007Q00Z350"}));

    // Every zone the lists hold excluded, the newest first.
    ListeEventi& liste = *o().eventi.listeEventi;
    liste.AddEventoInLista("10:1502032024", k, 10, 21105, 0);
    liste.AddEventoInLista("10:1602032024", k, 10, 1103, 0);
    bottone(17);
    timerComandi();
    EXPECT_EQ(dispositivo.comandi(2, 3000), (QList<QByteArray>{"HP007Y10S003", "HP007Y12S005"}));

    // Commands 12 and 13 as types 13 and 39, 16 as 10 and 17 as 50; 18 has no row.
    EXPECT_EQ(righe(), (QStringList{"7|13|0|0000|102", "7|39|0|0000|102", "7|10|21105|0000|102", "7|50|250|0000|102",
                                    "7|50|1003|0000|102", "7|50|21005|0000|102"}));
    EXPECT_TRUE(dispositivo.comandi(1, 200).isEmpty());
}

TEST_F(ComandiFamigliaTLV, UnComandoCheIlComponenteNonPrendeNonEArchiviato) {
    // The device's address knows panel 8 no more: the component refuses panel 7's commands.
    o().linee.linee.Seriali[1].linkTalvane->RegistraPeriferica("01", 8);
    bottone(11);
    test::CatturaLog rifiuti;
    timerComandi();
    EXPECT_TRUE(dispositivo.comandi(1, 300).isEmpty());
    EXPECT_EQ(righe(), QStringList{});
    EXPECT_TRUE(rifiuti.riassunto().contains(QStringLiteral("InviaComandoH: key %1: line 1").arg(k)))
        << rifiuti.riassunto().toStdString();
}

TEST_F(ComandiFamigliaTLV, ITreValoriAnalogiciUnoPerApertura) {
    const QList<QByteArray> code{"250341240200", "150341060200", "330100000000"};
    for (const QByteArray& v : code) ASSERT_TRUE(dispositivo.inviaRecord("R00712V000105" + v));
    Coda& valori = o().eventi.CodaValoriAnalogici;
    ASSERT_TRUE(test::aspetta([&] { return valori.Conta() == 3; }, 5000)) << log.riassunto().toStdString();
    const QByteArray chiave = QByteArray::number(k).rightJustified(3, '0');
    for (const QByteArray& v : code) {
        SCOPED_TRACE(v.toStdString());
        o().tickPrincipale.Tick();
        frmVA* f = o().finestreEventi.finestraVA();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->report().left(8), chiave + "12105");
        EXPECT_EQ(f->report().mid(21), v);
        o().tickPrincipale.Tick();
        EXPECT_EQ(o().finestreEventi.finestraVA(), f);   // open: no second window
        EXPECT_EQ(o().finestreEventi.VAAperto, -1);
        f->VACommand_Click();
        EXPECT_EQ(o().finestreEventi.VAAperto, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(o().finestreEventi.finestraVA(), nullptr);
    }
    // The queue is empty: the tick opens nothing.
    o().tickPrincipale.Tick();
    EXPECT_EQ(o().finestreEventi.finestraVA(), nullptr);
    EXPECT_EQ(o().finestreEventi.VAAperto, 0);
    // No event, no row.
    EXPECT_EQ(o().eventi.listeEventi->NumRighe(), 0);
    EXPECT_TRUE(test::RigheEventi(dir.percorso("ekorb.mdb"), {"TipoEvento"}).isEmpty());
}

TEST_F(ComandiFamigliaTLV, IlNomeDellaZonaDalPannelloNelSuoDatabase) {
    auto sensore = [&](int n) {
        QString d;
        test::InterrogaFile(dir.percorso("DBKorb01.mdb"),
                            QStringLiteral("SELECT descrizione FROM Sensori WHERE CodPeriferica = 7 AND Slot = 2 AND Linea = 2 "
                                           "AND Modulo = 1 AND NumSensore = %1").arg(n),
                            [&](QSqlQuery& q) {
                                if (q.next()) d = q.value(0).toString();
                            });
        return d;
    };
    auto timbro = [&] {
        QString t;
        test::InterrogaFile(dir.percorso("Modifica.mdb"),
                            QStringLiteral("SELECT UltimaModifica FROM Periferiche WHERE ServId = 1 AND codPeriferica = 7"),
                            [&](QSqlQuery& q) {
                                if (q.next()) t = q.value(0).toString();
                            });
        return t;
    };
    const QString primo = timbro();
    // Alarm (code 12) of sensor 12 of module 1 of line 2 of slot 2, which holds 8.
    ListeEventi& liste = *o().eventi.listeEventi;
    ASSERT_TRUE(daDispositivo("R00722E012012Rivelatore atrio", [&] { return sensore(12) == QStringLiteral("Rivelatore atrio"); }))
        << log.riassunto().toStdString();
    EXPECT_NE(timbro(), primo);
    test::aspetta([&] {
        o().tickPrincipale.Tick();
        return liste.NumRighe() > 0;
    }, 3000);
    ASSERT_EQ(liste.NumRighe(), 1);
    EXPECT_TRUE(liste.ListaEventi(0).contains(QStringLiteral("Rivelatore atrio"))) << liste.ListaEventi(0).toStdString();

    // A second name for the same sensor, a named sensor, a plain zone: nothing changes.
    const QString secondo = timbro();
    for (const QByteArray& r : {QByteArray("R00722R012012Altro nome"), QByteArray("R00722E012003Altro nome"),
                                QByteArray("R00700E012105Zona libera")})
        ASSERT_TRUE(dispositivo.inviaRecord(r));
    test::aspetta([] { return false; }, 500);   // the line's ticks take them in
    EXPECT_EQ(sensore(12), QStringLiteral("Rivelatore atrio"));
    EXPECT_EQ(sensore(3), QStringLiteral("Sensore 3"));
    EXPECT_EQ(timbro(), secondo);
}

// Panel 7 on a TTV line: its station is the fake panel over the encrypted link on loopback.
TEST(ComandiFamigliaTTV, ITestiArrivanoAllaStazioneEIlComando18NonEArchiviato) {
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    const int scostamento = test::ScostamentoLibero({1007});
    ASSERT_GT(scostamento, 0);
    test::ConfigurazioneProva c;
    c.tcp = {{5, {{7, {7, 3, 8, QStringLiteral("Museo civico")}, {}}}, QStringLiteral("Rete"), true}};
    c.scostamentoPorte = scostamento;
    c.chiaveLink = ChiaveProva;
    c.allarmiApronoRicezione = false;
    ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
    auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
    ASSERT_TRUE(p->Avvia());
    test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 7, QualsiasiSubunit);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();

    test::StazioneTcpFinta stazione(IdentitaStazionePannello(7), ChiaveProva);
    stazione.collega(quint16(1007 + scostamento));
    ASSERT_TRUE(stazione.aspettaCifrata(5000));
    ComandiInCoda& coda = *o.eventi.comandiInCoda;
    ASSERT_TRUE(coda.NuovoComandoInCoda(k, 12, 0, true, "0000", 102));
    ASSERT_TRUE(coda.NuovoComandoInCoda(k, 18, 21105, true, "0000", 102));
    for (int i = 0; i < 4; ++i) o.linee.comm->TimerAttivaComandi().scatta();
    EXPECT_EQ(stazione.raccogli(2, 5000), (QList<QByteArray>{"HT007", "HX00721105Q"}));
    EXPECT_EQ(RigheComandi(dir.percorso("ekorb.mdb")), QStringList{"7|13|0|0000|102"});
}

} // namespace
} // namespace korb
