#include "platform/FinestraDebugLink.h"
#include "platform/LinkRete.h"
#include "platform/TramaRete.h"
#include "tests/peers/EstremoRete.h"
#include "tests/peers/ProxyTcp.h"
#include "tests/peers/StazioneTcpFinta.h"
#include "tests/support/Supporto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QWidget>

#include <gtest/gtest.h>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace korb {
namespace {

using test::EstremoRete;
using test::RaccogliMessaggi;
using test::RaccogliPer;
using test::StazioneTcpFinta;

const QString Chiave = QStringLiteral("chiave del sito");
constexpr int Unita = 100;        // ms per unit of the time-out
constexpr int16_t TimeOut = 3;    // so a silent link is lost after 300 ms

QByteArray tuttiIByte() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));
    return b;
}

// The descriptor the process would open next: the lowest number not in use.
int ProssimoDescrittore() {
    const int d = ::dup(0);
    if (d >= 0) ::close(d);
    return d;
}

bool registrato(const test::CatturaLog& log, const QString& parte) {
    return std::any_of(log.voci().begin(), log.voci().end(), [&](const VoceLog& v) { return v.testo.contains(parte); });
}

bool aspettaRegistrato(const test::CatturaLog& log, const QString& parte, int ms = 3000) {
    return test::aspetta([&] { return registrato(log, parte); }, ms);
}

// Runs the event loop while collecting what two links receive, until both have their count
// and then `dopoMs` more (to see that nothing else comes), or until `ms` passed.
std::pair<QList<QByteArray>, QList<QByteArray>> raccogliDaEntrambi(clsLinkRete& a, int na, clsLinkRete& b, int nb, int ms,
                                                                   int dopoMs = 0) {
    std::pair<QList<QByteArray>, QList<QByteArray>> letti;
    QElapsedTimer t;
    t.start();
    qint64 completi = -1;
    while (t.elapsed() <= ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (a.MessaggioPresente()) letti.first << a.LeggiMessaggio();
        while (b.MessaggioPresente()) letti.second << b.LeggiMessaggio();
        if (completi < 0 && letti.first.size() >= na && letti.second.size() >= nb) completi = t.elapsed();
        if (completi >= 0 && t.elapsed() - completi >= dopoMs) break;
    }
    return letti;
}

// The server 0100 (role 1) and its local terminal 0102: the terminal's MON line dials
// 1502, the server's TER station for 0102 listens there.
Esito apriTer(clsLinkRete& ter, const QString& mk = Chiave, int16_t timeOut = TimeOut) {
    Esito e = ter.Apri(QStringLiteral("TER"), 1502, 1500, QStringLiteral("127.0.0.1"), 3, 1, 2, timeOut, 0, 0, mk);
    ter.Collega(0, 0);
    return e;
}

Esito apriMon(clsLinkRete& mon, const QString& mk = Chiave, int16_t timeOut = TimeOut) {
    Esito e = mon.Apri(QStringLiteral("MON"), 1500, 1502, QStringLiteral("127.0.0.1"), 1, 1, 0, timeOut, 0, 0, mk);
    mon.Collega(0, 0);
    return e;
}

TEST(LinkRete, TwoEndsExchangeMessagesInOrderAndUnchanged) {
    test::CatturaLog log;
    const int s = test::ScostamentoLibero({1502});
    EstremoRete server(100, s, Unita), terminale(102, s, Unita);
    clsLinkRete& mon = terminale.nuovoLink();
    ASSERT_TRUE(apriMon(mon, Chiave, 10));

    // Given before any connection exists: the server does not even listen yet.
    const QList<QByteArray> daTerminale = {"Q010210400000", tuttiIByte(), "riga 1\r\nriga 2 \xe8\xff"};
    for (const QByteArray& m : daTerminale) mon.Invia(m);
    EXPECT_TRUE(RaccogliPer(mon, 300).isEmpty());
    EXPECT_FALSE(mon.Collegato());

    clsLinkRete& ter = server.nuovoLink();
    ASSERT_TRUE(apriTer(ter, Chiave, 10));
    ter.Invia("Q010011600000");
    EXPECT_EQ(RaccogliMessaggi(ter, 3, 5000), daTerminale);
    EXPECT_EQ(RaccogliMessaggi(mon, 1, 5000), QList<QByteArray>{"Q010011600000"});
    EXPECT_TRUE(mon.Collegato());
    EXPECT_TRUE(ter.Collegato());

    // A burst each way, as a panel download is, keeps its order and every byte.
    QList<QByteArray> versoServer, versoTerminale;
    for (int i = 0; i < 3000; ++i) {
        versoServer << "T01005" + QByteArray::number(i) + QByteArray(1, char(i % 256));
        versoTerminale << "P01005" + QByteArray(i % 300, char(255 - i % 256)) + QByteArray::number(i);
    }
    for (const QByteArray& m : versoServer) mon.Invia(m);
    for (const QByteArray& m : versoTerminale) ter.Invia(m);
    const auto [aTerminale, aServer] = raccogliDaEntrambi(mon, int(versoTerminale.size()), ter, int(versoServer.size()), 10000);
    EXPECT_EQ(aServer, versoServer);
    EXPECT_EQ(aTerminale, versoTerminale);
    EXPECT_FALSE(registrato(log, QStringLiteral("refused"))) << log.riassunto().toStdString();
}

