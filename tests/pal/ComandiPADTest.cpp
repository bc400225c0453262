// Operator commands as the records of PAD and network lines: each command through its router,
// the wire records that leave (through the station's link on TCP and TER lines, into the
// panel's queue on PAD lines) and the archive rows, on recording stand-ins of the links.
#include "lines/ComandiPAD.h"
#include "platform/Testi.h"
#include "tests/pal/BancoPAL.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

namespace {

// Keys on board 5 of the line under test: 1 a plain panel's subunit 0, 2 its subunit 1,
// 3 sector 3 of a kind-1 sector panel, 4 sector 1 of a kind-2 sector panel.
struct Linee {
    explicit Linee(TipoLinea tipo) : tipo(tipo) {
        l = int16_t(t.linea(tipo));
        if (tipo != TipoLinea::MON) {
            // Board 7 first, then board 5 twice: the first station of a board is the one used.
            t.stazione(l, 7, 47, 0, 7);
            t.stazione(l, 5, 45, 0, 1);
            t.stazione(l, 5, 46, 0, 2);
        }
        t.avvia();
        t.link.chiamate.clear();
        chiavi.aggiungi(1, l, 5, 0, 0);
        chiavi.aggiungi(2, l, 5, 1, 0);
        chiavi.aggiungi(3, l, 5, 3, 1);
        chiavi.aggiungi(4, l, 5, 1, 2);
    }
    // What left for board 5: the messages given to its first station's link, or the records of
    // its first panel entry's queue behind the first status request. `altrove` gets what went
    // anywhere else.
    QList<QByteArray> inviati(QStringList* altrove = nullptr) {
        QList<QByteArray> r;
        if (tipo == TipoLinea::PAD) {
            for (int i = 1; i <= t.stato(l).numPerif; ++i) {
                CodaStringhe& c = t.stato(l).perif[i].coda;
                if (PescaDaCoda(c) != "9?" && altrove) *altrove << QStringLiteral("no first status request");
                while (c.NumVoci > 0) {
                    const QByteArray w = PescaDaCoda(c);
                    if (i == 2) r << w;   // the first panel entry of board 5
                    else if (altrove) *altrove << QString::fromLatin1(w);
                }
            }
            return r;
        }
        const QString mio = QStringLiteral("%1/2 Invia(").arg(l);
        for (const QString& c : t.link.chiamate) {
            if (c.startsWith(mio)) r << c.mid(mio.size()).chopped(1).toLatin1();
            else if (altrove) *altrove << c;
        }
        return r;
    }

    TipoLinea tipo;
    LineeDiProva t;
    ChiaviRicevitore chiavi;
    int16_t l = 0;
    ComandiDiretti comandi{t.comm, t.cfgBase, chiavi, t.link, t.codici};
};

QByteArray W(const char* testo, std::initializer_list<int> coda = {}) {
    QByteArray w(testo);
    for (int b : coda) w.append(char(b));
    return w;
}

} // namespace

