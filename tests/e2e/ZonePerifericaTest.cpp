// The zone windows on a workstation started as the program starts it, through its own panel
// windows: panel 1/12 on a TCP station (the station dials the network link on loopback) gets
// a new zone of a named sensor type, whose alarm reaches the events database and the
// active-event list under both names; and a kind-6 panel's line gets, loses and renames module
// zones, which the panel store writes into DBKorb01.mdb.
#include "app/Postazione.h"
#include "events/ListeEventi.h"
#include "events/ModuloEventi.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListaPeriferiche.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/ModuloPeriferiche.h"
#include "peripherals/finestre/FinestreSensori.h"
#include "peripherals/finestre/FrmImpPeriferiche.h"
#include "peripherals/finestre/FrmLineaAna.h"
#include "peripherals/finestre/FrmZona.h"
#include "peripherals/finestre/FormSlot.h"
#include "peripherals/finestre/ModuloFinestrePeriferiche.h"
#include "platform/LinkRete.h"
#include "platform/Temporizzatore.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_FrmImpPeriferiche.h"
#include "ui_FrmLPeriferiche.h"
#include "views/ModuloViste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace korb {
namespace {

// The codes of both panels are spelled out again in the SQL and in the expected rows below (12 and
// 20), so a change here has to be made there too. The station number 11 also fixes the port: SetUp
// looks for an offset at which 1000 + 11 can be used.
constexpr int LineaTCP = 1;
constexpr int16_t Scheda = 11, Pannello = 12, Modulare = 20;

// Finds a child by its object name. A name that no line edit bears gives null, and the callers use
// the result at once, so the names must match those in the forms.
QLineEdit* campo(QWidget* w, const char* nome) { return w->findChild<QLineEdit*>(nome); }
QPushButton* bottone(QWidget* w, const char* nome) { return w->findChild<QPushButton*>(nome); }

class ZonePeriferica : public ::testing::Test {
protected:
    // The configuration must be on disk before the workstation is built on its folder. The start
    // timer is then fired by hand, and the line and main intervals are set to 0 because the test
    // calls those ticks itself.
    void SetUp() override {
        c.tcp = {{LineaTCP, {{Scheda, {Pannello, 0, 6, "Filiale nord"}, {}}}}};
        c.scostamentoPorte = test::ScostamentoLibero({1000 + Scheda});
        ASSERT_GT(c.scostamentoPorte, 0);
        c.parametri = {{1, 20}, {8, 0}};
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        if (Temporizzatore* t = o().linee.comm->TimerTick(LineaTCP)) t->impostaIntervallo(0);
        // Whatever the start queued is dropped, so that a test counts only its own events.
        o().eventi.codaEventi.svuota();
    }
    // Windows that were closed with a deferred delete are destroyed here, while the workstation
    // they belong to still exists; the fixture's members go only after TearDown.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    test::Proprietari o() const { return test::Di(*p); }

    // The settings window on panel `n`, opened from the panel list window's row.
    FrmImpPeriferiche& apri(int16_t n) {
        ModuloFinestrePeriferiche& m = o().finestrePeriferiche;
        FrmLPeriferiche* l = m.FinestraLista();
        // EXPECT rather than ASSERT here and below: an ASSERT returns without a value, which a
        // function returning a reference can't do.
        EXPECT_NE(l, nullptr);
        const ListaPeriferiche& righe = o().periferiche.righe;
        for (int r = 0; r < righe.rowCount(); ++r)
            if (righe.codice(r) == n) l->ui().ListaPeriferiche->setCurrentIndex(righe.index(r));
        // When no row has code `n` the loop leaves the selection as it was, and this check reports
        // it before the wrong panel is opened.
        EXPECT_EQ(l->PerifericaSelezionata(), n);
        l->ApriPerButton_Click();
        FrmImpPeriferiche* w = m.FinestraImpostazioni();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        return *w;
    }
    // The zone window now open. Both kinds come through here, so the tests tell them apart by
    // object name: frmSens for the TCP panel, frmSensAna for the module line.
    FrmSensore* zona() { return o().finestrePeriferiche.Zone()->aperta(); }
    // Gives one string per row, its columns joined by spaces: number 7, type 3 and name Caveau
    // read "7 3 Caveau". A query that fails is reported and leaves the list empty.
    QStringList file(const QString& sql) const {
        QStringList out;
        EXPECT_TRUE(test::InterrogaFile(dir.percorso("DBKorb01.mdb"), sql, [&](QSqlQuery& q) {
            while (q.next()) {
                QStringList campi;
                // Past the last column value() is invalid, which ends the loop without asking for
                // a column count.
                for (int i = 0; q.value(i).isValid(); ++i) campi << q.value(i).toString();
                out << campi.join(' ');
            }
        }));
        return out;
    }

