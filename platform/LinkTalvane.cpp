/*
 * Carries framed records to and from panels over serial lines: received records queue per line
 * until a caller polls for them, and commands go out at once on the line where the target panel is
 * registered. Link objects built from one another share one family, which holds the settings, the
 * trace, the debug window and the list of lines, while each object owns one line. A line opens
 * only after the family has been initialised and the line has been given a port, and a command
 * finds its line only after the panel has been registered. Ports are read during a poll and just
 * before closing.
 */
#include "platform/LinkTalvane.h"

#include "platform/FinestraDebugLink.h"
#include "platform/Impostazioni.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/PortaSerialeReale.h"
#include "platform/RegistroLimitato.h"
#include "platform/TramaSeriale.h"

#include <QStringList>
#include <QTime>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace korb {

namespace {
constexpr auto ParametriPorta = "9600,n,8,1";
constexpr int RigheTraccia = 300;

void registra(const QString& testo, int32_t numero = 0) { Log::istanza().Scrivi(0, 0, numero, testo); }

} // namespace

namespace talvane {

class Linea;

// State shared by the link objects of one family. It does not own the lines: each Linea enters
// itself on construction and leaves on destruction.
class Famiglia {
public:
    explicit Famiglia(const Impostazioni& i) : impostazioni(i) {}

    void annota(const QString& riga) {
        traccia << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + riga;
        while (traccia.size() > RigheTraccia) traccia.removeFirst();
    }
    Linea* perNumero(int16_t numero) const;
    Linea* perPeriferica(int16_t codPeriferica) const;

    Impostazioni impostazioni;
    // In order of construction, which settles which line wins when two have the same number or the
    // same panel.
    std::vector<Linea*> linee;
    QStringList traccia;
    RegistroLimitato avvisi;   // what the lines' readers dropped, by line and kind
    // Declared after the lists its content callback reads, so it is destroyed before them.
    std::unique_ptr<FinestraDebugLink> finestra;
    bool inizializzata = false;
};

class Linea {
public:
    explicit Linea(Famiglia& f) : famiglia(f) { famiglia.linee.push_back(this); }
    // The family must still exist here; without the removal its searches would follow a dangling
    // pointer.
    ~Linea() { std::erase(famiglia.linee, this); }

    bool aperta() const { return porta && porta->aperta(); }

    // Moves what the port holds into ricevuti, as whole records. The reader belongs to the line,
    // so bytes of two lines never mix. Does nothing on a closed line.
    void leggi() {
        if (!aperta()) return;
        const QByteArray dati = porta->leggiTutto();
        if (dati.isEmpty()) return;
        lettore.aggiungi(dati);
        const QString chi = QStringLiteral("clsLinkTalvane: line %1: ").arg(numero);
        char tipo = 0;
        QByteArray record;
        QList<ScartoSeriale> scarti;
        while (lettore.prossima(tipo, record, scarti)) {
            if (tipo != TramaRecord) {
                // The cast keeps a byte above 127 from being widened as a negative number: 0x9F is
                // written as \x9f.
                const QString t = QStringLiteral("frame of kind \\x%1 ignored").arg(uint8_t(tipo), 2, 16, QLatin1Char('0'));
                // The first text leaves the byte out, so it is the same for every unexpected kind
                // on a line; the second names the byte.
                famiglia.avvisi.Scrivi(chi + QStringLiteral("frames of another kind ignored"), chi + t);
                famiglia.annota(chi + t);
                continue;
            }
            // An empty record must not be queued: RiceviStringa returns an empty array for
            // "nothing waiting", and a polling caller would stop there with records still behind
            // it.
            if (record.isEmpty()) continue;
            ricevuti.push_back(record);
            ++arrivati;
            famiglia.annota(QStringLiteral("line %1 <- ").arg(numero) + Leggibile(record));
        }
        AnnotaScarti(scarti, chi, famiglia.avvisi, [this, &chi](const QString& riga) { famiglia.annota(chi + riga); });
    }

