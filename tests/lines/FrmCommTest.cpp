// The line service: run-time state per line kind, opening, tick dispatch and intervals, the
// command timer, and the drain of received records.
#include "tests/lines/LineeDiProva.h"
#include "tests/lines/LinksDiProva.h"

#include "platform/PortaSerialeReale.h"
#include "platform/Temporizzatore.h"
#include "tests/support/PseudoTerminale.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace korb::test {
namespace {

// Slots are filled from index 1, so Slot[0] keeps its default. Each slot gets its own number in
// the text (slot 3 gets "i3"), and a shifted index would show up at once in the expected calls,
// such as ImpostaSlot(3,i3).
Periferica PannelloConSlot(int16_t cod) {
    Periferica p;
    p.CodPeriferica = cod;
    p.Tipo = 3;
    for (int j = 1; j <= MaxSlot; ++j) p.Slot[size_t(j)].CodEprom = QStringLiteral("i%1").arg(j);
    return p;
}

// One row of the opening table. prepara gets the fixture and the number of the line just added and
// must set up stations and keys before the line is opened; the remaining fields are what must hold
// once the start has finished.
struct CasoApertura {
    const char* nome;
    TipoLinea tipo;
    std::function<void(LineeDiProva&, int)> prepara;
    QStringList chiamate;   // link calls of opening and LoadEnquireLista, in order
    int numPerif;
    int16_t indicatore;
    int16_t pronta;
};

// Each row runs on a fixture of its own, because the recorded link calls, keys and panels would
// otherwise carry over from one kind to the next. The call lists are compared whole, so a missing,
// extra or reordered call fails, and an empty list means that the kind must not touch the link at
// all.
TEST(FrmCommApertura, OgniTipoDiLineaFaLeSueChiamate) {
    const QList<CasoApertura> casi = {
        {"PAL: the first keyed subunit", TipoLinea::PAL,
         [](LineeDiProva& t, int l) { t.stazione(l, 5, 40, 3, 11); t.stazione(l, 6, 41, 0, 12); },
         {}, 2, indicatore::PAL, -1},
        {"SCH gets panel entries too", TipoLinea::SCH,
         [](LineeDiProva& t, int l) { t.stazione(l, 7, 42, 0, 13); }, {}, 1, indicatore::Acceso, -1},
        {"PAD", TipoLinea::PAD, [](LineeDiProva& t, int l) { t.stazione(l, 8, 43, 0, 14); }, {}, 1, indicatore::PAD, -1},
        {"TCP: keyed station registered, the other stopped", TipoLinea::TCP,
         [](LineeDiProva& t, int l) { t.stazione(l, 21, 50, 0, 15); t.stazione(l, 22, 51); },
         {"1/1 Apri(TCP,1021,1021,255.255.255.255,0,0,10)",
          "1/2 Apri(TCP,1022,1022,255.255.255.255,0,0,10)", "1/1 Collega(50,21)",
          "1/2 Ferma", "1/1 ImpostaTipo(TCP)"},
         1, indicatore::TCP, -1},
        {"TTV: identity and the seven slots of a panel on line", TipoLinea::TTV,
         [](LineeDiProva& t, int l) {
             // The last argument of stazione is the panel key, 16 here, and the panel record is
             // stored under that same key. The seven ImpostaSlot calls come from this record; the
             // TCP row stores no panel and expects none.
             t.stazione(l, 30, 60, 0, 16);
             t.chiavi.pannelli[16] = PannelloConSlot(60);
         },
         {"1/1 Apri(TTV,1030,1030,255.255.255.255,0,0,10)", "1/1 Collega(60,30)",
          "1/1 ImpostaSlot(1,i1)", "1/1 ImpostaSlot(2,i2)", "1/1 ImpostaSlot(3,i3)", "1/1 ImpostaSlot(4,i4)",
          "1/1 ImpostaSlot(5,i5)", "1/1 ImpostaSlot(6,i6)", "1/1 ImpostaSlot(7,i7)", "1/1 ImpostaTipo(TTV)"},
         1, indicatore::TTV, -1},
        {"TLV: a station without key 0 registers panel 0", TipoLinea::TLV,
         [](LineeDiProva& t, int l) {
             // This station has no key, so IND1 is registered with 0 instead of its code 70 and
             // gets no slots. It is also left out of the panel count, which is why two registered
             // stations give a count of 1.
             t.stazione(l, 1, 70);
             t.stazione(l, 2, 71, 0, 17);
             t.chiavi.pannelli[17] = PannelloConSlot(71);
         },
         {"1 TLV ApriPorta(1)", "1 TLV AvviaLink(4)", "1 TLV RegistraPeriferica(IND1,0)",
          "1 TLV RegistraPeriferica(IND2,71)", "1 TLV RegistraSlot(IND2,1,i1)", "1 TLV RegistraSlot(IND2,2,i2)",
          "1 TLV RegistraSlot(IND2,3,i3)", "1 TLV RegistraSlot(IND2,4,i4)", "1 TLV RegistraSlot(IND2,5,i5)",
          "1 TLV RegistraSlot(IND2,6,i6)", "1 TLV RegistraSlot(IND2,7,i7)"},
         1, indicatore::TLV, -1},
        {"DIR with its panel", TipoLinea::DIR,
         [](LineeDiProva& t, int l) {
             // The station is given no key here. The panel is reached in two steps instead, from
             // code 80 to key 18 in perCodice and from key 18 to the record in pannelli. Its Tipo
             // of 2 is the fifth argument expected in ConfiguraLink.
             t.stazione(l, 1, 80);
             t.chiavi.perCodice[80] = 18;
             Periferica p;
             p.Tipo = 2;
             t.chiavi.pannelli[18] = p;
         },
         {"DIR ConfiguraLink(1,3,80,7,2,9)", "DIR ApriLink(4)"}, 1, indicatore::DIR, -1},
        {"DIR without a panel closes the component", TipoLinea::DIR, [](LineeDiProva& t, int l) { t.stazione(l, 1, 0); },
         {"DIR ChiudiLink"}, 0, indicatore::Spento, -1},
        {"MON: identity 0,0 and the link request", TipoLinea::MON,
         [](LineeDiProva& t, int l) {
             // No station is added: the address, identity and timeout are set on the line itself,
             // so the calls carry station number 0, as in "1/0". The 30 set here is the last
             // argument of Apri, where the TCP, TTV and TER rows, which set no timeout, expect 10.
             Seriale& s = t.cfg.Seriali[l];
             s.IdHi = 2;
             s.IdLo = 1;
             s.IP = QStringLiteral("10.0.0.2");
             s.TimeOut = 30;
         },
         {"1/0 Apri(MON,1500,1501,10.0.0.2,2,1,30)", "1/0 Collega(0,0)", "1/0 Invia(Q030110400000)"},
         1, indicatore::Spento, -1},
        {"TER: a link per terminal, no panels yet", TipoLinea::TER,
         [](LineeDiProva& t, int l) {
             // stazione returns a reference to the stored station, so these assignments change the
             // configuration itself. A TER line takes address and identity from each station,
             // unlike the MON row above, which takes them from the line.
             Schedino& s = t.stazione(l, 302);
             s.IdHi = 3;
             s.IdLo = 2;
             s.IP = QStringLiteral("10.0.0.3");
         },
         {"1/1 Apri(TER,1502,1500,10.0.0.3,3,2,10)"}, 0, indicatore::Spento, -1},
        {"REL only shows its indicator", TipoLinea::REL, [](LineeDiProva&, int) {}, {}, 0, indicatore::REL, -1},
    };
    for (const CasoApertura& c : casi) {
        SCOPED_TRACE(c.nome);
        LineeDiProva t;
        // Parameter 7 is the 4 seen in AvviaLink(4) and ApriLink(4), and parameter 10 is the 9
        // that ends ConfiguraLink. They differ from each other so that swapping them would fail
        // the comparison.
        t.parametri({{7, 4}, {10, 9}});
        const int l = t.linea(c.tipo);
        c.prepara(t, l);
        t.avvia();
        EXPECT_EQ(t.link.chiamate, c.chiamate);
        EXPECT_EQ(t.stato(l).numPerif, c.numPerif);
        EXPECT_EQ(t.comm.Indicatore(l), c.indicatore);
        // The lookup uses find, so a line whose indicator was never shown stays absent from the
        // map and is counted as off. The indicator is checked in both places, in the line service
        // and in what was passed on for display, since the two must agree.
        const auto mostrato = t.servizi.indicatori.find(l);
        EXPECT_EQ(mostrato == t.servizi.indicatori.end() ? indicatore::Spento : mostrato->second, c.indicatore);
        // The ready flag is -1 when the line is ready and 0 when it is not. Each row of the table
        // expects -1, including the lines that end up with no panels.
        EXPECT_EQ(t.stato(l).pronta, c.pronta);
    }
}

// A line whose kind nothing serves (no handler, no device service, no workstation network)
// is neither opened nor ticked, never ready, shows as off, and is logged once at start.
TEST(FrmCommApertura, UnaLineaCheNessunoServeRestaChiusaESiRegistraUnaVolta) {
    // togli runs after the line has been configured but before the start, so the service is
    // already gone when the line would be opened. The XYZ row removes nothing, because its text is
    // no known kind to begin with.
    struct Caso {
        const char* tipo;
        std::function<void(LineeDiProva&)> togli;   // takes away what serves the kind
        const char* perche;
    } casi[] = {
        {"PAD", [](LineeDiProva& t) { t.comm.ImpostaGestore(TipoLinea::PAD, nullptr); }, "no handler"},
        {"SCH", [](LineeDiProva& t) { t.comm.ImpostaGestore(TipoLinea::SCH, nullptr); }, "no handler"},
        {"PAL", [](LineeDiProva& t) { t.comm.ImpostaGestore(TipoLinea::PAL, nullptr); }, "no handler"},
        {"XYZ", [](LineeDiProva&) {}, "no handler"},
        {"MON", [](LineeDiProva& t) { t.servizi.rete = false; }, "workstation network"},
        {"TER", [](LineeDiProva& t) { t.servizi.rete = false; }, "workstation network"},
        {"REL", [](LineeDiProva& t) { t.servizi.dispositivi = false; }, "device service"},
        {"CMD", [](LineeDiProva& t) { t.servizi.dispositivi = false; }, "device service"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        CatturaLog log;
        LineeDiProva t;
        // A served line stands beside the unserved one in each case, to show that the start goes
        // on for the others. Its link calls begin with "DIR", so they do not match the line-number
        // filter used below.
        const int servita = t.linea(TipoLinea::DIR);
        t.stazione(servita, 1, 80);
        const int l = t.lineaDaCodice(QLatin1String(c.tipo), 2);
        // The station has a key, so on a served bus line it would count as a panel. The panel
        // count of 0 expected below therefore comes from the kind not being served and not from an
        // empty line.
        t.stazione(l, 8, 45, 0, 15);
        c.togli(t);
        t.avvia();

        EXPECT_FALSE(t.comm.Servita(l));
        EXPECT_TRUE(t.comm.Servita(servita));
        EXPECT_EQ(t.stato(l).numPerif, 0);
        EXPECT_EQ(t.stato(l).pronta, 0);
        EXPECT_EQ(t.comm.Indicatore(l), indicatore::Spento);
        EXPECT_EQ(t.servizi.indicatori[l], indicatore::Spento);
        EXPECT_EQ(t.porte.count(2), 0u) << "no port made for it";
        EXPECT_EQ(t.comm.TimerTick(l), nullptr);
        EXPECT_TRUE(t.link.chiamate.filter(QRegularExpression(QStringLiteral("^%1[/ ]").arg(l))).isEmpty())
            << t.link.chiamate.join(QLatin1Char('\n')).toStdString();
        const QString voce = QStringLiteral("OpenMultiCom: line %1 (%2) is not served").arg(l).arg(QLatin1String(c.tipo));
        int voci = 0;
        // The bool is added as 0 or 1, so this counts the entries that have both the right line
        // and the right reason. Checking the reason keeps a missing device service from passing as
        // a missing handler.
        for (const VoceLog& v : log.voci()) voci += v.testo.startsWith(voce) && v.testo.contains(QLatin1String(c.perche));
        EXPECT_EQ(voci, 1) << log.riassunto().toStdString();
        // A PAD line also loads the PAD texts, which this data folder lacks.
        const int testiPAD = log.conta(QStringLiteral("Error loading PAD mdb"));
        EXPECT_EQ(testiPAD, QLatin1String(c.tipo) == QLatin1String("PAD") ? 1 : 0);
        // The total is checked as well as the matching entry, so an additional message with
        // another wording would also fail. For PAD the sum is 2, for the other kinds 1.
        EXPECT_EQ(log.totale(), 1 + testiPAD) << log.riassunto().toStdString();

        // Neither a rebuild of its panels, nor giving its ready flag back, nor a reopening, nor
        // its tick make it work, and nothing more is logged.
        t.comm.LoadEnquireLista(l);
        t.comm.SetIntervalloTick(l);
        t.comm.AbilitaSeriale(l);
        EXPECT_EQ(t.comm.ApriSeriale(l), 0);
        t.comm.Tick(l);
        EXPECT_EQ(t.stato(l).pronta, 0);
        EXPECT_EQ(t.servizi.indicatori[l], indicatore::Spento);
        EXPECT_EQ(t.porte.count(2), 0u);
        EXPECT_EQ(log.totale(), 1 + testiPAD) << log.riassunto().toStdString();
    }
}

// The indicators of the configured lines are shown, each first as off; lines beyond the
// eighth have none.
TEST(FrmCommApertura, SiVedonoGliIndicatoriDelleLineeConfigurate) {
    LineeDiProva t;
    for (int i = 1; i <= 9; ++i) t.stazione(t.linea(TipoLinea::PAL, int16_t(i)), 5, 40, 0, 11);
    t.portaRifiutata = 2;
    // The three steps of the start are called one by one, so that the indicators can be read
    // between them. After the first step they must be off, and only opening and loading the panels
    // turns them on.
    t.comm.InitStatoSeriali();
    EXPECT_EQ(t.servizi.mostrati, (QList<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(t.servizi.indicatori[i], indicatore::Spento) << i;
    t.comm.OpenMultiCom();
    t.comm.LoadEnquireListaTutte();
    EXPECT_EQ(t.servizi.indicatori[1], indicatore::PAL);
    EXPECT_EQ(t.servizi.indicatori[2], indicatore::Spento) << "its port could not be opened";
    EXPECT_EQ(t.servizi.indicatori.count(9), 0u);
    EXPECT_EQ(t.comm.Indicatore(9), indicatore::PAL);
}

TEST(FrmCommApertura, PannelliDelBusConCodaEPollPAD) {
    LineeDiProva t;
    const int pal = t.linea(TipoLinea::PAL, 1);
    t.stazione(pal, 5, 40, 3, 11);
    t.stazione(pal, 6, 41, 0, 12);
    t.stazione(pal, 9, 42);   // no key: no entry
    t.stazione(pal, 7, 43, 8, 13);
    t.stazione(pal, 4, 44, 1, 14);
    const int pad = t.linea(TipoLinea::PAD, 2);
    t.stazione(pad, 8, 45, 0, 15);
    t.avvia();

    const StatoSeriale& s = t.stato(pal);
    // The later checks index perif, whose entries start at 1, so the count is asserted first. Five
    // stations were added and the one without a key is skipped, which leaves four.
    ASSERT_EQ(s.numPerif, 4);
    EXPECT_EQ(s.perif[1].subunit, 3);
    EXPECT_EQ(s.perif[1].codScheda, 5);
    EXPECT_EQ(s.perif[1].chiave, 11);
    EXPECT_EQ(s.perif[1].codice, QByteArray(4, char(1)));
    EXPECT_EQ(s.perif[1].risposto, -1);
    EXPECT_EQ(s.perif[1].coda.Capacita, 130);
    // Position 3 holds board 7, the fourth station added. Panel positions close up over the
    // skipped station, so a position in perif must not be used as a station number.
    EXPECT_EQ(s.perif[3].subunit, 8);
    // The poll queue is one place larger than the number of panels: 4 panels give 5 here, and the
    // rebuild test further down gets 3 for 2 panels.
    EXPECT_EQ(s.codaPoll.Capacita, 5);
    // A PAD panel starts with a status request queued.
    EXPECT_EQ(PescaDaCoda(t.stato(pad).perif[1].coda), QByteArray("9?"));
}

// The kinds come from a real links database here, where most other tests set them on the line
// directly. The code must match exactly: lower case or a leading blank makes it unknown, even
// though the same letters in the right form name a served kind.
TEST(FrmCommApertura, SoloIlCodiceComeScrittoDaUnTipoAllaLinea) {
    LinksDiProva links;
    links.riga("Config", {{"tipo", "mon"}, {"IDseriale", 1}, {"Porta", 1203}});
    links.riga("Config", {{"tipo", " TCP"}, {"IDseriale", 2}});
    links.riga("Config", {{"tipo", "dir"}, {"IDseriale", 3}});
    links.riga("Config", {{"tipo", "PAL"}, {"IDseriale", 4}});
    LineeDiProva t;
    // The copy puts the prepared database under the name and folder from which LoadSeriali reads.
    // It has to be there before the load, and the stations are allocated only after it, because
    // their number depends on the kind: 31 for PAL and 0 for the line written "dir".
    ASSERT_TRUE(QFile::copy(links.file(), t.cartella.percorso(SchemaLinks::NomeFile)));
    ASSERT_TRUE(t.cfg.LoadSeriali());
    t.cfg.AllocaSchedini();
    t.avvia();

    // The kind is read once, at load; the text stays as stored. A text that is not a code is a
    // line of no kind for the configuration and the line service alike.
    const QStringList testi{"mon", " TCP", "dir", "PAL"};
    const TipoLinea tipi[] = {TipoLinea::Sconosciuto, TipoLinea::Sconosciuto, TipoLinea::Sconosciuto, TipoLinea::PAL};
    for (int l = 1; l <= 4; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(t.cfg.Seriali[l].tipo, testi[l - 1]);
        EXPECT_EQ(t.comm.TipoDiLinea(l), tipi[l - 1]);
    }
    EXPECT_EQ(t.cfg.Seriali[1].IdHi, 3);                // this workstation's, not 12 from Porta as on MON lines
    EXPECT_EQ(t.cfg.Seriali[3].numSchedini, 0);         // no station of a direct line
    EXPECT_EQ(t.cfg.Seriali[4].numSchedini, 31);
    EXPECT_FALSE(t.comm.PresenzaRete);
    EXPECT_FALSE(t.comm.PresenzaDIR);
    EXPECT_EQ(t.link.chiamate, QStringList{});
}

TEST(FrmCommApertura, UnaRicostruzioneTieneICodaComandi) {
    LineeDiProva t;
    const int l = t.linea(TipoLinea::PAL);
    t.stazione(l, 5, 40, 0, 11);
    t.avvia();
    // This is a reference to the line's state, so the checks after the rebuild read the rebuilt
    // state and not an old copy.
    StatoSeriale& s = t.stato(l);
    MettiInCoda(s.codaComandi, "C1");
    MettiInCoda(s.codaRecord, "R1");
    MettiInCoda(s.codaRicevuti, "005X");
    t.stazione(l, 6, 41, 0, 12);

    // The rebuild follows the added station, so the panel list grows from one to two and the poll
    // queue is sized anew. The command, record and received queues hold work already accepted for
    // the line, and clearing them here would lose it.
    t.comm.LoadEnquireLista(l);

    EXPECT_EQ(s.numPerif, 2);
    EXPECT_EQ(s.codaPoll.Capacita, 3);
    EXPECT_EQ(PescaDaCoda(s.codaComandi), QByteArray("C1"));
    EXPECT_EQ(PescaDaCoda(s.codaRecord), QByteArray("R1"));
    EXPECT_EQ(PescaDaCoda(s.codaRicevuti), QByteArray("005X"));
    EXPECT_EQ(s.pronta, -1);
}

// The records waiting for a PAD panel stay with its board across a rebuild, the new status
// request behind them; a board that left the line takes its records with it, and one that
// joined starts with the status request alone.
TEST(FrmCommApertura, UnaRicostruzioneTieneIRecordDeiPannelliRimasti) {
    LineeDiProva t;
    const int l = t.linea(TipoLinea::PAD);
    t.stazione(l, 5, 40, 0, 11);
    t.stazione(l, 7, 41, 0, 12);
    t.avvia();
    StatoSeriale& s = t.stato(l);
    ASSERT_EQ(s.numPerif, 2);
    MettiInCoda(s.perif[1].coda, "R5");
    MettiInCoda(s.perif[2].coda, "R7a");
    MettiInCoda(s.perif[2].coda, "R7b");
    // Board 5's station now serves board 6; board 7 stays.
    t.cfg.Seriali[l].schedini[1].IdScheda = 6;

    t.comm.LoadEnquireLista(l);

    // Reading empties the queue, so each board can be checked only once. The position is looked up
    // by board number because a rebuild may move panels, and a board that is not on the line gives
    // -1 and so an empty list.
    auto coda = [&](int16_t scheda) {
        QList<QByteArray> r;
        const int16_t i = t.comm.GetIdxPerSeriale(l, scheda);
        if (i < 1) return r;
        while (s.perif[i].coda.NumVoci > 0) r << PescaDaCoda(s.perif[i].coda);
        return r;
    };
    ASSERT_EQ(s.numPerif, 2);
    // The first "9?" was queued at the start, R7a and R7b were added by the test, and the last
    // "9?" comes from the rebuild. Their order shows that new requests go behind what was already
    // waiting.
    EXPECT_EQ(coda(7), (QList<QByteArray>{"9?", "R7a", "R7b", "9?"}));
    EXPECT_EQ(coda(6), QList<QByteArray>{"9?"});
    EXPECT_EQ(t.comm.GetIdxPerSeriale(l, 5), -1);
    EXPECT_EQ(s.perif[t.comm.GetIdxPerSeriale(l, 6)].coda.Capacita, CapacitaCodaPerif);
}

TEST(FrmCommApertura, DuePADCaricanoITestiUnaVolta) {
    CatturaLog log;
    LineeDiProva t;
    t.linea(TipoLinea::PAD, 1);
    t.linea(TipoLinea::PAD, 2);
    t.linea(TipoLinea::REL);
    t.linea(TipoLinea::TLC);
    t.comm.ScanTipiSeriali();
    // The PAD menu is requested once although there are two PAD lines: the scan acts on the
    // presence of a kind and not on the number of its lines.
    EXPECT_EQ(t.servizi.chiamate, (QStringList{"MostraMenuPAD", "AvviaRelay", "AvviaVideoCamera"}));
    EXPECT_EQ(t.nomi.NumTipiEvento, 55);
    // The data folder has no PAD.MDB: one load, one entry.
    EXPECT_EQ(log.conta(QStringLiteral("Error loading PAD mdb")), 1) << log.riassunto().toStdString();
    EXPECT_TRUE(t.comm.PresenzaPAD);
    EXPECT_FALSE(t.comm.PresenzaRete);
}

// The same TER line is scanned twice, first on an ordinary workstation and then on one that is
// itself a terminal. On the terminal the line does not count as network presence and the terminals
// menu is not requested.
TEST(FrmCommApertura, UnTerminaleNonMostraIlMenuTerminali) {
    for (bool terminale : {false, true}) {
        SCOPED_TRACE(terminale);
        LineeDiProva t;
        t.postazione.PostazioneTerminale = terminale;
        t.linea(TipoLinea::TER);
        t.comm.ScanTipiSeriali();
        EXPECT_EQ(t.comm.PresenzaRete, !terminale);
        EXPECT_EQ(t.servizi.chiamate.contains(QStringLiteral("MostraMenuTerminali")), !terminale);
    }
}

TEST(FrmCommApertura, UnaPortaTenutaDaAltriLasciaFermaSoloLaSuaLinea) {
    PseudoTerminale libero, occupato;
    ASSERT_TRUE(libero.aperto() && occupato.aperto());
    LineeDiProva t;
    t.impostazioni.imposta(QStringLiteral("PortaSeriale1"), libero.dispositivo());
    t.impostazioni.imposta(QStringLiteral("PortaSeriale2"), occupato.dispositivo());
    // This second owner opens port 2 first and stays in scope until the end of the test, so the
    // device is still held when the line service tries to open it.
    PortaSerialeReale altroProgramma(2, t.impostazioni);
    ASSERT_TRUE(altroProgramma.apri().ok());

    // A second line service is built on the same collaborators, because this test needs real
    // serial ports where the fixture's own service works with test ports. The checks below must
    // therefore read comm and not t.comm.
    FrmComm comm(FrmComm::Collegamenti{t.cfg, t.cfgBase, t.postazione, t.nomi, t.servizi, t.chiavi, t.decodificatore,
                                       t.link, t.codici, t.orologio, FrmComm::PorteReali(t.impostazioni)});
    // A PAL line is opened only while a handler is registered for its kind, so the new service is
    // given one before it starts.
    comm.ImpostaGestore(TipoLinea::PAL, &t.fermo);
    const int uno = t.linea(TipoLinea::PAL, 1);
    t.stazione(uno, 5, 40, 0, 11);
    const int due = t.linea(TipoLinea::PAL, 2);
    t.stazione(due, 6, 41, 0, 12);
    const int dir = t.linea(TipoLinea::DIR);
    t.stazione(dir, 1, 80);
    CatturaLog log;
    comm.InitStatoSeriali();
    comm.OpenMultiCom();
    comm.LoadEnquireListaTutte();

    EXPECT_EQ(comm.StatoSeriali[uno].pronta, -1);
    EXPECT_EQ(comm.Indicatore(uno), indicatore::PAL);
    EXPECT_EQ(comm.StatoSeriali[due].pronta, 0);
    EXPECT_EQ(comm.Indicatore(due), indicatore::Spento);
    EXPECT_EQ(comm.StatoSeriali[dir].pronta, -1);
    bool registrato = false;
    // The entry is recognised by message number 28 together with the exact text, leading blank
    // included. It names COM2, so the log tells which of the two ports could not be opened.
    for (const VoceLog& v : log.voci()) registrato |= v.messaggio == 28 && v.testo == QLatin1String(" COM2");
    EXPECT_TRUE(registrato) << log.riassunto().toStdString();
    ASSERT_NE(comm.Comunicazione(uno), nullptr);
    EXPECT_TRUE(comm.Comunicazione(uno)->aperta());
    EXPECT_EQ(comm.Comunicazione(dir), nullptr);   // a direct line gets a timer but no port
    EXPECT_NE(comm.TimerTick(dir), nullptr);
}

TEST(FrmCommApertura, ChiudiSerialeSpegneDTRELIndicatore) {
    LineeDiProva t;
    const int l = t.linea(TipoLinea::PAD, 4);
    t.stazione(l, 8, 45, 0, 15);
    t.avvia();
    ASSERT_TRUE(t.porte[4]->aperta());
    t.comm.ChiudiSeriale(l);
    EXPECT_FALSE(t.porte[4]->aperta());
    // The list is checked first because last() needs at least one element. Only the final DTR
    // change matters here: after closing, the signal must have been left off.
    ASSERT_FALSE(t.porte[4]->cambiDTR().isEmpty());
    EXPECT_FALSE(t.porte[4]->cambiDTR().last());
    EXPECT_EQ(t.comm.Indicatore(l), indicatore::Spento);
    // Opening again makes the line ready; a line whose port refuses stays not ready.
    EXPECT_EQ(t.comm.ApriSeriale(l), -1);
    EXPECT_EQ(t.stato(l).pronta, -1);
    // The line is open and ready at this point. A reopening that fails must take the ready flag
    // back from -1 to 0, otherwise the line would go on being treated as ready without a usable
    // port.
    t.porte[4]->falliscaApertura();
    EXPECT_EQ(t.comm.ApriSeriale(l), 0);
    EXPECT_EQ(t.stato(l).pronta, 0);
}

// --- Timers

TEST(FrmCommTimer, IntervalliPerTipo) {
    LineeDiProva t;
    // Parameter 1 sets the interval for PAL lines only: of the kinds listed, PAL is the one that
    // gets 70, while SCH stays at 50 and the others at 100.
    t.parametri({{1, 70}});
    struct {
        TipoLinea tipo;
        int intervallo;   // -1: no timer
    } casi[] = {{TipoLinea::PAL, 70}, {TipoLinea::SCH, 50}, {TipoLinea::PAD, 100}, {TipoLinea::TCP, 100},
                {TipoLinea::DIR, 100}, {TipoLinea::TLV, 100}, {TipoLinea::MON, 100}};
    for (const auto& c : casi) {
        // Each line gets the next free port number, so no two share a port. Code 40 + l and key l
        // are entered in perCodice and pannelli too, because a DIR line finds its panel through
        // these and would otherwise have none.
        const int l = t.linea(c.tipo, int16_t(t.cfg.Seriali.Num() + 1));
        t.stazione(l, int16_t(l), int16_t(40 + l), 0, int16_t(l));
        t.chiavi.perCodice[40 + l] = int16_t(l);
        t.chiavi.pannelli[l] = PannelloConSlot(int16_t(40 + l));
    }
    // A line that could have a timer but has no panels differs from one that has no timer at all:
    // this PAL line gets a timer with interval 0, while TimerTick of the REL line returns null.
    const int senzaPannelli = t.linea(TipoLinea::PAL, 20);
    const int rel = t.linea(TipoLinea::REL);
    t.avvia();
    // Lines are numbered from 1 in the order they were added, so row i of the table is line i + 1.
    // The two extra lines were added after the table and do not disturb this.
    for (int i = 0; i < int(std::size(casi)); ++i) {
        SCOPED_TRACE(NomeTipoLinea(casi[i].tipo).data());
        ASSERT_NE(t.comm.TimerTick(i + 1), nullptr);
        EXPECT_EQ(t.comm.TimerTick(i + 1)->intervallo(), casi[i].intervallo);
    }
    ASSERT_NE(t.comm.TimerTick(senzaPannelli), nullptr);
    EXPECT_EQ(t.comm.TimerTick(senzaPannelli)->intervallo(), 0);
    EXPECT_EQ(t.comm.TimerTick(rel), nullptr);
}

// A handler that does no work and only records what reaches it. Ticks go into linee and
// notifications into avvisi, so a test can tell which line was handled and by which call. The bool
// answer is written as 0 or 1.
class Contatore : public GestoreLinea {
public:
    QList<int16_t> linee;
    QStringList avvisi;
    void Esegui(int16_t l) override { linee << l; }
    void ComandoSettore(int16_t l) override { avvisi << QStringLiteral("comando %1").arg(l); }
    void RispostaPannello(int16_t l, bool r) override { avvisi << QStringLiteral("risposta %1 %2").arg(l).arg(r); }
};

TEST(FrmCommTimer, IlTickChiamaIlGestoreDelTipo) {
    LineeDiProva t;
    const int pal = t.linea(TipoLinea::PAL, 1);
    t.stazione(pal, 5, 40, 0, 11);
    const int vuota = t.linea(TipoLinea::PAL, 2);
    const int tcp = t.linea(TipoLinea::TCP, 1);
    t.avvia();
    Contatore gestore;
    // The handler is replaced after the start, when the lines are already open. The tick must look
    // up the handler at each call, so that the new one takes effect without a reopening.
    t.comm.ImpostaGestore(TipoLinea::PAL, &gestore);

    t.comm.Tick(pal);
    t.comm.Tick(vuota);   // a line with no panels is never handled
    t.comm.Tick(0);
    EXPECT_EQ(gestore.linee, QList<int16_t>{int16_t(pal)});
    // What concerns the handler's own state goes to the handler of the line's kind.
    t.comm.ComandoSettore(vuota);
    t.comm.RispostaPannello(pal, false);
    t.comm.RispostaPannello(tcp, true);
    t.comm.ComandoSettore(0);
    EXPECT_EQ(gestore.avvisi, (QStringList{QStringLiteral("comando %1").arg(vuota), QStringLiteral("risposta %1 0").arg(pal)}));

    // The event replay runs in place of the handler.
    t.postazione.SimulazioneAttiva = true;
    t.comm.Tick(pal);
    EXPECT_EQ(gestore.linee.size(), 1);
    EXPECT_EQ(t.servizi.chiamate.count(QStringLiteral("SimulaEvento")), 1);
}

TEST(FrmCommTimer, AllUscitaLeLineeSiFermanoEQuelleSenzaTimerContanoFerme) {
    LineeDiProva t;
    const int pal = t.linea(TipoLinea::PAL, 1);
    t.stazione(pal, 5, 40, 0, 11);
    t.linea(TipoLinea::REL);
    t.linea(TipoLinea::PAL, 2);   // no panels
    const int tcp = t.linea(TipoLinea::TCP);
    t.stazione(tcp, 21, 50, 0, 15);
    t.avvia();
    // The lines are still working here, so the answer must be false. This check gives the later
    // true its meaning, since it has to come from the shutdown.
    EXPECT_FALSE(t.comm.LineeInattive());

    t.postazione.ChiusuraInCorso = true;
    // Only the PAL line is ticked after the shutdown has begun, and that is enough. None of the
    // other lines was ticked, so none of them may hold back the true answer below.
    t.comm.Tick(pal);
    EXPECT_EQ(t.stato(pal).pronta, 0);
    EXPECT_TRUE(t.comm.LineeInattive());
}

TEST(FrmCommTimer, AttivaComandiUnoPerTickSulBusTuttiSullaRete) {
    LineeDiProva t;
    const int pal = t.linea(TipoLinea::PAL, 1);
    t.stazione(pal, 5, 40, 0, 11);
    const int tcp = t.linea(TipoLinea::TCP);
    t.stazione(tcp, 21, 50, 0, 15);
    const int pad = t.linea(TipoLinea::PAD, 2);
    t.stazione(pad, 8, 45, 0, 16);
    t.avvia();
    for (int i = 1; i <= 5; ++i) {
        MettiInCoda(t.stato(pal).codaComandi, "P" + QByteArray::number(i));
        MettiInCoda(t.stato(tcp).codaComandi, "T" + QByteArray::number(i));
        MettiInCoda(t.stato(pad).codaComandi, "D" + QByteArray::number(i));
    }
    t.comm.AttivaComandi();
    // One call takes a single command from the bus line but empties the queue of the TCP line.
    // After two calls the bus has given up P1 and P2, which leaves the 3 of its 5 commands checked
    // below.
    EXPECT_EQ(t.decodificatore.comandi, (QStringList{"1:P1", "2:T1", "2:T2", "2:T3", "2:T4", "2:T5"}));
    t.comm.AttivaComandi();
    EXPECT_EQ(t.decodificatore.comandi.last(), QStringLiteral("1:P2"));
    EXPECT_EQ(t.stato(pal).codaComandi.NumVoci, 3);
    EXPECT_EQ(t.stato(pad).codaComandi.NumVoci, 5);   // the PAD handler takes its own
}

// --- Drain

struct Drenaggio : ::testing::Test {
    Drenaggio() {
        dir = t.linea(TipoLinea::DIR);
        t.stazione(dir, 1, 80);
        tcp = t.linea(TipoLinea::TCP);
        t.stazione(tcp, 21, 50, 0, 15);
        t.avvia();
    }
    LineeDiProva t;
    int dir = 0, tcp = 0;
};

TEST_F(Drenaggio, SospesoDaArchivioOElencoIRecordAspettanoInOrdine) {
    // Each of the four flags is tried alone through a pointer to member. All rounds use the same
    // fixture, so each one clears the decoded list at its start and resets its flag before the
    // final tick.
    for (auto flag : {&StatoPostazione::ElencoInCorso, &StatoPostazione::ControlloArchivioAuto,
                      &StatoPostazione::RichiestaCreaStorico, &StatoPostazione::RichiestaTravaso}) {
        t.decodificatore.decodificati.clear();
        t.postazione.*flag = true;
        t.link.daDiretto = {"A", "B"};
        t.comm.Tick(dir);
        t.link.daDiretto = {"C"};
        t.comm.Tick(dir);
        EXPECT_TRUE(t.decodificatore.decodificati.isEmpty());
        // While decoding is suspended, the ticks still take the records out of the link component.
        // A and B come from the first tick and C from the second, and all three wait in the line's
        // own queue.
        EXPECT_EQ(t.stato(dir).codaRicevuti.NumVoci, 3);
        t.postazione.*flag = false;
        t.comm.Tick(dir);   // nothing new arrives: the held records still go
        EXPECT_EQ(t.decodificatore.decodificati, (QStringList{"1:A", "1:B", "1:C"}));
    }
}

TEST_F(Drenaggio, NonSiRientraNelDrenaggio) {
    MettiInCoda(t.stato(tcp).codaRicevuti, "X1");
    // The hook runs while a record of the direct line is being decoded, so the call inside it is a
    // drain within a drain. It must leave X1 in its queue and must not disturb the outer drain,
    // which goes on to B.
    t.decodificatore.durante = [&](int16_t l) {
        if (l == dir) t.comm.PescaRicevuti(tcp);   // a nested drain of another line returns at once
    };
    t.link.daDiretto = {"A", "B"};
    t.comm.Tick(dir);
    EXPECT_EQ(t.decodificatore.decodificati, (QStringList{"1:A", "1:B"}));
    EXPECT_EQ(t.stato(tcp).codaRicevuti.NumVoci, 1);
    // Once the outer drain has finished, the same call works. The block on nested drains must
    // therefore be released at the end, or no line would ever be drained again.
    t.comm.PescaRicevuti(tcp);
    EXPECT_EQ(t.decodificatore.decodificati.last(), QStringLiteral("2:X1"));
}

TEST_F(Drenaggio, CodaEventiPienaFermaIlDecoderELaLineaSmetteDiRicevere) {
    // With 99 free event places nothing is decoded, and with 100, set further down, decoding
    // resumes, so 100 is the least that lets a record through.
    t.decodificatore.postiEventi = 99;
    for (int i = 1; i <= 250; ++i) t.link.daDiretto.push_back("R" + QByteArray::number(i));
    t.comm.Tick(dir);
    t.comm.Tick(dir);
    EXPECT_TRUE(t.decodificatore.decodificati.isEmpty());
    // Of the 250 records, 200 fill the received queue and 50 stay in the component. The second
    // tick must not push the queue past its capacity, since the component can still hold what the
    // line does not take.
    EXPECT_EQ(t.stato(dir).codaRicevuti.NumVoci, CapacitaCodaRicevuti);
    EXPECT_EQ(t.link.daDiretto.size(), 50u);   // the rest waits in the component
    EXPECT_FALSE(t.comm.PuoRicevere(dir, 1));

    t.decodificatore.postiEventi = 100;
    t.comm.Tick(dir);
    // The queue starts out full, so the last 50 records can come in only after the first 200 have
    // made room. Two ticks are allowed for that, and the loop below checks that no record is lost,
    // doubled or out of order across the two stores.
    t.comm.Tick(dir);
    ASSERT_EQ(t.decodificatore.decodificati.size(), 250);
    for (int i = 1; i <= 250; ++i) EXPECT_EQ(t.decodificatore.decodificati[i - 1], QStringLiteral("1:R%1").arg(i));
}

TEST_F(Drenaggio, UnaCodaRicevutiCrescePiuttostoCheSovrascrivere) {
    t.postazione.RichiestaTravaso = true;
    // The records are put straight into the queue, past the check that stops a tick from taking
    // more. Since 230 exceeds the capacity of 200, the queue has to grow; overwriting would lose
    // M1, which is expected first below.
    for (int i = 1; i <= 230; ++i) MettiInCoda(t.stato(tcp).codaRicevuti, "M" + QByteArray::number(i));
    t.postazione.RichiestaTravaso = false;
    t.comm.PescaRicevuti(tcp);
    ASSERT_EQ(t.decodificatore.decodificati.size(), 230);
    EXPECT_EQ(t.decodificatore.decodificati.first(), QStringLiteral("2:M1"));
    EXPECT_EQ(t.decodificatore.decodificati.last(), QStringLiteral("2:M230"));
}

// Each record taken gives the line its ready flag back as the port allows: a receiver-bus or
// PAD line whose port is closed stays not ready; the lines whose panels send on their own keep
// the flag they have.
TEST(FrmCommDrenaggio, OgniRecordPresoRestituisceLaLineaProntaQuantoLaPortaConsente) {
    LineeDiProva t;
    const int pal = t.linea(TipoLinea::PAL, 1);
    t.stazione(pal, 5, 40, 0, 11);
    const int pad = t.linea(TipoLinea::PAD, 2);
    t.stazione(pad, 6, 41, 0, 12);
    const int tcp = t.linea(TipoLinea::TCP);
    t.stazione(tcp, 21, 50, 0, 15);
    const int dir = t.linea(TipoLinea::DIR);
    t.stazione(dir, 1, 80);
    t.avvia();
    // Only the PAD port is closed, while the PAL port stays open. This is what makes the pair
    // {pad, -1, 0} differ from {pal, 0, -1}: taking a record sets the flag from the state of the
    // port and does not simply raise it.
    t.comm.ChiudiSeriale(pad);
    struct Caso {
        int linea;
        int16_t prima, dopo;
    } casi[] = {
        {pal, 0, -1}, {pad, -1, 0}, {tcp, 0, -1}, {dir, 0, 0}, {dir, -1, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString(NomeTipoLinea(t.comm.TipoDiLinea(c.linea))).toStdString() + " " + std::to_string(c.prima));
        t.stato(c.linea).pronta = c.prima;
        MettiInCoda(t.stato(c.linea).codaRicevuti, "R");
        t.comm.PescaRicevuti(c.linea);
        EXPECT_EQ(t.decodificatore.decodificati.last(), QStringLiteral("%1:R").arg(c.linea));
        EXPECT_EQ(t.stato(c.linea).codaRicevuti.NumVoci, 0);
        EXPECT_EQ(t.stato(c.linea).pronta, c.dopo);
    }
}

TEST_F(Drenaggio, LeLineeDiReteSmistanoIMessaggiEDecodificanoIRecord) {
    // The key of the map is line and station. The first character decides the way: Q, L and U
    // messages go to the workstation services, while a record that starts with a board number goes
    // to the decoder.
    t.link.messaggi[{tcp, 1}] = {"Q0301104000000", "0210E012001", "L091", "U0301250000000"};
    t.comm.Tick(tcp);
    EXPECT_EQ(t.servizi.chiamate.filter(QRegularExpression("^[QLU] ")),
              (QStringList{"Q Q0301104000000", "L L091", "U U0301250000000"}));
    EXPECT_EQ(t.decodificatore.decodificati, QStringList{"2:0210E012001"});
}

// A panel on a TCP or TTV station speaks for its own board only (positions 1-3 of a TCP
// record, 2-4 of a TTV record); other records are dropped with a log entry.
TEST(FrmCommRete, UnaStazioneDiPannelloParlaSoloPerLaSuaScheda) {
    test::CatturaLog log;
    LineeDiProva t;
    const int tcp = t.linea(TipoLinea::TCP);
    t.stazione(tcp, 21, 50, 0, 15);
    t.stazione(tcp, 22, 51, 0, 16);
    const int ttv = t.linea(TipoLinea::TTV);
    t.stazione(ttv, 7, 52, 0, 17);
    t.avvia();
    // Station 1 has board 21, so records must start with 021. "0220E012001" names board 22 and
    // "21" is too short to hold a board number, so both are dropped; "021" is just long enough and
    // passes. With "P00800E012" on the TTV line, whose board is 7, this makes the 3 refusals
    // counted below.
    t.link.messaggi[{tcp, 1}] = {"0220E012001", "021", "21", "0210E012002"};
    t.link.messaggi[{tcp, 2}] = {"0220E012003"};
    t.link.messaggi[{ttv, 1}] = {"P00800E012", "P00700E012"};
    t.comm.Tick(tcp);
    t.comm.Tick(ttv);
    EXPECT_EQ(t.decodificatore.decodificati,
              (QStringList{"1:021", "1:0210E012002", "1:0220E012003", "2:P00700E012"}));
    int rifiutati = 0;
    for (const VoceLog& v : log.voci()) rifiutati += v.testo.contains(QLatin1String("a record not for its board"));
    EXPECT_EQ(rifiutati, 3) << log.riassunto().toStdString();
}

// Every waiting message is taken in one tick, a lower station emptied first, each handed on
// with the station whose link delivered it.
TEST(FrmCommRete, IMessaggiDiServizioPortanoLaStazioneCheLiHaConsegnati) {
    LineeDiProva t;
    const int ter = t.linea(TipoLinea::TER);
    for (int16_t id : {302, 303, 304}) t.stazione(ter, id);
    t.avvia();
    // A TER line opens with no panels, and a line without panels is not handled by the tick. The
    // count is set by hand so that the messages are read at all.
    t.stato(ter).numPerif = 1;
    // Station 3 is filled before station 1 on purpose. The expected order starts with station 1
    // all the same, so it must come from the station numbers and not from the order in which the
    // messages were stored.
    t.link.messaggi[{ter, 3}] = {"Q0304114000000", "U0304250010050"};
    t.link.messaggi[{ter, 1}] = {"Q0302104000000", "Q0302114000000"};
    t.comm.Tick(ter);
    EXPECT_EQ(t.servizi.chiamate.filter(QRegularExpression("^[QU] ")),
              (QStringList{"Q Q0302104000000", "Q Q0302114000000", "Q Q0304114000000", "U U0304250010050"}));
    EXPECT_EQ(t.servizi.stazioni, (QList<int16_t>{1, 1, 3, 3}));
    // A tick that brings nothing runs neither the terminals' commands nor the decoding.
    t.servizi.chiamate.clear();
    t.comm.Tick(ter);
    EXPECT_TRUE(t.servizi.chiamate.isEmpty());
}

TEST(FrmCommRete, SulleLineeTERIComandiVannoAPollTerminali) {
    LineeDiProva t;
    const int ter = t.linea(TipoLinea::TER);
    t.stazione(ter, 302);
    t.avvia();
    t.stato(ter).numPerif = 1;   // a terminal with panels assigned
    t.comm.SetIntervalloTick(ter);
    t.link.messaggi[{ter, 1}] = {"C0304010000"};
    t.comm.Tick(ter);
    // The last service call must be the terminals' poll, which shows that the tick ends with it.
    // The message went that way and not to the decoder, whose list stays empty.
    EXPECT_EQ(t.servizi.chiamate.last(), QStringLiteral("PollTerminali(1)"));
    EXPECT_TRUE(t.decodificatore.decodificati.isEmpty());
}

// --- Frames read on PAD lines

TEST(FrmCommFrame, LetturaDiUnFrameDati) {
    LineeDiProva t;
    const int pad = t.linea(TipoLinea::PAD);
    t.stazione(pad, 5, 40, 0, 11);
    t.stazione(pad, 12, 41, 0, 12);
    t.avvia();
    t.chiavi.pad[{pad, 12}] = 12;
    StatoSeriale& s = t.stato(pad);
    // The body is "001", the three-digit board, one digit for the number of records and then each
    // record behind a ">". Adding 48 turns the number into its ASCII digit, so six records give
    // "6"; this works for up to nine. CreaFrame then wraps the body.
    auto frame = [&](const QByteArray& scheda, const QList<QByteArray>& records) {
        QByteArray corpo = "001" + scheda + char(48 + records.size());
        for (const QByteArray& r : records) corpo += '>' + r;
        return CreaFrame(corpo, t.codici);
    };
    // The two clock records carry 10:28 and 09:00, and the correction expected below carries
    // 10:30. Two minutes of difference are accepted without an answer, ninety are not.
    const QByteArray orologioGiusto = "9@" + QByteArray("1028") + "14032026";
    const QByteArray orologioSbagliato = "9@" + QByteArray("0900") + "14032026";
    // The panel is marked as not answering, so that the frame has something to restore. A panel
    // still at its starting value of -1 could not show that the frame sets the flag or reports the
    // return.
    s.perif[2].risposto = 0;

    t.comm.LeggiFrameDati(pad, frame("012", {"9OKAY000", "9?000", orologioGiusto, orologioSbagliato, "1E012003", "9."}));

    EXPECT_EQ(s.perifCorrente, 2);
    EXPECT_EQ(s.perif[2].risposto, -1);
    EXPECT_EQ(t.decodificatore.ripristinati, QList<int16_t>{12});
    // Only two of the six records reach the received queue, each with its board number 012 put in
    // front. The other four are dealt with while the frame is read, and of those only the wrong
    // clock leaves anything behind, a single correction in the record queue.
    EXPECT_EQ(PescaDaCoda(s.codaRicevuti), QByteArray("0121E012003"));
    EXPECT_EQ(PescaDaCoda(s.codaRicevuti), QByteArray("0129."));
    EXPECT_EQ(s.codaRicevuti.NumVoci, 0);
    EXPECT_EQ(PescaDaCoda(s.codaRecord), QByteArray("9@103014032026"));
    EXPECT_EQ(s.codaRecord.NumVoci, 0);

    // A board no panel has: not read, and a fault then has no panel to go to.
    t.comm.LeggiFrameDati(pad, frame("099", {"1E012003"}));
    EXPECT_EQ(s.perifCorrente, -1);
    EXPECT_EQ(s.codaRicevuti.NumVoci, 0);
    t.comm.EventoGuastoPAD(pad, 21);
    EXPECT_TRUE(t.decodificatore.decodificati.isEmpty());
}

TEST(FrmCommFrame, RecordDiGuasto) {
    LineeDiProva t;
    const int pad = t.linea(TipoLinea::PAD);
    t.stazione(pad, 5, 40, 0, 11);
    t.stazione(pad, 12, 41, 0, 12);
    t.avvia();
    // The current panel is normally set by reading a frame. It is set by hand here because no
    // frame is read, and position 2 is board 12, which gives the record its leading 012.
    t.stato(pad).perifCorrente = 2;
    t.comm.EventoGuastoPAD(pad, 52);   // queued and decoded at once
    EXPECT_EQ(t.decodificatore.decodificati, QStringList{"1:0129X052"});
    t.comm.EventoGuastoPADTutte(pad);   // waits for the next tick
    EXPECT_EQ(t.decodificatore.decodificati.size(), 1);
    t.comm.Tick(pad);
    // The fault for the whole line produces one record per panel, in panel order: board 5, then
    // board 12. They come after the earlier record because this call only queues them and leaves
    // the decoding to the tick.
    EXPECT_EQ(t.decodificatore.decodificati, (QStringList{"1:0129X052", "1:0059X051", "1:0129X051"}));
}

} // namespace
} // namespace korb::test

namespace korb::test {
namespace {

// Settings handed to a link component as 16-bit numbers are refused when they do not fit (0,
// one log entry each), never clamped; the receiver-bus tick keeps its 32-bit value.
TEST(FrmCommParametri, ValoriOltreISediciBitSonoRifiutatiNonTroncati) {
    CatturaLog log;
    LineeDiProva t;
    // Values of 70000 and -40000 cut to 16 bits would become 4464 and 25536, and clamped they
    // would be 32767 and -32768. The expected calls hold 0 instead, so either mistake would show.
    // The 40000 is also beyond 16 bits but belongs to the tick and must be kept.
    t.parametri({{1, 40000}, {7, 70000}, {10, -40000}});
    const int l = t.linea(TipoLinea::DIR);
    t.stazione(l, 1, 80);
    t.chiavi.perCodice[80] = 18;
    t.chiavi.pannelli[18] = Periferica{};
    const int pal = t.linea(TipoLinea::PAL, 2);
    // The bus line needs a panel with a key, because without panels its timer would have interval
    // 0 and the 40000 could not be seen.
    t.stazione(pal, 1, 81, 0, 1);
    t.chiavi.perCodice[81] = 19;
    t.chiavi.pannelli[19] = PannelloConSlot(81);
    t.avvia();
    EXPECT_EQ(t.link.chiamate, QStringList({"DIR ConfiguraLink(1,3,80,7,0,0)", "DIR ApriLink(0)"}));
    // Counts the entries that contain the text. The log is captured by reference, so each call
    // counts what has been logged up to that moment.
    const auto voci = [&](const char* testo) {
        return std::count_if(log.voci().begin(), log.voci().end(),
                             [&](const VoceLog& v) { return v.testo.contains(QLatin1String(testo)); });
    };
    EXPECT_EQ(voci("parameter 7 = 70000 does not fit 16 bits"), 1) << log.riassunto().toStdString();
    EXPECT_EQ(voci("parameter 10 = -40000 does not fit 16 bits"), 1) << log.riassunto().toStdString();
    ASSERT_NE(t.comm.TimerTick(pal), nullptr);
    EXPECT_EQ(t.comm.TimerTick(pal)->intervallo(), 40000);
}

} // namespace
} // namespace korb::test
