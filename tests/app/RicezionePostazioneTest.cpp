// The reception window and the main window's items in a workstation started as the program
// starts it.
#include "app/FrmConferma.h"
#include "app/MenuPrincipale.h"
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "events/finestre/FrmRicezione.h"
#include "events/finestre/ModelloListaEventi.h"
#include "events/DispatchEventi.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "peripherals/DatabasePeriferiche.h"
#include "platform/Database.h"
#include "platform/Testi.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_FrmRicezione.h"
#include "ui_frmbase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

// The rows a view shows, as its model gives them.
QStringList righe(const QAbstractItemView& v) {
    QStringList out;
    for (int i = 0; i < v.model()->rowCount(); ++i) out << v.model()->index(i, 0).data().toString();
    return out;
}

// The rows of the active-event lists.
QStringList righe(const ListeEventi& l) {
    QStringList out;
    for (int i = 0; i < l.NumRighe(); ++i) out << l.ListaEventi(i);
    return out;
}

// Each row signal of a spy as "first..last".
QStringList intervalli(const QSignalSpy& s) {
    QStringList out;
    for (const QList<QVariant>& a : s) out << QStringLiteral("%1..%2").arg(a.at(1).toInt()).arg(a.at(2).toInt());
    return out;
}

class RicezionePostazione : public ::testing::Test {
protected:
    void SetUp() override {
        // Server 1, workstation 2, with no line yet; no serial port of this machine is touched.
        test::ConfigurazioneProva c;
        c.descrizione = "Centrale nord";
        c.parametri.clear();
        c.allarmiApronoRicezione = false;
        for (int n = 1; n <= 3; ++n)
            c.impostazioni[QStringLiteral("PortaSeriale%1").arg(n)] = dir.percorso(QStringLiteral("nessuna%1").arg(n));
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    void sql(const QString& file, const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), file, istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    void linea(const QString& tipo, int id, int porta) {
        sql("Links.mdb",
            "INSERT INTO Config (tipo, Descrizione, IDseriale, Porta, Baude, Parita, DataBit, StopBit, TimeOut) "
            "VALUES (?, ?, ?, ?, '9600', 'n', '8', '1', 5)",
            {tipo, tipo + QStringLiteral(" line"), id, porta});
    }
    // Panel 12 "Banca centrale" on station 3 of line `idLinea`.
    void pannello(int idLinea) {
        sql("Links.mdb", "INSERT INTO Controls (ServId, codperiferica, idseriale, idscheda) VALUES (1, 12, ?, 3)", {idLinea});
        ASSERT_TRUE(test::SalvaPannello(dir.percorso(), 1, 12, "Banca centrale").ok());
    }
    std::unique_ptr<Postazione> crea() {
        Postazione::Opzioni o = test::OpzioniProva(dir.percorso());
        o.erroreFatale = [this](const QString& m) { messaggi << m; };
        o.termina = [this] { ++terminazioni; };
        auto p = std::make_unique<Postazione>(o);
        EXPECT_TRUE(p->Avvia());
        return p;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    QStringList messaggi;
    int terminazioni = 0;
};

TEST_F(RicezionePostazione, ExitEndsAtOnceWithReceiverBusLinesOnlyAndIsDeferredWithPADOrNetworkLines) {
    struct Caso {
        QStringList tipi;
        bool differita;
    };
    const Caso casi[] = {{{"PAL"}, false}, {{"PAL", "PAD"}, true}, {{"TCP"}, true}};
    for (const Caso& c : casi) {
        sql("Links.mdb", "DELETE FROM Config");
        for (int i = 0; i < c.tipi.size(); ++i) linea(c.tipi[i], 7 + i, i + 1);
        terminazioni = 0;
        auto p = crea();
        const test::Proprietari o = test::Di(*p);
        const std::string nome = c.tipi.join(',').toStdString();

        o.principale->ui().mnuUscita->trigger();
        FrmConferma& conferma = o.frame.Conferma();
        ASSERT_TRUE(conferma.aperto()) << nome;
        EXPECT_EQ(conferma.AzioneConferma, MenuPrincipale::AzioneUscita);
        EXPECT_FALSE(o.principale->isEnabled()) << nome;
        conferma.ContinuaButton_Click();

        EXPECT_EQ(o.stato.ChiusuraInCorso, c.differita) << nome;
        EXPECT_EQ(terminazioni, c.differita ? 0 : 1) << nome;
        if (!c.differita) continue;
        // The main tick ends the program once the lines are idle and the links closed, at the
        // latest 150 ticks later.
        int tick = 0;
        while (terminazioni == 0 && tick < 200) {
            o.tickPrincipale.Tick();
            ++tick;
        }
        EXPECT_EQ(terminazioni, 1) << nome;
        EXPECT_GE(tick, 1) << nome;
        EXPECT_LE(tick, 151) << nome;
        EXPECT_FALSE(o.principale->isEnabled()) << nome;   // disabled until the end
    }
}

TEST_F(RicezionePostazione, TheMapComboListsTheMapsOfThePanelsOnLineDisabledUntilTheirWindowIsThere) {
    linea("PAL", 7, 1);
    sql("Links.mdb", "INSERT INTO Controls (ServId, codperiferica, idseriale, idscheda) VALUES (1, 12, 7, 3)");
    {
        Impostazioni imp;
        DatabasePeriferiche db(dir.percorso(), 1, imp);
        db.GetPathDBServer(1);
        Periferica P;
        clearperiferica(1, 12, P, imp);
        P.Descrizione = QStringLiteral("Banca centrale");
        CresciSensori(P.Sensori, P.NumSensori, 3);
        for (int z = 1; z <= 3; ++z) P.Sensori[z].NTipo = 0;
        P.Sensori[1].Mappe[1].Mappa = QStringLiteral("piano.bmp");
        P.Sensori[2].Mappe[2].Mappa = QStringLiteral("piano.bmp");
        P.Sensori[3].Mappe[1].Mappa = QStringLiteral("..\\fuori.bmp");
        ASSERT_TRUE(db.SavePeriferica(P).esito.ok());
    }
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    QComboBox* combo = o.finestreEventi.frmRicezione->findChild<QComboBox*>(QStringLiteral("ListaMappe"));
    ASSERT_NE(combo, nullptr);
    QStringList voci;
    for (int i = 0; i < combo->count(); ++i) voci << combo->itemText(i);
    // Server 1's entry first (this workstation is not stand-alone), the file once, the path refused.
    EXPECT_EQ(voci, QStringList({QStringLiteral("Server 01"), QStringLiteral("Banca centrale : piano.bmp")}));
    const int i = combo->findText(QStringLiteral("Banca centrale : piano.bmp"));
    ASSERT_GE(i, 0);
    EXPECT_FALSE(combo->model()->flags(combo->model()->index(i, 0)) & Qt::ItemIsEnabled);
}

TEST_F(RicezionePostazione, CancellingTheExitLeavesTheProgramRunning) {
    linea("PAL", 7, 1);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    o.principale->ui().mnuUscita->trigger();
    o.frame.Conferma().AnnullaButton_Click();
    EXPECT_EQ(terminazioni, 0);
    EXPECT_FALSE(o.stato.ChiusuraInCorso);
    EXPECT_TRUE(o.principale->isEnabled());
}

TEST_F(RicezionePostazione, TheReceptionItemShowsTheWindowOnTheWindowStackAndCloseTakesItOff) {
    linea("PAL", 7, 1);
    pannello(7);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_NE(o.eventi.ricezione, nullptr);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    // Start filled the whole panel list.
    EXPECT_EQ(o.eventi.ricezione->FiltroPeriferiche(), 13);
    ASSERT_EQ(o.eventi.ricezione->ListaPeriferiche().size(), 1u);
    EXPECT_EQ(o.eventi.ricezione->ListaPeriferiche()[0].chiave, k);

    o.principale->show();   // the window stack activates only windows on screen
    o.eventi.ricezione->ListaPeriferiche_Click(0);
    o.principale->ui().mnuricezione->trigger();
    EXPECT_TRUE(o.finestreEventi.frmRicezione.get()->isVisible());
    EXPECT_TRUE(o.eventi.ricezione->RicezioneAperta);
    EXPECT_EQ(o.pila.conta(), 2);
    EXPECT_EQ(o.pila.id(2), finestre::Ricezione);
    EXPECT_EQ(o.pila.chiave(2), k);

    o.finestreEventi.frmRicezione.get()->ui().ChiudiButton->click();
    EXPECT_FALSE(o.finestreEventi.frmRicezione.get()->isVisible());
    EXPECT_FALSE(o.eventi.ricezione->RicezioneAperta);
    EXPECT_EQ(o.pila.conta(), 1);
    EXPECT_TRUE(o.principale->isEnabled());
    o.principale->hide();
}

// Only what the workstation has built can be chosen: the items and buttons of windows that
// do not exist yet are disabled, so none of them can leave a window disabled behind it.
TEST_F(RicezionePostazione, ItemsAndButtonsOfWindowsNotBuiltAreDisabled) {
    linea("PAL", 7, 1);
    pannello(7);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const Ui::frmbase& u = o.principale->ui();
    for (QAction* a : {u.mnuricezione, u.Toolbar1_e, u.Toolbar1_i, u.mnuinfo, u.mnuUscita, u.mnuImpostaStampanti,
                       u.mnuhelp, u.mnuDebugDiretto, u.mnuImpostaPeriferiche, u.mnuElPerAlfabetico, u.Toolbar1_b,
                       u.mnuPassword, u.Toolbar1_c, u.mnuEventi})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : {u.mnuImpostaOperatori, u.Mappamnu, u.mnuPannello, u.MnuRicerca, u.MnuVerbali,
                       u.Toolbar1_a, u.mnuDebugDSL, u.mnusimula})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    o.principale->show();
    u.mnuricezione->trigger();
    ASSERT_TRUE(o.finestreEventi.frmRicezione.get()->isVisible());
    const Ui::FrmRicezione& r = o.finestreEventi.frmRicezione.get()->ui();
    for (QWidget* w : std::initializer_list<QWidget*>{r.ComandiButton, r.SpegniButton, r.ChiudiButton})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{r.MappaPerButton, r.MappaButton, r.SchedaButton,
                                                      r.TelecomandiButton, r.MultiButton, r.ListaMappe})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    r.ChiudiButton->click();
    o.principale->hide();
}

