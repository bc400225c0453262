/*
 * Exercises the acknowledgement queue together with its window: events enter through pesca or
 * codaAck.Aggiungi, the window shows the current one, and AckCommand writes a type-38 row and
 * queues a type-38 string. The fixture opens the window with apri, reaches its widgets by object
 * name and drains the queued strings with eventi. Because eventi returns whatever is waiting,
 * tests that want just the acknowledgement strings empty coda before they click. The window is
 * deleted through a deferred event, which tests that look at its end must deliver themselves.
 */
#include "BancoDispatch.h"
#include "IconeProva.h"
#include "base/DisposizioneFinestre.h"
#include "events/finestre/frmAck.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::OraBanco;

struct CodaAckTest : ::testing::Test, test::BancoDispatch {
    // Testi is one shared instance, so each test sets the language again instead of relying on
    // what an earlier test left.
    CodaAckTest() { Testi::istanza().SetLingua(1); }
    ~CodaAckTest() override {
        // This body runs before the members and bases are destroyed, so a window still open goes
        // while codaAck and icone exist. Once a closed window has been deleted the QPointer is
        // null and nothing is left to do.
        if (finestra) delete finestra.data();
    }
    frmAck* apri() {
        finestra = new frmAck(codaAck, icone);
        finestra->show();
        return finestra;
    }
    // Needs an open window and an existing object name, since findChild gives null for an unknown
    // one.
    QString testo(const char* nome) const { return finestra->findChild<QLabel*>(nome)->text(); }
    bool visibile(const char* nome) const { return finestra->findChild<QWidget*>(nome)->isVisible(); }
    void clic(const char* nome) { finestra->findChild<QAbstractButton*>(nome)->click(); }
    // The event strings dispatch queued, emptying the event queue.
    QStringList eventi() {
        QStringList out;
        while (coda.NumVoci() > 0) out << QString::fromLatin1(coda.Pesca());
        return out;
    }
    // Formatted with the system locale, so the expected label text follows the machine the tests
    // run on.
    static QString data() { return QLocale::system().toString(QDate(2024, 3, 2), QLocale::ShortFormat); }

    test::IconeProva icone;
    QPointer<frmAck> finestra;
};

TEST_F(CodaAckTest, TwoQueuedAcknowledgementsAreShownOneAfterTheOtherWithTheIndicatorCounting) {
    // The 13 characters are a letter, two digits of type, three of key, five of zone and two more:
    // here type 12, key 1, zone 3. The next string is type 14, key 6, zone 21105.
    pesca(S("N120010000300"));
    pesca(S("N140062110500"));
    ASSERT_EQ(codaAck.Conta(), 2);
    coda.svuota();

    apri();
    EXPECT_TRUE(codaAck.AckAperto());
    EXPECT_EQ(testo("Label1"), QStringLiteral("Centrale 10"));
    EXPECT_TRUE(visibile("IconeAck"));
    // The count includes the event on show, so two queued events read 2, and with one left the
    // indicator is hidden.
    EXPECT_EQ(testo("LabelAck"), QStringLiteral("2"));

    clic("AckCommand");
    // No event loop runs in the test, so without this call the window would still exist and the
    // QPointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());   // each acknowledgement closes the window
    EXPECT_FALSE(codaAck.AckAperto());
    EXPECT_EQ(codaAck.Conta(), 1);

    apri();
    EXPECT_EQ(testo("Label1"), QStringLiteral("Centrale 40 Scheda A"));
    EXPECT_EQ(testo("Label3"), QStringLiteral("Ronda"));
    EXPECT_EQ(testo("Label4"), QStringLiteral("Polizia"));
    EXPECT_FALSE(visibile("IconeAck"));   // none waits any more
    EXPECT_FALSE(visibile("LabelAck"));
    clic("AckCommand");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The closing two digits of a type-38 string carry the acknowledged type: 12 for the first
    // event, 14 for the second.
    EXPECT_EQ(eventi(), (QStringList{QString::fromLatin1(S("N380010000312")), QString::fromLatin1(S("N380062110514"))}));
    EXPECT_EQ(archivio.righe.size(), 2u);
}

