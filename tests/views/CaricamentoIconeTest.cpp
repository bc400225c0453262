/*
 * Tests of how the icon catalogue fills its sets: a case puts rows and picture files into a test
 * bench, calls LoadIcone, and reads back two parallel results, the names in Lista and the live
 * pictures in Vive. The expected built-in pictures come from one table shared by several tests.
 * Rows and files must be in place before the load, which reads them at that call. The log is
 * checked too, because a picture that cannot be loaded is reported there while LoadIcone still
 * succeeds.
 */
#include "BancoIcone.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korb {
namespace {

using test::BancoIcone;
using test::Centro;
using test::Uguali;

// Picture numbers start at 0, so -1 cannot clash with one; the loop over the built-in pictures
// also needs it to be exactly one below 0.
constexpr int Def = -1;   // the picture Default

// The built-in picture of every slot, by set: Img(n), or Default.
const std::vector<std::pair<int16_t, std::vector<int>>> Predefinite = {
    {insiemi::Mappa, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 12, 11}},
    {insiemi::Pannello, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 12, 13}},
    {insiemi::Relay, {15, 16}},
    {insiemi::Sensori, std::vector<int>(21, Def)},
};

QPixmap Integrata(const CatalogoIcone& c, int img) { return img == Def ? c.icons.Default() : c.icons.Img(img); }

struct CaricamentoIcone : ::testing::Test, BancoIcone {};

TEST_F(CaricamentoIcone, AnEmptyTableGivesEachSlotItsBuiltInPictureAndNoDescription) {
    ASSERT_TRUE(catalogo.LoadIcone().ok());
    for (const auto& [insieme, immagini] : Predefinite) {
        const ListaIcone& lista = *catalogo.Lista(insieme);
        // Both sizes are asserted, not just expected: the loop below indexes the live pictures and
        // the table by slot, so a shorter one would be read past its end.
        ASSERT_EQ(lista.size(), int(immagini.size())) << insieme;
        ASSERT_EQ(catalogo.Vive(insieme)->size(), int(immagini.size())) << insieme;
        for (int16_t s = 0; s < lista.size(); ++s) {
            SCOPED_TRACE(QStringLiteral("set %1 slot %2").arg(insieme).arg(s).toStdString());
            EXPECT_TRUE(Uguali((*catalogo.Vive(insieme))[s], Integrata(catalogo, immagini[size_t(s)])));
            EXPECT_EQ(lista[s].FileIcone, "");
            EXPECT_EQ(lista[s].Descrizione, "");
        }
    }
    // The general pictures fill slots 0 to 13; 14 and -1 pin both edges, where a null pixmap comes
    // back.
    for (int16_t n = 0; n <= 13; ++n) EXPECT_TRUE(Uguali(catalogo.iGenerale(n), catalogo.icons.iGenerale[n])) << n;
    EXPECT_TRUE(catalogo.iGenerale(14).isNull());
    EXPECT_TRUE(catalogo.iGenerale(-1).isNull());
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// The built-in pictures are 32 x 32 and tell every state apart.
TEST_F(CaricamentoIcone, TheBuiltInPicturesAreDistinct) {
    QSet<QByteArray> viste;
    // Runs from -1 to NumImg - 1, which is NumImg + 1 pictures. The set keeps one copy of equal
    // bytes, so two pictures alike would make the final count fall short.
    for (int n = Def; n < Icons::NumImg; ++n) {
        const QImage img = Integrata(catalogo, n).toImage();
        ASSERT_EQ(img.size(), QSize(32, 32)) << n;
        viste.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())));
    }
    EXPECT_EQ(viste.size(), Icons::NumImg + 1);
    EXPECT_TRUE(catalogo.icons.Img(Icons::NumImg).isNull());
}

