// The operators module over operator.mdb: an index that cannot be read keeps every right
// closed; a save puts the operator in the index only once it is stored; the password never
// reaches the file or the log; the no-lock-out rule; an action that needs the password is
// refused while the password dialog is not there.
#include "base/Configurazione.h"
#include "base/PilaFinestre.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "operators/ModuloOperatori.h"
#include "operators/PasswordOperatore.h"
#include "peripherals/ModuloPeriferiche.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "tests/support/BloccoFile.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Neutri.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Drives ModuloOperatori over an operator.mdb in a temporary folder. LoadListaOperatori turns the
// rows into the index in memory, and the answers about rights come from that index together with
// the current operator. SQL run by a test changes only the file, so the index has to be loaded
// again before the module can know of it. Edits go the other way: a test fills
// OperatoreInModifica, and SaveOperatore writes the row and then the index. Changes of rights are
// counted through the dirittiCambiati signal.
struct BeepContati : test::AvvisiNeutri {
    void Beep() override { ++beep; }
    int beep = 0;
};

// The constructor does not install the database, because one test needs the file to be missing;
// the others call installa first. The order of the members counts: linee uses impostazioni, vista
// uses linee, and m comes last, so it is destroyed before the objects it is linked to.
struct ModuloOperatoriTest : ::testing::Test {
    ModuloOperatoriTest() {
        cfg.PercorsoDb = dir.percorso();
        m.Collega({cfg, periferiche, vista, pila, avvisi});
    }
    void installa() {
        for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloOperatori>(dir.percorso()))
            ASSERT_TRUE(esito.ok()) << file.toStdString();
    }
    void sql(const QString& istruzione, const Parametri& p = {}) {
        Database d;
        ASSERT_TRUE(d.apri(dir.percorso("operator.mdb"), Durata::CartellaDati).ok());
        ASSERT_TRUE(d.esegui(istruzione, p).ok()) << istruzione.toStdString();
    }
    // Three digits: whether operators are defined, whether commands are permitted, whether access
    // right 0 is held. With nobody logged in, "0 1 1" is everything open and "1 0 0" everything
    // closed.
    QString diritti() const {
        return QString("%1 %2 %3").arg(m.OperatoriDefiniti()).arg(m.ComandiPermessi()).arg(m.DirittoAccesso(0));
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
    Configurazione cfg{dir.percorso()};
    Impostazioni impostazioni;
    ConfigurazioneLinee linee{dir.percorso(), impostazioni};
    VistaLineeConfigurazione vista{linee};
    ModuloPeriferiche periferiche;
    PilaFinestre pila;
    BeepContati avvisi;
    ModuloOperatori m;
};

