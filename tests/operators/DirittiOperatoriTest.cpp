// The rights checks over a few keys: who answers for a key's line, the levels and the
// per-panel flags, the password flag, the network level, the cameras, and the refusal of
// whatever lies outside the ranges.
#include "operators/DirittiOperatori.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace korb {
namespace {

// Keys 1 and 2: panels (1, 5) and (1, 6) on local line 1; key 3: no line; key 4: panel (2, 7)
// on line 2, a remote monitoring line; key 5: panel (1, 8) on line 3, remote but not a
// monitoring line.
class LineeFinte : public LineeDiritti {
public:
    std::map<int16_t, PannelloChiave> chiavi{{1, {1, 1, 5}}, {2, {1, 1, 6}}, {3, {0, 1, 9}}, {4, {2, 2, 7}}, {5, {3, 1, 8}}};
    std::set<int> remoteMON{2};
    int linee = 3;

    PannelloChiave Pannello(int16_t k) const override {
        auto it = chiavi.find(k);
        return it == chiavi.end() ? PannelloChiave{} : it->second;
    }
    int NumSeriali() const override { return linee; }
    bool LineaRemotaMON(int l) const override { return remoteMON.count(l) != 0; }
};

DirittiPeriferica Pannello(int16_t servId, int16_t cod, std::initializer_list<int> classi) {
    DirittiPeriferica d{servId, cod, {}};
    for (int c : classi) d.classe[size_t(c)] = -1;
    return d;
}

Operatore Op(const QString& codice, const QString& nessuna, std::initializer_list<DirittiPeriferica> alcune = {}) {
    Operatore o;
    o.CodOperatore = codice;
    DecodificaNessuna(nessuna, o);
    for (const auto& d : alcune) o.Alcune.aggiungi(d);
    o.NumAlcune = int16_t(o.Alcune.Num());
    return o;
}

struct DirittiTest : ::testing::Test {
    DirittiTest() { lista.Sostituisci({{"AB12", "AB12 Rossi Anna", -1}}); }
    LineeFinte linee;
    ListaOperatori lista;
    Operatore corrente;
    DirittiOperatori d{linee, lista, corrente};
};

TEST_F(DirittiTest, LevelsAndPanelFlagsOfTheLocalOperator) {
    // Class 0 on some panels (flag on (1, 5) only), class 1 on every panel, class 2 on none;
    // classes 1 and 3 ask the password.
    corrente = Op("AB12", "2;0:", {Pannello(1, 5, {0, 3})});
    const struct {
        int16_t chiave, classe, livello, permesso, password;
    } casi[] = {
        {1, 0, 2, -1, 0},   // the panel's flag is set
        {2, 0, 2, 0, 0},    // not on (1, 6)
        {1, 1, 1, -1, -1},
        {2, 1, 1, -1, -1},
        {1, 2, 0, 0, 0},
        {1, 3, 0, 0, -1},   // level 0 with the password flag: refused all the same
        {3, 1, 0, 0, 0},    // a key without a line: nothing, and no password
        {9, 1, 0, 0, 0},    // a key that is not in the table
        {5, 1, 1, -1, -1},  // Remoto but not a monitoring line: the local operator
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << "key " << c.chiave << " class " << c.classe);
        EXPECT_EQ(d.GetLivelloComando(c.chiave, c.classe), c.livello);
        EXPECT_EQ(d.ComandoPermesso(c.chiave, c.classe), c.permesso);
        d.LineaPassword = -1;
        EXPECT_EQ(d.RichiedePassword(c.chiave, c.classe), c.password);
        EXPECT_EQ(d.LineaPassword, c.password ? linee.Pannello(c.chiave).linea : -1);
    }
    DirittiPeriferica r = Pannello(0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    d.GetDirittiPeriferica(1, r);
    EXPECT_EQ(r, Pannello(0, 0, {0, 3}));   // the flags of the panel's entry; ServId, CodPeriferica untouched
    d.GetDirittiPeriferica(2, r);
    EXPECT_EQ(r, Pannello(0, 0, {}));       // no entry: every flag 0
    r = Pannello(4, 4, {2});
    d.GetDirittiPeriferica(3, r);
    EXPECT_EQ(r, Pannello(4, 4, {2}));      // a key without a line leaves the record as it is
}

TEST_F(DirittiTest, OfTwoEntriesForOnePanelTheFirstCounts) {
    corrente = Op("AB12", "2", {Pannello(1, 5, {}), Pannello(1, 5, {0})});
    EXPECT_EQ(d.ComandoPermesso(1, 0), 0);
    EXPECT_EQ(d.DirittiComando, Pannello(0, 0, {}));
}

TEST_F(DirittiTest, ARemoteMonitoringLineGoesByItsServerOperator) {
    corrente = Op("AB12", "111111111");
    // Nobody of the server answers for its panels: no command, whatever the local operator holds.
    EXPECT_EQ(d.OperatoreServer(2).CodOperatore, CodiceNessuno);
    EXPECT_EQ(d.GetLivelloComando(4, 1), 0);
    EXPECT_EQ(d.ComandoPermesso(4, 1), 0);

    d.ImpostaOperatoreServer(2, Op("SV01", "0;2", {Pannello(2, 7, {2})}));
    corrente = Op(CodiceNessuno, "");   // nobody logged in here
    EXPECT_EQ(d.GetLivelloComando(4, 0), 0);
    EXPECT_EQ(d.ComandoPermesso(4, 1), -1);
    EXPECT_EQ(d.RichiedePassword(4, 1), -1);
    EXPECT_EQ(d.LineaPassword, 2);
    EXPECT_EQ(d.ComandoPermesso(4, 2), -1);   // the server operator's flag for (2, 7)
    DirittiPeriferica r;
    d.GetDirittiPeriferica(4, r);
    EXPECT_EQ(r, Pannello(0, 0, {2}));
    EXPECT_EQ(d.GetLivelloComando(1, 1), 0);   // the local panels still go by nobody

    d.ImpostaOperatoreServer(2, Op("0000", "111111111"));   // the server's nobody holds nothing
    EXPECT_EQ(d.GetLivelloComando(4, 1), 0);
}

TEST_F(DirittiTest, NobodyHoldsEveryRightOnlyWhileNoOperatorIsDefined) {
    corrente = Op(CodiceNessuno, "");   // a cleared record: level 1 and every access right
    const auto diritti = [&] {
        return QString("%1 %2 %3 %4").arg(d.GetLivelloComando(1, 2)).arg(d.ComandoPermesso(2, 0)).arg(d.DirittoAccesso(6)).arg(d.ComandiPermessi());
    };
    EXPECT_EQ(diritti(), "0 0 0 0");   // operators are defined

    lista.Sostituisci({});
    EXPECT_EQ(diritti(), "1 -1 1 1");   // a new installation
    corrente.CodOperatore = "0000";
    EXPECT_EQ(d.GetLivelloComandoRete(0), 1);

    lista.Guasta();   // the index could not be read: operators may exist
    EXPECT_EQ(diritti(), "0 0 0 0");
}

TEST_F(DirittiTest, TheNetworkLevelTakesTheFirstLevelThatIsNotZero) {
    linee.remoteMON = {};
    corrente = Op("AB12", "1");
    EXPECT_EQ(d.GetLivelloComandoRete(0), 1);   // no remote monitoring line

    linee.remoteMON = {1, 2};
    corrente = Op("AB12", "0");
    d.ImpostaOperatoreServer(1, Op("SV01", "0"));
    d.ImpostaOperatoreServer(2, Op("SV02", "2"));
    EXPECT_EQ(d.GetLivelloComandoRete(0), 2);
}

TEST_F(DirittiTest, ACameraGoesByTheLevelAndTheFlagOfItsServerAndNumber) {
    corrente = Op("AB12", "000000210", {Pannello(2, 3, {6}), Pannello(2, 4, {7})});
    const struct {
        int16_t server, camera, classe, atteso;
    } casi[] = {
        {2, 3, 6, -1}, {2, 4, 6, 0}, {1, 3, 6, 0}, {3, 2, 6, 0},   // level 2: the pair's flag
        {2, 4, 7, -1},                                             // level 1: every camera
        {2, 3, 8, 0},                                              // level 0
        {2, 3, 9, 0}, {2, 3, -1, 0},                               // no such class
    };
    for (const auto& c : casi)
        EXPECT_EQ(d.ComandoVideoPermesso(c.server, c.camera, c.classe), c.atteso)
            << c.server << "/" << c.camera << " class " << c.classe;
}

TEST_F(DirittiTest, WhatLiesOutsideTheRangesRefuses) {
    corrente = Op("AB12", "111111111");
    corrente.Livello[4] = 5;   // a level no text gives, set in memory
    corrente.Livello[5] = -13;
    for (int16_t classe : {4, 5, -1, 9, 100}) {
        SCOPED_TRACE(classe);
        EXPECT_EQ(d.GetLivelloComando(1, classe), 0);
        EXPECT_EQ(d.ComandoPermesso(1, classe), 0);
        EXPECT_EQ(d.RichiedePassword(1, classe), 0);
        EXPECT_EQ(d.GetLivelloComandoRete(classe), 0);
    }
    for (int16_t diritto : {-1, 26, 99}) EXPECT_FALSE(d.DirittoAccesso(diritto)) << diritto;
    EXPECT_TRUE(d.DirittoAccesso(25));
    const DirittiPeriferica tutte = Pannello(0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(DirittiOperatori::TestDirittoClasse(1, tutte), -1);
    EXPECT_EQ(DirittiOperatori::TestDirittoClasse(9, tutte), -1);
    EXPECT_EQ(DirittiOperatori::TestDirittoClasse(3, Pannello(0, 0, {0, 1})), 0);
    for (int n : {0, 10, -1}) EXPECT_EQ(DirittiOperatori::TestDirittoClasse(n, tutte), 0) << n;
}

} // namespace
} // namespace korb
