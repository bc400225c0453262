#include "events/DecodificaEventi.h"
#include "base/Configurazione.h"
#include "base/StatoPostazione.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Neutri.h"
#include "archive/ModuloArchivio.h"
#include "base/RigaEvento.h"
#include "archive/DatabaseEventi.h"
#include "events/FlagChiavi.h"
#include "events/RegistroEventi.h"
#include "lines/SuddivisioneRecord.h"
#include "tests/events/Banco.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korb {
namespace {

// Keeps each row as text in the form type/zone time, so 12/5 10:15 is type 12, zone 5. Dates go in
// a parallel list, since just one test compares them.
class ArchivioFinto : public ScrittoreEventi {
public:
    bool RegistraRiga(const RigaEvento& r) override {
        righe.push_back(std::to_string(r.TipoEvento) + "/" + std::to_string(r.NumZona) + " " + r.oraEvento.toStdString());
        date.push_back(r.dataEvento);
        return true;
    }
    std::vector<std::string> righe;
    std::vector<QDate> date;
};

// The lines (status requests, records forwarded) and the parts of the engine outside the
// decoder, recording what they are asked.
class AltriFinti : public test::LineeNeutre, public ServiziDecodifica, public FiltroEventi {
public:
    // Lines 1 and 2, with no command record waiting.
    bool LineaSenzaRecord(int16_t l) const override { return l == 1 || l == 2; }
    // The line's handler counts its silent panels, never below 0.
    void RispostaPannello(int16_t l, bool risponde) override {
        // Reading a line not seen before creates its counter at 0. The floor matters because
        // panels that never fell silent also report that they answer.
        int16_t& n = senzaRisposta[l];
        if (!risponde) ++n;
        else if (n > 0) --n;
    }
    // Both filters give the same -1 for any input, so when a repeated alarm is suppressed in these
    // tests it is the decoder's own state that does it.
    int16_t FiltroDuplicati(QByteArrayView, int16_t, int16_t, int32_t) override { return -1; }
    int16_t FiltroZonaTesto(QByteArrayView, int16_t, int16_t, int32_t) override { return -1; }
    void RichiediStato(int16_t k) override { richieste.push_back(k); }
    void InoltraRecord(int16_t ServId, int16_t Cod, const QByteArray& r) override {
        chiamate << QStringLiteral("inoltra %1/%2 %3").arg(ServId).arg(Cod).arg(QString::fromLatin1(r));
    }
    void ValoreAnalogico(int16_t k, const EventoTLV& r) override {
        chiamate << QStringLiteral("valore %1 %2").arg(k).arg(r.codice);
    }
    void NomeZona(int16_t k, const EventoTLV& r) override {
        chiamate << QStringLiteral("nome %1 %2 %3").arg(k).arg(r.zona).arg(QString::fromLatin1(r.testoZona));
    }
    std::vector<int16_t> richieste;
    std::map<int16_t, int16_t> senzaRisposta;   // by line
    QStringList chiamate;
};

// One status as the readers leave it in the decoder fields.
struct Stato {
    // The order matters, as the statuses below are written as bare lists: first byte, subunit,
    // second, third and fourth byte, zone.
    int16_t b1 = 0, sub = 0, b2 = 0, b3 = 0, b4 = 0, zona = 0;
};
// A plain status of a ready panel: no alarm memory (bit 1), no fault 18 (bit 4).
constexpr Stato Pronta{0, 0, 0x09, 0x1C, 0, 0};
// A subunit of 124 stands for a panel that did not answer; the binary records below carry the same
// value as 0x7C.
constexpr Stato NessunaRisposta{0, 124, 0, 0, 0, 0};

struct Decoder : test::Banco {
    Decoder() {
        // Gives each key a known starting state before the first status; keys are numbered from 1.
        for (int16_t k = 1; k <= chiavi.NumChiavi(); ++k) chiavi.ResetStatoKey(k);
    }
    Periferica& P(int k) { return liste.ListaPerOnLine[K(k).IdxPerOnLine]; }
    // Auxiliary inputs on, none answering a remote-control output.
    void ingressi(int k) {
        P(k).IngressiAusiliari = -1;
        for (Ausiliario& a : P(k).Ausiliario) a.Risposta = 0;
    }
    void stato(int16_t k, const Stato& s) {
        // The decoder takes a status from its own fields, not from arguments, so all six are
        // written each time and nothing is left over from the previous status.
        d.ByteStato1 = s.b1;
        d.CodiceSubunita = s.sub;
        d.ByteStato2 = s.b2;
        d.ByteStato3 = s.b3;
        d.ByteStato4 = s.b4;
        d.NumeroZona = s.zona;
        d.DecodificaStato(test::OraBanco, k);
    }