// Both ends see a fault of the network once: loss, then the follower dials again by itself
// and both see the return once. While the link is idle, heartbeats keep it up.
TEST(LinkRete, ANetworkFaultIsReportedOnceOnEachEndAndTheFollowerComesBack) {
    struct Caso {
        const char* guasto;
        std::function<void(test::ProxyTcp&)> rompi, ripara;
    } casi[] = {
        {"connection cut", [](test::ProxyTcp& p) { p.taglia(); }, [](test::ProxyTcp&) {}},
        {"traffic held, as by a dead cable", [](test::ProxyTcp& p) { p.trattieni(true); },
         [](test::ProxyTcp& p) { p.trattieni(false); }},
    };
    bool primo = true;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.guasto);
        const int sServer = test::ScostamentoLibero({1502}), sTerminale = test::ScostamentoLibero({1502});
        EstremoRete server(100, sServer, Unita), terminale(102, sTerminale, Unita);
        test::ProxyTcp rete(quint16(1502 + sTerminale), quint16(1502 + sServer));
        ASSERT_TRUE(rete.inAscolto());
        clsLinkRete& ter = server.nuovoLink();
        clsLinkRete& mon = terminale.nuovoLink();
        ASSERT_TRUE(apriTer(ter));
        ASSERT_TRUE(apriMon(mon));
        mon.Invia("Q010210400000");
        ASSERT_EQ(RaccogliMessaggi(ter, 1, 5000), QList<QByteArray>{"Q010210400000"});

        if (primo) {
            // Three time-outs of silence between the messages: no report on either end.
            const auto [daMon, daTer] = raccogliDaEntrambi(mon, 1, ter, 1, 3 * TimeOut * Unita);
            EXPECT_TRUE(daMon.isEmpty() && daTer.isEmpty()) << daMon.value(0).constData() << daTer.value(0).constData();
            EXPECT_TRUE(mon.Collegato() && ter.Collegato());
            primo = false;
        }

        c.rompi(rete);
        auto persi = raccogliDaEntrambi(mon, 2, ter, 2, 4000);
        c.ripara(rete);
        auto tornati = raccogliDaEntrambi(mon, 2, ter, 2, 5000, 400);
        EXPECT_EQ(persi.first + tornati.first,
                  (QList<QByteArray>{"Q010010700000", "Q010040200000", "Q010011000000", "Q010040500000"}));
        EXPECT_EQ(persi.second + tornati.second,
                  (QList<QByteArray>{"Q010210800000", "Q010240300000", "Q010211100000", "Q010240600000"}));

        mon.Invia("Q010211400000");
        ter.Invia("Q010014500000");
        EXPECT_EQ(RaccogliMessaggi(ter, 1, 3000), QList<QByteArray>{"Q010211400000"});
        EXPECT_EQ(RaccogliMessaggi(mon, 1, 3000), QList<QByteArray>{"Q010014500000"});
    }
}

