// The receiver-bus line against a simulated receiver on a pseudo-terminal, tick by tick.
#include "platform/Testi.h"
#include "tests/pal/BancoPAL.h"

#include <gtest/gtest.h>

using namespace korb;
using namespace korb::test;

namespace {

using Modo = RicevitoreSimulato::Modo;

// Status record of subunit 1 of `scheda` as the line queues it (binary).
QByteArray Stato(int scheda, QByteArray record, int stato1 = 0) {
    return B({254, BCDScheda(scheda), stato1, 1}) + record + B({255});
}

const QByteArray Normale = B({0x18, 0x18, 0x00, 0x00});

QList<QByteArray> Comandi(const QList<QByteArray>& frame) {
    QList<QByteArray> r;
    for (const QByteArray& f : frame)
        if (f.size() < 9 || f[7] != '?') r << f;
    return r;
}

} // namespace

TEST(RicevitorePAL, PollAlternatiInviatiAlTickDopoLaScelta) {
    BancoPAL b({5, 6});
    ASSERT_TRUE(b.pty.aperto());
    ASSERT_EQ(b.st().pronta, -1);
    b.ticks(12);
    EXPECT_EQ(b.ricevitore.ricevuti, (QList<QByteArray>{b.poll(5), b.poll(6), b.poll(5), b.poll(6)}));
    // Chosen on tick 1, written on tick 2; each next poll is chosen on the tick that ends the
    // previous exchange and written on the one after.
    EXPECT_EQ(b.inviatiAlTick, (QList<int>{2, 5, 8, 11}));
    EXPECT_EQ(b.decodificati(), (QList<QByteArray>{Stato(5, Normale), Stato(6, Normale)}));
}

TEST(RicevitorePAL, ComandoPerLaSchedaAppenaInterrogataRimessoInCoda) {
    BancoPAL b({5, 6});
    b.tick();   // poll of board 5 chosen
    b.comandi->InviaComandoAt(1);
    b.ticks(9);
    const QByteArray at = B({254, 5, 0, 1, 2, 3, 4, '@', 255});
    ASSERT_GE(b.ricevitore.ricevuti.size(), 3);
    EXPECT_EQ(b.ricevitore.ricevuti.mid(0, 3), (QList<QByteArray>{b.poll(5), b.poll(6), at}));
    EXPECT_EQ(b.inviatiAlTick.mid(0, 3), (QList<int>{2, 6, 9}));
}

// A command put back because its board was just polled keeps its place before the later
// commands of the same board: a disarm queued before an arm is never sent after it.
TEST(RicevitorePAL, ComandiDellaStessaSchedaRestanoInOrdine) {
    BancoPAL b({5, 6});
    b.tick();   // poll of board 5 chosen
    b.comandi->InviaComandoSettore(1, 2, 0, false, "", 0);
    b.comandi->InviaComandoAt(2);
    b.comandi->InviaComandoSettore(1, 1, 0, false, "", 0);
    b.ticks(40);
    const QList<QByteArray> c = Comandi(b.ricevitore.ricevuti);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], B({254, 6, 0, 1, 2, 3, 4, '@', 255}));
    EXPECT_EQ(c[1][7], char(2));
    EXPECT_EQ(c[2][7], char(1));
}

TEST(RicevitorePAL, TestaEContinuazioniConLAttesaFraUnaEAltra) {
    BancoPAL b({5, 6});
    b.t.cfgBase.Parametri[2] = 3;
    b.chiavi.voci[1].pannello.Tipo = 2;   // sector panel
    b.comandi->InviaComandoSettore(1, 6, 0, true, "OP01", 12);
    b.comandi->InviaComandoSettore(1, 6, 57, true, "OP01", 12);
    b.ticks(150);

    const QList<QByteArray>& f = b.ricevitore.ricevuti;
    const QList<QByteArray> attesi{B({254, 5, 0, 1, 2, 3, 4, 6, 255}), B({254, 5, 0, 0, 255}), B({254, 5, 0, 5, 255}),
                                   B({254, 5, 0, 7, 255})};
    EXPECT_EQ(Comandi(f), attesi);
    const qsizetype primo = f.indexOf(attesi.first()), ultimo = f.indexOf(attesi.last());
    ASSERT_GE(primo, 0);
    ASSERT_GT(ultimo, primo);
    for (qsizetype i = primo + 1; i < ultimo; ++i) {
        EXPECT_NE(f[i], b.poll(5)) << "board 5 polled during the hold-off at frame " << i;
        if (f[i - 1].size() != 9 || f[i - 1][7] != '?') {
            EXPECT_EQ(f[i], b.poll(6)) << "records back to back at " << i;
        }
    }
    EXPECT_TRUE(f.mid(ultimo).contains(b.poll(5)));   // polled again once the burst is over
}

