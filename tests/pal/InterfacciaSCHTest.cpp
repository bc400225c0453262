// The interface-bus line against simulated panels on a pseudo-terminal, tick by tick.
#include "tests/pal/BancoSCH.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

namespace {

using Modo = PannelloSCHSimulato::Modo;

const QByteArray Normale = B({0x18, 0x18, 0x00, 0x00});

// The steps of a turn, as numbers.
QList<int> Giro(std::initializer_list<int> p) { return QList<int>(p); }
// `n` times the pair of steps (a, b).
QList<int> Volte(int n, int a, int b) {
    QList<int> r;
    for (int i = 0; i < n; ++i) r << a << b;
    return r;
}

// The command records of key 1 (board 5, subunit 1) for the codes given: S 5 0 code(4) c E.
QByteArray Record(int codice) { return B({254, 5, 0, 1, 2, 3, 4, codice, 255}); }

} // namespace

TEST(InterfacciaSCH, DuePannelliSenzaRecordSiAlternanoUnPollPerTurno) {
    BancoSCH b({5, 6});
    ASSERT_TRUE(b.pty.aperto());
    ASSERT_EQ(b.st().pronta, -1);
    b.ticks(20);
    EXPECT_EQ(b.pannelli.ricevuti, (QList<QByteArray>{b.poll(5), b.poll(6), b.poll(5), b.poll(6)}));
    // Start of the turn, poll built, poll written, answer read, answer decoded: five ticks a turn.
    EXPECT_EQ(b.scrittiAlTick, (QList<int>{3, 8, 13, 18}));
    // An unchanged status is held back twice, as on the receiver bus.
    EXPECT_EQ(b.decodificati(), (QList<QByteArray>{b.stato(5, Normale), b.stato(6, Normale)}));
    EXPECT_EQ(b.R(1).ContaStatiUguali, 1);
    EXPECT_EQ(b.sl().erroriSCH + b.sl().ripetizioniSCH, 0);
}

TEST(InterfacciaSCH, TreRecordAnnuncioTreDatiFineEPoiAttesaOtto) {
    BancoSCH b({5, 6});
    for (int codice : {3, 4, 5}) b.comandi->InviaComandoSettore(1, int16_t(codice), 0, true, "OP01", 12);
    ASSERT_EQ(b.coda(5).NumVoci, 3);
    EXPECT_EQ(b.coda(5).Voci[0], Record(3) + "00");   // queued with its filler
    b.turno();
    // The data frames: each record without its end code and filler, the queue's read index
    // after the take, checksum, end.
    QList<QByteArray> dati;
    for (int i = 0; i < 3; ++i) dati << b.pannelli.incornicia(Record(3 + i).mid(1, 7) + char(2 + i));
    EXPECT_EQ(b.scritti(), (QStringList{"!", "D2", "D3", "D4", "."}));
    EXPECT_EQ(b.pannelli.ricevuti.mid(1, 3), dati);
    EXPECT_EQ(b.pannelli.scheda(5).accettati, dati);
    EXPECT_EQ(b.percorso, Giro({1, 21, 22, 23, 31, 32, 33, 31, 32, 33, 31, 32, 33, 31, 42, 43, 44, 1}));
    EXPECT_EQ(b.sch->AttesaSCH(b.linea, 5), 8);
    EXPECT_EQ(b.coda(5).NumVoci, 0);
    EXPECT_EQ(b.chiavi.archivio, (QStringList{"op 1 3 0 OP01 12", "op 1 4 0 OP01 12", "op 1 5 0 OP01 12"}));
    // The next turns: board 6 is polled, then board 5 is polled instead of sent data, counting down.
    b.turno();
    b.turno();
    EXPECT_EQ(b.pannelli.ricevuti.mid(5), (QList<QByteArray>{b.poll(6), b.poll(5)}));
    EXPECT_EQ(b.sch->AttesaSCH(b.linea, 5), 7);
}

// A data frame answered "<" goes back first in its panel's queue and the turn ends; once the
// panel's wait has run out it is sent again, before the record that followed it.
TEST(InterfacciaSCH, DatoRifiutatoTornaInTestaEVaDiNuovoPiuTardiInOrdine) {
    BancoSCH b({5});
    PannelloSCHSimulato::Scheda& s = b.pannelli.scheda(5);
    s.modo = Modo::RifiutaDato;
    s.nRifiutato = 2;
    for (int codice : {3, 4, 5}) b.comandi->InviaComandoSettore(1, int16_t(codice), 0, false, "", 0);
    b.turno();
    EXPECT_EQ(b.percorso, Giro({1, 21, 22, 23, 31, 32, 33, 31, 32, 33, 41, 1}));
    ASSERT_EQ(b.coda(5).NumVoci, 2);
    EXPECT_EQ(b.coda(5).Voci[size_t(b.coda(5).IndiceLettura - 1)].chopped(3), Record(4).chopped(1));
    EXPECT_EQ(b.sch->AttesaSCH(b.linea, 5), 6);
    int turni = 0;
    while (s.accettati.size() < 3 && turni++ < 20) b.turno();
    EXPECT_EQ(turni, 7) << "six turns of polls, then the transfer";
    QList<QByteArray> corpi;
    for (const QByteArray& f : s.accettati) corpi << f.chopped(3);
    EXPECT_EQ(corpi, (QList<QByteArray>{Record(3).chopped(1), Record(4).chopped(1), Record(5).chopped(1)}));
    EXPECT_EQ(b.coda(5).NumVoci, 0);
}

