// The reload of a panel another station reports changed, on a started workstation: a server
// with a receiver-bus line whose board 3 carries sector panel 20 (kind 1, sectors 1..3). The
// test edits the panel in the server's panel file (DBKorb01.mdb) and asks for the reload.
#include "app/Postazione.h"
#include "events/ListeEventi.h"
#include "events/RicaricaPeriferica.h"
#include "events/Ricezione.h"
#include "events/StatiChiavi.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Log.h"
#include "platform/Temporizzatore.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/support/BancoPostazione.h"
#include "tests/support/PseudoTerminale.h"
#include "tests/support/Supporto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace korb {
namespace {

constexpr int16_t Linea = 1, Scheda = 3, Codice = 20;
const QByteArray Ora("10:1502032024");

class RicaricaPerifericaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.aperto());
        test::ConfigurazioneProva c;
        c.ricevitori = {{Linea, pty.dispositivo(), {{Scheda, {Codice, 1, 8, "Centrale a settori", false, 3}}}}};
        c.parametri = {{8, 0}};
        ASSERT_TRUE(test::ScriviConfigurazione(c, dir.percorso()).ok());
        p = std::make_unique<Postazione>(test::OpzioniProva(dir.percorso()));
        ASSERT_TRUE(p->Avvia());
        o().start.scatta();
        o().tick.impostaIntervallo(0);
        if (Temporizzatore* t = o().linee.comm->TimerTick(Linea)) t->impostaIntervallo(0);
        for (int16_t s = 1; s <= 3; ++s) ASSERT_GE(chiave(s), 1) << s;
    }
    int16_t chiave(int16_t settore) const { return o().periferiche.chiavi->GetKeyPAD(Linea, Scheda, settore); }
    // Edits the stored panel.
    template <class F> void modifica(F&& f) {
        Periferica P;
        ASSERT_TRUE(o().periferiche.periferiche->LoadPeriferica(1, Codice, P));
        f(P);
        ASSERT_TRUE(o().periferiche.periferiche->SavePeriferica(P).ok());
    }
    void ricarica(int16_t k, int16_t cod = Codice) { o().eventi.ricarica->Ricarica(k, 1, cod); }
    void dispatch() {
        for (int i = 0; i < 50 && o().eventi.codaEventi.NumVoci() > 0; ++i) o().tickPrincipale.Tick();
    }
    // The active-event rows as "key type zone", the reception window's panel rows as keys.
    QStringList elenco() const {
        QStringList out;
        const ListeEventi& L = *o().eventi.listeEventi;
        for (int r = 0; r < L.NumRighe(); ++r)
            out << QStringLiteral("%1 %2 %3").arg(L.ItemData(r)).arg(L.ListaTE(r).trimmed(), L.ListaZone(r).trimmed());
        return out;
    }
    // The keys in use of the panel.
    QList<int16_t> chiaviDelPannello() const {
        QList<int16_t> out;
        const auto& L = o().periferiche.chiavi->lista();
        for (int16_t k = 1; k <= o().periferiche.chiavi->NumChiavi(); ++k)
            if (L[k].CodPeriferica == Codice) out << k;
        return out;
    }
    int voci(const QString& parte) const {
        int n = 0;
        for (const VoceLog& v : Log::istanza().voci()) n += v.testo.contains(parte);
        return n;
    }
    QList<int16_t> pannelli() const {
        QList<int16_t> out;
        for (const auto& r : o().eventi.ricezione->ListaPeriferiche()) out << r.chiave;
        return out;
    }
    const Periferica& online() const {
        const Chiave* K = o().periferiche.chiavi->chiave(chiave(1));
        return o().periferiche.liste->ListaPerOnLine[K->IdxPerOnLine];
    }

    test::CartellaTemporanea dir;
    test::PseudoTerminale pty;
    test::Proprietari o() const { return test::Di(*p); }
    std::unique_ptr<Postazione> p;
};

