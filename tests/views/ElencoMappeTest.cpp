/*
 * Tests the list of maps built from the panels on line and their keys, and the list model that
 * shows it. An in-memory source holds panels and keys; UpdateListaMappe turns it into entries,
 * merging repeats and leaving out names and sensors that cannot be used. Panels go in before the
 * rebuild, and the order in which they are added sets the key numbers that the entries carry. The
 * model follows the list only when LoadListaMappe is called.
 */
#include "views/ElencoMappe.h"

#include "tests/support/Supporto.h"

#include <gtest/gtest.h>

namespace korb {
namespace {

// Panels on line and their keys, as the key table makes them: one key per sector used by a
// sector panel, one key of subunit 0 for every other panel.
class FontiProva : public FontiMappe {
public:
    int16_t tipoWKS() const override { return ruolo; }
    const TabellaUno<Periferica>& perOnLine() const override { return pol; }
    const Chiave* chiave(int16_t k) const override { return chiavi.valido(k) ? &chiavi[k] : nullptr; }
    // First match wins. A sector panel needs a key of the same sector; for other panels the sector
    // is ignored, so sensors of sectors 1 and 2 lead to one key. The result is -1 when no key
    // fits.
    int16_t GetKeyDaServPer(int16_t s, int16_t c, int16_t u) const override {
        for (int k = 1; k <= chiavi.Num(); ++k) {
            const Chiave& K = chiavi[k];
            if (K.ServId != s || K.CodPeriferica != c) continue;
            const Periferica& P = pol[K.IdxPerOnLine];
            if (!IsCentraleASettori(P.Tipo) || K.Settore == u) return int16_t(k);
        }
        return -1;
    }

    // A panel; `zone` gives (sector, place-1 file, place-2 file) of its sensors 1..n.
    void pannello(int16_t ServId, int16_t cod, int16_t tipo, std::vector<std::tuple<int16_t, QString, QString>> zone) {
        Periferica P;
        P.ServId = ServId;
        P.CodPeriferica = cod;
        P.Tipo = tipo;
        P.Descrizione = QStringLiteral("P%1.%2").arg(ServId).arg(cod);
        for (auto& [settore, m1, m2] : zone) {
            Sensore S;
            S.NTipo = 1;
            S.Settore = settore;
            S.Mappe[1].Mappa = m1;
            S.Mappe[2].Mappa = m2;
            P.Sensori.aggiungi(S);
        }
        // The count is a field beside the table, so both must be kept in step when sensors are
        // added.
        P.NumSensori = int16_t(zone.size());
        aggiungi(P);
    }
    void aggiungi(const Periferica& P) {
        const int i = pol.aggiungi(P);
        // A plain panel keeps just sector 0. A sector panel replaces it with its distinct sectors
        // in order of first appearance: sensors in 1, 2, 1 give two keys, for 1 and 2. Without
        // sensors it gets no key.
        std::vector<int16_t> settori{0};
        if (IsCentraleASettori(P.Tipo)) {
            settori.clear();
            for (const Sensore& S : P.Sensori)
                if (std::find(settori.begin(), settori.end(), S.Settore) == settori.end()) settori.push_back(S.Settore);
        }
        for (int16_t u : settori) {
            Chiave K;
            // Links the key to its panel in pol; GetKeyDaServPer follows it to learn the panel's
            // kind.
            K.IdxPerOnLine = int16_t(i);
            K.ServId = P.ServId;
            K.CodPeriferica = P.CodPeriferica;
            K.Settore = u;
            K.Descrizione = P.Descrizione + (u ? QStringLiteral(" S%1").arg(u) : QString());
            chiavi.aggiungi(K);
        }
    }

