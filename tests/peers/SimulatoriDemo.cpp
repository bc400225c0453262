/*
 * Drives a demo workstation with simulated devices: a receiver behind a pseudo-terminal for the
 * boards, and TCP stations that dial in. The constructor turns the configuration into pannelli_,
 * with stazioni_ and composta_ matched to it by index. After avvia(), timers serve the receiver,
 * redial the stations and call passo(), which acts on one panel at a time; they need a running
 * event loop. A board's change is written into the receiver's state and seen at the next poll,
 * while a station's is sent at once as a record.
 */
#include "tests/peers/SimulatoriDemo.h"

#include "platform/LinkRete.h"
#include "platform/Impostazioni.h"
#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace korb::test {

namespace {

constexpr int16_t LineaRicevitore = 1, LineaRete = 2;

// Status records of a receiver-bus board (status bytes 2 and 3, fourth byte, zone in BCD):
// byte 2 0x08 is "no power fault", 0x0B adds the alarm memory and the zone alarm; the fourth
// byte is 7 for a zone alarm, 1 for the reset, 0 else.
QByteArray RecordScheda(bool allarme, bool reset, int16_t zona) {
    QByteArray r;
    r.append(char(allarme ? 0x0B : 0x08));
    r.append(char(0x00));
    r.append(char(allarme ? 7 : reset ? 1 : 0));
    r.append(char(allarme ? (zona / 10 % 10) << 4 | zona % 10 : 0));
    return r;
}

QByteArray Tre(int v) { return QByteArray::number(v).rightJustified(3, '0'); }

} // namespace

ConfigurazioneProva ConfigurazioneDemo(int scostamento, const QString& dispositivo) {
    ConfigurazioneProva c;
    c.descrizione = QStringLiteral("Centrale operativa demo");
    c.ricevitori.push_back({LineaRicevitore, dispositivo,
                            {{1, {1, 0, 8, QStringLiteral("Banca centrale"), true}},
                             {2, {2, 1, 8, QStringLiteral("Ufficio postale"), false, 1}},
                             {3, {3, 3, 8, QStringLiteral("Museo civico")}}},
                            QStringLiteral("Ricevitore")});
    c.tcp.push_back({LineaRete,
                     {{11, {11, 0, 8, QStringLiteral("Filiale nord")}, {}},
                      {12, {12, 3, 8, QStringLiteral("Magazzino porto")}, {}}},
                     QStringLiteral("Rete")});
    // Receiver-bus tick and main tick, ms.
    c.parametri = {{1, 20}, {8, 100}};
    c.scostamentoPorte = scostamento;
    // The simulated stations take their key from this field, so the workstation and the simulators
    // must be given the same configuration.
    c.chiaveLink = QStringLiteral("chiave della centrale demo");
    c.audio = false;
    return c;
}

QString DispositivoRicevitoreDemo(const QString& cartella) {
    return QDir(cartella).absoluteFilePath(LinkRicevitoreDemo);
}

Esito PuntaRicevitoreDemo(const QString& cartella) {
    const QString cfg = QDir(cartella).filePath(QStringLiteral("cfg.MDB"));
    Impostazioni imp;
    if (Esito e = imp.carica(cfg); !e.ok()) return e;
    // The key is "PortaSeriale1": its number is the constant that ConfigurazioneDemo() gives the
    // receiver line.
    const QString chiave = QStringLiteral("PortaSeriale%1").arg(LineaRicevitore);
    const QString dispositivo = DispositivoRicevitoreDemo(cartella);
    if (imp.valore(chiave) == dispositivo) return {};
    return imp.salva(cfg, chiave, dispositivo);
}

