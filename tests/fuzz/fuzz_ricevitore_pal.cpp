// Fuzz target of the receiver-bus answers (lines/RicevitorePAL): the reader that cuts frames
// from the bytes at the line's port, the decoder of an answer into status records, and the
// splitters of those records (events/LetturaStati), on a line with a small key table (board 1 a sector panel with
// keys for subunits 1-8, board 12 one key, board 64 two, board 80 one).
//
// The first byte of the input: bit 0 the brace codes (hexadecimal answers); bit 1 ends the
// bytes with an end code and a good answer of board 1 (of 1 to 8 records, as bits 4-6 say);
// bit 2 queues the pieces as status records for the splitters instead. The rest is pieces (a length byte, then the bytes) that
// arrive at the port one after the other; every frame read is decoded and its records split.
//
// Invariants: the reader takes every byte waiting (up to its bound) and the frame it keeps is the
// first one those bytes complete, as a byte-by-byte model of the reader finds it, each later one
// counted as thrown away; a frame read runs from a start code to an end code, with no end code
// between, at most MaxFrame long; a good answer after any noise and an end code is read whole; an answer of good layout queues, for each subunit it holds, nothing but
// a record of its own bytes, one for every key whose status changed, and clears the missed
// answers of those keys; an answer of bad layout queues nothing and counts one missed answer;
// a split record gives the fields its bytes hold, in range.
#include "events/LetturaStati.h"
#include "events/StatiChiavi.h"
#include "lines/ComandiDiretti.h"
#include "lines/RicevitorePAL.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"
#include "platform/Numeri.h"
#include "tests/fuzz/Verifica.h"
#include "tests/lines/LineeDiProva.h"

#include <map>
#include <memory>

using namespace korb;
using korb::fuzz::Esa;

namespace {

class ChiaviPAL : public ServiziRicevitore, public EventiRicevitore, public AvvisiRicevitore, public ComandiAltreLinee {
public:
    struct Voce {
        Chiave chiave;
        int16_t scheda = 0;
    };
    std::map<int16_t, Voce> voci;
    Periferica pannello;   // every key's: a sector panel with every sector active
    int messaggi = 0;

    ChiaviPAL() {
        pannello.Tipo = 2;
        for (int s = 1; s <= 8; ++s) pannello.Settore[size_t(s)].Attivo = -1;
    }

    void aggiungi(int16_t k, int16_t linea, int16_t scheda, int16_t subunit) {
        Voce& v = voci[k];
        v.chiave.IdxSeriale = linea;
        v.chiave.Settore = subunit;
        v.chiave.CodPeriferica = int16_t(100 + scheda);
        v.scheda = scheda;
    }
    int16_t NumChiavi() const override { return voci.empty() ? int16_t(0) : voci.rbegin()->first; }
    const Chiave* chiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? nullptr : &it->second.chiave;
    }
    int16_t GetKeyPAD(int16_t linea, int16_t scheda, int16_t subunit) const override {
        for (const auto& [k, v] : voci)
            if (v.chiave.IdxSeriale == linea && v.scheda == scheda && (subunit == QualsiasiSubunit || v.chiave.Settore == subunit))
                return k;
        return -1;
    }
    const Periferica* PerifericaChiave(int16_t k) const override { return voci.count(k) ? &pannello : nullptr; }
    int16_t IdSchedaChiave(int16_t k) const override {
        auto it = voci.find(k);
        return it == voci.end() ? int16_t(0) : it->second.scheda;
    }
    QByteArray GetCodUsoKey(int16_t) const override { return QByteArray("\x01\x02\x03\x04", 4); }
    void MostraMessaggio(const QString&, const QString&) override { ++messaggi; }
    // Nothing is sent from here: the answers never queue commands of other line kinds.
    void NuovoComandoInCoda(int16_t, int16_t, int16_t) override {}
    void RegComandoOperatore(int16_t, int16_t, int32_t, const QByteArray&, int16_t) override {}
    void RegComandoSettore(int16_t, int16_t, int16_t, int16_t, const QByteArray&, int16_t) override {}
    void InviaComandoMON(int16_t, int16_t, int16_t, bool, const QByteArray&, int16_t) override {}
    void InviaComandoZonaMON(int16_t, int16_t, int16_t, int16_t, int16_t, const QByteArray&, int16_t) override {}

    operator CollegamentiRicevitore() { return {*this, *this, *this, *this}; }
};

