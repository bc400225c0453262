// Operator commands as low-level records on a receiver-bus line (in-memory port).
#include "tests/pal/BancoPAL.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

namespace {

// One receiver-bus line with a single station (board 5) and four keys. A command called on
// `comandi` ends up as records in the line's queue, which records() takes out, and as rows in
// chiavi.archivio. Each case builds its own instance, so queue, archive and time-out start fresh.
struct Linea {
    Linea() {
        // The line number must be known first: the station, the keys and every later look at the
        // queue use it.
        l = int16_t(t.linea(TipoLinea::PAL));
        t.stazione(l, 5, 45, 1, 1);
        t.avvia();
        t.comm.ImpostaGestore(TipoLinea::PAL, &pal);
        chiavi.aggiungi(1, l, 5, 3, 2);   // sector 3 of a kind-2 sector panel
        chiavi.aggiungi(2, l, 5, 0, 0);   // a panel without sectors
        chiavi.aggiungi(3, l, 5, 1, 1);   // sector 1 of a kind-1 sector panel
        chiavi.aggiungi(4, l, 9, 0, 0);   // a board without panel entry on the line
    }
    // Empties the queue while reading it, so a second call returns only what was queued since the
    // first. Compare the result once, or keep it in a variable.
    QList<QByteArray> records() {
        QList<QByteArray> r;
        while (t.stato(l).codaRecord.NumVoci > 0) r << PescaDaCoda(t.stato(l).codaRecord);
        return r;
    }
    LineeDiProva t;
    ChiaviRicevitore chiavi;
    int16_t l = 0;
    ComandiDiretti comandi{t.comm, t.cfgBase, chiavi, t.link, t.codici};
    // The line's handler, whose command time-out a sector command starts again.
    StatiRicevitore statiRicevitore;
    StatiChiavi statiChiavi{statiRicevitore};
    // Stays below the members it is built from: C++ constructs members in declaration order, and
    // this one takes references to the keys, both status tables and `comandi`.
    PalHandler pal{{t.comm, t.cfgBase, chiavi, statiRicevitore, statiChiavi, comandi, t.codici}};
};

// The head that opens a full record to board 5. The third byte is the sector counted from 0: key 1
// is sector 3 and gives H(2), key 3 is sector 1 and gives H(0). A panel without sectors also gives
// H(0).
QByteArray H(int settore) { return B({254, 5, settore, 1, 2, 3, 4}); }
const QByteArray E = B({255});

} // namespace