TEST_F(CaricamentoIcone, RowsAndFilesLoadAsTheTableSays) {
    bmp("map/ALLARME.bmp", Qt::red);
    // Three sizes in three colours: green at the centre later proves that the 32 x 32 image was
    // taken, not the first or the largest.
    file("icons/porta.ICO", test::IconaMultipla({test::Tinta({16, 16}, Qt::blue), test::Tinta({32, 32}, Qt::green),
                                                 test::Tinta({48, 48}, Qt::red)}));
    bmp("icons/verde.bmp", Qt::green);   // not ending "ico": looked for in map/
    bmp("map/blu.ico", Qt::blue);        // ending "ico": looked for in icons/
    bmp("icons/mappaico", Qt::yellow);   // "ico" without a dot still means icons/
    file("map/rotto.bmp", "BM this is not a bitmap");
    file("map/piano.wmf", QByteArray::fromHex("d7cdc69a0000000000001027e8030000"));
    const QVariant N;   // Null
    // Blank text and Null both count as no file and log nothing. Slots 14, -1 and 70000 of set 1
    // and 21 of set 2 lie outside their sets and are dropped without a log entry. Set 2 slot 5
    // comes twice and the first row holds, so it ends as "primo" with the built-in picture. A Null
    // slot, as in set 6, is read as 0.
    const struct {
        QVariant tipo, id, file, descrizione;
    } righe[] = {
        {3, 0, "allarme.BMP", "  Allarme sito "},
        {3, 1, "   ", "   "},
        {3, 2, "Porta.ico", "Porta"},
        {3, 3, "verde.bmp", N},
        {3, 4, "blu.ico", N},
        {3, 5, "manca.bmp", "Mancante"},
        {3, 6, "rotto.bmp", N},
        {3, 7, "piano.wmf", N},
        {3, 8, "../map/allarme.BMP", N},
        {3, 9, "sub\\allarme.BMP", N},
        {3, 10, "map/allarme.BMP", N},
        {1, 4, "mappaico", "Giallo"},
        {1, 14, "allarme.BMP", "fuori"},
        {1, -1, "allarme.BMP", "sotto"},
        {1, 70000, "allarme.BMP", "largo"},
        {2, 21, "allarme.BMP", "fuori"},
        {2, 0, "allarme.BMP", N},
        {2, 3, N, "Infrarosso"},
        {2, 5, N, " primo"},
        {2, 5, "allarme.BMP", "secondo"},
        {6, N, "allarme.BMP", "Acceso"},
    };
    for (const auto& r : righe) riga(r.tipo, r.id, r.file, r.descrizione);
    // Taken after the inserts and before the load, to show at the end that loading changes no row.
    // The qualifier is needed because the local array righe hides the bench's method.
    const QStringList prima = BancoIcone::righe();
    ASSERT_TRUE(catalogo.LoadIcone().ok());

    struct Atteso {
        int16_t insieme, slot;
        const char* file;
        const char* descrizione;
        std::optional<QColor> colore;   // the file's picture; otherwise the built-in one
    };
    // Slots 0 and 13 of set 1 and slot 20 of set 2 have no row; they would catch an outside row
    // being clamped to the nearest slot. A file that fails leaves an empty name but not an empty
    // description, as set 3 slot 5 shows.
    const Atteso attesi[] = {
        {3, 0, "allarme.BMP", "Allarme sito", QColor(Qt::red)},
        {3, 1, "", "", {}},
        {3, 2, "Porta.ico", "Porta", QColor(Qt::green)},
        {3, 3, "", "", {}},
        {3, 4, "", "", {}},
        {3, 5, "", "Mancante", {}},
        {3, 6, "", "", {}},
        {3, 7, "", "", {}},
        {3, 8, "", "", {}},
        {3, 9, "", "", {}},
        {3, 10, "", "", {}},
        {1, 4, "mappaico", "Giallo", QColor(Qt::yellow)},
        {1, 13, "", "", {}},
        {1, 0, "", "", {}},
        {2, 0, "allarme.BMP", "", QColor(Qt::red)},
        {2, 3, "", "Infrarosso", {}},
        {2, 5, "", "primo", {}},
        {2, 20, "", "", {}},
        {6, 0, "allarme.BMP", "Acceso", QColor(Qt::red)},
        {6, 1, "", "", {}},
    };
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(QStringLiteral("set %1 slot %2").arg(a.insieme).arg(a.slot).toStdString());
        const Icona& i = (*catalogo.Lista(a.insieme))[a.slot];
        EXPECT_EQ(i.FileIcone, a.file);
        EXPECT_EQ(i.Descrizione, a.descrizione);
        const QPixmap& p = (*catalogo.Vive(a.insieme))[a.slot];
        if (a.colore) {
            EXPECT_EQ(p.size(), QSize(32, 32));
            EXPECT_EQ(Centro(p), *a.colore);
        } else {
            // A set used in attesi must have a line in Predefinite, as the search result is
            // dereferenced straight away.
            const auto& tabella = *std::find_if(Predefinite.begin(), Predefinite.end(),
                                                [&](const auto& t) { return t.first == a.insieme; });
            EXPECT_TRUE(Uguali(p, Integrata(catalogo, tabella.second[size_t(a.slot)])));
        }
    }
    // The event texts name a zone's sensor type by set 2.
    EXPECT_EQ(catalogo.NomeTipoSensore(3), "Infrarosso");
    EXPECT_EQ(catalogo.NomeTipoSensore(21), "");
    EXPECT_EQ(catalogo.NomeTipoSensore(-1), "");

    // One entry per picture that could not be loaded, naming its set, slot and file; the rows
    // keep their names.
    const std::pair<int, const char*> falliti[] = {{3, "verde.bmp"},          {4, "blu.ico"},
                                                   {5, "manca.bmp"},          {6, "rotto.bmp"},
                                                   {7, "piano.wmf"},          {8, "../map/allarme.BMP"},
                                                   {9, "sub\\allarme.BMP"},   {10, "map/allarme.BMP"}};
    // Asserted first because voci() is then indexed up to this count; the entries are expected in
    // row order.
    ASSERT_EQ(log.totale(), int(std::size(falliti))) << log.riassunto().toStdString();
    for (size_t n = 0; n < std::size(falliti); ++n) {
        const QString& testo = log.voci()[n].testo;
        // The comma closes the number, so an entry for slot 30 could not pass for slot 3.
        EXPECT_TRUE(testo.contains(QStringLiteral("set 3 slot %1,").arg(falliti[n].first))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("\"%1\"").arg(falliti[n].second))) << testo.toStdString();
    }
    EXPECT_EQ(BancoIcone::righe(), prima);
}

