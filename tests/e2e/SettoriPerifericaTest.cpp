// The sectors window on a workstation started as the program starts it, with sector panel
// 1/12 (kind 1, sector 1 active) on board 3 of a receiver-bus line on a pseudo-terminal with
// the simulated receiver: a sector switched on in the window and stored with the panel reaches
// the panel database and gets its key, which the reception window lists; switched off again
// and stored, its key goes with its restore-all string. An alarm the receiver reports for the
// sector reaches the active-event list and the events database.
#include "app/Postazione.h"
#include "events/ModuloEventi.h"
#include "events/Ricezione.h"
#include "events/StringaEvento.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/finestre/FrmImpPeriferiche.h"
#include "peripherals/finestre/FrmSettori.h"
#include "platform/Suono.h"
#include "platform/Temporizzatore.h"
#include "events/ListeEventi.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/RicevitoreSimulato.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/DatiProva.h"
#include "tests/support/Neutri.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"
#include "ui_FrmImpPeriferiche.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Stands in for the panel list behind the panel window: the selection is fixed at panel 12, the
// one panel SetUp configures, and the call that re-enables the list does nothing.
class ListaFinta : public FinestraLPeriferiche {
public:
    int16_t PerifericaSelezionata() const override { return 12; }
    void RiabilitaLPeriferiche(bool) override {}
};

// Holds a running workstation and, beside it, a panel window built by hand on that workstation's
// own lists and key table, so what the window stores shows up in the live keys, the reception list
// and the database file.
class SettoriPeriferica : public ::testing::Test {
protected:
    static constexpr int Linea = 1;
    static constexpr int16_t Scheda = 3;

    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{Linea, pty.dispositivo(), {{Scheda, {12, 1, 8, "Banca centrale"}}}}};
        // Parameter 8 at 0 keeps the main tick off, so event strings stay queued until a test
        // takes them or calls Tick() itself.
        c.parametri = {{1, 20}, {8, 0}};
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        // Fired before the loop below, so that a line timer started by this step is stopped too.
        o().start.scatta();
        for (int l = 1; l <= o().linee.comm->StatoSeriali.Num(); ++l)
            if (Temporizzatore* t = o().linee.comm->TimerTick(l)) t->impostaIntervallo(0);
        // The tests count queued strings, so none from start-up may remain.
        o().eventi.SvuotaCodaEventi();
        modifica = std::make_unique<ModificaPeriferica>(ModificaPeriferica::Collegamenti{
            *o().periferiche.liste, *o().periferiche.chiavi, o().base.impostazioni, orologio, suono, 1});
        w = std::make_unique<FrmImpPeriferiche>(
            FrmImpPeriferiche::Collegamenti{*modifica, lista, nullptr, false, false, &diritti, nullptr});
    }
    test::Proprietari o() { return test::Di(*p); }

    // Opens panel 12, sets sector 3 in the sectors window and stores the panel.
    void settore3(bool attivo) {
        ASSERT_TRUE(w->ApriPeriferica());
        w->show();
        w->ui().SettoriButton->click();
        FrmSettori* s = w->settori();
        ASSERT_NE(s, nullptr);
        // The index counts from 0: 2 is sector 3, stored in column Attivo3.
        s->SettoreAttivo(2)->setChecked(attivo);
        s->ImpSettoriButton()->click();
        // The panel window must be usable again before its store button is clicked; a successful
        // store then hides it.
        ASSERT_TRUE(w->isEnabled());
        w->ui().RegistraPerButton->click();
        ASSERT_FALSE(w->isVisible());
    }
    // Gives 98 if the panel has no row and 99 if the query never ran, so neither is mistaken for
    // the 0 of a sector switched off.
    int attivo3() const {
        int v = 99;
        EXPECT_TRUE(test::InterrogaFile(dir.percorso("DBKorb01.mdb"),
                                        "SELECT Attivo3 FROM Periferiche WHERE codPeriferica = 12",
                                        [&](QSqlQuery& q) { v = q.next() ? q.value(0).toInt() : 98; }));
        return v;
    }
    int righeRicezione() const { return int(test::Di(*p).eventi.ricezione->ListaPeriferiche().size()); }

    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    std::unique_ptr<Postazione> p;
    OrologioFinto orologio{QDateTime(QDate(2027, 2, 3), QTime(9, 5))};
    SuonoFinto suono;
    ListaFinta lista;
    test::DirittiNeutri diritti;
    // Declared after the workstation, clock and sound it is built on, and before the window that
    // uses it: members are destroyed in reverse order, so the window goes first and the
    // workstation outlives both.
    std::unique_ptr<ModificaPeriferica> modifica;
    std::unique_ptr<FrmImpPeriferiche> w;
};

