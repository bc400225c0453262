#include "app/Installazione.h"
#include "app/Postazione.h"
#include "events/CodaAck.h"
#include "events/DispatchEventi.h"
#include "events/Sirena.h"
#include "events/finestre/frmAck.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace korb {
namespace {

const QByteArray kOra("10:1502032024");

// A started server workstation with one receiver-bus line and panel 10 on it (key 1), whose
// zones 3 and 4 ask for acknowledgement; the main tick is driven by hand.
class DispatchPostazione : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
        ASSERT_TRUE(test::EseguiSql(dir.percorso(), "Links.mdb",
                                    "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES ('Centrale nord', 102, 1)")
                        .ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);   // ticks by hand

        k = test::PannelloRicevitore(*p, [](Periferica& P) {
            for (int z : {3, 4}) {
                P.Sensori[z].RichiestoAck = -1;
                P.Sensori[z].Azione1 = QStringLiteral("Chiamare");
            }
        });
    }
    void tick() { o().tickPrincipale.Tick(); }
    QString etichetta(const char* nome) const { return o().finestreEventi.finestraAck()->findChild<QLabel*>(nome)->text(); }
    bool visibile(const char* nome) const { return !o().finestreEventi.finestraAck()->findChild<QWidget*>(nome)->isHidden(); }
    void conferma() {
        o().finestreEventi.finestraAck()->findChild<QAbstractButton*>("AckCommand")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The type-38 rows of the events table as "EvAck NumZona oraEvento dataEvento".
    QStringList righe38() {
        return test::RigheEventi(dir.percorso("ekorb.mdb"), {"EvAck", "NumZona", "oraEvento", "dataEvento"}, "TipoEvento = 38");
    }

    test::CartellaTemporanea dir;
    // The owners of the workstation.
    test::Proprietari o() const { return test::Di(*p); }
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
};

TEST_F(DispatchPostazione, TheMainTickDispatchesFirstThenShowsTheAcknowledgementsOneAtATime) {
    o().eventi.codaEventi.NuovoEvento(kOra, k, 12, 3, 0);
    o().eventi.codaEventi.NuovoEvento(kOra, k, 12, 4, 0);
    tick();
    tick();
    EXPECT_EQ(o().eventi.listeEventi->NumRighe(), 2);
    EXPECT_EQ(o().eventi.codaAck->Conta(), 2);
    EXPECT_EQ(o().eventi.sirena->BeepRipetuto(), -1);   // no sound file: the repeated beep
    EXPECT_EQ(o().finestreEventi.finestraAck(), nullptr);       // events come first

    tick();   // no event waits: the acknowledgement window opens with the first
    ASSERT_NE(o().finestreEventi.finestraAck(), nullptr);
    EXPECT_TRUE(o().eventi.codaAck->AckAperto());
    EXPECT_EQ(etichetta("Label1"), QStringLiteral("Centrale 10"));
    EXPECT_EQ(etichetta("Label3"), QStringLiteral("Chiamare"));
    EXPECT_TRUE(visibile("LabelAck"));
    EXPECT_EQ(etichetta("LabelAck"), QStringLiteral("2"));
    tick();   // an open window is not opened again
    EXPECT_EQ(o().eventi.codaAck->Conta(), 1);

    conferma();
    EXPECT_EQ(o().finestreEventi.finestraAck(), nullptr);
    EXPECT_EQ(o().eventi.codaEventi.NumVoci(), 1);   // the type-38 event
    tick();                                  // dispatched before the window opens again
    EXPECT_EQ(o().eventi.codaEventi.NumVoci(), 0);
    EXPECT_EQ(o().finestreEventi.finestraAck(), nullptr);
    tick();
    ASSERT_NE(o().finestreEventi.finestraAck(), nullptr);
    EXPECT_FALSE(visibile("LabelAck"));      // none waits behind the second
    conferma();

    EXPECT_EQ(righe38(), (QStringList{"12 3 10:15 2024-03-02", "12 4 10:15 2024-03-02"}));
    tick();
    EXPECT_EQ(o().eventi.listeEventi->NumRighe(), 2);   // the alarms stay listed
}

} // namespace
} // namespace korb
