/*
 * Resets, copies and enlarges the in-memory record of a panel, and converts its auxiliary inputs
 * to and from a short text. Clearing and copying go down the same tree, from the panel to its
 * slots, their lines and the device lists, with ClearSlot and CopySlot doing the slot level. Lists
 * carry a separate count, and clearing resets that count while the entries stay. Work on a whole
 * panel is split into steps run through a Passi object, which carries the routine's error text.
 */
#include "peripherals/Periferica.h"

#include "base/RegErrore.h"
#include "base/Routine.h"
#include "platform/Impostazioni.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

QString testo(int n) { return Testi::istanza().Testo(int16_t(n)); }

// Any nonzero value becomes "1", so the usual -1 and a 1 stored in a database give the same text.
QString flag(int16_t v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

// Number of zone names a line holds: its MaxZona, within the zone numbers a line can have.
int numeroNomiZone(const LineaSlot& L) { return int(std::clamp<int64_t>(Val(L.MaxZona), 0, MaxZonaLinea)); }

void copiaLista(const TabellaUno<Sensore>& sorgente, int n, TabellaUno<Sensore>& destinazione) {
    // The list is resized without being emptied first, because entries that remain keep their
    // walk-test marks, which copysensore does not overwrite.
    destinazione.ridimensiona(n);
    for (int k = 1; k <= n; ++k) {
        if (sorgente.valido(k)) {
            copysensore(sorgente[k], destinazione[k]);
        } else {   // a source list shorter than its count: the missing entries are free
            Sensore vuoto;
            clearsensore(int16_t(k), vuoto);
            copysensore(vuoto, destinazione[k]);
        }
    }
}

} // namespace

int16_t GetNumSlot(int16_t Tipo) {
    switch (Tipo) {
    case 3: return 7;
    case 5: return 3;
    case 6: return 1;
    default: return 0;
    }
}

int16_t IsCentraleASettori(int16_t Tipo) { return (Tipo == 1 || Tipo == 2) ? -1 : 0; }

void ClearSlot(int16_t n, Slot& S) {
    S.Descrizione = testo(486) + QLatin1Char(' ') + QString::number(n);
    // Slot 1 gets "iaa" and slot 7 gets "iag".
    S.CodEprom = QStringLiteral("ia") + QChar(char16_t(u'a' + n - 1));
    S.Attivo = -1;
    S.Tipo = SlotLineeDirette;
    for (int l = 1; l <= NumLineeSlot; ++l) {
        LineaSlot& L = S.LineaSlot[size_t(l)];
        L.Attiva = -1;
        L.TestoRiservato.clear();
        L.Descrizione.clear();
        // The entries of NomiZone stay, but a MaxZona of "0" makes CopySlot copy none of them.
        L.MaxZona = QStringLiteral("0");
        for (int m = 1; m <= NumModuliLinea; ++m) L.ModuloLinea[size_t(m)].NumSensori = 0;
    }
    S.NumLineeDirette = NumSensoriDiretti;
    for (int k = 1; k <= NumSensoriDiretti; ++k) clearsensore(int16_t(k), S.SensoriDiretti[size_t(k)]);
    S.Canale[1].clear();
    S.Canale[2].clear();
}

void clearperiferica(int16_t ServId, int16_t CodPeriferica, Periferica& P, const Impostazioni& impostazioni) {
    Passi p(QStringLiteral("error clearperiferica"));
    // Read once and used for the panel and for its sectors, so they all start with the same code.
    const QString codUso = impostazioni.CodUsoPredefinito();
    p.passo([&] {
        P.CodPeriferica = CodPeriferica;
        P.ServId = ServId;
        P.Descrizione = testo(90) + QLatin1Char(' ') + QString::number(ServId) + QLatin1Char('-') + QString::number(CodPeriferica);
        P.Breve.clear();
        P.Locazione.clear();
        P.Tipo = 0;
        P.CodUso = codUso;
        P.IdxSchedino = 0;
        P.IdxSeriale = 0;
        P.Note.clear();
        P.MappaTop = 100;
        P.MappaLeft = 100;
        P.UltimaModifica = QStringLiteral("00:0000000000");
        P.AbilitaReleCentrale1 = 0;
        P.AbilitaReleCentrale2 = 0;
        P.Telecomandi = 0;
    });
    p.passo([&] {
        for (int n = 1; n <= NumTelecomandi; ++n) cleartelecom(P.Telecomando[size_t(n)], int16_t(n));
    });
    p.passo([&] {
        for (int s = 0; s <= NumSettori; ++s) {
            korb::Settore& S = P.Settore[size_t(s)];
            S.Descrizione = testo(132) + QLatin1Char(' ') + QString::number(s);
            S.CodUso = codUso;
            S.Attivo = 0;
            S.Note.clear();
            S.MappaTop = 100;
            S.MappaLeft = 100;
        }
        // Sector 0 stands for the panel itself, so it is the one sector left active after a reset.
        P.Settore[0].Attivo = -1;
    });
    p.passo([&] {
        P.IngressiAusiliari = 0;
        // Each input starts as the reply of the output with its own number: input 3 reports output
        // 3, and is neither a zone nor tied to the panel.
        for (int n = 1; n <= NumAusiliari; ++n) P.Ausiliario[size_t(n)] = korb::Ausiliario{-1, int16_t(n), 0, 0};
    });
    p.passo([&] {
        P.NumSlot = 0;
        // Slots are reset even though NumSlot is 0, so a later change of kind that raises NumSlot
        // finds default slots.
        for (int s = 0; s <= MaxSlot; ++s) ClearSlot(int16_t(s), P.Slot[size_t(s)]);
    });
    P.NumSensori = 0;
}

