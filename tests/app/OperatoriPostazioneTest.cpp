// The operators' rights in a workstation started as the program starts it, with operator.mdb
// written by the test: an operator change closes what was lost in an open command window,
// the remote-control right goes by the key of the top window, and the set-up tool gives the
// stored form of a password.
#include "app/Postazione.h"
#include "app/frmbase.h"
#include "events/ModelloComandi.h"
#include "events/Ricezione.h"
#include "operators/PasswordOperatore.h"
#include "operators/TabelleDiritti.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/Supporto.h"
#include "ui_frmbase.h"

#include <QAction>
#include <QProcess>
#include <gtest/gtest.h>

namespace korb {
namespace {

class OperatoriPostazione : public ::testing::Test {
protected:
    // Panels 12 and 13 on boards 3 and 4 of receiver-bus line 7 (its port does not open).
    void SetUp() override {
        test::ConfigurazioneProva c;
        c.ricevitori = {{7, dir.percorso("nessuna"), {{3, {12, 0, 0, "Banca centrale"}}, {4, {13, 0, 0, "Museo civico"}}}}};
        c.parametri.clear();
        const Esito e = test::ScriviConfigurazione(c, dir.percorso());
        ASSERT_TRUE(e.ok()) << e.descrizione.toStdString();
    }
    void sql(const QString& istruzione, const Parametri& p = {}) {
        const Esito e = test::EseguiSql(dir.percorso(), "operator.mdb", istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    std::unique_ptr<Postazione> crea() {
        auto p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        EXPECT_TRUE(p->Avvia());
        return p;
    }

    test::CartellaTemporanea dir;
    test::CatturaLog log;
};

TEST_F(OperatoriPostazione, AnOperatorChangeClosesWhatWasLostInTheOpenCommandWindow) {
    // AB12 may arm (class 2) every panel, CD34 none; both may give class 1.
    sql("INSERT INTO operatori (CodOperatore, Accessi, Nessuna) VALUES ('AB12', '1', '111111111'), ('CD34', '1', '110111111')");
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    ASSERT_TRUE(o.operatori.CambiaOperatore("AB12").ok());
    const int16_t k = o.periferiche.chiavi->GetKeyPAD(1, 3, 0);
    ASSERT_GE(k, 1) << log.riassunto().toStdString();
    ModelloComandi& m = *o.eventi.modelloComandi;
    m.CaricaComandi(k);
    for (int b : {0, 1, 2, 3, 6}) EXPECT_TRUE(m.bottone(b).abilitato) << b;

    ASSERT_TRUE(o.operatori.CambiaOperatore("CD34").ok());
    ASSERT_TRUE(m.ComandiAperto());
    for (int b : {1, 2, 3, 6}) EXPECT_FALSE(m.bottone(b).abilitato) << b;
    EXPECT_TRUE(m.bottone(0).abilitato);
    m.ComandoButton_Click(2);   // the click of a button greyed out a moment ago
    StatoSeriale& st = o.linee.comm->StatoSeriali[1];
    EXPECT_EQ(st.codaComandi.NumVoci, 0);
    EXPECT_TRUE(m.ComandiAperto());

    ASSERT_TRUE(o.operatori.CambiaOperatore("0000").ok());   // logged out: nothing at all
    for (int b = 0; b < ModelloComandi::NumBottoni; ++b) EXPECT_FALSE(m.bottone(b).visibile && m.bottone(b).abilitato) << b;
    m.ComandoButton_Click(9);   // the walk test
    EXPECT_EQ(st.codaComandi.NumVoci, 0);

    ASSERT_TRUE(o.operatori.CambiaOperatore("CD34").ok());
    m.ComandoButton_Click(0);
    EXPECT_EQ(st.codaComandi.NumVoci, 1);
}

TEST_F(OperatoriPostazione, TheRemoteControlRightGoesByTheKeyOfTheTopWindow) {
    sql("INSERT INTO operatori (CodOperatore, Accessi, Nessuna) VALUES ('AB12', '1', '1112')");   // class 3 on some panels
    sql("INSERT INTO alcune (CodOperatore, ServId, CodPeriferica, NORL) VALUES ('AB12', 1, 13, '000100000')");
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    const int16_t k12 = o.periferiche.chiavi->GetKeyPAD(1, 3, 0), k13 = o.periferiche.chiavi->GetKeyPAD(1, 4, 0);
    ASSERT_TRUE(k12 >= 1 && k13 >= 1) << log.riassunto().toStdString();
    Ricezione& r = *o.eventi.ricezione;
    r.Mostra();
    r.PerifericaEvento = k13;
    EXPECT_FALSE(o.operatori.ComandoPermesso(3));   // operators, and nobody logged in
    ASSERT_TRUE(o.operatori.CambiaOperatore("AB12").ok());
    EXPECT_TRUE(o.operatori.ComandoPermesso(3));
    r.PerifericaEvento = k12;
    EXPECT_FALSE(o.operatori.ComandoPermesso(3));

    // A window over the reception window, working on panel 13, decides.
    o.pila.PushFinestra(finestre::Comandi, k13);
    o.eventi.azioniComandi->PerifericaComandi = k13;
    EXPECT_TRUE(o.operatori.ComandoPermesso(3));
    o.pila.PopFinestra();
    EXPECT_FALSE(o.operatori.ComandoPermesso(3));
}

TEST_F(OperatoriPostazione, EveryMenuItemOfTheAccessRightsIsInTheMainWindow) {
    auto p = crea();
    const test::Proprietari o = test::Di(*p);
    for (const DirittoAccessoVoce& d : DirittiAccesso) {
        for (std::string_view voce : d.voci) {
            if (voce.empty()) continue;
            EXPECT_NE(o.principale->findChild<QObject*>(QString::fromLatin1(voce.data(), qsizetype(voce.size()))), nullptr)
                << "right " << d.diritto << ": " << voce;
        }
    }
}

TEST(InstallazionePassword, TheSetUpToolPrintsTheStoredFormOfAPasswordFromStandardInput) {
    QProcess tool;
    tool.start(QStringLiteral(KORB_SETUP), {"--password"});
    ASSERT_TRUE(tool.waitForStarted());
    tool.write("Debug42\n");
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    EXPECT_FALSE(out.contains("Debug42", Qt::CaseInsensitive));
    EXPECT_TRUE(VerificaPassword("DEBUG42", out)) << out.toStdString();
    EXPECT_FALSE(VerificaPassword("Debug4", out));

    QProcess vuoto;
    vuoto.start(QStringLiteral(KORB_SETUP), {"--password"});
    ASSERT_TRUE(vuoto.waitForStarted());
    vuoto.closeWriteChannel();
    ASSERT_TRUE(vuoto.waitForFinished(20000));
    EXPECT_EQ(vuoto.exitCode(), 1);
    EXPECT_TRUE(vuoto.readAllStandardOutput().isEmpty());
}

} // namespace
} // namespace korb
