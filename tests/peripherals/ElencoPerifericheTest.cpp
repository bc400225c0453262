// The panel listing: its rows and their order, the printed list and data sheets on printer 3
// written to a file and compared with hand-written pages, and the listing window.
#include "peripherals/ElencoPeriferiche.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/NomiTipiSensore.h"
#include "peripherals/SchedaPeriferica.h"
#include "peripherals/finestre/FrmElPeriferiche.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/peripherals/Pannelli.h"
#include "ui_FrmElPeriferiche.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Names built from the kind number, so the expected pages can hold "Tipo 3" without a real name
// table.
class NomiFinti : public NomiTipiSensore {
public:
    QString NomeTipoSensore(int16_t t) const override { return QStringLiteral("Tipo %1").arg(t); }
};

// A file that cannot be opened comes back as a marker holding its path, not as empty text. A page
// that was not printed therefore differs from its expected page even if that one is missing too,
// because the two paths differ.
QString leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(percorso);
}

class Elenco : public ::testing::Test, public test::CartellaPeriferiche {
protected:
    void SetUp() override {
        Testi::istanza().Init(650, dir.percorso());
        stampante(QStringLiteral("file:lista.txt"));
    }
    // Replaces the settings of the shared Stampa instance, so the change outlasts the test that
    // makes it; SetUp points the printer back at the file. An empty destination means no printer.
    void stampante(const QString& destinazione) {
        Impostazioni imp;
        imp.imposta(QStringLiteral("Stampante3"), destinazione);
        Stampa::istanza().ImpostaCartellaDati(dir.percorso());
        Stampa::istanza().ImpostaImpostazioni(imp);
    }
    Periferica pannello(int16_t ServId, int16_t cod, const QString& nome) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        P.Descrizione = nome;
        return P;
    }
    // What the printer wrote, the file emptied for the next page.
    QString stampato() {
        // Read before the removal. The deletion also lets a later check that the file is absent
        // prove that nothing was printed since.
        const QString s = leggi(dir.percorso("lista.txt"));
        QFile::remove(dir.percorso("lista.txt"));
        return s;
    }
    // KORB_ATTESI is joined to the slash at compile time, so the build must define it as a string
    // literal.
    static QString atteso(const char* nome) { return leggi(QStringLiteral(KORB_ATTESI "/") + QLatin1String(nome)); }

    TabellaUno<Periferica> lista;
};

TEST_F(Elenco, TheRowsFollowTheCodeOrTheNameAndLeaveBlankedEntriesOut) {
    // The two panels named Banca are added with code 10 before code 5, to show that sorting by
    // name is stable. The entry with server 0 and code 0 is the blanked one: five are added and
    // four are expected.
    for (const Periferica& P : {pannello(1, 10, "Banca"), pannello(2, 1, "Remota"), pannello(1, 2, "Posta"),
                                pannello(0, 0, "Cancellata"), pannello(1, 5, "Banca")})
        lista.aggiungi(P);
    // With standAlone the code loses its server part: panel 2 of server 1 is " 002" instead of "
    // 01-002".
    struct Caso {
        bool standAlone, alfabetico;
        QStringList codici;
    } casi[] = {
        {false, false, {" 01-002", " 01-005", " 01-010", " 02-001"}},
        {false, true, {" 01-010", " 01-005", " 01-002", " 02-001"}},   // equal names keep the list's order
        {true, false, {" 001", " 002", " 005", " 010"}},
        {true, true, {" 010", " 005", " 002", " 001"}},
    };
    for (const Caso& c : casi) {
        QStringList codici;
        for (const RigaElenco& r : LoadElencoPeriferiche(lista, c.standAlone, c.alfabetico)) {
            codici << r.codice;
            // Each row keeps its own panel, whatever the order.
            EXPECT_EQ(r.codice.right(3).toInt(), r.CodPeriferica);
            EXPECT_TRUE(r.descrizione.startsWith(' ') && r.descrizione.endsWith(' ')) << r.descrizione.toStdString();
        }
        EXPECT_EQ(codici, c.codici) << c.standAlone << c.alfabetico;
    }
    const std::vector<RigaElenco> r = LoadElencoPeriferiche(lista, false, true);
    // The row holds the shown code, the name between two spaces, the server and the panel code.
    EXPECT_EQ(r[3], (RigaElenco{" 02-001", " Remota ", 2, 1}));
}