TEST(RicevitorePAL, NessunaRispostaDaRecordGuasto124DopoUndiciTick) {
    struct Caso {
        const char* nome;
        CodiciFrame codici;
        QByteArray guasto;
    } casi[] = {
        {"binario", CodiciFrame{}, B({254, 0x05, 0, 124, 0, 0, 0, 9, 255})},
        {"graffe", CodiciFrame::Graffe(), QByteArray("{0500|00000009}")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoPAL b({5}, c.codici);
        b.ricevitore.scheda(5).modo = Modo::Muto;
        b.R(1).UltimoStato = "prima";
        b.ticks(12);
        EXPECT_EQ(b.inviatiAlTick, QList<int>{2});
        EXPECT_TRUE(b.decodificati().isEmpty());
        b.tick();   // 11 ticks after the poll was written
        EXPECT_EQ(b.decodificati(), QList<QByteArray>{c.guasto});
        EXPECT_EQ(b.R(1).UltimoStato, "xxxxx");
        EXPECT_EQ(b.S(1).UltimoStato2, "yyyyy");
    }
}

TEST(RicevitorePAL, PannelliMutiORicezioneFermaRiapronoLaPorta) {
    {
        SCOPED_TRACE("more than two silent panels");
        BancoPAL b({5});
        b.t.servizi.indicatori.clear();
        b.pl().erroriPAL = 3;
        b.tick();
        EXPECT_EQ(b.t.servizi.indicatori[b.linea], indicatore::PAL);   // opened again
        EXPECT_EQ(b.pl().erroriPAL, 0);
        EXPECT_EQ(b.st().pronta, -1);
        b.ticks(3);
        EXPECT_EQ(b.ricevitore.ricevuti, QList<QByteArray>{b.poll(5)});   // and the line goes on
    }
    {
        SCOPED_TRACE("720 ticks without a finished exchange");
        BancoPAL b({5});
        // Decoding waits and the receive queue has room for fewer than one exchange: no poll starts.
        b.t.postazione.RichiestaTravaso = true;
        for (int i = 0; i < CapacitaCodaRicevuti - RecordPerScambioBus + 1; ++i) MettiInCoda(b.st().codaRicevuti, "r");
        b.t.servizi.indicatori.clear();
        b.ticks(720);
        EXPECT_EQ(b.ricevitore.servi(0), 0);
        EXPECT_EQ(b.t.servizi.indicatori.count(b.linea), 0u);
        b.tick();
        EXPECT_EQ(b.t.servizi.indicatori[b.linea], indicatore::PAL);
        EXPECT_EQ(b.st().codaRicevuti.NumVoci, CapacitaCodaRicevuti - RecordPerScambioBus + 1);   // queues kept
        b.t.postazione.RichiestaTravaso = false;
        b.comm->PescaRicevuti(b.linea);
        b.ticks(3);
        EXPECT_EQ(b.ricevitore.ricevuti, QList<QByteArray>{b.poll(5)});
    }
}

TEST(RicevitorePAL, StatoInvariatoTaciutoDueVolteEPoiInoltratoDiNuovo) {
    BancoPAL b({5, 6});
    b.ticks(16);   // three answers of board 5: the second and third repeat the first
    EXPECT_EQ(b.decodificati(), (QList<QByteArray>{Stato(5, Normale), Stato(6, Normale)}));
    EXPECT_EQ(b.R(1).ContaStatiUguali, 2);
    EXPECT_EQ(b.R(1).UltimoStato, QByteArray(1, '\0') + Normale);
    b.ticks(6);    // the fourth goes out again
    EXPECT_EQ(b.decodificati(), (QList<QByteArray>{Stato(5, Normale), Stato(6, Normale), Stato(5, Normale)}));
    EXPECT_EQ(b.R(1).ContaStatiUguali, 0);
}

TEST(RicevitorePAL, RisposteMalformateContateOIgnorateELaSuccessivaDecodificata) {
    struct Caso {
        const char* nome;
        QByteArray byte;
        int16_t mancate;
        bool decodificata;
    } casi[] = {
        {"bytes before the start code", B({1, 2, 0x7F, 254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0xFA, 255}), 0, true},
        {"a bad checksum", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0xFB, 255}), 1, false},
        {"a frame after the answer", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0xFA, 255, 254, 0x05, 0, 1, 0x18, 0x19, 0, 0, 0xFB, 255}),
         0, true},
        {"end code inside the body", B({254, 0x05, 0, 2, 0x18, 0x18, 0, 0, 0x18, 0xFF, 0, 0, 0x33, 255}), 1, false},
        {"length not 4n + 6", B({254, 0x05, 0, 2, 0x18, 0x18, 0, 0, 0x33, 255}), 1, false},
        {"more than eight records", B({254, 0x05, 0, 9}) + QByteArray(36, '\x18') + B({0x33, 255}), 1, false},
        {"nine bytes or fewer", B({254, 0x05, 0, 1, 0x18, 255}), 0, false},
        {"start code and noise without end", B({254}) + QByteArray(300, '\x18') + B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0xFA, 255}),
         0, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoPAL b({5, 6});
        b.ricevitore.scheda(5).modo = Modo::Spazzatura;
        b.ricevitore.scheda(5).spazzatura = c.byte;
        b.ticks(4);   // the exchange of board 5 ends
        EXPECT_EQ(b.R(1).ContaMancateRisposte, c.mancate);
        EXPECT_EQ(b.decodificati().contains(Stato(5, Normale)), c.decodificata);
        EXPECT_FALSE(b.decodificati().contains(Stato(5, B({0x18, 0x19, 0, 0}))));   // only the first frame is the answer

        const QByteArray nuovo = B({0x18, 0x1C, 0x00, 0x00});
        b.ricevitore.scheda(5).modo = Modo::Risponde;
        b.ricevitore.scheda(5).record = {nuovo};
        b.ticks(6);   // board 6, then board 5 again
        ASSERT_FALSE(b.decodificati().isEmpty());
        EXPECT_EQ(b.decodificati().last(), Stato(5, nuovo));
        EXPECT_EQ(b.R(1).ContaMancateRisposte, 0);
        EXPECT_EQ(b.st().codaRicevuti.NumVoci, 0);
        EXPECT_EQ(b.ricevitore.ricevuti.mid(0, 3), (QList<QByteArray>{b.poll(5), b.poll(6), b.poll(5)}));
    }
}