TEST_F(CodaAckTest, AnEventQueuedWhileTheWindowIsOpenRaisesTheCount) {
    pesca(S("N120010000300"));
    apri();
    EXPECT_FALSE(visibile("LabelAck"));
    pesca(S("N120010000300"));
    EXPECT_TRUE(visibile("LabelAck"));
    EXPECT_EQ(testo("LabelAck"), QStringLiteral("2"));
}

TEST_F(CodaAckTest, TheIndicatorPassesToTheNextEventAndTheShownOneComesBackLater) {
    // Added straight to the queue and opened without a window, so the rotation is tested on the
    // queue alone. Three clicks go through all three events and return to the first, and the count
    // stays 3 because passing on removes nothing.
    for (const char* s : {"N120010000300", "N140010000300", "N140062110500"}) codaAck.Aggiungi(S(s));
    codaAck.Apri();
    EXPECT_EQ(codaAck.EventoCorrente(), S("N120010000300"));
    EXPECT_EQ(codaAck.LedConta(), 3);
    codaAck.IconeAck_Click();
    EXPECT_EQ(codaAck.EventoCorrente(), S("N140010000300"));
    codaAck.IconeAck_Click();
    EXPECT_EQ(codaAck.EventoCorrente(), S("N140062110500"));
    codaAck.IconeAck_Click();
    EXPECT_EQ(codaAck.EventoCorrente(), S("N120010000300"));
    EXPECT_EQ(codaAck.LedConta(), 3);
}

TEST_F(CodaAckTest, TheWindowShowsPlaceTimeEventNameAndTheSensorsActions) {
    pesca(S("N120010000300"));
    apri();
    EXPECT_EQ(testo("Label1"), QStringLiteral("Centrale 10"));
    // The second label is built from time, date, event name, two spaces and the zone number, here
    // 3.
    EXPECT_EQ(testo("Label2"), QStringLiteral("10:15 %1 %2  3").arg(data(), nome(12)));
    EXPECT_EQ(testo("Label3"), QStringLiteral("Chiamare"));
    EXPECT_EQ(testo("Label4"), QStringLiteral("Verificare"));
    EXPECT_FALSE(finestra->findChild<QLabel*>("Image1")->pixmap().isNull());
    EXPECT_EQ(finestra->findChild<QPushButton*>("SalvaVerbaleButton")->text(), Testi::istanza().Testo(167));
    EXPECT_EQ(finestra->findChild<QPushButton*>("AnnullaVerbaleButton")->text(), Testi::istanza().Testo(168));
    EXPECT_FALSE(visibile("Verbale"));
}

TEST_F(CodaAckTest, TheAcknowledgeButtonArchivesType38WithTheEventsOwnTimeAndQueuesIts38Event) {
    // Moves the clock after the event's time was fixed in its string, so a row stamped with the
    // clock would show 08:00 of 3 March instead of 10:15 of 2 March.
    orologio.imposta(QDateTime(QDate(2024, 3, 3), QTime(8, 0)));   // acknowledged the next morning
    pesca(S("N140062110500"));
    coda.svuota();
    apri();
    clic("AckCommand");
    ASSERT_EQ(archivio.righe.size(), 1u);
    const RigaEvento& r = archivio.righe[0];
    EXPECT_EQ(r.TipoEvento, 38);
    // The row's own type is 38; the type being acknowledged is kept apart in this field.
    EXPECT_EQ(r.EvAck, 14);
    EXPECT_EQ(r.CodPeriferica, 40);
    EXPECT_EQ(r.ServId, 1);
    EXPECT_EQ(r.NumSettore, 0);
    EXPECT_EQ(r.NumZona, 21105);
    EXPECT_EQ(r.oraEvento, QStringLiteral("10:15"));
    EXPECT_EQ(r.dataEvento, QDate(2024, 3, 2));
    EXPECT_EQ(r.stato, 1);
    EXPECT_EQ(r.OperatoreEvento, QStringLiteral("0007"));
    EXPECT_EQ(eventi(), QStringList{QString::fromLatin1(S("N380062110514"))});
}