// Each row makes one call and states both results: the exact records in their order, and the
// archive rows. A row is archived only with an operator, and a zone 0 exclusion on a sector panel
// leaves none even then, since it sends just the head.
TEST(ComandiDiretti, OgniComandoNeiSuoiRecord) {
    using Azione = std::function<void(ComandiDiretti&)>;
    struct Caso {
        const char* nome;
        // Copied to Parametri[3]; decides how the zone digits for a sector panel are split. With 0
        // each digit gets its own record, with 1 they share one. Zone 57 on kind 2 is 0, 5, 7
        // (three digits), on kind 1 it is 5, 7. The panel without sectors gets its digits behind
        // the head in one record, even with 0.
        int parametro3;
        Azione azione;
        QList<QByteArray> records;
        // Expected rows in call order, such as "op 1 6 57 OP01 12": key, code, zone, operator and
        // the last argument of the call. Zone outputs start with "zona" instead.
        QStringList archivio;
    } casi[] = {
        {"sector command", 0, [](ComandiDiretti& c) { c.InviaComandoSettore(2, 3, 0, true, "OP01", 12); },
         {H(0) + B({3}) + E}, {"op 2 3 0 OP01 12"}},
        {"sector command without operator", 0, [](ComandiDiretti& c) { c.InviaComandoSettore(1, 4, 0, false, "OP01", 12); },
         {H(2) + B({4}) + E}, {}},
        {"@", 0, [](ComandiDiretti& c) { c.InviaComandoAt(2); }, {H(0) + "@" + E}, {}},
        {"multi-record head (zone 0)", 0, [](ComandiDiretti& c) { c.InviaComandoSettore(1, 6, 0, true, "OP01", 12); },
         {H(2) + B({6}) + E}, {}},
        {"zone digits, kind 2, one record each", 0,
         [](ComandiDiretti& c) { c.InviaComandoSettore(1, 6, 57, true, "OP01", 12); },
         {B({254, 5, 2, 0, 255}), B({254, 5, 2, 5, 255}), B({254, 5, 2, 7, 255})}, {"op 1 6 57 OP01 12"}},
        {"zone digits, kind 2, one record", 1, [](ComandiDiretti& c) { c.InviaComandoSettore(1, 6, 57, true, "OP01", 12); },
         {B({254, 5, 2, 0, 5, 7, 255})}, {"op 1 6 57 OP01 12"}},
        {"zone digits, kind 1, one record each", 0,
         [](ComandiDiretti& c) { c.InviaComandoSettore(3, 6, 57, true, "OP01", 12); },
         {B({254, 5, 0, 5, 255}), B({254, 5, 0, 7, 255})}, {"op 3 6 57 OP01 12"}},
        {"zone digits, kind 1, one record", 1, [](ComandiDiretti& c) { c.InviaComandoSettore(3, 6, 57, true, "OP01", 12); },
         {B({254, 5, 0, 5, 7, 255})}, {"op 3 6 57 OP01 12"}},
        {"single-record exclusion", 0, [](ComandiDiretti& c) { c.InviaComandoSettore(2, 6, 57, true, "OP01", 12); },
         {H(0) + B({6, 5, 7}) + E}, {"op 2 6 57 OP01 12"}},
        {"status request, panel without sectors", 0, [](ComandiDiretti& c) { c.RichiediStato(2); },
         {H(0) + B({6, 10}) + E}, {}},
        {"status request, sector panel", 0, [](ComandiDiretti& c) { c.RichiediStato(1); },
         {H(2) + B({6}) + E, B({254, 5, 2, 10, 255})}, {}},
        {"code 35 is a status request", 0, [](ComandiDiretti& c) { c.InviaComandoSettore(2, 35, 0, false, "OP01", 12); },
         {H(0) + B({6, 10}) + E}, {}},
        {"multiple command", 0, [](ComandiDiretti& c) { c.InviaComandoMultiplo(1, "OP01", 12); },
         {H(2) + B({6}) + E, B({254, 5, 2, 11, 255})}, {"op 1 6 0 OP01 12"}},
        {"single-record value", 0, [](ComandiDiretti& c) { c.InviaComandoMultiplo(2, "OP01", 12); },
         {H(0) + B({6, 11}) + E}, {"op 2 6 0 OP01 12"}},
        {"zone output T", 0, [](ComandiDiretti& c) { c.InviaComandoZona(1, 3, 4, 2, 9, "OP01", 12); },
         {B({254, 5, 0, 1, 2, 3, 4, 3, 4, 50, 255})}, {"zona 1 3 2 9 OP01 12"}},
        {"board without panel entry: dropped, not archived", 0,
         [](ComandiDiretti& c) { c.InviaComandoSettore(4, 3, 0, true, "OP01", 12); }, {}, {}},
        {"value that does not fit its byte: refused", 0,
         [](ComandiDiretti& c) { c.InviaComandoZona(2, 300, 4, 2, 9, "OP01", 12); }, {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Linea x;
        // Set before the action, because the records are already built and queued when the call
        // returns.
        x.t.cfgBase.Parametri[3] = c.parametro3;
        c.azione(x.comandi);
        EXPECT_EQ(x.records(), c.records);
        EXPECT_EQ(x.chiavi.archivio, c.archivio);
    }
}

// Two separate effects: a sector command restarts the time-out held by the line's handler, and a
// command for a direct line bypasses the record queues and goes to the component.
TEST(ComandiDiretti, ComandoDiSettoreAzzeraIlTimeoutELaLineaDirettaVaAlComponente) {
    Linea x;
    // Any value other than 0 would do; it only has to differ from the 0 expected after the
    // command.
    x.pal.Linea(x.l).timeoutComando = 100;
    x.comandi.InviaComandoSettore(2, 3, 0, false, "OP01", 12);
    EXPECT_EQ(x.pal.Linea(x.l).timeoutComando, 0);
    EXPECT_EQ(x.records(), QList<QByteArray>{H(0) + B({3}) + E});

    const int16_t dir = int16_t(x.t.linea(TipoLinea::DIR));
    x.chiavi.aggiungi(7, dir, 1, 0, 0);
    EXPECT_TRUE(x.comandi.AccodaComandoDiretto(dir, B({254, 1, 0, 9, 255})));
    // The recorded call shows the bytes in hexadecimal: 254, 1, 0, 9, 255 become fe010009ff, so
    // the record arrives with nothing added.
    EXPECT_EQ(x.t.link.chiamate.filter(QStringLiteral("DIR Invia")), QStringList{QStringLiteral("DIR Invia(fe010009ff)")});
    // Holds only because records() has already emptied this queue above; it shows that the direct
    // command did not stray onto the receiver-bus line.
    EXPECT_EQ(x.t.stato(x.l).codaRecord.NumVoci, 0);
}

// A command reaches a line only where a sender exists for its kind: receiver-bus and direct
// lines here, interface-bus lines through their panels' queues (InterfacciaSCHTest), PAD, TCP and TER lines through their own records (ComandiPADTest). Every other
// kind's command is neither sent (nothing queued, no other sender called) nor archived as
// sent, and each refusal is logged once.
TEST(ComandiDiretti, SoloLeLineeConUnMittenteInvianoEArchivianoIComandi) {
    using Azione = std::function<void(ComandiDiretti&, int16_t)>;
    // Every action gets an operator wherever the call has a flag for it, so a missing archive row
    // comes from the refusal and not from a command that would not be archived anyway.
    const std::pair<const char*, Azione> azioni[] = {
        {"sector command", [](ComandiDiretti& c, int16_t k) { c.InviaComandoSettore(k, 3, 0, true, "OP01", 12); }},
        {"exclusion", [](ComandiDiretti& c, int16_t k) { c.InviaComandoSettore(k, 6, 15, true, "OP01", 12); }},
        {"status request as code 35", [](ComandiDiretti& c, int16_t k) { c.InviaComandoSettore(k, 35, 0, true, "OP01", 12); }},
        {"zone output", [](ComandiDiretti& c, int16_t k) { c.InviaComandoZona(k, 3, 4, 2, 9, "OP01", 12); }},
        {"@", [](ComandiDiretti& c, int16_t k) { c.InviaComandoAt(k); }},
        {"status request", [](ComandiDiretti& c, int16_t k) { c.RichiediStato(k); }},
        {"multiple command", [](ComandiDiretti& c, int16_t k) { c.InviaComandoMultiplo(k, "OP01", 12); }},
    };
    // DIR is the counter-example: the same actions must reach the component there, which proves
    // that the empty results of the other kinds are not caused by the setup.
    for (TipoLinea tipo : {TipoLinea::MON, TipoLinea::TTV, TipoLinea::TLV, TipoLinea::REL, TipoLinea::DIR}) {
        const bool diretta = tipo == TipoLinea::DIR;
        for (const auto& [nome, azione] : azioni) {
            SCOPED_TRACE(testing::Message() << NomeTipoLinea(tipo).data() << ": " << nome);
            Linea x;
            // A second line beside the fixture's own receiver-bus line. The command goes to this
            // one through key 8, while x.records() below reads the first, to catch a record put on
            // the wrong line.
            const int16_t l = int16_t(x.t.linea(tipo));
            x.chiavi.aggiungi(8, l, 5, 0, 0);
            // Created after the setup, so the count of one entry covers the command alone.
            CatturaLog log;
            azione(x.comandi, 8);
            EXPECT_TRUE(x.chiavi.altri.isEmpty()) << x.chiavi.altri.join(", ").toStdString();
            EXPECT_TRUE(x.records().isEmpty());
            // Compares two truth values: a component call must be there for DIR and must be absent
            // for every other kind.
            EXPECT_EQ(!x.t.link.chiamate.filter(QStringLiteral("DIR Invia")).isEmpty(), diretta);
            if (!diretta) {
                EXPECT_TRUE(x.chiavi.archivio.isEmpty()) << x.chiavi.archivio.join(", ").toStdString();
                EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
            }
        }
    }
    // The forms in one table; the panel-family commands leave on TLV and TTV lines only. A
    // PAD or TCP line has no record for a remote-control output ("T"), and a TER line takes
    // only what its routers hand to the PAD and network records.
    for (FormaComando f : {FormaComando::Settore, FormaComando::Zona, FormaComando::Multiplo, FormaComando::Stato,
                           FormaComando::At}) {
        SCOPED_TRACE(int(f));
        EXPECT_TRUE(HaMittente(TipoLinea::PAL, f));
        EXPECT_TRUE(HaMittente(TipoLinea::SCH, f));
        EXPECT_TRUE(HaMittente(TipoLinea::DIR, f));
        EXPECT_EQ(HaMittente(TipoLinea::PAD, f), f != FormaComando::Zona);
        EXPECT_EQ(HaMittente(TipoLinea::TCP, f), f != FormaComando::Zona);
        EXPECT_EQ(HaMittente(TipoLinea::TER, f), f == FormaComando::Settore || f == FormaComando::Multiplo);
        for (TipoLinea tipo : {TipoLinea::Sconosciuto, TipoLinea::MON, TipoLinea::TTV, TipoLinea::TLV})
            EXPECT_FALSE(HaMittente(tipo, f)) << NomeTipoLinea(tipo).data();
    }
    // The panel-family form is checked apart because its answer is the reverse: TLV and TTV,
    // refused for all forms above, are the kinds that take it, and those that send the other forms
    // refuse it.
    for (TipoLinea tipo : {TipoLinea::PAL, TipoLinea::SCH, TipoLinea::DIR, TipoLinea::PAD, TipoLinea::TCP, TipoLinea::TER, TipoLinea::TLV,
                           TipoLinea::TTV, TipoLinea::MON})
        EXPECT_EQ(HaMittente(tipo, FormaComando::Famiglia), tipo == TipoLinea::TLV || tipo == TipoLinea::TTV)
            << NomeTipoLinea(tipo).data();
}
