/*
 * Tests the two serial links, the direct one and the panel-family one, over pseudo-terminals with
 * a simulated device at the other end. A setting such as PortaSeriale4 maps a port number to the
 * pseudo-terminal's path, so the links open it as they would a real port. The device writes framed
 * records or raw bytes for the link to return one per call, and reads back the commands the link
 * sends. Refusals and skipped bytes show in a captured log. The direct link must be configured
 * before it opens; a panel-family line also needs its shared object initialised.
 */
#include "platform/Impostazioni.h"
#include "platform/LinkDiretto.h"
#include "platform/LinkTalvane.h"
#include "tests/peers/DispositivoLinkSeriale.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>
#include <functional>

namespace korb {
namespace {

// The counter is an int because a char could not reach 256 to end the loop. The result holds every
// byte value, so as a payload it includes 0x02, which also starts a frame, and zero: a link that
// cut or altered data at either would fail.
QByteArray tuttiIByte() {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b.append(char(i));
    return b;
}

// Matches a part of one entry's text, so callers can leave out details that vary. An entry logged
// earlier in the same capture matches too, which is why the refusal cases each make a new one.
bool registrato(const test::CatturaLog& log, const QString& parte) {
    return std::any_of(log.voci().begin(), log.voci().end(), [&](const VoceLog& v) { return v.testo.contains(parte); });
}

// Calls `leggi` as the line's tick does until a record comes (the device's bytes need a
// moment to cross the pseudo-terminal); then every further call is taken as it comes.
QList<QByteArray> leggiRecord(const std::function<QByteArray()>& leggi, int quanti) {
    QList<QByteArray> letti;
    QByteArray r;
    // Only the first record is waited for, up to 2 s; if none comes the list is empty. The calls
    // after it do not wait, so an empty result among them is kept in the list and shows that
    // nothing was ready.
    for (QDeadlineTimer t(2000); (r = leggi()).isEmpty() && !t.hasExpired();) QThread::msleep(5);
    if (r.isEmpty()) return letti;
    letti << r;
    for (int i = 1; i <= quanti; ++i) letti << leggi();
    return letti;
}

TEST(LinkDiretto, RecordsComeOnePerCallAndCommandsLeaveByteForByte) {
    test::PseudoTerminale filo;
    ASSERT_TRUE(filo.aperto());
    Impostazioni impostazioni;
    impostazioni.imposta(QStringLiteral("PortaSeriale4"), filo.dispositivo());
    test::CatturaLog log;
    clsLinkDiretto LinkDiretto(impostazioni);
    // Without ConfiguraLink there is no port to open: the call fails and the link still counts as
    // ready for closing.
    EXPECT_FALSE(LinkDiretto.ApriLink(0));   // no port configured yet
    EXPECT_TRUE(LinkDiretto.ProntoChiusura());
    LinkDiretto.ConfiguraLink(4, 1, 5, 3, 0, 2);
    ASSERT_TRUE(LinkDiretto.ApriLink(0));
    EXPECT_FALSE(LinkDiretto.ProntoChiusura());
    EXPECT_EQ(LinkDiretto.RiceviStringa(), QByteArray());

    test::DispositivoLinkSeriale dispositivo(filo);
    const QByteArray r1 = "D010050019E01000014:0521122026", r2 = tuttiIByte(), r3 = "D010050019R01000014:0621122026";
    ASSERT_TRUE(dispositivo.inviaRecord(r1));
    ASSERT_TRUE(dispositivo.inviaGrezzo("line noise"));
    ASSERT_TRUE(dispositivo.inviaRecord(r2));
    ASSERT_TRUE(dispositivo.inviaRecord(r3));
    // Asking for 3 further calls after the first gives 4 results for 3 records. The last must be
    // empty, which proves that the noise between r1 and r2 was not handed over as a record. Its 10
    // bytes, the length of "line noise", appear only in the log.
    EXPECT_EQ(leggiRecord([&] { return LinkDiretto.RiceviStringa(); }, 3), (QList<QByteArray>{r1, r2, r3, {}}));
    EXPECT_TRUE(registrato(log, QStringLiteral("clsLinkDiretto: port 4: 10 bytes outside any frame skipped"))) << log.riassunto().toStdString();

    // Receiver-bus command records, start and end bytes included, reach the device unchanged.
    const QByteArray comando = QByteArray::fromHex("fe01000506000000060cff"), tutti = tuttiIByte();
    LinkDiretto.InviaRecord(comando);
    LinkDiretto.InviaRecord(tutti);
    EXPECT_EQ(dispositivo.comandi(2), (QList<QByteArray>{comando, tutti}));

    LinkDiretto.ChiudiLink();
    EXPECT_TRUE(LinkDiretto.ProntoChiusura());
    // A command given after closing is dropped with a log entry, and the device must see nothing
    // of it.
    LinkDiretto.InviaRecord(comando);
    EXPECT_TRUE(registrato(log, QStringLiteral("clsLinkDiretto.InviaRecord: the link is closed"))) << log.riassunto().toStdString();
    EXPECT_TRUE(dispositivo.comandi(1, 200).isEmpty());
}

// A failed open must leave the same state as a link never opened: ready for closing, so that it
// cannot hold up an exit, and empty when read.
TEST(LinkDiretto, APortThatDoesNotOpenLeavesTheLinkClosed) {
    Impostazioni impostazioni;
    impostazioni.imposta(QStringLiteral("PortaSeriale9"), QStringLiteral("/dev/korb-no-such-device"));
    test::CatturaLog log;
    clsLinkDiretto LinkDiretto(impostazioni);
    LinkDiretto.ConfiguraLink(9, 1, 5, 3, 0, 2);
    EXPECT_FALSE(LinkDiretto.ApriLink(0));
    EXPECT_TRUE(registrato(log, QStringLiteral("clsLinkDiretto.ApriLink"))) << log.riassunto().toStdString();
    EXPECT_TRUE(LinkDiretto.ProntoChiusura());
    EXPECT_EQ(LinkDiretto.RiceviStringa(), QByteArray());
}

TEST(LinkTalvane, ALineStartsOnlyOnceTheSharedObjectIsInitialised) {
    test::PseudoTerminale filo;
    ASSERT_TRUE(filo.aperto());
    Impostazioni impostazioni;
    impostazioni.imposta(QStringLiteral("PortaSeriale5"), filo.dispositivo());
    clsLinkTalvane LinkTalvane(impostazioni);
    // An object built from the settings is the shared one; an object built from it is a line. The
    // line sees the shared object's initialisation, and the port given to ApriPorta before that is
    // still valid afterwards, so AvviaLink alone then succeeds.
    clsLinkTalvane linea(LinkTalvane);
    linea.ApriPorta(5, 3);
    test::CatturaLog log;
    EXPECT_FALSE(LinkTalvane.Inizializzato());
    EXPECT_FALSE(linea.AvviaLink(0));
    EXPECT_FALSE(linea.Aperto());
    EXPECT_TRUE(registrato(log, QStringLiteral("line 3: the component was not initialised"))) << log.riassunto().toStdString();

    LinkTalvane.Inizializza();
    EXPECT_TRUE(linea.Inizializzato());
    EXPECT_TRUE(linea.AvviaLink(0));
    EXPECT_FALSE(LinkTalvane.ProntoChiusura());
}

// Two panel-family lines: line 3 on port 5 with panel 12, line 6 on port 7 with panels 40, 41.
class DueLineeTalvane : public ::testing::Test {
protected:
    // The order matters: Inizializza comes before AvviaLink, which fails without it. A failed
    // ASSERT here ends SetUp, and the test body is then not run, so the tests may rely on both
    // lines being open.
    void SetUp() override {
        ASSERT_TRUE(filo3.aperto() && filo6.aperto());
        impostazioni.imposta(QStringLiteral("PortaSeriale5"), filo3.dispositivo());
        impostazioni.imposta(QStringLiteral("PortaSeriale7"), filo6.dispositivo());
        LinkTalvane = std::make_unique<clsLinkTalvane>(impostazioni);
        linea3 = std::make_unique<clsLinkTalvane>(*LinkTalvane);
        linea6 = std::make_unique<clsLinkTalvane>(*LinkTalvane);
        LinkTalvane->Inizializza();
        linea3->ApriPorta(5, 3);
        ASSERT_TRUE(linea3->AvviaLink(0));
        linea6->ApriPorta(7, 6);
        ASSERT_TRUE(linea6->AvviaLink(0));
        linea3->RegistraPeriferica("01", 12);
        for (int16_t s = 1; s <= 7; ++s) linea3->RegistraSlot("01", s, "E" + QByteArray::number(s));
        linea6->RegistraPeriferica("01", 40);
        linea6->RegistraPeriferica("02", 41);
        linea6->RegistraPeriferica("03", 0);
    }

