// The panel download on the real link: a server's line service opens its TER line from a
// written configuration, and a terminal's MON link records what arrives.
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/StatoPostazione.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "peripherals/DownloadPeriferica.h"
#include "platform/Impostazioni.h"
#include "platform/LinkDiretto.h"
#include "platform/LinkRete.h"
#include "platform/LinkTalvane.h"
#include "platform/Orologio.h"
#include "tests/peers/ConfigurazioneProva.h"
#include "tests/peers/EstremoRete.h"
#include "tests/support/Neutri.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <gtest/gtest.h>

namespace korb {
namespace {

using test::RaccogliMessaggi;
using test::RaccogliPer;

// What the line service asks of the workstation beyond the lines: the network is there (so
// TER lines are served), nothing else is.
class ServiziServer : public test::FinestraLineeNeutra,
                      public DispositiviLinee,
                      public ReteLinee,
                      public SimulazioneLinee {
public:
    bool AvviaRelay() override { return false; }
    bool AvviaVideoCamera() override { return false; }
    bool AvviaVideoTape() override { return false; }
    bool ServizioRete(TipoLinea) const override { return true; }
    void ComunicazioneDiServizio(int16_t, int16_t, const QByteArray&) override {}
    void ComunicazioneListaCentrali(int16_t, const QByteArray&) override {}
    void RiceviConfigurazione(int16_t, int16_t, const QByteArray&) override {}
    void PollTerminali(int16_t) override {}
    void SimulaEvento() override {}
};

// Answers each lookup as not found: an empty code, -1 for a key, a null panel.
class NessunaChiave : public AccessoChiaviLinee {
public:
    QByteArray GetCodUsoKey(int16_t) const override { return {}; }
    int16_t GetKeyDaServPer(int16_t, int16_t, int16_t) const override { return -1; }
    int16_t GetKeyPAD(int16_t, int16_t, int16_t) const override { return -1; }
    const Periferica* PerifericaOnLine(int16_t) const override { return nullptr; }
};

// Drops what it is given and reports a constant 1000 free places, so the event queue never looks
// full to the line service.
class NessunDecodificatore : public DecodificatoreLinee {
public:
    void Decodifica(int16_t, const QByteArray&) override {}
    void PescaComando(int16_t) override {}
    void RipristinaEsitiChiamata(int16_t) override {}
    int PostiLiberiCodaEventi() const override { return 1000; }
};

// Server 3, workstation 2 (role 1), with a TER line (line 1) whose one station is its local
// terminal 3/5; the line service loaded and opened as at start, the workstation's code on the
// links.
class ServerConTerminale {
public:
    // Writes the configuration, loads it and opens the lines. Failures of writing and loading are
    // gathered in ok, because a fatal gtest assertion cannot be used in a constructor; each test
    // must check ok before going on.
    explicit ServerConTerminale(int scostamento) {
        test::ConfigurazioneProva c;
        c.servId = 3;
        c.numero = 2;
        c.scostamentoPorte = scostamento;
        c.ter.push_back({1, {{5}}});
        ok = test::ScriviConfigurazione(c, cartella.percorso()).ok() &&
             impostazioni.carica(QDir(cartella.percorso()).filePath(Configurazione::NomeFile)).ok();
        // The port already includes the offset; apriMon takes it off again.
        porta = test::PortaTerminale(c, 5);
        cfg.emplace(cartella.percorso(), impostazioni);
        // The stations are loaded only if the lines were. AllocaSchedini runs in either case, so
        // ok is the one sign of a failed load.
        ok = ok && cfg->LoadSeriali() && cfg->LoadSchedini();
        cfg->AllocaSchedini();
        rete = std::make_unique<clsLinkRete>(impostazioni);
        // Listens on the loopback address only, which is where apriMon connects.
        rete->ImpostaIndirizzoAscolto(QHostAddress::LocalHost);
        diretto = std::make_unique<clsLinkDiretto>(impostazioni);
        talvane = std::make_unique<clsLinkTalvane>(impostazioni);
        link = std::make_unique<LinkLineeReali>(*cfg, *rete, *diretto, *talvane);
        base.emplace(cartella.percorso());
        // The four service interfaces are all met by the one servizi object. FrmComm is given the
        // objects by reference, so they are members of this class and live as long as it does.
        comm = std::make_unique<FrmComm>(FrmComm::Collegamenti{*cfg, *base, stato, nomi,
                                                               {servizi, servizi, servizi, servizi}, chiavi,
                                                               decodificatore, *link, codici, Orologio::sistema(),
                                                               FrmComm::PorteReali(impostazioni)});
        comm->ScanTipiSeriali();
        // The workstation's own code is 3 * 100 + 2 = 302. It is set before OpenMultiCom, so the
        // terminal's link opens with the identity its peer expects.
        rete->Configura(int16_t(cfg->WKS.IdHi * 100 + cfg->WKS.IdLo), 0, 0, 0, 0, 0);
        comm->InitStatoSeriali();
        comm->OpenMultiCom();
        // The adapter the download sends through, over the same configuration and link the line
        // service uses.
        invio = std::make_unique<InvioStazioniLinee>(*cfg, *link);
    }
    // Users go before what they use: comm was built on link, and link on the three network links,
    // which are released afterwards with the other members.
    ~ServerConTerminale() {
        comm.reset();
        link.reset();
    }