    ArchivioFinto archivio;
    Configurazione cfg{dir.percorso()};   // the parameters
    StatoPostazione postazione;           // the repeat threshold
    CodiciFrame codici;
    AltriFinti altri;
    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    RegistroEventi registro{chiavi, liste, linee, &archivio, orologio};
    // Declared last because it refers to the members above, and members are built in declaration
    // order. The one altri object fills several of its places, so calls to any of them are
    // recorded together.
    DecodificaEventi d{{chiavi, stati, liste, linee, flag, registro, cfg, postazione, altri, codici, altri, orologio, altri}};
};

// Builds a run of n equal statuses; poi appends another run to it, as in fifteen no-answers
// followed by one answer.
std::vector<Stato> volte(int n, Stato s) { return std::vector<Stato>(size_t(n), s); }
std::vector<Stato> poi(std::vector<Stato> a, const std::vector<Stato>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each case sends its statuses to key 1 of a new bench. Several events must be seen a number of
// times before they are raised, so the cases come in pairs, one just below the limit and one at it
// or above.
TEST(DecodificaStato, StatusSequencesGiveTheirStringsAndRows) {
    const Stato allarme{0, 0, 0x0B, 0x00, 7, 5};               // zone 5 in alarm
    // These differ from the ready status by few bits: 0x49 is 0x09 with bit 6 added, 0x0D is 0x09
    // with bit 2, and 0x5C is 0x1C with bit 6.
    const Stato programmazione{0, 0, 0x49, 0x1C, 0, 0};        // programming bit
    const Stato armata{0, 0, 0x0D, 0x0C, 0, 0};                // arming kind 4, plain
    const Stato guasto9{0, 0, 0x09, 0x5C, 0, 0};               // fault bit
    struct Caso {
        const char* nome;
        std::function<void(Decoder&)> prepara;
        std::vector<Stato> stati;
        QStringList stringhe;
        std::vector<std::string> righe;
        // Silent panels still counted on the line at the end. It is 1 after fourteen no-answers
        // and after fifteen alike, so the line is told once per silence and not at each missed
        // answer, and the first answer brings it back to 0.
        int16_t erroriLinea = 0;
    };
    const auto nulla = [](Decoder&) {};
    // Row 21 appears at the fifteenth no-answer, or at the second when parameter 4 is 2. A restore
    // such as R21 and the event 01 of a ready panel give strings but no row. With a threshold of
    // 5, five faults leave just that 01 and the sixth raises 9.
    const std::vector<Caso> casi = {
        {"zone alarm, then the same status again", nulla, volte(2, allarme), {"N120010000500"}, {"12/5 10:15"}},
        {"14 no-answers", nulla, volte(14, NessunaRisposta), {}, {}, 1},
        {"15 no-answers raise 21", nulla, volte(15, NessunaRisposta), {"N210010000000"}, {"21/0 10:15"}, 1},
        {"the first answer restores 21", nulla, poi(volte(15, NessunaRisposta), {Pronta}),
         {"N210010000000", "R210010000000", "N010010000000"}, {"21/0 10:15"}, 0},
        {"the limit of the settings", [](Decoder& t) { t.cfg.Parametri[4] = 2; }, volte(2, NessunaRisposta),
         {"N210010000000"}, {"21/0 10:15"}, 1},
        {"programming on two statuses", nulla, volte(2, programmazione), {}, {}},
        {"programming on the third status", nulla, volte(4, programmazione), {"N170010000000"}, {"17/0 10:15"}},
        {"arming on two statuses", [](Decoder& t) { t.cfg.Parametri[10] = 3; }, volte(2, armata), {}, {}},
        {"arming on the third", [](Decoder& t) { t.cfg.Parametri[10] = 3; }, volte(3, armata),
         {"N040010000000"}, {"4/0 10:15"}},
        {"arming with fourth byte 2 at once", [](Decoder& t) { t.cfg.Parametri[10] = 3; }, {{0, 0, 0x0D, 0x0C, 2, 0}},
         {"N040010000000"}, {"4/0 10:15"}},
        {"threshold: five faults", [](Decoder& t) { t.postazione.SogliaEventi = 5; }, volte(5, guasto9), {"N010010000000"}, {}},
        {"threshold: the sixth raises 9, the bit's end restores nothing", [](Decoder& t) { t.postazione.SogliaEventi = 5; },
         poi(volte(6, guasto9), {Pronta}), {"N010010000000", "N090010000000"}, {"9/0 10:15"}},
        {"kind-4 panel: bytes 2 and 3 ignored, panel alarm kept",
         [](Decoder& t) { t.P(1).Tipo = 4; }, {{0x05, 0, 0x00, 0x00, 7, 5}},
         {"N010010000000", "N190010000000"}, {"19/0 10:15"}},
        {"auxiliary input 1 in alarm", [](Decoder& t) { t.ingressi(1); }, {{0x08, 0, 0x09, 0x1C, 0, 0}},
         {"N010010000000", "N280010014100"}, {"28/141 10:15"}},
        {"auxiliary input following a disarmed panel",
         [](Decoder& t) {
             // Input 1 gives zone 141 in either case. Alone it raises the archived event 28; when
             // it follows a panel that is disarmed it raises 27, which is queued but not archived.
             t.ingressi(1);
             t.P(1).Ausiliario[1].SegueCentrale = -1;
         },
         {{0x08, 0, 0x09, 0x1C, 0, 0}}, {"N010010000000", "N270010014100"}, {}},
        {"input answering output 2: active, then at rest",
         [](Decoder& t) {
             // Input 1 is bit 3 of the first byte (0x08) and input 2 is bit 4 (0x10). Since input
             // 2 answers output 2, its change is reported as 24 for the output instead of an alarm
             // of the input, and its rest as R24 followed by 25.
             t.ingressi(1);
             t.P(1).Ausiliario[2] = {-1, 2, 0, 0};
         },
         {{0x10, 0, 0x09, 0x1C, 0, 0}, Pronta},
         {"N010010000000", "N240010000002", "R240010000202", "N250010000002"}, {"24/2 10:15", "25/2 10:15"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Decoder t;
        c.prepara(t);
        // All statuses go to the same key, so the repeat counters build up over the sequence.
        for (const Stato& s : c.stati) t.stato(1, s);
        EXPECT_EQ(t.stringhe(), c.stringhe);
        EXPECT_EQ(t.archivio.righe, c.righe);
        EXPECT_EQ(t.altri.senzaRisposta[1], c.erroriLinea);
    }
}

TEST(DecodificaStato, ARepeatedZoneStatusAfterAChangeRaisesNoSecondAlarmButFlagsStay) {
    Decoder t;
    const Stato allarme{0, 0, 0x0B, 0x00, 7, 5};
    t.stato(1, allarme);
    t.stato(1, allarme);
    // The key is already in alarm, but the zone differs from the stored status, so a new string is
    // due. The identical status before it gave none.
    t.stato(1, {0, 0, 0x0B, 0x00, 7, 6});   // zone 6: a changed status
    EXPECT_EQ(t.stringhe(), (QStringList{"N120010000500", "N120010000600"}));
    EXPECT_EQ(t.S(1).Evento12, -1);
    EXPECT_EQ(t.S(1).Allarme, -1);
    // Cleared by the first status decoded after the reset.
    EXPECT_EQ(t.S(1).PrimoStato, 0);
}

const QByteArray Ora = test::OraBanco;

// Each case gives records as their line kind sends them and states the key they must reach. In
// 0010E012005 the board is 001, E is an event, 012 the type and 005 the zone; 0022E019 reaches key
// 3 instead.
TEST(DecodificaRecord, EachLineKindsRecordFindsItsKeyAndArchivesAsItShould) {
    struct Caso {
        const char* nome;
        TipoLinea tipoLinea1;
        int16_t linea;
        std::vector<QByteArray> record;
        QStringList stringhe;
        std::vector<std::string> righe;
        QStringList servizi = {};
        std::function<void(Decoder&)> prepara = [](Decoder&) {};
    };
    const auto tipo2 = [](Decoder& t) { t.P(5).Tipo = 2; };
    // The binary frame FE 01 00 00 0B 00 07 05 FF holds the address 01, then first byte, subunit,
    // second, third and fourth byte and zone 5, the same alarm as in the status tests. In the S
    // records the fourth byte 37 adds 300 on a kind-2 panel, so zone 05 becomes 305. In the
    // panel-family record the digits 12 before the second E are put in front of 105 and give zone
    // 12105.
    const std::vector<Caso> casi = {
        {"TCP zone alarm", TipoLinea::TCP, 1, {"0010E012005" + Ora}, {"N120010000500"}, {"12/5 10:15"}},
        {"TCP alarm and its restore: not archived", TipoLinea::TCP, 1, {"0010E012005" + Ora, "0010R012005" + Ora},
         {"N120010000500", "R120010000000"}, {"12/5 10:15"}},
        {"PAD output 2 on and off: the restore 25 is archived", TipoLinea::PAD, 1, {"0010E024002" + Ora, "0010R025002" + Ora},
         {"N240010000002", "R240010000202"}, {"24/2 10:15", "25/2 10:15"}},
        {"sector record of a TCP station", TipoLinea::TCP, 1, {"0022E019" + Ora}, {"N190030000000"}, {"19/0 10:15"}},
        {"link fault of the line layer", TipoLinea::TCP, 1, {"0019X051"}, {"N510010000000"}, {"51/0 10:15"}},
        {"receiver-bus status", TipoLinea::PAL, 1, {QByteArray("\xFE\x01\x00\x00\x0B\x00\x07\x05\xFF", 9)},
         {"N120010000500"}, {"12/5 10:15"}},
        {"receiver-bus no answer keeps quiet below the limit", TipoLinea::PAL, 1,
         {QByteArray("\xFE\x01\x00\x7C\x00\x00\x00\x00\xFF", 9)}, {}, {}},
        {"MON event: not archived", TipoLinea::PAL, 2, {"P05030.0E012005" + Ora}, {"N120050000500"}, {}},
        {"MON status bytes", TipoLinea::PAL, 2, {"S05030000B000705" + Ora}, {"N120050000500"}, {}},
        {"MON status bytes: zone hundreds in the fourth byte ignored by a plain panel", TipoLinea::PAL, 2,
         {"S05030000B003705" + Ora}, {"N120050000500"}, {}},
        {"MON status bytes: a kind-2 panel's zone takes its hundreds from the fourth byte", TipoLinea::PAL, 2,
         {"S05030000B003705" + Ora}, {"N120050030500"}, {}, {}, tipo2},
        {"MON Q record consumed", TipoLinea::PAL, 2, {"Q05030.0E012005" + Ora}, {}, {}},
        {"direct-link record: decoded and forwarded", TipoLinea::DIR, 1, {"P01010.0E012005" + Ora}, {"N120010000500"},
         {"12/5 10:15"}, {"inoltra 1/10 P01010.0E012005" + QString::fromLatin1(Ora)}},
        {"panel-family zone of slot 2, line 1, with its name", TipoLinea::TLV, 1, {"E01012E012105Porta"}, {"N120011210500"},
         {"12/12105 10:15"}, {"nome 1 12105 Porta"}},
        {"panel-family analog value", TipoLinea::TLV, 1, {"E01012V012105"}, {}, {}, {"valore 1 12"}},
        {"timed panel-family record", TipoLinea::TTV, 1, {"E00100E012005101502032024"}, {"N120010000500"}, {"12/5 10:15"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Decoder t;
        t.linee.linee[0].tipo = c.tipoLinea1;
        c.prepara(t);
        // Records of one case share the bench, so a restore finds the alarm raised just before it.
        for (const QByteArray& r : c.record) t.d.Decodifica(c.linea, r);
        EXPECT_EQ(t.stringhe(), c.stringhe);
        EXPECT_EQ(t.archivio.righe, c.righe);
        EXPECT_EQ(t.altri.chiamate, c.servizi);
        // A good record must leave the log empty, so a decoding that gives the right result with a
        // complaint fails as well.
        EXPECT_TRUE(log.riassunto().isEmpty()) << log.riassunto().toStdString();
    }
}

// A bad record must change nothing but the log. The good record sent afterwards to the same
// decoder shows that nothing half-read was left behind to spoil the next one.
TEST(DecodificaRecord, ABadRecordIsDroppedWithALogEntryAndTheNextOneIsDecoded) {
    struct Caso {
        const char* nome;
        TipoLinea tipoLinea1;
        int16_t linea;
        QByteArray record;
        QByteArray buono;
        QString stringaBuona = QStringLiteral("N120010000500");
    };
    const QByteArray buonoTCP = "0010E012005" + Ora;
    const QByteArray buonoMON = "P05030.0E012005" + Ora;
    const std::vector<Caso> casi = {
        {"unknown board", TipoLinea::TCP, 1, "0990E012005" + Ora, buonoTCP},
        {"non-numeric board", TipoLinea::TCP, 1, "0x1E0ab005" + Ora, buonoTCP},
        {"short record", TipoLinea::TCP, 1, "001", buonoTCP},
        {"output number out of range", TipoLinea::TCP, 1, "0010E024009" + Ora, buonoTCP},
        {"short status record", TipoLinea::PAL, 1, QByteArray("\xFE\x01\x00", 3), QByteArray("\xFE\x01\x00\x00\x0B\x00\x07\x05\xFF", 9)},
        {"MON record for a panel of another line", TipoLinea::PAL, 2, "P01010.0E012005" + Ora, buonoMON, "N120050000500"},
        {"MON record of an unknown panel", TipoLinea::PAL, 2, "P05099.0E012005" + Ora, buonoMON, "N120050000500"},
        {"direct-link record of a panel on no direct line", TipoLinea::DIR, 1, "P05030.0E012005" + Ora, "P01010.0E012005" + Ora},
        {"panel-family record of an unknown panel", TipoLinea::TLV, 1, "E03000E012005", "E01000E012005"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Decoder t;
        t.linee.linee[0].tipo = c.tipoLinea1;
        std::vector<StatoChiave> prima;
        // Copies the state of all the keys, not just the expected one, so that a bad record
        // landing on the wrong key is noticed too. Keys start at 1 and the vector at 0, hence k -
        // 1 in the comparison.
        for (int k = 1; k <= t.chiavi.NumChiavi(); ++k) prima.push_back(t.S(k));
        t.d.Decodifica(c.linea, c.record);
        EXPECT_FALSE(log.riassunto().isEmpty());
        EXPECT_TRUE(t.stringhe().isEmpty());
        EXPECT_TRUE(t.archivio.righe.empty());
        for (int k = 1; k <= t.chiavi.NumChiavi(); ++k) EXPECT_EQ(t.S(k), prima[size_t(k - 1)]) << "key " << k;
        t.d.Decodifica(c.linea, c.buono);
        EXPECT_EQ(t.stringhe(), QStringList{c.stringaBuona});
    }
}

// A zone field with a sign cannot be read: on every kind of record the alarm is still raised
// and archived, at zone 0, with a log entry; a burst of such records on one line gives one
// entry with a count, not one per record.
TEST(DecodificaRecord, AZoneThatCannotBeReadIsZoneZeroAndTheAlarmIsKept) {
    struct Caso {
        const char* nome;
        TipoLinea tipoLinea1;
        int16_t linea;
        QByteArray record;
        QString stringa;
        bool graffe = false;
    } casi[] = {
        {"TCP", TipoLinea::TCP, 1, "0010E012-05" + Ora, "N120010000000"},
        {"PAD, blank before the sign", TipoLinea::PAD, 1, "0010E012 -5" + Ora, "N120010000000"},
        {"MON event", TipoLinea::PAL, 2, "P05030.0E012-05" + Ora, "N120050000000"},
        {"MON event of a modular panel", TipoLinea::PAL, 2, "H0503012E012-05" + QByteArray("10:1502032024"),
         "N120050000000"},
        {"direct link", TipoLinea::DIR, 1, "P01010.0E012-05" + Ora, "N120010000000"},
        {"panel family, line and slot digits not added to it", TipoLinea::TLV, 1, "E01012E012-05", "N120010000000"},
        {"receiver-bus status in hexadecimal", TipoLinea::PAL, 1, QByteArray("{0100") + char(1) + "0B0007-5}",
         "N120010000000", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        test::CatturaLog log;
        Decoder t;
        t.linee.linee[0].tipo = c.tipoLinea1;
        // The brace codes must be in place before decoding, because they decide whether the status
        // bytes are read as hexadecimal text.
        if (c.graffe) t.codici = CodiciFrame::Graffe();
        t.d.Decodifica(c.linea, c.record);
        const QStringList s = t.stringhe();
        ASSERT_EQ(s.size(), 1) << log.riassunto().toStdString();
        // These 13 characters cover letter, type, key, zone and the closing two digits:
        // N120010000000 is type 12, key 1, zone 0.
        EXPECT_EQ(s[0].left(13), c.stringa);
        EXPECT_EQ(t.archivio.righe.size(), c.tipoLinea1 == TipoLinea::PAL && c.linea == 2 ? 0u : 1u);
        if (!t.archivio.righe.empty()) {
            EXPECT_EQ(t.archivio.righe[0].substr(0, 5), "12/0 ");
        }
        EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
        EXPECT_TRUE(log.riassunto().contains(QLatin1String("zone"))) << log.riassunto().toStdString();
    }
    test::CatturaLog log;
    Decoder t;
    t.linee.linee[0].tipo = TipoLinea::TCP;
    // Alarm and restore alternate, so each record changes the key and gives a string of its own.
    // That makes 500 strings against one log entry.
    for (int i = 0; i < 500; ++i) t.d.Decodifica(1, (i % 2 ? "0010R012-05" : "0010E012-05") + Ora);
    EXPECT_EQ(t.stringhe().size(), 500);
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
}

// A panel's time text that is wrong in one part keeps the other: the event string and the
// archive row carry the same time and date, the clock's only for the part that is wrong.
TEST(DecodificaRecord, ATimeTextWrongInOnePartKeepsTheOtherInTheStringAndTheRow) {
    // The text is hours and minutes followed by day, month and year. In the third case the colon
    // is missing and 1405 is still read as 14:05; the fourth replaces just the hour 25 with the
    // clock's 10:15 and keeps 19 December.
    struct Caso { const char* ora; const char* nellaStringa; QDate data; } casi[] = {
        {"14:0531022026", "14:0502032024", QDate(2024, 3, 2)},     // no 31 February either way: today
        {"14:0512252026", "14:0525122026", QDate(2026, 12, 25)},   // month 25: day and month swapped
        {"140512252026", "14:0525122026", QDate(2026, 12, 25)},
        {"25:0019122026", "10:1519122026", QDate(2026, 12, 19)},   // no hour 25: the time now
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ora);
        Decoder t;
        t.linee.linee[0].tipo = TipoLinea::TCP;
        t.d.Decodifica(1, "0010E012005" + QByteArray(c.ora));
        // Checked before taking the string out, so that the comparison below is not made on an
        // empty queue.
        ASSERT_EQ(t.coda.NumVoci(), 1);
        // The full string is the 13 characters, the corrected time and date, and a final 1.
        EXPECT_EQ(t.coda.Pesca(), "N120010000500" + QByteArray(c.nellaStringa) + "1");
        // The first five characters of the expected text are the time, so string and row are
        // compared with the same value.
        EXPECT_EQ(t.archivio.righe, std::vector<std::string>{"12/5 " + std::string(c.nellaStringa, 5)});
        EXPECT_EQ(t.archivio.date, std::vector<QDate>{c.data});
    }
}

// The road of a zone alarm into the events database: flags, the exact string and the exact
// row; its restore clears the flags, queues the restore and archives nothing.
TEST(DecodificaRecord, AZoneAlarmReachesTheEventsDatabaseAndItsRestoreArchivesNothing) {
    Decoder t;
    // Creates the database files in the bench's folder; the test cannot go on without them, hence
    // the assertion on each.
    for (const auto& [file, esito] : test::InstallaDatabaseDi<ModuloArchivio>(t.dir.percorso())) ASSERT_TRUE(esito.ok()) << file.toStdString();
    DatabaseEventi ev{t.dir.percorso(), 1};
    // The wait function is replaced by one that returns at once, so the test is not held up.
    ev.impostaAttesa([](int) {});
    ASSERT_TRUE(ev.InitDbEventi().ok());
    // A second register writes to the real database in place of ArchivioFinto and takes the
    // operator 0007 from the function. The decoder below uses it but shares the keys, flags and
    // queue of t, so t.S and t.coda show its effects.
    RegistroEventi registro{t.chiavi, t.liste, t.linee, &ev, t.orologio, [] { return QStringLiteral("0007"); }};
    DecodificaEventi d{{t.chiavi, t.stati, t.liste, t.linee, t.flag, registro, t.cfg, t.postazione, t.altri, t.codici,
                        t.altri, t.orologio, t.altri}};
    auto righe = [&] {
        Database db;
        // Opened anew at each call, apart from the connection that writes, so the rows returned
        // are those that reached the file. They come in order of insertion.
        EXPECT_TRUE(db.apri(t.dir.percorso("ekorb.mdb"), Durata::CartellaDati).ok());
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, "SELECT * FROM eventi ORDER BY rowid").ok());
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8 %9")
                     .arg(rs.intero("CodPeriferica")).arg(rs.intero("ServId")).arg(rs.intero("NumSettore"))
                     .arg(rs.intero("TipoEvento")).arg(rs.intero("NumZona")).arg(rs.testo("oraEvento"))
                     .arg(rs.data("dataEvento").toString(Qt::ISODate)).arg(rs.intero("stato"))
                     .arg(rs.testo("OperatoreEvento"));
        return r;
    };
    t.linee.linee[0].tipo = TipoLinea::TCP;
    d.Decodifica(1, "0010E012005" + QByteArray("14:0519122026"));
    EXPECT_EQ(t.S(1).Evento12, -1);
    EXPECT_EQ(t.S(1).Allarme, -1);
    EXPECT_EQ(t.S(1).MemoriaAllarme, -1);
    // Taken raw from the queue, because here the time, the date and the final digit must match as
    // well.
    QByteArrayList stringhe;
    while (t.coda.NumVoci() > 0) stringhe << t.coda.Pesca();
    EXPECT_EQ(stringhe, QByteArrayList{"N12001000050014:05191220261"});
    // Panel 10, ServId 1, sector 0, then type 12, zone 5, the record's own time and date, state 1
    // and the operator.
    EXPECT_EQ(righe(), QStringList{"10/1/0 12 5 14:05 2026-12-19 1 0007"});

    // One minute later and for the same zone. The three flags go back to 0, and the restore string
    // carries zone 0 although the record names zone 5.
    d.Decodifica(1, "0010R012005" + QByteArray("14:0619122026"));
    EXPECT_EQ(t.S(1).Evento12, 0);
    EXPECT_EQ(t.S(1).Allarme, 0);
    EXPECT_EQ(t.S(1).MemoriaAllarme, 0);
    EXPECT_EQ(t.stringhe(), QStringList{"R120010000000"});
    // Still the alarm's single row, unchanged: the restore neither adds a row nor alters the one
    // there.
    EXPECT_EQ(righe(), QStringList{"10/1/0 12 5 14:05 2026-12-19 1 0007"});
}

// Interface-bus lines queue binary status records in both frame modes (their answers are
// decoded by the binary decoder), so their records are read as binary in brace mode too;
// receiver-bus lines queue hexadecimal ones in brace mode.
TEST(DecodificaRecord, InterfaceBusStatusRecordsAreBinaryInBothFrameModes) {
    using test::B;
    // The same alarm is sent in each form. In the hexadecimal one, 01 and 00 are the address and
    // the first byte, then the subunit follows as one raw byte, and 0B000705 holds the other three
    // bytes and the zone.
    struct Caso {
        const char* nome;
        TipoLinea tipo;
        bool graffe;
        QByteArray record;
        QString stringa;
    } casi[] = {
        {"interface bus, brace mode", TipoLinea::SCH, true, B({'{', 0x01, 0, 1, 0x0B, 0, 7, 0x05, '}'}), "N120010000500"},
        {"interface bus, binary mode", TipoLinea::SCH, false, B({254, 0x01, 0, 1, 0x0B, 0, 7, 0x05, 255}), "N120010000500"},
        {"interface bus, brace mode, no-answer fault", TipoLinea::SCH, true, B({'{', 0x01, 0, 124, 0, 0, 0, 9, '}'}),
         "N210010000000"},
        {"receiver bus, brace mode", TipoLinea::PAL, true, QByteArray("{0100") + char(1) + "0B000705}", "N120010000500"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Decoder t;
        t.linee.linee[0].tipo = c.tipo;
        // With the limit at 1 a single record is enough to tell that subunit 124 was read. That
        // record ends in 9, yet the string has zone 0, since a missing answer has no zone.
        t.cfg.Parametri[4] = 1;   // the first no-answer raises 21
        // Changes the frame codes alone; the line type set above decides whether the content is
        // then read as binary or as hexadecimal.
        if (c.graffe) t.codici = CodiciFrame::Graffe();
        t.d.Decodifica(1, c.record);
        EXPECT_EQ(t.stringhe(), QStringList{c.stringa});
    }
}

} // namespace
} // namespace korb
