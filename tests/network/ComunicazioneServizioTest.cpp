// Service messages: how their header is read, and to which handler each code goes with the
// station that delivered it.
#include "lines/ConfigurazioneLinee.h"
#include "network/ComunicazioneServizio.h"
#include "network/MessaggioServizio.h"
#include "platform/Impostazioni.h"
#include "tests/support/Supporto.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace korb {
namespace {

// After the Q come fields of 2, 2, 3, 2 and 3 characters, and the rest is data.
// "Q0302218010455-01" splits into 03, 02, 218, 01, 045 and leaves "5-01". In "Q0302218-1-01" the
// sign takes up one of the field's characters, so "-1" and "-01" both give -1.
TEST(MessaggioServizio, TheHeaderIsReadFieldByFieldByItsLeadingNumber) {
    struct Caso {
        const char* testo;
        MessaggioServizio atteso;
    } casi[] = {
        {"Q050210400000", {5, 2, 104, 0, 0, {}}},
        {"Q0302218010455-01", {3, 2, 218, 1, 45, "5-01"}},
        {"Q030221801045-01", {3, 2, 218, 1, 45, "-01"}},
        {"Q0302218-1-01", {3, 2, 218, -1, -1, {}}},   // a value keeps its sign
        {"Q01001310000010:5921-12-2026Hello", {1, 0, 131, 0, 0, "10:5921-12-2026Hello"}},
        {"Q0100142", {1, 0, 142, 0, 0, {}}},           // shorter: the missing fields are 0
        {"Q01", {1, 0, 0, 0, 0, {}}},
        {"Q", {0, 0, 0, 0, 0, {}}},
        {"Qxx02104ab007", {0, 2, 104, 0, 7, {}}},       // a field without digits is 0
    };
    for (const Caso& c : casi) EXPECT_EQ(LeggiMessaggioServizio(c.testo), c.atteso) << c.testo;
}

// Every handler records its calls as "handler line/station code ...".
class GestoriRegistrati : public ServizioCollegamento,
                          public RegistroCollegamento,
                          public MessaggiTesto,
                          public LoginRete,
                          public OperatoriRete,
                          public ConfigurazioneRete,
                          public ComandiTerminali {
public:
    QStringList chiamate;
    // When set, the handlers that return an Esito still record the call, then report error 5.
    bool fallisce = false;

    Esito ComunicazioneCollegamento(int16_t l, int16_t s, const MessaggioServizio& m) override {
        return esito(QStringLiteral("collegamento %1/%2 %3 %4 %5").arg(l).arg(s).arg(m.codice).arg(m.primo).arg(m.secondo));
    }
    Esito RigaCollegamento(int16_t l, int16_t s, const MessaggioServizio& m) override {
        return esito(QStringLiteral("registro %1/%2 %3 %4").arg(l).arg(s).arg(m.codice).arg(m.secondo));
    }
    Esito RiceviTesto(int16_t l, int16_t s, const MessaggioServizio& m) override {
        return esito(QStringLiteral("testo %1/%2 %3").arg(l).arg(s).arg(QString::fromLatin1(m.dati)));
    }
    // Login gets the header already split into numbers plus the data, while the operator and
    // configuration handlers below get the whole message, header included.
    Esito ComunicazioneLogin(int16_t c, int16_t l, int16_t s, int16_t servId, int16_t numero, const QByteArray& d) override {
        return esito(QStringLiteral("login %1/%2 %3 %4-%5 %6").arg(l).arg(s).arg(c).arg(servId).arg(numero).arg(QString::fromLatin1(d)));
    }
    Esito RiceviOperatore(int16_t l, int16_t s, const QByteArray& m) override {
        return esito(QStringLiteral("operatore %1/%2 %3").arg(l).arg(s).arg(QString::fromLatin1(m)));
    }
    Esito RiceviConfigurazione(int16_t l, int16_t s, const QByteArray& m) override {
        return esito(QStringLiteral("configurazione %1/%2 %3").arg(l).arg(s).arg(QString::fromLatin1(m)));
    }
    // This handler is given no station, so its record holds the line alone.
    Esito ComunicazioneListaCentrali(int16_t l, const QByteArray& m) override {
        return esito(QStringLiteral("lista %1 %2").arg(l).arg(QString::fromLatin1(m)));
    }
    // Returns nothing, so it records directly and is not affected by fallisce.
    void PollTerminali(int16_t l) override { chiamate << QStringLiteral("poll %1").arg(l); }

    // One object fills all seven handler roles, which puts every call into the same list in the
    // order it was made.
    GestoriRete gestori() { return {*this, *this, *this, *this, *this, *this, *this}; }

private:
    // Records before deciding the result, so a test can see that a failing handler was really
    // called.
    Esito esito(const QString& c) {
        chiamate << c;
        return fallisce ? Esito::errore(5, QStringLiteral("failed")) : Esito{};
    }
};

class ComunicazioneServizioTest : public ::testing::Test {
protected:
    ComunicazioneServizioTest() : linee(dir.percorso(), impostazioni) {
        for (TipoLinea t : {TipoLinea::TER, TipoLinea::MON, TipoLinea::TCP, TipoLinea::TTV, TipoLinea::PAL}) {
            Seriale L;
            L.ImpostaTipo(t);
            linee.Seriali.aggiungi(L);
        }
    }
    // Clears the earlier calls first, so the result holds just what this one message caused.
    QStringList manda(int16_t linea, int16_t stazione, const QByteArray& m) {
        g.chiamate.clear();
        servizio.ComunicazioneDiServizio(linea, stazione, m);
        return g.chiamate;
    }

