// The printed lines of operator and workstation link events: the columns the print settings
// choose, their widths, the formats of time and date.
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "lines/ConfigurazioneLinee.h"
#include "operators/RigheOperatore.h"
#include "platform/Impostazioni.h"
#include "platform/Testi.h"
#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Builds operator and link event print lines from fixed inputs and compares them with text spelled
// out by hand, so that a wrong width, cut or separator shows as a shifted character. Two tests
// hand names and print options straight to GetRigaStampaOperatore; the last one sets up lines,
// texts and event names and goes through MostraEventoCollegamento. They share this instant, whose
// day and month differ, so a date with the two swapped cannot pass.
const QDateTime Login(QDate(2024, 2, 3), QTime(8, 5, 9));

// Both arrays list the columns in the same order: first name column, second name column, text,
// operator. With the first two on at widths 5 and 4 they merge into 5 + 4 + 1 = 10 characters,
// "Rossi Mari".
OpzioniStampa Opzioni(int ora, int data, std::array<int16_t, 4> colonne, std::array<int, 4> larghezze = {20, 11, 14, 11}) {
    OpzioniStampa o;
    o.FormatoOra = int16_t(ora);
    o.FormatoData = int16_t(data);
    o.ColonneStampa = colonne;
    o.LarghezzeStampa = larghezze;
    return o;
}

TEST(RigheOperatore, TheLineOfALogInFollowsThePrintSettings) {
    struct Caso {
        const char* nome;
        OpzioniStampa opzioni;
        QString atteso;   // before the padding to 80 columns
    } casi[] = {
        {"time hh:mm, dd/mm/yyyy, name and text columns", Opzioni(1, 1, {1, 0, 1, 0}, {20, 11, 14, 11}),
         "08:05 03/02/2024 Rossi Mario          Operator login ",},
        {"both name columns make one of both widths and a blank", Opzioni(0, 0, {1, 1, 0, 0}, {5, 4, 14, 11}),
         "08:05:09 03/02/24 Rossi Mari "},
        {"only the second name column takes its own width", Opzioni(0, 2, {0, 1, 0, 0}, {20, 4, 14, 11}),
         "08:05:09 02/03/24 Ross "},
        {"the operator column: label in its width less five, then the code", Opzioni(1, 3, {0, 0, 0, 1}, {20, 11, 14, 15}),
         "08:05 02/03/2024  Operator:  AB12"},
        {"a column narrower than five leaves no label, never a negative width", Opzioni(1, 1, {0, 0, 0, 1}, {20, 11, 14, 3}),
         "08:05 03/02/2024   AB12"},
        {"unknown formats give no time and no date", Opzioni(7, 9, {0, 0, 1, 0}, {20, 11, 6, 11}), "  Operat "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString riga = GetRigaStampaOperatore(Login, "Rossi Mario", "Operator login", "AB12", c.opzioni, "Operator:");
        EXPECT_EQ(riga.size(), 80);
        // Trimming both sides shows that nothing but blanks follows the expected text. It also
        // hides leading blanks, which the next check covers: unknown formats must still leave the
        // two blanks after the empty time and date.
        EXPECT_EQ(riga.trimmed(), c.atteso.trimmed());
        EXPECT_TRUE(riga.startsWith(c.atteso)) << riga.toStdString();
    }
}

TEST(RigheOperatore, FieldsAreSeparatedByTheSeparatorWhenOneIsSet) {
    // Nine columns for the operator leave 9 - 5 = 4 for the label, so "Operatore:" is cut to
    // "Oper", and a blank still stands before the code.
    OpzioniStampa o = Opzioni(1, 1, {1, 0, 1, 1}, {6, 11, 5, 9});
    o.UsaSeparatore = -1;
    o.SeparatoreCampi = QLatin1Char(';');
    EXPECT_EQ(GetRigaStampaOperatore(Login, "Rossi Mario", "Login", "AB12", o, "Operatore:").trimmed(),
              "08:05;03/02/2024;Rossi ;Login;;Oper AB12");
}

TEST(RigheOperatore, ALinkEventNamesItsSourceAndTheOperatorUnlessNobody) {
    test::CartellaTemporanea dir;
    Impostazioni imp;
    ConfigurazioneLinee linee(dir.percorso(), imp);
    Seriale ter;
    ter.ImpostaTipo(TipoLinea::TER);
    Schedino s;
    s.IdHi = 2;
    s.IdLo = 3;
    s.Descrizione = QStringLiteral("Sala sud");
    ter.schedini.aggiungi(s);
    ter.numSchedini = 1;
    linee.Seriali.aggiungi(ter);
    Seriale mon;
    mon.ImpostaTipo(TipoLinea::MON);
    mon.IdHi = 2;
    mon.Descrizione = QStringLiteral("Centrale est");
    linee.Seriali.aggiungi(mon);

    // The low part decides the match: 3 finds the station on the first line, 0 finds the second
    // line itself and prints the high part alone.
    EXPECT_EQ(SorgenteCollegamento(linee, 2, 3, 47), "02-03 Sala sud");
    EXPECT_EQ(SorgenteCollegamento(linee, 2, 0, 47), "02 Centrale est");
    EXPECT_EQ(SorgenteCollegamento(linee, 2, 3, 30), "");

    Testi::istanza().Init(650, dir.percorso());
    NomiEventi nomi;
    nomi.LoadNomiEventi(Testi::istanza());
    const OpzioniStampa o = Opzioni(1, 1, {1, 0, 1, 1}, {16, 11, 24, 11});
    const QString nome47 = nomi.nome(47);
    // An empty name could still match below as 24 blanks.
    ASSERT_FALSE(nome47.isEmpty());
    const QString riga = MostraEventoCollegamento(Login, "02-03 Sala sud", 47, "AB12", o, nomi);
    EXPECT_EQ(riga.size(), 80);
    EXPECT_TRUE(riga.startsWith("08:05 03/02/2024 02-03 Sala sud   " + (nome47 + " ").leftJustified(24, ' ', true) + "  AB12"))
        << riga.toStdString();
    EXPECT_FALSE(MostraEventoCollegamento(Login, "02-03 Sala sud", 47, "0000", o, nomi).contains("0000"));
    // Types outside 43..49 have no source column.
    EXPECT_TRUE(MostraEventoCollegamento(Login, "02-03 Sala sud", 40, "AB12", o, nomi).startsWith("08:05 03/02/2024 " + nomi.nome(40)));
}

} // namespace
} // namespace korb
