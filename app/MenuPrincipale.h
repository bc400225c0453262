#pragma once
// The main window's menus, toolbar and receiver indicators: which item opens which window,
// and whether the main window is disabled meanwhile (the window opened enables it again when
// it closes). The windows belong to other owners and register themselves in RegistroFinestre
// under the id of the items that open them; an item whose window (or routine) is not there
// is disabled, and should it be triggered all the same it does nothing and leaves the main
// window usable. A window that cannot be shown leaves the main window usable too.
#include "base/RegistroFinestre.h"
#include "base/ServiziDiritti.h"
#include "lines/AccessoLinee.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <set>
#include <cstdint>
#include <utility>
#include <vector>

class QAction;

namespace korb {

class frmbase;
struct StatoPostazione;

// What the items reach that is not a window of the registry: the confirmation dialog with
// its action, question and detail line, and the application's help file.
class ServiziMenu {
public:
    virtual ~ServiziMenu() = default;
    virtual void Conferma(int16_t azione, const QString& messaggio, const QString& cosa) = 0;
    virtual void MostraGuida() = 0;
};

class MenuPrincipale : public QObject {
public:
    static constexpr int16_t AzioneUscita = 7, AzioneCancellaEventi = 3;
    static constexpr int16_t TestoUscita = 10, TestoCancellaEventi = 11;

    struct Collegamenti {
        frmbase& finestra;
        RegistroFinestre& registro;
        ServiziMenu& servizi;
        DiagnosticaLinee& linee;   // the DEBUG items
        StatoPostazione& stato;    // ModificaMappaServer
    };
    // Connects every item of the main window; everything it is given outlives it.
    explicit MenuPrincipale(Collegamenti c);
    ~MenuPrincipale() override;
    MenuPrincipale(const MenuPrincipale&) = delete;
    MenuPrincipale& operator=(const MenuPrincipale&) = delete;

    // Read by the listing windows: alphabetical order (true) or by code.
    bool OrdineAlfabetico = false;
    // The line whose connected stations are shown.
    int16_t LineaConnessi = 0;

    // A click on the receiver indicator of line n.
    void ImgRicevitore_Click(int n);
    // The DEBUG items of the link components: the component's window, when it is there and
    // a line of a kind it serves exists.
    void MostraDebug(ComponenteDebug c);
    // Enables each item whose window or routine is there and disables the others; their
    // visibility is left as it is. Called again whenever what is there changes (a window
    // registered, the link components made with the lines).
    void AggiornaVoci();
    // The items and toolbar buttons of each access right enabled by it, as the log-in sets
    // them (an item without its window stays disabled, a hidden one hidden), and the DEBUG
    // menu shown exactly when `debug`.
    void ApplicaDiritti(const std::array<bool, NumDirittiAccesso>& diritti, bool debug);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // "disables; shows": nothing at all when the window is not there.
    void disabilitaEMostra(FinestraMenu f, const char* registro = nullptr);
    void mostra(FinestraMenu f);
    void voce(QAction* a, FinestraMenu f, std::function<void()> azione);

    frmbase& f_;
    RegistroFinestre& r_;
    ServiziMenu& s_;
    DiagnosticaLinee& linee_;
    StatoPostazione& stato_;
    std::vector<std::pair<QAction*, FinestraMenu>> voci_;   // the items that open a window
    std::set<QAction*> negate_;   // the items and buttons the operator's rights disable
};

} // namespace korb
