// What the panel family adds to the event engine: the zone parameters of its commands, the
// exclusions the lists hold for "include every zone", the zone names its records carry into
// the panel's files, its analog-value reports and how the analog-value window reads them.
#include "events/AzioniComandi.h"
#include "events/NomiValoriFamiglia.h"
#include "events/ValoriAnalogici.h"
#include "lines/SuddivisioneRecord.h"
#include "peripherals/ModifichePeriferiche.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Coda.h"
#include "tests/events/Banco.h"
#include "tests/support/InstallaModulo.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

// Both functions build the zone number a command carries, or give no value when the zone cannot be
// written in that form. In the list cases with line or slot digits in front, the 100 of module 1
// is taken off: 21105 gives 21005 and 1103 gives 1003, while plain 150 stays 150. In the map cases
// the sub-group counts ten thousands and the group thousands, so group 1, sub-group 2, zone 105
// gives 20000 + 1000 + 105 = 21105.
TEST(ParametriFamiglia, DaCodiceZonaEDaMappa) {
    struct Caso {
        const char* nome;
        // The parameter is computed while the table is being built, before a case name is traced;
        // only the comparison in the loop runs under that name. An empty optional means there is
        // no parameter, which is a different answer from 0.
        std::optional<int32_t> parametro, atteso;
    } casi[] = {
        {"IncludiZona: a sensor of a slot line keeps its module digit from the zone within", ParametroIncludiZona(21105, "t"), 21005},
        {"IncludiZona: a plain zone above 100 is module 2", ParametroIncludiZona(150, "t"), 150},
        {"IncludiZona: a plain zone up to 99 is module 1", ParametroIncludiZona(42, "t"), 42},
        {"IncludiZona: a direct input", ParametroIncludiZona(1103, "t"), 1003},
        {"IncludiZona: zone 100 has no two-digit form", ParametroIncludiZona(100, "t"), std::nullopt},
        {"map group 1, sub-group 2, zone 105", ParametroSensoreMappa(1, 2, 105, "t"), 21105},
        {"map group 3, sub-group 1, zone 7", ParametroSensoreMappa(3, 1, 7, "t"), 13007},
        {"map without a group: the zone itself", ParametroSensoreMappa(0, 0, 150, "t"), 150},
        {"map without a group, a zone beyond the panel's", ParametroSensoreMappa(0, 0, 1000, "t"), std::nullopt},
        {"map group 1: zone 100 has no two-digit form", ParametroSensoreMappa(1, 2, 100, "t"), std::nullopt},
        {"map group 12 is no digit", ParametroSensoreMappa(12, 1, 5, "t"), std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.parametro, c.atteso);
    }
}

// Only type 10 rows of the requested key count, so the type 12 row of key 1 and the row of key 4
// drop out. Rows are read from the last one back, which puts 105, added after 7, first. A key
// without exclusions gives an empty vector.
TEST(ParametriFamiglia, LeEsclusioniDiUnaChiaveDallUltimaRiga) {
    Banco b;
    b.eventi.AddEventoInLista(OraBanco, 1, 10, 7, 0);
    b.eventi.AddEventoInLista(OraBanco, 1, 12, 3, 0);
    b.eventi.AddEventoInLista(OraBanco, 4, 10, 9, 0);
    b.eventi.AddEventoInLista(OraBanco, 1, 10, 105, 0);
    EXPECT_EQ(b.eventi.ZoneEscluse(1), (std::vector<int32_t>{105, 7}));
    EXPECT_EQ(b.eventi.ZoneEscluse(2), std::vector<int32_t>{});
}

