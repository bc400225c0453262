#include "archive/DatabaseEventi.h"
#include "base/RigheStampa.h"
#include "app/Installazione.h"

#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

RigaEvento Riga(int16_t tipo, int16_t zona) {
    RigaEvento r;
    r.CodPeriferica = 12;
    r.ServId = 1;
    r.NumSettore = 2;
    r.TipoEvento = tipo;
    r.NumZona = zona;
    r.oraEvento = "09:05";
    r.dataEvento = QDate(2024, 2, 3);
    r.OperatoreEvento = "0007";
    return r;
}

class EventiProva : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [file, esito] : InstallaDatabase(dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
    }
    // The rows of ekorb.mdb as "type/zone" texts, in table order.
    std::vector<std::string> righe() {
        Database db;
        EXPECT_TRUE(db.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM eventi ORDER BY rowid").ok());
        std::vector<std::string> r;
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back(QStringLiteral("%1/%2").arg(rs.intero("TipoEvento")).arg(rs.intero("NumZona")).toStdString());
        return r;
    }
    // A second workstation holding the write lock.
    void blocca() {
        ASSERT_TRUE(altro.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(altro.iniziaTransazione().ok());
        ASSERT_TRUE(altro.esegui("INSERT INTO eventi (TipoEvento, NumZona) VALUES (99, 0)").ok());
    }
    void sblocca() { altro.annullaTransazione(); altro.chiudi(); }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Database altro;
};

TEST_F(EventiProva, ARowIsStoredWithEveryField) {
    DatabaseEventi ev(dir.percorso(), 1);
    ASSERT_TRUE(ev.InitDbEventi().ok());
    RigaEvento r = Riga(12, 345);
    r.Jolly = 102;
    ASSERT_TRUE(ev.RegistraRiga(r));
    ev.ChiudiDbEventi();

    Database db;
    ASSERT_TRUE(db.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
    Recordset rs;
    ASSERT_TRUE(rs.apriSnapshot(db, "SELECT * FROM eventi").ok());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.intero("CodPeriferica"), 12);
    EXPECT_EQ(rs.intero("ServId"), 1);
    EXPECT_EQ(rs.intero("NumSettore"), 2);
    EXPECT_EQ(rs.intero("TipoEvento"), 12);
    EXPECT_EQ(rs.intero("NumZona"), 345);
    EXPECT_EQ(rs.testo("oraEvento"), "09:05");
    EXPECT_EQ(rs.data("dataEvento"), QDate(2024, 2, 3));
    EXPECT_EQ(rs.intero("stato"), 1);
    EXPECT_EQ(rs.intero("EvAck"), 0);
    EXPECT_EQ(rs.testo("OperatoreEvento"), "0007");
    EXPECT_EQ(rs.intero("Jolly", -5), 102);
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

TEST_F(EventiProva, StartOpensByRoleAndNeverCreatesTheFile) {
    QFile::remove(dir.percorso("ekorb.mdb"));
    for (int16_t ruolo : {0, 1, 4}) {
        DatabaseEventi ev(dir.percorso(), ruolo);
        EXPECT_FALSE(ev.InitDbEventi().ok()) << ruolo;
    }
    for (int16_t ruolo : {2, 3}) {
        DatabaseEventi ev(dir.percorso(), ruolo);
        EXPECT_TRUE(ev.InitDbEventi().ok()) << ruolo;
        EXPECT_FALSE(ev.aperto());
        EXPECT_FALSE(ev.RegistraRiga(Riga(12, 1)));   // kept, not dropped
        EXPECT_EQ(ev.righeInAttesa(), 1);
    }
    EXPECT_FALSE(dir.esiste("ekorb.mdb"));
}

TEST_F(EventiProva, AFileLockedByAnotherProgramIsRefusedAtOpening) {
    blocca();
    DatabaseEventi ev(dir.percorso(), 0);
    EXPECT_EQ(ev.InitDbEventi().numero, codici::RecordBloccato);
    EXPECT_FALSE(ev.aperto());
    sblocca();
    EXPECT_TRUE(ev.InitDbEventi().ok());
}

TEST_F(EventiProva, RowsThatCannotBeStoredWaitInOrderAndNoneIsLost) {
    DatabaseEventi ev(dir.percorso(), 0);
    ev.impostaAttesa([](int) {});
    ASSERT_TRUE(ev.InitDbEventi().ok());
    ASSERT_TRUE(ev.RegistraRiga(Riga(12, 1)));
    blocca();
    EXPECT_FALSE(ev.RegistraRiga(Riga(12, 2)));
    EXPECT_FALSE(ev.RegistraRiga(Riga(13, 3)));
    EXPECT_FALSE(ev.RiprovaRighe());
    EXPECT_EQ(ev.righeInAttesa(), 2);
    sblocca();
    EXPECT_TRUE(ev.RegistraRiga(Riga(14, 4)));   // the waiting rows go first
    EXPECT_TRUE(ev.RiprovaRighe());
    EXPECT_EQ(righe(), (std::vector<std::string>{"12/1", "12/2", "13/3", "14/4"}));
    EXPECT_EQ(log.conta("righe in attesa eventi"), 1) << log.riassunto().toStdString();
}

TEST_F(EventiProva, SlaveRolesLeaveTheFileFreeBetweenWritesAndReopeningReplaces) {
    DatabaseEventi slave(dir.percorso(), 2);
    ASSERT_TRUE(slave.InitDbEventi().ok());
    ASSERT_TRUE(slave.RegistraRiga(Riga(38, 0)));
    EXPECT_FALSE(slave.aperto());
    Database altro2;
    ASSERT_TRUE(altro2.apri(dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
    EXPECT_TRUE(altro2.esegui("BEGIN EXCLUSIVE").ok());   // nobody else holds the file
    altro2.esegui("ROLLBACK");
    altro2.chiudi();

    DatabaseEventi server(dir.percorso(), 1);
    ASSERT_TRUE(server.InitDbEventi().ok());
    server.ChiudiDbEventi();                    // as an archive job does
    EXPECT_TRUE(server.RegistraRiga(Riga(12, 5)));
    EXPECT_TRUE(server.ApriDbEventi().ok());    // opening again replaces the open one
    EXPECT_TRUE(server.RegistraRiga(Riga(12, 6)));
    EXPECT_EQ(righe(), (std::vector<std::string>{"38/0", "12/5", "12/6"}));
}

TEST(RigheStampa, ColumnsSeparatorsAndGauge) {
    EXPECT_EQ(FormattaColonna("abc", 5), "abc  ");
    EXPECT_EQ(FormattaColonna("abcdef", 3), "abc");
    EXPECT_EQ(FormattaColonna("abc", 0), "");
    EXPECT_EQ(FormattaColonna("abc", -2), "");
    QString r = "x";
    AddSeparatore(r, false, ';');
    AddSeparatore(r, true, ';');
    EXPECT_EQ(r, "x ;");
    Avanzamento a;
    a.AvanzaStato(90);
    a.AvanzaStato(25);
    EXPECT_EQ(a.valore(), 100);
}

} // namespace
} // namespace korb