    bool ok = false;
    int porta = 0;
    test::CartellaTemporanea cartella;
    Impostazioni impostazioni;
    // Optional because both are built in the constructor's body, once the configuration folder has
    // been written.
    std::optional<ConfigurazioneLinee> cfg;
    std::optional<Configurazione> base;
    StatoPostazione stato;
    NomiEventi nomi;
    ServiziServer servizi;
    NessunaChiave chiavi;
    NessunDecodificatore decodificatore;
    CodiciFrame codici;
    std::unique_ptr<clsLinkRete> rete;
    std::unique_ptr<clsLinkDiretto> diretto;
    std::unique_ptr<clsLinkTalvane> talvane;
    std::unique_ptr<LinkLineeReali> link;
    std::unique_ptr<FrmComm> comm;
    std::unique_ptr<InvioStazioniLinee> invio;
};

// The terminal 3/5: its MON line dials the server's TER station with the site's key.
clsLinkRete& apriMon(test::EstremoRete& terminale, int porta, int scostamento) {
    // The terminal was given the same offset when it was made, so the port is passed without it.
    // The key is the default one of ConfigurazioneProva, which the server's configuration leaves
    // unchanged; 3, 2 and 5 are the server, its workstation and this terminal.
    clsLinkRete& mon = terminale.nuovoLink();
    EXPECT_TRUE(mon.Apri(QStringLiteral("MON"), 1500, int16_t(porta - scostamento), QStringLiteral("127.0.0.1"), 1, 3, 2, 5,
                         0, 0, test::ConfigurazioneProva{}.chiaveLink)
                    .ok());
    // Starts the connection without waiting for it. Callers wait on Collegato() before they send.
    mon.Collega(0, 0);
    return mon;
}

// The messages a sender gives its seam, recorded on the way to the real one.
class InvioOsservato : public InvioStazioni {
public:
    // Keeps a reference, so the real sender must outlive this one.
    explicit InvioOsservato(InvioStazioni& vero) : vero_(vero) {}
    int16_t idLo = -1;   // the own number the download is told, when set
    QList<QByteArray> inviati;