struct Banco {
    Banco() {
        linea = int16_t(t.linea(TipoLinea::PAL, 1));
        int16_t k = 1;
        const std::pair<int16_t, int> schede[] = {{1, 8}, {12, 1}, {64, 2}, {80, 1}};
        for (const auto& [scheda, subunit] : schede) {
            t.stazione(linea, scheda, int16_t(100 + scheda), 1, k);
            for (int16_t s = 1; s <= subunit; ++s) chiavi.aggiungi(k++, linea, scheda, s);
        }
        t.avvia();
        porta = t.porte.at(1);
        InitCodaStringhe(st().codaRicevuti, CapacitaCodaRicevuti, CodaPiena::Cresce);
        azzera();
    }
    StatoSeriale& st() { return t.comm.StatoSeriali[linea]; }
    StatoLineaPAL& pl() { return pal.Linea(linea); }
    StatoChiaveRicevitore& R(int16_t k) { return *statiRicevitore.stato(k); }
    DestinoRisposta destino() { return {linea, st().codaRicevuti, statiRicevitore, statiChiavi}; }
    void azzera() {
        for (const auto& [k, v] : chiavi.voci) {
            statiRicevitore.ChiaveAzzerata(k);
            statiChiavi.ChiaveAzzerata(k);
        }
        StatoLineaPAL& l = pl();
        l.accFrame.clear();
        l.inFrame = false;
        l.frameRicevuto.clear();
        l.frameRicevutoFlag = false;
        StatoSeriale& s = st();
        if (s.codaRicevuti.NumVoci != 0 || s.codaRicevuti.oltreCapacita)
            InitCodaStringhe(s.codaRicevuti, CapacitaCodaRicevuti, CodaPiena::Cresce);
        porta->leggiTutto();
        Log::istanza().svuota();
    }

    test::LineeDiProva t;
    ChiaviPAL chiavi;
    StatiRicevitore statiRicevitore;
    StatiChiavi statiChiavi{statiRicevitore};
    ComandiDiretti comandi{t.comm, t.cfgBase, chiavi, t.link, t.codici};
    PalHandler pal{{t.comm, t.cfgBase, chiavi, statiRicevitore, statiChiavi, comandi, t.codici}};
    int16_t linea = 0;
    PortaSerialeFinta* porta = nullptr;
};

Banco& B() {
    static Banco* b = new Banco;   // built once; every input starts from the same state
    return *b;
}

int Esa1(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
}
int Bcd(uint8_t b) { return (b >> 4) * 10 + (b & 15); }

struct Layout {
    bool letta = false;   // long enough to be decoded at all
    bool valida = false;
    int scheda = 0, n = 0;
};

Layout LeggiLayout(QByteArrayView f, bool graffe) {
    Layout l;
    if (f.size() <= 9 || (graffe && f.size() < 18)) return l;
    l.letta = true;
    if (graffe) {
        l.scheda = Esa1(f[1]) * 10 + Esa1(f[2]);
        l.n = f[6] >= '1' && f[6] <= '9' ? f[6] - '0' : 1;
        l.valida = f.size() - 10 == 8 * l.n && l.n <= 8;
    } else {
        l.scheda = Bcd(uint8_t(f[1]));
        l.n = uint8_t(f[3]) == 0 ? 1 : uint8_t(f[3]);
        l.valida = f.size() - 6 == 4 * l.n && l.n <= 8;
    }
    return l;
}

// The fields of a status record as its bytes give them, and whether the splitter must pass it.
void VerificaCampi(QByteArrayView r, bool graffe, int16_t esito, const CampiStato& c) {
    VERIFICA(esito == 0 || esito == -1, QByteArray::number(esito));
    const qsizetype minimo = graffe ? 14 : 8;
    if (r.size() < minimo) {
        VERIFICA(esito == 0, Esa(r));
        return;
    }
    auto coppia = [&](int i) { return Esa1(r[i]) * 16 + Esa1(r[i + 1]); };
    const int scheda = graffe ? Esa1(r[1]) * 10 + Esa1(r[2]) : Bcd(uint8_t(r[1]));
    const int byte3 = graffe ? coppia(10) : uint8_t(r[6]);
    int valore = graffe ? int(Val(r.sliced(12, 2))) : Bcd(uint8_t(r[7]));
    // A signed zone cannot be read: zone 0, without the hundreds, and the record kept.
    const bool illeggibile = valore < 0;
    if (illeggibile) valore = 0;
    if (valore > 145 && valore != 151) valore = 0;
    VERIFICA(c.zonaIlleggibile == illeggibile, Esa(r));
    VERIFICA(c.scheda == scheda, Esa(r));
    VERIFICA(c.subunit == (graffe ? coppia(3) : uint8_t(r[2])), Esa(r));
    VERIFICA(c.indice == uint8_t(r[graffe ? 5 : 3]), Esa(r));
    VERIFICA(c.byte1 == (graffe ? coppia(6) : uint8_t(r[4])) && c.byte2 == (graffe ? coppia(8) : uint8_t(r[5])), Esa(r));
    VERIFICA(c.byte3 == (byte3 & 15) && c.valore == valore &&
                 c.valoreEsteso == (illeggibile ? 0 : valore + 100 * (byte3 >> 4)),
             Esa(r));
    if (scheda < 1 || scheda > 64) {
        VERIFICA(esito == 0, Esa(r));
        return;
    }
    const bool vale = valore != 0 || (byte3 & 15) != 0 || c.byte1 != 0 || c.byte2 != 0 || c.indice > 200 || c.indice == 124;
    VERIFICA(esito == (vale ? -1 : 0), Esa(r));
}