TEST_F(SettoriPeriferica, ASectorSwitchedOnGetsItsKeyAndSwitchedOffLosesItWithItsRestoreAll) {
    ASSERT_EQ(o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 3), -1);
    ASSERT_EQ(attivo3(), 0);
    const int righePrima = righeRicezione();

    ASSERT_NO_FATAL_FAILURE(settore3(true));
    EXPECT_NE(attivo3(), 0);
    // Kept for the final check, because once the sector is off the lookup gives only -1.
    const int16_t k = o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 3);
    ASSERT_GE(k, 1);
    EXPECT_EQ(righeRicezione(), righePrima + 1);
    o().eventi.SvuotaCodaEventi();

    // The first window hid itself on storing, so the second edit gets a new one on the same
    // modifica.
    w = std::make_unique<FrmImpPeriferiche>(
        FrmImpPeriferiche::Collegamenti{*modifica, lista, nullptr, false, false, &diritti, nullptr});
    ASSERT_NO_FATAL_FAILURE(settore3(false));
    EXPECT_EQ(attivo3(), 0);
    EXPECT_EQ(o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 3), -1);
    EXPECT_EQ(righeRicezione(), righePrima);
    QStringList stringhe;
    // The count is taken once because Pesca() shortens the queue: with four strings, a condition
    // reading NumVoci() each time would stop after two.
    for (int i = 0, n = o().eventi.codaEventi.NumVoci(); i < n; ++i) {
        const auto c = LeggiStringaEvento(o().eventi.codaEventi.Pesca());
        ASSERT_TRUE(c);
        stringhe << QStringLiteral("%1 %2 %3").arg(QChar(c->tipo)).arg(c->tipoEvento).arg(c->chiave);
    }
    // Exactly one string: a restore (R) with event type 0, meaning all events, on the key that has
    // just been removed.
    EXPECT_EQ(stringhe, QStringList{QStringLiteral("R 0 %1").arg(k)});
}

TEST_F(SettoriPeriferica, AnAlarmOfTheSwitchedOnSectorReachesTheListAndTheEventsDatabase) {
    ASSERT_NO_FATAL_FAILURE(settore3(true));
    const int16_t k = o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, 3);
    ASSERT_GE(k, 1);
    // Storing the panel may queue strings, and one left here would satisfy tickFinoA(1) before the
    // alarm was decoded.
    o().eventi.SvuotaCodaEventi();
    // The board answers for subunits 1..3; subunit 3 reports zone 5 in alarm.
    const QByteArray quiete(4, '\0');
    // The length 4 is needed because the second byte is zero: without it the text would end after
    // 0x0B.
    ricevitore.scheda(Scheda).record = {quiete, quiete, QByteArray("\x0B\x00\x07\x05", 4)};
    test::GuidaRicevitore guida(ricevitore, Linea, Scheda);
    ASSERT_TRUE(guida.tickFinoA(*p, 1));
    // Decoding only queues the string; this tick dispatches it to the active-event list.
    o().tickPrincipale.Tick();
    const ListeEventi& L = *o().eventi.listeEventi;
    // A single row also shows that the all-zero records of subunits 1 and 2 raised nothing.
    ASSERT_EQ(L.NumRighe(), 1);
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(L.ItemData(0)).arg(L.ListaTE(0).trimmed(), L.ListaZone(0).trimmed()),
              QStringLiteral("%1 12 5").arg(k));
    // In the expected row the first 12 is the panel and the second the event type, around sector 3
    // and followed by zone 5.
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "NumSettore", "TipoEvento", "NumZona"},
                                "TipoEvento = 12"),
              QStringList{"12 3 12 5"});
}

} // namespace
} // namespace korb
