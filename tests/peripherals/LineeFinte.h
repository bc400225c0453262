#pragma once
// Lines and stations kept in memory as the key table sees them, and the seams of the key
// table and the panel lists recording what they are asked.
#include "app/Sostituti.h"
#include "lines/VistaLineeTipi.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/ListePeriferiche.h"
#include "peripherals/PerTerminale.h"
#include "tests/support/Neutri.h"

#include <QStringList>
#include <array>
#include <vector>

namespace korb::test {

struct StazioneFinta {
    int16_t CodPeriferica = 0;
    int16_t IdHi = 0;
    int16_t IdScheda = 0;
    QString IndPAD = QStringLiteral("11111111");
    // Slot 0 is for a panel taken as a whole and slots 1 to 8 for its sectors. Each holds a key
    // index, and 0 means no key.
    std::array<int16_t, 9> chiavi{};
    std::vector<PerTerminale> terminale;
};

struct LineaFinta {
    TipoLinea tipo = TipoLinea::PAL;
    int16_t Remoto = 0;
    int16_t IdHi = 0;
    std::vector<StazioneFinta> stazioni;   // station s is stazioni[s - 1]
};

class LineeFinte : public VistaLineeTipi {
public:
    int16_t ServIdProprio() const override { return servId; }
    int16_t tipoWKS() const override { return ruolo; }
    int NumSeriali() const override { return int(linee.size()); }
    TipoLinea TipoDiLinea(int l) const override { return valida(l) ? linee[size_t(l - 1)].tipo : TipoLinea::Sconosciuto; }
    int16_t RemotoLinea(int l) const override { return valida(l) ? linee[size_t(l - 1)].Remoto : 0; }
    int16_t IdHiLinea(int l) const override { return valida(l) ? linee[size_t(l - 1)].IdHi : 0; }
    int NumSchedini(int l) const override { return valida(l) ? int(linee[size_t(l - 1)].stazioni.size()) : 0; }
    int16_t CodPerifericaSchedino(int l, int s) const override { return esisteSchedino(l, s) ? st(l, s).CodPeriferica : 0; }
    int16_t IdHiSchedino(int l, int s) const override { return esisteSchedino(l, s) ? st(l, s).IdHi : 0; }
    int16_t IdSchedaSchedino(int l, int s) const override { return esisteSchedino(l, s) ? st(l, s).IdScheda : 0; }
    QString IndPADSchedino(int l, int s) const override { return esisteSchedino(l, s) ? st(l, s).IndPAD : QString(); }
    int16_t ChiaveSchedino(int l, int s, int u) const override {
        // A subunit outside 0 to 8 reads as 0, just like an empty slot, and the setter below drops
        // such a write without a message.
        return esisteSchedino(l, s) && u >= 0 && u <= 8 ? st(l, s).chiavi[size_t(u)] : 0;
    }
    void ImpostaChiaveSchedino(int l, int s, int u, int16_t k) override {
        if (esisteSchedino(l, s) && u >= 0 && u <= 8) st(l, s).chiavi[size_t(u)] = k;
    }
    void StaccaSchedino(int l, int s) override {
        if (!esisteSchedino(l, s)) return;
        // Only the binding is marked with -1. The key slots and the board code stay as they were,
        // so whoever detaches a station has to clear its slots separately.
        st(l, s).CodPeriferica = -1;
        st(l, s).IdHi = -1;
    }
    void TogliDaTerminale(int l, int s, int16_t ServId, int16_t Cod) override {
        if (!esisteSchedino(l, s)) return;
        for (PerTerminale& e : st(l, s).terminale)
            if (e.CodPeriferica == Cod && e.ServId == ServId) {
                // The entry is blanked in place and the search stops, so the list keeps its length
                // and a second entry for the same panel survives.
                e = {-1, -1, -1};
                return;
            }
    }

    // A line of `n` stations with board codes 1..n.
    LineaFinta& aggiungiLinea(TipoLinea tipo, int n) {
        LineaFinta L;
        L.tipo = tipo;
        for (int s = 1; s <= n; ++s) {
            StazioneFinta& S = L.stazioni.emplace_back();
            // The station takes the server number in force now, and a later change of servId does
            // not reach it.
            S.IdHi = servId;
            S.IdScheda = int16_t(s);
        }
        linee.push_back(L);
        // The reference points into linee, so adding another line may leave it dangling.
        return linee.back();
    }
    // No range check here: callers test the station first, or use numbers they created themselves.
    StazioneFinta& st(int l, int s) { return linee[size_t(l - 1)].stazioni[size_t(s - 1)]; }
    const StazioneFinta& st(int l, int s) const { return linee[size_t(l - 1)].stazioni[size_t(s - 1)]; }

    int16_t servId = 1;
    int16_t ruolo = 1;
    std::vector<LineaFinta> linee;

private:
    bool valida(int l) const { return l >= 1 && l <= NumSeriali(); }
};

// What the key table tells the lines, the event engine, the views and the rules, and the key
// of the top window, in one recording fake that stands for all of them.
class ServiziChiaviFinti : public LineeChiavi, public EventiChiavi, public VisteChiavi, public RegoleChiavi,
                           public ServiziPila {
public:
    void RipristinoLinea(int16_t k) override { chiamate << QStringLiteral("ripristino %1").arg(k); }
    void LoadEnquireLista(int16_t l) override { chiamate << QStringLiteral("enquire %1").arg(l); }
    void SetIntervalloTick(int16_t l) override { chiamate << QStringLiteral("tick %1").arg(l); }
    void AggiornaPerifericheRicezione() override { chiamate << QStringLiteral("ricezione"); }
    void UpdateListaMappe() override { chiamate << QStringLiteral("mappe"); }
    void CreaIndiceAutoTelecom() override { chiamate << QStringLiteral("regole"); }
    int16_t MappaFinestraTop() const override { return finestra; }
    // The window calls leave no trace in chiamate, and the push hands its second argument straight
    // back.
    int16_t PushFinestra(int16_t, int16_t k) override { return k; }
    void TogliFinestra() override {}
    void PopFinestra() override {}
    void AttivaFinestraTop() override {}

    // One object fills all five places, so calls made through different interfaces land in a
    // single list in their true order.
    operator ServiziChiavi() { return {*this, *this, *this, *this, *this}; }

    QStringList chiamate;
    int16_t finestra = -1;
};

class ServiziListeFinti : public FinestraListaPeriferiche, public AnnunciPeriferiche {
public:
    void RemPerDaListaPeriferiche(int16_t cod) override { chiamate << QStringLiteral("togli %1").arg(cod); }
    void AggiungiRigaListaPeriferiche(const QString& testo, int16_t cod) override {
        // The free text goes in last, so a percent sign in it cannot be taken for a placeholder.
        chiamate << QStringLiteral("riga %1 [%2]").arg(cod).arg(testo);
    }
    bool AnnunciModifiche() const override { return annunci; }
    void AnnunciaModifica(const Periferica& P) override {
        chiamate << QStringLiteral("annuncio %1-%2 %3").arg(P.ServId).arg(P.CodPeriferica).arg(P.UltimaModifica);
    }

    operator ServiziListePeriferiche() { return {*this, *this, diritti}; }

    QStringList chiamate;
    bool annunci = false;
    // The operator in force, written into the change rows.
    struct Operatore : DirittiNeutri {
        QByteArray CodiceOperatore() const override { return codice; }
        QByteArray codice = "0000";
    } diritti;
};

} // namespace korb::test