// A load starts from the built-in pictures: what an earlier load or an operator set goes.
TEST_F(CaricamentoIcone, ALoadForgetsWhatTheSetHeldBefore) {
    bmp("map/rosso.bmp", Qt::red);
    riga(2, 4, "rosso.bmp", "Contatto");
    ASSERT_TRUE(catalogo.LoadIcone().ok());
    // Without a name held after the first load, the empty one after the second would prove
    // nothing.
    ASSERT_EQ(catalogo.NomeTipoSensore(4), "Contatto");
    sql("cfgico.mdb", "DELETE FROM icone");
    ASSERT_TRUE(catalogo.LoadIcone().ok());
    EXPECT_EQ(catalogo.NomeTipoSensore(4), "");
    EXPECT_EQ(catalogo.ListaIconeSensori[4].FileIcone, "");
    EXPECT_TRUE(Uguali(catalogo.icons.iSensori[4], catalogo.icons.Default()));
}

TEST(CaricamentoIconeSenzaDatabase, AMissingOrUnreadableDatabaseGivesTheBuiltInPicturesAndOneLogEntry) {
    for (const bool esiste : {false, true}) {
        SCOPED_TRACE(esiste ? "not a database" : "missing");
        // A new bench for each round, so that neither the file nor the log entry of one reaches
        // the next.
        BancoIcone b;
        QFile::remove(b.dir.percorso(CatalogoIcone::NomeFile));
        if (esiste) b.file(CatalogoIcone::NomeFile, "not a database at all, just text");
        EXPECT_FALSE(b.catalogo.LoadIcone().ok());
        EXPECT_EQ(b.log.totale(), 1) << b.log.riassunto().toStdString();
        // Together with the total of 1, this says that the single entry is the load error and that
        // no slot added its own.
        EXPECT_EQ(b.log.conta("errore LoadIcone"), 1);
        for (const auto& [insieme, immagini] : Predefinite)
            for (int16_t s = 0; s < int16_t(immagini.size()); ++s)
                EXPECT_TRUE(Uguali((*b.catalogo.Vive(insieme))[s], Integrata(b.catalogo, immagini[size_t(s)])));
        EXPECT_EQ(b.dir.esiste(CatalogoIcone::NomeFile), esiste);   // opening never creates it
    }
}

