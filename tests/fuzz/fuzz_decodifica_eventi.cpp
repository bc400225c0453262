// Fuzz target of the decoder of received records (events/DecodificaEventi), over the small key
// table of the event engine's tests: line 1 carries panel 10 (key 1) on station 1 and sector
// panel 20 with sectors 1-3 (keys 2-4) on station 2; line 2, a MON line, carries panel 30 of
// server 5 (key 5). The clock stands at 10:15 of 2 March 2024.
//
// The first byte of the input is the kind of line 1 (receiver bus, TCP, PAD, panel family with
// and without time, direct link, interface bus). With its bit 7, the rest is zones (2 bytes
// each) for a zone alarm record built as that line kind sends it (the MON line's in place of
// the receiver and interface buses, which send status records). Otherwise the second byte sets
// the decoder's options (brace codes, a PAD line present, an event threshold, the no-answer and
// arming limits, panel kinds, auxiliary inputs) and the rest is records: a byte whose bit 0
// chooses line 2, then a piece (a length byte, then the bytes), each handed to the decoder.
//
// Invariants: a record touches only the keys of the line it came on (their event state and
// what the receiver bus keeps of them), and the strings and rows it gives name those keys only; every
// event string is 27 characters of the fixed form with a key of the table, a type 1..55 (0 in
// a restore) and a readable time and date; every archive row names a panel of the table with
// a type 1..55, a zone of 0 or more and a time and date that exist. A zone alarm record built
// as its line kind sends it raises exactly that alarm at that zone.
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/RigaEvento.h"
#include "base/Suoni.h"
#include "events/DecodificaEventi.h"
#include "events/FlagChiavi.h"
#include "events/RegistroEventi.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "base/StatoPostazione.h"
#include "lines/CodiciFrame.h"
#include "tests/support/Neutri.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/NomiTipiSensore.h"
#include "platform/Impostazioni.h"
#include "platform/Log.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"
#include "tests/fuzz/Verifica.h"
#include "tests/peripherals/LineeFinte.h"

#include <QTemporaryDir>
#include <map>
#include <vector>

using namespace korb;
using korb::fuzz::Esa;

namespace {

const QByteArray Ora("10:1502032024");

class Archivio : public ScrittoreEventi {
public:
    bool RegistraRiga(const RigaEvento& r) override {
        righe.push_back(r);
        return true;
    }
    std::vector<RigaEvento> righe;
};

// The lines: lines 1 and 2 exist and have no command record waiting; PAD present on request.
class Linee : public test::LineeNeutre {
public:
    bool LineaSenzaRecord(int16_t l) const override { return l == 1 || l == 2; }
    bool CodaRecordVuota(int16_t l) const override { return l == 1 || l == 2; }
    bool PresenzaPAD() const override { return pad; }
    bool pad = false;
};

// The engine's other parts: every record is new, nothing else is looked at.
class Altri : public ServiziDecodifica, public FiltroEventi {
public:
    int16_t FiltroDuplicati(QByteArrayView, int16_t, int16_t, int32_t) override { return -1; }
    int16_t FiltroZonaTesto(QByteArrayView, int16_t, int16_t, int32_t) override { return -1; }
    void ValoreAnalogico(int16_t, const EventoTLV&) override {}
    void NomeZona(int16_t, const EventoTLV&) override {}
};

// The map tour and sensor-type names of the views: none.
class VisteListe : public ServiziListeEventi, public NomiTipiSensore {
public:
    void RemZonaDaGiroMappe(int16_t, int16_t, int32_t) override {}
    void RemPerifericaDaGiroMappe(int16_t) override {}
    QString NomeTipoSensore(int16_t) const override { return {}; }
};

struct Banco {
    Banco()
        : db(dir.path(), 1, impostazioni, orologio),
          liste(linee, db, serviziListe, nullptr, orologio),
          chiavi(liste, linee, db, servizi) {
        chiavi.Iscrivi(statiRicevitore);
        linee.aggiungiLinea(TipoLinea::PAL, 2);
        linee.aggiungiLinea(TipoLinea::MON, 1);
        chiavi.NewKey(1, 1, 0, pannello(1, 10, 0));
        const Periferica S = pannello(1, 20, 1);
        for (int16_t s = 1; s <= 3; ++s) chiavi.NewKey(1, 2, s, S);
        chiavi.NewKey(2, 1, 0, pannello(5, 30, 0));
        for (int16_t k = 1; k <= chiavi.NumChiavi(); ++k) chiavi.ResetStatoKey(k);
        for (int i = 1; i <= liste.ListaPerOnLine.Num(); ++i) {
            const Periferica& P = liste.ListaPerOnLine[i];
            pannelli.push_back({i, P.Tipo, P.IngressiAusiliari, P.Ausiliario});
        }
    }
    Periferica pannello(int16_t ServId, int16_t cod, int16_t tipo) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        P.Tipo = tipo;
        P.Descrizione = QStringLiteral("Centrale %1").arg(cod);
        return P;
    }
    // The state every input starts from.
    void azzera() {
        for (int16_t k = 1; k <= chiavi.NumChiavi(); ++k) {
            stati.ChiaveAzzerata(k);
            statiRicevitore.ChiaveAzzerata(k);
        }
        // What an input may change of the panels.
        for (const Pannello& p : pannelli) {
            Periferica& P = liste.ListaPerOnLine[p.indice];
            P.Tipo = p.Tipo;
            P.IngressiAusiliari = p.IngressiAusiliari;
            P.Ausiliario = p.ausiliari;
        }
        if (coda.NumVoci() != 0) coda.svuota();
        archivio.righe.clear();
        for (int id = 1; id <= Configurazione::NumParametri; ++id) cfg.Parametri[id] = 0;
        postazione.SogliaEventi = 0;
        servizioLinee.pad = false;
        codici.ModoGraffe = 0;
        Log::istanza().svuota();
    }
    Periferica& P(int k) { return liste.ListaPerOnLine[chiavi.chiave(int16_t(k))->IdxPerOnLine]; }