// An alarm, a second alarm and the restore of the first, through dispatch, with the reception
// window shown: its list follows row by row, never reset, and shows exactly the lists' rows;
// the row the operator chose stays chosen when the row above it goes. A second view over the
// same notices (as a map or the panel card would be) sees the same rows and row changes.
TEST_F(RicezionePostazione, AlarmsAndARestoreMoveTheReceptionListRowByRowForEverySubscriber) {
    linea("PAL", 7, 1);
    pannello(7);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    Ricezione& r = *o.eventi.ricezione;
    r.Img_Click(0);   // the panels in alarm: none yet
    o.principale->show();
    r.Mostra();
    FrmRicezione& w = *o.finestreEventi.frmRicezione.get();
    QCoreApplication::processEvents();
    QListView& vista = *w.ui().ListaEventi;
    QListView& pannelli = *w.ui().ListaPeriferiche;
    QSignalSpy inserite(vista.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy rimosse(vista.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy azzerate(vista.model(), &QAbstractItemModel::modelReset);
    QSignalSpy pannelliAzzerati(pannelli.model(), &QAbstractItemModel::modelReset);

    // The second subscriber: a small view of its own over the lists, and the key notices.
    ModelloListaEventi altro(*o.eventi.listeEventi, o.eventi.notifiche);
    QListView altraVista;
    altraVista.setModel(&altro);
    QSignalSpy altreInserite(&altro, &QAbstractItemModel::rowsInserted);
    QSignalSpy altreRimosse(&altro, &QAbstractItemModel::rowsRemoved);
    QSignalSpy chiavi(&o.eventi.notifiche, &NotificheEventi::chiaveCambiata);

    const auto smaltisci = [&] {
        while (o.eventi.codaEventi.NumVoci() > 0) o.eventi.dispatch->PescaEvento();
        QCoreApplication::processEvents();
    };
    const QByteArray ora("10:1526122026");
    o.eventi.flag->SetEvento12(ora, k, 3);
    smaltisci();
    o.eventi.flag->SetEvento12(ora, k, 4);
    smaltisci();
    ASSERT_EQ(righe(vista).size(), 2);
    EXPECT_EQ(righe(pannelli), QStringList{"Banca centrale"});   // the key entered the alarm list
    // The operator picks the second alarm.
    const QModelIndex seconda = vista.model()->index(1, 0);
    QTest::mouseClick(vista.viewport(), Qt::LeftButton, {}, vista.visualRect(seconda).center());
    EXPECT_EQ(o.eventi.listeEventi->Selezionata(), 1);
    EXPECT_EQ(r.ZonaEvento, 4);

    o.eventi.flag->RipristinoEventoZona(k, 12, 3);
    smaltisci();

    EXPECT_EQ(righe(vista), righe(*o.eventi.listeEventi));
    ASSERT_EQ(righe(vista).size(), 1);
    EXPECT_TRUE(righe(vista)[0].endsWith(" 4")) << righe(vista)[0].toStdString();
    EXPECT_EQ(o.eventi.listeEventi->Selezionata(), 0);
    EXPECT_EQ(vista.currentIndex().row(), 0);
    EXPECT_EQ(vista.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(vista.selectionModel()->isRowSelected(0));
    EXPECT_EQ(intervalli(inserite), (QStringList{"0..0", "1..1"}));
    EXPECT_EQ(intervalli(rimosse), QStringList{"0..0"});
    EXPECT_EQ(azzerate.count(), 0);
    EXPECT_EQ(pannelliAzzerati.count(), 0);

    EXPECT_EQ(righe(altraVista), righe(vista));
    EXPECT_EQ(intervalli(altreInserite), intervalli(inserite));
    EXPECT_EQ(intervalli(altreRimosse), intervalli(rimosse));
    ASSERT_EQ(chiavi.count(), 1);   // the alarm, once: the second zone and the restore leave the state as it is
    EXPECT_EQ(chiavi.at(0).at(0).value<int16_t>(), k);
    EXPECT_EQ(chiavi.at(0).at(1).value<CambioChiave>(), (CambioChiave{ClasseStato::Allarme, true}));
    w.hide();
    o.principale->hide();
}

TEST_F(RicezionePostazione, ScreenshotOfTheMainWindowWithAPanelInAlarm) {
    linea("PAL", 7, 1);
    pannello(7);
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1);
    Ricezione& r = *o.eventi.ricezione;

    r.Img_Click(0);   // the panels in alarm
    EXPECT_TRUE(r.ListaPeriferiche().empty());
    const QByteArray ora("10:1526122026");
    o.eventi.flag->SetEvento12(ora, k, 3);   // the key goes into alarm: listed at once
    o.eventi.listeEventi->AddEventoInLista(ora, k, 12, 3, 0);
    r.SetStatoIconeRicezione();

    o.principale->resize(1024, 700);
    o.principale->show();
    o.principale->ui().mnuricezione->trigger();
    FrmRicezione& w = *o.finestreEventi.frmRicezione.get();
    w.resize(900, 520);
    QCoreApplication::processEvents();

    const Ui::FrmRicezione& u = w.ui();
    ASSERT_EQ(u.ListaPeriferiche->model()->rowCount(), 1);
    EXPECT_EQ(u.ListaPeriferiche->model()->index(0, 0).data().toString(), "Banca centrale");
    EXPECT_EQ(u.frmperiferiche->title(), Testi::istanza().Testo(352));
    ASSERT_EQ(u.ListaEventi->model()->rowCount(), 1);
    const QString riga = u.ListaEventi->model()->index(0, 0).data().toString();
    EXPECT_TRUE(riga.startsWith("10:15 " + o.base.nomi.nome(12))) << riga.toStdString();
    EXPECT_FALSE(w.Img(0)->isHidden());    // alarm
    EXPECT_FALSE(w.Img(13)->isHidden());   // back to every panel
    EXPECT_TRUE(w.Img(2)->isHidden());

    // The reception window over the main window, as the operator sees them.
    QPixmap schermo = o.principale->grab();
    {
        QPainter g(&schermo);
        g.drawPixmap(40, 60, w.grab());
    }
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("ricezione-allarme.png");
    ASSERT_TRUE(schermo.save(file)) << file.toStdString();
    const QImage letta(file);
    EXPECT_EQ(letta.size(), schermo.size());
    EXPECT_GT(letta.width(), 900);
    o.principale->hide();
}

} // namespace
} // namespace korb
