/*
 * Checks the total and the on-line panel list that ListePeriferiche keeps in memory, together with
 * the files, service calls and event rows that go with them. A test prepares fake lines and
 * services or saves panels in the fixture's folder, calls liste, then compares the outcome, often
 * as short strings. List positions count from 1, so 0 means not found, and flags are -1 for yes
 * and 0 for no. Every TEST_F starts with a fresh fixture, so nothing carries over between tests.
 */
#include "base/RigaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/peripherals/Pannelli.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Stores the row before returning riesce, so a row the writer refuses can still be inspected in
// righe.
class EventiFinti : public ScrittoreEventi {
public:
    bool RegistraRiga(const RigaEvento& r) override {
        righe.push_back(r);
        return riesce;
    }
    std::vector<RigaEvento> righe;
    bool riesce = true;
};

class ListePerifericheTest : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    // liste is built from the other members, so it has to stay declared after linee, servizi and
    // eventi; *db and orologio belong to the base class, whose constructor has already run.
    ListePerifericheTest() : liste(linee, *db, servizi, &eventi, orologio) {}
    void SetUp() override { Testi::istanza().Init(650, dir.percorso()); }

    Periferica pannello(int16_t ServId, int16_t cod, const QString& nome = {}) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        if (!nome.isEmpty()) P.Descrizione = nome;
        return P;
    }
    // The panels of a server's file.
    void server(int16_t ServId, std::initializer_list<int> codici) {
        // db is bound to server 1, so another server needs its own DatabasePeriferiche on the same
        // folder. ASSERT_TRUE returns from this helper alone: after a failed save the remaining
        // codes are skipped, but the calling test goes on.
        DatabasePeriferiche altro(dir.percorso(), ServId, impostazioni, orologio);
        for (int c : codici) ASSERT_TRUE(altro.SavePeriferica(pannello(ServId, int16_t(c))).ok());
    }
    // Gives "server-panel" in list order, such as 2-12, so a comparison also catches wrong order
    // and duplicates.
    QStringList identita(const TabellaUno<Periferica>& lista) const {
        QStringList out;
        for (const Periferica& P : lista) out << QStringLiteral("%1-%2").arg(P.ServId).arg(P.CodPeriferica);
        return out;
    }

    test::LineeFinte linee;
    test::ServiziListeFinti servizi;
    EventiFinti eventi;
    ListePeriferiche liste;
};

// Servers 3 and 5 come in through remote MON lines, after the own server 1. Server 6 has a file
// too, so its absence is due to Remoto being 0 and not to missing data.
TEST_F(ListePerifericheTest, TheTotalListHoldsTheOwnServerThenEachRemoteMonLinesServer) {
    server(1, {1, 2});
    server(3, {7});
    server(5, {8, 9});
    server(6, {4});
    auto mon = [&](int16_t IdHi, int16_t Remoto) {
        auto& L = linee.aggiungiLinea(TipoLinea::MON, 0);
        L.IdHi = IdHi;
        L.Remoto = Remoto;
    };
    linee.aggiungiLinea(TipoLinea::PAL, 2);
    mon(3, -1);
    mon(1, -1);   // a line to the own server adds nothing
    mon(6, 0);    // nor one that is not remote
    mon(5, -1);
    struct Caso {
        int16_t ruolo;
        QStringList attese;
    } casi[] = {
        {0, {"1-1", "1-2", "3-7", "5-8", "5-9"}},
        {1, {"1-1", "1-2", "3-7", "5-8", "5-9"}},
        {2, {"1-1", "1-2", "3-7", "5-8", "5-9"}},
        {3, {}},
        {4, {}},
    };
    // The same liste is loaded again for each role, which shows that a load replaces the old
    // content: role 1 must give five entries and not ten, and role 3 must empty what role 2 left.
    for (const Caso& c : casi) {
        linee.ruolo = c.ruolo;
        liste.LoadListaTotalePeriferiche();
        EXPECT_EQ(identita(liste.ListaTotalePeriferiche), c.attese) << "role " << c.ruolo;
    }
}

TEST_F(ListePerifericheTest, ATerminalStartsWithBothListsEmpty) {
    server(1, {1, 2});
    linee.ruolo = 4;
    auto& L = linee.aggiungiLinea(TipoLinea::MON, 1);
    L.Remoto = -1;
    L.IdHi = 1;
    L.stazioni[0].CodPeriferica = 1;
    test::ServiziChiaviFinti serviziChiavi;
    TabellaChiavi chiavi(liste, linee, *db, serviziChiavi);
    liste.LoadListaTotalePeriferiche();
    chiavi.LoadSchede();
    EXPECT_EQ(liste.NumTotalePeriferiche(), 0);
    EXPECT_EQ(liste.NumPerOnLine(), 0);
    EXPECT_EQ(chiavi.NumChiavi(), 0);
}