    QTemporaryDir dir;
    Impostazioni impostazioni;
    OrologioFinto orologio{QDateTime(QDate(2024, 3, 2), QTime(10, 15))};
    test::LineeFinte linee;
    test::ServiziChiaviFinti servizi;
    test::ServiziListeFinti serviziListe;
    DatabasePeriferiche db;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    StatiRicevitore statiRicevitore;
    StatiChiavi stati{chiavi, statiRicevitore};
    CodaEventi coda{orologio};
    Configurazione cfg{dir.path()};
    Suoni suoni{cfg};
    NomiEventi nomi;
    NotificheEventi notifiche;
    VisteListe visteListe;
    ListeEventi eventi{chiavi, liste, nomi, suoni, Testi::istanza(), visteListe, visteListe, notifiche};
    Archivio archivio;
    StatoPostazione postazione;
    CodiciFrame codici;
    Linee servizioLinee;
    Altri altri;
    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    RegistroEventi registro{chiavi, liste, linee, &archivio, orologio};
    struct Pannello {
        int indice;
        int16_t Tipo, IngressiAusiliari;
        std::array<Ausiliario, 6> ausiliari;
    };
    std::vector<Pannello> pannelli;
};

Banco& B() {
    static Banco* b = new Banco;
    return *b;
}

const TipoLinea Tipi[] = {TipoLinea::PAL, TipoLinea::TCP, TipoLinea::PAD, TipoLinea::TLV,
                          TipoLinea::TTV, TipoLinea::DIR, TipoLinea::SCH};

bool Cifre(QByteArrayView s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.isEmpty();
}

// Checks the strings queued and the rows written since the last call; gives the strings.
QList<QByteArray> Uscite(Banco& b, int16_t linea, size_t& righeViste) {
    QList<QByteArray> stringhe;
    while (b.coda.NumVoci() > 0) {
        const QByteArray s = b.coda.Pesca();
        stringhe << s;
        VERIFICA(s.size() == LunghezzaStringaEvento, s);
        VERIFICA(s[0] == 'N' || s[0] == 'R' || s[0] == 'U', s);
        VERIFICA(Cifre(s.mid(1, 2)) && Cifre(s.mid(3, 3)) && Cifre(s.mid(6, 5)) && Cifre(s.mid(11, 2)) && s[26] == '1', s);
        const int tipo = s.mid(1, 2).toInt(), k = s.mid(3, 3).toInt();
        VERIFICA(tipo <= 55 && (tipo >= 1 || s[0] == 'R'), s);
        VERIFICA(k >= 1 && k <= b.chiavi.NumChiavi() && b.chiavi.chiave(int16_t(k))->IdxSeriale == linea, s);
        VERIFICA(LeggiOraeData(QByteArrayView(s).sliced(13, 13)).has_value(), s);
    }
    for (; righeViste < b.archivio.righe.size(); ++righeViste) {
        const RigaEvento& r = b.archivio.righe[righeViste];
        const QByteArray d = QByteArray::number(r.CodPeriferica) + "/" + QByteArray::number(r.ServId) + " " +
                             QByteArray::number(r.TipoEvento) + "/" + QByteArray::number(r.NumZona) + " " + r.oraEvento.toLatin1();
        const bool linea1 = r.ServId == 1 && (r.CodPeriferica == 10 || r.CodPeriferica == 20);
        VERIFICA(linea == 1 ? linea1 : (r.ServId == 5 && r.CodPeriferica == 30), d);
        VERIFICA(r.TipoEvento >= 1 && r.TipoEvento <= 55 && r.NumZona >= 0 && r.NumSettore >= 0 && r.NumSettore <= 8, d);
        VERIFICA(QTime::fromString(r.oraEvento, QStringLiteral("hh:mm")).isValid() && r.dataEvento.isValid(), d);
    }
    return stringhe;
}

