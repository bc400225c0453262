#pragma once
// The rules of the walk-test window `FrmWalkTest`: one tab per key whose walk test runs, the
// zones of the selected tab's key in two lists (still to test, `WalkZone`(0); tested,
// `WalkZone`(1)), the start and end of a test, and ticking zones by hand or sending them back
// to be tested again. The window only shows this model; tests drive it without a window.
//
// It opens in two ways. For a key (from the map or the panel pop-up): the key's description,
// and the start button while no test runs on it. From the main toolbar: no key, so no start.
// Either way there is a tab for every test that runs, also for one whose window was closed,
// so that every running test can be ended. The lists always show the selected tab's key,
// which is the key ticking marks.
//
// Starting queues command 10 for the key (without operator code) and only then starts the
// test; it needs the rights in force to give commands, and a line that can send the command.
// Ending sends nothing. The toolbar's walk-test button shows the running picture while any
// test runs. "Continue" hides the window with the tests going on; "Close" unloads it. Either
// way out gives the window-stack entry back and sets the "no dialog" flag again.
#include "base/PilaFinestre.h"
#include "events/ModelloZone.h"
#include "events/WalkTest.h"

#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace korb {

class Avvisi;
class ComandiInCoda;
class ServiziDiritti;
class TabellaChiavi;
struct StatoPostazione;

// The window that shows the model.
class VistaWalkTest {
public:
    virtual ~VistaWalkTest() = default;
    virtual void Mostra() = 0;     // shown without waiting
    virtual void Aggiorna() = 0;   // tabs, captions and controls from the model
    virtual void Nascondi() = 0;
};

// The main toolbar's walk-test button: the running picture, or the idle one.
class PulsanteWalkTest {
public:
    virtual ~PulsanteWalkTest() = default;
    virtual void ImmagineWalkTest(bool inCorso) = 0;
};

class ModelloWalkTest : public FinestraWalkTest {
public:
    static constexpr int16_t IdFinestra = finestre::WalkTest;
    static constexpr int16_t TestoChiudi = 227, TestoContinua = 329, TestoInizia = 527, TestoTermina = 528,
                             TestoDaProvare = 529, TestoProvate = 530, TestoTutteProvate = 531;

    struct Collegamenti {
        WalkTest& walkTest;
        const TabellaChiavi& chiavi;
        ComandiInCoda& coda;
        ServiziDiritti& diritti;
        ServiziPila& pila;
        StatoPostazione& stato;   // NessunDialogo
        Avvisi& avvisi;           // the beep of a wrong selection
    };
    explicit ModelloWalkTest(Collegamenti c);
    ~ModelloWalkTest() override;
    ModelloWalkTest(const ModelloWalkTest&) = delete;
    ModelloWalkTest& operator=(const ModelloWalkTest&) = delete;

    // What the window shows of its controls.
    struct Controlli {
        bool Inizia = false, IniziaAbilitato = false, Termina = false, Continua = false;
        bool Etichetta0 = false, Etichetta1 = false, WalkZone0 = false, Label1 = false;
        bool Aggiungi = false, Ripeti = false;
    };
    struct Scheda {
        int16_t chiave = 0;
        QString didascalia;
        QString Key() const { return QStringLiteral("Key%1").arg(chiave); }
    };

    // Opens the window for a key, or from the toolbar without one. Whether it was shown.
    bool Apri(int16_t chiave);
    bool ApriDaMenu();
    // Tabs, buttons and lists for PerifericaWalkTest and the tests that run.
    void SetFrmWalkTest();
    // The window on the window stack, with PerifericaWalkTest.
    void AttivaWinWalkTest();

    bool IniziaWalkTestButton_Click();
    // Ends the test of the selected tab.
    bool FineWalkTest();
    // A tab clicked (0-based): its key's zones.
    void OnWalkTest_Click(int indice);
    // The selected tab (1-based) and its key; (0, 0) when none.
    std::pair<int, int16_t> GetTabSelezionato() const;
    // The selected rows of WalkZone(0) to the tested list, or of WalkZone(1) back; a beep
    // and nothing else when no tab or no row is selected.
    bool SegnaZoneTestate(const std::vector<int>& righe);
    bool RipetiZoneTest(const std::vector<int>& righe);
    void ContinuaButton_Click();
    void ChiudiButton_Click();

    void CaricaZoneTest(int16_t chiave);
    void MostraElenchiTest();
    void NascondiElenchiTest();

    // FinestraWalkTest
    bool WalkTestAperto() const override { return aperto_; }
    void ArrivatoZoneTest(int16_t chiave, int32_t zona) override;

    int16_t PerifericaWalkTest = -1;
    const Controlli& controlli() const { return controlli_; }
    const std::vector<Scheda>& Schede() const { return schede_; }
    int Selezionata() const { return selezionata_; }   // 0-based, -1 none
    const QString& Label2() const { return label2_; }
    ModelloZone& WalkZone(int i) { return i == 0 ? daProvare_ : provate_; }
    bool Visibile() const { return inPila_; }

    void ImpostaVista(VistaWalkTest* v) { vista_ = v; }
    void ImpostaPulsante(PulsanteWalkTest* p) { pulsante_ = p; }

private:
    bool apri(int16_t chiave, bool daMenu);
    void carica();
    void scarica();
    void MostraZoneTest();
    void togliScheda(int indice);
    void aggiornaPulsante();
    void aggiorna();
    QString descrizione(int16_t chiave) const;
    bool sposta(const std::vector<int>& righe, int da, int16_t mark);

    Collegamenti c_;
    ModelloZone daProvare_{false}, provate_{false};
    std::vector<Scheda> schede_;
    int selezionata_ = -1;
    Controlli controlli_;
    QString label2_;
    bool aperto_ = false;   // loaded (WalkTestAperto)
    bool daMenu_ = false;
    bool scegliChiave_ = false;   // the next SetFrmWalkTest selects PerifericaWalkTest's tab
    bool inPila_ = false;   // shown, with its entry on the window stack
    VistaWalkTest* vista_ = nullptr;
    PulsanteWalkTest* pulsante_ = nullptr;
    QMetaObject::Connection cambioDiritti_;
};

} // namespace korb
