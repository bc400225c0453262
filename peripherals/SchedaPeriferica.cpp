/*
 * Prints the sheet of one panel: its data first, then its zones, then a page end.
 * StampaSchedaPeriferica opens the printer, loads the panel from the database into a local record
 * and hands that record to the two printing methods. StampaSensoriPeriferica picks the lists that
 * apply to the panel's kind and sends each zone in use to StampaSensore. Labels come from the text
 * catalogue by number, and output passes through the shared Stampa object, which must be open
 * before a line is written.
 */
#include "peripherals/SchedaPeriferica.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "peripherals/DatabasePeriferiche.h"
#include "peripherals/ModificaPeriferica.h"
#include "peripherals/NomiTipiSensore.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"

namespace korb {

namespace {

// The same number has to go to Apri, Riga and Chiudi, so that they act on one output.
constexpr int16_t Stampante = 3;

void riga(const QString& testo) { Stampa::istanza().Riga(Stampante, 0, testo, -1); }
// A label (its text and one blank) and its value, on a line of their own.
void voce(int16_t etichetta, const QString& valore) { riga(Testi::istanza().Testo(etichetta) + QLatin1Char(' ') + valore); }

// The name of a panel kind; "" for the kinds that have none on the sheet.
QString NomeTipo(int16_t tipo) {
    // Kinds 5 and 6 have slots but no name here, so their sheet shows the label with nothing after
    // it.
    switch (tipo) {
    case 0: return Testi::istanza().Testo(144);
    case 1: return Testi::istanza().Testo(143);
    case 2: return Testi::istanza().Testo(467);
    case 3: return Testi::istanza().Testo(466);
    default: return {};
    }
}

// These are the kinds to which GetNumSlot gives slots; a new modular kind has to be added in both
// places.
bool Modulare(int16_t tipo) { return tipo == 3 || tipo == 5 || tipo == 6; }

} // namespace

void SchedaPeriferica::StampaSchedaPeriferica(int16_t ServId, int16_t CodPeriferica) {
    Stampa& s = Stampa::istanza();
    int16_t pronta = 0;
    s.Apri(Stampante, pronta);
    // With no printer ready the panel is not even loaded.
    if (!pronta) return;
    Passi p(QString(), 22);
    Periferica P;
    p.passo([&] { database_.LoadPeriferica(ServId, CodPeriferica, P); });
    p.passo([&] { StampaDatiPeriferica(P); });
    p.passo([&] { StampaSensoriPeriferica(P); });
    // Character 12 is the form feed, which ends the page, so it is sent after the last zone and
    // before closing.
    p.passo([&] { riga(QString(QChar(12))); });
    p.passo([&] { s.Chiudi(Stampante); });
}

void SchedaPeriferica::StampaDatiPeriferica(const Periferica& P) {
    const Testi& t = Testi::istanza();
    const bool settori = IsCentraleASettori(P.Tipo) != 0;
    StampaTitolo(330);
    voce(331, QString::number(P.CodPeriferica));
    voce(333, P.Descrizione);
    voce(334, P.Locazione);
    // A sector panel has a user code for each sector, printed with the sectors further down.
    if (!settori) voce(335, P.CodUso);
    voce(336, NomeTipo(P.Tipo));
    if (!P.Note.isEmpty()) voce(337, P.Note);
    if (P.Telecomandi) {
        StampaTitolo(338);
        for (int i = 1; i <= NumTelecomandi; ++i) riga(QStringLiteral("%1: %2").arg(i).arg(P.Telecomando[size_t(i)].Descrizione));
    }
    if (P.IngressiAusiliari) {
        StampaTitolo(442);
        for (int i = 1; i <= NumAusiliari; ++i) {
            const Ausiliario& A = P.Ausiliario[size_t(i)];
            QString r = QStringLiteral("%1: ").arg(i);
            // The reply role comes first: an input with both Risposta and ComeZona set prints as a
            // reply. With neither set, the line holds just the input's number.
            if (A.Risposta) {
                const int n = A.NumTelecomando;
                // NumTelecomando can be 0, meaning no output. The range check then gives an empty
                // name instead of reading an unused entry.
                const QString nome = n >= 1 && n <= NumTelecomandi ? P.Telecomando[size_t(n)].Descrizione : QString();
                // The number as the classic Str gives it, with a leading blank.
                r += t.Testo(443) + QStringLiteral("  %1: %2").arg(n).arg(nome);
            } else if (A.ComeZona) {
                // Input 2 prints as zone 142.
                r += t.Testo(444) + QLatin1Char(' ') + QString::number(140 + i);
                if (A.SegueCentrale) r += t.Testo(445);
            }
            riga(r);
        }
    }
    if (settori) {
        StampaTitolo(339);
        for (int i = 1; i <= NumSettori; ++i) {
            const Settore& S = P.Settore[size_t(i)];
            // Sector 3 prints as 03.
            riga(t.Testo(340) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
            voce(333, S.Descrizione);
            voce(335, S.CodUso);
            if (!S.Note.isEmpty()) voce(341, S.Note);
            riga(QString());
        }
    }
}

void SchedaPeriferica::StampaSensoriPeriferica(const Periferica& P) {
    auto zona = [&](int n, const Sensore& S) {
        // Entries of type -1 are left out without renumbering: if zone 2 is skipped, the next one
        // still prints as 3.
        if (S.NTipo != -1) StampaSensore(P, n, S);
    };
    if (Modulare(P.Tipo)) {
        // Slots of kind 2 and 3 print nothing, as neither branch below takes them.
        for (int s = 1; s <= std::min<int>(P.NumSlot, MaxSlot); ++s) {
            const Slot& slot = P.Slot[size_t(s)];
            if (slot.Tipo == SlotLineeDirette) {
                for (int n = 1; n <= NumSensoriDiretti; ++n) zona(n, slot.SensoriDiretti[size_t(n)]);
            } else if (slot.Tipo == SlotLinee) {
                for (int l = 1; l <= NumLineeSlot; ++l)
                    for (int m = 1; m <= NumModuliLinea; ++m) {
                        const ModuloLinea& M = slot.LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
                        // The count and the real length can differ, so the smaller one is the
                        // limit: a count of 12 over 10 entries prints 10. Numbers start again at 1
                        // in each list.
                        for (int j = 1; j <= std::min(int(M.NumSensori), M.Sensori.Num()); ++j) zona(j, M.Sensori[j]);
                    }
            }
        }
        return;
    }
    if (P.NumSensori <= 0) return;
    StampaTitolo(342);
    const int massimo = MaxNumSensore(P.Tipo);
    // Zones above the highest number of the panel's kind are printed only when they stand for an
    // auxiliary input counted as a zone, such as 141 for input 1.
    for (int j = 1; j <= std::min(int(P.NumSensori), P.Sensori.Num()); ++j)
        if (j <= massimo || IsSensoreAusComeZona(j, P)) zona(j, P.Sensori[j]);
}

void SchedaPeriferica::StampaSensore(const Periferica& P, int n, const Sensore& S) {
    const Testi& t = Testi::istanza();
    Stampa& s = Stampa::istanza();
    const QString numero = t.Testo(343) + QLatin1Char(' ') + QString::number(n);
    if (IsCentraleASettori(P.Tipo)) {
        // The final 0 leaves the line open, so the sector goes on the same line from position 40;
        // the -1 of the second call ends it.
        s.Riga(Stampante, 0, numero, 0);
        s.Riga(Stampante, 40, t.Testo(344) + QLatin1Char(' ') + QString::number(S.Settore), -1);
    } else {
        riga(numero);
    }
    voce(333, S.Descrizione);
    voce(336, tipiSensore_.NomeTipoSensore(S.NTipo));
    riga(QString());
}

} // namespace korb