// A panel on a TCP station (listening for IdScheda 5). Strangers are refused without
// touching the panel's link; broken frames from the panel drop its connection with a log
// entry, keep what came before it, and the panel comes back.
TEST(LinkRete, BadPeersAndBrokenFramesAreRefusedAndTheLinkRecovers) {
    const int s = test::ScostamentoLibero({1005});
    const quint16 porta = quint16(1005 + s);
    EstremoRete postazione(100, s, Unita);
    clsLinkRete& stazione = postazione.nuovoLink();
    ASSERT_TRUE(stazione.Apri(QStringLiteral("TCP"), 1005, 1005, QStringLiteral("127.0.0.1"), 2, 0, 0, TimeOut, 0, 0, Chiave));
    stazione.Collega(7, 5);
    StazioneTcpFinta pannello("P005", Chiave);
    pannello.collega(porta);
    ASSERT_TRUE(pannello.aspettaCifrata(3000));
    EXPECT_EQ(pannello.suggerimento(), QByteArray("0100"));

    struct Estraneo {
        const char* come;
        std::function<void(std::unique_ptr<StazioneTcpFinta>&, QTcpSocket&)> prova;
        const char* motivo;
    } estranei[] = {
        {"wrong key", [&](auto& e, QTcpSocket&) { e = std::make_unique<StazioneTcpFinta>("P005", QStringLiteral("altra chiave")); e->collega(porta); },
         "TLS handshake failed"},
        {"another address", [&](auto& e, QTcpSocket&) { e = std::make_unique<StazioneTcpFinta>("P005", Chiave); e->collega(porta, QHostAddress("127.0.0.9")); },
         "from 127.0.0.9 refused: no station of the port has that address"},
        {"unknown identity", [&](auto& e, QTcpSocket&) { e = std::make_unique<StazioneTcpFinta>("P006", Chiave); e->collega(porta); },
         "unknown identity \"P006\""},
        {"random bytes instead of TLS", [&](auto&, QTcpSocket& t) {
             t.connectToHost(QHostAddress::LocalHost, porta);
             QByteArray rumore;
             QRandomGenerator g(11);
             for (int i = 0; i < 300; ++i) rumore.append(char(g.bounded(256)));
             t.write(rumore);
         },
         "TLS handshake failed"},
    };
    int n = 0;
    for (const auto& e : estranei) {
        SCOPED_TRACE(e.come);
        test::CatturaLog log;
        std::unique_ptr<StazioneTcpFinta> estraneo;
        QTcpSocket grezzo;
        e.prova(estraneo, grezzo);
        EXPECT_TRUE(aspettaRegistrato(log, QString::fromUtf8(e.motivo))) << log.riassunto().toStdString();
        if (estraneo) {
            EXPECT_FALSE(estraneo->cifrata());
        }
        const QByteArray m = "00" + QByteArray::number(++n) + "9E021";
        pannello.invia(m);
        EXPECT_EQ(RaccogliMessaggi(stazione, 1, 3000), QList<QByteArray>{m});   // no report in between
        EXPECT_TRUE(pannello.cifrata());
    }

    QByteArray casuali;
    QRandomGenerator g(7);
    for (int i = 0; i < 256; ++i) casuali.append(char(g.bounded(256)));
    struct Rotta {
        const char* come;
        QByteArray byte;
        bool poiChiude;
        int battito;
        const char* parola;
    } rotte[] = {
        {"a frame longer than 64 KiB", QByteArray::fromHex("0001000100"), false, 100, "longer than 64 KiB"},
        {"a truncated frame, then the connection ends", QByteArray::fromHex("0000000a00") + "abc", true, 100, "cut short"},
        {"a truncated frame, then silence", QByteArray::fromHex("0000000a00") + "abc", false, 0, "stayed incomplete"},
        {"random bytes inside TLS", casuali, false, 0, "connection dropped"},
    };
    const QList<QByteArray> perso = {"Q000010900005", "Q000040100005"}, tornato = {"Q000011200005", "Q000040400005"};
    for (const auto& r : rotte) {
        SCOPED_TRACE(r.come);
        test::CatturaLog log;
        pannello.impostaBattito(r.battito);
        pannello.invia("00519E010000");
        pannello.invia(tuttiIByte());
        pannello.inviaGrezzo(r.byte);
        if (r.poiChiude) pannello.chiudi();
        EXPECT_EQ(RaccogliMessaggi(stazione, 4, 4000), (QList<QByteArray>{"00519E010000", tuttiIByte()} + perso));
        EXPECT_TRUE(registrato(log, QString::fromUtf8(r.parola))) << log.riassunto().toStdString();
        EXPECT_TRUE(pannello.aspettaChiusa(2000));

        pannello.impostaBattito(100);
        pannello.collega(porta);
        ASSERT_TRUE(pannello.aspettaCifrata(3000));
        pannello.invia("00519R010000");
        EXPECT_EQ(RaccogliMessaggi(stazione, 3, 3000), tornato + QList<QByteArray>{"00519R010000"});
    }
}