// A silent panel: the wait ends after 11 ticks in the failure step, which queues the no-answer
// fault record only while the panel's wait is 0. In brace mode the record is binary as well,
// as every status record of the interface bus is.
TEST(InterfacciaSCH, NessunaRispostaGuastoDopoUndiciTickSoloConAttesaZero) {
    struct Caso {
        const char* nome;
        CodiciFrame codici;
        int16_t attesa;   // the panel's wait before its turn
        bool guasto;
    } casi[] = {
        {"binary", CodiciFrame{}, 0, true},
        {"brace mode", CodiciFrame::Graffe(), 0, true},
        {"panel waiting after a transfer", CodiciFrame{}, 2, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoSCH b({5}, c.codici);
        b.pannelli.scheda(5).modo = Modo::Muto;
        b.sl().pannelli[5].attesaSCH = c.attesa;
        b.R(1).UltimoStato = "prima";
        b.ticks(3);
        ASSERT_EQ(b.scrittiAlTick, QList<int>{3});
        b.ticks(10);
        EXPECT_EQ(b.sl().stato, StatoSCH::AttesaPoll);
        b.tick();   // the eleventh tick of waiting
        EXPECT_EQ(b.sl().stato, StatoSCH::Guasto);
        EXPECT_TRUE(b.decodificati().isEmpty());
        b.tick();
        EXPECT_EQ(b.sl().stato, StatoSCH::InizioTurno);
        EXPECT_EQ(b.decodificati(), c.guasto ? QList<QByteArray>{b.guasto(5)} : QList<QByteArray>{});
        EXPECT_EQ(b.R(1).UltimoStato, c.guasto ? QByteArray("xxxxx") : QByteArray("prima"));
        EXPECT_EQ(b.st().codaRicevuti.NumVoci, 0);
    }
}

// What a panel answers, and how the dialogue ends: the steps of the turn, the frames written,
// the counters, whether the no-answer fault is raised, whether a status is decoded, and the
// records left in the panel's queue. Five repeats or five bad answers end a dialogue.
TEST(InterfacciaSCH, OgniModoDiGuastoFinisceIlDialogoComeDeve) {
    struct Caso {
        const char* nome;
        std::function<void(BancoSCH&)> prepara;
        int record = 0;                 // records queued for board 5
        bool cambiaDopoAnnuncio = false;   // the mode below only once the announce is accepted
        Modo modo = Modo::Risponde;
        QByteArray spazzatura;
        QList<int> percorso;
        QStringList scritti;
        int16_t errori = 0, ripetizioni = 0;
        bool guasto = false;
        bool decodificato = false;
        int rimasti = 0;
    };
    auto ripeti = [](int n, const char* c) {
        QStringList r;
        for (int i = 0; i < n; ++i) r << QLatin1String(c);
        return r;
    };
    const auto nulla = [](BancoSCH&) {};
    const QByteArray buona = B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0xFA, 255});   // board 5's data answer
    const QList<Caso> casi = {
        {"answers", nulla, 0, false, Modo::Risponde, {}, Giro({1, 11, 12, 13, 16, 1}), {"?"}, 0, 0, false, true, 0},
        {"silent", nulla, 0, false, Modo::Muto, {}, Giro({1, 11, 12, 13, 51, 1}), {"?"}, 0, 0, true, false, 0},
        {"always \"#\" to the poll: five repeats, counted", nulla, 0, false, Modo::SempreRipeti, {},
         Giro({1, 11, 12, 13}) + Volte(4, 12, 13) + Giro({51, 1}), ripeti(5, "?"), 0, 5, true, false, 0},
        {"bad checksums: the repeat request five times", nulla, 0, false, Modo::ChecksumErrato, {},
         Giro({1, 11, 12, 13}) + Volte(5, 14, 15) + Giro({51, 1}), QStringList{"?"} + ripeti(5, "#"), 5, 0, true, false, 0},
        {"garbage: a short answer of another board after noise", nulla, 0, false, Modo::Spazzatura,
         B({1, 2, 3}) + B({254, 7, '>', 254 ^ 7 ^ '>', 255}),
         Giro({1, 11, 12, 13}) + Volte(5, 14, 15) + Giro({51, 1}), QStringList{"?"} + ripeti(5, "#"), 5, 0, true, false, 0},
        {"bytes before the start code of a good answer", nulla, 0, false, Modo::Spazzatura, B({1, 2, 0x7F}) + buona,
         Giro({1, 11, 12, 13, 16, 1}), {"?"}, 0, 0, false, true, 0},
        {"no end code within the reader's bound, then a good answer", nulla, 0, false, Modo::Spazzatura,
         B({254}) + QByteArray(300, '\x18') + buona, Giro({1, 11, 12, 13, 16, 1}), {"?"}, 0, 0, false, true, 0},
        {"a data answer of another board", nulla, 0, false, Modo::Spazzatura, B({254, 0x06, 0, 1, 0x18, 0x18, 0, 0, 0xF9, 255}),
         Giro({1, 11, 12, 13}) + Volte(5, 14, 15) + Giro({51, 1}), QStringList{"?"} + ripeti(5, "#"), 5, 0, true, false, 0},
        {"late: nothing within ten ticks", nulla, 0, false, Modo::InRitardo, {}, Giro({1, 11, 12, 13, 51, 1}), {"?"}, 0, 0,
         true, false, 0},
        {"refuses the announce", nulla, 2, false, Modo::RifiutaAnnuncio, {}, Giro({1, 21, 22, 23, 42, 43, 44, 1}),
         {"!", "."}, 0, 0, false, false, 2},
        {"always \"#\" to the announce", nulla, 2, false, Modo::SempreRipeti, {},
         Giro({1, 21, 22, 23}) + Volte(4, 22, 23) + Giro({51, 1}), ripeti(5, "!"), 0, 5, true, false, 2},
        {"silent to the announce", nulla, 1, false, Modo::Muto, {}, Giro({1, 21, 22, 23, 51, 1}), {"!"}, 0, 0, true, false, 1},
        {"refuses the first data frame", [](BancoSCH& b) { b.pannelli.scheda(5).nRifiutato = 1; }, 2, false,
         Modo::RifiutaDato, {}, Giro({1, 21, 22, 23, 31, 32, 33, 41, 1}), {"!", "D2"}, 0, 0, false, false, 2},
        {"bad checksums to a data frame: the record stays first", nulla, 2, true, Modo::ChecksumErrato, {},
         Giro({1, 21, 22, 23, 31, 32, 33}) + Volte(4, 32, 33) + Giro({51, 1}), QStringList{"!"} + ripeti(5, "D2"), 5, 0,
         false, false, 2},
        {"always \"#\" to a data frame", nulla, 1, true, Modo::SempreRipeti, {},
         Giro({1, 21, 22, 23, 31, 32, 33}) + Volte(4, 32, 33) + Giro({51, 1}), QStringList{"!"} + ripeti(5, "D2"), 0, 5,
         false, false, 1},
        {"silent to a data frame: the record stays first", nulla, 1, true, Modo::Muto, {},
         Giro({1, 21, 22, 23, 31, 32, 33, 51, 1}), {"!", "D2"}, 0, 0, false, false, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoSCH b({5, 6});
        c.prepara(b);
        for (int i = 0; i < c.record; ++i) b.comandi->InviaComandoSettore(1, int16_t(3 + i), 0, false, "", 0);
        PannelloSCHSimulato::Scheda& s = b.pannelli.scheda(5);
        s.spazzatura = c.spazzatura;
        s.modo = c.cambiaDopoAnnuncio ? Modo::Risponde : c.modo;
        b.percorso = {1};
        b.tick();
        if (c.cambiaDopoAnnuncio) {
            for (int i = 0; i < 10 && b.sl().stato != StatoSCH::Dati; ++i) b.tick();
            ASSERT_EQ(b.sl().stato, StatoSCH::Dati);
            s.modo = c.modo;
        }
        for (int i = 0; i < 200 && b.sl().stato != StatoSCH::InizioTurno; ++i) b.tick();
        EXPECT_EQ(b.percorso, c.percorso);
        EXPECT_EQ(b.scritti(), c.scritti);
        EXPECT_EQ(b.sl().erroriSCH, c.errori);
        EXPECT_EQ(b.sl().ripetizioniSCH, c.ripetizioni);
        EXPECT_EQ(b.decodificati().contains(b.guasto(5)), c.guasto);
        EXPECT_EQ(b.decodificati().contains(b.stato(5, Normale)), c.decodificato);
        // The records left are the ones queued, the first one unchanged but for what a data
        // frame drops.
        ASSERT_EQ(b.coda(5).NumVoci, c.rimasti);
        for (int i = 0; i < c.rimasti; ++i) {
            const CodaStringhe& q = b.coda(5);
            const QByteArray r = q.Voci[size_t((q.IndiceLettura - 1 + i) % int(q.Voci.size()))];
            EXPECT_EQ(r.chopped(3), Record(3 + c.record - c.rimasti + i).chopped(1)) << i;
        }
        // The next turn is board 6's, polled and answered; an answer of board 5 held back until
        // now is thrown away before the poll, never decoded.
        const int risposte = b.pannelli.risposte;
        b.pannelli.rilascia();
        if (b.pannelli.risposte != risposte) b.attendiPorta();
        b.turno();
        EXPECT_EQ(b.pannelli.ricevuti.last(), b.poll(6));
        EXPECT_TRUE(b.decodificati().contains(b.stato(6, Normale)));
        EXPECT_EQ(b.decodificati().contains(b.stato(5, Normale)), c.decodificato);
    }
}