int16_t Dividi(QByteArrayView r, bool graffe, CampiStato& c) {
    return graffe ? DecodificaAnalogicoDiretto(r, c) : DecodificaEventoEsteso(r, c);
}

void Risposta(Banco& b, const QByteArray& f, bool graffe) {
    StatoSeriale& st = b.st();
    const Layout l = LeggiLayout(f, graffe);
    std::map<int16_t, std::pair<QByteArray, int16_t>> prima;   // UltimoStato and ContaMancateRisposte
    for (const auto& [k, v] : b.chiavi.voci) prima[k] = {b.R(k).UltimoStato, b.R(k).ContaMancateRisposte};
    DecodificaRispostaPAL(f, b.destino(), b.chiavi, b.t.codici);
    QList<QByteArray> record;
    while (st.codaRicevuti.NumVoci > 0) record << PescaDaCoda(st.codaRicevuti);

    if (!l.letta) {
        VERIFICA(record.isEmpty(), Esa(f));
        return;
    }
    const int16_t stazione = b.chiavi.GetKeyPAD(b.linea, int16_t(l.scheda), QualsiasiSubunit);
    if (!l.valida) {
        VERIFICA(record.isEmpty(), Esa(f));
        if (stazione > 0) {
            const int16_t era = prima[stazione].second, ora = b.R(stazione).ContaMancateRisposte;
            VERIFICA(ora == (era + 1 >= 7 ? 0 : era + 1), QByteArray::number(ora));
        }
        return;
    }
    const int testa = graffe ? 5 : 3, lunghezza = graffe ? 8 : 4, dati = graffe ? 7 : 4;
    int ultimo = 0;
    for (const QByteArray& r : record) {
        VERIFICA(r.size() == testa + 1 + lunghezza + 1, Esa(r));
        const int k = uint8_t(r[testa]);
        VERIFICA(k > ultimo && k <= l.n, Esa(r));
        ultimo = k;
        VERIFICA(r.first(testa) == f.first(testa) && r.sliced(testa + 1, lunghezza) == f.sliced(dati + (k - 1) * lunghezza, lunghezza) &&
                     uint8_t(r.back()) == b.t.codici.CodiceFine,
                 Esa(r));
    }
    for (int k = 1; k <= l.n; ++k) {
        const int16_t c = b.chiavi.GetKeyPAD(b.linea, int16_t(l.scheda), int16_t(k));
        if (c <= 0) continue;
        VERIFICA(b.R(c).ContaMancateRisposte == 0, QByteArray::number(c));
        const QByteArray stato = f.sliced(graffe ? 3 : 2, graffe ? 2 : 1) + f.sliced(dati + (k - 1) * lunghezza, lunghezza);
        if (stato == prima[c].first) continue;
        bool trovato = false;
        for (const QByteArray& r : record) trovato = trovato || uint8_t(r[testa]) == k;
        VERIFICA(trovato, "the changed status of subunit " + QByteArray::number(k) + " was not queued: " + Esa(f));
    }
    for (const QByteArray& r : record) {
        CampiStato c;
        VerificaCampi(r, graffe, Dividi(r, graffe, c), c);
    }
}