void Record(Banco& b, DecodificaEventi& d, fuzz::Ingresso& in) {
    size_t righe = 0;
    while (!in.finito()) {
        const int16_t linea = in.byte() & 1 ? 2 : 1;
        const QByteArray r = in.pezzo();
        struct Prima {
            Chiave chiave;
            StatoChiave stato;
            StatoChiaveRicevitore ricevitore;
        };
        std::vector<Prima> prima;
        prima.reserve(size_t(b.chiavi.NumChiavi()));
        for (int16_t k = 1; k <= b.chiavi.NumChiavi(); ++k)
            prima.push_back({*b.chiavi.chiave(k), *b.stati.stato(k), *b.statiRicevitore.stato(k)});
        d.Decodifica(linea, r);
        Uscite(b, linea, righe);
        for (int16_t k = 1; k <= b.chiavi.NumChiavi(); ++k) {
            const Prima& A = prima[size_t(k - 1)];
            VERIFICA(*b.chiavi.chiave(k) == A.chiave, "key " + QByteArray::number(k) + " changed its identity");
            if (A.chiave.IdxSeriale != linea)
                VERIFICA(*b.stati.stato(k) == A.stato && *b.statiRicevitore.stato(k) == A.ricevitore,
                         "key " + QByteArray::number(k) + " of another line changed: " + Esa(r));
        }
    }
}

// A zone alarm at zone z as each kind of line sends it, with the key it must raise.
void Costruiti(Banco& b, DecodificaEventi& d, TipoLinea tipo, fuzz::Ingresso& in) {
    while (!in.finito()) {
        b.azzera();
        b.linee.linee[0].tipo = tipo == TipoLinea::MON ? TipoLinea::PAL : tipo;
        const int z = 1 + uint16_t(in.intero16()) % 999;
        const QByteArray zona = CifreFisse(z, 3);
        int16_t linea = 1, k = 1;
        QByteArray r;
        switch (tipo) {
        case TipoLinea::TCP:
        case TipoLinea::PAD: r = "0010E012" + zona + Ora; break;
        case TipoLinea::DIR: r = "P01010.0E012" + zona + Ora; break;
        case TipoLinea::TLV: r = "E01000E012" + zona; break;
        case TipoLinea::TTV: r = "E00100E012" + zona + "101502032024"; break;
        default:
            linea = 2;
            k = 5;
            r = "P05030.0E012" + zona + Ora;
            break;
        }
        size_t righe = 0;
        d.Decodifica(linea, r);
        const QList<QByteArray> s = Uscite(b, linea, righe);
        const QByteArray attesa = "N12" + CifreFisse(k, 3) + CifreFisse(z, 5) + "00" + Ora + "1";
        VERIFICA(s == QList<QByteArray>{attesa}, r + " gave " + QByteArrayList(s).join(' '));
        for (const RigaEvento& x : b.archivio.righe) VERIFICA(x.TipoEvento == 12 && x.NumZona == z, r);
    }
}

void Opzioni(Banco& b, uint8_t opzioni) {
    b.codici.ModoGraffe = (opzioni & 1) ? int16_t(-1) : int16_t(0);
    b.servizioLinee.pad = opzioni & 2;
    if (opzioni & 4) b.postazione.SogliaEventi = 5;
    if (opzioni & 8) b.cfg.Parametri[4] = 2;
    if (opzioni & 16) b.cfg.Parametri[10] = 3;
    if (opzioni & 32) b.P(1).Tipo = 4;
    if (opzioni & 64) b.P(5).Tipo = 2;
    if (opzioni & 128) {
        // Auxiliary inputs on; input 2 answers remote-control output 2, input 1 follows the panel.
        b.P(1).IngressiAusiliari = -1;
        for (Ausiliario& a : b.P(1).Ausiliario) a.Risposta = 0;
        b.P(1).Ausiliario[2] = {-1, 2, 0, 0};
        b.P(1).Ausiliario[1].SegueCentrale = -1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    Banco& b = B();
    b.azzera();
    fuzz::Ingresso in(dati, n);
    const uint8_t tipo = in.byte();
    b.linee.linee[0].tipo = Tipi[(tipo & 0x7F) % std::size(Tipi)];
    DecodificaEventi d{{b.chiavi, b.stati, b.liste, b.linee, b.flag, b.registro, b.cfg, b.postazione, b.servizioLinee, b.codici, b.altri, b.orologio, b.altri}};
    if (tipo & 0x80) {
        // The MON line's record in place of the receiver bus, whose records are status records.
        const TipoLinea t = b.linee.linee[0].tipo;
        Costruiti(b, d, t == TipoLinea::PAL || t == TipoLinea::SCH ? TipoLinea::MON : t, in);
    } else {
        Opzioni(b, in.byte());
        Record(b, d, in);
    }
    // What the input made is freed before it ends, so that libFuzzer sees no memory kept.
    b.azzera();
    return 0;
}