    // The declaration order is needed: linee is built from dir and impostazioni, and servizio from
    // linee and g, so each must exist before its user.
    test::CartellaTemporanea dir;
    Impostazioni impostazioni;
    ConfigurazioneLinee linee;
    GestoriRegistrati g;
    ComunicazioneServizio servizio{linee, g.gestori()};
};

// Line numbers start at 1 and must follow the order in which the fixture adds the lines.
constexpr int16_t TER = 1, MON = 2, TCP = 3, TTV = 4, PAL = 5;

// Routing depends on both the code and the kind of line: 121 is accepted on TER but dropped on
// MON, while 122 passes on MON and PAL. The station in the record is the one passed in with the
// message, not the one in its header: "Q050210400000" names 05 and 02 but is recorded as 1/3. The
// codes 400 and 407 lie just outside the register codes 401 and 406 tested above them. "Q0102-01"
// reads as code -1 and "Q0102" as code 0, and neither reaches a handler.
TEST_F(ComunicazioneServizioTest, EachCodeGoesToItsHandlerWithTheStationThatDeliveredIt) {
    struct Caso {
        int16_t linea, stazione;
        const char* messaggio;
        const char* atteso;   // "" nothing
    } casi[] = {
        {TER, 3, "Q050210400000", "collegamento 1/3 104 0 0"},
        {MON, 0, "Q010011600000", "collegamento 2/0 116 0 0"},
        {TCP, 2, "Q000010900012", "collegamento 3/2 109 0 12"},
        {TTV, 1, "Q000011200007", "collegamento 4/1 112 0 7"},
        {PAL, 1, "Q050210400000", ""},                                  // the handshake on no other kind
        {TER, 2, "Q010212101005", "collegamento 1/2 121 1 5"},
        {MON, 0, "Q010212101005", ""},                                  // a state request only on TER
        {MON, 0, "Q010012201005", "collegamento 2/0 122 1 5"},
        {PAL, 1, "Q010012201005", "collegamento 5/1 122 1 5"},
        {TER, 2, "Q010213100000" "10:5921-12-2026Hello", "testo 1/2 10:5921-12-2026Hello"},
        {TER, 2, "Q0102141000000007secret", "login 1/2 141 1-2 0007secret"},
        {MON, 0, "Q0100149", "login 2/0 149 1-0 "},
        {TER, 2, "Q010220101005" "0000000000000", "configurazione 1/2 Q010220101005" "0000000000000"},
        {MON, 0, "Q0100299", "configurazione 2/0 Q0100299"},
        {MON, 0, "Q0100302", "operatore 2/0 Q0100302"},
        {TER, 1, "Q000040100007", "registro 1/1 401 7"},
        {MON, 0, "Q0100406", "registro 2/0 406 0"},
        // Codes outside the table, and what is not a service message, change nothing.
        {TER, 1, "Q0102120", ""},
        {TER, 1, "Q0102103", ""},
        {TER, 1, "Q0102400", ""},
        {TER, 1, "Q0102407", ""},
        {TER, 1, "Q0102-01", ""},
        {TER, 1, "Q0102", ""},
        {TER, 1, "U0100250010050", ""},
        {9, 1, "Q050210400000", ""},                                    // no such line
    };
    for (const Caso& c : casi) {
        // An empty text stands for no call at all, so it becomes an empty list and not a list
        // holding one empty string.
        const QStringList atteso = *c.atteso ? QStringList{QString::fromLatin1(c.atteso)} : QStringList{};
        EXPECT_EQ(manda(c.linea, c.stazione, c.messaggio), atteso) << c.messaggio << " on line " << c.linea;
    }
}

// The failure stays inside the service: the handler is called once, not retried, and no other
// handler is called to answer the sender.
TEST_F(ComunicazioneServizioTest, AFailingHandlerIsLoggedOnceAndNothingIsAnswered) {
    test::CatturaLog log;
    g.fallisce = true;
    EXPECT_EQ(manda(TER, 1, "Q050210400000").size(), 1);
    int voci = 0;
    // Each comparison adds 1 when true, which counts the entries with exactly this text.
    for (const VoceLog& v : log.voci()) voci += v.testo == QLatin1String("error ComunicazioneDiServizio");
    EXPECT_EQ(voci, 1) << log.riassunto().toStdString();
    // The total is checked too, so an extra entry with another text would also fail the test.
    EXPECT_EQ(log.voci().size(), 1u);
    // A handler that succeeds logs nothing.
    g.fallisce = false;
    // The log is not cleared in between, so a total still at 1 means this successful call added
    // nothing.
    manda(TER, 1, "Q050211400000");
    EXPECT_EQ(log.voci().size(), 1u);
}

} // namespace
} // namespace korb
