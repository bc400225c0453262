#pragma once
// Who owns the workstation's windows and where they sit. Every window but the main window and
// the backdrop belongs to the main window, or to the window that opened it, and every window
// the workstation places goes through here:
//
// - Owned: the window system keeps a window above its owner, so a click on an owner that is
//   disabled meanwhile never buries it, and it has no task-bar entry of its own. The owner is
//   the window system's (the transient parent, set each time the window is shown), not a Qt
//   parent: the main window is disabled while many of its dialogs are open, and Qt disables
//   a child window with its parent. A plain window becomes a dialog-type window for this;
//   flags such as stay-on-top are kept.
// - Placed: by its kind, within the main window's work area (below its menu bar and
//   toolbar), so that no window an alarm opens covers the menu; of the candidate places of
//   its kind the one that covers least of the other windows shown is taken, so the pop-up
//   and the acknowledgement window never cover each other. A window the operator has moved
//   or resized goes back where he left it, for the rest of the run.
// - Questions: a window the operator asked for (the exit confirmation) stays above every
//   window an alarm raises until it is answered; alarms raise their windows through
//   Solleva, which puts the questions back on top and leaves them the focus.
//
// Without a main window (tests of a single window) windows are neither owned nor placed.
// The main window outlives the windows it owns.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>

class QMessageBox;
class QWidget;

namespace korb {

class DisposizioneFinestre : public QObject {
    Q_OBJECT
public:
    // Where a window goes in the work area, when the operator has not put it elsewhere.
    enum class Posto {
        Libero,     // where the window itself goes (its own centring)
        Centro,     // centred
        Lavoro,     // top-left: the operating windows, such as the reception window
        Allarme,    // top centre, else lower: a window that waits for the operator
        Avviso,     // a corner, bottom-right first, or just above a window it would cover: the pop-up
    };

    DisposizioneFinestre();
    ~DisposizioneFinestre() override;
    DisposizioneFinestre(const DisposizioneFinestre&) = delete;
    DisposizioneFinestre& operator=(const DisposizioneFinestre&) = delete;

    void ImpostaPrincipale(QWidget* principale);
    QWidget* Principale() const;

    // Owns `finestra` by `proprietario` (its window), or by the main window when null; may be
    // called again when another window opens it. A window made as a Qt child of another is
    // owned by that one, and deleted with it. Nothing without a main window.
    void Possiedi(QWidget& finestra, Posto posto = Posto::Libero, QWidget* proprietario = nullptr);
    // The same for a window that `apritore` opens, where only the windows are at hand: the
    // arrangement of `apritore`'s window owns it, when there is one.
    static void PossiediDa(QWidget& finestra, QWidget& apritore, Posto posto = Posto::Libero);
    // A warning that does not block, caused by `finestra` (a store that failed, ...): it takes
    // the place of the one `avviso` still shows, is owned by `finestra`'s window and centred,
    // and goes when it is closed or with `finestra`.
    static QMessageBox* Avviso(QPointer<QMessageBox>& avviso, QWidget& finestra, const QString& nome,
                               const QString& titolo, const QString& testo, const QString& dettaglio = {});
    // The arrangement that owns `finestra`'s window (or whose main window it is), if any.
    static DisposizioneFinestre* Di(const QWidget& finestra);
    // The owner the window system is given for `finestra`; null for a window not owned.
    QWidget* Proprietario(const QWidget& finestra) const;

    // Places `finestra` by its kind: where the operator left it, else the candidate place of
    // its kind that covers least of the other owned windows shown. Nothing for Libero or
    // without a main window.
    void Colloca(QWidget& finestra);
    // Shows `finestra` (an alarm's window) and brings it to the front, activated when
    // `attiva` (see Attiva); the questions shown stay above it.
    void Solleva(QWidget& finestra, bool attiva = false);
    // Enables `finestra`, brings it to the front and gives it the focus, unless the operator
    // is answering a question or has a menu open: then it only comes to the front (under the
    // questions), and the focus stays where he is. False when it is not shown.
    bool Attiva(QWidget& finestra);

    // A question the operator asked for: kept above what alarms raise while it is shown.
    // Made to stay on top; call before it is first shown.
    void Domanda(QWidget& finestra);
    bool DomandaAperta() const;

    // The main window's area below its menu bar and toolbar, in global coordinates.
    QRect AreaLavoro() const;

    // How long after a window is shown or placed its moves are still the window system's
    // own (it gives the window its frame), not the operator's.
    int AssestamentoMs = 1000;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Voce {
        QPointer<QWidget> proprietario;   // null: the main window
        Posto posto = Posto::Libero;
        QRect base;                       // its geometry as the program last set it
        qint64 assestata = 0;             // until then (ms) the window system is still placing it
        bool restaura = false;            // a move of its own right after showing gives way
        QPoint obiettivo;                 // where its frame was placed, until the window system framed it
    };
    // Where the operator left a window: its position, and its size when he changed it.
    struct Scelta {
        QPoint posizione;
        QSize misura;
    };

    QWidget* proprietarioDi(const Voce& v) const;
    void impostaProprietario(QWidget& finestra, const Voce& v);
    void restaura(QWidget& finestra, Voce& v, const Scelta& s);
    void assesta(QWidget& finestra, Voce& v);
    void portaSopraDomande();
    static QString nome(const QWidget& finestra);

    QPointer<QWidget> principale_;
    QHash<const QWidget*, Voce> voci_;
    // Where the operator left each window, by window name, so that a window made again (the
    // acknowledgement window, once per alarm) comes back there too.
    QHash<QString, Scelta> scelte_;
    QSet<const QWidget*> domande_;
    int collocando_ = 0;
};

} // namespace korb
