/*
 * Checks how the map model resolves a key, slot, line, module, zone and place against the panel
 * layout of BancoMappe, and how the result becomes the map shown. The look-ups only return a file,
 * a position or an icon type, while the setters write into the shared MappaCorrente.
 * SetSensoreCliccato reads a zone number by the key, slot and line already stored there, so
 * SetMappaCorrente has to run first. The last test goes through viste, which fills the map list
 * and hands a chosen entry on.
 */
#include "tests/views/BancoMappe.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

struct ModelloMappaTest : ::testing::Test, test::BancoMappe {};

TEST_F(ModelloMappaTest, ZoneLookUpsFollowThePanelLayout) {
    // A zone that cannot be found answers an empty file, position 100, 100 and type 1, while a
    // free zone answers type -1. Zones that have a map can answer 1 as well, as z120.bmp does, so
    // type 1 alone does not tell that a zone is absent.
    struct Caso {
        const char* nome;
        int16_t k, g, sg, m, z, n;
        const char* file;
        float left, top;
        int16_t tipo;
    } casi[] = {
        {"plain zone, place 1", 1, 0, 0, 0, 1, 1, "a.bmp", 200, 300, 3},
        {"plain zone, place 2", 1, 0, 0, 0, 1, 2, "b.bmp", 100, 100, 3},
        {"place never set", 1, 0, 0, 0, 3, 1, "", 100, 100, 2},
        {"place outside 1..4", 1, 0, 0, 0, 1, 5, "", 100, 100, 3},
        {"free zone", 1, 0, 0, 0, 2, 1, "", 100, 100, -1},
        {"zone past the panel's zones", 1, 0, 0, 0, 143, 1, "", 100, 100, 1},
        {"auxiliary input shown as a zone", 1, 0, 0, 0, 141, 1, "aux1.bmp", 100, 100, 1},
        {"auxiliary input not shown as a zone", 1, 0, 0, 0, 142, 1, "", 100, 100, 1},
        {"zone 120 on kind 0", 1, 0, 0, 0, 120, 1, "", 100, 100, 1},
        {"zone 120 on kind 2", 2, 0, 0, 0, 120, 1, "z120.bmp", 100, 100, 1},
        {"sector key, zone of another sector", 2, 0, 0, 0, 2, 1, "", 100, 100, 1},
        {"sector key, zone of its sector", 3, 0, 0, 0, 2, 1, "s2.bmp", 100, 100, 1},
        {"direct line", 4, 1, 0, 0, 3, 1, "d.bmp", 100, 100, 4},
        {"direct line past 8", 4, 1, 0, 0, 9, 1, "", 100, 100, 1},
        {"slot line, module 1", 4, 2, 1, 1, 5, 1, "m1.bmp", 100, 100, 1},
        {"slot line, module 2", 4, 2, 1, 2, 5, 1, "m2.bmp", 100, 100, 7},
        {"slot line, the zone is read modulo 100", 4, 2, 1, 2, 105, 1, "m2.bmp", 100, 100, 7},
        {"slot line, free device", 4, 2, 1, 2, 4, 1, "", 100, 100, -1},
        {"slot line, device past the module's", 4, 2, 1, 2, 6, 1, "", 100, 100, 1},
        {"slot outside the panel's", 4, 9, 1, 1, 5, 1, "", 100, 100, 1},
        {"key without a panel", 99, 0, 0, 0, 1, 1, "", 100, 100, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const ModelloMappa& m = mappa();
        EXPECT_EQ(m.GetMappaZona(c.k, c.g, c.sg, c.m, c.z, c.n), QString::fromLatin1(c.file));
        // Starting from 0 makes a look-up that left them untouched fail, since no case expects 0.
        float left = 0, top = 0;
        m.GetPosizioneZona(c.k, c.g, c.sg, c.m, c.z, c.n, left, top);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        // The type takes no place: zone 1 of key 1 answers 3 for places 1, 2 and even 5.
        EXPECT_EQ(m.GetTipoIconaZona(c.k, c.g, c.sg, c.m, c.z), c.tipo);
    }
}

TEST_F(ModelloMappaTest, AStoredPathIsNoMapLoggedOncePerName) {
    test::CatturaLog log;
    EXPECT_EQ(mappa().GetMappaZona(1, 0, 0, 0, 5, 1), QString());
    EXPECT_EQ(mappa().GetMappaZona(1, 0, 0, 0, 5, 1), QString());
    EXPECT_EQ(log.conta(QStringLiteral("error GetMappaZona : ..\\x.bmp")), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
}

TEST_F(ModelloMappaTest, SetMappaDaPerifericaTakesTheFirstMapThenTheZonesPlaceOne) {
    // On key 1, code 4 gives that zone's own c.bmp, while code 3 falls back to a.bmp, the key's
    // first map, because zone 3 has none. The title is the key's description except on the slot
    // line, which has its own, Linee.
    struct Caso {
        const char* nome;
        int16_t k;
        int32_t codice;
        const char* file;
        int16_t gruppo, sottoGruppo;
        QString titolo;
    } casi[] = {
        {"a panel without a map", 5, 1, "", 0, 0, chiavi.chiave(5)->Descrizione},
        {"zone 0 keeps the first map, free zones skipped", 1, 0, "a.bmp", 0, 0, chiavi.chiave(1)->Descrizione},
        {"a zone with a map", 1, 4, "c.bmp", 0, 0, chiavi.chiave(1)->Descrizione},
        {"a zone without a map keeps the first", 1, 3, "a.bmp", 0, 0, chiavi.chiave(1)->Descrizione},
        {"sector key: its own sector's first map", 3, 0, "s2.bmp", 0, 0, chiavi.chiave(3)->Descrizione},
        {"modular, zone 0: the first slot's map", 4, 0, "d.bmp", 1, 0, chiavi.chiave(4)->Descrizione},
        // Line 1, slot 2, module 2, device 5.
        {"modular, a device of a slot line", 4, 12105, "m2.bmp", 2, 1, QStringLiteral("Linee")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        DatiMappa& M = mappa().MappaCorrente;
        // These differ from the expected 0 and -1, so the checks at the end prove that the call
        // resets both.
        M.Priorita = 5;
        M.Sensore.NTipo = 9;
        mappa().SetMappaDaPeriferica(c.k, c.codice);
        EXPECT_EQ(M.Chiave, c.k);
        EXPECT_EQ(M.File, QString::fromLatin1(c.file));
        EXPECT_EQ(M.Gruppo, c.gruppo);
        EXPECT_EQ(M.SottoGruppo, c.sottoGruppo);
        EXPECT_EQ(M.Titolo, c.titolo);
        EXPECT_EQ(M.Periferica, chiavi.chiave(c.k)->IdxPerOnLine);
        EXPECT_EQ(M.Priorita, 0);
        EXPECT_EQ(M.Sensore.NTipo, -1);
    }
}

TEST_F(ModelloMappaTest, SetMappaCorrenteKeepsThePriorityAndLogsAKeyItCannotRead) {
    DatiMappa& M = mappa().MappaCorrente;
    M.Priorita = 4;
    mappa().SetMappaCorrente(4, 2, 1, QStringLiteral("m1.bmp"));
    EXPECT_EQ(M.Titolo, QStringLiteral("Linee"));
    EXPECT_EQ(M.Periferica, chiavi.chiave(4)->IdxPerOnLine);
    // Unlike SetMappaDaPeriferica this leaves the priority alone, so a caller that wants 0 has to
    // set it.
    EXPECT_EQ(M.Priorita, 4);

    test::CatturaLog log;
    // The key and file are stored even though key 77 cannot be read; only what comes from the key
    // falls back, to an empty title and -1.
    mappa().SetMappaCorrente(77, 0, 0, QStringLiteral("f.bmp"));
    EXPECT_EQ(M.Chiave, 77);
    EXPECT_EQ(M.File, QStringLiteral("f.bmp"));
    EXPECT_EQ(M.Titolo, QString());
    EXPECT_EQ(M.Periferica, -1);
    EXPECT_EQ(log.conta(QStringLiteral("error SetMappaCorrente :f.bmp")), 1) << log.riassunto().toStdString();
}

TEST_F(ModelloMappaTest, TheClickedZoneIsCopiedByTheMapsNumbering) {
    // On a slot line the zone number is the module less one, times 100, plus the device: 5 is
    // device 5 of module 1, 105 is device 5 of module 2, and 100 leaves device 0, so the copy gets
    // the defaults.
    struct Caso {
        const char* nome;
        int16_t k, g, sg, zona;
        int16_t tipo;   // NTipo of the copy, -1 for the defaults
        QString mappa1;
    } casi[] = {
        {"plain zone", 1, 0, 0, 1, 3, QStringLiteral("a.bmp")},
        {"plain zone past the panel's", 1, 0, 0, 200, -1, QString()},
        {"direct line", 4, 1, 0, 3, 4, QStringLiteral("d.bmp")},
        {"direct line past 8", 4, 1, 0, 9, -1, QString()},
        {"slot line, module 1", 4, 2, 1, 5, 1, QStringLiteral("m1.bmp")},
        {"slot line, 105 is device 5 of module 2", 4, 2, 1, 105, 7, QStringLiteral("m2.bmp")},
        {"slot line, 100 is no device", 4, 2, 1, 100, -1, QString()},
        {"a map without a panel", 99, 0, 0, 1, -1, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        mappa().SetMappaCorrente(c.k, c.g, c.sg, QStringLiteral("x.bmp"));
        mappa().MappaCorrente.Sensore.NTipo = 9;
        mappa().SetSensoreCliccato(c.zona);
        EXPECT_EQ(mappa().MappaCorrente.Sensore.NTipo, c.tipo);
        EXPECT_EQ(mappa().MappaCorrente.Sensore.Mappe[1].Mappa, c.mappa1);
    }
}

TEST_F(ModelloMappaTest, AMapListEntryBecomesTheMapShownOrOpensItsServersMap) {
    ruolo = 1;
    finestre.disponibili = {int(FinestraRicezione::Mappa)};
    viste.UpdateListaMappe();
    ASSERT_GE(viste.mappe.NumMappe(), 2);
    const VoceMappa server = viste.mappe.voce(1);
    EXPECT_EQ(server.File, QStringLiteral("Main01.bmp"));
    // Only the entries whose window is there can be chosen.
    EXPECT_FALSE(viste.modelloMappe.flags(viste.modelloMappe.index(0)) & Qt::ItemIsEnabled);
    // Model rows start at 0 and list entries at 1, so row 1 here is the entry that
    // ApriMappaDaLista calls 2.
    EXPECT_TRUE(viste.modelloMappe.flags(viste.modelloMappe.index(1)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(viste.VistaDisponibile(FinestraRicezione::ListaMappe));

    viste.ApriMappaDaLista(1);
    EXPECT_EQ(finestre.chiamate, QStringList{QStringLiteral("mappa server 1")});

    finestre.chiamate.clear();
    const VoceMappa v = viste.mappe.voce(2);
    // A map opened from the list starts at priority 0, so the 3 left here must not survive and
    // hold back events of a lower level.
    mappa().MappaCorrente.Priorita = 3;
    viste.ApriMappaDaLista(2);
    const DatiMappa& M = mappa().MappaCorrente;
    EXPECT_EQ(M.Chiave, v.Chiave);
    EXPECT_EQ(M.File, v.File);
    EXPECT_EQ(M.Priorita, 0);
    EXPECT_EQ(finestre.chiamate, QStringList{QStringLiteral("mostra mappa")});

    // With the window open the new map is drawn at once.
    finestre.chiamate.clear();
    giro().CaricaMappa();
    viste.ApriMappaDaLista(3);
    // The lists are compared in order: the redraw has to come before the window is shown.
    EXPECT_EQ(finestre.chiamate, (QStringList{QStringLiteral("ridisegna"), QStringLiteral("mostra mappa")}));

    // No entry chosen, or one that is not there: nothing.
    finestre.chiamate.clear();
    viste.ApriMappaDaLista(-1);
    viste.ApriMappaDaLista(0);
    // Entries run from 1 to NumMappe(), so 0 and NumMappe() + 1 are the nearest values outside the
    // range.
    viste.ApriMappaDaLista(int16_t(viste.mappe.NumMappe() + 1));
    EXPECT_TRUE(finestre.chiamate.isEmpty());
}

} // namespace
} // namespace korb