TEST_F(Elenco, ThePrintedListMatchesItsPagesAndShiftsPastAServersCode) {
    for (const Periferica& P : {pannello(1, 10, "Banca"), pannello(1, 2, "Posta")}) lista.aggiungi(P);
    // The loader and the printer get the same standAlone value, since the rows already carry codes
    // of that form.
    StampaElencoPeriferiche(LoadElencoPeriferiche(lista, true, false), true);
    EXPECT_EQ(stampato(), atteso("elenco-autonomo.txt"));
    lista.aggiungi(pannello(2, 1, "Remota"));
    StampaElencoPeriferiche(LoadElencoPeriferiche(lista, false, false), false);
    EXPECT_EQ(stampato(), atteso("elenco-server.txt"));
    StampaElencoPeriferiche({}, true);
    EXPECT_EQ(stampato(), atteso("elenco-vuoto.txt"));
    // No printer: nothing is written.
    stampante(QString());
    StampaElencoPeriferiche(LoadElencoPeriferiche(lista, true, false), true);
    EXPECT_FALSE(QFile::exists(dir.percorso("lista.txt")));
}

TEST_F(Elenco, DataSheetsAreReadFromTheDatabaseAndMatchTheirPages) {
    // A sector panel with remote controls, every auxiliary-input form, a sector note, a zone
    // past 99 left out and input 1's zone 141 printed.
    Periferica S = pannello(1, 12, "Banca centrale");
    S.Tipo = 1;
    S.Locazione = "Via Roma 1";
    S.Note = "Apertura 8-18";
    S.Telecomandi = -1;
    for (int i = 1; i <= 5; ++i) S.Telecomando[size_t(i)].Descrizione = QStringLiteral("Uscita %1").arg(i);
    S.IngressiAusiliari = -1;
    // The four values are the answer flag, the remote control number, the zone flag and the
    // follow-the-panel flag, with -1 for set. Input 1 is a zone that follows the panel, input 2
    // answers with remote control 2, and input 3 is neither.
    S.Ausiliario[1] = {0, 0, -1, -1};
    S.Ausiliario[2] = {-1, 2, 0, 0};
    S.Ausiliario[3] = {0, 0, 0, 0};
    S.Ausiliario[4] = {0, 0, -1, 0};
    S.Ausiliario[5] = {-1, 0, 0, 0};
    for (int i = 1; i <= 8; ++i) {
        S.Settore[size_t(i)].Descrizione = QStringLiteral("Settore %1").arg(i);
        S.Settore[size_t(i)].CodUso = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    }
    S.Settore[2].Note = "Cassaforte";
    // NewSensore comes first because it makes entry n exist; the fields are then written by index.
    auto zona = [](Periferica& P, int n, int16_t tipo, int16_t settore, const QString& nome) {
        NewSensore(n, P);
        P.Sensori[n].NTipo = tipo;
        P.Sensori[n].Settore = settore;
        P.Sensori[n].Descrizione = nome;
    };
    zona(S, 1, 3, 2, "Ingresso");
    zona(S, 105, 1, 1, "Oltre");
    // The zone of an auxiliary input is numbered 140 plus the input, so 141 belongs to input 1.
    zona(S, 141, 0, 1, "Ausiliario");
    ASSERT_TRUE(db->SavePeriferica(S).ok());

    // A modular panel: a direct line, two modules of a line slot, a plain slot with nothing.
    Periferica M = pannello(1, 30, "Deposito");
    M.Tipo = 3;
    M.CodUso = "4321";
    M.NumSlot = GetNumSlot(3);
    M.Slot[1].SensoriDiretti[1].NTipo = 2;
    M.Slot[1].SensoriDiretti[1].Descrizione = "Porta";
    M.Slot[2].Tipo = SlotLinee;
    auto modulo = [&](int l, int m, int n, int16_t tipo, const QString& nome) {
        // The module's zone is created before the reference to it is taken, since a list that
        // grows may move its entries.
        NewSensoreAna(n, M, 2, l, m);
        Sensore& z = M.Slot[2].LineaSlot[size_t(l)].ModuloLinea[size_t(m)].Sensori[n];
        z.NTipo = tipo;
        z.Descrizione = nome;
    };
    modulo(1, 1, 1, 4, "Rivelatore");
    modulo(2, 2, 2, 5, "Sirena");
    M.Slot[3].Tipo = SlotSemplice;
    ASSERT_TRUE(db->SavePeriferica(M).ok());

    Periferica K = pannello(1, 40, "Solo");
    K.Tipo = 4;
    ASSERT_TRUE(db->SavePeriferica(K).ok());

    NomiFinti nomi;
    SchedaPeriferica scheda(*db, nomi);
    struct Caso {
        int16_t cod;
        const char* pagina;
    } casi[] = {{12, "scheda-settori.txt"}, {30, "scheda-modulare.txt"}, {40, "scheda-tipo4.txt"}};
    for (const Caso& c : casi) {
        // The sheet is asked by server and code alone, which is why the panels had to be saved to
        // the database above.
        scheda.StampaSchedaPeriferica(1, c.cod);
        EXPECT_EQ(stampato(), atteso(c.pagina)) << c.pagina;
    }
    // A printer that cannot be opened prints nothing.
    stampante(QString());
    test::CatturaLog log;
    scheda.StampaSchedaPeriferica(1, 12);
    EXPECT_FALSE(QFile::exists(dir.percorso("lista.txt")));
}

