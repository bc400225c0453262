/*
 * Runs one serial link that turns incoming bytes into a queue of records and outgoing records into
 * frames. ConfiguraLink must come before ApriLink, which creates the port object; ChiudiLink
 * destroys it. There is no background reading here: the port is read when RiceviStringa is called,
 * and once more on closing. Both directions add lines to a bounded trace, which the diagnostic
 * window shows together with the counters.
 */
#include "platform/LinkDiretto.h"

#include "platform/FinestraDebugLink.h"
#include "platform/Impostazioni.h"
#include "platform/Log.h"
#include "platform/PortaSerialeReale.h"
#include "platform/TramaSeriale.h"

#include <QTime>

namespace korb {

namespace {
// 9600 baud, no parity, 8 data bits, 1 stop bit.
constexpr auto ParametriPorta = "9600,n,8,1";
constexpr int RigheTraccia = 300;

void registra(const QString& testo, int32_t numero = 0) { Log::istanza().Scrivi(0, 0, numero, testo); }

} // namespace

// The settings are copied, so the caller's object need not outlive this one, and changes made to
// it later are not seen here.
clsLinkDiretto::clsLinkDiretto(const Impostazioni& impostazioni)
    : impostazioni_(std::make_unique<Impostazioni>(impostazioni)), lettore_(std::make_unique<LettoreTrameSeriali>()) {}

clsLinkDiretto::~clsLinkDiretto() = default;

void clsLinkDiretto::annota(const QString& riga) {
    // Once the trace holds 300 lines, each new one pushes out the oldest.
    traccia_ << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + riga;
    while (traccia_.size() > RigheTraccia) traccia_.removeFirst();
}

void clsLinkDiretto::ConfiguraLink(int16_t porta, int16_t servId, int16_t codPeriferica, int16_t sogliaEventi,
                                   int16_t tipo, int16_t parametro10) {
    // The old port is closed before its number is overwritten, because the final read in
    // ChiudiLink puts numeroPorta_ in its log texts. With the same port number the link stays open
    // and only the other values change.
    if (porta_ && porta != numeroPorta_) ChiudiLink();
    numeroPorta_ = porta;
    servId_ = servId;
    codPeriferica_ = codPeriferica;
    sogliaEventi_ = sogliaEventi;
    tipo_ = tipo;
    parametro10_ = parametro10;
    configurato_ = true;
    annota(QStringLiteral("configured: port %1, panel %2-%3").arg(porta).arg(servId).arg(codPeriferica));
}

bool clsLinkDiretto::ApriLink(int16_t parametro7) {
    parametro7_ = parametro7;
    // On a link that is already open, only parametro7_ is updated.
    if (porta_ && porta_->aperta()) return true;
    if (!configurato_) {
        registra(QStringLiteral("clsLinkDiretto.ApriLink: no port configured"));
        return false;
    }
    // The new port stays local until it has opened, so a failed attempt never becomes porta_.
    auto porta = std::make_unique<PortaSerialeReale>(numeroPorta_, *impostazioni_);
    Esito e = porta->impostaParametri(QByteArray(ParametriPorta));
    if (e) e = porta->apri();
    if (!e) {
        registra(QStringLiteral("clsLinkDiretto.ApriLink: ") + e.descrizione, e.numero);
        annota(QStringLiteral("open failed: ") + e.descrizione);
        return false;
    }
    porta_ = std::move(porta);
    annota(QStringLiteral("open on ") + porta_->dispositivo());
    return true;
}

void clsLinkDiretto::ChiudiLink() {
    if (porta_) {
        // Must come before chiudi, since leggiPorta reads nothing from a closed port.
        leggiPorta();   // records already in stay readable
        porta_->chiudi();
        porta_.reset();
        annota(QStringLiteral("closed"));
    }
}

bool clsLinkDiretto::Aperto() const { return porta_ && porta_->aperta(); }

// Moves what has arrived from the port to the reader, then takes out every frame that is ready.
// The reader is a member, so it lasts from one call to the next and a frame may arrive in pieces.
void clsLinkDiretto::leggiPorta() {
    avvisi_.Scarica();
    if (!Aperto()) return;
    const QByteArray dati = porta_->leggiTutto();
    if (dati.isEmpty()) return;
    lettore_->aggiungi(dati);
    const QString chi = QStringLiteral("clsLinkDiretto: port %1: ").arg(numeroPorta_);
    char tipo = 0;
    QByteArray record;
    QList<ScartoSeriale> scarti;
    while (lettore_->prossima(tipo, record, scarti)) {
        if (tipo != TramaRecord) {
            // The cast keeps bytes above 7f from being taken as negative: c3 is shown as \xc3.
            const QString t = QStringLiteral("frame of kind \\x%1 ignored").arg(uint8_t(tipo), 2, 16, QLatin1Char('0'));
            avvisi_.Scrivi(chi + QStringLiteral("frames of another kind ignored"), chi + t);
            annota(t);
            continue;
        }
        // An empty record is dropped because RiceviStringa returns an empty array to mean that
        // nothing is waiting.
        if (record.isEmpty()) continue;
        ricevuti_.push_back(record);
        ++arrivati_;
        annota(QStringLiteral("<- ") + Leggibile(record));
    }
    AnnotaScarti(scarti, chi, avvisi_, [this](const QString& riga) { annota(riga); });
}

// Hands out one record per call, oldest first, so a caller empties the queue by repeating until
// the result is empty.
QByteArray clsLinkDiretto::RiceviStringa() {
    leggiPorta();
    if (ricevuti_.empty()) return {};
    QByteArray r = std::move(ricevuti_.front());
    ricevuti_.pop_front();
    return r;
}

void clsLinkDiretto::InviaRecord(const QByteArray& record) {
    const QByteArray trama = CodificaTramaSeriale(TramaComando, record);
    // An empty frame from the encoder counts as a refusal, just like an empty record. This is
    // checked before the link state, so such a record is logged as refused even while the link is
    // closed.
    if (record.isEmpty() || trama.isEmpty()) {
        registra(QStringLiteral("clsLinkDiretto.InviaRecord: a record of %1 bytes refused").arg(record.size()));
        return;
    }
    if (!Aperto()) {
        registra(QStringLiteral("clsLinkDiretto.InviaRecord: the link is closed, record dropped"));
        return;
    }
    if (Esito e = porta_->scrivi(trama); !e) {
        registra(QStringLiteral("clsLinkDiretto.InviaRecord: ") + e.descrizione, e.numero);
        return;
    }
    // Reached only after a successful write, so the count and the trace leave out refused, dropped
    // and failed records.
    ++inviati_;
    annota(QStringLiteral("-> ") + Leggibile(record));
}

bool clsLinkDiretto::ProntoChiusura() const { return !Aperto(); }

QWidget* clsLinkDiretto::MostraDebug() {
    // The window is built once and reused. Its source reads this object's members directly;
    // finestra_ is declared after the port, queue and trace, so it is destroyed before them.
    if (!finestra_)
        finestra_ = std::make_unique<FinestraDebugLink>(QStringLiteral("Diretto"), [this] {
            FinestraDebugLink::Contenuto c;
            c.colonne = {QStringLiteral("Port"), QStringLiteral("Device"), QStringLiteral("Panel"),
                         QStringLiteral("Threshold"), QStringLiteral("Kind"), QStringLiteral("Parameters 7, 10"),
                         QStringLiteral("State"), QStringLiteral("Received waiting"), QStringLiteral("Sent/received")};
            // Before the first ConfiguraLink the table has no row. With no port object the device
            // name comes from the settings, so port 2 shows /dev/ttyS1 by default.
            if (configurato_)
                c.righe << QStringList{QString::number(numeroPorta_),
                                       porta_ ? porta_->dispositivo() : impostazioni_->PortaSeriale(numeroPorta_),
                                       QStringLiteral("%1-%2").arg(servId_).arg(codPeriferica_),
                                       QString::number(sogliaEventi_), QString::number(tipo_),
                                       QStringLiteral("%1, %2").arg(parametro7_).arg(parametro10_),
                                       Aperto() ? QStringLiteral("open") : QStringLiteral("closed"),
                                       QString::number(ricevuti_.size()),
                                       QStringLiteral("%1/%2").arg(inviati_).arg(arrivati_)};
            c.traccia = traccia_;
            return c;
        });
    finestra_->aggiorna();
    finestra_->show();
    finestra_->raise();
    return finestra_.get();
}

} // namespace korb
