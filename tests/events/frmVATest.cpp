// The analog-value window offscreen: the place, the time, the marks and numbers on the scale
// of the detector, the verdict and the warning; reports taken one per opening; its button.
#include "base/Schermo.h"
#include "events/finestre/frmVA.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Coda.h"
#include "platform/Testi.h"
#include "tests/events/Banco.h"
#include "ui_frmVA.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

namespace {

// Key 5 of panel 40, of kind 3: slot 2 "Scheda piano terra", its line 1 names zone 5
// "Corridoio", its direct input 3 "Porta ingresso".
struct BancoVA : Banco {
    BancoVA() {
        Testi::istanza().Init(0, dir.percorso());   // the shipped texts, so that the captions are real
        Periferica P = pannello(1, 40, 3);
        P.NumSlot = 7;
        P.Descrizione = QStringLiteral("Museo civico");
        P.Slot[2].Descrizione = QStringLiteral("Scheda piano terra");
        // The list must reach 5 before name 5 can be written; zone 99 of a later test stays
        // without a name.
        P.Slot[2].LineaSlot[1].NomiZone.ridimensiona(5);
        P.Slot[2].LineaSlot[1].NomiZone[5] = QStringLiteral("Corridoio");
        P.Slot[2].LineaSlot[1].MaxZona = QStringLiteral("5");
        P.Slot[2].SensoriDiretti[3].Descrizione = QStringLiteral("Porta ingresso");
        linee.aggiungiLinea(TipoLinea::TLV, 1);
        chiavi.NewKey(3, 1, 0, P);
        // The new key is the last of the table, so the count is its number.
        k = int16_t(chiavi.NumChiavi());
    }
    QByteArray report(const char* zona, const char* valori) {
        return QByteArray::number(k).rightJustified(3, '0') + zona + "09:3015032024" + valori;
    }
    // The window works on this bench's own queue and flag, so the bench must outlive it. Opening
    // takes a report off the queue, so the tests add one first.
    std::unique_ptr<frmVA> apri() { return std::make_unique<frmVA>(frmVA::Collegamenti{valori, chiavi, liste, orologio, aperto}); }

    Coda valori;
    // -1 from the opening of the window until its button sets it back to 0.
    int16_t aperto = 0;
    int16_t k = 0;
};

int Px(int twips, const QWidget& w) { return Schermo::PixelDaTwips(twips, w); }

} // namespace

TEST(frmVA, UnRapportoOtticoSullaSuaScala) {
    BancoVA b;
    b.valori.Aggiungi(b.report("12005", "250341240200"));   // zone 5 of line 1 of slot 2
    auto f = b.apri();
    Ui::frmVA& u = f->ui();
    EXPECT_EQ(b.aperto, -1);
    EXPECT_EQ(b.valori.Conta(), 0);
    EXPECT_EQ(u.Label1->text(), QStringLiteral("09:30 ") + QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat));
    EXPECT_EQ(u.Label2->text(), b.K(b.k).Descrizione + QStringLiteral(" Scheda piano terra"));
    EXPECT_EQ(u.Label3->text(), QStringLiteral("Corridoio"));
    const Testi& t = Testi::istanza();
    // With no texts loaded, the comparisons below would match empty with empty and prove nothing.
    ASSERT_FALSE(t.Testo(597).isEmpty());
    EXPECT_EQ(u.Label4->text(), t.Testo(597));
    EXPECT_EQ(u.Label5->text(), t.Testo(598));
    EXPECT_EQ(u.Label6->text(), t.Testo(599));
    EXPECT_EQ(u.Label7->text(), t.Testo(603));
    EXPECT_EQ(u.Label7->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The window has not been shown yet, so isVisible() would be false for all its children;
    // isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(u.Label8->isHidden());
    EXPECT_FALSE(u.ImageOttico->isHidden());
    EXPECT_TRUE(u.ImageTermico->isHidden());
    // Twips for the values 2500, 2400 and 2000, which the report carries as 250, 240 and 200. The
    // scale is linear, about 1.586 twips a unit: 100 units make 159 (4205 - 4046), 400 make 634
    // (4046 - 3412).
    const std::array<int, 3> x{4205, 4046, 3412};
    QFrame* marche[] = {u.ValoreAnalogico0, u.ValoreAnalogico1, u.ValoreAnalogico2};
    QLabel* numeri[] = {u.LValoreAnalogico0, u.LValoreAnalogico1, u.LValoreAnalogico2};
    const QStringList testi{"2500", "2400", "2000"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(marche[i]->isHidden());
        EXPECT_EQ(marche[i]->geometry().center().x(), Px(x[i], *f));
        // The mark is checked by its centre, the number by its left edge, 360 twips further left.
        EXPECT_EQ(numeri[i]->x(), Px(x[i] - 360, *f));
        EXPECT_EQ(numeri[i]->text(), testi[int(i)]);
    }
    // The picture for the notes.
    f->show();
    const QString cartella = qEnvironmentVariable("KORB_CATTURE", b.dir.percorso());
    EXPECT_TRUE(f->grab().save(QDir(cartella).filePath("frmVA.png")));

    f->VACommand_Click();
    EXPECT_EQ(b.aperto, 0);
    // Proves the button's work only because show() came before: a window never shown counts as
    // hidden too.
    EXPECT_TRUE(f->isHidden());
}