TEST_F(ListePerifericheTest, TotalListLookUpsFindTheFirstEntryOfBothNumbers) {
    // Entries 1 and 2 share panel number 12, so a look-up that ignored the server would fail the
    // second case.
    for (auto [s, c] : {std::pair{1, 12}, {2, 12}, {0, 0}}) liste.ListaTotalePeriferiche.aggiungi(pannello(int16_t(s), int16_t(c)));
    struct Caso {
        int16_t ServId, cod, indice;
    } casi[] = {{1, 12, 1}, {2, 12, 2}, {3, 12, 0}, {2, 13, 0}};
    for (const Caso& c : casi) {
        EXPECT_EQ(liste.GetIdxPeriferica(c.ServId, c.cod), c.indice);
        EXPECT_EQ(liste.EsistePeriferica(c.ServId, c.cod), c.indice ? -1 : 0);
        // P starts as 9-9, which is not listed, so the last check tells a copied record from an
        // untouched one: 2-12 must turn the number into 12, 3-12 must leave 9.
        Periferica P = pannello(9, 9, "intatto");
        EXPECT_EQ(liste.GetPerifericaDaListaTotale(c.ServId, c.cod, P), c.indice ? -1 : 0);
        EXPECT_EQ(P.CodPeriferica, c.indice ? c.cod : 9);
    }

    // Replacing a panel that is not listed appends nothing; appending a listed one doubles
    // it, and the look-ups keep finding the older entry.
    liste.UpdateListaTotalePeriferiche(pannello(3, 12, "nuovo"), 0);
    EXPECT_EQ(identita(liste.ListaTotalePeriferiche), (QStringList{"1-12", "2-12", "0-0"}));
    liste.UpdateListaTotalePeriferiche(pannello(2, 12, "rinominato"), 0);
    EXPECT_EQ(liste.ListaTotalePeriferiche[2].Descrizione, "rinominato");
    liste.UpdateListaTotalePeriferiche(pannello(1, 12, "secondo"), -1);
    EXPECT_EQ(identita(liste.ListaTotalePeriferiche), (QStringList{"1-12", "2-12", "0-0", "1-12"}));
    EXPECT_EQ(liste.GetIdxPeriferica(1, 12), 1);
}

TEST_F(ListePerifericheTest, AnOnLineRecordIsReplacedInPlaceAndNeverDuplicated) {
    // The result is the record's position, new or replaced. The key is server and panel together:
    // 2-7 gets its own position 2, while the second 1-7 goes back to 1.
    EXPECT_EQ(liste.NewPerOnLine(pannello(1, 7, "primo")), 1);
    EXPECT_EQ(liste.NewPerOnLine(pannello(2, 7)), 2);   // same number, another server
    EXPECT_EQ(liste.NewPerOnLine(pannello(1, 8)), 3);
    EXPECT_EQ(liste.NewPerOnLine(pannello(1, 7, "di nuovo")), 1);
    EXPECT_EQ(identita(liste.ListaPerOnLine), (QStringList{"1-7", "2-7", "1-8"}));
    EXPECT_EQ(liste.ListaPerOnLine[1].Descrizione, "di nuovo");
}

TEST_F(ListePerifericheTest, SetLineaPerifericaRecordsTheStationInBothListsOrNoneWhenItDoesNotExist) {
    linee.aggiungiLinea(TipoLinea::PAL, 4);
    liste.ListaTotalePeriferiche.aggiungi(pannello(1, 7));
    liste.ListaTotalePeriferiche.aggiungi(pannello(2, 7));
    liste.NewPerOnLine(pannello(1, 7));
    liste.SetLineaPeriferica(1, 7, 1, 4);
    auto posto = [](const Periferica& P) { return QStringLiteral("%1/%2").arg(P.IdxSeriale).arg(P.IdxSchedino); };
    EXPECT_EQ(posto(liste.ListaTotalePeriferiche[1]), "1/4");
    EXPECT_EQ(posto(liste.ListaTotalePeriferiche[2]), "0/0");
    EXPECT_EQ(posto(liste.ListaPerOnLine[1]), "1/4");
    test::CatturaLog log;
    for (auto [l, s] : {std::pair{1, 5}, {2, 1}, {0, 3}}) {
        liste.SetLineaPeriferica(1, 7, int16_t(l), int16_t(s));
        EXPECT_EQ(posto(liste.ListaPerOnLine[1]), "0/0") << l << "/" << s;
        liste.SetLineaPeriferica(1, 7, 1, 4);
    }
    EXPECT_EQ(log.conta("error SetLineaPeriferica: panel 1-7 bound to station 5 of line 1, which does not exist"), 1)
        << log.riassunto().toStdString();
    liste.SetLineaPeriferica(1, 7, 0, 0);
    EXPECT_EQ(posto(liste.ListaTotalePeriferiche[1]), "0/0");
}