// Service messages a peer could forge are refused with a log entry, and the link stays up.
TEST(LinkRete, ServiceMessagesThatOnlyTheLinkOrAnotherPeerMakeAreRefused) {
    const int s = test::ScostamentoLibero({1502, 1005});
    EstremoRete server(100, s, Unita);
    clsLinkRete& ter = server.nuovoLink();
    clsLinkRete& tcp = server.nuovoLink();
    ASSERT_TRUE(apriTer(ter));
    ASSERT_TRUE(tcp.Apri(QStringLiteral("TCP"), 1005, 1005, QStringLiteral("127.0.0.1"), 2, 0, 0, TimeOut, 0, 0, Chiave));
    tcp.Collega(7, 5);
    StazioneTcpFinta terminale("0102", Chiave), pannello("P005", Chiave);
    terminale.collega(quint16(1502 + s));
    pannello.collega(quint16(1005 + s));
    ASSERT_TRUE(terminale.aspettaCifrata(3000));
    ASSERT_TRUE(pannello.aspettaCifrata(3000));

    struct Caso {
        StazioneTcpFinta* da;
        QByteArray messaggio;
        bool accettato;
    } casi[] = {
        {&terminale, "Q010210800000", false},   // a loss report made up by the peer
        {&terminale, "Q010211100000", false},
        {&terminale, "Q010211500000", false},
        {&terminale, "Q010240300000", false},
        {&terminale, "Q010311400000", false},   // sender 01-03 on the station of 01-02
        {&terminale, "Q020211400000", false},
        {&terminale, "Q010211400000", true},
        {&terminale, "Q010214100000" "0007segreto", true},
        {&terminale, "C010050060121000701020102", true},
        {&pannello, "Q000011200005", false},     // a panel sends records only
        {&pannello, "Q000013100000ciao", false},
        {&pannello, "00519E010000", true},
    };
    test::CatturaLog log;
    QList<QByteArray> attesiTer, attesiTcp;
    for (const auto& c : casi) {
        c.da->invia(c.messaggio);
        if (c.accettato) (c.da == &terminale ? attesiTer : attesiTcp) << c.messaggio;
    }
    const auto [daTer, daTcp] = raccogliDaEntrambi(ter, int(attesiTer.size()), tcp, int(attesiTcp.size()), 3000, 300);
    EXPECT_EQ(daTer, attesiTer);
    EXPECT_EQ(daTcp, attesiTcp);
    for (const auto& c : casi)
        EXPECT_EQ(registrato(log, QStringLiteral("message \"%1\" refused").arg(QString::fromLatin1(c.messaggio.left(13)))), !c.accettato)
            << c.messaggio.constData();
    EXPECT_TRUE(ter.Collegato() && tcp.Collegato());
}

// The server's two terminals, 0102 and 0103, each listed its own panels.
TEST(LinkRete, ListsReachTheirStationAndDecideWhereChangesAndForwardsGo) {
    const int s = test::ScostamentoLibero({1502, 1503});
    EstremoRete server(100, s, Unita);
    clsLinkRete& st2 = server.nuovoLink();
    clsLinkRete& st3 = server.nuovoLink();
    ASSERT_TRUE(apriTer(st2));
    ASSERT_TRUE(st3.Apri(QStringLiteral("TER"), 1503, 1500, QStringLiteral("127.0.0.1"), 3, 1, 3, TimeOut, 0, 0, Chiave));
    st3.Collega(0, 0);
    StazioneTcpFinta t2("0102", Chiave), t3("0103", Chiave);
    t2.collega(quint16(1502 + s));
    t3.collega(quint16(1503 + s));
    ASSERT_TRUE(t2.aspettaCifrata(3000) && t3.aspettaCifrata(3000));

    const QByteArray timbro = "14:0519122026", nuovo = "09:3001022027";
    test::CatturaLog log;
    st2.InizioLista();
    st2.VoceLista(1, 5, timbro);
    st2.VoceLista(100, 6, timbro);   // refused: ServId of three digits
    st2.VoceLista(1, 6, "14:05");    // refused: short stamp
    st2.VoceLista(1, 7, timbro);
    st2.FineLista();
    st3.InizioLista();
    st3.VoceLista(1, 7, timbro);
    st3.FineLista();
    EXPECT_EQ(t2.raccogli(4, 3000), (QList<QByteArray>{"L091", "L09201005" + timbro, "L09201007" + timbro, "L093"}));
    EXPECT_EQ(t3.raccogli(3, 3000), (QList<QByteArray>{"L091", "L09201007" + timbro, "L093"}));
    EXPECT_TRUE(registrato(log, QStringLiteral("clsLinkRete.VoceLista: panel 100-6")));
    EXPECT_TRUE(registrato(log, QStringLiteral("clsLinkRete.VoceLista: panel 1-6")));
    t2.messaggi.clear();
    t3.messaggi.clear();

    const QByteArray evento5 = "P0100500E010000" + timbro, evento7 = "P0100700R012003" + timbro;
    server.LinkRete().AnnunciaModifica(1, 5, nuovo);
    server.LinkRete().AnnunciaModifica(1, 7, nuovo);
    server.LinkRete().Inoltra(1, 5, evento5);
    server.LinkRete().Inoltra(1, 7, evento7);
    server.LinkRete().Inoltra(2, 5, "P0200500E010000" + timbro);   // nobody follows 02-005
    EXPECT_EQ(t2.raccogli(4, 3000), (QList<QByteArray>{"L09401005" + nuovo, "L09401007" + nuovo, evento5, evento7}));
    EXPECT_EQ(t3.raccogli(2, 3000), (QList<QByteArray>{"L09401007" + nuovo, evento7}));

    // An empty list (a logout) leaves 0102 following nothing.
    st2.InizioLista();
    st2.FineLista();
    server.LinkRete().Inoltra(1, 5, evento5);
    server.LinkRete().Inoltra(1, 7, evento7);
    EXPECT_EQ(t3.raccogli(3, 3000), (QList<QByteArray>{"L09401007" + nuovo, evento7, evento7}));
    RaccogliPer(st2, 200);
    EXPECT_EQ(t2.messaggi.mid(4), (QList<QByteArray>{"L091", "L093"}));
}