    int16_t ruolo = 0;
    TabellaUno<Periferica> pol;
    TabellaUno<Chiave> chiavi;
};

// A modular panel: slot 1 of direct lines with files on lines 1 and 2, slot 2 of lines whose
// two modules both show file "a" on line 1 and "b" on line 2, slot 3 carrying no zones.
Periferica modulare(int16_t ServId, int16_t cod) {
    Periferica P;
    P.ServId = ServId;
    P.CodPeriferica = cod;
    P.Tipo = 3;
    P.NumSlot = 3;
    P.Descrizione = QStringLiteral("M");
    P.Slot[1].Tipo = SlotLineeDirette;
    P.Slot[1].Descrizione = QStringLiteral("s1");
    P.Slot[1].SensoriDiretti[1].Mappe[1].Mappa = QStringLiteral("d.bmp");
    P.Slot[1].SensoriDiretti[2].Mappe[3].Mappa = QStringLiteral("d.bmp");
    P.Slot[2].Tipo = SlotLinee;
    P.Slot[2].Descrizione = QStringLiteral("s2");
    for (int l = 1; l <= 2; ++l) {
        LineaSlot& L = P.Slot[2].LineaSlot[size_t(l)];
        L.Descrizione = QStringLiteral("l%1").arg(l);
        for (int m = 1; m <= 2; ++m) {
            Sensore S;
            S.NTipo = 1;
            S.Mappe[1].Mappa = l == 1 ? QStringLiteral("a.bmp") : QStringLiteral("b.bmp");
            L.ModuloLinea[size_t(m)].Sensori.aggiungi(S);
            L.ModuloLinea[size_t(m)].NumSensori = 1;
        }
    }
    P.Slot[3].Tipo = SlotCanali;
    // If the slot's kind were ignored, this file would appear as an extra entry and fail the
    // comparison.
    P.Slot[3].SensoriDiretti[1].Mappe[1].Mappa = QStringLiteral("mai.bmp");
    return P;
}

struct Atteso {
    QString Titolo;
    QString File;
    int16_t Chiave, Gruppo, SottoGruppo;
};

std::vector<Atteso> elenco(const ElencoMappe& e) {
    std::vector<Atteso> out;
    for (const VoceMappa& v : e.voci()) out.push_back({v.Titolo, v.File, v.Chiave, v.Gruppo, v.SottoGruppo});
    return out;
}

// googletest finds this through the argument's namespace; without it a failed comparison would
// print raw bytes.
void PrintTo(const Atteso& a, std::ostream* os) {
    *os << a.Titolo.toStdString() << " | " << a.File.toStdString() << " | " << a.Chiave << "," << a.Gruppo << "," << a.SottoGruppo;
}
bool operator==(const Atteso& a, const Atteso& b) {
    return a.Titolo == b.Titolo && a.File == b.File && a.Chiave == b.Chiave && a.Gruppo == b.Gruppo && a.SottoGruppo == b.SottoGruppo;
}

TEST(ElencoMappe, ListsEachMapOncePerKeyOrSlotLine) {
    const QString a = QStringLiteral("a.bmp"), b = QStringLiteral("b.bmp");
    struct Caso {
        const char* nome;
        int16_t ruolo;
        std::function<void(FontiProva&)> pannelli;
        std::vector<Atteso> attesi;
    } casi[] = {
        {"stand-alone: no server entries", 0,
         [&](FontiProva& f) { f.pannello(2, 7, 0, {{1, a, ""}}); },
         {{"P2.7 : a.bmp", a, 1, 0, 0}}},
        {"other roles: one entry per server first, ascending", 1,
         [&](FontiProva& f) {
             // Server 3 comes first and twice, so arrival order would not give the expected list.
             // Panels without sensors still give their server an entry, and the map of P1.8 has
             // key 2 because its panel was added second.
             f.pannello(3, 7, 0, {});
             f.pannello(1, 8, 0, {{1, a, ""}});
             f.pannello(3, 9, 0, {});
         },
         {{"Server 01", "Main01.bmp", 0, 0, 0}, {"Server 03", "Main03.bmp", 0, 0, 0}, {"P1.8 : a.bmp", a, 2, 0, 0}}},
        {"one file on two sensors of a key, places 1 and 2", 0,
         [&](FontiProva& f) { f.pannello(1, 7, 0, {{1, a, b}, {1, b, a}}); },
         {{"P1.7 : a.bmp", a, 1, 0, 0}, {"P1.7 : b.bmp", b, 1, 0, 0}}},
        {"sector panel: once per sector key", 0,
         [&](FontiProva& f) { f.pannello(1, 7, 1, {{1, a, ""}, {2, a, ""}, {1, a, ""}}); },
         {{"P1.7 S1 : a.bmp", a, 1, 0, 0}, {"P1.7 S2 : a.bmp", a, 2, 0, 0}}},
        {"kinds 0 and 4: once per panel whatever the sectors", 0,
         [&](FontiProva& f) {
             f.pannello(1, 7, 0, {{1, a, ""}, {2, a, ""}});
             f.pannello(1, 8, 4, {{3, a, ""}, {5, a, ""}});
         },
         {{"P1.7 : a.bmp", a, 1, 0, 0}, {"P1.8 : a.bmp", a, 2, 0, 0}}},
        {"modular: once per slot and line, direct lines as line 0", 0,
         [&](FontiProva& f) { f.aggiungi(modulare(1, 7)); },
         {{"M s1 : d.bmp", "d.bmp", 1, 1, 0}, {"M s2 l1 : a.bmp", a, 1, 2, 1}, {"M s2 l2 : b.bmp", b, 1, 2, 2}}},
        {"two servers, one panel number and file: two entries", 2,
         [&](FontiProva& f) {
             // A key lookup by panel number alone would give both panels key 1 and merge the two
             // entries.
             f.pannello(1, 7, 0, {{1, a, ""}});
             f.pannello(2, 7, 0, {{1, a, ""}});
         },
         {{"Server 01", "Main01.bmp", 0, 0, 0},
          {"Server 02", "Main02.bmp", 0, 0, 0},
          {"P1.7 : a.bmp", a, 1, 0, 0},
          {"P2.7 : a.bmp", a, 2, 0, 0}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FontiProva f;
        f.ruolo = c.ruolo;
        c.pannelli(f);
        ElencoMappe e(f);
        int avvisi = 0;
        e.AlCambio([&] { ++avvisi; });
        e.UpdateListaMappe();
        EXPECT_EQ(elenco(e), c.attesi);
        // Checked before the second rebuild, which could raise the count: listeners are told once
        // per rebuild, not once per entry.
        EXPECT_EQ(avvisi, 1);
        // A rebuild starts again from nothing.
        e.UpdateListaMappe();
        EXPECT_EQ(elenco(e), c.attesi);
    }
}

TEST(ElencoMappe, LeavesOutPathNamesAndKeylessSensorsLoggingEachNameOnce) {
    test::CatturaLog log;
    FontiProva f;
    // Either separator makes a name a path. The one with the backslash is on two sensors and met
    // in two rebuilds, four times in all, yet it may be logged only once.
    f.pannello(1, 7, 0, {{1, "..\\x.bmp", "sub/x.bmp"}, {1, "..\\x.bmp", "ok.bmp"}});
    // A sector sensor whose sector has no key.
    f.pannello(1, 8, 1, {{1, "s1.bmp", ""}});
    // Added straight to the panel after its keys were made; through pannello, sector 4 would have
    // got a key too.
    f.pol[2].Sensori.aggiungi(f.pol[2].Sensori[1]);
    f.pol[2].Sensori[2].Settore = 4;
    f.pol[2].Sensori[2].Mappe[1].Mappa = QStringLiteral("s4.bmp");
    f.pol[2].NumSensori = 2;
    ElencoMappe e(f);
    e.UpdateListaMappe();
    e.UpdateListaMappe();
    EXPECT_EQ(elenco(e), (std::vector<Atteso>{{"P1.7 : ok.bmp", "ok.bmp", 1, 0, 0}, {"P1.8 S1 : s1.bmp", "s1.bmp", 2, 0, 0}}));
    EXPECT_EQ(log.conta(QStringLiteral("error AddMappeSensore : ..\\x.bmp")), 1) << log.riassunto().toStdString();
    EXPECT_EQ(log.conta(QStringLiteral("error AddMappeSensore : sub/x.bmp")), 1) << log.riassunto().toStdString();
    // A total of 2 also shows that the sensor without a key is left out silently.
    EXPECT_EQ(log.totale(), 2) << log.riassunto().toStdString();
}

TEST(ElencoMappe, ModelShowsTitleElseFileWithTheEntryIndexAndDisablesUnavailableWindows) {
    FontiProva f;
    ElencoMappe e(f);
    e.AddVoceMappa(QStringLiteral("Server 01"), QStringLiteral("Main01.bmp"), 0, 0, 0);
    e.AddVoceMappa(QString(), QStringLiteral("senza.bmp"), 3, 0, 0);
    // The callback decides which rows are enabled: key 0, a server entry, is not, while key 3 is.
    ModelloListaMappe m(e, [](const VoceMappa& v) { return v.Chiave > 0; });
    EXPECT_EQ(m.rowCount(), 0);   // filled only on LoadListaMappe
    m.LoadListaMappe();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(0), Qt::DisplayRole).toString(), QStringLiteral("Server 01"));
    EXPECT_EQ(m.data(m.index(1), Qt::DisplayRole).toString(), QStringLiteral("senza.bmp"));
    // UserRole holds the entry's index counted from 1, so row 1 gives 2.
    EXPECT_EQ(m.data(m.index(1), Qt::UserRole).toInt(), 2);
    EXPECT_FALSE(m.flags(m.index(0)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(m.flags(m.index(1)) & Qt::ItemIsEnabled);
    e.ClearListaMappe();
    m.LoadListaMappe();
    EXPECT_EQ(m.rowCount(), 0);
}

} // namespace
} // namespace korb
