/*
 * Saves and loads whole panels through DatabasePeriferiche on real files in a temporary folder,
 * then looks at the files behind its back with separate connections. A panel travels from a filled
 * structure into its server's file and its stamp into the file of changes, and the load is
 * compared with the saved panel as it should read back. Several tests first break something (no
 * template, an old table, a refusing trigger, a held file) and check the result, the log entries
 * and what is left on disk. Server files come into being on first use, so a test that writes rows
 * by hand has to ask for the path first.
 */
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Recordset.h"
#include "platform/Testi.h"
#include "tests/peripherals/Pannelli.h"
#include "tests/support/InstallaModulo.h"

#include <QDir>
#include <gtest/gtest.h>

namespace korb {
namespace {

class DatabasePerifericheTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    // The texts must be loaded before a panel is cleared or read: default names are built from
    // them, such as text 132 plus the number for a sector.
    void SetUp() override { Testi::istanza().Init(650, dir.percorso()); }

    // Drops the outcome of the load on purpose: a failed read shows as a panel of defaults and as
    // a log entry, and the tests check those.
    Periferica carica(int16_t ServId, int16_t cod) {
        Periferica P;
        db->LoadPeriferica(ServId, cod, P);
        return P;
    }
    // The expected result of a read that finds nothing. The stamp is set apart because a panel
    // without a stored stamp reads back as TimbroAssente.
    Periferica predefinita(int16_t ServId, int16_t cod, const QString& timbro = TimbroAssente) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        P.UltimaModifica = timbro;
        return P;
    }
    // Uses a connection of its own that ends with the call, so it holds nothing when db opens the
    // file next. A failed ASSERT leaves this helper but not the test that called it.
    void esegui(const QString& file, const QString& sql, const Parametri& p = {}) {
        Database d;
        ASSERT_TRUE(d.apri(percorso(file), Durata::CartellaDati).ok());
        const Esito e = d.esegui(sql, p);
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    // Gives the first column of the first row. It checks with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    int conta(const QString& file, const QString& sql, const Parametri& p = {}) {
        Database d;
        EXPECT_TRUE(d.apri(percorso(file), Durata::CartellaDati).ok());
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(d, sql, p).ok());
        return rs.intero(rs.campi().value(0));
    }
};