TEST_F(RicaricaPerifericaTest, SectorsSwitchedOffAndOnElsewhereLoseAndGetTheirKeys) {
    const int16_t k1 = chiave(1), k2 = chiave(2), k3 = chiave(3);
    o().eventi.codaEventi.NuovoEvento(Ora, k3, 12, 2, 0);
    o().eventi.codaEventi.NuovoEvento(Ora, k2, 12, 4, 0);
    dispatch();
    ASSERT_EQ(elenco(), (QStringList{QStringLiteral("%1 12 2").arg(k3), QStringLiteral("%1 12 4").arg(k2)}));
    const int16_t linea = online().IdxSeriale, schedino = online().IdxSchedino;

    // Sector 3 off, and renamed: the key goes with its rows, the others take the new name.
    modifica([](Periferica& P) {
        P.Settore[3].Attivo = 0;
        P.Descrizione = QStringLiteral("Centrale rinominata");
    });
    ricarica(k2);
    EXPECT_EQ(chiave(3), -1);
    EXPECT_EQ(o().periferiche.chiavi->chiave(k3)->CodPeriferica, -1);
    dispatch();
    EXPECT_EQ(elenco(), QStringList{QStringLiteral("%1 12 4").arg(k2)});
    EXPECT_FALSE(pannelli().contains(k3));
    EXPECT_TRUE(pannelli().contains(k1) && pannelli().contains(k2));
    EXPECT_EQ(online().Descrizione, QStringLiteral("Centrale rinominata"));
    EXPECT_EQ(online().IdxSeriale, linea);   // still bound to its line and station
    EXPECT_EQ(online().IdxSchedino, schedino);
    const int16_t idxTotale = o().periferiche.liste->GetIdxPeriferica(1, Codice);
    ASSERT_GT(idxTotale, 0);
    EXPECT_EQ(o().periferiche.liste->ListaTotalePeriferiche[idxTotale].Descrizione, QStringLiteral("Centrale rinominata"));

    // On again: a key with a cleared state, in the panel list.
    modifica([](Periferica& P) { P.Settore[3].Attivo = -1; });
    ricarica(k1);
    const int16_t nuovo = chiave(3);
    ASSERT_GE(nuovo, 1);
    EXPECT_EQ(o().periferiche.chiavi->chiave(nuovo)->CodPeriferica, Codice);
    EXPECT_FALSE(o().eventi.stati->stato(nuovo)->Allarme);
    EXPECT_TRUE(pannelli().contains(nuovo));

    // A plain panel keeps only its sector-0 key, whatever its sector table says.
    modifica([](Periferica& P) {
        P.Tipo = 0;
        for (int s = 0; s <= 3; ++s) P.Settore[size_t(s)].Attivo = -1;
    });
    ricarica(k1);
    dispatch();
    EXPECT_EQ(chiaviDelPannello(), QList<int16_t>{chiave(0)});
    EXPECT_TRUE(elenco().isEmpty()) << elenco().join(", ").toStdString();
    EXPECT_EQ(pannelli(), QList<int16_t>{chiave(0)});
}

TEST_F(RicaricaPerifericaTest, NoKeyAMissingPanelOrAnUnreadableFileChangeNothing) {
    test::CatturaLog log;
    const int16_t k2 = chiave(2);
    modifica([](Periferica& P) { P.Settore[3].Attivo = 0; });   // what a reload would apply

    ricarica(-1);
    ricarica(k2, 99);   // not in the file
    EXPECT_EQ(voci("RicaricaPeriferica"), 1) << log.riassunto().toStdString();
    EXPECT_GE(chiave(3), 1);

    // The file damaged after start-up.
    const QString file = dir.percorso("DBKorb01.mdb");
    ASSERT_TRUE(QFile::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    ricarica(k2);
    EXPECT_EQ(voci("RicaricaPeriferica"), 2) << log.riassunto().toStdString();
    EXPECT_GE(chiave(3), 1);
    EXPECT_EQ(pannelli().size(), 3);
}

} // namespace
} // namespace korb