// An answer that comes after its exchange timed out is not the answer of the next exchange:
// it is thrown away (counted and logged) when the next poll is written, and the silent board
// polled then gives its own no-answer fault on time.
TEST(RicevitorePAL, RispostaInRitardoScartataPrimaDelPollSuccessivo) {
    CatturaLog log;
    BancoPAL b({5, 6});
    b.ricevitore.scheda(5).modo = Modo::Trattiene;
    b.ricevitore.scheda(6).modo = Modo::Muto;
    b.ticks(13);   // board 5 times out
    ASSERT_EQ(b.decodificati(), QList<QByteArray>{B({254, 0x05, 0, 124, 0, 0, 0, 9, 255})});
    b.ricevitore.rilascia();
    b.attendiPorta();
    b.ticks(3);   // exchange ends, poll of board 6 written, first waiting tick
    EXPECT_EQ(b.ricevitore.ricevuti, (QList<QByteArray>{b.poll(5), b.poll(6)}));
    EXPECT_EQ(b.pl().stato, FaseScambio::InAttesa);
    EXPECT_EQ(b.pl().byteScartati, b.ricevitore.risposta(5).size());
    b.ticks(10);   // eleven waiting ticks for board 6
    EXPECT_EQ(b.decodificati(), (QList<QByteArray>{B({254, 0x05, 0, 124, 0, 0, 0, 9, 255}), B({254, 0x06, 0, 124, 0, 0, 0, 9, 255})}));
    EXPECT_EQ(log.conta(QStringLiteral("PalHandler: line %1: 10 bytes waiting thrown away before a frame was written").arg(b.linea)), 1)
        << log.riassunto().toStdString();
}

TEST(RicevitorePAL, RegistratoPerLeLineePALGiraDalTickDellaLinea) {
    BancoPAL b({5});
    b.comm->ImpostaGestore(TipoLinea::PAL, b.pal.get());
    b.comm->Tick(b.linea);
    b.comm->Tick(b.linea);
    EXPECT_EQ(b.ricevitore.servi(1000), 1);
    EXPECT_EQ(b.ricevitore.ricevuti, QList<QByteArray>{b.poll(5)});
    b.comm->ImpostaGestore(TipoLinea::PAL, nullptr);
}

