/*
 * Sends one panel-family command over the line of its key, in the form that the line's kind needs.
 * InviaComandoH finds key, panel and line, builds the text or the call arguments with the free
 * functions, gives them to the link and then archives the command. Each refusal in it goes through
 * rifiuta, which logs, tells the operator and returns false. Ostacolo makes part of the same
 * checks beforehand and sends nothing, so a caller can turn a command down before queuing it.
 */
#include "events/ComandiFamiglia.h"

#include "base/RegErrore.h"
#include "events/ServiziFinestre.h"
#include "events/StringaEvento.h"
#include "lines/ConfigurazioneLinee.h"
#include "lines/FrmComm.h"
#include "lines/LinkLinee.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

namespace korb {

namespace {

// The operator's message of a command that did not leave (as the PAD and network records).
constexpr int16_t TestoNonPreso = 1211;

// The letter serves both the TTV text and the TLV call. Codes 12 and 13 give null as well, so
// callers must deal with them first.
const char* Operazione(int16_t codice) {
    switch (codice) {
    case 16: return "N";
    case 17: return "Y";
    case 18: return "Q";
    default: return nullptr;
    }
}

void Registra(const char* routine, const QString& testo) {
    RegErrore(0, 0, 0, QStringLiteral("%1: %2").arg(QLatin1String(routine), testo));
}

} // namespace

ArgomentiParametro ArgomentiComandoParametro(int32_t parametro) {
    ArgomentiParametro a;
    if (parametro == 0) return a;
    int16_t z = int16_t(std::clamp<int32_t>(parametro, 0, INT16_MAX)), slot = 0, linea = 0, modulo = 0;
    // z goes in as the whole zone code and comes out as the zone alone, with the other three parts
    // in their own variables.
    ScomponiCodiceZona(z, slot, linea, modulo);
    a.slot = slot;
    a.linea = linea;
    a.zona = z;
    a.lettera = "S";
    if (modulo == 2) {
        a.lettera = "M";
        // The offset sets these zones apart: zone 5 with module output 2 leaves as letter "M" and
        // zone 205.
        a.zona = int16_t(z + 200);
    } else if (modulo == 3) {
        a.lettera = "Z";
    }
    return a;
}

// Panel 7 with code 12 gives "HT007"; with code 16 and parameter 1203 it gives "HX00701203N". The
// panel number is checked before the code, so one that does not fit is logged whatever the code.
std::optional<QByteArray> TestoComandoTTV(int16_t codice, int16_t codPeriferica, int32_t parametro) {
    const QByteArray p = CifreFisse(codPeriferica, 3);
    if (p.isEmpty()) {
        Registra("InviaComandoH", QStringLiteral("panel %1 does not fit 3 digits").arg(codPeriferica));
        return std::nullopt;
    }
    if (codice == 12) return "HT" + p;
    if (codice == 13) return "HR" + p;
    const char* op = Operazione(codice);
    // Not logged here: InviaComandoH turns the empty result into a refusal, which is logged.
    if (!op) return std::nullopt;
    const QByteArray z = CifreFisse(parametro, 5);
    if (z.isEmpty()) {
        Registra("InviaComandoH", QStringLiteral("parameter %1 does not fit 5 digits").arg(parametro));
        return std::nullopt;
    }
    return "HX" + p + z + op;
}

// The fields have no separators, so a value that does not fit its width voids the whole message
// rather than shift what follows. ServId 1, panel 23, code 16 and parameter 405 without an
// operator give "H0102316004050", 14 characters; the operator part brings it to 26.
std::optional<QByteArray> MessaggioComandoH(const CampiMessaggioH& c) {
    struct Campo {
        int64_t valore;
        int larghezza;
        const char* nome;
    };
    QByteArray m = "H";
    // Stops at the first field that does not fit. The digits already added stay in m, so the
    // caller must give up the message on false.
    auto aggiungi = [&](std::initializer_list<Campo> campi) {
        for (const Campo& f : campi) {
            const QByteArray d = CifreFisse(f.valore, f.larghezza);
            if (d.isEmpty()) {
                Registra("InviaComandoH", QStringLiteral("%1 %2 does not fit %3 digits").arg(QLatin1String(f.nome)).arg(f.valore).arg(f.larghezza));
                return false;
            }
            m += d;
        }
        return true;
    };
    if (!aggiungi({{c.servIdPeriferica, 2, "ServId"}, {c.codPeriferica, 3, "panel"}, {c.codice, 2, "code"},
                   {c.parametro, 5, "parameter"}}))
        return std::nullopt;
    if (!c.conOperatore) return m + '0';
    // The operator is text and is not padded, so its length has to be exact for the fields after
    // it to keep their positions.
    if (c.operatoreServer.size() != 4) {
        Registra("InviaComandoH", QStringLiteral("server operator \"%1\" is not 4 characters").arg(Leggibile(c.operatoreServer)));
        return std::nullopt;
    }
    m += '1' + c.operatoreServer;
    if (!aggiungi({{c.servIdProprio, 2, "own ServId"}, {c.numeroProprio, 2, "workstation number"},
                   {c.postazione, 4, "workstation code"}}))
        return std::nullopt;
    return m;
}

// ---------------------------------------------------------------------------------------------

int16_t ComandiFamiglia::stazione(int16_t linea, int16_t codPeriferica) const {
    const ConfigurazioneLinee& cfg = c_.comm.Linee();
    if (!cfg.Seriali.valido(linea)) return 0;
    const Seriale& s = cfg.Seriali[linea];
    // Stations count from 1, which leaves 0 free to mean none. Both the declared number and the
    // real size of the list bound the loop, and the first match wins.
    for (int i = 1; i <= s.numSchedini && i <= s.schedini.Num(); ++i)
        if (s.schedini[i].CodPeriferica == codPeriferica) return int16_t(i);
    return 0;
}

QString ComandiFamiglia::Ostacolo(int16_t k) const {
    const Chiave* K = c_.chiavi.chiave(k);
    const Periferica* P = c_.chiavi.PerifericaChiave(k);
    if (!K || !P) return QStringLiteral("no such key or panel");
    const int16_t l = K->IdxSeriale;
    // Other kinds of line are not asked in advance; a link that does not take the command shows up
    // in InviaComandoH.
    if (c_.comm.TipoDiLinea(l) != TipoLinea::TTV) return {};
    const int16_t s = stazione(l, P->CodPeriferica);
    if (s == 0) return QStringLiteral("line %1 (TTV): no station has panel %2").arg(l).arg(P->CodPeriferica);
    // This is the state at the moment of asking and reserves nothing, so InviaComandoH still has
    // to check what Invia returns.
    if (!c_.link.AccettaMessaggi(l, s))
        return QStringLiteral("line %1 (TTV) station %2 (panel %3): the link takes no messages (not open, stopped or closing)")
            .arg(l).arg(s).arg(P->CodPeriferica);
    return {};
}

// Returns false so that callers can log, warn and leave in one statement. The line is 0 when no
// key or panel was found, and an unknown key gives the operator an empty description.
bool ComandiFamiglia::rifiuta(int16_t k, int16_t linea, int16_t codice, const QString& perche) {
    Registra("InviaComandoH", QStringLiteral("key %1: line %2: %3; command %4 not sent").arg(k).arg(linea).arg(perche).arg(codice));
    const Chiave* K = c_.chiavi.chiave(k);
    c_.avvisi.AvvisaOperatore(Testi::istanza().Testo(TestoNonPreso), K ? K->Descrizione : QString());
    return false;
}

bool ComandiFamiglia::InviaComandoH(int16_t k, int16_t codice, int32_t parametro, bool conOperatore,
                                    const QByteArray& operatore, int16_t postazione) {
    const Chiave* K = c_.chiavi.chiave(k);
    const Periferica* P = c_.chiavi.PerifericaChiave(k);
    if (!K || !P) return rifiuta(k, 0, codice, QStringLiteral("no such key or panel"));
    const int16_t l = K->IdxSeriale;
    const TipoLinea tipo = c_.comm.TipoDiLinea(l);
    // Stands before the switch, so a case below is reached just for the line kinds that HaMittente
    // admits.
    if (!HaMittente(tipo, FormaComando::Famiglia))
        return rifiuta(k, l, codice, QStringLiteral("a line of kind \"%1\" has no sender for panel-family commands")
                                         .arg(QLatin1String(NomeTipoLinea(tipo))));
    // The upper limit is the largest number of five digits, the width of the parameter in the
    // texts. It holds on TLV lines too, where no text is built.
    if (parametro < 0 || parametro > 99999) return rifiuta(k, l, codice, QStringLiteral("parameter %1 out of range").arg(parametro));

    bool preso = false;
    switch (tipo) {
    case TipoLinea::MON: {
        // Forwarded whole to the server, which archives it.
        const ConfigWKS& w = c_.comm.Linee().WKS;
        // The operator passed in is not part of this message: its four characters come from
        // OperatoreServerAssente, the workstation numbers from the configuration.
        const auto m = MessaggioComandoH({P->ServId, P->CodPeriferica, codice, parametro, conOperatore,
                                          OperatoreServerAssente, w.IdHi, w.IdLo, postazione});
        if (!m) return rifiuta(k, l, codice, QStringLiteral("the message cannot be built"));
        if (!c_.link.Invia(l, 0, *m)) return rifiuta(k, l, codice, QStringLiteral("the line's link takes no messages"));
        // Returning here, instead of breaking out, is what keeps the command from being archived
        // locally as well.
        return true;
    }
    case TipoLinea::TTV: {
        const auto testo = TestoComandoTTV(codice, P->CodPeriferica, parametro);
        if (!testo) return rifiuta(k, l, codice, QStringLiteral("no text for this command"));
        // Looked up again although Ostacolo may have done so before, since the command can have
        // waited in a queue meanwhile.
        const int16_t s = stazione(l, P->CodPeriferica);
        if (s == 0) return rifiuta(k, l, codice, QStringLiteral("no station has panel %1").arg(P->CodPeriferica));
        if (!c_.link.Invia(l, s, *testo))
            return rifiuta(k, l, codice, QStringLiteral("station %1 (panel %2): the link takes no messages").arg(s).arg(P->CodPeriferica));
        preso = true;
        break;
    }
    case TipoLinea::TLV: {
        // Codes 12 and 13 have calls of their own and take no parameter; 16, 17 and 18 share
        // ComandoParametro and differ in the letter.
        if (codice == 12) preso = c_.link.Comando12(P->CodPeriferica);
        else if (codice == 13) preso = c_.link.Comando13(P->CodPeriferica);
        else if (const char* op = Operazione(codice)) {
            const ArgomentiParametro a = ArgomentiComandoParametro(parametro);
            preso = c_.link.ComandoParametro(P->CodPeriferica, op, a.slot, a.linea, a.lettera, a.zona);
        } else {
            return rifiuta(k, l, codice, QStringLiteral("the component has no such command"));
        }
        if (!preso) return rifiuta(k, l, codice, QStringLiteral("the panel-family component did not take it (panel %1)").arg(P->CodPeriferica));
        break;
    }
    default: return rifiuta(k, l, codice, QStringLiteral("no panel-family sender on this line"));
    }
    // Reached after the link took the command, so a refused one leaves no row. Commands without an
    // operator are not archived either.
    if (codice != 18 && conOperatore) c_.archivio.RegComandoOperatore(k, codice, parametro, operatore, postazione);
    return preso;
}

} // namespace korb