// The server exits: its terminal hears the closing once, drops the answer that would reach
// the server's next run, and meets that next run by itself.
TEST(LinkRete, ClosingIsAnnouncedToTheFollowerAndLeavesNothingOpen) {
    const int s = test::ScostamentoLibero({1502});
    EstremoRete terminale(102, s, Unita);
    clsLinkRete& mon = terminale.nuovoLink();
    ASSERT_TRUE(apriMon(mon));
    {
        EstremoRete server(100, s, Unita);
        clsLinkRete& ter = server.nuovoLink();
        ASSERT_TRUE(apriTer(ter));
        mon.Invia("Q010210400000");
        ASSERT_EQ(RaccogliMessaggi(ter, 1, 5000).size(), 1);
        EXPECT_FALSE(server.LinkRete().Chiuso());

        server.LinkRete().AvviaChiusura();
        EXPECT_TRUE(test::aspetta([&] { return server.LinkRete().Chiuso(); }, 3000));
        EXPECT_EQ(RaccogliMessaggi(mon, 2, 3000), (QList<QByteArray>{"Q010011500000", "Q010040200000"}));
        EXPECT_TRUE(RaccogliPer(mon, 300).isEmpty());   // no loss report as well
        EXPECT_FALSE(mon.Invia("Q010211800000"));   // the answer to 115
        EXPECT_FALSE(ter.Invia("Q010011600000"));   // nothing leaves a closed workstation
        EXPECT_TRUE(RaccogliPer(mon, 200).isEmpty());
    }
    EstremoRete dopo(100, s, Unita);
    clsLinkRete& ter = dopo.nuovoLink();
    ASSERT_TRUE(apriTer(ter));
    EXPECT_EQ(RaccogliMessaggi(mon, 2, 5000), (QList<QByteArray>{"Q010011000000", "Q010040500000"}));
    mon.Invia("Q010210400000");
    EXPECT_EQ(RaccogliMessaggi(ter, 1, 3000), QList<QByteArray>{"Q010210400000"});
}

