/*
 * Builds the rows of the panel listing from the total list, prints them, and serves them to a view
 * as a two-column table model. LoadElencoPeriferiche makes the finished texts and their order
 * once; the model and the printout then use the rows as they stand. A later change in the total
 * list therefore shows only after another Carica.
 */
#include "peripherals/ElencoPeriferiche.h"

#include "base/RegErrore.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"

#include <algorithm>

namespace korb {

namespace {

constexpr int16_t Stampante = 3;

// Zero padding makes text order agree with number order while the numbers fit their widths: "
// 01-012" sorts before " 01-100", and server 1 before server 2.
QString TestoCodice(const Periferica& P, bool standAlone) {
    const QString numero = QStringLiteral("%1").arg(P.CodPeriferica, 3, 10, QLatin1Char('0'));
    if (standAlone) return QLatin1Char(' ') + numero;
    return QStringLiteral(" %1-%2").arg(P.ServId, 2, 10, QLatin1Char('0')).arg(numero);
}

} // namespace

std::vector<RigaElenco> LoadElencoPeriferiche(const TabellaUno<Periferica>& lista, bool standAlone, bool alfabetico) {
    Passi p(QStringLiteral("errore LoadElencoPeriferiche"));
    std::vector<RigaElenco> righe;
    p.passo([&] {
        righe.reserve(size_t(lista.Num()));
        for (const Periferica& P : lista) {
            // Both numbers must be zero; an entry with just one of them zero is still listed.
            if (P.ServId == 0 && P.CodPeriferica == 0) continue;   // blanked by a deletion
            // The leading blank is the same in each row, so it does not affect either sort.
            righe.push_back({TestoCodice(P, standAlone), QLatin1Char(' ') + P.Descrizione + QLatin1Char(' '), P.ServId,
                             P.CodPeriferica});
        }
        // Each row goes before the first row that compares greater: a stable sort.
        if (alfabetico)
            std::stable_sort(righe.begin(), righe.end(),
                             [](const RigaElenco& a, const RigaElenco& b) { return a.descrizione < b.descrizione; });
        else
            std::stable_sort(righe.begin(), righe.end(), [](const RigaElenco& a, const RigaElenco& b) { return a.codice < b.codice; });
    });
    return righe;
}

void StampaElencoPeriferiche(const std::vector<RigaElenco>& righe, bool standAlone) {
    Stampa& s = Stampa::istanza();
    const Testi& t = Testi::istanza();
    int16_t pronta = 0;
    s.Apri(Stampante, pronta);
    // Leaving here also skips Chiudi, which is called only for a printer that was opened.
    if (!pronta) return;
    Passi p(QString(), 22);
    // The code of a multi-server station is " 01-012": the second columns start past it.
    const int16_t scarto = standAlone ? 0 : 3;
    p.passo([&] {
        s.Riga(Stampante, 0, QLatin1Char(' ') + t.Testo(382), 0);
        // The heading starts at column 7 and the descriptions at 6 because a description begins
        // with a blank, so the letters line up; with a server in the code they become 10 and 9.
        s.Riga(Stampante, int16_t(7 + scarto), t.Testo(333), -1);
    });
    p.passo([&] { s.Riga(Stampante, 0, QStringLiteral(" "), -1); });
    for (const RigaElenco& r : righe)
        p.passo([&] {
            s.Riga(Stampante, 0, r.codice, 0);
            s.Riga(Stampante, int16_t(6 + scarto), r.descrizione, -1);
        });
    p.passo([&] { s.Chiudi(Stampante); });
}

// The reset brackets the replacement because attached views must drop their indexes. Pointers
// obtained from riga() before this call are no longer valid after it.
void ElencoPeriferiche::Carica(const TabellaUno<Periferica>& lista, bool standAlone, bool alfabetico) {
    beginResetModel();
    righe_ = LoadElencoPeriferiche(lista, standAlone, alfabetico);
    endResetModel();
}

void ElencoPeriferiche::ImpostaIntestazioni(const QString& codice, const QString& descrizione) {
    intestazioni_[0] = codice;
    intestazioni_[1] = descrizione;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

// A valid parent is a cell, and cells have no children: the table is flat.
int ElencoPeriferiche::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(righe_.size()); }

int ElencoPeriferiche::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ElencoPeriferiche::data(const QModelIndex& indice, int ruolo) const {
    // riga() checks the range, so an index beyond the present rows gives an empty value instead of
    // a read past the vector.
    const RigaElenco* r = indice.isValid() ? riga(indice.row()) : nullptr;
    if (!r || ruolo != Qt::DisplayRole) return {};
    return indice.column() == ColonnaCodice ? r->codice : r->descrizione;
}

QVariant ElencoPeriferiche::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    // The section is checked before it indexes the array of two headings.
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole || sezione < 0 || sezione > 1) return {};
    return intestazioni_[sezione];
}

} // namespace korb
