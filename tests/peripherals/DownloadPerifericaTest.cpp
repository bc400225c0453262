/*
 * Sends panels through DownloadPeriferica into a recording line and checks the exact bytes, their
 * order, the return value and the number of log entries. A message is Q, two digits each for the
 * sender's server and number, three for the code, two for the panel's server and three for the
 * panel, then index digits and the value: Q0302 253 01045 01 is code 253 for panel 1/45 with the
 * value 01. The plain panel is compared with a list written by hand; larger ones are first folded
 * into tokens by struttura. The failure tests start from these same panels and change one thing.
 */
#include "peripherals/DownloadPeriferica.h"

#include "tests/support/Supporto.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>

namespace korb {
namespace {

using test::CatturaLog;

// The lines as the download sees them: workstation 3/2, links on the stations given, every
// message recorded; the send numbered `rifiuta` (0-based) is not taken.
class InvioRegistrato : public InvioStazioni {
public:
    // These two give the digits after the Q, so messages start with Q0302.
    int16_t idHi = 3, idLo = 2;
    std::set<std::pair<int, int>> link{{4, 1}};
    // With -1 no send is refused, since tentativi counts up from 0.
    int rifiuta = -1;
    int tentativi = 0;
    QList<QByteArray> inviati;

    int16_t IdHiProprio() const override { return idHi; }
    int16_t IdLoProprio() const override { return idLo; }
    bool AccettaMessaggi(int16_t l, int16_t s) override { return link.count({l, s}) > 0; }
    bool InviaMessaggio(int16_t l, int16_t s, const QByteArray& m) override {
        // The order matters: without a link the test stops before tentativi is raised, so sends
        // without a link are not counted. The count is compared before it grows, which makes 9 the
        // tenth send.
        if (!AccettaMessaggi(l, s) || tentativi++ == rifiuta) return false;
        inviati << m;
        return true;
    }
};

// A zone as clearsensore leaves it, which the list below shows as free: kind -1, sector 1, zone 1
// and empty texts.
Sensore zona(int16_t n) {
    Sensore S;
    clearsensore(n, S);
    return S;
}

// A small plain panel, 1/45, with a value of every kind: signed flags, a flag held as 1,
// floats with a fraction, three zones of which the second is free.
Periferica pannelloPiccolo() {
    Periferica P;
    P.ServId = 1;
    P.CodPeriferica = 45;
    P.Tipo = 0;
    P.Descrizione = QStringLiteral("Banca");
    P.Breve = QStringLiteral("BNC");
    P.Locazione = QStringLiteral("Via Roma 1");
    P.CodUso = QStringLiteral("1234");
    P.Note = QStringLiteral("nota");
    P.UltimaModifica = QStringLiteral("10:3014032026");
    P.MappaTop = 250.5f;
    // 0.1 has no exact float, yet the message must read 0.1 and not the longer digits of the
    // stored value.
    P.MappaLeft = 0.1f;
    // Flags go out as they are held: 1 becomes 01 and -1 becomes -01, with no change to a common
    // form of true.
    P.AbilitaReleCentrale1 = 1;
    P.AbilitaReleCentrale2 = -1;
    P.Telecomandi = 0;
    // The arrays are used from 1, and the number is also the index digit in the message: T3 goes
    // out as index 3 of code 214.
    for (int n = 1; n <= NumTelecomandi; ++n) P.Telecomando[size_t(n)].Descrizione = QStringLiteral("T%1").arg(n);
    for (int n = 1; n <= NumSettori; ++n) {
        Settore& S = P.Settore[size_t(n)];
        S.Descrizione = QStringLiteral("S%1").arg(n);
        S.CodUso = QStringLiteral("1234");
    }
    P.Settore[5].Attivo = -1;
    P.Settore[2].Note = QStringLiteral("retro");
    // Only sector 2 gets a place; the others keep their default and go out as 100 under codes 220
    // and 221.
    P.Settore[2].MappaTop = 7.5f;
    P.Settore[2].MappaLeft = 12.25f;
    P.IngressiAusiliari = -1;
    // The members are not in sending order: the first, Risposta, goes out under code 223, but the
    // number in second place goes out last, under 226.
    for (int n = 1; n <= NumAusiliari; ++n) P.Ausiliario[size_t(n)] = {-1, int16_t(n), 0, 0};
    P.Ausiliario[3].ComeZona = -1;
    P.Ausiliario[4].Risposta = 0;
    // The count and the list are separate and must agree: the count is what code 252 carries, here
    // 003, and the list must have its size before its entries are set.
    P.NumSensori = 3;
    P.Sensori.ridimensiona(3);
    P.Sensori[1] = zona(1);
    // Kind 0 is a kind in use; with the -1 left by clearsensore this zone would be free like the
    // second.
    P.Sensori[1].NTipo = 0;
    P.Sensori[1].Descrizione = QStringLiteral("Ingresso");
    P.Sensori[2] = zona(2);
    Sensore& C = P.Sensori[3] = zona(3);
    C.Descrizione = QStringLiteral("Caveau");
    C.NTipo = 12;
    C.Settore = 5;
    C.Zona = 3;
    C.Livello = 2;
    C.RichiestoAck = -1;
    C.Azione1 = QStringLiteral("Chiama");
    C.Azione2 = QStringLiteral("Polizia");
    // Codes 249 and 250 carry the two numbers in this order. The last one is MappaTop, so a zone's
    // map sends its top second, while a sector sends its top first, under code 220.
    C.Mappe[1] = {QStringLiteral("piano1.bmp"), 1234.5f, 678.25f};
    // The other four entries of the list keep their default and go out as 0000.
    C.NORL[1] = QStringLiteral("0101");
    return P;
}

// Every message of pannelloPiccolo sent by workstation 3/2, one per line, written out by hand.
const char* const OroPiccolo = R"(Q030220201045
Q030220401045Banca
Q030220501045BNC
Q030220601045Via Roma 1
Q03022070104500
Q0302208010451234
Q030220901045nota
Q03022100104510:3014032026
Q030221101045250.5
Q0302212010450.1
Q03022530104501
Q030225401045-01
Q03022130104500
Q0302214010451T1
Q0302214010452T2
Q0302214010453T3
Q0302214010454T4
Q0302214010455T5
Q0302216010451S1
Q03022170104511234
Q030221801045100
Q0302219010451
Q0302220010451100
Q0302221010451100
Q0302216010452S2
Q03022170104521234
Q030221801045200
Q0302219010452retro
Q03022200104527.5
Q030222101045212.25
Q0302216010453S3
Q03022170104531234
Q030221801045300
Q0302219010453
Q0302220010453100
Q0302221010453100
Q0302216010454S4
Q03022170104541234
Q030221801045400
Q0302219010454
Q0302220010454100
Q0302221010454100
Q0302216010455S5
Q03022170104551234
Q0302218010455-01
Q0302219010455
Q0302220010455100
Q0302221010455100
Q0302216010456S6
Q03022170104561234
Q030221801045600
Q0302219010456
Q0302220010456100
Q0302221010456100
Q0302216010457S7
Q03022170104571234
Q030221801045700
Q0302219010457
Q0302220010457100
Q0302221010457100
Q0302216010458S8
Q03022170104581234
Q030221801045800
Q0302219010458
Q0302220010458100
Q0302221010458100
Q030222201045-01
Q0302223010451-01
Q030222401045100
Q030222501045100
Q030222601045101
Q0302223010452-01
Q030222401045200
Q030222501045200
Q030222601045202
Q0302223010453-01
Q0302224010453-01
Q030222501045300
Q030222601045303
Q030222301045400
Q030222401045400
Q030222501045400
Q030222601045404
Q0302223010455-01
Q030222401045500
Q030222501045500
Q030222601045505
Q030225201045003
Q030223901045000003003
Q030224001045000003Caveau
Q03022410104500000312
Q0302242010450000035
Q030224301045000003003
Q03022440104500000302
Q030224501045000003-01
Q030224601045000003Chiama
Q030224701045000003Polizia
Q0302248010450000031piano1.bmp
Q03022490104500000311234.5
Q0302250010450000031678.25
Q0302248010450000032
Q0302249010450000032100
Q0302250010450000032100
Q0302248010450000033
Q0302249010450000033100
Q0302250010450000033100
Q0302248010450000034
Q0302249010450000034100
Q0302250010450000034100
Q03022510104500000310101
Q03022510104500000320000
Q03022510104500000330000
Q03022510104500000340000
Q03022510104500000350000
Q030223901045000002002
Q030224001045000002
Q030224101045000002-01
Q0302242010450000021
Q030224301045000002001
Q03022440104500000200
Q03022450104500000200
Q030224601045000002
Q030224701045000002
Q0302248010450000021
Q0302249010450000021100
Q0302250010450000021100
Q0302248010450000022
Q0302249010450000022100
Q0302250010450000022100
Q0302248010450000023
Q0302249010450000023100
Q0302250010450000023100
Q0302248010450000024
Q0302249010450000024100
Q0302250010450000024100
Q03022510104500000210000
Q03022510104500000220000
Q03022510104500000230000
Q03022510104500000240000
Q03022510104500000250000
Q030223901045000001001
Q030224001045000001Ingresso
Q03022410104500000100
Q0302242010450000011
Q030224301045000001001
Q03022440104500000100
Q03022450104500000100
Q030224601045000001
Q030224701045000001
Q0302248010450000011
Q0302249010450000011100
Q0302250010450000011100
Q0302248010450000012
Q0302249010450000012100
Q0302250010450000012100
Q0302248010450000013
Q0302249010450000013100
Q0302250010450000013100
Q0302248010450000014
Q0302249010450000014100
Q0302250010450000014100
Q03022510104500000110000
Q03022510104500000120000
Q03022510104500000130000
Q03022510104500000140000
Q03022510104500000150000
Q030220301045)";

// Splits on the line break and keeps each line whole, so a message with an empty value is a line
// that ends after its index digits.
QList<QByteArray> righe(const char* testo) { return QByteArray(testo).split('\n'); }

// The first place where two message lists differ, for failure messages.
QString primaDifferenza(const QList<QByteArray>& avuti, const QList<QByteArray>& attesi) {
    // Runs to the end of the longer list, so a message missing from either end of the run is
    // reported too, as (none).
    for (int i = 0; i < std::max(avuti.size(), attesi.size()); ++i) {
        const QByteArray a = i < avuti.size() ? avuti[i] : "(none)", b = i < attesi.size() ? attesi[i] : "(none)";
        // The two messages are put in by one call of arg, so a percent sign with a digit inside
        // the first is not taken for a place to fill.
        if (a != b) return QStringLiteral("message %1: sent %2, expected %3").arg(i).arg(QString::fromLatin1(a), QString::fromLatin1(b));
    }
    return {};
}

TEST(DownloadPeriferica, APlainPanelGoesOutAsTheHandWrittenList) {
    CatturaLog log;
    InvioRegistrato invio;
    DownloadPeriferica d(invio);
    // The return value is true when the whole panel went out; the tests below get false as soon as
    // one message or entry is left out.
    EXPECT_TRUE(d.DownLoadPeriferica(4, 1, pannelloPiccolo()));
    const QList<QByteArray> attesi = righe(OroPiccolo);
    EXPECT_EQ(invio.inviati, attesi) << primaDifferenza(invio.inviati, attesi).toStdString();
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
}

// The index digits each code carries after the header, to read a message's structure.
int cifreIndice(int codice) {
    if (codice >= 239 && codice <= 247) return 6;
    if (codice >= 248 && codice <= 251) return 7;
    switch (codice) {
    case 231: case 233: case 234: case 235: case 236: return 2;
    case 237: return 4;
    case 238: return 3;
    case 214: case 216: case 217: case 218: case 219: case 220: case 221:
    case 223: case 224: case 225: case 226:
    case 227: case 228: case 229: case 230: case 232: return 1;
    default: return 0;
    }
}

// The messages as "code:index" tokens, each zone's 26 messages folded into one "S:prefix"
// once they are checked to be whole and in order; a broken zone is a failure.
QStringList struttura(const QList<QByteArray>& m) {
    // One zone is nine single values, four maps of three messages and five NORL entries, 9 + 12 +
    // 5 = 26. The second table gives the digit expected at byte 19 for the same position, empty
    // where the code has none.
    static const int codiciZona[] = {239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 248, 249, 250,
                                     248, 249, 250, 248, 249, 250, 251, 251, 251, 251, 251};
    static const char* indiciZona[] = {"", "", "", "", "", "", "", "", "", "1", "1", "1", "2", "2", "2",
                                       "3", "3", "3", "4", "4", "4", "1", "2", "3", "4", "5"};
    QStringList t;
    // The loop does not advance by itself: a zone takes 26 messages at once and any other message
    // takes one.
    for (int i = 0; i < m.size();) {
        const int codice = m[i].mid(5, 3).toInt();
        if (codice == 239) {
            const QByteArray prefisso = m[i].mid(13, 6);
            // The length is tested first, so a run cut off inside a zone counts as broken instead
            // of reading past the end. The six index digits must stay the same through all 26.
            for (int k = 0; k < 26; ++k) {
                const bool ok = i + k < m.size() && m[i + k].mid(5, 3).toInt() == codiciZona[k] &&
                                m[i + k].mid(13, 6) == prefisso && m[i + k].mid(19, qstrlen(indiciZona[k])) == indiciZona[k];
                if (!ok) {
                    // ADD_FAILURE marks the test as failed but does not leave the function, hence
                    // the return with the tokens found so far.
                    ADD_FAILURE() << "zone " << prefisso.constData() << " broken at its message " << k;
                    return t;
                }
            }
            t << QStringLiteral("S:") + QString::fromLatin1(prefisso);
            i += 26;
            continue;
        }
        t << QStringLiteral("%1:%2").arg(codice).arg(QString::fromLatin1(m[i].mid(13, cifreIndice(codice))));
        ++i;
    }
    return t;
}

// Kind 6, one slot: slot 0 with one device in list 1 of line 1, slot 1 with twelve zone names
// of which only a few are set (the list itself holds ten) and devices in three lists.
Periferica pannelloModulare() {
    Periferica P;
    P.ServId = 1;
    P.CodPeriferica = 45;
    P.Tipo = 6;
    P.NumSlot = GetNumSlot(6);
    // Sets the count and the list together, with zones numbered from 1, because the download sends
    // the count under code 238 and then the entries.
    auto riempi = [](ModuloLinea& M, int n) {
        M.NumSensori = int16_t(n);
        M.Sensori.ridimensiona(n);
        for (int k = 1; k <= n; ++k) M.Sensori[k] = zona(int16_t(k));
    };
    riempi(P.Slot[0].LineaSlot[1].ModuloLinea[1], 1);
    Slot& S = P.Slot[1];
    S.Tipo = SlotLinee;
    LineaSlot& L = S.LineaSlot[1];
    // The number of zones is held as text and is larger than the list of names below: zones 11 and
    // 12 have no entry and must still go out, with an empty name.
    L.MaxZona = QStringLiteral("12");
    L.NomiZone.ridimensiona(10);
    L.NomiZone[1] = QStringLiteral("Atrio");
    L.NomiZone[5] = QStringLiteral("Uffici");
    riempi(L.ModuloLinea[1], 2);
    riempi(L.ModuloLinea[2], 1);
    riempi(S.LineaSlot[2].ModuloLinea[1], 3);
    // Both slots get their direct zones, which use 0 for line and list: 000001 is the first of
    // slot 0 and 100001 the first of slot 1.
    for (int s = 0; s <= 1; ++s)
        for (int d = 1; d <= NumSensoriDiretti; ++d) P.Slot[size_t(s)].SensoriDiretti[size_t(d)] = zona(int16_t(d));
    return P;
}

TEST(DownloadPeriferica, AModularPanelSendsSlotZeroAndItsSlotEachWhole) {
    CatturaLog log;
    InvioRegistrato invio;
    DownloadPeriferica d(invio);
    EXPECT_TRUE(d.DownLoadPeriferica(4, 1, pannelloModulare()));
    EXPECT_EQ(log.totale(), 0) << log.riassunto().toStdString();
    // Cuts out the code in bytes 5 to 7, so what remains is the part of the header that must be
    // the same in every message.
    for (const QByteArray& m : invio.inviati) ASSERT_EQ(m.left(5) + m.mid(8, 5), QByteArray("Q030201045")) << m.constData();

    const QStringList t = struttura(invio.inviati);
    const qsizetype inizio = t.indexOf(QStringLiteral("227:0"));
    // Stops here when the slots are missing, since the position is used as an index below.
    ASSERT_GE(inizio, 0);
    // Code 202 opens the run. Code 203, which closes it, stands at the end of the expected list.
    EXPECT_EQ(t.mid(0, 2), QStringList({"202:", "204:"}));
    EXPECT_FALSE(t.contains(QStringLiteral("252:"))) << "a modular panel has no plain zone count";
    EXPECT_EQ(t[inizio - 1], QStringLiteral("226:5")) << "the slots follow the auxiliary inputs";
    // Two orders are fixed here: the zones of a list go from the last down to 1, as S:111002
    // before S:111001, while the direct zones go up from 1 to 8.
    const QString attesi =
        // slot 0: no zone names, one device in list 1 of line 1, its eight direct lines (000kkk)
        "227:0 228:0 229:0 230:0 231:01 231:02 232:0 "
        "233:01 234:01 235:01 236:01 238:011 S:011001 238:012 "
        "233:02 234:02 235:02 236:02 238:021 238:022 "
        "S:000001 S:000002 S:000003 S:000004 S:000005 S:000006 S:000007 S:000008 "
        // slot 1: twelve zone names on line 1, the device lists from their last entry down
        "227:1 228:1 229:1 230:1 231:11 231:12 232:1 "
        "233:11 234:11 235:11 236:11 237:1101 237:1102 237:1103 237:1104 237:1105 237:1106 237:1107 237:1108 "
        "237:1109 237:1110 237:1111 237:1112 238:111 S:111002 S:111001 238:112 S:112001 "
        "233:12 234:12 235:12 236:12 238:121 S:121003 S:121002 S:121001 238:122 "
        "S:100001 S:100002 S:100003 S:100004 S:100005 S:100006 S:100007 S:100008 "
        "203:";
    EXPECT_EQ(t.mid(inizio).join(' '), attesi);

    // The values of the counts and of the zone names, empty names included.
    std::map<QByteArray, QByteArray> valore;
    for (const QByteArray& m : invio.inviati) {
        const int c = m.mid(5, 3).toInt();
        if (c == 236 || c == 237 || c == 238) valore[m.mid(5, 3) + m.mid(13, cifreIndice(c))] = m.mid(13 + cifreIndice(c));
    }
    EXPECT_EQ(valore["23611"], "12");
    // A line whose number of zones was not set goes out as 00, and so no zone names follow it.
    EXPECT_EQ(valore["23601"], "00");
    EXPECT_EQ(valore["2371101"], "Atrio");
    EXPECT_EQ(valore["2371105"], "Uffici");
    // Zones 2 and 10 have an empty entry in the list, 11 and 12 lie past its end; on the line they
    // look the same.
    for (const char* vuota : {"2371102", "2371110", "2371111", "2371112"}) EXPECT_EQ(valore[vuota], "") << vuota;
    EXPECT_EQ(valore["238111"], "002");
    EXPECT_EQ(valore["238121"], "003");
    EXPECT_EQ(valore["238122"], "000");
}

// A panel or a link that cannot carry the header: nothing at all is sent, one log entry.
TEST(DownloadPeriferica, APanelThatDoesNotFitTheHeaderOrHasNoLinkIsRefusedWhole) {
    // The header has two digits for a server and three for a panel, so 100 and 1000 are the first
    // values that do not fit, and 0 is refused as well. Each case changes one thing in a fresh
    // panel, line or station.
    struct Caso {
        const char* nome;
        std::function<void(Periferica&, InvioRegistrato&, int16_t&)> cambia;
    } casi[] = {
        {"ServId 0", [](Periferica& P, InvioRegistrato&, int16_t&) { P.ServId = 0; }},
        {"ServId 100", [](Periferica& P, InvioRegistrato&, int16_t&) { P.ServId = 100; }},
        {"CodPeriferica 1000", [](Periferica& P, InvioRegistrato&, int16_t&) { P.CodPeriferica = 1000; }},
        {"CodPeriferica 0", [](Periferica& P, InvioRegistrato&, int16_t&) { P.CodPeriferica = 0; }},
        {"own server 100", [](Periferica&, InvioRegistrato& i, int16_t&) { i.idHi = 100; }},
        {"own number -1", [](Periferica&, InvioRegistrato& i, int16_t&) { i.idLo = -1; }},
        {"station without a link that takes messages", [](Periferica&, InvioRegistrato& i, int16_t&) { i.link.clear(); }},
        {"station that does not exist", [](Periferica&, InvioRegistrato&, int16_t& stazione) { stazione = 9; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CatturaLog log;
        InvioRegistrato invio;
        Periferica P = pannelloPiccolo();
        int16_t stazione = 1;
        c.cambia(P, invio, stazione);
        DownloadPeriferica d(invio);
        EXPECT_FALSE(d.DownLoadPeriferica(4, stazione, P));
        // The refusal comes before the first send: no send on an existing link was even tried.
        EXPECT_EQ(invio.tentativi, 0);
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_EQ(log.conta(QStringLiteral("errore DownLoadPeriferica")), 1);
    }
}

TEST(DownloadPeriferica, EntriesPastTheirDigitsAreSkippedWithOneEntryAndTheRunGoesOn) {
    {
        SCOPED_TRACE("a plain list of 1001 zones");
        CatturaLog log;
        InvioRegistrato invio;
        Periferica P = pannelloPiccolo();
        // The index has three digits for the zone number, so zones 1000 and 1001 cannot be
        // addressed.
        P.NumSensori = 1001;
        P.Sensori.ridimensiona(1001);
        for (int k = 1; k <= 1001; ++k) P.Sensori[k] = zona(int16_t(k));
        DownloadPeriferica d(invio);
        EXPECT_FALSE(d.DownLoadPeriferica(4, 1, P));
        const QStringList t = struttura(invio.inviati);
        const qsizetype conta = t.indexOf(QStringLiteral("252:"));
        ASSERT_GE(conta, 0);
        // The count itself is not cut to 999: it goes out with four digits, as 1001.
        EXPECT_EQ(invio.inviati[int(conta)], QByteArray("Q0302252010451001"));
        // The 999 zones that fit fill the tokens from conta + 1 to conta + 999, still from the
        // last down, and the closing 203 follows directly.
        EXPECT_EQ(t[conta + 1], QStringLiteral("S:000999")) << "the first zone sent is the last that has a number";
        EXPECT_EQ(t[conta + 999], QStringLiteral("S:000001"));
        EXPECT_EQ(t.mid(conta + 1000), QStringList({"203:"}));
        // Two zones were skipped, yet the list gives one entry.
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_EQ(log.conta(QStringLiteral("errore DownLoadPeriferica")), 1);
    }
    {
        SCOPED_TRACE("a slot line of 150 zones");
        CatturaLog log;
        InvioRegistrato invio;
        Periferica P = pannelloModulare();
        // A zone name has two digits for its zone, so of the 150 names those from 100 on are
        // skipped.
        P.Slot[1].LineaSlot[2].MaxZona = QStringLiteral("150");
        DownloadPeriferica d(invio);
        EXPECT_FALSE(d.DownLoadPeriferica(4, 1, P));
        int nomi = 0;
        for (const QByteArray& m : invio.inviati) {
            if (m.startsWith("Q03022360104512")) {
                EXPECT_EQ(m.mid(15), QByteArray("150"));
            }
            if (m.startsWith("Q03022370104512")) ++nomi;
        }
        EXPECT_EQ(nomi, 99);
        EXPECT_EQ(invio.inviati.last(), QByteArray("Q030220301045"));
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_EQ(log.conta(QStringLiteral("errore DownLoadPeriferica")), 1);
    }
}

TEST(DownloadPeriferica, AMessageNotTakenOrNotFormedIsLeftOutAndTheRunGoesOn) {
    const int tutti = righe(OroPiccolo).size();
    struct Caso {
        const char* nome;
        std::function<void(Periferica&, InvioRegistrato&)> cambia;
        QByteArray mancante;     // the message left out
        const char* voce;        // the one log entry
    } casi[] = {
        {"the link does not take the 10th", [](Periferica&, InvioRegistrato& i) { i.rifiuta = 9; },
         "Q0302212010450.1", "errore DownLoadDato"},
        {"a sector's place is not a number",
         [](Periferica& P, InvioRegistrato&) { P.Settore[3].MappaTop = std::numeric_limits<float>::quiet_NaN(); },
         "Q0302220010453100", "errore DownLoadPeriferica"},
        {"a zone's map place is infinite",
         [](Periferica& P, InvioRegistrato&) { P.Sensori[3].Mappe[1].MappaTop = std::numeric_limits<float>::infinity(); },
         "Q0302250010450000031678.25", "error downloadsensore"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CatturaLog log;
        InvioRegistrato invio;
        Periferica P = pannelloPiccolo();
        c.cambia(P, invio);
        DownloadPeriferica d(invio);
        EXPECT_FALSE(d.DownLoadPeriferica(4, 1, P));
        QList<QByteArray> attesi = righe(OroPiccolo);
        // Each message carries its code and index, so its text names one place in the list. The
        // ASSERT stops the case if the text is not there, where the comparison would mean nothing.
        ASSERT_TRUE(attesi.removeOne(c.mancante));
        EXPECT_EQ(invio.inviati, attesi) << primaDifferenza(invio.inviati, attesi).toStdString();
        EXPECT_EQ(invio.inviati.size(), tutti - 1);
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        // The entry's text tells the three levels apart: a send not taken, a value of the panel or
        // a sector, and a value of a zone.
        EXPECT_EQ(log.conta(QLatin1String(c.voce)), 1);
    }
}

TEST(DownloadPeriferica, DownLoadDatoWritesTheCodeIntoTheCallersHeader) {
    CatturaLog log;
    InvioRegistrato invio;
    DownloadPeriferica d(invio);
    // The header is changed in place: bytes 5 to 7 take the code and the rest stays, so the same
    // header can be used for the next message.
    QByteArray testata("Q030200003000");
    EXPECT_TRUE(d.DownLoadDato(4, 1, 302, testata, "0007"));
    EXPECT_EQ(testata, QByteArray("Q030230203000"));
    // An empty value is allowed and sends the 13 bytes of the header alone.
    EXPECT_TRUE(d.DownLoadDato(4, 1, 303, testata, {}));
    EXPECT_EQ(invio.inviati, QList<QByteArray>({"Q0302302030000007", "Q030230303000"}));
    EXPECT_EQ(log.totale(), 0);

    struct Caso { const char* nome; int16_t linea; int16_t codice; QByteArray testata; } rifiuti[] = {
        {"a header shorter than 13 bytes", 4, 302, "Q0302000"},
        {"a code of four digits", 4, 1000, "Q030200003000"},
        {"a negative code", 4, -1, "Q030200003000"},
        {"a line without a link", 5, 302, "Q030200003000"},
    };
    for (const Caso& c : rifiuti) {
        SCOPED_TRACE(c.nome);
        CatturaLog voci;
        // The recorder is shared with the sends above and between the cases, so it is emptied to
        // show that this call sent nothing.
        invio.inviati.clear();
        // DownLoadDato writes into the header it is given, so it gets a copy and the case stays as
        // declared.
        QByteArray t = c.testata;
        EXPECT_FALSE(d.DownLoadDato(c.linea, 1, c.codice, t, "x"));
        EXPECT_TRUE(invio.inviati.isEmpty());
        EXPECT_EQ(voci.totale(), 1) << voci.riassunto().toStdString();
        EXPECT_EQ(voci.conta(QStringLiteral("errore DownLoadDato")), 1);
    }
}

TEST(DownloadPeriferica, AZoneNeedsItsWholePrefix) {
    CatturaLog log;
    InvioRegistrato invio;
    DownloadPeriferica d(invio);
    // The prefix has 18 bytes: the 13 of the header and five index digits where a zone needs six.
    // It is refused before the first of its 26 messages, as the digit that follows would otherwise
    // be read as part of the zone's number.
    EXPECT_FALSE(d.downloadsensore(4, 1, "Q03020000104500001", zona(1)));
    EXPECT_TRUE(invio.inviati.isEmpty());
    EXPECT_EQ(log.conta(QStringLiteral("error downloadsensore")), 1);
    EXPECT_EQ(log.totale(), 1);
}

} // namespace
} // namespace korb