TEST(LinkRete, CollegaFermaAndScollegaChangeTheLinkWithoutReportsOfTheirOwn) {
    const int s = test::ScostamentoLibero({1005, 1502});
    EstremoRete server(100, s, Unita), terminale(102, s, Unita);

    // A TCP station: Collega on an up link keeps it; Ferma closes and silences it.
    clsLinkRete& stazione = server.nuovoLink();
    ASSERT_TRUE(stazione.Apri(QStringLiteral("TCP"), 1005, 1005, QStringLiteral("127.0.0.1"), 2, 0, 0, TimeOut, 0, 0, Chiave));
    stazione.Collega(7, 5);
    StazioneTcpFinta pannello("P005", Chiave);
    pannello.collega(quint16(1005 + s));
    ASSERT_TRUE(pannello.aspettaCifrata(3000));
    stazione.Collega(7, 5);
    EXPECT_TRUE(RaccogliPer(stazione, 300).isEmpty());
    EXPECT_TRUE(pannello.cifrata());

    stazione.Ferma();
    EXPECT_TRUE(pannello.aspettaChiusa(2000));
    EXPECT_TRUE(pannello.chiusuraRicevuta);
    EXPECT_FALSE(stazione.Invia("9;"));   // dropped while stopped
    pannello.collega(quint16(1005 + s));
    EXPECT_TRUE(pannello.aspettaChiusa(1000));
    EXPECT_FALSE(pannello.cifrata());
    EXPECT_TRUE(RaccogliPer(stazione, 100).isEmpty());

    stazione.Collega(7, 5);
    pannello.collega(quint16(1005 + s));
    ASSERT_TRUE(pannello.aspettaCifrata(3000));
    EXPECT_TRUE(RaccogliPer(stazione, 300).isEmpty());
    EXPECT_TRUE(pannello.messaggi.isEmpty());

    // A MON line: Scollega drops what waits; on an up link the follower comes back at once,
    // reporting nothing, while the followed end saw a loss and a return.
    clsLinkRete& mon = terminale.nuovoLink();
    ASSERT_TRUE(apriMon(mon));
    mon.Invia("Q010210400000");
    mon.Scollega();
    mon.Invia("Q010211400000");
    clsLinkRete& ter = server.nuovoLink();
    ASSERT_TRUE(apriTer(ter));
    EXPECT_EQ(RaccogliMessaggi(ter, 1, 5000), QList<QByteArray>{"Q010211400000"});
    mon.Scollega();
    const auto [daMon, daTer] = raccogliDaEntrambi(mon, 0, ter, 4, 5000, 500);
    EXPECT_TRUE(daMon.isEmpty()) << daMon.value(0).constData();
    EXPECT_EQ(daTer, (QList<QByteArray>{"Q010210800000", "Q010240300000", "Q010211100000", "Q010240600000"}));
    EXPECT_TRUE(mon.Collegato());
}

// Invia answers whether the link took the message: a link not open, stopped or closing
// takes nothing; one armed takes messages before its panel has dialled and sends them in
// order when it does.
TEST(LinkRete, InviaAnswersWhetherTheLinkTookTheMessage) {
    test::CatturaLog log;
    const int s = test::ScostamentoLibero({1005});
    EstremoRete server(100, s, Unita);
    clsLinkRete& stazione = server.nuovoLink();
    EXPECT_FALSE(stazione.AccettaMessaggi());
    EXPECT_FALSE(stazione.Invia("012343"));   // not open

    ASSERT_TRUE(stazione.Apri(QStringLiteral("TCP"), 1005, 1005, QStringLiteral("127.0.0.1"), 2, 0, 0, TimeOut, 0, 0, Chiave));
    stazione.Collega(7, 5);
    EXPECT_TRUE(stazione.AccettaMessaggi());
    EXPECT_TRUE(stazione.Invia("012343"));    // the panel has not dialled yet: kept
    EXPECT_TRUE(stazione.Invia("01234p"));
    EXPECT_FALSE(stazione.Invia(QByteArray()));
    EXPECT_FALSE(stazione.Invia(QByteArray(70000, 'x')));
    StazioneTcpFinta pannello("P005", Chiave);
    pannello.collega(quint16(1005 + s));
    ASSERT_TRUE(pannello.aspettaCifrata(3000));
    EXPECT_EQ(pannello.raccogli(2, 3000), (QList<QByteArray>{"012343", "01234p"}));
    EXPECT_TRUE(stazione.Invia("212346"));
    EXPECT_EQ(pannello.raccogli(3, 3000).value(2), QByteArray("212346"));

    stazione.Ferma();
    EXPECT_FALSE(stazione.AccettaMessaggi());
    EXPECT_FALSE(stazione.Invia("012343"));
    stazione.Collega(7, 5);
    EXPECT_TRUE(stazione.Invia("012343"));

    server.LinkRete().AvviaChiusura();
    EXPECT_FALSE(stazione.AccettaMessaggi());
    EXPECT_FALSE(stazione.Invia("012343"));
}

