/*
 * Carries frames between a serial port and the line's ScambioBus. The handler fills frameInviato
 * and calls InviaFrame, which first drops old input; LeggiByteSeriale then builds the answer over
 * one or more calls and raises frameRicevutoFlag. When the exchange fails, SegnalaGuastoLinea
 * turns the same frameInviato into a record on the received queue, so that frame must stay
 * unchanged until then.
 */
#include "lines/BusSeriale.h"

#include "base/RegErrore.h"
#include "lines/FrmComm.h"
#include "lines/RicevitorePAL.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Log.h"
#include "platform/PortaSeriale.h"

namespace korb {

void GestoreBus::LeggiByteSeriale(int16_t linea) {
    PortaSeriale* porta = comm_.Comunicazione(linea);
    if (!comm_.StatoSeriali.at(linea, "LeggiByteSeriale") || !porta || !porta->aperta()) return;
    // The partial frame lives in st, not in locals, so an answer split over several calls is still
    // joined.
    ScambioBus& st = scambio(linea);
    for (int letti = 0; letti < LetturaMassima && porta->byteInAttesa() > 0; ++letti) {
        const int b = porta->leggiByte();
        if (b < 0) break;
        // Only a start code outside a frame opens one; inside a frame it is kept as data. Bytes
        // before the first start code are dropped without being counted.
        if (b == codici_.CodiceInizio && !st.inFrame) {
            st.accFrame = QByteArray(1, char(b));
            st.inFrame = true;
        } else if (st.inFrame) {
            st.accFrame.append(char(b));
            // The 129th byte drops the frame. With inFrame lowered, the end test below ignores
            // this byte even if it is the end code, and reading resumes at the next start code.
            if (st.accFrame.size() > MaxFrame) {
                // Noise without an end code: no answer is this long.
                st.byteScartati += st.accFrame.size();
                st.accFrame.clear();
                st.inFrame = false;
            }
        }
        if (b != codici_.CodiceFine || !st.inFrame) continue;
        // A frame is complete. The first one after the frame written is the answer; one that
        // comes while it is still waiting to be handled can only be noise or a stray answer.
        if (!st.frameRicevutoFlag) {
            // The flag protects this copy: until it is lowered, later frames cannot replace the
            // answer.
            st.frameRicevuto = st.accFrame;
            st.frameRicevutoFlag = true;
        } else {
            ++st.frameScartati;
            st.byteScartati += st.accFrame.size();
            avvisi_.Scrivi(tipoAvviso(linea, "frames after the answer"),
                           QStringLiteral("%1: line %2: a frame of %3 bytes after the answer thrown away: %4")
                               .arg(nome_)
                               .arg(linea)
                               .arg(st.accFrame.size())
                               .arg(Leggibile(st.accFrame, 16)));
        }
        st.accFrame.clear();
        st.inFrame = false;
    }
    porta->azzeraErrore();
}

void GestoreBus::scartaIngresso(int16_t linea, ScambioBus& st, PortaSeriale* porta) {
    // The total joins three places: 3 bytes at the port, 5 in a partial frame and 10 in an
    // unhandled answer give 18. A missing or closed port counts as 0, but the line's own state is
    // still cleared.
    int64_t n = porta && porta->aperta() ? porta->scartaIngresso() : 0;
    if (st.inFrame) n += st.accFrame.size();
    if (st.frameRicevutoFlag) n += st.frameRicevuto.size();
    st.accFrame.clear();
    st.inFrame = false;
    st.frameRicevutoFlag = false;
    if (n <= 0) return;
    st.byteScartati += n;
    avvisi_.Scrivi(tipoAvviso(linea, "bytes waiting before a frame"),
                   QStringLiteral("%1: line %2: %3 bytes waiting thrown away before a frame was written")
                       .arg(nome_)
                       .arg(linea)
                       .arg(n),
                   n);
}

void GestoreBus::InviaFrame(int16_t linea) {
    PortaSeriale* porta = comm_.Comunicazione(linea);
    if (!comm_.StatoSeriali.at(linea, "InviaFrame")) return;
    ScambioBus& st = scambio(linea);
    // Whatever waits now cannot be the answer of the frame about to go out.
    scartaIngresso(linea, st, porta);
    // A missing port becomes an ordinary error result, so it is logged like a failed write, as
    // COM0.
    const Esito e = porta ? porta->scrivi(st.frameInviato)
                          : Esito::errore(codici::PortaNonDisponibile, QStringLiteral("no serial port"));
    if (!e.ok()) RegErrore(0, 25, e.numero, QStringLiteral(" COM%1").arg(porta ? porta->numero() : 0));
}

void GestoreBus::SegnalaGuastoLinea(int16_t linea, int16_t codice) {
    // These five types report the fault through EventoGuastoPAD; the others go on to the record
    // built below.
    switch (comm_.TipoDiLinea(linea)) {
    case TipoLinea::PAD:
    case TipoLinea::TCP:
    case TipoLinea::TTV:
    case TipoLinea::TER:
    case TipoLinea::MON: comm_.EventoGuastoPAD(linea, codice); return;
    case TipoLinea::Sconosciuto:
    case TipoLinea::PAL:
    case TipoLinea::SCH:
    case TipoLinea::DIR:
    case TipoLinea::TLV:
    case TipoLinea::REL:
    case TipoLinea::TLC:
    case TipoLinea::CMD: break;
    }
    StatoSeriale* sl = comm_.StatoSeriali.at(linea, "SegnalaGuastoLinea");
    if (!sl) return;
    const QByteArray& inviato = scambio(linea).frameInviato;
    // The board is the second byte, so a shorter frame names no panel.
    if (inviato.size() < 2) return;
    const int scheda = uint8_t(inviato[1]);
    const int16_t k = r_.chiavi.GetKeyPAD(linea, int16_t(scheda), QualsiasiSubunit);
    const Chiave* K = k > 0 ? r_.chiavi.chiave(k) : nullptr;
    StatoChiaveRicevitore* S = K ? stati_.stato(k) : nullptr;
    if (!K || !S || K->CodPeriferica == -1) return;
    const int bcd = BCDScheda(scheda);
    // The code has to fit the single byte it gets in the record, hence 0..255.
    if (bcd < 0 || codice < 0 || codice > 255) {
        RegErrore(0, 0, 0, QStringLiteral("SegnalaGuastoLinea: board %1 or code %2 does not fit").arg(scheda).arg(codice));
        return;
    }
    QByteArray r(1, char(codici_.CodiceInizio));
    // Board 5 in BCD becomes the text "05" here and one byte in the other form. With start and end
    // codes the text record has 15 bytes, the binary one 9.
    if (recordEsadecimali()) {
        r += QByteArray::number(bcd, 16).rightJustified(2, '0').toUpper();
        r += "00";
        r.append(char(codice));
        r += "00000009";
    } else {
        r.append(char(bcd)).append('\0').append(char(codice));
        r.append(3, '\0').append('\x09');
    }
    r.append(char(codici_.CodiceFine));
    MettiInCoda(sl->codaRicevuti, r);
    // The next real answer of the key counts as a change, here and in the decoder.
    S->UltimoStato = "xxxxx";
    S->ContaStatiUguali = 0;
    eventi_.StatoDaRileggere(k);
    // Comes last, when the record is queued and the key's memory is already reset.
    comm_.PescaRicevuti(linea);
}

} // namespace korb
