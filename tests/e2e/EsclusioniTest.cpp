// The two exclusion windows in a workstation started as the program starts it, opened from the
// command window and used as the operator uses them: the zones picked for a panel on a
// receiver-bus line reach the simulated receiver as exclusion records, in order; the items
// picked for a modular panel on a panel-family line reach the device as its exclude and
// include frames, one per item, and are archived as given. Every way through leaves the window
// closed, the "no dialog" flag set and the window stack as it was.
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "events/ModelloComandi.h"
#include "events/ModelloEsclusione.h"
#include "events/ModelloPEsclusione.h"
#include "events/finestre/FrmEsclusione.h"
#include "events/finestre/FrmPEsclusione.h"
#include "lines/FrmComm.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Temporizzatore.h"
#include "tests/e2e/GuidaRicevitore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/DispositivoLinkSeriale.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"
#include "ui_FrmPEsclusione.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>

namespace korb {
namespace {

// The window opened by a button of the command window for key k: the button must be there.
void Bottone(const test::Proprietari& o, int16_t k, int b) {
    ModelloComandi& m = *o.eventi.modelloComandi;
    m.CaricaComandi(k);
    ASSERT_TRUE(m.bottone(b).visibile && m.bottone(b).abilitato) << b;
    m.ComandoButton_Click(b);
}

// Selects the rows of `lista` whose item data are `voci`.
void Seleziona(QListView& lista, std::initializer_list<int> voci) {
    for (int r = 0; r < lista.model()->rowCount(); ++r)
        if (std::find(voci.begin(), voci.end(), lista.model()->index(r, 0).data(Qt::UserRole).toInt()) != voci.end())
            lista.selectionModel()->select(lista.model()->index(r, 0), QItemSelectionModel::Select);
}

constexpr int LineaPAL = 1;
constexpr int16_t SchedaPAL = 3;

// Panel 7 (kind 0, zones 1..12) at board 3 of receiver-bus line 1 on a pseudo-terminal.
class EsclusioneRicevitore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{LineaPAL, pty.dispositivo(), {{SchedaPAL, {7, 0, 12, QStringLiteral("Banca centrale")}}}}};
        c.allarmiApronoRicezione = false;
        c.popup = false;
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        ricevitore.scheda(SchedaPAL).record = {test::B({0x09, 0x1C, 0x00, 0x00})};
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().linee.comm->TimerTick(LineaPAL)->impostaIntervallo(0);
        k = o().periferiche.chiavi->GetKeyPAD(LineaPAL, SchedaPAL, 0);
        ASSERT_GE(k, 1) << log.riassunto().toStdString();
        for (int i = 0; i < 10; ++i) guida.tick(*p);   // the first statuses
        o().principale->show();   // the bottom of the window stack, enabled again by every way out
        pilaIniziale = o().pila.conta();
    }
    void TearDown() override {
        if (p) o().principale->hide();
    }
    test::Proprietari o() const { return test::Di(*p); }
    // The exclusion records the receiver reads while the line is ticked and its commands moved,
    // until `n` have come (at most 80 ticks).
    QList<QByteArray> esclusioni(int n) {
        QList<QByteArray> r;
        const QByteArray testa = QByteArray("\xFE") + char(SchedaPAL) + '\0' + o().periferiche.chiavi->GetCodUsoKey(k) + '\x06';
        qsizetype letti = ricevitore.ricevuti.size();
        for (int i = 0; i < 80 && r.size() < n; ++i) {
            o().linee.comm->AttivaComandi();
            guida.tick(*p);
            for (; letti < ricevitore.ricevuti.size(); ++letti)
                if (ricevitore.ricevuti[letti].startsWith(testa)) r << ricevitore.ricevuti[letti].mid(testa.size());
        }
        return r;
    }
    void chiusaPulita() {
        EXPECT_EQ(o().eventi.modelloEsclusione->EsclusioneAperta, 0);
        EXPECT_TRUE(o().stato.NessunDialogo);
        EXPECT_EQ(o().pila.conta(), pilaIniziale);
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::RicevitoreSimulato ricevitore{pty};
    test::GuidaRicevitore guida{ricevitore, LineaPAL, SchedaPAL};
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
    int pilaIniziale = 0;
};

TEST_F(EsclusioneRicevitore, LeZoneScelteArrivanoAlRicevitoreInOrdine) {
    ASSERT_NO_FATAL_FAILURE(Bottone(o(), k, 5));
    FrmEsclusione* w = o().finestreEventi.finestraEsclusione.get();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(o().stato.NessunDialogo);
    EXPECT_EQ(w->ListaZone->model()->rowCount(), 12);
    Seleziona(*w->ListaZone, {9, 4});
    w->EscludiButton->click();
    EXPECT_FALSE(w->isVisible());
    chiusaPulita();
    // The zone-0 record first, then zones 4 and 9 in list order: zone as tens and units.
    const QByteArray fine("\xFF");
    EXPECT_EQ(esclusioni(3), (QList<QByteArray>{QByteArray(2, '\0') + fine, QByteArray("\x00\x04", 2) + fine,
                                                 QByteArray("\x00\x09", 2) + fine}))
        << log.riassunto().toStdString();
    EXPECT_TRUE(esclusioni(1).isEmpty());

    // Opened again and closed: nothing more is sent.
    ASSERT_NO_FATAL_FAILURE(Bottone(o(), k, 5));
    Seleziona(*w->ListaZone, {2});
    w->ChiudiEsclusioniButton->click();
    chiusaPulita();
    EXPECT_TRUE(esclusioni(1).isEmpty());
}