    // Reads once more before closing, so records that had already arrived stay in ricevuti and can
    // still be fetched afterwards. The number, port and panels are kept too, so AvviaLink can open
    // the line again.
    void chiudi() {
        if (!porta) return;
        leggi();
        porta->chiudi();
        porta.reset();
        famiglia.annota(QStringLiteral("line %1 closed").arg(numero));
    }

    Famiglia& famiglia;
    bool configurata = false;
    int16_t numeroPorta = 0, numero = 0, parametro7 = 0;
    std::unique_ptr<PortaSeriale> porta;
    LettoreTrameSeriali lettore;
    std::deque<QByteArray> ricevuti;
    std::map<QByteArray, int16_t> periferiche;                 // IndPAD -> CodPeriferica
    std::map<std::pair<QByteArray, int16_t>, QByteArray> slot;  // (IndPAD, slot) -> CodEprom
    // Records queued and commands written since the line object was made; closing and reopening do
    // not reset them.
    qint64 arrivati = 0, inviati = 0;
};

Linea* Famiglia::perNumero(int16_t numero) const {
    for (Linea* l : linee)
        if (l->configurata && l->numero == numero) return l;
    return nullptr;
}

Linea* Famiglia::perPeriferica(int16_t codPeriferica) const {
    Linea* trovata = nullptr;
    for (Linea* l : linee)
        for (const auto& [ind, cod] : l->periferiche)
            if (cod == codPeriferica && (!trovata || (l->aperta() && !trovata->aperta()))) trovata = l;
    return trovata;
}

} // namespace talvane

clsLinkTalvane::clsLinkTalvane(const Impostazioni& impostazioni)
    : famiglia_(std::make_shared<talvane::Famiglia>(impostazioni)),
      linea_(std::make_unique<talvane::Linea>(*famiglia_)) {}

// Shares ownership of the family, so the objects may be destroyed in any order and the last one
// frees it.
clsLinkTalvane::clsLinkTalvane(clsLinkTalvane& condiviso)
    : famiglia_(condiviso.famiglia_), linea_(std::make_unique<talvane::Linea>(*famiglia_)) {}

// Defined here because the line type is complete only in this file, and unique_ptr needs that to
// delete it.
clsLinkTalvane::~clsLinkTalvane() = default;

// Only records the assignment; AvviaLink does the opening. Giving the same port again leaves an
// open port open and changes just the line number.
void clsLinkTalvane::ApriPorta(int16_t porta, int16_t linea) {
    // Comes before the new numbers are stored, so the last records and the closing are traced
    // under the old line number.
    if (linea_->porta && porta != linea_->numeroPorta) linea_->chiudi();
    linea_->numeroPorta = porta;
    linea_->numero = linea;
    linea_->configurata = true;
    famiglia_->annota(QStringLiteral("line %1 on port %2").arg(linea).arg(porta));
}

// Returns true at once when the line is already open. Each refusal or failure is logged and
// returns false, and the call can be repeated.
bool clsLinkTalvane::AvviaLink(int16_t parametro7) {
    linea_->parametro7 = parametro7;
    if (linea_->aperta()) return true;
    if (!linea_->configurata) {
        registra(QStringLiteral("clsLinkTalvane.AvviaLink: no port given"));
        return false;
    }
    if (!famiglia_->inizializzata) {
        registra(QStringLiteral("clsLinkTalvane.AvviaLink: line %1: the component was not initialised").arg(linea_->numero));
        famiglia_->annota(QStringLiteral("line %1 not started: not initialised").arg(linea_->numero));
        return false;
    }
    // The new port stays local until it has opened, so a failed attempt frees it and leaves the
    // line as it was.
    auto porta = std::make_unique<PortaSerialeReale>(linea_->numeroPorta, famiglia_->impostazioni);
    Esito e = porta->impostaParametri(QByteArray(ParametriPorta));
    if (e) e = porta->apri();
    if (!e) {
        registra(QStringLiteral("clsLinkTalvane.AvviaLink: line %1: ").arg(linea_->numero) + e.descrizione, e.numero);
        famiglia_->annota(QStringLiteral("line %1 open failed: ").arg(linea_->numero) + e.descrizione);
        return false;
    }
    linea_->porta = std::move(porta);
    famiglia_->annota(QStringLiteral("line %1 open on ").arg(linea_->numero) + linea_->porta->dispositivo());
    return true;
}