    int16_t IdHiProprio() const override { return vero_.IdHiProprio(); }
    // A negative idLo means the real number; a test sets it to make the download sign as another
    // workstation.
    int16_t IdLoProprio() const override { return idLo >= 0 ? idLo : vero_.IdLoProprio(); }
    bool AccettaMessaggi(int16_t l, int16_t s) override { return vero_.AccettaMessaggi(l, s); }
    bool InviaMessaggio(int16_t l, int16_t s, const QByteArray& m) override {
        // Recorded before it is forwarded and whatever the result, so inviati is what the download
        // tried to send, not what was accepted.
        inviati << m;
        return vero_.InviaMessaggio(l, s, m);
    }

private:
    InvioStazioni& vero_;
};

// A modular panel (kind 6) of server 3 whose texts carry 8-bit characters, with zones on a
// slot line, device lists and places with fractions.
Periferica pannello() {
    // Lists count from 1. The values are chosen to be hard to carry as text: bytes above 127, the
    // fraction 0.1, which a float cannot hold exactly, and the large 3e7.
    Periferica P;
    P.ServId = 3;
    P.CodPeriferica = 45;
    P.Tipo = 6;
    P.NumSlot = 1;
    P.Descrizione = QString::fromLatin1("Caff\xe8 del porto \xff");
    P.MappaTop = 1234.5f;
    P.MappaLeft = 0.1f;
    P.Settore[5].Attivo = -1;
    LineaSlot& L = P.Slot[1].LineaSlot[1];
    // MaxZona is text while the list of names has a numeric size; both say 3. Only zone 2 gets a
    // name, so empty names travel too.
    L.MaxZona = QStringLiteral("3");
    L.NomiZone.ridimensiona(3);
    L.NomiZone[2] = QString::fromLatin1("Sala \xe0");
    L.ModuloLinea[1].NumSensori = 2;
    L.ModuloLinea[1].Sensori.ridimensiona(2);
    for (int k = 1; k <= 2; ++k) {
        // Comes before the map place is set, so nothing it resets can touch that place. The first
        // coordinate is 11.25 for sensor 1 and 12.25 for sensor 2.
        clearsensore(int16_t(k), L.ModuloLinea[1].Sensori[k]);
        L.ModuloLinea[1].Sensori[k].Mappe[1] = {QStringLiteral("piano.bmp"), 10.25f + float(k), 3e7f};
    }
    return P;
}

TEST(DownloadRete, EveryMessageArrivesInOrderOnTheTerminalsLink) {
    test::CatturaLog log;
    // One offset for server, terminal and apriMon. They must share it, or the terminal would dial
    // a port where nobody listens.
    const int s = test::ScostamentoLibero({1505, 1500});
    ServerConTerminale server(s);
    ASSERT_TRUE(server.ok) << log.riassunto().toStdString();
    ASSERT_EQ(server.cfg->Seriali[1].tipoLinea, TipoLinea::TER);
    // No terminal exists yet: the station accepts messages once its link is open, before a peer
    // has connected.
    ASSERT_TRUE(server.invio->AccettaMessaggi(1, 1)) << "the line service opened the terminal's link";

    // 305 is server 3, terminal 5, the station the server was configured with.
    test::EstremoRete terminale(305, s, 1000);
    clsLinkRete& mon = apriMon(terminale, server.porta, s);
    // The connection completes in the background, so the test waits up to five seconds before
    // downloading.
    ASSERT_TRUE(test::aspetta([&] { return mon.Collegato(); }, 5000)) << log.riassunto().toStdString();

    InvioOsservato invio(*server.invio);
    DownloadPeriferica d(invio);
    EXPECT_TRUE(d.DownLoadPeriferica(1, 1, pannello()));
    ASSERT_GT(invio.inviati.size(), 500);
    // After Q come the sender 0302, a number and the panel 03045. The number is 202 in the first
    // message, 203 in the last and 204 in the one with the description.
    EXPECT_EQ(invio.inviati.first(), QByteArray("Q030220203045"));
    EXPECT_EQ(invio.inviati.last(), QByteArray("Q030220303045"));
    // The description travels as one byte per character, E8 and FF unchanged, not as UTF-8.
    EXPECT_TRUE(invio.inviati.contains(QByteArray("Q030220403045Caff\xe8 del porto \xff")));

    // The terminal's link takes a "Q" only with the ids of the server it follows.
    const QList<QByteArray> arrivati = RaccogliMessaggi(mon, int(invio.inviati.size()), 10000);
    // Comparing whole lists checks content, order and number together: a lost, repeated or swapped
    // message fails.
    EXPECT_EQ(arrivati, invio.inviati);
    EXPECT_TRUE(RaccogliPer(mon, 200).isEmpty()) << "nothing more than the download";
    EXPECT_TRUE(std::none_of(log.voci().begin(), log.voci().end(), [](const VoceLog& v) {
        return v.testo.contains(QStringLiteral("refused")) || v.testo.startsWith(QStringLiteral("errore"));
    })) << log.riassunto().toStdString();
}

TEST(DownloadRete, AHeaderWithOtherIdsIsRefusedByTheTerminal) {
    test::CatturaLog log;
    const int s = test::ScostamentoLibero({1505, 1500});
    ServerConTerminale server(s);
    ASSERT_TRUE(server.ok) << log.riassunto().toStdString();
    test::EstremoRete terminale(305, s, 1000);
    clsLinkRete& mon = apriMon(terminale, server.porta, s);
    ASSERT_TRUE(test::aspetta([&] { return mon.Collegato(); }, 5000)) << log.riassunto().toStdString();

    // A download that names workstation 3/9 as its sender, on the link of 3/2.
    InvioOsservato invio(*server.invio);
    invio.idLo = 9;
    DownloadPeriferica d(invio);
    // Still true: the download succeeds when its messages are handed over, and the refusal happens
    // later at the terminal.
    EXPECT_TRUE(d.DownLoadPeriferica(1, 1, pannello()));
    EXPECT_EQ(invio.inviati.first(), QByteArray("Q030920203045"));
    // The same link still carries a message with the right ids, after all of those.
    const QByteArray giusto("Q030211600000");
    // Sent straight through the link, past the observer, so it is not counted in inviati. It
    // follows the refused messages on the same connection; once it has arrived they have been
    // dealt with, and the refusals can be counted without a further wait.
    server.link->Invia(1, 1, giusto);
    EXPECT_EQ(RaccogliMessaggi(mon, 1, 10000), QList<QByteArray>{giusto});
    EXPECT_TRUE(RaccogliPer(mon, 200).isEmpty());
    const auto rifiuti = std::count_if(log.voci().begin(), log.voci().end(), [](const VoceLog& v) {
        return v.testo.contains(QStringLiteral("refused: its sender is not the peer"));
    });
    // One refusal in the log for each message sent, so none was dropped silently.
    EXPECT_EQ(rifiuti, invio.inviati.size());
}

TEST(DownloadRete, AStationWithoutALinkSendsNothing) {
    test::CatturaLog log;
    const int s = test::ScostamentoLibero({1505, 1500});
    ServerConTerminale server(s);
    ASSERT_TRUE(server.ok) << log.riassunto().toStdString();
    DownloadPeriferica d(*server.invio);
    for (auto [l, q] : {std::pair<int16_t, int16_t>{1, 2}, {2, 1}, {1, 0}}) {
        SCOPED_TRACE(testing::Message() << l << "/" << q);
        // A log of its own for each pair, so that the count of one entry is not raised by the
        // pairs before.
        test::CatturaLog voci;
        EXPECT_FALSE(d.DownLoadPeriferica(l, q, pannello()));
        EXPECT_EQ(voci.totale(), 1) << voci.riassunto().toStdString();
        // Together with the total of 1 this says that the only entry is the download's own error.
        EXPECT_EQ(voci.conta(QStringLiteral("errore DownLoadPeriferica")), 1);
    }
}

} // namespace
} // namespace korb