// Panel 7 (kind 3, "Museo civico") at bus address "01" of panel-family line 4 on a
// pseudo-terminal: slot 2 is a slot with lines whose line 2 holds sensors 1..8. Nobody is
// defined, so the commands leave under "0000" from workstation 102.
class EsclusioneModulare : public ::testing::Test {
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
        o().principale->show();
        pilaIniziale = o().pila.conta();
    }
    void TearDown() override {
        if (p) o().principale->hide();
    }
    test::Proprietari o() const { return test::Di(*p); }
    // Opens the window by button 15 (exclude) or 16 (include) and picks line 2 of the only slot
    // with lines and the option `voce`; the window.
    FrmPEsclusione& apri(int bottone, ModelloPEsclusione::Voce voce) {
        Bottone(o(), k, bottone);
        FrmPEsclusione& w = *o().finestreEventi.finestraPEsclusione;
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(o().stato.NessunDialogo);
        EXPECT_EQ(w.ui().ListaSlot->count(), 1);
        emit w.ui().ListaLinee->activated(1);
        if (voce == ModelloPEsclusione::Voce::Zona) w.ui().ZMS_0->click();
        if (voce == ModelloPEsclusione::Voce::Modulo) w.ui().ZMS_2->click();
        return w;
    }
    // The command timer until the line's queue is empty.
    void timerComandi() {
        for (int i = 0; i < 20 && o().linee.comm->StatoSeriali[1].codaComandi.NumVoci > 0; ++i)
            o().linee.comm->TimerAttivaComandi().scatta();
    }
    void chiusaPulita() {
        EXPECT_EQ(o().eventi.modelloPEsclusione->PEsclusioneAperta, 0);
        EXPECT_TRUE(o().stato.NessunDialogo);
        EXPECT_EQ(o().pila.conta(), pilaIniziale);
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    test::PseudoTerminale pty;
    test::DispositivoLinkSeriale dispositivo{pty};
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
    int pilaIniziale = 0;
};

TEST_F(EsclusioneModulare, OgniVoceSceltaArrivaAlDispositivoConLaSuaLettera) {
    using Voce = ModelloPEsclusione::Voce;
    // Two modules on line 2 of slot 2, as a download would have put them in the panel.
    ModuloLinea& moduli = o().periferiche.liste->ListaPerOnLine[o().periferiche.chiavi->chiave(k)->IdxPerOnLine]
                              .Slot[2].LineaSlot[2].ModuloLinea[2];
    moduli.Sensori.ridimensiona(2);
    moduli.NumSensori = 2;
    for (int16_t i = 1; i <= 2; ++i) {
        clearsensore(i, moduli.Sensori[i]);
        moduli.Sensori[i].NTipo = 0;
    }

    struct Caso {
        const char* nome;
        int bottone;
        Voce voce;
        std::initializer_list<int> voci;
        QList<QByteArray> frame;
    } casi[] = {
        {"exclude sensors 5 and 3, in list order", 15, Voce::Sensore, {5, 3}, {"HP007N22S003", "HP007N22S005"}},
        {"include module 2", 16, Voce::Modulo, {2}, {"HP007Y22M202"}},
        {"exclude zone 7", 15, Voce::Zona, {7}, {"HP007N22Z007"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FrmPEsclusione& w = apri(c.bottone, c.voce);
        Seleziona(*w.ui().ListaZone, c.voci);
        w.ui().PEscludiButton->click();
        EXPECT_FALSE(w.isVisible());
        chiusaPulita();
        timerComandi();
        EXPECT_EQ(dispositivo.comandi(int(c.frame.size()), 3000), c.frame) << log.riassunto().toStdString();
    }
    // Exclusions are type 10, inclusions type 50, with the parameter as their zone.
    EXPECT_EQ(test::RigheEventi(dir.percorso("ekorb.mdb"), {"TipoEvento", "NumZona", "OperatoreEvento", "Jolly"},
                                QStringLiteral("stato = 2"), QLatin1Char('|')),
              (QStringList{"10|22003|0000|102", "10|22005|0000|102", "50|22102|0000|102", "10|22207|0000|102"}));

    // Closed without acting, and closed from the desktop: nothing more leaves.
    FrmPEsclusione& w = apri(15, Voce::Sensore);
    Seleziona(*w.ui().ListaZone, {1});
    w.ui().ChiudiPEsclusioniButton->click();
    chiusaPulita();
    apri(16, Voce::Sensore).close();
    chiusaPulita();
    timerComandi();
    EXPECT_TRUE(dispositivo.comandi(1, 300).isEmpty());
}

} // namespace
} // namespace korb
