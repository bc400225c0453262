// The panel-family commands as they leave: the component calls of a TLV line, the texts of a
// TTV station, the message of a MON line, and the rows archived for what left and only that.
#include "events/ComandiFamiglia.h"
#include "lines/ConfigurazioneLinee.h"
#include "platform/Testi.h"
#include "tests/events/BancoComandi.h"
#include "tests/pal/BancoPAL.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

namespace {

// A TLV line, a TTV line whose station 1 carries panel 5 and station 2 panel 7, and a MON
// line. Keys: 1 panel 7 on the TLV line, 2 panel 7 on the TTV line, 3 panel 8 on the TTV line
// (no station), 4 panel 7 of server 2 on the MON line. Every panel is of kind 3.
struct Famiglia {
    // The panel under test sits on the second TTV station, so a sender that simply took the first
    // one would show up as "2/1" instead of "2/2".
    Famiglia() {
        tlv = int16_t(t.linea(TipoLinea::TLV));
        ttv = int16_t(t.linea(TipoLinea::TTV));
        mon = int16_t(t.linea(TipoLinea::MON));
        t.stazione(ttv, 9, 5);
        t.stazione(ttv, 11, 7);
        t.cfg.WKS.IdHi = 1;
        t.cfg.WKS.IdLo = 5;
        t.avvia();
        // Drops whatever starting the lines recorded, since the tests compare the whole call list
        // and not just its end.
        t.link.chiamate.clear();
        pannello(1, tlv, 7);
        pannello(2, ttv, 7);
        pannello(3, ttv, 8);
        pannello(4, mon, 7).ServId = 2;
    }
    // Adds a key of kind 3 with board 0 and sets its panel number: these commands find their panel
    // by CodPeriferica, not by board. The returned reference lets the caller change one more
    // field, as key 4 does with its server.
    Periferica& pannello(int16_t k, int16_t linea, int16_t cod) {
        Periferica& P = chiavi.aggiungi(k, linea, 0, 9, 3).pannello;
        P.ServId = 1;
        P.CodPeriferica = cod;
        return P;
    }

    LineeDiProva t;
    ChiaviRicevitore chiavi;
    ZoneSelezionate avvisi;
    // Built from the members above, so it stays below them. `chiavi` is passed twice and also
    // collects the archive rows; `avvisi` collects what the operator is told.
    ComandiFamiglia famiglia{{chiavi, t.comm, t.link, chiavi, avvisi}};
    int16_t tlv = 0, ttv = 0, mon = 0;
};

} // namespace