TEST_F(ListePerifericheTest, GetNuovoCodPerifericaLooksAtTheOwnServersPanelsOnly) {
    // Server 1 uses 1, 2 and 4. Number 3 is taken on server 2, which does not count, so 3 is the
    // lowest free one.
    for (auto [s, c] : {std::pair{1, 1}, {1, 2}, {1, 4}, {2, 3}}) liste.ListaTotalePeriferiche.aggiungi(pannello(int16_t(s), int16_t(c)));
    EXPECT_EQ(liste.GetNuovoCodPeriferica(), 3);
    liste.ListaTotalePeriferiche.svuota();
    EXPECT_EQ(liste.GetNuovoCodPeriferica(), 1);
    // Filling downwards puts panel c at entry 1000 - c, so entry 500 is panel 500. With 1 to 999
    // in use the answer is 1, the same as for an empty list: the value alone does not tell a
    // caller that no number is free.
    for (int c = 999; c >= 1; --c) liste.ListaTotalePeriferiche.aggiungi(pannello(1, int16_t(c)));
    EXPECT_EQ(liste.GetNuovoCodPeriferica(), 1);   // all taken
    liste.ListaTotalePeriferiche[500].CodPeriferica = 0;   // entry of panel 500 blanked by a deletion
    EXPECT_EQ(liste.GetNuovoCodPeriferica(), 500);
}

TEST_F(ListePerifericheTest, RegPerifericaAddsANewPanelOnceAndReplacesAnEditedOne) {
    servizi.annunci = true;
    Periferica P = pannello(1, 12, "Banca");
    ASSERT_TRUE(liste.RegPeriferica(P).ok());
    P.Descrizione = "Banca centrale";
    ASSERT_TRUE(liste.RegPeriferica(P).ok());
    // An edited panel has its old row taken out before the new one goes in, so it does not show
    // twice. The announced stamp is the one the record brought; the clock's time would read
    // 09:0503022024.
    EXPECT_EQ(servizi.chiamate, (QStringList{"riga 12 [012 Banca]", "annuncio 1-12 00:0000000000", "togli 12",
                                              "riga 12 [012 Banca centrale]", "annuncio 1-12 00:0000000000"}));
    EXPECT_EQ(identita(liste.ListaTotalePeriferiche), QStringList{"1-12"});
    EXPECT_EQ(liste.ListaTotalePeriferiche[1].Descrizione, "Banca centrale");

    // A panel received from another workstation is stored and announced; the lists stay.
    servizi.chiamate.clear();
    servizi.annunci = false;
    ASSERT_TRUE(liste.AggPeriferica(pannello(1, 13, "Posta")).ok());
    EXPECT_TRUE(servizi.chiamate.isEmpty());
    EXPECT_EQ(liste.NumTotalePeriferiche(), 1);
    Periferica letto;
    db->LoadPeriferica(1, 13, letto);
    EXPECT_EQ(letto.Descrizione, "Posta");
}

TEST_F(ListePerifericheTest, AFailedSaveChangesNoListAndAnnouncesNothing) {
    servizi.annunci = true;
    QFile::remove(percorso(DatabasePeriferiche::NomeModello));   // no server file can be made
    test::CatturaLog log;
    // Server 7 has no file yet, so saving its panel needs the model just removed. The save comes
    // first in both calls, and its failure must stop the list change and the announcement.
    EXPECT_FALSE(liste.RegPeriferica(pannello(7, 12)).ok());
    EXPECT_FALSE(liste.AggPeriferica(pannello(7, 12)).ok());
    EXPECT_TRUE(servizi.chiamate.isEmpty());
    EXPECT_EQ(liste.NumTotalePeriferiche(), 0);
    EXPECT_EQ(log.conta("error RegPeriferica"), 1);
    EXPECT_EQ(log.conta("error AggPeriferica"), 1);
}

