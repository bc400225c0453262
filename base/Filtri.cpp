/*
 * Moves the event filter table between memory and the settings row through one list of columns,
 * CampiFiltri. Load, save and copy all walk that list, whose entries pair a column name with its
 * array, so an array missing from it would be neither stored nor copied. DefaultFiltri names the
 * arrays itself and has to be kept in step by hand. LoadFiltri applies it first, which is why a
 * failed open still leaves a filled table.
 */
#include "base/Filtri.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "platform/Numeri.h"
#include "platform/Recordset.h"

#include <QString>
#include <cstdlib>

namespace korb {

namespace {

using Voci = TabellaFiltri::Voci;
constexpr int N = TabellaFiltri::NumTipi;

struct Campo {
    const char* nome;
    Voci TabellaFiltri::*voci;
    bool cifra;   // view and sound: character 48 + value; the others are "1"/"0" flags
};

constexpr Campo CampiFiltri[] = {
    {"AttivaEv", &TabellaFiltri::AttivaEv, true},  {"BeepEv", &TabellaFiltri::BeepEv, false},
    {"MessEv", &TabellaFiltri::MessEv, false},     {"StampaEv", &TabellaFiltri::StampaEv, false},
    {"SuonoEv", &TabellaFiltri::SuonoEv, true},    {"RipetiSuono", &TabellaFiltri::RipetiSuono, false},
};

// Only a character that reads as 1 sets a flag; "0" and "2" both clear it.
bool Flag(QChar c) { return Val(QString(c)) == 1; }

} // namespace

void DefaultFiltri(TabellaFiltri& t) {
    for (int i = 1; i <= N; ++i) {
        t.AttivaEv[i] = 0;
        t.BeepEv[i] = -1;
        t.MessEv[i] = -1;
        t.StampaEv[i] = -1;
        t.SuonoEv[i] = 0;
        t.RipetiSuono[i] = -1;
    }
}

Esito LoadFiltri(TabellaFiltri& t, const Configurazione& cfg) {
    Passi p(QStringLiteral("error LoadFiltri"));
    DefaultFiltri(t);
    Database db;
    Recordset rs;
    p.passo([&] { return cfg.ApriCfg(db); });
    if (db.aperto()) p.passo([&] {
        return rs.apriSnapshot(db, QStringLiteral("SELECT AttivaEv, BeepEv, MessEv, StampaEv, SuonoEv, RipetiSuono "
                                                  "FROM config ORDER BY rowid LIMIT 1"));
    });
    if (rs.aperto() && !rs.Eof()) {
        for (const Campo& c : CampiFiltri) {
            // Cut or padded to exactly 55 characters, so s[i - 1] is always in range. The padding
            // equals the defaults: a flag string "10" gives -1, 0 and then -1 for types 3 to 55.
            const QString s = rs.testo(QString::fromLatin1(c.nome)).leftJustified(N, QLatin1Char(c.cifra ? '0' : '1'), true);
            Voci& v = t.*c.voci;
            for (int i = 1; i <= N; ++i) {
                const QChar ch = s[i - 1];
                if (c.voci == &TabellaFiltri::AttivaEv) {
                    v[i] = int16_t(Val(QString(ch)));
                } else if (c.voci == &TabellaFiltri::SuonoEv) {
                    // A slot the sound table does not have is refused: the type keeps the plain beep.
                    const int slot = std::abs(int(ch.unicode()) - 48);
                    // Character ":" has code 58 and gives slot 10; "E", code 69, gives 21 and is
                    // refused, so v[i] stays at the 0 set by DefaultFiltri while the loop goes on.
                    if (slot <= TabellaFiltri::MaxSuono) v[i] = int16_t(slot);
                    else p.errore(Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("sound slot %1").arg(slot)));
                } else {
                    v[i] = Flag(ch) ? -1 : 0;
                }
            }
        }
    }
    return p.ultimo();
}

Esito SetFiltri(const TabellaFiltri& t, const Configurazione& cfg) {
    Passi p(QStringLiteral("error SetFiltri"));
    const auto testo = [&](const Campo& c) {
        const Voci& v = t.*c.voci;
        // Views stop at 9 so that each stays a decimal digit, which LoadFiltri reads back with
        // Val; sounds go on to 20, written as "D", and are read back by code.
        const int massimo = c.voci == &TabellaFiltri::SuonoEv ? TabellaFiltri::MaxSuono : 9;
        QString s;
        s.reserve(N);
        for (int i = 1; i <= N; ++i) {
            if (c.cifra) s += (v[i] >= 0 && v[i] <= massimo) ? QChar(char16_t(48 + v[i])) : QLatin1Char('0');
            else s += v[i] != 0 ? QLatin1Char('1') : QLatin1Char('0');
        }
        return s;
    };
    Database db;
    Recordset rs;
    if (!p.passo([&] { return cfg.ApriCfg(db); })) return p.ultimo();
    if (!p.passo([&] { return rs.apriDynaset(db, Configurazione::TabellaConfig); })) return p.ultimo();
    // An empty table gets a new row, otherwise the first one is edited; either way UpdateRecordset
    // at the end does the storing.
    p.passo([&]() -> Esito {
        if (rs.Eof()) {
            if (Esito e = rs.AddNew(); !e.ok()) return e;
            // A new row's history schedule is its own from the start, never copied from Options.
            return rs.imposta(QStringLiteral("OpzioniStorico"), QString());
        }
        rs.MoveFirst();
        return rs.Edit();
    });
    // Neither AddNew nor Edit took hold, so there is no row to write the strings into.
    if (!rs.inModifica()) return p.ultimo();
    for (const Campo& c : CampiFiltri) p.passo([&] { return rs.imposta(QString::fromLatin1(c.nome), testo(c)); });
    // A record missing one of its strings is not stored.
    if (!p.fallito() && !UpdateRecordset(rs))
        p.errore(Esito::errore(codici::RecordBloccato, QStringLiteral("event filters not stored")));
    return p.ultimo();
}

void CopiaFiltri(const TabellaFiltri& s, TabellaFiltri& d) {
    for (const Campo& c : CampiFiltri)
        for (int i = 1; i <= N; ++i) (d.*c.voci)[i] = (s.*c.voci)[i];
}

} // namespace korb