    // Members are built in this order and destroyed in reverse. The pseudo-terminals must precede
    // the devices that are built on them, and the shared object precedes its lines, so the lines
    // go first.
    test::PseudoTerminale filo3, filo6;
    test::DispositivoLinkSeriale dispositivo3{filo3}, dispositivo6{filo6};
    Impostazioni impostazioni;
    std::unique_ptr<clsLinkTalvane> LinkTalvane, linea3, linea6;
};

TEST_F(DueLineeTalvane, RecordsAreReadByLineThroughAnyObject) {
    const QByteArray a = "T01211E010000Porta ingresso", b = "T01212V030000012034056078", c = "T04011E011000" + tuttiIByte();
    ASSERT_TRUE(dispositivo3.inviaRecord(a));
    ASSERT_TRUE(dispositivo6.inviaRecord(c));
    ASSERT_TRUE(dispositivo3.inviaRecord(b));
    EXPECT_EQ(leggiRecord([&] { return LinkTalvane->RiceviStringa(3); }, 2), (QList<QByteArray>{a, b, {}}));
    EXPECT_EQ(leggiRecord([&] { return linea3->RiceviStringa(6); }, 1), (QList<QByteArray>{c, {}}));
    EXPECT_EQ(LinkTalvane->RiceviStringa(9), QByteArray());   // no such line
}

// The registered panel number picks the line, and the arguments are written at fixed widths. Panel
// 40 with "N", 1, 2, "M", 205 becomes HP, 040, N, 1, 2, M, 205. Zeros are padded as well, and an
// empty letter becomes a space, as in "HP012Q00 000".
TEST_F(DueLineeTalvane, CommandsReachThePanelsLineByteForByte) {
    struct Caso {
        const char* come;
        std::function<void()> invia;
        test::DispositivoLinkSeriale* dispositivo;
        QByteArray atteso;
    } casi[] = {
        {"code 12", [&] { LinkTalvane->Comando12(12); }, &dispositivo3, "HT012"},
        {"code 13 on the other line", [&] { LinkTalvane->Comando13(41); }, &dispositivo6, "HR041"},
        {"code 16, module 2", [&] { LinkTalvane->ComandoParametro(40, "N", 1, 2, "M", 205); }, &dispositivo6, "HP040N12M205"},
        {"code 18 without a zone", [&] { LinkTalvane->ComandoParametro(12, "Q", 0, 0, "", 0); }, &dispositivo3, "HP012Q00 000"},
        {"through a line object", [&] { linea6->Comando12(12); }, &dispositivo3, "HT012"},
    };
    for (const auto& c : casi) {
        c.invia();
        EXPECT_EQ(c.dispositivo->comandi(1), QList<QByteArray>{c.atteso}) << c.come;
    }

    // Values that would overflow their fixed width are refused: slot 10 needs two digits, zone
    // 1000 four, and "SM" two characters. Panel 1000 is reported as out of range and not as
    // unknown, although it is on no line either.
    struct Rifiuto {
        std::function<void()> invia;
        const char* parola;
    } rifiuti[] = {
        {[&] { LinkTalvane->Comando12(99); }, "panel 99 is on no line"},
        {[&] { LinkTalvane->Comando13(1000); }, "panel 1000 out of 0..999"},
        {[&] { LinkTalvane->ComandoParametro(12, "X", 1, 2, "S", 5); }, "do not fit"},
        {[&] { LinkTalvane->ComandoParametro(12, "N", 10, 2, "S", 5); }, "slot 10"},
        {[&] { LinkTalvane->ComandoParametro(12, "N", 1, 2, "SM", 5); }, "\"SM\""},
        {[&] { LinkTalvane->ComandoParametro(12, "N", 1, 2, "S", 1000); }, "zone 1000"},
    };
    for (const auto& r : rifiuti) {
        test::CatturaLog log;
        r.invia();
        EXPECT_TRUE(registrato(log, QString::fromUtf8(r.parola))) << r.parola << "\n" << log.riassunto().toStdString();
    }
    // Checked after all the refusals: none of them may have sent even part of a command on either
    // line.
    EXPECT_TRUE(dispositivo3.comandi(1, 200).isEmpty());
    EXPECT_TRUE(dispositivo6.comandi(1, 0).isEmpty());
}

TEST_F(DueLineeTalvane, ClosingIsReadyOnceEveryLineIsClosed) {
    EXPECT_FALSE(LinkTalvane->ProntoChiusura());
    linea3->ChiudiLink();
    EXPECT_FALSE(LinkTalvane->ProntoChiusura());
    test::CatturaLog log;
    LinkTalvane->Comando12(12);
    EXPECT_TRUE(registrato(log, QStringLiteral("line 3 is closed"))) << log.riassunto().toStdString();
    linea6->ChiudiLink();
    EXPECT_TRUE(LinkTalvane->ProntoChiusura());
    // Closing a line does not forget its port or its panels. AvviaLink alone opens it again, and
    // panel 12 is reached without a new ApriPorta or RegistraPeriferica.
    ASSERT_TRUE(linea3->AvviaLink(0));   // the connected-stations window opens it again
    EXPECT_FALSE(LinkTalvane->ProntoChiusura());
    LinkTalvane->Comando12(12);
    EXPECT_EQ(dispositivo3.comandi(1), QList<QByteArray>{"HT012"});
}

} // namespace
} // namespace korb