TEST_F(DatabasePerifericheTest, ServerFilesAreNamedByTwoDigitsAndOutOfRangeServersUseServerOne) {
    // 1 and 99 are the ends of the range that fits two digits; 0, 100 and -3 lie outside it and
    // share the file of server 1.
    struct Caso { int16_t server; const char* file; } casi[] = {
        {1, "DBKorb01.mdb"}, {7, "DBKorb07.mdb"}, {99, "DBKorb99.mdb"}, {0, "DBKorb01.mdb"}, {100, "DBKorb01.mdb"}, {-3, "DBKorb01.mdb"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(DatabasePeriferiche::NomeFileServer(c.server), QLatin1String(c.file));
        EXPECT_EQ(db->GetPathDBServer(c.server), percorso(QLatin1String(c.file)));
        EXPECT_TRUE(dir.esiste(QLatin1String(c.file)));
    }
}

TEST_F(DatabasePerifericheTest, AMissingServerFileIsACopyOfTheTemplateMadeOnFirstUse) {
    // The row marks the template: a file built empty from the schema would give the default
    // description for panel 5, while a copy gives this one.
    esegui(DatabasePeriferiche::NomeModello, "INSERT INTO Periferiche (codPeriferica, descrizione) VALUES (5, 'dal modello')");
    ASSERT_FALSE(dir.esiste("DBKorb07.mdb"));
    EXPECT_EQ(carica(7, 5).Descrizione, QStringLiteral("dal modello"));
    EXPECT_TRUE(dir.esiste("DBKorb07.mdb"));
    // Only the finished file is left, and the template is as it was.
    EXPECT_EQ(QDir(dir.percorso()).entryList(QDir::Files, QDir::Name),
              (QStringList{"DBKorb07.mdb", DatabasePeriferiche::NomeModello, ModifichePeriferiche::NomeFile}));
    // Panel 6 goes into the copy for server 7, so the template must still count one row, the panel
    // 5 added above.
    Periferica P = test::pannelloPieno(0, 7, 6, impostazioni);
    ASSERT_TRUE(db->SavePeriferica(P).ok());
    EXPECT_EQ(conta(DatabasePeriferiche::NomeModello, "SELECT count(*) FROM Periferiche"), 1);

    // An existing file in other letter case is the server's file.
    QFile::rename(percorso("DBKorb07.mdb"), percorso("dbkorb07.MDB"));
    // If the name were matched by exact case, a fresh copy of the template would appear here and
    // panel 6 would read as defaults.
    EXPECT_EQ(carica(7, 6).Descrizione, P.Descrizione);
    EXPECT_FALSE(dir.esiste("DBKorb07.mdb"));
}

TEST_F(DatabasePerifericheTest, WithoutTheTemplateNothingIsCreatedReadsGiveDefaultsAndSavesFail) {
    QFile::remove(percorso(DatabasePeriferiche::NomeModello));
    test::CatturaLog log;
    const Periferica P = carica(7, 5);
    EXPECT_TRUE(P == predefinita(7, 5)) << test::differenze(P, predefinita(7, 5)).join(", ").toStdString();
    EXPECT_EQ(log.conta("errore LoadPeriferica"), 1);
    const auto r = db->SavePeriferica(test::pannelloPieno(0, 7, 5, impostazioni));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(log.conta("error SavePeriferica"), 1);
    EXPECT_FALSE(dir.esiste("DBKorb07.mdb"));
    // A save that fails on the panel's file must not go on to the other stores: nothing goes out
    // to the remote controls and no stamp row is written.
    EXPECT_TRUE(telecomandi.uscite.isEmpty());
    EXPECT_EQ(conta(ModifichePeriferiche::NomeFile, "SELECT count(*) FROM Periferiche"), 0);
}

TEST_F(DatabasePerifericheTest, NullColumnsKeepTheDefaults) {
    db->GetPathDBServer(1);
    esegui("DBKorb01.mdb", "INSERT INTO Periferiche (codPeriferica) VALUES (9)");
    // A zone numbered 2 with no zone 1 before it and no other values; the expected panel gets the
    // same list by calling NewSensore for number 2.
    esegui("DBKorb01.mdb", "INSERT INTO Sensori (CodPeriferica, Slot, Linea, Modulo, NumSensore) VALUES (9, 0, 0, 0, 2)");
    Periferica atteso = predefinita(1, 9);
    NewSensore(2, atteso);
    test::CatturaLog log;
    const Periferica P = carica(1, 9);
    EXPECT_TRUE(P == atteso) << test::differenze(P, atteso).join(", ").toStdString();
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();

    // Null in one sector's name only.
    Periferica pieno = test::pannelloPieno(1, 1, 10, impostazioni);
    ASSERT_TRUE(db->SavePeriferica(pieno).ok());
    esegui("DBKorb01.mdb", "UPDATE Periferiche SET Settore3 = NULL WHERE codPeriferica = 10");
    atteso = test::comeRiletto(pieno);
    // The null column falls back to the sector's own default, the text with its number, while the
    // other columns of the row keep their saved values.
    atteso.Settore[3].Descrizione = Testi::istanza().Testo(132) + QStringLiteral(" 3");
    const Periferica Q = carica(1, 10);
    EXPECT_TRUE(Q == atteso) << test::differenze(Q, atteso).join(", ").toStdString();
}

TEST_F(DatabasePerifericheTest, AnOldFileGainsTheRelayColumnsOnItsFirstRead) {
    // Builds a file as it was before the relay columns. The first table of the schema must be
    // Periferiche, as the fields are removed by position; remove_if moves the kept ones forward
    // and erase drops the tail.
    Schema vecchio = DatabasePeriferiche::schema();
    auto& campi = vecchio.tabelle[0].campi;
    campi.erase(std::remove_if(campi.begin(), campi.end(), [](const SchemaCampo& c) { return c.nome.startsWith("AbilitaRele"); }),
                campi.end());
    // The file has to exist before the first read of server 2, or that read would copy the
    // template, which has the columns already.
    ASSERT_TRUE(creaDatabase(percorso("DBKorb02.mdb"), vecchio, Durata::CartellaDati).ok());
    esegui("DBKorb02.mdb", "INSERT INTO Periferiche (codPeriferica, descrizione, tipo) VALUES (4, 'vecchia', 0)");
    test::CatturaLog log;
    const Periferica P = carica(2, 4);
    EXPECT_EQ(P.Descrizione, QStringLiteral("vecchia"));
    EXPECT_EQ(P.AbilitaReleCentrale1, 0);
    EXPECT_EQ(P.AbilitaReleCentrale2, 0);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    // The zeros above could also be plain defaults, so the columns are looked up in the file
    // itself.
    Database d;
    ASSERT_TRUE(d.apri(percorso("DBKorb02.mdb"), Durata::CartellaDati).ok());
    EXPECT_TRUE(d.colonne("Periferiche").contains("AbilitaReleCentrale1"));
    EXPECT_TRUE(d.colonne("Periferiche").contains("AbilitaReleCentrale2"));
}

TEST_F(DatabasePerifericheTest, SavingANewPanelAddsItsRowAndSavingItAgainChangesThatRow) {
    Periferica P = test::pannelloPieno(0, 1, 12, impostazioni);
    const auto primo = db->SavePeriferica(P);
    ASSERT_TRUE(primo.ok());
    // aggiunta is -1 when the save added the panel's row and 0 when it changed an existing one.
    EXPECT_EQ(primo.aggiunta, -1);
    P.Descrizione = QStringLiteral("rinominata");
    const auto secondo = db->SavePeriferica(P);
    ASSERT_TRUE(secondo.ok());
    EXPECT_EQ(secondo.aggiunta, 0);
    EXPECT_EQ(conta("DBKorb01.mdb", "SELECT count(*) FROM Periferiche WHERE codPeriferica = 12"), 1);
    EXPECT_EQ(carica(1, 12).Descrizione, QStringLiteral("rinominata"));
    // The stamp row follows the same rule: two saves of panel 12 leave one row for the pair of
    // server and panel.
    EXPECT_EQ(conta(ModifichePeriferiche::NomeFile, "SELECT count(*) FROM Periferiche WHERE ServId = 1 AND codPeriferica = 12"), 1);
}

TEST_F(DatabasePerifericheTest, EveryKindReadsBackAsSavedAndALoadSaveCycleKeepsEveryRow) {
    // Rows the panels do not save must survive too: a slot beyond the kind's slots and the
    // lines of a slot that is no longer of kind 1 (both read back all the same), and a zone
    // row of a slot the panel lacks (ignored).
    db->GetPathDBServer(3);
    // The codes tie these rows to the loop below, which saves kind n as panel 100 + n: 105 is the
    // panel of kind 5, 103 that of kind 3 and 106 that of kind 6.
    esegui("DBKorb03.mdb", "INSERT INTO Slot (codperiferica, numslot, descrizione) VALUES (105, 6, 'vecchia')");
    esegui("DBKorb03.mdb", "INSERT INTO Linee (codperiferica, numslot, numlinea, descrizione, attiva) VALUES (103, 2, 1, 'vecchia', -1)");
    esegui("DBKorb03.mdb", "INSERT INTO Sensori (CodPeriferica, Slot, Linea, Modulo, NumSensore, descrizione) VALUES (106, 4, 0, 0, 2, 'x')");
    QList<Periferica> salvate;
    for (int16_t tipo = 0; tipo <= 6; ++tipo) {
        SCOPED_TRACE(tipo);
        Periferica P = test::pannelloPieno(tipo, 3, int16_t(100 + tipo), impostazioni);
        const auto r = db->SavePeriferica(P);
        ASSERT_TRUE(r.ok()) << r.esito.descrizione.toStdString();
        Periferica atteso = test::comeRiletto(P);
        // The two old rows show up in the loaded panels, so they are added to what is expected.
        // The zone row of panel 106 needs no such line, as the load ignores it.
        if (tipo == 5) atteso.Slot[6].Descrizione = QStringLiteral("vecchia");
        if (tipo == 3) atteso.Slot[2].LineaSlot[1].Descrizione = QStringLiteral("vecchia");
        const Periferica Q = carica(3, P.CodPeriferica);
        EXPECT_TRUE(Q == atteso) << test::differenze(Q, atteso).join(", ").toStdString();
        salvate << Q;
    }
    // Saving what was just loaded must be neutral: a row added, lost or altered by the second
    // round would make the two listings differ.
    const QStringList prima = test::righeFile(percorso("DBKorb03.mdb"));
    for (const auto& Q : salvate) ASSERT_TRUE(db->SavePeriferica(Q).ok());
    EXPECT_EQ(test::righeFile(percorso("DBKorb03.mdb")), prima);

    // The server's list holds the same panels, in the order they were added, with their stamps.
    TabellaUno<Periferica> lista;
    db->LoadPerifericheServer(3, lista);
    ASSERT_EQ(lista.Num(), salvate.size());
    // The list counts from 1 and salvate from 0, so lista[1] is panel 100, the first one saved.
    for (int i = 1; i <= lista.Num(); ++i)
        EXPECT_TRUE(lista[i] == salvate[i - 1]) << i << ": " << test::differenze(lista[i], salvate[i - 1]).join(", ").toStdString();
}

TEST_F(DatabasePerifericheTest, AFailedSaveIsReportedAndLeavesThePreviousPanel) {
    const Periferica vecchia = test::pannelloPieno(3, 1, 40, impostazioni);
    ASSERT_TRUE(db->SavePeriferica(vecchia).ok());
    // The state before the failures, rows and count of remote-control saves, that each case below
    // must find again.
    const QStringList righe = test::righeFile(percorso("DBKorb01.mdb"));
    const int salvataggi = telecomandi.salvataggi;

    // The changes are spread over the panel, a slot, a zone name, a direct zone and a remote
    // control, so a save that stops halfway would leave a trace in some table.
    Periferica nuova = vecchia;
    nuova.Descrizione = QStringLiteral("nuova");
    nuova.UltimaModifica = QStringLiteral("10:0004052024");
    nuova.Slot[1].Descrizione = QStringLiteral("nuova");
    nuova.Slot[1].LineaSlot[1].NomiZone[7] = QStringLiteral("nuova");   // a row the fixture refuses
    nuova.Slot[2].SensoriDiretti[2] = test::sensorePieno(2, QStringLiteral("nuova"));
    nuova.Telecomando[1].Descrizione = QStringLiteral("nuova");

    struct Caso { const char* caso; std::function<void()> guasta, ripara; };
    // Lives outside the cases because the transaction opened by guasta has to stay open during the
    // save, until ripara ends it.
    Database altro;
    Caso casi[] = {
        {"a row is refused halfway",
         [&] { esegui("DBKorb01.mdb", "CREATE TRIGGER rifiuta BEFORE INSERT ON Zone WHEN NEW.numzona = 7 BEGIN SELECT RAISE(ABORT, 'no'); END"); },
         [&] { esegui("DBKorb01.mdb", "DROP TRIGGER rifiuta"); }},
        {"another workstation holds the file",
         [&] {
             ASSERT_TRUE(altro.apri(percorso("DBKorb01.mdb"), Durata::CartellaDati).ok());
             ASSERT_TRUE(altro.iniziaTransazione().ok());
         },
         [&] { altro.annullaTransazione(); altro.chiudi(); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        c.guasta();
        test::CatturaLog log;
        const auto r = db->SavePeriferica(nuova);
        // The obstacle goes before the checks: they read the same file, and a failed check must
        // not leave it held for the next case.
        c.ripara();
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.pannelloSalvato);
        EXPECT_FALSE(r.timbroSalvato);
        EXPECT_EQ(log.conta("error SavePeriferica"), 1) << log.riassunto().toStdString();
        EXPECT_EQ(test::righeFile(percorso("DBKorb01.mdb")), righe);
        EXPECT_EQ(telecomandi.salvataggi, salvataggi);
        const Periferica P = carica(1, 40);
        EXPECT_TRUE(P == test::comeRiletto(vecchia)) << test::differenze(P, test::comeRiletto(vecchia)).join(", ").toStdString();
    }
    // The same panel now goes through, so the failures came from the obstacles and not from its
    // contents.
    ASSERT_TRUE(db->SavePeriferica(nuova).ok());
    EXPECT_EQ(carica(1, 40).Slot[1].LineaSlot[1].NomiZone[7], QStringLiteral("nuova"));
}

// The stamp is written once the panel's own file is committed: when Modifica.mdb refuses it,
// the panel is stored all the same, its old stamp stays, and the result says which is which.
TEST_F(DatabasePerifericheTest, APanelStoredWithoutItsStampIsToldApartFromNothingStored) {
    Periferica vecchia = test::pannelloPieno(0, 1, 40, impostazioni);
    vecchia.UltimaModifica = QStringLiteral("09:0001022024");
    const auto primo = db->SavePeriferica(vecchia);
    ASSERT_TRUE(primo.ok());
    EXPECT_TRUE(primo.pannelloSalvato);
    EXPECT_TRUE(primo.timbroSalvato);

    Periferica nuova = vecchia;
    nuova.Descrizione = QStringLiteral("nuova");
    nuova.UltimaModifica = QStringLiteral("10:0004052024");
    // The first save inserted the stamp row, so the second one updates it; a trigger on UPDATE
    // would not fire without that earlier save.
    esegui(ModifichePeriferiche::NomeFile, "CREATE TRIGGER rifiuta BEFORE UPDATE ON Periferiche BEGIN SELECT RAISE(ABORT, 'no'); END");
    test::CatturaLog log;
    const auto r = db->SavePeriferica(nuova);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.pannelloSalvato);
    EXPECT_FALSE(r.timbroSalvato);
    EXPECT_EQ(r.aggiunta, 0);
    EXPECT_TRUE(r.esito.descrizione.contains("stamp")) << r.esito.descrizione.toStdString();
    // One failure gives two entries: one from writing the stamp and one from the save that reports
    // it.
    EXPECT_EQ(log.conta("error SaveModificaPeriferica"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta("error SavePeriferica"), 1) << log.riassunto().toStdString();
    const Periferica P = carica(1, 40);
    EXPECT_EQ(P.Descrizione, QStringLiteral("nuova"));
    // The load takes the stamp from the file of changes, so the new panel is seen with its old
    // stamp.
    EXPECT_EQ(P.UltimaModifica, QStringLiteral("09:0001022024"));
}

TEST_F(DatabasePerifericheTest, ANewInstallationHoldsTheTemplateAndTheStampsFile) {
    test::CartellaTemporanea nuova;
    // The installer gives one outcome for each file, and the path names the one that failed.
    for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloPeriferiche>(nuova.percorso())) EXPECT_TRUE(esito.ok()) << file.toStdString();
    // A second store on the new folder, apart from the fixture's db, so what the fixture prepared
    // cannot help it.
    DatabasePeriferiche dati(nuova.percorso(), 1, impostazioni, orologio);
    const Periferica P = test::pannelloPieno(5, 1, 1, impostazioni);
    test::CatturaLog log;
    ASSERT_TRUE(dati.SavePeriferica(P).ok());
    Periferica Q;
    dati.LoadPeriferica(1, 1, Q);
    Periferica atteso = test::comeRiletto(P);
    atteso.Telecomando = Q.Telecomando;   // no remote-control service here
    EXPECT_TRUE(Q == atteso) << test::differenze(Q, atteso).join(", ").toStdString();
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

} // namespace
} // namespace korb
