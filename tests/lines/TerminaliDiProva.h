#pragma once
// A server's terminal line in memory: the line service of tests/lines with its recording link
// stand-in, a Links.mdb in its configuration folder (so that the writers of the assignments
// and filters really write), the panel lists with panels put straight into the total list, the
// terminals' panel lists over them, and the rights of a site with or without operators.
#include "lines/ListeTerminali.h"
#include "lines/AdattatoriPeriferiche.h"
#include "lines/SchemaLinks.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ListePeriferiche.h"
#include "tests/lines/LineeDiProva.h"
#include "tests/peripherals/LineeFinte.h"
#include "tests/support/DatiProva.h"
#include "tests/support/Neutri.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace korb::test {

class DirittiRete : public DirittiNeutri {
public:
    bool operatori = false;
    bool OperatoriDefiniti() const override { return operatori; }
};

class TerminaliDiProva {
public:
    TerminaliDiProva()
        : vista(t.cfg), database(dati.percorso(), 1, t.impostazioni, orologio),
          liste(vista, database, serviziListe, nullptr, orologio), terminali({t.cfg, t.comm, t.link, liste}) {
        EXPECT_TRUE(creaDatabase(t.cartella.percorso(SchemaLinks::NomeFile), SchemaLinks::schema(), Durata::CartellaConfigurazione).ok());
        t.cfg.WKS.IdHi = 1;
        t.cfg.WKS.IdLo = 0;
        t.cfg.WKS.tipoWKS = 1;
    }

    // Panel (ServId, CodPeriferica) in the total list; its index there.
    int16_t pannello(int16_t servId, int16_t cod, const QString& descrizione = {}, const QString& timbro = QStringLiteral("14:0519122026")) {
        Periferica P;
        P.ServId = servId;
        P.CodPeriferica = cod;
        P.Descrizione = descrizione.isEmpty() ? QStringLiteral("Pannello %1").arg(cod) : descrizione;
        P.UltimaModifica = timbro;
        return int16_t(liste.ListaTotalePeriferiche.aggiungi(P));
    }
    // A terminal line of this server with the stations of workstations `numeri` (local unless
    // `remoti` names them), each with its Schedini row.
    int lineaTER(std::initializer_list<int16_t> numeri, std::initializer_list<int16_t> remoti = {}) {
        const int l = t.linea(TipoLinea::TER);
        for (int16_t n : numeri) {
            Schedino& S = t.stazione(l, int16_t(100 + n));
            S.IdHi = 1;
            S.IdLo = n;
            S.Descrizione = QStringLiteral("Terminale %1").arg(n);
            for (int16_t r : remoti) S.Remoto = r == n ? int16_t(-1) : S.Remoto;
            Database db;
            EXPECT_TRUE(db.apri(t.cfg.PercorsoFile(), Durata::CartellaConfigurazione).ok());
            EXPECT_TRUE(db.esegui(QStringLiteral("INSERT INTO Schedini (IdSeriale, IdScheda, Descrizione) VALUES (?, ?, ?)"),
                                  {int(S.IdSeriale), int(S.IdScheda), S.Descrizione})
                            .ok());
        }
        return l;
    }
    // Assigns the panels at these total-list indexes to the station.
    void assegna(int l, int s, std::initializer_list<int16_t> indici) {
        Schedino& S = t.cfg.Seriali[l].schedini[s];
        for (int16_t i : indici) {
            const Periferica& P = liste.ListaTotalePeriferiche[i];
            S.listaPerTerminale.ridimensiona(S.numPerTerminale + 1);
            S.listaPerTerminale[++S.numPerTerminale] = {P.CodPeriferica, P.ServId, i};
        }
    }
    Schedino& S(int l, int s) { return t.cfg.Seriali[l].schedini[s]; }
    // The rows of `terminals`, "ServId|codperiferica|idscheda" each, in order.
    QStringList righeTerminals() {
        QStringList r;
        InterrogaFile(t.cfg.PercorsoFile(), QStringLiteral("SELECT ServId, codperiferica, idscheda FROM terminals ORDER BY rowid"),
                      [&](QSqlQuery& q) {
                          while (q.next()) r << QStringLiteral("%1|%2|%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
                      });
        return r;
    }
    // What the link was asked since the last call.
    QStringList chiamate() {
        QStringList c = t.link.chiamate;
        t.link.chiamate.clear();
        return c;
    }

    LineeDiProva t;
    CartellaTemporanea dati;
    OrologioFinto orologio;
    VistaLineeConfigurazione vista;
    DatabasePeriferiche database;
    ServiziListeFinti serviziListe;
    ListePeriferiche liste;
    ListeTerminali terminali;
    DirittiRete diritti;
};

} // namespace korb::test