void CopySlot(const Slot& sorgente, Slot& destinazione) {
    destinazione.Descrizione = sorgente.Descrizione;
    destinazione.CodEprom = sorgente.CodEprom;
    destinazione.Attivo = sorgente.Attivo;
    destinazione.Tipo = sorgente.Tipo;
    destinazione.NumLineeDirette = sorgente.NumLineeDirette;
    for (int l = 1; l <= NumLineeSlot; ++l) {
        const LineaSlot& s = sorgente.LineaSlot[size_t(l)];
        LineaSlot& d = destinazione.LineaSlot[size_t(l)];
        d.Attiva = s.Attiva;
        d.TestoRiservato = s.TestoRiservato;
        d.Descrizione = s.Descrizione;
        d.MaxZona = s.MaxZona;
        // The count comes from the text in MaxZona and is held within 0..99: "12" gives 12 names,
        // "120" gives 99.
        const int nomi = numeroNomiZone(s);
        d.NomiZone.svuota();
        d.NomiZone.ridimensiona(nomi);
        // The name list may be shorter than MaxZona says. With MaxZona "5" and three names,
        // entries 4 and 5 become empty strings.
        for (int z = 1; z <= nomi; ++z) d.NomiZone[z] = s.NomiZone.valido(z) ? s.NomiZone[z] : QString();
        for (int m = 1; m <= NumModuliLinea; ++m) {
            const ModuloLinea& ms = s.ModuloLinea[size_t(m)];
            ModuloLinea& md = d.ModuloLinea[size_t(m)];
            // A negative count is copied as 0, since the list cannot be resized to less than
            // nothing.
            const int n = std::max<int>(ms.NumSensori, 0);
            md.NumSensori = int16_t(n);
            copiaLista(ms.Sensori, n, md.Sensori);
        }
    }
    destinazione.Canale[1] = sorgente.Canale[1];
    destinazione.Canale[2] = sorgente.Canale[2];
    // The eight direct lines are copied whatever the slot's kind or NumLineeDirette, so a later
    // change of kind finds the same data in both records.
    for (int k = 1; k <= NumSensoriDiretti; ++k)
        copysensore(sorgente.SensoriDiretti[size_t(k)], destinazione.SensoriDiretti[size_t(k)]);
}