TEST(frmVA, TermicoSoloLaMisuraEIlPostoDiUnIngressoDiretto) {
    struct Caso {
        const char* nome;
        const char* zona;
        const char* valori;
        QString label2, label3;
        // Number of the text expected in Label7; its colour goes with it: 603 red, 601 yellow, 600
        // white.
        int16_t verdetto;
        QColor colore;
    } casi[] = {
        {"thermal 3300, direct input 3 of slot 2", "02003", "330100000000", " Scheda piano terra", "Porta ingresso", 603, Qt::red},
        {"thermal 250, a plain zone: the key alone", "00105", "025100000000", "", "", 601, Qt::yellow},
        {"thermal 3000, a zone a line does not name", "12099", "300100000000", " Scheda piano terra", "", 600, Qt::white},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoVA b;
        b.valori.Aggiungi(b.report(c.zona, c.valori));
        auto f = b.apri();
        Ui::frmVA& u = f->ui();
        EXPECT_EQ(u.Label2->text(), b.K(b.k).Descrizione + c.label2);
        EXPECT_EQ(u.Label3->text(), c.label3);
        EXPECT_EQ(u.Label7->text(), Testi::istanza().Testo(c.verdetto));
        EXPECT_EQ(u.Label7->palette().color(QPalette::WindowText), c.colore);
        EXPECT_TRUE(u.ImageOttico->isHidden());
        EXPECT_FALSE(u.ImageTermico->isHidden());
        EXPECT_FALSE(u.ValoreAnalogico0->isHidden());
        // The expected place is the window's own x[0], so this checks that the mark is put where
        // the window computed it.
        EXPECT_EQ(u.ValoreAnalogico0->geometry().center().x(), Px(f->vista().x[0], *f));
        for (QWidget* w : std::initializer_list<QWidget*>{u.ValoreAnalogico1, u.ValoreAnalogico2, u.LValoreAnalogico1,
                                                          u.LValoreAnalogico2, u.Label5, u.Label6, u.Label8})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
}

// Only the button closes it; each opening takes the next report.
TEST(frmVA, OgniAperturaIlRapportoSeguente) {
    BancoVA b;
    b.valori.Aggiungi(b.report("11105", "250341240200"));
    b.valori.Aggiungi(b.report("11105", "150341060200"));
    auto f = b.apri();
    // A refused close leaves the flag at -1 and the report in place.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(b.aperto, -1);
    EXPECT_EQ(f->report(), b.report("11105", "250341240200"));
    f->VACommand_Click();
    // The new window is built and takes its report before the assignment destroys the old one.
    f = b.apri();
    EXPECT_EQ(f->report(), b.report("11105", "150341060200"));
    // Label8 shows for 150, 060 and 200, while it stayed hidden for 250, 240 and 200 in the first
    // test.
    EXPECT_FALSE(f->ui().Label8->isHidden());
    EXPECT_EQ(b.valori.Conta(), 0);
}