// A panel always answering "#" gives up its turn after five repeats, so the other panels of
// the bus are still served every round; each turn hands over only the commands that waited
// when it started, even when handing one over puts it back.
TEST(InterfacciaSCH, NessunPannelloTieneIlBus) {
    BancoSCH b({5, 6, 7});
    b.pannelli.scheda(5).modo = Modo::SempreRipeti;
    int pescati = 0;
    b.t.decodificatore.pesca = [&](int16_t l) {
        ++pescati;
        MettiInCoda(b.st().codaComandi, PescaDaCoda(b.st().codaComandi));   // put back, as a refused command is
        (void)l;
    };
    for (const char* c : {"C1", "C2", "C3"}) MettiInCoda(b.st().codaComandi, c);
    QList<int16_t> schede;   // the board of each turn
    for (int giro = 0; giro < 4; ++giro)
        for (int i = 0; i < 3; ++i) {
            const qsizetype prima = b.pannelli.ricevuti.size();
            b.turno();
            ASSERT_GT(b.pannelli.ricevuti.size(), prima);
            schede << int16_t(uint8_t(b.pannelli.ricevuti[prima][1]));
            if (schede.last() == 5) {
                EXPECT_EQ(b.pannelli.ricevuti.size() - prima, 5) << "five polls, then the turn ends";
            }
        }
    EXPECT_EQ(schede, (QList<int16_t>{5, 6, 7, 5, 6, 7, 5, 6, 7, 5, 6, 7}));
    EXPECT_EQ(pescati, 3 * 12);
    EXPECT_EQ(b.st().codaComandi.NumVoci, 3);
    // Every failed turn of board 5 reaches the decoder as a no-answer fault record.
    EXPECT_EQ(b.decodificati().count(b.guasto(5)), 4);
}