// Codes 16, 17 and 18 carry the letters N, Y and Q. On TLV the parameter is taken apart: 21105
// gives 1, 2, M, 205, and 21005 gives 1, 2, S, 5. Below 1000 both slot values are 0 and the
// hundreds stay: 250 gives M, 450 and 350 gives Z, 350. On TTV it travels whole in five digits
// after the three-digit panel: 150 for panel 7 gives HX00700150Y.
TEST(ComandiFamiglia, OgniComandoNellaSuaFormaEArchiviatoSeLasciaLaLinea) {
    struct Caso {
        const char* nome;
        int16_t chiave, codice;
        int32_t parametro;
        bool conOperatore;
        QString chiamata;
        QStringList archivio;
    } casi[] = {
        {"TLV 12", 1, 12, 0, true, "TLV Comando12(7)", {"op 1 12 0 OP01 105"}},
        {"TLV 13", 1, 13, 0, true, "TLV Comando13(7)", {"op 1 13 0 OP01 105"}},
        {"TLV 16 of a module-2 sensor: letter M, zone + 200", 1, 16, 21105, true, "TLV ComandoParametro(7,N,1,2,M,205)",
         {"op 1 16 21105 OP01 105"}},
        {"TLV 17 of a sensor of module 1: letter S", 1, 17, 21005, true, "TLV ComandoParametro(7,Y,1,2,S,5)",
         {"op 1 17 21005 OP01 105"}},
        {"TLV 17 of a direct input", 1, 17, 1103, true, "TLV ComandoParametro(7,Y,1,0,S,3)", {"op 1 17 1103 OP01 105"}},
        {"TLV 17 without a slot, module digit 2: M", 1, 17, 250, true, "TLV ComandoParametro(7,Y,0,0,M,450)",
         {"op 1 17 250 OP01 105"}},
        {"TLV 17 without a slot, module digit 3: Z", 1, 17, 350, true, "TLV ComandoParametro(7,Y,0,0,Z,350)",
         {"op 1 17 350 OP01 105"}},
        {"TLV 18 is never archived", 1, 18, 21105, true, "TLV ComandoParametro(7,Q,1,2,M,205)", {}},
        {"TLV without operator: no row", 1, 17, 21105, false, "TLV ComandoParametro(7,Y,1,2,M,205)", {}},
        {"TTV 12 to the panel's station", 2, 12, 0, true, "2/2 Invia(HT007)", {"op 2 12 0 OP01 105"}},
        {"TTV 13", 2, 13, 0, true, "2/2 Invia(HR007)", {"op 2 13 0 OP01 105"}},
        {"TTV 16", 2, 16, 21105, true, "2/2 Invia(HX00721105N)", {"op 2 16 21105 OP01 105"}},
        {"TTV 17 of a plain zone", 2, 17, 150, true, "2/2 Invia(HX00700150Y)", {"op 2 17 150 OP01 105"}},
        {"TTV 18, not archived", 2, 18, 21105, true, "2/2 Invia(HX00721105Q)", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Famiglia f;
        CatturaLog log;
        // A command that can leave must also pass the check made beforehand, otherwise the queue
        // would refuse it.
        EXPECT_TRUE(f.famiglia.Ostacolo(c.chiave).isEmpty());
        EXPECT_TRUE(f.famiglia.InviaComandoH(c.chiave, c.codice, c.parametro, c.conOperatore, "OP01", 105));
        // Equality with a one-element list also rules out a second call to any link.
        EXPECT_EQ(f.t.link.chiamate, QStringList{c.chiamata});
        EXPECT_EQ(f.chiavi.archivio, c.archivio);
        EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
        EXPECT_TRUE(f.avvisi.avvisi.isEmpty());
    }
}

// What cannot leave is logged naming the key and the line, told to the operator, and never
// archived; where the reason is known before the command is given, Ostacolo says it, so the
// queue refuses the command at once.
TEST(ComandiFamiglia, QuelloCheNonParteNonEArchiviato) {
    using Prepara = std::function<void(Famiglia&)>;
    // `prepara` spoils a fresh fixture before the command, and `registrato` is a part of the log
    // entry, not all of it.
    struct Caso {
        const char* nome;
        int16_t chiave, codice;
        Prepara prepara;
        // False where the key alone does not show the reason: Ostacolo gets no command code, and
        // the component's refusal only shows once it is called.
        bool ostacolo;   // known beforehand
        QString registrato;
    } casi[] = {
        {"a panel the component never registered", 1, 16, [](Famiglia& f) { f.t.link.talvaneRifiuta = {7}; }, false,
         "key 1: line 1: the panel-family component did not take it (panel 7)"},
        {"a TTV line without a station of the panel", 3, 12, {}, true, "key 3: line 2: no station has panel 8"},
        {"a TTV station whose link takes nothing", 2, 12, [](Famiglia& f) { f.t.link.senzaLink = {{f.ttv, 2}}; }, true,
         "key 2: line 2: station 2 (panel 7): the link takes no messages"},
        {"a MON line, whose server carries out no such text yet", 4, 16, {}, false,
         "key 4: line 3: a line of kind \"MON\" has no sender for panel-family commands"},
        {"no such key", 30, 12, {}, true, "key 30: line 0: no such key or panel"},
        {"a code the family has no command for", 1, 3, {}, false, "key 1: line 1: the component has no such command"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Famiglia f;
        // Rows with {} hold an empty std::function, and calling one throws std::bad_function_call.
        if (c.prepara) c.prepara(f);
        EXPECT_EQ(!f.famiglia.Ostacolo(c.chiave).isEmpty(), c.ostacolo) << f.famiglia.Ostacolo(c.chiave).toStdString();
        // Placed after the Ostacolo call, so the single entry expected below comes from the send
        // itself.
        CatturaLog log;
        EXPECT_FALSE(f.famiglia.InviaComandoH(c.chiave, c.codice, 21105, true, "OP01", 105));
        EXPECT_TRUE(f.t.link.chiamate.isEmpty()) << f.t.link.chiamate.join(", ").toStdString();
        EXPECT_TRUE(f.chiavi.archivio.isEmpty());
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_TRUE(log.riassunto().contains(c.registrato)) << log.riassunto().toStdString();
        // The operator gets exactly one message, whether or not the obstacle was known beforehand.
        EXPECT_EQ(f.avvisi.avvisi.size(), 1);
    }
}

// Fields have fixed widths: 1, 7, 16, 21105 become 01, 007, 16, 21105, followed by the operator
// flag 1. The operator code and workstation numbers follow only when that flag is 1; without an
// operator the text ends at the 0.
TEST(ComandiFamiglia, IlMessaggioHDiUnaLineaMON) {
    struct Caso {
        const char* nome;
        CampiMessaggioH campi;
        // nullopt means no message at all: a value too wide for its field is refused with one log
        // entry instead of being cut, as a shortened number would name another panel or parameter.
        std::optional<QByteArray> messaggio;
    } casi[] = {
        {"with operator: the server line's operator, this workstation, the command's workstation",
         {1, 7, 16, 21105, true, OperatoreServerAssente, 1, 5, 105}, QByteArray("H0100716211051" "0000" "01" "05" "0105")},
        {"without operator", {1, 7, 12, 0, false, "0000", 1, 5, 105}, QByteArray("H0100712000000")},
        {"a panel beyond three digits", {1, 1000, 12, 0, false, "0000", 1, 5, 105}, std::nullopt},
        {"a parameter beyond five digits", {1, 7, 16, 100000, false, "0000", 1, 5, 105}, std::nullopt},
        {"an operator code that is not four characters", {1, 7, 16, 5, true, "00", 1, 5, 105}, std::nullopt},
        {"a workstation number beyond two digits", {1, 7, 16, 5, true, "0000", 1, 105, 105}, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CatturaLog log;
        EXPECT_EQ(MessaggioComandoH(c.campi), c.messaggio);
        EXPECT_EQ(log.totale(), c.messaggio ? 0 : 1);
    }
}