namespace {

// Panel 40 of server 1, of kind 3, on key 5: slot 3 has 8 named sensors in module 1 of line
// 2 and direct input 5 unnamed; stored in the panel database, listed in both lists.
struct BancoNomi : Banco {
    // The panel is filled in completely before it is saved, listed and given a key, so that the
    // file and both lists start from the same content. The tests rely on that when they compare
    // the three afterwards.
    BancoNomi() {
        for (const auto& [file, e] : InstallaDatabaseDi<ModuloPeriferiche>(dir.percorso())) EXPECT_TRUE(e.ok()) << file.toStdString();
        Periferica P = pannello(1, 40, 3);
        P.NumSlot = 7;
        ModuloLinea& M = P.Slot[3].LineaSlot[2].ModuloLinea[1];
        // The list must be sized before the loop below writes to it. Sensors are numbered from 1,
        // so 8 is the last valid index here, and sensor 12 used by the tests lies beyond it.
        M.Sensori.ridimensiona(8);
        M.NumSensori = 8;
        for (int16_t n = 1; n <= 8; ++n) {
            M.Sensori[n].NTipo = 0;
            M.Sensori[n].Descrizione = QStringLiteral("Sensore %1").arg(n);
        }
        P.Slot[3].SensoriDiretti[5].Descrizione.clear();
        // Direct input 5 starts with no name and type -1. The naming test later expects type 1,
        // which shows that storing a name also sets the type.
        P.Slot[3].SensoriDiretti[5].NTipo = -1;
        EXPECT_TRUE(db.SavePeriferica(P).ok());
        liste.UpdateListaTotalePeriferiche(P, -1);
        linee.aggiungiLinea(TipoLinea::TLV, 1);
        chiavi.NewKey(3, 1, 0, P);
        // NewKey has just added the panel's key at the end, so the key count is also its number.
        // Adding another key before this line would make k point elsewhere.
        k = int16_t(chiavi.NumChiavi());
        serviziListe.annunci = true;
    }
    // Both accessors return references to live entries: this one is found through the key's index,
    // the next by server and panel number. They are separate copies of the same panel, and a new
    // name has to reach both.
    Periferica& inLinea() { return liste.ListaPerOnLine[K(k).IdxPerOnLine]; }
    Periferica& inTotale() { return liste.ListaTotalePeriferiche[liste.GetIdxPeriferica(1, 40)]; }
    // The panel is read from the database at each call, so a check on the result proves what was
    // stored and not merely what memory holds.
    Periferica salvato() {
        Periferica P;
        db.LoadPeriferica(1, 40, P);
        return P;
    }
    // A TLV record of the panel: line, slot, kind letter, zone field, tail.
    static EventoTLV record(char linea, char slot, char lettera, const char* zona, const QByteArray& coda) {
        return DecodificaEventoTLV(QByteArray("R040") + linea + slot + lettera + "001" + zona + coda, false, 1,
                                   QDateTime(QDate(2024, 3, 2), QTime(10, 15)));
    }

    Coda valori;
    // Members are constructed in declaration order, so valori has to stay above nv, whose
    // initializer uses it.
    NomiValoriFamiglia nv{{valori, chiavi, liste, db, serviziListe}};
    int16_t k = 0;
};

} // namespace

// A name for a sensor past the end of the module's list makes the list grow: 8 sensors become 12.
// The name, its type and the time stamp must appear in both lists and in the file, with one
// announcement and nothing logged.
TEST(NomiZoneFamiglia, IlNomeDelPannelloRiempieUnSensoreSenzaNome) {
    BancoNomi b;
    CatturaLog log;
    // Slot 3, line 2, zone field 012: sensor 12 of module 1, whose list holds 8.
    b.nv.NomeZona(b.k, BancoNomi::record('2', '3', 'E', "012", "Rivelatore atrio"));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    for (const Periferica* P : {&b.inLinea(), &b.inTotale()}) {
        const ModuloLinea& M = P->Slot[3].LineaSlot[2].ModuloLinea[1];
        ASSERT_EQ(M.NumSensori, 12);
        EXPECT_EQ(M.Sensori[12].Descrizione, QStringLiteral("Rivelatore atrio"));
        EXPECT_EQ(M.Sensori[12].NTipo, 1);
        // Growing from 8 to 12 also creates sensors 9 to 11. They must stay unnamed, so that a
        // name sent for them later is still accepted.
        EXPECT_TRUE(M.Sensori[10].Descrizione.isEmpty());
        EXPECT_EQ(P->UltimaModifica, QStringLiteral("10:1502032024"));
    }
    const Periferica S = b.salvato();
    EXPECT_EQ(S.Slot[3].LineaSlot[2].ModuloLinea[1].Sensori[12].Descrizione, QStringLiteral("Rivelatore atrio"));
    EXPECT_EQ(S.UltimaModifica, QStringLiteral("10:1502032024"));
    EXPECT_EQ(b.serviziListe.chiamate, QStringList{"annuncio 1-40 10:1502032024"});

    // A direct input of the slot (line 0) is named the same way.
    b.nv.NomeZona(b.k, BancoNomi::record('0', '3', 'E', "005", "Porta retro"));
    EXPECT_EQ(b.salvato().Slot[3].SensoriDiretti[5].Descrizione, QStringLiteral("Porta retro"));
    EXPECT_EQ(b.inLinea().Slot[3].SensoriDiretti[5].NTipo, 1);
}