// Needs no open port. Registering an address again replaces its panel, while several addresses may
// name the same panel.
void clsLinkTalvane::RegistraPeriferica(const QByteArray& indPAD, int16_t codPeriferica) {
    linea_->periferiche[indPAD] = codPeriferica;
    famiglia_->annota(QStringLiteral("line %1: address %2 is panel %3").arg(linea_->numero).arg(Leggibile(indPAD)).arg(codPeriferica));
}

void clsLinkTalvane::RegistraSlot(const QByteArray& indPAD, int16_t slot, const QByteArray& codEprom) {
    if (slot < 1 || slot > 7) {
        registra(QStringLiteral("clsLinkTalvane.RegistraSlot: slot %1 out of 1..7").arg(slot));
        return;
    }
    linea_->slot[{indPAD, slot}] = codEprom;
}

void clsLinkTalvane::ChiudiLink() { linea_->chiudi(); }
bool clsLinkTalvane::Aperto() const { return linea_->aperta(); }

// Holds for every line of the family, whichever object it is called on, and must precede
// AvviaLink.
void clsLinkTalvane::Inizializza() {
    famiglia_->inizializzata = true;
    famiglia_->annota(QStringLiteral("initialised"));
}

bool clsLinkTalvane::Inizializzato() const { return famiglia_->inizializzata; }

// Takes one record per call, oldest first, from any line of the family by its number. Empty means
// either no such line or nothing waiting, so a caller repeats the call until it gets an empty
// array.
QByteArray clsLinkTalvane::RiceviStringa(int16_t linea) {
    famiglia_->avvisi.Scarica();
    talvane::Linea* l = famiglia_->perNumero(linea);
    if (!l) return {};
    l->leggi();
    if (l->ricevuti.empty()) return {};
    QByteArray r = std::move(l->ricevuti.front());
    l->ricevuti.pop_front();
    return r;
}

namespace {
// Picks the line by panel across the whole family, so any link object can send to any registered
// panel. Nothing is queued: a command for a closed line is dropped. True means that the port
// accepted the write, not that the panel answered.
bool inviaComando(talvane::Famiglia& f, const char* nome, int16_t codPeriferica, const QByteArray& testo) {
    talvane::Linea* l = f.perPeriferica(codPeriferica);
    if (!l) {
        registra(QStringLiteral("clsLinkTalvane.%1: panel %2 is on no line, command dropped").arg(QLatin1String(nome)).arg(codPeriferica));
        return false;
    }
    if (!l->aperta()) {
        registra(QStringLiteral("clsLinkTalvane.%1: line %2 is closed, command dropped").arg(QLatin1String(nome)).arg(l->numero));
        return false;
    }
    if (Esito e = l->porta->scrivi(CodificaTramaSeriale(TramaComando, testo)); !e) {
        registra(QStringLiteral("clsLinkTalvane.%1: ").arg(QLatin1String(nome)) + e.descrizione, e.numero);
        return false;
    }
    ++l->inviati;
    f.annota(QStringLiteral("line %1 -> ").arg(l->numero) + Leggibile(testo));
    return true;
}

bool rifiutaComando(const char* nome, const QString& perche) {
    registra(QStringLiteral("clsLinkTalvane.%1: %2, command refused").arg(QLatin1String(nome), perche));
    return false;
}
} // namespace

// CifreFisse gives an empty array for a number that does not fit the width, which serves as the
// range check. Panel 123 sends "HT123".
bool clsLinkTalvane::Comando12(int16_t codPeriferica) {
    const QByteArray p = CifreFisse(codPeriferica, 3);
    if (p.isEmpty()) return rifiutaComando("Comando12", QStringLiteral("panel %1 out of 0..999").arg(codPeriferica));
    return inviaComando(*famiglia_, "Comando12", codPeriferica, "HT" + p);
}

