/*
 * Follows the pictures a site installs from its data folder to the windows that show them: the
 * reception window's state icons, the pop-up and the acknowledgement window. The fixture writes
 * bitmaps and database rows first and then starts a Postazione, whose catalogue supplies the
 * pictures. Plain colours let a test recognise a picture by its middle pixel. Events reach the
 * acknowledgement window through the queue and hand-driven main ticks, while edits to the
 * catalogue reach the reception window when the general set is saved.
 */
#include "app/Installazione.h"
#include "app/Postazione.h"
#include "events/CodaAck.h"
#include "events/finestre/FrmRicezione.h"
#include "events/finestre/frmAck.h"
#include "events/finestre/frmMsg.h"
#include "platform/Testi.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_FrmRicezione.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace korb {
namespace {

const QByteArray kOra("10:1502032024");

QImage Tinta(QColor c) {
    QImage i(32, 32, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}
// The middle pixel identifies one of the plain pictures, whatever size the label gives it.
QColor Centro(const QPixmap& p) { return p.toImage().pixelColor(p.width() / 2, p.height() / 2); }
// QImage comparison also takes the format into account, so both sides are brought to one format
// and only size and pixels decide.
QImage Immagine(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

// A started server whose data folder holds pictures of its own for two general states (alarm
// red, exclusion green) and a name for sensor type 1, with panel 10 on a receiver-bus line
// (key `k`): zone 3 of type 1 asks for acknowledgement. The main tick is driven by hand.
class IconePostazione : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
        sql("Links.mdb", "INSERT INTO CfgWKS (Descrizione, IdWKS, tipoWKS) VALUES ('Centrale nord', 102, 1)");
        // Saving an image does not create folders, so map has to exist first.
        QDir(dir.percorso()).mkpath("map");
        // "Rosso.BMP" differs in case from the "rosso.bmp" named in the database row, which tests
        // the file lookup. No row names blu.bmp; it is kept for the test that changes a picture.
        for (const auto& [nome, colore] : {std::pair<const char*, QColor>{"Rosso.BMP", Qt::red}, {"verde.bmp", Qt::green},
                                           {"blu.bmp", Qt::blue}})
            ASSERT_TRUE(Tinta(colore).save(dir.percorso(QStringLiteral("map/") + nome), "BMP"));
        // Type 3 rows give pictures to states 0 and 2 of the general set; the type 2 row gives
        // sensor type 1 its description. The column a row does not use holds blanks.
        for (const auto& [tipo, id, file, descrizione] :
             {std::tuple<int, int, const char*, const char*>{3, 0, "rosso.bmp", "   "}, {3, 2, "verde.bmp", "   "},
              {2, 1, "   ", "Infrarosso"}})
            sql("cfgico.mdb", "INSERT INTO icone (tipo, idIcone, FileIcone, Descrizione) VALUES (?, ?, ?, ?)",
                {tipo, id, file, descrizione});
        // The workstation starts only after files and rows are in place, so it finds them at its
        // first load.
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        Testi::istanza().SetLingua(1);

        // Zone 3 ties the fixture together: its type 1 leads to the description "Infrarosso", and
        // its acknowledgement request makes an event on it open the acknowledgement window.
        k = test::PannelloRicevitore(*p, [](Periferica& P) {
            P.Sensori[3].RichiestoAck = -1;
            P.Sensori[3].NTipo = 1;
            P.Sensori[3].Descrizione = QStringLiteral("Corridoio");
        });
    }
    void TearDown() override {
        // p is null when SetUp stopped early, and f() can be null as well, so both are checked
        // before hiding.
        if (p && f()) f()->hide();
    }
    void sql(const QString& file, const QString& istruzione, const Parametri& parametri = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), file, istruzione, parametri);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    test::Proprietari o() const { return test::Di(*p); }
    FrmRicezione* f() const { return o().finestreEventi.frmRicezione.get(); }
    CatalogoIcone& catalogo() const { return o().viste.catalogo; }
    // The reception window shown with a fire listed, so that Img(4) is lit.
    void mostraConIncendio() {
        // The event must be listed before the icon states are computed from the lists. The fixed
        // size and the processed events then settle the layout, which the mouse and position
        // checks rely on.
        o().eventi.listeEventi->AddEventoInLista(kOra, k, 14, 0, 0);
        o().eventi.ricezione->SetStatoIconeRicezione();
        o().eventi.ricezione->Mostra();
        f()->resize(900, 560);
        QApplication::processEvents();
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    std::unique_ptr<Postazione> p;
    int16_t k = 0;
};

TEST_F(IconePostazione, TheReceptionWindowsStateIconsShowTheGeneralSetWithTheSitesPictures) {
    ASSERT_TRUE(f());
    for (int i = 0; i <= 13; ++i)
        EXPECT_EQ(Immagine(f()->Img(i)->pixmap()), Immagine(catalogo().iGenerale(int16_t(i)))) << i;
    EXPECT_EQ(Centro(f()->Img(0)->pixmap()), QColor(Qt::red));   // "Rosso.BMP" found for "rosso.bmp"
    EXPECT_EQ(Centro(f()->Img(2)->pixmap()), QColor(Qt::green));
    EXPECT_EQ(Immagine(f()->Img(13)->pixmap()), Immagine(catalogo().icons.Img(Icons::ImgTuttiGliStati)));
    // A picture that could not be loaded might still leave the comparisons equal on both sides, so
    // the log is searched for entries about icons too.
    for (const VoceLog& v : log.voci()) EXPECT_FALSE(v.testo.contains("Icon")) << v.testo.toStdString();
}

TEST_F(IconePostazione, TheMouseOverAStateIconShowsItsLegendAndThePanelHidesIt) {
    mostraConIncendio();
    Ui::FrmRicezione& u = f()->ui();
    QLabel* img = f()->Img(4);
    ASSERT_TRUE(img->isVisible());
    // For the picture below, the whole row: the icons of states not present are shown too.
    for (int i = 0; i <= 13; ++i) f()->Img(i)->show();
    // Showing more icons moves the row's layout; the positions must be final before the mouse is
    // placed.
    QApplication::processEvents();
    QTest::mouseMove(img, QPoint(10, 10));
    EXPECT_TRUE(u.Lbl->isVisible());
    EXPECT_EQ(u.Lbl->text(), Testi::istanza().Testo(187));
    EXPECT_EQ(catalogo().UltimaIconaDescritta, 4);
    // Below the icon, centred on it.
    const QRect icona(img->mapTo(f(), QPoint(0, 0)), img->size());
    // QRect::bottom() is the last row inside the rectangle: an icon at y 10 and 32 high has bottom
    // 41, so the label starts at 42.
    EXPECT_EQ(u.Lbl->y(), icona.bottom() + 1);
    // Centres are whole pixels, so an odd and an even width can differ by one.
    EXPECT_LE(std::abs(u.Lbl->geometry().center().x() - icona.center().x()), 1);

    // The icon row with its tooltip, kept where KORB_CATTURE says (docs/ when made for them).
    const QRect riga = QRect(u.RigaIcone->mapTo(f(), QPoint(0, 0)), u.RigaIcone->size()).united(u.Lbl->geometry());
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", dir.percorso());
    EXPECT_TRUE(f()->grab(riga.adjusted(-4, -4, 4, 4)).save(QDir(cartella).filePath("ricezione-icone.png")));

    QMouseEvent sopra(QEvent::MouseMove, QPointF(4, 4), u.PanelRicezione->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    // The move is sent straight to the panel and handled before sendEvent returns, so the label
    // can be checked at once.
    QApplication::sendEvent(u.PanelRicezione, &sopra);
    EXPECT_FALSE(u.Lbl->isVisible());
}

TEST_F(IconePostazione, ThePopUpAndTheAcknowledgementWindowShowTheCataloguesPicture) {
    frmMsg& msg = o().finestreEventi.Popup();
    msg.MostraPopup(QStringLiteral("Centrale 10"), QStringLiteral("Allarme"), 12);
    EXPECT_EQ(Centro(msg.findChild<QLabel*>("Image1")->pixmap()), QColor(Qt::red));
    msg.hide();

    o().eventi.codaEventi.NuovoEvento(kOra, k, 12, 3, 0);
    // The queued event is worked off by the main tick, so the acknowledgement window is looked up
    // only after some ticks.
    for (int i = 0; i < 3; ++i) o().tickPrincipale.Tick();
    frmAck* ack = o().finestreEventi.finestraAck();
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(Centro(ack->findChild<QLabel*>("Image1")->pixmap()), QColor(Qt::red));
    // The event text names the zone's sensor type as set 2 describes it.
    ASSERT_EQ(o().eventi.listeEventi->NumRighe(), 1);
    const QString testo = o().eventi.listeEventi->GetTestoEventoLista(0, k);
    EXPECT_TRUE(testo.endsWith(" Infrarosso " + Testi::istanza().Testo(211) + "  3 Corridoio")) << testo.toStdString();
    ack->close();
}

TEST_F(IconePostazione, SavingTheGeneralSetRefreshesTheReceptionWindowsIcons) {
    ListaIcone& lista = catalogo().ListaIconeMappa;
    lista[5].FileIcone = QStringLiteral("blu.bmp");
    // This loads the new picture into the catalogue alone; the window must keep its old one until
    // the set is saved.
    catalogo().LoadFileIcona(insiemi::Mappa, lista, 5);
    EXPECT_NE(Centro(f()->Img(5)->pixmap()), QColor(Qt::blue));   // not before the save
    ASSERT_TRUE(catalogo().saveicone(insiemi::Mappa).ok());
    EXPECT_EQ(Centro(f()->Img(5)->pixmap()), QColor(Qt::blue));
    EXPECT_EQ(Centro(f()->Img(2)->pixmap()), QColor(Qt::green));

    // Another set's save leaves the window as it is.
    catalogo().icons.iGenerale[5] = catalogo().icons.Img(5);
    // iGenerale[5] has just been changed in memory, so a refresh on this save would replace the
    // blue and be noticed.
    ASSERT_TRUE(catalogo().saveicone(insiemi::Relay).ok());
    EXPECT_EQ(Centro(f()->Img(5)->pixmap()), QColor(Qt::blue));
}

} // namespace
} // namespace korb