SimulatoriDemo::SimulatoriDemo(const ConfigurazioneProva& c) : c_(c) {
    for (const LineaRicevitoreProva& l : c_.ricevitori)
        for (const SchedaProva& s : l.schede) {
            Pannello p;
            p.nome = s.pannello.descrizione;
            p.zone = s.pannello.zone;
            p.scheda = s.idScheda;
            pannelli_.push_back(p);
            // The empty slot keeps stazioni_ at the same index as pannelli_, which inviaStazione()
            // and collegaStazioni() rely on.
            stazioni_.push_back(nullptr);
            // This also creates the board in the receiver, which does not answer for boards it
            // does not know.
            aggiornaScheda(p);
        }
    for (const LineaTcpProva& l : c_.tcp)
        for (const StazioneTcpProva& s : l.stazioni) {
            Pannello p;
            p.nome = s.pannello.descrizione;
            p.zone = s.pannello.zone;
            p.stazione = s.idScheda;
            pannelli_.push_back(p);
            stazioni_.push_back(std::make_unique<StazioneTcpFinta>(IdentitaStazionePannello(s.idScheda), c_.chiaveLink));
            StazioneTcpFinta* st = stazioni_.back().get();
            // The callback keeps the index because pannelli_ is still growing and may move its
            // elements; st stays valid since the station is held by pointer.
            const size_t i = pannelli_.size() - 1;
            st->ricevuto = [this, st, i](const QByteArray& record) {
                scrivi(pannelli_[i], QStringLiteral("record received \"%1\"").arg(Leggibile(record)));
                st->messaggi.clear();   // a demo runs for hours: the records are not kept
            };
        }
    // 0 means never dialled, so the first collegaStazioni() dials at once.
    composta_.assign(pannelli_.size(), 0);
    QObject::connect(&servizio_, &QTimer::timeout, [this] { servi(); });
    QObject::connect(&chiamate_, &QTimer::timeout, [this] { collegaStazioni(); });
    QObject::connect(&scenario_, &QTimer::timeout, [this] { passo(); });
}

SimulatoriDemo::~SimulatoriDemo() { ferma(); }

Esito SimulatoriDemo::collegaDispositivo(const QString& percorso) const {
    if (!aperto()) return Esito::errore(codici::ErroreIO, QStringLiteral("no pseudo-terminal"));
    const QFileInfo info(percorso);
    // exists() follows the link and is false when its target is gone, as with a link left by an
    // earlier run. isSymLink() catches that case, where symlink() would fail on the taken name.
    if (info.exists() || info.isSymLink()) {
        if (!info.isSymLink()) return Esito::errore(codici::ErroreIO, percorso + QStringLiteral(" exists and is no link"));
        QFile::remove(percorso);
    }
    if (::symlink(QFile::encodeName(dispositivo()).constData(), QFile::encodeName(percorso).constData()) != 0)
        return Esito::errore(codici::ErroreIO, QStringLiteral("cannot link %1 to %2").arg(percorso, dispositivo()));
    return {};
}

void SimulatoriDemo::avvia(int periodoMs) {
    servizio_.start(5);
    chiamate_.start(1000);
    // With a period of 0 or less the scenario advances only through direct calls to passo().
    if (periodoMs > 0) scenario_.start(periodoMs);
    collegaStazioni();
}

// Stops the timers only; the stations' links stay open.
void SimulatoriDemo::ferma() {
    servizio_.stop();
    chiamate_.stop();
    scenario_.stop();
}

void SimulatoriDemo::servi() {
    letti_ += ricevitore_.servi(0);
    ricevitore_.ricevuti.clear();   // a demo runs for hours: the frames are not kept
}

void SimulatoriDemo::collegaStazioni() {
    const qint64 ora = QDateTime::currentMSecsSinceEpoch();
    for (size_t i = 0; i < pannelli_.size(); ++i) {
        StazioneTcpFinta* s = stazioni_[i].get();
        if (!s || s->cifrata()) continue;
        // A dial that has not become an encrypted link within three seconds is given up.
        if (composta_[i] != 0 && ora - composta_[i] < 3000) continue;
        // With ticks a second apart, those 1 and 2 seconds after a dial are skipped and the one at
        // 3 seconds dials again; collega() then drops the unfinished attempt.
        composta_[i] = ora;
        s->collega(quint16(PortaStazione(c_, int16_t(pannelli_[i].stazione))));
    }
}