namespace korb {
namespace {

// 256 KiB of start bytes on the port of a direct or panel-family line: each starts a frame
// that fails its end byte, yet the log gets one entry per kind of fault, not one per byte,
// and a record the device sends after the noise still comes through.
TEST(LinkSeriali, ALongBurstOfBadFrameStartsGivesOneLogEntryPerKind) {
    test::PseudoTerminale filo;
    ASSERT_TRUE(filo.aperto());
    Impostazioni impostazioni;
    impostazioni.imposta(QStringLiteral("PortaSeriale4"), filo.dispositivo());
    struct Caso {
        const char* nome;
        // Opens the link and returns its read function. The argument takes ownership of whatever
        // must stay alive; a shared_ptr to void can hold either kind of link and still destroys it
        // as its real type.
        std::function<std::function<QByteArray()>(std::shared_ptr<void>&)> apri;
        QString chi;
    } casi[] = {
        {"direct link",
         [&](std::shared_ptr<void>& tieni) -> std::function<QByteArray()> {
             auto d = std::make_shared<clsLinkDiretto>(impostazioni);
             d->ConfiguraLink(4, 1, 5, 3, 0, 2);
             EXPECT_TRUE(d->ApriLink(0));
             tieni = d;
             return [d] { return d->RiceviStringa(); };
         },
         QStringLiteral("clsLinkDiretto: port 4: ")},
        {"panel family",
         [&](std::shared_ptr<void>& tieni) -> std::function<QByteArray()> {
             auto condiviso = std::make_shared<clsLinkTalvane>(impostazioni);
             auto linea = std::make_shared<clsLinkTalvane>(*condiviso);
             condiviso->Inizializza();
             linea->ApriPorta(4, 2);
             EXPECT_TRUE(linea->AvviaLink(0));
             // The returned function captures only the shared object, so the line must be kept
             // here or it would be destroyed on return, before anything is read.
             tieni = std::make_shared<std::pair<std::shared_ptr<clsLinkTalvane>, std::shared_ptr<clsLinkTalvane>>>(linea, condiviso);
             return [condiviso] { return condiviso->RiceviStringa(2); };
         },
         QStringLiteral("clsLinkTalvane: line 2: ")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::shared_ptr<void> tieni;
        const auto ricevi = c.apri(tieni);
        // Made after the link is open, because the log is later compared as a whole and an entry
        // from opening would break the match.
        test::CatturaLog log;
        test::DispositivoLinkSeriale dispositivo(filo);
        const QByteArray blocco(4096, '\x02');
        QList<QByteArray> letti;
        // 64 blocks of 4096 bytes make the 256 KiB. Reading until empty after each block drains
        // the pseudo-terminal, whose buffer is limited. Whatever is read is kept, so a false
        // record made from noise fails the comparison below.
        for (int i = 0; i < 64; ++i) {
            ASSERT_TRUE(dispositivo.inviaGrezzo(blocco));
            for (QByteArray r; !(r = ricevi()).isEmpty();) letti << r;
        }
        // The start bytes left waiting for their frame are settled by what follows them.
        ASSERT_TRUE(dispositivo.inviaGrezzo(QByteArray(600, '\0')));
        const QByteArray record = "D010050019E01000014:0521122026";
        ASSERT_TRUE(dispositivo.inviaRecord(record));
        letti << leggiRecord(ricevi, 0);
        EXPECT_EQ(letti, QList<QByteArray>{record});
        QStringList testi;
        for (const VoceLog& v : log.voci()) testi << v.testo;
        // The joined texts check the number, order and wording of the entries at once. 514 is
        // 0x0202, two start bytes read as one number. The 600 skipped bytes are exactly the zeros,
        // so the start bytes are not counted there.
        EXPECT_EQ(testi.join('|').toStdString(), (QStringList{c.chi + "frame of 514 data bytes with a bad check or end dropped",
                                                              c.chi + "600 bytes outside any frame skipped"})
                                                     .join('|')
                                                     .toStdString());
        // For the panel family this releases the line while the read function still holds the
        // shared object. That function goes at the end of the iteration, so the next case finds
        // port 4 free.
        tieni.reset();
    }
}

} // namespace
} // namespace korb