    test::ConfigurazioneProva c;
    test::CartellaTemporanea dir;
    test::CatturaLog log;
    // Declared last so that it is destroyed first, before the log capture and the folder it works
    // in.
    std::unique_ptr<Postazione> p;
};

TEST_F(ZonePeriferica, ANewZoneOfANamedTypeIsStoredAndItsAlarmIsArchivedAndListedWithBothNames) {
    // Type 3 is named in the sensor-type catalogue, as its window stores it.
    CatalogoIcone& cat = o().viste.catalogo;
    cat.ListaIconeSensori[3].Descrizione = QStringLiteral("Vetro");
    ASSERT_TRUE(cat.saveicone(2).ok());

    FrmImpPeriferiche& w = apri(Pannello);
    ASSERT_TRUE(w.ui().AggiungiSensoreButton->isEnabled());
    w.ui().AggiungiSensoreButton->click();
    ASSERT_NE(w.numerazione(), nullptr);
    // The panel was configured with zones 1 to 6, so the window proposes 7, padded to two digits.
    EXPECT_EQ(campo(w.numerazione(), "NmSens")->text(), "07");
    bottone(w.numerazione(), "ContinuaNumSensButton")->click();
    FrmSensore* s = zona();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), "frmSens");
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(s->TipoSensore()->itemText(3), "Vetro");
    s->TipoSensore()->setCurrentIndex(3);
    s->Descrizione()->setText("Caveau");
    s->RegButton()->click();
    EXPECT_TRUE(w.isEnabled());
    // The match is exact, so the leading space and the two-digit number are part of the expected
    // text.
    QList<QListWidgetItem*> riga = w.ui().ListaSensori->findItems(" 07 Caveau", Qt::MatchExactly);
    EXPECT_EQ(riga.size(), 1) << "the settings window's zone list follows the store";
    w.ui().RegistraPerButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(file("SELECT NumSensore, Ntipo, descrizione FROM Sensori WHERE CodPeriferica = 12 AND NumSensore = 7"),
              QStringList{"7 3 Caveau"});

    test::StazioneTcpFinta stazione(IdentitaStazionePannello(Scheda), c.chiaveLink);
    stazione.collega(quint16(test::PortaStazione(c, Scheda)));
    ASSERT_TRUE(stazione.aspettaCifrata(5000));
    // Emptied again because the wait below ends at the first queued event, and one left from the
    // linking would end it too early.
    o().eventi.codaEventi.svuota();
    // Station 011, a 0, E for the event, type 012, zone 007, then 14:05 and 19-12-2026. The
    // panel's code is not in the string: it must be found from the station.
    stazione.invia("0110E01200714:0519122026");
    ASSERT_TRUE(test::aspetta([&] {
        o().linee.comm->Tick(LineaTCP);
        return o().eventi.codaEventi.NumVoci() >= 1;
    }, 5000)) << log.riassunto().toStdString();
    // Each pass runs the main tick by hand. The limit of 20 lets a queue that never empties fail
    // in the checks below instead of hanging the test.
    for (int i = 0; i < 20 && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
    // The first 12 is the panel's code, not station 11; the second is the event type.
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"CodPeriferica", "TipoEvento", "NumZona"}, "TipoEvento = 12"),
              QStringList{"12 12 7"});
    const ListeEventi& L = *o().eventi.listeEventi;
    ASSERT_EQ(L.NumRighe(), 1);
    EXPECT_TRUE(L.ListaEventi(0).contains("Filiale nord")) << L.ListaEventi(0).toStdString();
    // The row as the views of the panel's key show it: the type's name and the zone's.
    const QString testo = L.GetTestoEventoLista(0, L.ItemData(0));
    EXPECT_TRUE(testo.contains("Vetro")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("Caveau")) << testo.toStdString();
}