TEST(ComandiPAD, OgniComandoNeiSuoiRecordSuOgniLinea) {
    using Azione = std::function<void(ComandiDiretti&)>;
    struct Caso {
        const char* nome;
        Azione azione;
        QList<QByteArray> records;
        QStringList archivio;
        bool ter;   // a TER line takes this form too
    } casi[] = {
        {"a plain code, subunits 0 and 1 alike",
         [](ComandiDiretti& c) {
             c.InviaComandoSettore(1, 3, 0, true, "OP01", 12);
             c.InviaComandoSettore(2, 3, 0, true, "OP01", 12);
         },
         {"012343", "012343"}, {"op 1 3 0 OP01 12", "op 2 3 0 OP01 12"}, true},
        {"code 11 carries 7 and the parameter", [](ComandiDiretti& c) { c.InviaComandoSettore(1, 11, 5, true, "OP01", 12); },
         {"01234;75"}, {"op 1 11 5 OP01 12"}, true},
        {"code 11, the largest parameter a byte holds",
         [](ComandiDiretti& c) { c.InviaComandoSettore(1, 11, 207, false, "OP01", 12); }, {W("01234;7", {255})}, {}, true},
        {"status request, plain panel", [](ComandiDiretti& c) { c.RichiediStato(1); }, {"012346:"}, {}, false},
        {"status request, sector panel: two records", [](ComandiDiretti& c) { c.RichiediStato(3); }, {"212346", "2:"}, {},
         false},
        {"code 35 is the status request", [](ComandiDiretti& c) { c.InviaComandoSettore(3, 35, 0, false, "OP01", 12); },
         {"212346", "2:"}, {}, true},
        {"multiple command, plain panel", [](ComandiDiretti& c) { c.InviaComandoMultiplo(1, "OP01", 12); }, {"012346;"},
         {"op 1 6 0 OP01 12"}, true},
        {"multiple command, sector panel: two records, one row",
         [](ComandiDiretti& c) { c.InviaComandoMultiplo(4, "OP01", 12); }, {"012346", "0;"}, {"op 4 6 0 OP01 12"}, true},
        {"\"@\" as \"p\"", [](ComandiDiretti& c) { c.InviaComandoAt(1); }, {"01234p"}, {}, false},
        {"zone 0 on a sector panel: the head, no row",
         [](ComandiDiretti& c) { c.InviaComandoSettore(3, 6, 0, true, "OP01", 12); }, {"212346"}, {}, true},
        {"zone 57 on a plain panel", [](ComandiDiretti& c) { c.InviaComandoSettore(1, 6, 57, true, "OP01", 12); },
         {"01234657"}, {"op 1 6 57 OP01 12"}, true},
        {"zone 123 on kind 2: three digits", [](ComandiDiretti& c) { c.InviaComandoSettore(4, 6, 123, true, "OP01", 12); },
         {"0123"}, {"op 4 6 123 OP01 12"}, true},
        {"zone 123 on kind 1: 12 as \"<\"", [](ComandiDiretti& c) { c.InviaComandoSettore(3, 6, 123, true, "OP01", 12); },
         {"2<3"}, {"op 3 6 123 OP01 12"}, true},
        {"an exclusion as the queue sends it to a sector panel, in order",
         [](ComandiDiretti& c) {
             c.InviaComandoSettore(4, 6, 0, false, "", 0);
             c.InviaComandoSettore(4, 6, 15, true, "OP01", 12);
             c.InviaComandoSettore(4, 3, 0, false, "", 0);
         },
         {"012346", "0015", "012343"}, {"op 4 6 15 OP01 12"}, true},
    };
    for (TipoLinea tipo : {TipoLinea::TCP, TipoLinea::TER, TipoLinea::PAD}) {
        for (const Caso& c : casi) {
            if (tipo == TipoLinea::TER && !c.ter) continue;
            SCOPED_TRACE(testing::Message() << NomeTipoLinea(tipo).data() << ": " << c.nome);
            Linee x(tipo);
            CatturaLog log;
            c.azione(x.comandi);
            QStringList altrove;
            EXPECT_EQ(x.inviati(&altrove), c.records);
            EXPECT_TRUE(altrove.isEmpty()) << altrove.join(", ").toStdString();
            EXPECT_EQ(x.chiavi.archivio, c.archivio);
            EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
            EXPECT_TRUE(x.chiavi.messaggi.isEmpty());
        }
    }
}