void CopyPeriferica(const Periferica& sorgente, Periferica& destinazione) {
    Passi p(QStringLiteral("errore CopyPeriferica"));
    const Periferica& S = sorgente;
    Periferica& D = destinazione;
    // Copying a record onto itself must stop here: CopySlot empties the destination's zone names
    // before reading the source's, so the names would be lost.
    if (&S == &D) return;
    p.passo([&] {
        D.CodPeriferica = S.CodPeriferica;
        D.ServId = S.ServId;
        D.Descrizione = S.Descrizione;
        D.Breve = S.Breve;
        D.Locazione = S.Locazione;
        D.Tipo = S.Tipo;
        D.CodUso = S.CodUso;
        D.IdxSchedino = S.IdxSchedino;
        D.IdxSeriale = S.IdxSeriale;
        D.Note = S.Note;
        D.UltimaModifica = S.UltimaModifica;
        D.MappaTop = S.MappaTop;
        D.MappaLeft = S.MappaLeft;
        D.AbilitaReleCentrale1 = S.AbilitaReleCentrale1;
        D.AbilitaReleCentrale2 = S.AbilitaReleCentrale2;
        D.Telecomandi = S.Telecomandi;
    });
    p.passo([&] {
        for (int n = 1; n <= NumTelecomandi; ++n) copytelecom(D.Telecomando[size_t(n)], S.Telecomando[size_t(n)]);
    });
    p.passo([&] {
        // Sector 0 of the source is not read. Building it from the panel's own fields keeps the
        // two in step after the panel has been renamed or moved. A kind 1 panel gives Attivo 0, a
        // kind 3 panel gives -1.
        korb::Settore& zero = D.Settore[0];
        zero.Descrizione = S.Descrizione;
        zero.CodUso = S.CodUso;
        zero.Attivo = IsCentraleASettori(S.Tipo) ? 0 : -1;
        zero.Note = S.Note;
        zero.MappaTop = S.MappaTop;
        zero.MappaLeft = S.MappaLeft;
        // A sector holds plain values and no lists, so assignment copies it whole.
        for (int s = 1; s <= NumSettori; ++s) D.Settore[size_t(s)] = S.Settore[size_t(s)];
    });
    p.passo([&] {
        D.IngressiAusiliari = S.IngressiAusiliari;
        for (int n = 1; n <= NumAusiliari; ++n) D.Ausiliario[size_t(n)] = S.Ausiliario[size_t(n)];
    });
    p.passo([&] {
        D.NumSlot = S.NumSlot;
        for (int s = 0; s <= MaxSlot; ++s) CopySlot(S.Slot[size_t(s)], D.Slot[size_t(s)]);
    });
    p.passo([&] {
        D.NumSensori = S.NumSensori;
        if (S.NumSensori > 0) copiaLista(S.Sensori, S.NumSensori, D.Sensori);
    });
}

void NewSensore(int n, Periferica& P) {
    Passi p(QStringLiteral("error NewSensore"));
    // NumSensori is a 16-bit integer, so a request for 40000 is cut to 32767 instead of wrapping
    // to a negative count.
    p.passo([&] { CresciSensori(P.Sensori, P.NumSensori, std::min(n, int(INT16_MAX))); });
}

void NewSensoreAna(int n, Periferica& P, int s, int l, int m) {
    Passi p(QStringLiteral("error NewSensoreAna"));
    // Checked before the indexing below, because operator[] of std::array does not check its
    // range.
    if (s < 1 || s > MaxSlot || l < 1 || l > NumLineeSlot || m < 1 || m > NumModuliLinea) {
        p.errore(9);   // subscript out of range
        return;
    }
    ModuloLinea& M = P.Slot[size_t(s)].LineaSlot[size_t(l)].ModuloLinea[size_t(m)];
    // A request for 215 asks for 15 entries, as the hundreds are not part of the device number.
    p.passo([&] { CresciSensori(M.Sensori, M.NumSensori, n % 100); });
}

QString CodificaAusiliare(const Periferica& P, int n) {
    if (n < 1 || n > NumAusiliari) {
        RegErrore(0, 0, 9, QStringLiteral("error CodificaAusiliare"));
        // Even a refused input number gives five characters, so the text keeps the shape
        // DecodificaAusiliare reads by position.
        return QStringLiteral("00000");
    }
    const korb::Ausiliario& A = P.Ausiliario[size_t(n)];
    QString numero = QString::number(A.NumTelecomando);
    if (A.NumTelecomando < 0 || A.NumTelecomando > 9) {   // one digit, or the text loses its shape
        RegErrore(0, 0, 6, QStringLiteral("error CodificaAusiliare"));
        numero = QStringLiteral("0");
    }
    // A freshly cleared input 3 gives "13000": reply on, output 3, then three flags off. The order
    // must match the positions in DecodificaAusiliare.
    return flag(A.Risposta) + numero + flag(A.ComeZona) + flag(A.SegueCentrale) + flag(P.IngressiAusiliari);
}

void DecodificaAusiliare(const QString& testo, Periferica& P, int n) {
    if (n < 1 || n > NumAusiliari) return;
    auto carattere = [&](int i) { return testo.mid(i - 1, 1); };
    // Positions count from 1. Any character but "1" reads as 0, and so does a position past the
    // end of a short text, where mid returns an empty string.
    auto uno = [&](int i) -> int16_t { return carattere(i) == QLatin1String("1") ? -1 : 0; };
    korb::Ausiliario& A = P.Ausiliario[size_t(n)];
    A.Risposta = uno(1);
    A.NumTelecomando = int16_t(Val(carattere(2)));
    A.ComeZona = uno(3);
    A.SegueCentrale = uno(4);
    // The panel-wide flag is repeated in the text of every input. Taking it from input 1 alone
    // keeps the later texts from overwriting it.
    if (n == 1) P.IngressiAusiliari = uno(5);
}

} // namespace korb
