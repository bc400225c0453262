#pragma once
// The automatic rules over a real event dispatch: the keys of the event-engine fixture
// (panel 10 without sectors, key 1; sector panel 20, keys 2..4 for sectors 1..3; panel 30 of
// server 5, key 5), the devices module with one card of 24 relays on the simulated driver,
// and a dispatch whose rules are the module's, every other seam neutral. Header only.
#include "app/Sostituti.h"
#include "base/Filtri.h"
#include "base/StatoPostazione.h"
#include "devices/ModuloDispositivi.h"
#include "events/CodaAck.h"
#include "events/DispatchEventi.h"
#include "events/Sirena.h"
#include "events/StringaEvento.h"
#include "platform/Coda.h"
#include "platform/Stampa.h"
#include "platform/Suono.h"
#include "tests/events/Banco.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Neutri.h"

#include <QList>
#include <set>

namespace korb::test {

struct RicezioneNeutra : VistaRicezione {
    bool RicezioneVisibile() const override { return true; }
    void MostraRicezione() override {}
    void SetStatoIconeRicezione() override {}
};

// What the remote-control rules did, as "panel-on-line/output/on".
struct AzioniRegistrate : AzioniTelecomando {
    Esito AzioneTelecomando(int16_t i, int16_t n, int16_t on) override {
        chiamate << QStringLiteral("%1/%2/%3").arg(i).arg(n).arg(on);
        return {};
    }
    QStringList chiamate;
};

struct MenuNeutro : MenuRelay {
    void MostraMenuRelay() override {}
};

struct BancoRegole : Banco {
    BancoRegole() {
        for (const auto& [file, esito] : InstallaDatabaseDi<ModuloDispositivi>(dir.percorso())) EXPECT_TRUE(esito.ok());
        m.Collega({menu, s.dispositivi, s.telecamereAuto, s.videoTapeAuto,
                   azioni, [this] { return linee.servId; }, [this] { return linee.ruolo; },
                   [this] { return FontiRegole{&chiavi, &liste, &stati, &eventi}; }});
        SchedaIO S;
        S.idrelvo = 1;
        S.Tipo = 1;
        S.NumPunti = NumPuntiTipo(1);
        ClearPuntiRelay(S);
        m.schede.ListaSchedeIO.aggiungi(std::move(S));
        DefaultFiltri(filtri);
    }
    PuntoRelay& R(int16_t r) { return m.schede.ListaSchedeIO[1].Punti[r]; }
    // Gives relay r these rules, enabled, switched off automatically unless `disAuto` is false.
    void regole(int16_t r, QList<RegolaAuto> rr, bool disAuto = true) {
        R(r).abilitato = -1;
        R(r).DisAuto = disAuto ? -1 : 0;
        for (const RegolaAuto& x : rr) R(r).NumRegole = int16_t(R(r).Regole.aggiungi(x));
    }
    bool acceso(int16_t r) {
        const PosizionePunto p = PosizioneDi(r);
        return (m.driver.Simulata(1)->porta(0, p.indirizzo()) >> p.bit) & 1;
    }
    std::set<int> accesi() {
        std::set<int> out;
        for (int16_t r = 1; r <= 24; ++r)
            if (acceso(r)) out.insert(r);
        return out;
    }
    // Dispatches one event string of kind `tipo`.
    void evento(char tipo, int16_t tipoEvento, int16_t chiave, int32_t zona) {
        const std::optional<QByteArray> s = StringaEvento(tipo, tipoEvento, chiave, zona, 0, orologio.adesso());
        ASSERT_TRUE(s);
        coda.Metti(*s);
        dispatch.PescaEvento();
    }

    AzioniRegistrate azioni;
    MenuNeutro menu;
    Sostituti s;
    VisteNeutre viste;
    ModuloDispositivi m{dir.percorso()};
    SuonoSilenzioso suono;
    Sirena sirena{suono, suoni};
    DirittiNeutri diritti;
    CodaAck codaAck{chiavi, liste, nomi, coda, nullptr, {diritti, s.archivio}};
    Coda codaStampa;
    Stampa stampa;
    TabellaFiltri filtri;
    RicezioneNeutra ricezione;
    StatoPostazione stato;
    LineeNeutre lineeNeutre;
    FinestraComandiNeutra comandi;
    AvvisiNeutri avvisi;
    DispatchEventi dispatch{{coda, eventi, codaAck, sirena, codaStampa, stampa, filtri, nomi, chiavi, liste, linee, ricezione,
                             stato, lineeNeutre, viste, comandi, s.finestreEventi, s.dispositivi, m, avvisi}};
};

} // namespace korb::test
