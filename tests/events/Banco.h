#pragma once
// A small key table for the event engine tests: line 1 (PAL) carries panel 10 without sectors
// on station 1 (key 1) and sector panel 20 on station 2 with sectors 1..3 (keys 2, 3, 4);
// line 2 (MON) carries panel 30 of server 5 on station 1 (key 5). The clock stands at
// 10:15 of 2 March 2024, the time text the tests give the events. The event engine (the keys'
// event state, its notices and the active-event lists) comes with it, and a recorder of the
// key notices.
#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/Suoni.h"
#include "events/ListeEventi.h"
#include "events/NotificheEventi.h"
#include "events/StatiChiavi.h"
#include "events/StringaEvento.h"
#include "lines/StatiRicevitore.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/NomiTipiSensore.h"
#include "platform/Impostazioni.h"
#include "platform/Testi.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/support/Supporto.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace korb::test {

inline const QByteArray OraBanco("10:1502032024");

// The key notices as "+state/key" (a key entering a state) and "-state/key" (leaving it).
class RicezioneFinta {
public:
    explicit RicezioneFinta(NotificheEventi& n) {
        QObject::connect(&n, &NotificheEventi::chiaveCambiata, &contesto_, [this](int16_t k, CambioChiave c) {
            chiamate << QStringLiteral("%1%2/%3").arg(QChar(c.entrata ? '+' : '-')).arg(int(c.classe)).arg(k);
        });
    }
    QStringList chiamate;

private:
    QObject contesto_;
};

// The views the active-event lists ask (the map tour): neutral, or the fake a test puts in `a`.
class VisteListeInoltro : public ServiziListeEventi {
public:
    void RemZonaDaGiroMappe(int16_t k, int16_t t, int32_t z) override {
        if (a) a->RemZonaDaGiroMappe(k, t, z);
    }
    void RemPerifericaDaGiroMappe(int16_t k) override {
        if (a) a->RemPerifericaDaGiroMappe(k);
    }
    ServiziListeEventi* a = nullptr;
};

// The sensor-type names of the event texts: none, or those of the fake a test puts in `a`.
class TipiSensoreInoltro : public NomiTipiSensore {
public:
    QString NomeTipoSensore(int16_t t) const override { return a ? a->NomeTipoSensore(t) : QString(); }
    const NomiTipiSensore* a = nullptr;
};

struct Banco {
    Banco()
        : orologio(QDateTime(QDate(2024, 3, 2), QTime(10, 15))),
          db(dir.percorso(), 1, impostazioni, orologio),
          liste(linee, db, serviziListe, nullptr, orologio),
          chiavi(liste, linee, db, servizi),
          coda(orologio),
          cfg(dir.percorso()),
          suoni(cfg) {
        chiavi.Iscrivi(statiRicevitore);
        linee.aggiungiLinea(TipoLinea::PAL, 2);
        linee.aggiungiLinea(TipoLinea::MON, 1);
        chiavi.NewKey(1, 1, 0, pannello(1, 10, 0));
        const Periferica S = pannello(1, 20, 1);
        for (int16_t s = 1; s <= 3; ++s) chiavi.NewKey(1, 2, s, S);
        chiavi.NewKey(2, 1, 0, pannello(5, 30, 0));
    }
    Periferica pannello(int16_t ServId, int16_t cod, int16_t tipo) {
        Periferica P;
        clearperiferica(ServId, cod, P, impostazioni);
        P.Tipo = tipo;
        P.Descrizione = QStringLiteral("Centrale %1").arg(cod);
        return P;
    }
    Chiave& K(int k) { return *chiavi.chiave(k); }
    StatoChiave& S(int k) { return *stati.stato(k); }
    // The queued strings without their time part (the first 13 characters), emptying the queue.
    QStringList stringhe() {
        QStringList out;
        while (coda.NumVoci() > 0) {
            const QByteArray s = coda.Pesca();
            EXPECT_EQ(s.mid(13), OraBanco + '1') << s.constData();
            out << QString::fromLatin1(s.left(13));
        }
        return out;
    }

    CartellaTemporanea dir;
    Impostazioni impostazioni;
    OrologioFinto orologio;
    LineeFinte linee;
    ServiziChiaviFinti servizi;
    ServiziListeFinti serviziListe;
    DatabasePeriferiche db;
    ListePeriferiche liste;
    TabellaChiavi chiavi;
    StatiRicevitore statiRicevitore;
    StatiChiavi stati{chiavi, statiRicevitore};
    CodaEventi coda;
    Configurazione cfg;
    Suoni suoni;
    NomiEventi nomi;
    NotificheEventi notifiche;
    RicezioneFinta ricezione{notifiche};
    VisteListeInoltro visteListe;
    TipiSensoreInoltro tipiSensore;
    ListeEventi eventi{chiavi, liste, nomi, suoni, Testi::istanza(), tipiSensore, visteListe, notifiche};
};

} // namespace korb::test