// A good answer of board 1 with the records given (1 to 8 of them, 4 bytes each).
QByteArray Buona(const CodiciFrame& c, bool graffe, const QByteArray& record) {
    const int n = int(record.size() / 4);
    QByteArray f(1, char(c.CodiceInizio));
    if (graffe) f += "0100" + QByteArray::number(n).rightJustified(2, '0') + record.toHex().toUpper() + "00";
    else f += QByteArray("\x01\x00", 2) + char(n) + record + QByteArray(1, '\x00');
    return f + char(c.CodiceFine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    Banco& b = B();
    fuzz::Ingresso in(dati, n);
    const uint8_t modo = in.byte();
    const bool graffe = modo & 1;
    b.t.codici = graffe ? CodiciFrame::Graffe() : CodiciFrame{};
    const CodiciFrame& c = b.t.codici;
    StatoLineaPAL& pl = b.pl();
    // Whatever an input leaves is freed before it ends, so that libFuzzer sees no memory kept.
    struct Fine {
        Banco& b;
        ~Fine() { b.azzera(); }
    } fine{b};

    if (modo & 4) {
        // Status records straight to the splitters.
        while (!in.finito()) {
            const QByteArray r = in.pezzo();
            CampiStato campi;
            VerificaCampi(r, graffe, Dividi(r, graffe, campi), campi);
        }
        return 0;
    }

    QByteArray flusso;
    qsizetype finora = 0;   // bytes the reader has taken so far
    QByteArray ultimo;
    // The reader as specified, byte by byte, to compare with: the frames each call completes.
    QByteArray acc;
    bool dentro = false;
    auto modello = [&](QByteArrayView byte) {
        QList<QByteArray> complete;
        for (char ch : byte) {
            const uint8_t x = uint8_t(ch);
            if (x == c.CodiceInizio && !dentro) {
                acc = QByteArray(1, ch);
                dentro = true;
            } else if (dentro) {
                acc.append(ch);
                if (acc.size() > PalHandler::MaxFrame) {
                    acc.clear();
                    dentro = false;
                }
            }
            if (x == c.CodiceFine && dentro) {
                complete << acc;
                acc.clear();
                dentro = false;
            }
        }
        return complete;
    };
    auto leggi = [&] {
        for (;;) {
            const int64_t scartatePrima = pl.frameScartati;
            b.pal.LeggiByteSeriale(b.linea);
            const qsizetype letti = flusso.size() - b.porta->byteInAttesa();
            VERIFICA(letti > finora || letti == flusso.size(), QByteArray::number(letti));
            const QList<QByteArray> complete = modello(QByteArrayView(flusso).sliced(finora, letti - finora));
            finora = letti;
            // The first frame completed is the answer; each later one is counted as thrown away.
            VERIFICA(pl.frameRicevutoFlag == !complete.isEmpty(), QByteArray::number(complete.size()));
            VERIFICA(pl.frameScartati - scartatePrima == std::max<qsizetype>(complete.size() - 1, 0),
                     QByteArray::number(pl.frameScartati - scartatePrima));
            if (pl.frameRicevutoFlag) {
                pl.frameRicevutoFlag = false;
                const QByteArray f = pl.frameRicevuto;
                VERIFICA(f == complete.front(), Esa(f) + " read in place of " + Esa(complete.front()));
                VERIFICA(f.size() >= 2 && f.size() <= PalHandler::MaxFrame, QByteArray::number(f.size()));
                VERIFICA(uint8_t(f.front()) == c.CodiceInizio && uint8_t(f.back()) == c.CodiceFine, Esa(f));
                VERIFICA(!f.chopped(1).contains(char(c.CodiceFine)), Esa(f));
                ultimo = f;
                Risposta(b, f, graffe);
            }
            if (b.porta->byteInAttesa() == 0) return;
        }
    };
    while (!in.finito()) {
        const QByteArray pezzo = in.pezzo();
        b.porta->arriva(pezzo);
        flusso += pezzo;
        leggi();
    }
    if (modo & 2) {
        // The answer's length is chosen by the first byte: up to 8 records, the longest answer.
        const int record = 1 + (modo >> 4) % 8;
        QByteArray byte(4 * record, '\0');
        for (int i = 0; i < byte.size(); ++i) byte[i] = char(modo * 31 + i * 7);
        if (!graffe) byte.replace(char(c.CodiceFine), "\x18");
        for (const auto& [k, v] : b.chiavi.voci)
            if (v.scheda == 1) b.R(k).UltimoStato = "nessuno";
        const QByteArray buona = Buona(c, graffe, byte);
        // The end code closes what the noise left open; the answer after it is read whole.
        for (const QByteArray& pezzo : {QByteArray(1, char(c.CodiceFine)), buona}) {
            b.porta->arriva(pezzo);
            flusso += pezzo;
            leggi();
        }
        VERIFICA(ultimo == buona, Esa(ultimo) + " read in place of " + Esa(buona));
    }
    return 0;
}