// A settings window's names and descriptions become the set's, each picture loaded from its
// file; one that cannot be loaded is forgotten as a load forgets it.
TEST_F(CaricamentoIcone, TheSettingsWindowsNamesAndDescriptionsBecomeTheSets) {
    class Finestra : public FormIcone {
    public:
        // Slot 1 gives a good name with blanks to trim, slot 2 a file that is not there, and the
        // rest no name, which must not be logged.
        QString FileImgSensore(int16_t i) const override { return i == 1 ? " rosso.bmp " : i == 2 ? "manca.bmp" : ""; }
        QString Descrizione(int16_t i) const override { return QStringLiteral("Tipo %1 ").arg(i); }
    } finestra;
    bmp("map/rosso.bmp", Qt::red);
    catalogo.LoadIcone();
    catalogo.SetIconeDaForm(finestra, catalogo.ListaIconeSensori, insiemi::Sensori);
    EXPECT_EQ(catalogo.ListaIconeSensori[1].FileIcone, "rosso.bmp");
    EXPECT_EQ(Centro(catalogo.icons.iSensori[1]), QColor(Qt::red));
    EXPECT_EQ(catalogo.ListaIconeSensori[2].FileIcone, "");
    EXPECT_TRUE(Uguali(catalogo.icons.iSensori[2], catalogo.icons.Default()));
    EXPECT_EQ(catalogo.NomeTipoSensore(20), "Tipo 20");
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(log.voci()[0].testo.contains("set 2 slot 2,"));
}

TEST_F(CaricamentoIcone, SetIconaCopiesALiveSlotAndLeavesTheImageForASlotOutsideTheSet) {
    catalogo.LoadIcone();
    QLabel immagine;
    catalogo.seticona(immagine, 1, insiemi::Relay);
    EXPECT_TRUE(Uguali(immagine.pixmap(), catalogo.icons.Img(Icons::ImgReleSpento)));
    // One past the relays, below 0, one past the sensors, and an unknown set: if one of these
    // calls touched the label, the comparison after the loop would fail.
    for (const auto& [slot, insieme] : {std::pair<int16_t, int16_t>{2, insiemi::Relay}, {-1, insiemi::Mappa},
                                        {21, insiemi::Sensori}, {0, 4}})
        catalogo.seticona(immagine, slot, insieme);
    EXPECT_TRUE(Uguali(immagine.pixmap(), catalogo.icons.Img(Icons::ImgReleSpento)));
    // The highest slot is the set's size less one, such as 21 - 1 = 20 for set 2; an unknown set
    // gives 0.
    const std::pair<int16_t, int16_t> massimi[] = {{1, 13}, {2, 20}, {3, 13}, {6, 1}, {0, 0}, {4, 0}, {7, 0}, {-1, 0}};
    for (const auto& [insieme, massimo] : massimi) EXPECT_EQ(GetMaxIcona(insieme), massimo) << insieme;
}

} // namespace
} // namespace korb