TEST(RicevitorePAL, UnSoloPannelloRiinterrogatoDopoSetteTickInattivi) {
    BancoPAL b({5});
    b.ticks(12);
    EXPECT_EQ(b.inviatiAlTick, (QList<int>{2, 12}));
    EXPECT_EQ(b.ricevitore.ricevuti, (QList<QByteArray>{b.poll(5), b.poll(5)}));
}

TEST(RicevitorePAL, ScadenzaDeiComandiRiaccodaOChiudeIContatori) {
    BancoPAL b({5});
    b.ricevitore.scheda(5).modo = Modo::Muto;
    b.comandi->InviaComandoAt(1);
    StatoChiaveRicevitore& k = b.R(1);
    k.Attesa20 = 1;   // runs out
    k.Attesa4 = 3;    // queued again
    k.Attesa6 = 2;
    b.S(1).Evento6 = -1;   // skipped while the event is on
    k.Attesa7 = 2;
    CatturaLog log;
    int t = 0;
    while (b.st().codaRecord.NumVoci > 0 && t++ < 100) b.tick();   // the record goes out
    ASSERT_EQ(b.pl().timeoutComando, 249);   // set to 250 and counted down on the same tick
    b.ticks(247);
    EXPECT_TRUE(b.chiavi.comandi.isEmpty());
    b.tick();   // the countdown reaches 1
    EXPECT_EQ(b.chiavi.comandi, (QStringList{"1:2:0", "1:7:0"}));
    EXPECT_EQ(k.Attesa20, 0);
    EXPECT_EQ(k.Attesa4, 2);
    EXPECT_EQ(k.Attesa6, 2);
    EXPECT_EQ(k.Attesa7, 1);
    bool registrato = false;
    for (const VoceLog& v : log.voci()) registrato |= v.messaggio == 282 && v.testo == b.chiavi.voci[1].chiave.Descrizione;
    EXPECT_TRUE(registrato) << log.riassunto().toStdString();
}

TEST(RicevitorePAL, RisposteEsadecimaliInModoGraffe) {
    BancoPAL b({5}, CodiciFrame::Graffe());
    b.ticks(4);
    EXPECT_EQ(b.ricevitore.ricevuti, QList<QByteArray>{b.poll(5)});
    EXPECT_EQ(b.decodificati(), QList<QByteArray>{QByteArray("{0500") + char(1) + "18180000}"});
}

TEST(RicevitorePAL, SubunitMancanteOppureRispostaMalformataSetteVolteDannoUnAvviso) {
    struct Caso {
        const char* nome;
        QByteArray risposta;
        QStringList messaggi;
    } casi[] = {
        {"subunit 6 left out", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0x33, 255}), {Testi::istanza().Testo(514) + " 6 | chiave 2"}},
        {"all eight subunits", B({254, 0x05, 0, 8}) + QByteArray(32, '\x18') + B({0x33, 255}), {}},
        {"bad layout", B({254, 0x05, 0, 2, 0x18, 0x18, 0, 0, 0x33, 255}), {Testi::istanza().Testo(515) + " | chiave 1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ChiaviRicevitore r;
        StatiRicevitore sr;
        StatiChiavi eventi{sr};
        r.azzeramenti = {&sr, &eventi};
        r.aggiungi(1, 1, 5, 1);
        r.aggiungi(2, 1, 5, 6).pannello.Settore[6].Attivo = -1;
        CodaStringhe ricevuti;
        InitCodaStringhe(ricevuti, 50, CodaPiena::Cresce);
        const DestinoRisposta d{1, ricevuti, sr, eventi};
        for (int i = 0; i < 6; ++i) DecodificaRispostaPAL(c.risposta, d, r, CodiciFrame{});
        EXPECT_TRUE(r.messaggi.isEmpty());
        DecodificaRispostaPAL(c.risposta, d, r, CodiciFrame{});
        EXPECT_EQ(r.messaggi, c.messaggi);
        EXPECT_EQ(sr.stato(1)->ContaMancateRisposte + sr.stato(2)->ContaMancateRisposte, 0) << "reset at 7";
    }
}