bool clsLinkTalvane::Comando13(int16_t codPeriferica) {
    const QByteArray p = CifreFisse(codPeriferica, 3);
    if (p.isEmpty()) return rifiutaComando("Comando13", QStringLiteral("panel %1 out of 0..999").arg(codPeriferica));
    return inviaComando(*famiglia_, "Comando13", codPeriferica, "HR" + p);
}

bool clsLinkTalvane::ComandoParametro(int16_t codPeriferica, const QByteArray& operazione, int16_t slot, int16_t linea,
                                      const QByteArray& lettera, int16_t zona) {
    const QByteArray p = CifreFisse(codPeriferica, 3), s = CifreFisse(slot, 1), l = CifreFisse(linea, 1),
                     z = CifreFisse(zona, 3);
    const bool operazioneValida = operazione == "N" || operazione == "Y" || operazione == "Q";
    const bool letteraValida = lettera.isEmpty() || lettera == "S" || lettera == "M" || lettera == "Z";
    if (p.isEmpty() || s.isEmpty() || l.isEmpty() || z.isEmpty() || !operazioneValida || !letteraValida)
        return rifiutaComando("ComandoParametro", QStringLiteral("panel %1, \"%2\", slot %3, line %4, \"%5\", zone %6 do not fit")
                                                      .arg(codPeriferica).arg(Leggibile(operazione)).arg(slot).arg(linea)
                                                      .arg(Leggibile(lettera)).arg(zona));
    return inviaComando(*famiglia_, "ComandoParametro", codPeriferica,
                 "HP" + p + operazione + s + l + (lettera.isEmpty() ? QByteArray(" ") : lettera) + z);
}

// Looks at every line of the family, not just this object's own; records still waiting on a closed
// line do not hold it back.
bool clsLinkTalvane::ProntoChiusura() const {
    return std::none_of(famiglia_->linee.begin(), famiglia_->linee.end(), [](const talvane::Linea* l) { return l->aperta(); });
}

QWidget* clsLinkTalvane::MostraDebug() {
    if (!famiglia_->finestra) {
        // The callback takes a plain pointer: the family owns the window, so a shared pointer here
        // would form a cycle and neither would be freed.
        talvane::Famiglia* f = famiglia_.get();
        famiglia_->finestra = std::make_unique<FinestraDebugLink>(QStringLiteral("Talvane"), [f] {
            FinestraDebugLink::Contenuto c;
            c.colonne = {QStringLiteral("Line"), QStringLiteral("Port"), QStringLiteral("Device"), QStringLiteral("State"),
                         QStringLiteral("Panels"), QStringLiteral("Received waiting"), QStringLiteral("Sent/received")};
            for (const talvane::Linea* l : f->linee) {
                if (!l->configurata) continue;
                QStringList pannelli;
                for (const auto& [ind, cod] : l->periferiche) pannelli << QStringLiteral("%1=%2").arg(Leggibile(ind)).arg(cod);
                c.righe << QStringList{QString::number(l->numero), QString::number(l->numeroPorta),
                                       l->porta ? l->porta->dispositivo() : f->impostazioni.PortaSeriale(l->numeroPorta),
                                       l->aperta() ? QStringLiteral("open") : QStringLiteral("closed"),
                                       pannelli.join(QLatin1Char(' ')), QString::number(l->ricevuti.size()),
                                       QStringLiteral("%1/%2").arg(l->inviati).arg(l->arrivati)};
            }
            c.traccia = f->traccia;
            return c;
        });
    }
    famiglia_->finestra->aggiorna();
    famiglia_->finestra->show();
    famiglia_->finestra->raise();
    // The window stays owned by the family; the caller must not delete it.
    return famiglia_->finestra.get();
}

} // namespace korb