// A command that cannot leave is refused whole: nothing is handed to a link or queue, no
// row is archived, one log entry names the routine, the key, the line and the station, and the
// operator is told. Where the refusal is known before sending, the command queue's check
// (Ostacolo) gives the same reason, so the command is not queued at all; for a form the line
// kind has no sender for, the queue is where the operator is told (text 0 below).
TEST(ComandiPAD, UnComandoCheNonPuoPartireERifiutatoEDetto) {
    using Azione = std::function<void(Linee&)>;
    struct Caso {
        const char* nome;
        TipoLinea tipo;
        int16_t chiave;
        Azione prepara;
        Azione azione;
        FormaComando forma;
        QStringList nelLog;   // texts the log entry holds
        int16_t testo;        // the operator's message, 0 none
        bool primaDiInviare;  // known to the queue's check
    } casi[] = {
        {"a board no station of the line has", TipoLinea::TCP, 8, [](Linee& x) { x.chiavi.aggiungi(8, x.l, 8, 0, 0); },
         [](Linee& x) { x.comandi.InviaComandoSettore(8, 3, 0, true, "OP01", 12); }, FormaComando::Settore,
         {"InviaComandoPAD", "key 8", "line 1 (TCP)", "no station has board 8"}, 1211, true},
        {"a board no panel of a PAD line has", TipoLinea::PAD, 8, [](Linee& x) { x.chiavi.aggiungi(8, x.l, 8, 0, 0); },
         [](Linee& x) { x.comandi.InviaComandoMultiplo(8, "OP01", 12); }, FormaComando::Multiplo,
         {"InviaComandoMultiploPAD", "key 8", "line 1 (PAD)", "board 8"}, 1211, true},
        {"a station whose link takes nothing (not open or stopped), two records", TipoLinea::TCP, 3,
         [](Linee& x) { x.t.link.senzaLink.insert({x.l, 2}); }, [](Linee& x) { x.comandi.RichiediStato(3); },
         FormaComando::Stato, {"RichiediStatoPAD", "key 3", "line 1 (TCP) station 2 (board 5)", "takes no messages"}, 1211,
         true},
        {"the zone of a sector panel whose station's link takes nothing", TipoLinea::TER, 3,
         [](Linee& x) { x.t.link.senzaLink.insert({x.l, 2}); },
         [](Linee& x) { x.comandi.InviaComandoSettore(3, 6, 15, true, "OP01", 12); }, FormaComando::Settore,
         {"ComandoZonaSettorePAD", "key 3", "line 1 (TER) station 2 (board 5)"}, 1211, true},
        {"code 11 with a parameter above 207", TipoLinea::TCP, 1, [](Linee&) {},
         [](Linee& x) { x.comandi.InviaComandoSettore(1, 11, 208, true, "OP01", 12); }, FormaComando::Settore,
         {"InviaComandoPAD", "key 1", "line 1 (TCP)", "208"}, 1212, false},
        {"\"T\" on a TCP line", TipoLinea::TCP, 1, [](Linee&) {},
         [](Linee& x) { x.comandi.InviaComandoZona(1, 3, 4, 2, 9, "OP01", 12); }, FormaComando::Zona,
         {"InviaComandoZona", "key 1", "line 1", "TCP"}, 0, true},
        {"\"T\" on a PAD line", TipoLinea::PAD, 1, [](Linee&) {},
         [](Linee& x) { x.comandi.InviaComandoZona(1, 3, 4, 2, 9, "OP01", 12); }, FormaComando::Zona,
         {"InviaComandoZona", "key 1", "line 1", "PAD"}, 0, true},
        {"a multiple command on a MON line", TipoLinea::MON, 1, [](Linee&) {},
         [](Linee& x) { x.comandi.InviaComandoMultiplo(1, "OP01", 12); }, FormaComando::Multiplo,
         {"InviaComandoMultiplo", "key 1", "line 1", "MON"}, 0, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Linee x(c.tipo);
        c.prepara(x);
        const QString ostacolo = x.comandi.Ostacolo(c.chiave, c.forma);
        if (c.primaDiInviare) EXPECT_TRUE(ostacolo.contains(c.nelLog[2])) << ostacolo.toStdString();
        else EXPECT_EQ(ostacolo, QString());
        CatturaLog log;
        c.azione(x);
        QStringList altrove;
        EXPECT_TRUE(x.inviati(&altrove).isEmpty());
        EXPECT_TRUE(altrove.isEmpty()) << altrove.join(", ").toStdString();
        EXPECT_TRUE(x.chiavi.archivio.isEmpty()) << x.chiavi.archivio.join(", ").toStdString();
        ASSERT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        for (const QString& testo : c.nelLog) EXPECT_TRUE(log.riassunto().contains(testo)) << testo.toStdString() << " in "
                                                                                           << log.riassunto().toStdString();
        if (c.testo == 0) {
            EXPECT_TRUE(x.chiavi.messaggi.isEmpty()) << x.chiavi.messaggi.join(", ").toStdString();
            continue;
        }
        ASSERT_EQ(x.chiavi.messaggi.size(), 1);
        EXPECT_TRUE(x.chiavi.messaggi[0].startsWith(Testi::istanza().Testo(c.testo) + " | chiave ")) << x.chiavi.messaggi[0].toStdString();
    }
}

// The encoding of each value, and the routing of a record by line kind: a MON line puts the
// board in three digits before it, a TTV line sends it to the board's first station as TCP
// does; a board beyond three digits cannot be named on a MON line.
TEST(ComandiPAD, CodificaEInstradamentoPerTipoDiLinea) {
    const std::pair<RecordGrezzo, std::optional<QByteArray>> valori[] = {
        {{0, 1, 9}, QByteArray("019")}, {{10, 11, 12}, QByteArray(":;<")}, {{'@'}, QByteArray("p")},
        {{207}, QByteArray(1, char(255))}, {{1, 208}, std::nullopt},    {{-1}, std::nullopt},
        {{}, QByteArray()},
    };
    for (const auto& [r, w] : valori) EXPECT_EQ(CodificaRecord(r), w);

    for (TipoLinea tipo : {TipoLinea::MON, TipoLinea::TTV}) {
        SCOPED_TRACE(NomeTipoLinea(tipo).data());
        Linee x(tipo);
        ComandiPAD& pad = x.comandi.PAD();
        const bool mon = tipo == TipoLinea::MON;
        EXPECT_TRUE(pad.AccodaRecord(x.l, {{0, 1, 2, 3, 4, 3}, {0, 10}}, 5).ok());
        const QString inizio = mon ? QStringLiteral("1/0 Invia(005") : QStringLiteral("1/2 Invia(");
        EXPECT_EQ(x.t.link.chiamate, (QStringList{inizio + "012343)", inizio + "0:)"}));
        x.t.link.chiamate.clear();
        const Esito e = pad.AccodaRecord(x.l, {{0, 3}}, 1000);
        EXPECT_FALSE(e.ok());
        EXPECT_TRUE(e.descrizione.contains(mon ? "three digits" : "no station has board 1000")) << e.descrizione.toStdString();
        EXPECT_TRUE(x.t.link.chiamate.isEmpty());
    }
}