TEST(RicevitorePAL, RecordSenzaRispostaChiudeLoScambioAlPrimoTickDiAttesa) {
    BancoPAL b({5, 6});
    b.ricevitore.scheda(6).modo = Modo::Muto;
    const QByteArray senza = B({254, 6, 0, 1, 2, 3, 4, 'B', 255});
    MettiInCoda(b.st().codaRecord, senza);
    b.ticks(5);
    EXPECT_EQ(b.ricevitore.ricevuti, (QList<QByteArray>{b.poll(5), senza}));
    EXPECT_EQ(b.inviatiAlTick, (QList<int>{2, 5}));
    b.tick();
    EXPECT_EQ(b.pl().stato, FaseScambio::Conclusa);
    b.tick();
    EXPECT_EQ(b.decodificati(), QList<QByteArray>{Stato(5, Normale)});   // no fault record for board 6
}

// The checksum of an answer: the XOR seeded with 254 from the board to the last record (of
// the hexadecimal pairs in brace mode), or 1 where that is a code a frame may not carry.
TEST(RicevitorePAL, ChecksumDellaRisposta) {
    const CodiciFrame binario, graffe = CodiciFrame::Graffe();
    struct Caso {
        const char* nome;
        QByteArray risposta;
        bool graffe;
        bool giusto;
    } casi[] = {
        {"right", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0xFA, 255}), false, true},
        {"one bit flipped in a record", B({254, 0x05, 0, 1, 0x18, 0x19, 0, 0, 0xFA, 255}), false, false},
        {"one bit flipped in the board", B({254, 0x15, 0, 1, 0x18, 0x18, 0, 0, 0xFA, 255}), false, false},
        {"XOR 255 carried as 1", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0x05, 0x01, 255}), false, true},
        {"XOR 13 as 13", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0xF7, 13, 255}), false, true},
        {"XOR 13 as 1", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0xF7, 1, 255}), false, true},
        {"1 where the XOR is a plain code", B({254, 0x05, 0, 1, 0x18, 0x18, 0, 0, 0x01, 255}), false, false},
        {"hexadecimal", QByteArray("{05000118180000FA}"), true, true},
        {"hexadecimal in small letters", QByteArray("{05000118180000fa}"), true, true},
        {"hexadecimal, wrong", QByteArray("{05000118180001FA}"), true, false},
        {"hexadecimal, a pair that is no number", QByteArray("{0500011818-000FA}"), true, false},
        {"hexadecimal, checksum no number", QByteArray("{05000118180000F-}"), true, false},
        {"too short", B({254, 255}), false, false},
    };
    for (const Caso& c : casi) EXPECT_EQ(ChecksumRispostaPAL(c.risposta, c.graffe ? graffe : binario), c.giusto) << c.nome;
}

// An answer with a wrong checksum is a bad answer: nothing of it is queued, it counts as a
// missed answer of the station, and a stream of them gives one log entry a minute with a
// count. With the check off (the setting at 0) the same answer is decoded.
TEST(RicevitorePAL, RispostaConChecksumErratoNonDecodificata) {
    for (bool attivo : {true, false}) {
        SCOPED_TRACE(attivo);
        CatturaLog log;
        OrologioFinto orologio;
        RegistroLimitato avvisi(orologio);
        const ControlloChecksum controllo{attivo, &avvisi};
        ChiaviRicevitore r;
        StatiRicevitore sr;
        StatiChiavi eventi{sr};
        r.azzeramenti = {&sr, &eventi};
        r.aggiungi(1, 1, 5, 1);
        CodaStringhe ricevuti;
        InitCodaStringhe(ricevuti, 50, CodaPiena::Cresce);
        const DestinoRisposta d{1, ricevuti, sr, eventi, &controllo};
        const QByteArray errata = B({254, 0x05, 0, 1, 0x18, 0x1C, 0, 0, 0xFA, 255});
        DecodificaRispostaPAL(errata, d, r, CodiciFrame{});
        EXPECT_EQ(ricevuti.NumVoci, attivo ? 0 : 1);
        EXPECT_EQ(sr.stato(1)->ContaMancateRisposte, attivo ? 1 : 0);
        for (int i = 0; i < 5; ++i) DecodificaRispostaPAL(errata, d, r, CodiciFrame{});
        orologio.avanza(RegistroLimitato::IntervalloPredefinito);
        avvisi.Scarica();
        EXPECT_EQ(log.totale(), attivo ? 2 : 0) << log.riassunto().toStdString();
        if (attivo) {
            EXPECT_TRUE(log.voci().front().testo.contains(QLatin1String("line 1: answer of board 5 with a bad checksum")));
            EXPECT_EQ(log.voci().back().testo, QStringLiteral("PalHandler: line 1: bad checksum: 5 more in the last 60 s"));
        }
    }
}