TEST_F(CodaAckTest, TheAlarmStaysListedAfterItsAcknowledgement) {
    pesca(S("N120010000300"));
    coda.svuota();
    apri();
    clic("AckCommand");
    ASSERT_EQ(coda.NumVoci(), 1);
    // The acknowledgement is dispatched like other events, which is where it could wrongly replace
    // or remove the listed alarm. The list entry 1/12/3 is key 1, type 12, zone 3.
    dispatch.PescaEvento();   // the type-38 event: named in the pop-up, never listed
    EXPECT_EQ(righe(), QStringList{"1/12/3"});
    // The last pop-up is taken because earlier events may have left their own. For type 38 the
    // text after the time is the name of 38 and then that of the acknowledged type.
    EXPECT_EQ(viste.chiamate.filter("popup").last(),
              QStringLiteral("popup Centrale 10|10:15 %1 %2  3|38").arg(nome(38), nome(12)));
    EXPECT_EQ(codaAck.Conta(), 0);
}

TEST_F(CodaAckTest, AFailedArchiveWriteIsShownToTheOperatorAndThe38EventStillGoesOut) {
    archivio.rifiuta = true;
    test::CatturaLog log;
    pesca(S("N120010000300"));
    coda.svuota();
    apri();
    QPointer<frmAck> f = finestra;
    clic("AckCommand");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(log.conta(QStringLiteral("RegAcknoledge")), 1) << log.riassunto().toStdString();
    // The acknowledgement window is already gone, so its message is looked for among the top-level
    // widgets by object name.
    QMessageBox* avviso = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AvvisoAck") && w->isVisible()) avviso = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(avviso, nullptr);
    EXPECT_EQ(avviso->text(), Testi::istanza().Testo(1201));
    // The message outlives the window. Left alive, it could be found by a later search for the
    // same name.
    delete avviso;
    EXPECT_EQ(eventi(), QStringList{QString::fromLatin1(S("N380010000312"))});
}

TEST_F(CodaAckTest, AReportIsSavedWithTheLabelsAsTitlesAndAFailedSaveKeepsItsText) {
    pesca(S("N120010000300"));
    apri();
    clic("VerbaleButton");
    EXPECT_TRUE(visibile("Verbale"));
    // While a report is being written the event cannot be acknowledged, so the text is not lost
    // with the window.
    EXPECT_FALSE(finestra->findChild<QPushButton*>("AckCommand")->isEnabled());
    auto* verbale = finestra->findChild<QPlainTextEdit*>("Verbale");

    serviziAck.salva = false;
    verbale->setPlainText("Allarme verificato");
    clic("SalvaVerbaleButton");
    EXPECT_TRUE(serviziAck.verbali.isEmpty());
    EXPECT_EQ(verbale->toPlainText(), QStringLiteral("Allarme verificato"));
    EXPECT_TRUE(visibile("Verbale"));
    ASSERT_NE(finestra->avviso(), nullptr);
    EXPECT_EQ(finestra->avviso()->text(), Testi::istanza().Testo(1202));
    delete finestra->avviso();

    // The same text is saved at the second attempt without being typed again, which works because
    // the failed save left the editor as it was.
    serviziAck.salva = true;
    clic("SalvaVerbaleButton");
    EXPECT_EQ(serviziAck.verbali, QStringList{QStringLiteral("1-10|Centrale 10|10:15 %1 %2  3|Allarme verificato|0007")
                                                  .arg(data(), nome(12))});
    EXPECT_EQ(verbale->toPlainText(), QString());
    EXPECT_FALSE(visibile("Verbale"));
    EXPECT_TRUE(finestra->findChild<QPushButton*>("AckCommand")->isEnabled());
    EXPECT_TRUE(codaAck.AckAperto());   // a report does not acknowledge
}