// A turn starts only while the receive queue has room for one exchange; until then nothing is
// written, and once decoding goes on again every record is decoded, none lost.
TEST(InterfacciaSCH, IlTurnoAttendeSpazioNellaCodaRicevutiENullaSiPerde) {
    BancoSCH b({5});
    b.t.postazione.RichiestaTravaso = true;   // decoding waits
    const int pieni = CapacitaCodaRicevuti - RecordPerScambioBus + 1;
    for (int i = 0; i < pieni; ++i) MettiInCoda(b.st().codaRicevuti, "r" + QByteArray::number(i));
    b.ticks(30);
    EXPECT_TRUE(b.pannelli.ricevuti.isEmpty());
    EXPECT_EQ(b.sl().stato, StatoSCH::InizioTurno);
    EXPECT_EQ(b.st().codaRicevuti.NumVoci, pieni);
    b.t.postazione.RichiestaTravaso = false;
    b.comm->PescaRicevuti(b.linea);
    b.turno();
    EXPECT_EQ(b.pannelli.ricevuti, QList<QByteArray>{b.poll(5)});
    const QList<QByteArray> d = b.decodificati();
    ASSERT_EQ(d.size(), pieni + 1);
    for (int i = 0; i < pieni; ++i) EXPECT_EQ(d[i], "r" + QByteArray::number(i));
    EXPECT_EQ(d.last(), b.stato(5, Normale));
}

TEST(InterfacciaSCH, RegistratoPerLeLineeSCHGiraDalTickDellaLinea) {
    BancoSCH b({5});
    b.comm->ImpostaGestore(TipoLinea::SCH, b.sch.get());
    for (int i = 0; i < 3; ++i) b.comm->Tick(b.linea);
    EXPECT_EQ(b.pannelli.servi(1000), 1);
    EXPECT_EQ(b.pannelli.ricevuti, QList<QByteArray>{b.poll(5)});
    b.comm->ImpostaGestore(TipoLinea::SCH, nullptr);
}