// A name is taken only for an unnamed sensor or direct input of a slot, with a number in range and
// some text left after cleaning. Each case breaks one of these conditions and must leave the
// lists, the file and the announcements as they were.
TEST(NomiZoneFamiglia, NienteCambiaPerUnNomeCheCEGiaOUnaZonaSemplice) {
    struct Caso {
        const char* nome;
        EventoTLV record;
    } casi[] = {
        {"a second name for a named sensor", BancoNomi::record('2', '3', 'E', "003", "Altro nome")},
        {"a plain zone (slot 0)", BancoNomi::record('0', '0', 'E', "105", "Zona libera")},
        {"sensor 0", BancoNomi::record('2', '3', 'E', "000", "Nessuno")},
        {"a direct input beyond 8", BancoNomi::record('0', '3', 'E', "009", "Nove")},
        {"a tail of blanks and control characters only", BancoNomi::record('2', '3', 'E', "012", " \r\n ")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoNomi b;
        // These are copies by value. Holding the references instead would compare each live entry
        // with itself and could not fail.
        const Periferica prima = b.inLinea(), primaTotale = b.inTotale(), primaFile = b.salvato();
        b.nv.NomeZona(b.k, c.record);
        EXPECT_TRUE(b.inLinea() == prima);
        EXPECT_TRUE(b.inTotale() == primaTotale);
        EXPECT_TRUE(b.salvato() == primaFile);
        EXPECT_TRUE(b.serviziListe.chiamate.isEmpty());
    }
}

// Each control character becomes a blank, then the ends are trimmed: the two in the middle of the
// first name leave two blanks, and the final tab disappears. Replacing characters or cutting to
// MassimoNomeZona is logged once; trimming plain blanks is not. The byte e8 is read as Latin-1.
TEST(NomiZoneFamiglia, UnNomeSporcoOLungoEPulitoTagliatoERegistrato) {
    const QByteArray lungo(80, 'x');
    struct Caso {
        QByteArray coda;
        QString nome;
        bool registrato;
    } casi[] = {
        {"Porta\x01\x7f" "retro\t", "Porta  retro", true},
        {lungo, QString(MassimoNomeZona, QLatin1Char('x')), true},
        {"  Corridoio \xe8 ", QStringLiteral("Corridoio \u00e8"), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.coda.toStdString());
        BancoNomi b;
        CatturaLog log;
        b.nv.NomeZona(b.k, BancoNomi::record('2', '3', 'E', "012", c.coda));
        EXPECT_EQ(b.salvato().Slot[3].LineaSlot[2].ModuloLinea[1].Sensori[12].Descrizione, c.nome);
        EXPECT_EQ(log.totale(), c.registrato ? 1 : 0) << log.riassunto().toStdString();
    }
}

// A name that cannot be stored is not kept: the panel in memory stays as its file says, no
// stamp is made and nothing is announced.
TEST(NomiZoneFamiglia, UnNomeCheNonSiPuoSalvareNonResta) {
    BancoNomi b;
    const Periferica prima = b.inLinea(), primaTotale = b.inTotale();
    // The database and its model file are both removed, so the save has nothing to write to and
    // must fail.
    ASSERT_TRUE(QFile::remove(b.dir.percorso("DBKorb01.mdb")));
    ASSERT_TRUE(QFile::remove(b.dir.percorso(DatabasePeriferiche::NomeModello)));
    CatturaLog log;
    b.nv.NomeZona(b.k, BancoNomi::record('2', '3', 'E', "012", "Rivelatore atrio"));
    EXPECT_TRUE(b.inLinea() == prima);
    EXPECT_TRUE(b.inTotale() == primaTotale);
    EXPECT_TRUE(b.serviziListe.chiamate.isEmpty());
    EXPECT_TRUE(log.riassunto().contains(QStringLiteral("could not be stored; not kept"))) << log.riassunto().toStdString();
}

// A report is the key in three digits, line and slot digits, the zone field, a 13-character time
// and the values as received. For the TTV record, 0930 and 15032001 are taken off the tail and
// become 09:3015032001, leaving 250 as the value.
TEST(ValoriAnalogiciFamiglia, UnRecordVDiventaUnRapporto) {
    BancoNomi b;
    const QDateTime adesso(QDate(2024, 3, 2), QTime(10, 15));
    // TLV: the current time; TTV: the panel's own, with ":" after the hour.
    b.nv.ValoreAnalogico(b.k, DecodificaEventoTLV("R04012V000105360340240200", false, 1, adesso));
    b.nv.ValoreAnalogico(b.k, DecodificaEventoTLV("R04012V000105093015032001250", true, 1, adesso));
    const QByteArray kk = QByteArray::number(b.k).rightJustified(3, '0');
    EXPECT_EQ(b.valori.Pesca(), kk + "12105" + "10:1502032024" + "360340240200");
    EXPECT_EQ(b.valori.Pesca(), kk + "12105" + "09:3015032001" + "250");
    EXPECT_EQ(b.valori.Conta(), 0);
    // A TTV record without its time makes no report whose fields slip.
    CatturaLog log;
    // This TTV record ends right after zone 105. Reporting it would shift the later fields into
    // the place of the time, so it is dropped with one log entry.
    b.nv.ValoreAnalogico(b.k, DecodificaEventoTLV("R04012V000105", true, 1, adesso));
    EXPECT_EQ(b.valori.Conta(), 0);
    EXPECT_EQ(log.totale(), 1);
}

// The three-digit fields count in tens, so 360 means 3600. Verdict 603 with red is expected for
// optical 2500 over thresholds 2400 and 2000, 600 with white for 1500, and 601 with yellow for
// readings out of range such as 250. The threshold warning is independent of the verdict: dynamic
// 600 and 2500 raise it although the verdict stays 600.
TEST(ValoriAnalogiciFamiglia, PosizioniEVerdetti) {
    using C = VistaValoreAnalogico::Colore;
    struct Caso {
        const char* nome;
        QByteArray valori;   // positions 22-33: measured, kind, dynamic, theoretical
        bool ottico;
        // Positions of the measured value, the dynamic threshold and the theoretical one, in that
        // order. The optical scale is not uniform: from 1000 to 2000 it moves 1586 units, from
        // 9990 to 10000 only 5. A thermal sensor has no thresholds to show, so its last two stay
        // 0.
        std::array<int, 3> x;
        int16_t verdetto;
        C colore;
        bool avviso;
    } casi[] = {
        {"optical 3600", "360341100200", true, {5950, 1826, 3412}, 603, C::Rosso, false},
        {"optical 10000 reads 9990 at most", "999341100200", true, {8635, 1826, 3412}, 601, C::Giallo, false},
        {"optical 2500 / 2400 / 2000", "250341240200", true, {4205, 4046, 3412}, 603, C::Rosso, false},
        {"optical below the theoretical threshold", "150341240200", true, {2619, 4046, 3412}, 600, C::Bianco, false},
        {"optical 250 is out of range", "025341240200", true, {636, 4046, 3412}, 601, C::Giallo, false},
        {"optical dynamic threshold 600", "150341060200", true, {2619, 1191, 3412}, 600, C::Bianco, true},
        {"optical dynamic threshold 2500", "150341250200", true, {2619, 4205, 3412}, 600, C::Bianco, true},
        {"thermal 3000", "300340000000", false, {5705, 0, 0}, 600, C::Bianco, false},
        {"thermal 3300", "330340000000", false, {5830, 0, 0}, 603, C::Rosso, false},
        {"thermal 250 is out of range", "025100000000", false, {695, 0, 0}, 601, C::Giallo, false},
        {"a short tail reads its missing fields as 0", "25", false, {695, 0, 0}, 601, C::Giallo, false},
        {"fields read by the number rule: \"2x0\" is 2, \"ab0\" 0", "2x0341ab0200", true, {271, 240, 3412}, 601, C::Giallo, true},
    };
    Banco b;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const VistaValoreAnalogico v =
            LeggiValoreAnalogico("00112105" + OraBanco + c.valori, b.chiavi, b.liste, b.orologio);
        EXPECT_EQ(v.ottico, c.ottico);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.mostrato, (std::array<bool, 3>{true, c.ottico, c.ottico}));
        EXPECT_EQ(v.verdetto, c.verdetto);
        EXPECT_EQ(v.colore, c.colore);
        EXPECT_EQ(v.avvisoSoglia, c.avviso);
    }
    // A three-digit field reaches 9990 at most, so the end of each scale can only be checked by
    // calling the functions directly.
    EXPECT_EQ(PosizioneOttica(10000), 8640);
    EXPECT_EQ(PosizioneTermica(10000), 8640);
}