// Connections from configured addresses that never start their handshake: each address gets
// a few slots of the port, the port a bounded number, and they are dropped after a bounded
// time however long the link's time-out; a terminal from another address links meanwhile.
TEST(LinkRete, AFloodOfHandshakesIsBoundedPerAddressAndPortAndTimesOut) {
    constexpr int UnitaLunga = 300;
    constexpr int16_t TimeOutLungo = 100;   // 30 s; a handshake gets 10 units, 3 s
    const int s = test::ScostamentoLibero({1800});
    const quint16 porta = quint16(1800 + s);
    EstremoRete server(100, s, UnitaLunga);
    auto indirizzo = [](int n) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(n)); };
    // A slave server's terminals 01-01 .. 01-06, all on port 1800, each from its own address.
    std::vector<clsLinkRete*> terminali;
    for (int16_t n = 1; n <= 6; ++n) {
        clsLinkRete& ter = *terminali.emplace_back(&server.nuovoLink());
        ASSERT_TRUE(ter.Apri(QStringLiteral("TER"), 1800, 1801, indirizzo(n).toString(), 3, 1, n, TimeOutLungo, 0, 0, Chiave));
        ter.Collega(0, 0);
    }
    clsLinkRete& condiviso = server.LinkRete();
    std::vector<std::unique_ptr<QTcpSocket>> piena;
    auto inonda = [&](int n, int quante) {
        for (int i = 0; i < quante; ++i) {
            auto t = std::make_unique<QTcpSocket>();
            t->bind(indirizzo(n));
            t->connectToHost(QHostAddress::LocalHost, porta);
            piena.push_back(std::move(t));
        }
        test::aspetta([] { return false; }, 300);
    };

    test::CatturaLog log;
    QElapsedTimer t;
    t.start();
    inonda(1, 30);
    EXPECT_EQ(condiviso.HandshakeInCorso(), clsLinkRete::MassimoHandshakeIndirizzo);
    EXPECT_TRUE(registrato(log, QStringLiteral("from 127.0.0.1 refused: too many handshakes under way from that address")))
        << log.riassunto().toStdString();
    StazioneTcpFinta sesto("0106", Chiave);
    sesto.collega(porta, indirizzo(6));
    EXPECT_TRUE(sesto.aspettaCifrata(2000));

    for (int n = 2; n <= 5; ++n) inonda(n, 10);
    EXPECT_EQ(condiviso.HandshakeInCorso(), clsLinkRete::MassimoHandshakePorta);
    EXPECT_TRUE(registrato(log, QStringLiteral("from 127.0.0.5 refused: too many handshakes under way on the port")))
        << log.riassunto().toStdString();
    ASSERT_LT(t.elapsed(), 3000);   // all of them still in their handshake

    EXPECT_TRUE(test::aspetta([&] { return condiviso.HandshakeInCorso() == 0; }, 4500)) << condiviso.HandshakeInCorso();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(registrato(log, QStringLiteral("refused: no TLS handshake within 3000 ms"))) << log.riassunto().toStdString();
    EXPECT_TRUE(sesto.cifrata());
    sesto.invia("Q010614000000");
    EXPECT_EQ(RaccogliMessaggi(*terminali.back(), 1, 3000), QList<QByteArray>{"Q010614000000"});
}

// Qt stops accepting on a port whose accept failed for want of a descriptor: the port takes
// connections again once there are descriptors. Just after the panel's socket was made, the
// descriptor limit of this process is lowered so that no number is left.
TEST(LinkRete, APortWhoseAcceptRanOutOfDescriptorsAcceptsAgain) {
    const int s = test::ScostamentoLibero({1005});
    const quint16 porta = quint16(1005 + s);
    EstremoRete postazione(100, s, Unita);
    clsLinkRete& stazione = postazione.nuovoLink();
    ASSERT_TRUE(stazione.Apri(QStringLiteral("TCP"), 1005, 1005, QStringLiteral("127.0.0.1"), 2, 0, 0, TimeOut, 0, 0, Chiave));
    stazione.Collega(7, 5);
    StazioneTcpFinta pannello("P005", Chiave);
    test::CatturaLog log;

    rlimit prima{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &prima), 0);
    pannello.collega(porta);   // its descriptor is made and the connection started here
    const rlimit nessuno{rlim_t(ProssimoDescrittore()), prima.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &nessuno), 0);
    const bool rifiutata = aspettaRegistrato(log, QStringLiteral("cannot accept a connection"), 1000);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &prima), 0);
    EXPECT_TRUE(rifiutata) << log.riassunto().toStdString();

    pannello.collega(porta);
    EXPECT_TRUE(pannello.aspettaCifrata(4000)) << log.riassunto().toStdString();
    pannello.invia("00519E010000");
    EXPECT_EQ(RaccogliMessaggi(stazione, 1, 3000), QList<QByteArray>{"00519E010000"});
}