int SimulatoriDemo::stazioniCollegate() const {
    int n = 0;
    for (const auto& s : stazioni_) n += s && s->cifrata();
    return n;
}

void SimulatoriDemo::aggiornaScheda(const Pannello& p) {
    RicevitoreSimulato::Scheda& s = ricevitore_.scheda(p.scheda);
    // An alarm at zone 3 gives 0B 00 07 03, its restore 08 00 00 00, and the reset one step later
    // 08 00 01 00.
    s.record = {RecordScheda(p.allarme, !p.resetInAttesa, p.zona)};
    // The board's fault: it stops answering, which the line reports as "no answer".
    s.modo = p.guasto ? RicevitoreSimulato::Modo::Muto : RicevitoreSimulato::Modo::Risponde;
}

void SimulatoriDemo::inviaStazione(const Pannello& p, const QByteArray& testo) {
    // Board, subunit 0, then kind letter, event code and zone, and the panel's time.
    const size_t i = size_t(&p - pannelli_.data());
    const QByteArray ora = QDateTime::currentDateTime().toString(QStringLiteral("hh:mmddMMyyyy")).toLatin1();
    // Station 11 with an alarm at zone 1 sends "0110E012001" followed by the time.
    stazioni_[i]->invia(Tre(p.stazione) + '0' + testo + ora);
}

void SimulatoriDemo::scrivi(const Pannello& p, const QString& cosa) {
    if (diario) diario(p.nome + QStringLiteral(": ") + cosa);
}

bool SimulatoriDemo::passo() {
    // A receiver-bus alarm restored at the last step is reset now.
    for (Pannello& p : pannelli_)
        if (p.resetInAttesa) {
            p.resetInAttesa = false;
            aggiornaScheda(p);
            scrivi(p, QStringLiteral("reset"));
        }
    // Each step goes to the next panel in turn, so with five panels connected all five raise their
    // alarm before the first is restored at step 6. An offline station is skipped without moving
    // its phase and resumes where it stopped. Bounding the loop by the panel count also keeps an
    // empty list away from the modulo.
    for (size_t tentativi = 0; tentativi < pannelli_.size(); ++tentativi) {
        Pannello& p = pannelli_[prossimo_];
        prossimo_ = (prossimo_ + 1) % pannelli_.size();
        const size_t i = size_t(&p - pannelli_.data());
        if (p.stazione >= 0 && !stazioni_[i]->cifrata()) continue;
        const int16_t zona = p.zona;
        switch (p.fase) {
        case 0:
            scrivi(p, QStringLiteral("alarm at zone %1").arg(zona));
            if (p.scheda >= 0) p.allarme = true;
            else inviaStazione(p, "E012" + Tre(zona));
            break;
        case 1:
            scrivi(p, QStringLiteral("alarm restore at zone %1").arg(zona));
            if (p.scheda >= 0) {
                p.allarme = false;
                p.resetInAttesa = true;
            } else {
                inviaStazione(p, "R012" + Tre(zona));
            }
            break;
        case 2:
            scrivi(p, QStringLiteral("fault"));
            if (p.scheda >= 0) p.guasto = true;
            else inviaStazione(p, "E009000");
            break;
        default:
            scrivi(p, QStringLiteral("fault restore"));
            if (p.scheda >= 0) p.guasto = false;
            else inviaStazione(p, "R009000");
            // With eight zones, 7 % 8 + 1 gives 8 and 8 % 8 + 1 gives 1. The zone moves only in
            // this phase, so an alarm and its restore name the same one.
            p.zona = int16_t(p.zona % std::min<int16_t>(p.zone, 8) + 1);
            break;
        }
        // Without this the receiver would go on answering with the board's old state.
        if (p.scheda >= 0) aggiornaScheda(p);
        p.fase = (p.fase + 1) % 4;
        return true;
    }
    return false;
}

} // namespace korb::test