TEST_F(CodaAckTest, WithoutAReportsArchiveNoReportIsOffered) {
    serviziAck.disponibili = false;
    pesca(S("N120010000300"));
    apri();
    auto* verbale = finestra->findChild<QPushButton*>("VerbaleButton");
    EXPECT_FALSE(verbale->isEnabled());
    // Called directly because click() does nothing on a disabled button; the handler itself must
    // refuse too.
    finestra->VerbaleButton_Click();
    EXPECT_FALSE(visibile("Verbale"));
    EXPECT_FALSE(verbale->isEnabled());
    EXPECT_TRUE(finestra->findChild<QPushButton*>("AckCommand")->isEnabled());
}

TEST_F(CodaAckTest, EachMessageBelongsToTheWindowThatCausedItAndIsLogged) {
    QMainWindow principale;
    // Shown first so that it has a native window; windowHandle() would otherwise give null and the
    // transient parent could not be compared.
    principale.show();
    DisposizioneFinestre d;
    d.ImpostaPrincipale(&principale);
    test::CatturaLog log;
    pesca(S("N120010000300"));
    pesca(S("N120010000400"));
    coda.svuota();

    // A report that could not be saved: over the acknowledgement window, which stays.
    finestra = new frmAck(codaAck, icone);
    // Ownership is registered before the window is shown, and the failed save's message must then
    // belong to this window and not to the main one.
    d.Possiedi(*finestra, DisposizioneFinestre::Posto::Allarme);
    finestra->show();
    clic("VerbaleButton");
    serviziAck.salva = false;
    finestra->findChild<QPlainTextEdit*>("Verbale")->setPlainText("Allarme verificato");
    clic("SalvaVerbaleButton");
    ASSERT_NE(finestra->avviso(), nullptr);
    EXPECT_EQ(d.Proprietario(*finestra->avviso()), finestra.data());
    EXPECT_EQ(finestra->avviso()->windowHandle()->transientParent(), finestra->windowHandle());
    EXPECT_EQ(log.conta(QStringLiteral("SalvaVerbaleButton: disk error")), 1) << log.riassunto().toStdString();
    // Leaving the report enables AckCommand again; otherwise the click below would have no effect.
    clic("AnnullaVerbaleButton");

    // An acknowledgement that could not be archived: the window closes, its message belongs
    // to the main window.
    archivio.rifiuta = true;
    clic("AckCommand");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMessageBox* avviso = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AvvisoAck") && w->isVisible()) avviso = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(avviso, nullptr);
    EXPECT_EQ(d.Proprietario(*avviso), &principale);
    EXPECT_EQ(avviso->windowHandle()->transientParent(), principale.windowHandle());
    delete avviso;
}

TEST_F(CodaAckTest, AnUnreadableKeyLeavesTheLabelsPartlyFilledAndTheWindowUsable) {
    test::CatturaLog log;
    // Key 99 does not exist. The place label needs the key and stays empty, while the second label
    // comes from the string itself and is filled. Acknowledging still works and repeats the key as
    // 099.
    codaAck.Aggiungi(S("N120990000300"));
    apri();
    EXPECT_EQ(log.conta(QStringLiteral("SetCurrentAck")), 1) << log.riassunto().toStdString();
    EXPECT_EQ(testo("Label1"), QString());
    EXPECT_EQ(testo("Label2"), QStringLiteral("10:15 %1 %2  3").arg(data(), nome(12)));
    clic("AckCommand");
    EXPECT_EQ(eventi(), QStringList{QString::fromLatin1(S("N380990000312"))});
}

TEST_F(CodaAckTest, TheWindowCannotBeClosedWithoutAnAcknowledgement) {
    pesca(S("N120010000300"));
    apri();
    finestra->close();
    // Lets any pending deletion happen before the window is checked, so a close that was merely
    // delayed would be noticed.
    QApplication::processEvents();
    ASSERT_FALSE(finestra.isNull());
    EXPECT_TRUE(finestra->isVisible());
    delete finestra.data();   // gone all the same (at exit): the event waits again
    EXPECT_FALSE(codaAck.AckAperto());
    EXPECT_EQ(codaAck.Conta(), 1);
}

} // namespace
} // namespace korb