TEST_F(ZonePeriferica, AKindSixPanelsLineGetsAndLosesModuleZonesAndAZoneNameThroughItsWindows) {
    // Panel 20 of kind 6: its slot's line 1 has module zones 1..3.
    Periferica P;
    clearperiferica(1, Modulare, P, o().base.impostazioni);
    P.Descrizione = QStringLiteral("Caserma");
    P.Tipo = 6;
    P.NumSlot = GetNumSlot(6);
    Slot& S = P.Slot[1];
    S.Tipo = SlotLinee;
    S.Descrizione = QStringLiteral("Scheda");
    S.CodEprom = QStringLiteral("jab");
    ModuloLinea& M = S.LineaSlot[1].ModuloLinea[1];
    // The sensor array must grow before elements 1 to 3 are written; numbering starts at 1.
    CresciSensori(M.Sensori, M.NumSensori, 3);
    for (int n = 1; n <= 3; ++n) {
        M.Sensori[n].NTipo = 0;
        M.Sensori[n].NumSensore = int16_t(n);
        M.Sensori[n].Zona = int16_t(n);
        M.Sensori[n].Descrizione = QStringLiteral("Sensore %1").arg(n);
    }
    ASSERT_TRUE(o().periferiche.liste->RegPeriferica(P).ok());
    // The panel was stored behind the windows' back, so the list is reloaded for apri() to find
    // its row.
    o().finestrePeriferiche.LoadListaPeriferiche();
    const QString zone = QStringLiteral("SELECT Slot, Linea, Modulo, NumSensore, Zona FROM Sensori WHERE CodPeriferica = 20 "
                                        "ORDER BY NumSensore");
    ASSERT_EQ(file(zone), (QStringList{"1 1 1 1 1", "1 1 1 2 2", "1 1 1 3 3"}));

    FrmImpPeriferiche& w = apri(Modulare);
    ASSERT_EQ(w.ui().ListaSlots->count(), 1);
    // List rows count from 0, so row 0 is slot 1; the same holds for the line chosen in the slot
    // window.
    w.ui().ListaSlots->setCurrentRow(0);
    w.ui().ApriSlot->click();
    FormSlot* f = w.slot();
    ASSERT_NE(f, nullptr);
    f->ListaLinee()->setCurrentRow(0);
    f->ApriLinea()->click();
    FrmLineaAna* l = f->lineaAna();
    ASSERT_NE(l, nullptr);

    // Zone 5, in line zone 9, which is named on the way.
    l->AddSensoreSlot(0)->click();
    ASSERT_NE(l->numerazione(), nullptr);
    EXPECT_EQ(campo(l->numerazione(), "NmSens")->text(), "04");
    // The proposed 04 is replaced by 5 to leave a gap, which shows that a number need not follow
    // the last one.
    campo(l->numerazione(), "NmSens")->setText("5");
    bottone(l->numerazione(), "ContinuaNumSensButton")->click();
    FrmSensore* s = zona();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), "frmSensAna");
    // Entry 8 is line zone 9. A zone that differs from the sensor number proves that the two are
    // stored apart.
    s->ListaZone()->setCurrentIndex(8);
    s->ModificaZona()->click();
    ASSERT_NE(s->rinomina(), nullptr);
    s->rinomina()->DescrZona()->setText("Armeria");
    s->rinomina()->ContinuaZonaButton()->click();
    EXPECT_EQ(s->ListaZone()->itemText(8), "Armeria");
    s->TipoSensore()->setCurrentIndex(2);
    s->RegButton()->click();
    EXPECT_TRUE(l->isEnabled());

    // Zone 2 removed; the line window cancelled keeps both changes.
    for (int r = 0; r < l->ListaSensoriSlot(0)->count(); ++r)
        if (l->ListaSensoriSlot(0)->item(r)->data(Qt::UserRole).toInt() == 2) l->ListaSensoriSlot(0)->setCurrentRow(r);
    // The row was found by the number kept in its user data, not by position, since sensor 5 is
    // now in the list as well.
    l->DelSensoreSlot(0)->click();
    l->AnnullaButton()->click();
    EXPECT_TRUE(f->isEnabled());
    f->ContinuaButton()->click();
    EXPECT_TRUE(w.isEnabled());
    // The changes pass from the line window to the slot window and then to this one, whose button
    // stores the panel; the file is read only after that.
    w.ui().RegistraPerButton->click();
    EXPECT_FALSE(w.isVisible());

    // Sensor 2 is gone and the others keep their numbers; the last row is sensor 5 on line zone 9.
    EXPECT_EQ(file(zone), (QStringList{"1 1 1 1 1", "1 1 1 3 3", "1 1 1 5 9"}));
    EXPECT_EQ(file("SELECT Ntipo FROM Sensori WHERE CodPeriferica = 20 AND NumSensore = 5"), QStringList{"2"});
    // Only the renamed zone has a row here, although sensors 1 and 3 use line zones 1 and 3.
    EXPECT_EQ(file("SELECT numslot, numlinea, numzona, descrizione FROM Zone WHERE codperiferica = 20"),
              QStringList{"1 1 9 Armeria"});
}

} // namespace
} // namespace korb