// When the panel's file took the panel but Modifica.mdb refused its stamp, the total list
// holds what a load of the files gives: the new panel with the stamp that stayed (none for a
// new panel). The row and the announcement follow, and the failure is still reported.
TEST_F(ListePerifericheTest, APanelStoredWithoutItsStampIsInTheListsAsTheFilesHoldIt) {
    servizi.annunci = true;
    Periferica P = pannello(1, 12, "Banca");
    P.UltimaModifica = "09:0001022024";
    ASSERT_TRUE(liste.RegPeriferica(P).ok());
    {
        Database m;
        ASSERT_TRUE(m.apri(percorso(ModifichePeriferiche::NomeFile), Durata::CartellaDati).ok());
        // The edited panel updates its stamp row and the new one inserts it, so both statements
        // are blocked. The triggers live in the database file and so act on other connections too;
        // ABORT undoes the refused statement and leaves panel 12's earlier stamp in place.
        for (const char* quando : {"UPDATE", "INSERT"})
            ASSERT_TRUE(m.esegui(QStringLiteral("CREATE TRIGGER rifiuta%1 BEFORE %1 ON Periferiche BEGIN SELECT RAISE(ABORT, 'no'); END")
                                     .arg(QLatin1String(quando)))
                            .ok());
    }
    servizi.chiamate.clear();
    test::CatturaLog log;
    P.Descrizione = "Banca centrale";
    P.UltimaModifica = "10:0004052024";
    const SalvataggioPeriferica modificata = liste.RegPeriferica(P);
    Periferica Q = pannello(1, 13, "Posta");
    Q.UltimaModifica = "10:0104052024";
    const SalvataggioPeriferica aggiunta = liste.RegPeriferica(Q);
    for (const SalvataggioPeriferica& r : {modificata, aggiunta}) {
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.pannelloSalvato);
        EXPECT_FALSE(r.timbroSalvato);
    }
    EXPECT_EQ(log.conta("error RegPeriferica"), 2) << log.riassunto().toStdString();
    // P carried 10:00 of 4 May, but the announcement must give the stamp still on file, 09:00 of 1
    // February.
    EXPECT_EQ(servizi.chiamate, (QStringList{"togli 12", "riga 12 [012 Banca centrale]", "annuncio 1-12 09:0001022024",
                                              "riga 13 [013 Posta]", "annuncio 1-13 " + TimbroAssente}));

    TabellaUno<Periferica> dalFile;
    db->LoadPerifericheServer(1, dalFile);
    ASSERT_EQ(identita(dalFile), (QStringList{"1-12", "1-13"}));
    ASSERT_EQ(identita(liste.ListaTotalePeriferiche), identita(dalFile));
    EXPECT_EQ(dalFile[1].Descrizione, "Banca centrale");
    EXPECT_EQ(dalFile[1].UltimaModifica, "09:0001022024");
    EXPECT_EQ(dalFile[2].UltimaModifica, TimbroAssente);
    for (int i = 1; i <= 2; ++i) {
        // comeRiletto evens out the map position that the panel and its sector 1 share once
        // stored; without it the whole-record comparison would fail on those fields.
        Periferica atteso = test::comeRiletto(liste.ListaTotalePeriferiche[i]);
        atteso.Settore[0] = dalFile[i].Settore[0];   // the panel itself, in memory only
        EXPECT_TRUE(atteso == dalFile[i]) << i << ": " << test::differenze(atteso, dalFile[i]).join(", ").toStdString();
    }
}

TEST_F(ListePerifericheTest, RegEvModificaAppendsTheProgrammingChangedEvent) {
    servizi.diritti.codice = "0042";
    orologio.imposta(QDateTime(QDate(2024, 2, 3), QTime(9, 5, 41)));
    EXPECT_TRUE(liste.RegEvModifica(2, 12));
    ASSERT_EQ(eventi.righe.size(), 1u);
    // r points into eventi.righe, and the second RegEvModifica below may move that vector's
    // storage, so r must not be read after it.
    const RigaEvento& r = eventi.righe[0];
    EXPECT_EQ(r.CodPeriferica, 12);
    EXPECT_EQ(r.ServId, 2);
    EXPECT_EQ(r.NumSettore, 0);
    EXPECT_EQ(r.TipoEvento, 31);
    EXPECT_EQ(r.NumZona, 0);
    EXPECT_EQ(r.oraEvento, "09:05");
    EXPECT_EQ(r.dataEvento, QDate(2024, 2, 3));
    EXPECT_EQ(r.stato, 1);
    EXPECT_EQ(r.EvAck, 0);
    EXPECT_EQ(r.OperatoreEvento, "0042");
    EXPECT_FALSE(r.Jolly.has_value());
    eventi.riesce = false;   // kept by the writer for a later retry
    EXPECT_FALSE(liste.RegEvModifica(2, 12));
}

} // namespace
} // namespace korb