TEST(LinkRete, DebugWindowListsTheLinksAndMasksPasswords) {
    const int s = test::ScostamentoLibero({1502});
    EstremoRete server(100, s, Unita), terminale(102, s, Unita);
    clsLinkRete& ter = server.nuovoLink();
    clsLinkRete& mon = terminale.nuovoLink();
    ASSERT_TRUE(apriTer(ter, QString()));   // the default key, which is warned about
    ASSERT_TRUE(apriMon(mon, QString()));
    mon.Invia("Q010214100000" "0007segreto99");
    ASSERT_EQ(RaccogliMessaggi(ter, 1, 5000), QList<QByteArray>{"Q010214100000" "0007segreto99"});

    for (clsLinkRete* l : {&server.LinkRete(), &terminale.LinkRete()}) {
        auto* finestra = dynamic_cast<FinestraDebugLink*>(l->FinestraDebug());
        ASSERT_NE(finestra, nullptr);
        const QString testo = finestra->testo();
        EXPECT_TRUE(finestra->isVisible());
        EXPECT_TRUE(testo.contains(QLatin1String("ECDHE-PSK"))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QLatin1String("\tup\t"))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QLatin1String("Q0102141000000007****"))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QLatin1String("segreto"))) << testo.toStdString();
        EXPECT_FALSE(testo.contains(QLatin1String("90517362"))) << testo.toStdString();
        finestra->close();
    }
}

TEST(LinkRete, DefaultKeyAndUnusableSettingsAreLogged) {
    struct Caso {
        const char* tipo;
        const char* indirizzo;
        int16_t idHi;
        int16_t porta;
        const char* parola;
    } casi[] = {
        {"PAL", "127.0.0.1", 1, 1502, "unknown kind"},
        {"TER", "255.255.255.255", 1, 1502, "not usable"},
        {"TER", "10.0.0.256", 1, 1502, "not usable"},
        {"TER", "127.0.0.1", 100, 1502, "out of 0..99"},
        {"TER", "127.0.0.1", 1, 32767, "out of range"},
    };
    Impostazioni impostazioni;
    impostazioni.imposta(QStringLiteral("ScostamentoPorte"), QStringLiteral("40000"));
    clsLinkRete condiviso(impostazioni);
    for (const auto& c : casi) {
        test::CatturaLog log;
        clsLinkRete l(condiviso);
        EXPECT_FALSE(l.Apri(QString::fromLatin1(c.tipo), c.porta, 1500, QString::fromLatin1(c.indirizzo), 1, c.idHi, 2, 5, 0, 0, Chiave))
            << c.parola;
        EXPECT_TRUE(registrato(log, QString::fromLatin1(c.parola))) << log.riassunto().toStdString();
        l.Invia("x");
        EXPECT_TRUE(registrato(log, QStringLiteral("not open"))) << c.parola;
    }

    // The public default key is warned about wherever it comes from: a Null MK is read as the
    // setting, which the loaders hand over as the MK's text.
    struct CasoChiave {
        const char* impostazione;   // ChiaveLinkPredefinita, nullptr for not set
        const char* mk;
        bool avviso;
    } chiavi[] = {
        {nullptr, "", true},
        {nullptr, "90517362", true},
        {"90517362", "", true},
        {"chiave del sito", "90517362", true},
        {"", "", true},   // an empty key
        {"chiave del sito", "", false},
        {nullptr, "chiave della linea", false},
    };
    for (const auto& c : chiavi) {
        SCOPED_TRACE(std::string(c.impostazione ? c.impostazione : "(not set)") + " / " + c.mk);
        Impostazioni imp = impostazioni;
        if (c.impostazione) imp.imposta(QStringLiteral("ChiaveLinkPredefinita"), QString::fromUtf8(c.impostazione));
        clsLinkRete rete(imp);
        test::CatturaLog log;
        clsLinkRete l(rete);
        l.ImpostaUnitaTimeOut(Unita);
        EXPECT_TRUE(l.Apri(QStringLiteral("MON"), 1500, 1502, QStringLiteral("127.0.0.1"), 1, 1, 0, 5, 0, 0, QString::fromUtf8(c.mk)));
        EXPECT_EQ(registrato(log, QStringLiteral("MON line 1 port 41502 uses the default link key")), c.avviso)
            << log.riassunto().toStdString();
    }
}

} // namespace
} // namespace korb
