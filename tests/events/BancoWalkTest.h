#pragma once
// The walk test and the zone disabling over the keys of Banco, with the real filter, flags,
// events writer and command queue: panel 10 (key 1) has zones 1, 2, 4, 5 ("Zona 3" is a free
// entry); sector panel 20 has zones 1..4 in sector 1 (key 2) and 5, 6 in sector 2 (key 3).
// The command queue sends through a recording sender; the window stack is the real one,
// with the main window at its bottom; the events rows, the beeps and the toolbar pictures are
// recorded.
#include "base/RigaEvento.h"
#include "base/StatoPostazione.h"
#include "events/ClassiEventi.h"
#include "events/DisabilitazioneZone.h"
#include "events/FiltroListe.h"
#include "events/FlagChiavi.h"
#include "events/ModelloDisabilita.h"
#include "events/ModelloWalkTest.h"
#include "events/RegistroEventi.h"
#include "events/WalkTest.h"
#include "tests/events/Banco.h"
#include "tests/events/BancoComandi.h"

#include <QStringList>

namespace korb::test {

// The rows of the events writer, as "key-panel type zone".
class RigheRegistrate : public ScrittoreEventi {
public:
    bool RegistraRiga(const RigaEvento& r) override {
        righe << QStringLiteral("%1 %2 %3").arg(r.CodPeriferica).arg(r.TipoEvento).arg(r.NumZona);
        return true;
    }
    QStringList righe;
};

// The key table of Banco as the command queue sees it.
class ChiaviDelBanco : public ServiziRicevitore {
public:
    ChiaviDelBanco(const TabellaChiavi& t, const ListePeriferiche& l) : t_(t), l_(l) {}
    int16_t NumChiavi() const override { return t_.NumChiavi(); }
    const Chiave* chiave(int16_t k) const override { return t_.lista().valido(k) ? &t_.lista()[k] : nullptr; }
    int16_t GetKeyPAD(int16_t, int16_t, int16_t) const override { return -1; }
    const Periferica* PerifericaChiave(int16_t k) const override {
        const Chiave* C = chiave(k);
        return C && l_.ListaPerOnLine.valido(C->IdxPerOnLine) ? &l_.ListaPerOnLine[C->IdxPerOnLine] : nullptr;
    }
    int16_t IdSchedaChiave(int16_t) const override { return 1; }
    QByteArray GetCodUsoKey(int16_t) const override { return QByteArray(4, '\0'); }

private:
    const TabellaChiavi& t_;
    const ListePeriferiche& l_;
};

class AvvisiContati : public ZoneSelezionate {
public:
    void Beep() override { ++beep; }
    int beep = 0;
};

class PulsanteRegistrato : public PulsanteWalkTest {
public:
    void ImmagineWalkTest(bool inCorso) override { immagini << inCorso; }
    QList<bool> immagini;
};

struct BancoWalkTest : Banco {
    BancoWalkTest() {
        for (int16_t k = 1; k <= chiavi.NumChiavi(); ++k) chiavi.ResetStatoKey(k);
        zone(1, {{1, "Ingresso", 1}, {2, "Corridoio", 1}, {3, "", -1}, {4, "Magazzino", 1}, {5, "Ufficio", 1}});
        zone(2, {{1, "Cassa", 1}, {2, "Caveau", 1}, {3, "Atrio", 1}, {4, "Sala", 1}, {5, "Retro", 2}, {6, "Scala", 2}});
        stati_.ridimensiona(2);
        for (int l = 1; l <= 2; ++l) InitCodaStringhe(stati_[l].codaComandi, CapacitaCodaComandi, CodaPiena::Cresce, "comandi");
        pila.registra(finestre::Principale, {{}, {}, [] { return true; }});
        pila.PushFinestra(finestre::Principale, -1);
        modello.ImpostaPulsante(&pulsante);
        walkTest.ImpostaFinestra(&modello);
        stato.NessunDialogo = true;
    }
    struct Zona {
        int16_t n;
        const char* testo;
        int16_t settore;   // -1: a free entry
    };
    Periferica& P(int k) { return liste.ListaPerOnLine[K(k).IdxPerOnLine]; }
    void zone(int k, std::initializer_list<Zona> z) {
        Periferica& p = P(k);
        p.NumSensori = int16_t(z.size());
        p.Sensori.ridimensiona(p.NumSensori);
        for (const Zona& s : z) {
            clearsensore(s.n, p.Sensori[s.n]);
            p.Sensori[s.n].Descrizione = QString::fromLatin1(s.testo);
            p.Sensori[s.n].NTipo = s.settore < 0 ? int16_t(-1) : int16_t(0);
            p.Sensori[s.n].Settore = s.settore < 0 ? int16_t(1) : s.settore;
        }
    }
    int16_t mark(int k, int z) { return P(k).Sensori[z].WalkTest; }
    // The strings queued for dispatch, without their time; the rows dispatch lists are
    // appended as dispatch would.
    QStringList dispatch() {
        QStringList out;
        while (coda.NumVoci() > 0) {
            const QByteArray s = coda.Pesca();
            out << QString::fromLatin1(s.left(13));
            const int16_t t = int16_t(s.mid(1, 2).toInt()), k = int16_t(s.mid(3, 3).toInt());
            const int32_t z = s.mid(6, 5).toInt();
            if (s.startsWith('N') && !TipoNonElencato(t)) eventi.AddEventoInLista(s.mid(13, 13), k, t, z, 0);
            if (s.startsWith('R')) {
                if (t == 0) eventi.RemEventiLinea(k);
                else if (z == 0) eventi.RemEventoDaLista(k, t);
                else eventi.RemEventoZonaDaLista(k, t, z);
            }
        }
        return out;
    }
    QStringList comandi(int l = 1) {
        QStringList r;
        CodaStringhe& c = stati_[l].codaComandi;
        while (c.NumVoci > 0) r << QString::fromLatin1(PescaDaCoda(c));
        return r;
    }
    QStringList zoneDi(int lista) {
        QStringList r;
        for (int i = 0; i < modello.WalkZone(lista).Num(); ++i) r << modello.WalkZone(lista).Testo(i);
        return r;
    }

    StatoPostazione stato;
    FlagChiavi flag{chiavi, stati, coda, notifiche, eventi};
    RigheRegistrate archivio;
    RegistroEventi registro{chiavi, liste, linee, &archivio, orologio};
    WalkTest walkTest{{chiavi, liste, stati, flag, notifiche, registro, orologio}};
    FiltroListe filtro{{eventi, coda, chiavi, stati, flag, stato, walkTest}};
    DisabilitazioneZone disabilita{{stati, flag, notifiche, filtro, registro, orologio}};

    ChiaviDelBanco chiaviLinee{chiavi, liste};
    TabellaUno<StatoSeriale> stati_;
    CodeComandi code{stati_};
    MittenteRegistrato mittente;
    AvvisiContati avvisi;
    ComandiInCoda comandiInCoda{{chiaviLinee, code, mittente, cfg, avvisi, avvisi}};
    OperatoriFinti operatori;
    PilaFinestre pila;
    PulsanteRegistrato pulsante;
    ModelloWalkTest modello{{walkTest, chiavi, comandiInCoda, operatori, pila, stato, avvisi}};
    ModelloDisabilita finestraDisabilita{{chiavi, liste, eventi, disabilita, pila, stato, avvisi}};
};

} // namespace korb::test
