/*
 * Checks how an event string becomes a printed line and how queued lines reach the event printer.
 * GetPrintEvento lays out time, date and the chosen columns and brings the line to 80 characters;
 * PescaStampa sends the queued strings out in that same layout. The fixture points the printer at
 * a file, so the tests can read back what was written. Tests change the fixture's opzioni after
 * eventi is built, and the next line laid out follows the change.
 */
#include "events/StampaEventi.h"

#include "BancoTesti.h"
#include "events/DescrizioniEventi.h"
#include "platform/Log.h"
#include "platform/Stampa.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

// Panel 10 (key 1, no sectors) and sector panel 20 (key 3 = sector 2 "Uffici"), each with
// zone 4 "Finestra", are in the total list; printer 1 prints to stampa1.txt of the temporary folder.
struct StampaEventiTest : ::testing::Test, test::BancoTesti {
    StampaEventiTest() {
        // Each panel gets its descriptions before it is added, so what enters the total list
        // already carries them.
        Periferica A = liste.ListaPerOnLine[K(1).IdxPerOnLine];
        NewSensore(5, A);
        A.Sensori[4].Descrizione = "Finestra";
        liste.ListaTotalePeriferiche.aggiungi(A);
        Periferica B = liste.ListaPerOnLine[K(3).IdxPerOnLine];
        B.Settore[2].Descrizione = "Uffici";
        NewSensore(5, B);
        B.Sensori[4].Descrizione = "Finestra";
        liste.ListaTotalePeriferiche.aggiungi(B);
        // Ties the key number in the event strings to the sector named above: key field 003 has to
        // print as Uffici.
        EXPECT_EQ(K(3).Settore, 2);

        opzioni.FormatoOra = 1;
        opzioni.FormatoData = 1;
        opzioni.ColonneStampa = {1, 1, 1, 1};
        // Time and date take 17 characters, and 17 + 20 + 1 + 11 + 1 + 30 is exactly 80, so with
        // every column on the fourth has no room left.
        opzioni.LarghezzeStampa = {20, 11, 30, 11};
        stampa.ImpostaCartellaDati(dir.percorso());
        destinazione("file:stampa1.txt");
    }
    // Changes where printer 1 writes and hands the settings to stampa again, so a test can move
    // the printer halfway through. A bare file name is looked for in the data folder set by the
    // constructor.
    void destinazione(const QString& d) {
        imp.imposta(QStringLiteral("Stampante1"), d);
        stampa.ImpostaImpostazioni(imp);
    }
    // Returns the printed lines without empty ones. The marker entry keeps a file that could not
    // be opened apart from one that is empty.
    QStringList stampato() const {
        QFile f(dir.percorso("stampa1.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {"<no file>"};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Pads or cuts to n characters, the final true being what allows the cut: Uffici at width 11
    // gets five blanks.
    static QString col(const QString& s, int n) { return s.leftJustified(n, ' ', true); }

    OpzioniStampa opzioni;
    Impostazioni imp;
    Stampa stampa;
    DescrizioniEventi descrizioni{liste, suoni, Testi::istanza()};
    // Declared last because its constructor takes the members above it.
    StampaEventi eventi{stampa, opzioni, nomi, chiavi, descrizioni, orologio};
};

TEST_F(StampaEventiTest, LineLayoutFollowsThePrintSettings) {
    const QString n12 = nome(12), n38 = nome(38), n3 = nome(3);
    const QString dopo = "14:05 19/12/2026 ";
    // When the place column is off and the key has no sector, the panel column takes over the
    // place's width and the gap, 20 + 1 + 15 = 36. With a sector, as for key 3, it stays at 20.
    struct Caso {
        const char* nome;
        std::function<void(OpzioniStampa&)> imposta;
        // Read by position: N, type 12, key 003, zone 00004, auxiliary 00, time 14:05, date
        // 19122026, status 1. That makes 1 + 2 + 3 + 5 + 2 + 13 + 1 = 27 characters.
        QByteArray evento;
        QString atteso;   // before the padding to 80
    };
    const std::vector<Caso> casi{
        {"every column", [](OpzioniStampa&) {}, "N12003000040014:05191220261",
         dopo + col("Centrale 20", 20) + " " + col("Uffici", 11) + " " + col(n12 + " Finestra", 30)},
        {"panel column over an empty place", [](OpzioniStampa& o) { o.ColonneStampa = {1, 0, 1, 1}; o.LarghezzeStampa = {20, 15, 30, 0}; },
         "N12001000040014:05191220261", dopo + col("Centrale 10", 36) + " " + col(n12 + " Finestra", 30)},
        {"place column off", [](OpzioniStampa& o) { o.ColonneStampa = {1, 0, 1, 1}; },
         "N12003000040014:05191220261", dopo + col("Centrale 20", 20) + " " + col(n12 + " Finestra", 30)},
        {"separator", [](OpzioniStampa& o) { o.UsaSeparatore = 1; o.SeparatoreCampi = ';'; },
         "N12003000040014:05191220261",
         "14:05;19/12/2026;" + col("Centrale 20", 20) + ";" + col("Uffici", 11) + ";" + col(n12 + " Finestra", 30)},
        {"status 2", [](OpzioniStampa& o) { o.ColonneStampa = {0, 0, 1, 1}; }, "N03001000000014:05191220262",
         dopo + col("PC->" + n3 + " ", 30)},
        {"status 3", [](OpzioniStampa& o) { o.ColonneStampa = {0, 0, 1, 1}; }, "N03001000000014:05191220263",
         dopo + col("PC->" + n3 + " ", 30)},
        {"status 4", [](OpzioniStampa& o) { o.ColonneStampa = {0, 0, 1, 1}; }, "N03001000000014:05191220264",
         dopo + col("AA->" + n3 + " ", 30)},
        {"acknowledged type", [](OpzioniStampa& o) { o.ColonneStampa = {0, 0, 1, 1}; o.LarghezzeStampa[2] = 60; },
         "N38001000041214:05191220261", dopo + col(n38 + " " + n12 + " Finestra", 60)},
        {"long line cut", [](OpzioniStampa& o) { o.LarghezzeStampa = {40, 40, 40, 0}; },
         "N12003000040014:05191220261", dopo + col("Centrale 20", 40) + " " + col("Uffici", 22)},
        {"no columns", [](OpzioniStampa& o) { o.ColonneStampa = {0, 0, 0, 0}; }, "N12003000040014:05191220261", dopo},
        {"negative width", [](OpzioniStampa& o) { o.ColonneStampa = {0, 0, 1, 1}; o.LarghezzeStampa[2] = -3; },
         "N12003000040014:05191220261", dopo},
        {"seconds, month first", [](OpzioniStampa& o) { o.FormatoOra = 0; o.FormatoData = 2; o.ColonneStampa = {0, 0, 0, 0}; },
         "N12003000040014:05191220261", "14:05:00 12/19/26 "},
        {"12-hour clock, long month first", [](OpzioniStampa& o) { o.FormatoOra = 2; o.FormatoData = 3; o.ColonneStampa = {0, 0, 0, 0}; },
         "N12003000040014:05191220261", "02:05 PM 12/19/2026 "},
        {"day first short, unknown time format", [](OpzioniStampa& o) { o.FormatoOra = 7; o.FormatoData = 0; o.ColonneStampa = {0, 0, 0, 0}; },
         "N12003000040014:05191220261", " 19/12/26 "},
        {"unknown date format", [](OpzioniStampa& o) { o.FormatoData = 9; o.ColonneStampa = {0, 0, 0, 0}; },
         "N12003000040014:05191220261", "14:05  "},
    };
    const OpzioniStampa base = opzioni;
    for (const Caso& c : casi) {
        // A case edits the very object eventi reads, so without this reset its settings would leak
        // into the next case.
        opzioni = base;
        c.imposta(opzioni);
        ASSERT_EQ(c.evento.size(), 27) << c.nome;
        const QString riga = eventi.GetPrintEvento(c.evento);
        EXPECT_EQ(riga.size(), 80) << c.nome;
        EXPECT_EQ(riga.toStdString(), c.atteso.leftJustified(80, ' ', true).toStdString()) << c.nome;
    }
}

TEST_F(StampaEventiTest, QueuedLinesPrintInOrderOnTheEventPrinter) {
    eventi.CodaStampa.Aggiungi("N12003000040014:05191220261");
    eventi.CodaStampa.Aggiungi("N03001000040014:06191220261");
    // A single call prints the whole queue, not one line per call.
    EXPECT_TRUE(eventi.PescaStampa());
    EXPECT_EQ(eventi.CodaStampa.Conta(), 0);
    const QStringList righe = stampato();
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0], eventi.GetPrintEvento("N12003000040014:05191220261"));
    EXPECT_EQ(righe[1], eventi.GetPrintEvento("N03001000040014:06191220261"));
    EXPECT_TRUE(righe[1].startsWith("14:06 19/12/2026 Centrale 10"));
}

TEST_F(StampaEventiTest, ALineOfAnUnknownKeyIsStillPrintedAndLogged) {
    opzioni.ColonneStampa = {1, 0, 0, 0};
    test::CatturaLog log;
    const QString riga = eventi.GetPrintEvento("N12999000040014:05191220261");
    // Key 999 is not in the table, so the panel name falls back to 00-000. No sector is found
    // either, so the column spans 20 + 1 + 11 = 32.
    EXPECT_EQ(riga.toStdString(), ("14:05 19/12/2026 " + col("00-000", 32)).leftJustified(80).toStdString());
    EXPECT_EQ(log.conta("GetPrintEvento"), 1) << log.riassunto().toStdString();
}

TEST_F(StampaEventiTest, APrinterThatFailsKeepsEveryLineQueued) {
    // Nothing in the test makes the folder manca, so the printer's file cannot be opened.
    destinazione("file:" + dir.percorso("manca/stampa1.txt"));
    const QList<QByteArray> righe{"N12003000040014:01191220261", "N12003000040014:02191220261", "N12003000040014:03191220261"};
    for (const QByteArray& r : righe) eventi.CodaStampa.Aggiungi(r);

    test::CatturaLog log;
    const auto avvisi = [&] {
        int n = 0;
        for (const VoceLog& v : log.voci()) n += v.messaggio == 22 && v.testo == "PescaStampa";
        return n;
    };
    // Failures 1 to 5 log no warning, the 6th gives the first and the 11th the second. The three
    // lines stay queued throughout.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_FALSE(eventi.PescaStampa()) << i;
        EXPECT_EQ(eventi.CodaStampa.Conta(), 3) << i;
        EXPECT_EQ(avvisi(), i < 6 ? 0 : i < 11 ? 1 : 2) << i;
    }

    destinazione("file:stampa1.txt");
    // Once the printer works again, the lines go out in their first order, none lost or doubled by
    // the eleven failed attempts.
    EXPECT_TRUE(eventi.PescaStampa());
    EXPECT_EQ(eventi.CodaStampa.Conta(), 0);
    QStringList attese;
    for (const QByteArray& r : righe) attese << eventi.GetPrintEvento(r);
    EXPECT_EQ(stampato(), attese);
}

} // namespace
} // namespace korb