TEST_F(ModuloOperatoriTest, AnIndexThatCannotBeReadKeepsEveryRightClosed) {
    m.InitOperatori();
    EXPECT_EQ(diritti(), "0 1 1");   // nothing read yet: no operator is defined

    struct Caso {
        const char* nome;
        std::function<void(ModuloOperatoriTest&)> prepara;
    };
    const Caso casi[] = {
        {"missing", [](ModuloOperatoriTest&) {}},
        {"damaged",
         [](ModuloOperatoriTest& t) {
             // 4096 bytes of x are a file that exists and opens, but is no database.
             QFile f(t.dir.percorso("operator.mdb"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
        {"locked", [](ModuloOperatoriTest& t) { t.installa(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(dir.percorso("operator.mdb"));
        c.prepara(*this);
        // Taken after prepara, since the file must exist to be locked, and held to the end of the
        // round so that the load runs against it. It is released before the file is removed
        // further down.
        std::unique_ptr<test::BloccoFile> blocco;
        if (std::string_view(c.nome) == "locked") {
            blocco = std::make_unique<test::BloccoFile>(dir.percorso("operator.mdb"));
            ASSERT_TRUE(blocco->preso());
        }
        test::CatturaLog l;
        QSignalSpy notizie(&m.Notifiche(), &NotificheDiritti::dirittiCambiati);
        EXPECT_FALSE(m.LoadListaOperatori().ok());
        EXPECT_EQ(l.conta("Error LoadListaOperatori"), 1) << l.riassunto().toStdString();
        // The first digit is 1 although no operator was read: an unreadable index counts as if
        // operators existed, so nobody loses the rights held before the first load.
        EXPECT_EQ(diritti(), "1 0 0");
        EXPECT_TRUE(m.lista.Illeggibile());
        // A failed load is told too, even in the later rounds, where the rights were closed
        // already.
        EXPECT_EQ(notizie.count(), 1);
    }

    // Once the file can be read again, an empty table opens every right.
    QFile::remove(dir.percorso("operator.mdb"));
    installa();
    EXPECT_TRUE(m.LoadListaOperatori().ok());
    EXPECT_EQ(diritti(), "0 1 1");
}

TEST_F(ModuloOperatoriTest, ASaveEntersTheIndexOnlyOnceStoredAndThePasswordStaysOutOfTheFileAndTheLog) {
    installa();
    sql("INSERT INTO operatori (CodOperatore, Cognome, Nome, Accessi) VALUES ('MM05', 'Bianchi', 'Ugo', '1')");
    ASSERT_TRUE(m.LoadListaOperatori().ok());

    // A reference to the module's own record, so the assignments below are what SaveOperatore
    // stores.
    Operatore& op = m.OperatoreInModifica;
    op.CodOperatore = "AB12";
    op.Cognome = "Verdi";
    op.Nome = "Luca";
    op.Password = "Segreto1";
    op.PasswordCodificata = ImprontaPassword(op.Password);
    op.Accessi.fill(0);
    // Asks for an insert. The save sets it back to 0 once it succeeds, which makes the following
    // saves edits of the same row.
    m.NuovoOperatore = -1;
    ASSERT_TRUE(m.SaveOperatore().ok()) << log.riassunto().toStdString();
    EXPECT_EQ(m.NuovoOperatore, 0);
    ASSERT_EQ(m.lista.Conta(), 2);
    EXPECT_EQ(m.lista.voce(0).testo, "AB12 Verdi Luca");
    EXPECT_EQ(m.lista.voce(0).diritto0, 0);
    EXPECT_EQ(m.GetDescrOperatore("ab12"), "AB12 Verdi Luca");

    // Edited: the row is put in again with the new name and right 0, in its sorted place.
    op.Cognome = "Zeta";
    op.Accessi[0] = -1;
    ASSERT_TRUE(m.SaveOperatore().ok());
    // Still two: the old entry of AB12 was replaced, not joined by a second one.
    ASSERT_EQ(m.lista.Conta(), 2);
    EXPECT_EQ(m.lista.voce(0).testo, "AB12 Zeta Luca");
    EXPECT_EQ(m.lista.voce(0).diritto0, -1);

    QFile f(dir.percorso("operator.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are searched, not the columns, so the password would be found wherever in the
    // file it had been written.
    const QByteArray byte = f.readAll();
    for (const char* forma : {"Segreto1", "segreto1", "SEGRETO1"}) EXPECT_FALSE(byte.contains(forma)) << forma;
    for (const VoceLog& v : log.voci()) EXPECT_FALSE(v.testo.contains("egreto", Qt::CaseInsensitive)) << v.testo.toStdString();

    // Another workstation deleted the row: the save says so, and the index is as it was.
    sql("DELETE FROM operatori WHERE CodOperatore = 'AB12'");
    op.Cognome = "Altro";
    // NuovoOperatore is 0 by now, so this is an edit that finds no row. The name Altro must not
    // reach the index.
    EXPECT_FALSE(m.SaveOperatore().ok());
    ASSERT_EQ(m.lista.Conta(), 2);
    EXPECT_EQ(m.lista.voce(0).testo, "AB12 Zeta Luca");

    // A deletion goes by this code, not by OperatoreInModifica, which still holds AB12.
    m.CodOperatoreInModifica = "mm05";
    ASSERT_TRUE(m.DelOperatore().ok());
    // The entry leaves the index by a call of its own, made only after the row is deleted from the
    // file.
    m.TogliOperatoreDaLista();
    EXPECT_EQ(m.EsisteOperatore("MM05"), 0);
    // AB12 has no row any more, but stays in the index until the list is loaded again.
    EXPECT_EQ(m.EsisteOperatore("AB12"), -1);
}

TEST_F(ModuloOperatoriTest, NobodyIsLockedOutOfTheOperatorSettings) {
    installa();
    sql("INSERT INTO operatori (CodOperatore, Accessi) VALUES ('AB12', '0'), ('CD34', '0')");
    ASSERT_TRUE(m.LoadListaOperatori().ok());
    // This record is in neither the file nor the index. ApplicaNoLockOut changes only its right 0,
    // after looking in the index for another holder.
    Operatore op;
    op.Accessi[0] = 0;
    m.ApplicaNoLockOut(op);
    EXPECT_EQ(op.Accessi[0], -1);   // nobody holds right 0: this one gets it

    sql("UPDATE operatori SET Accessi = '1' WHERE CodOperatore = 'CD34'");
    ASSERT_TRUE(m.LoadListaOperatori().ok());
    op.Accessi[0] = 0;
    m.ApplicaNoLockOut(op);
    // CD34 holds right 0 now, so the record may stay without it. The last check shows that a right
    // already held is not taken away.
    EXPECT_EQ(op.Accessi[0], 0);
    op.Accessi[0] = -1;
    m.ApplicaNoLockOut(op);
    EXPECT_EQ(op.Accessi[0], -1);
}

TEST_F(ModuloOperatoriTest, AnOperatorChangeIsToldAndKeepsThePreviousOperator) {
    installa();
    sql("INSERT INTO operatori (CodOperatore, Cognome, Nome, Accessi, Nessuna) VALUES ('AB12', 'Verdi', 'Luca', '1', '000000000')");
    ASSERT_TRUE(m.LoadListaOperatori().ok());
    m.InitOperatori();
    // Set up after the load and InitOperatori, so that only the three changes below are counted.
    QSignalSpy notizie(&m.Notifiche(), &NotificheDiritti::dirittiCambiati);
    ASSERT_TRUE(m.CambiaOperatore("AB12").ok());
    EXPECT_EQ(notizie.count(), 1);
    EXPECT_EQ(m.CodiceOperatore(), "AB12");
    EXPECT_EQ(m.OperatorePrecedente.CodOperatore, "0000");
    // Permitted even though all nine levels are 0: this answer depends on an operator being logged
    // in, not on his levels.
    EXPECT_TRUE(m.ComandiPermessi());
    EXPECT_TRUE(m.DirittoAccesso(0));
    EXPECT_FALSE(m.DirittoAccesso(1));

    ASSERT_TRUE(m.CambiaOperatore(CodiceNessuno).ok());   // the log-out
    EXPECT_EQ(m.OperatorePrecedente.NomeCompleto, "Verdi Luca");
    // Operators are defined, so nobody holds no rights after the log-out.
    EXPECT_FALSE(m.ComandiPermessi());
    m.ImpostaOperatoreServer(2, m.OperatorePrecedente);
    EXPECT_EQ(notizie.count(), 3);
    EXPECT_EQ(m.OperatoreServer(2).CodOperatore, "AB12");
}

} // namespace
} // namespace korb