// Records the requests as text in one list, so a single comparison checks their content and their
// order.
class AzioniFinte : public AzioniElencoPeriferiche {
public:
    void ChiediStampaScheda(int16_t ServId, int16_t cod, const QString& d) override {
        chiamate << QStringLiteral("scheda %1-%2 [%3]").arg(ServId).arg(cod).arg(d);
    }
    void ElencoChiuso() override { chiamate << QStringLiteral("chiuso"); }
    void Beep() override { chiamate << QStringLiteral("beep"); }
    QStringList chiamate;
};

TEST_F(Elenco, TheListingWindowAsksTheSheetOfItsRowsPanelAndNeedsPrinterThree) {
    test::LineeFinte linee;
    test::ServiziListeFinti servizi;
    ListePeriferiche liste(linee, *db, servizi, nullptr, orologio);
    for (const Periferica& P : {pannello(1, 10, "Banca"), pannello(2, 1, "Remota"), pannello(1, 2, "Posta")})
        liste.UpdateListaTotalePeriferiche(P, -1);
    // Declared before the window, so it still exists while the window is being destroyed.
    AzioniFinte azioni;
    FrmElPeriferiche w({liste, false, azioni});
    Ui::FrmElPeriferiche& u = w.ui();

    stampante(QString());
    // Mostra follows the change of printer because the print buttons are set for the printer in
    // force when the listing is shown.
    w.Mostra(true);
    EXPECT_FALSE(u.StampaElencoButton->isEnabled());
    EXPECT_FALSE(u.StampaPerifericaButton->isEnabled());
    EXPECT_EQ(w.elenco().headerData(0, Qt::Horizontal).toString(), Testi::istanza().Testo(382));
    w.ChiudiButton_Click();
    EXPECT_FALSE(w.isVisible());

    stampante(QStringLiteral("file:lista.txt"));
    w.Mostra(true);
    EXPECT_TRUE(u.StampaElencoButton->isEnabled());
    EXPECT_TRUE(u.StampaPerifericaButton->isEnabled());
    // Alphabetical: Banca, Posta, Remota; the first row is selected.
    u.ListaPeriferiche->selectRow(2);
    u.StampaPerifericaButton->click();
    // With no row selected the print button has no panel to ask for, and beeps instead.
    u.ListaPeriferiche->clearSelection();
    u.StampaPerifericaButton->click();
    // "chiuso" comes from the first closing. The name arrives with the spaces it has in the row.
    EXPECT_EQ(azioni.chiamate, (QStringList{"chiuso", "scheda 2-1 [ Remota ]", "beep"}));
    u.StampaElencoButton->click();
    EXPECT_TRUE(stampato().contains(" 02-001  Remota "));
}

} // namespace
} // namespace korb
