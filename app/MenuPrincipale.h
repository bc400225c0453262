#pragma once
// The main window's menus, toolbar and receiver indicators: which item opens which window,
// and whether the main window is disabled meanwhile (the window opened enables it again when
// it closes). The windows belong to other owners and are reached through ServiziMenu; an item
// whose window (or routine) is not there is disabled (AggiornaVoci), and should it be
// triggered all the same it does nothing and leaves the main window usable.
#include "base/RegistroFinestre.h"
#include "lines/TipoLinea.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace korb {

class frmbase;

// The link components whose diagnostic window the DEBUG menu shows.
enum class ComponenteDebug { LinkRete, LinkTalvane, LinkDiretto, Video };

// The items' routines that are no window: the operator change, the event replay, and the
// diagnostic windows of the components.
enum class AzioneMenu { CambioOperatore, SimulaEventi, DebugRete, DebugTalvane, DebugDiretto, DebugVideo };

class ServiziMenu {
public:
    virtual ~ServiziMenu() = default;

    // Whether the window can be shown, and showing it; false when it could not be shown.
    virtual bool Disponibile(FinestraMenu f) const { return false; }
    virtual bool Disponibile(AzioneMenu a) const { return false; }
    virtual bool Mostra(FinestraMenu f) { return false; }
    // The main map editor: this server's panels loaded on it; edit mode or not.
    virtual void ImpostaModificaMappaServer(bool si) {}
    virtual void LoadPerifericheOnMappa() {}

    // The confirmation dialog: the action, the question and the detail line.
    virtual void Conferma(int16_t azione, const QString& messaggio, const QString& cosa) {}
    // The printer settings of the print component, with the current operator's right 6.
    virtual void ImpostaStampanti() {}
    // Operator change: log-out, then the log-in window.
    virtual void CambioOperatore() {}
    // The application's help file.
    virtual void MostraGuida() {}

    // DEBUG menu: the kinds of the lines, in line order, and the component's own window.
    virtual std::vector<TipoLinea> TipiLinee() const { return {}; }
    virtual void MostraDebug(ComponenteDebug c) {}
    virtual void SimulaEventi() {}
};

class MenuPrincipale : public QObject {
public:
    static constexpr int16_t AzioneUscita = 7, AzioneCancellaEventi = 3;
    static constexpr int16_t TestoUscita = 10, TestoCancellaEventi = 11;

    // Connects every item of the main window; both outlive this object.
    MenuPrincipale(frmbase& finestra, ServiziMenu& servizi);
    MenuPrincipale(const MenuPrincipale&) = delete;
    MenuPrincipale& operator=(const MenuPrincipale&) = delete;

    // Read by the listing windows: alphabetical order (true) or by code.
    bool OrdineAlfabetico = false;
    // The line whose connected stations are shown.
    int16_t LineaConnessi = 0;

    // Enables each item whose window or routine is there and disables the others; their
    // visibility is left as it is. Called again whenever what is there changes.
    void AggiornaVoci();

    // A click on the receiver indicator of line n.
    void ImgRicevitore_Click(int n);
    // The DEBUG items: the component's window, when a line of a kind it serves exists.
    void MostraDebug(ComponenteDebug c);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // "disables; shows": nothing at all when the window is not there.
    void disabilitaEMostra(FinestraMenu f, const char* registro = nullptr);
    void mostra(FinestraMenu f);
    void cambioOperatore();

    frmbase& f_;
    ServiziMenu& s_;
};

} // namespace korb
