#include "base/DisposizioneFinestre.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace korb {

namespace {

constexpr int Margine = 8;   // between a placed window and the edge of the work area
constexpr const char* Proprieta = "korbDisposizione";   // on the windows owned, and the main window

qint64 Adesso() { return QDateTime::currentMSecsSinceEpoch(); }

// The area of `a` that `b` covers.
qint64 Coperta(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

// The top-left corner that puts a window of size `d` at `x`, `y` within `area`, kept inside it.
QPoint Dentro(const QRect& area, int x, int y, const QSize& d) {
    x = std::max(area.left(), std::min(x, area.right() + 1 - d.width()));
    y = std::max(area.top(), std::min(y, area.bottom() + 1 - d.height()));
    return {x, y};
}

} // namespace

DisposizioneFinestre::DisposizioneFinestre() = default;
DisposizioneFinestre::~DisposizioneFinestre() {
    // A window that outlives the arrangement (the print component's) no longer finds it.
    for (auto it = voci_.cbegin(); it != voci_.cend(); ++it) const_cast<QWidget*>(it.key())->setProperty(Proprieta, QVariant());
    if (principale_) principale_->setProperty(Proprieta, QVariant());
}

QWidget* DisposizioneFinestre::Principale() const { return principale_.data(); }

void DisposizioneFinestre::ImpostaPrincipale(QWidget* principale) {
    principale_ = principale;
    if (principale) principale->setProperty(Proprieta, QVariant::fromValue(static_cast<QObject*>(this)));
}

DisposizioneFinestre* DisposizioneFinestre::Di(const QWidget& f) {
    const QWidget* w = f.window();
    return qobject_cast<DisposizioneFinestre*>(w ? w->property(Proprieta).value<QObject*>() : nullptr);
}

void DisposizioneFinestre::PossiediDa(QWidget& f, QWidget& apritore, Posto posto) {
    if (DisposizioneFinestre* d = Di(apritore)) d->Possiedi(f, posto, &apritore);
}

QString DisposizioneFinestre::nome(const QWidget& f) {
    return f.objectName().isEmpty() ? QString::fromLatin1(f.metaObject()->className()) : f.objectName();
}

QMessageBox* DisposizioneFinestre::Avviso(QPointer<QMessageBox>& avviso, QWidget& finestra, const QString& nome,
                                          const QString& titolo, const QString& testo, const QString& dettaglio) {
    if (avviso) avviso->close();
    auto* m = new QMessageBox(QMessageBox::Warning, titolo, testo, QMessageBox::Ok, &finestra);
    m->setObjectName(nome);
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (!dettaglio.isEmpty()) m->setInformativeText(dettaglio);
    m->setWindowModality(Qt::NonModal);
    PossiediDa(*m, finestra, Posto::Centro);
    m->show();
    avviso = m;
    return m;
}

void DisposizioneFinestre::Possiedi(QWidget& f, Posto posto, QWidget* proprietario) {
    if (!principale_ || &f == principale_) return;
    const bool nuova = !voci_.contains(&f);
    Voce& v = voci_[&f];
    v.proprietario = proprietario ? proprietario->window() : nullptr;
    if (v.proprietario == &f) v.proprietario = nullptr;
    v.posto = posto;
    if (nuova) {
        f.installEventFilter(this);
        f.setProperty(Proprieta, QVariant::fromValue(static_cast<QObject*>(this)));
        connect(&f, &QObject::destroyed, this, [this, p = &f] {
            voci_.remove(p);
            domande_.remove(p);
        });
    }
    // A child window of a Qt parent would be disabled with it, and its opener is disabled
    // while it is open: it leaves the parent and is owned by it instead, deleted with it.
    if (QWidget* padre = f.parentWidget(); padre && f.isWindow()) {
        if (!v.proprietario) v.proprietario = padre->window();
        const bool visibile = f.isVisible();
        const bool disabilitata = f.testAttribute(Qt::WA_ForceDisabled);
        f.setParent(nullptr, f.windowFlags());
        if (!disabilitata) f.setEnabled(true);   // no longer disabled with its parent
        connect(padre, &QObject::destroyed, &f, [p = &f] { delete p; });
        if (visibile) f.show();
    }
    // The window system keeps a dialog-type window above its owner; a plain window becomes one.
    if (f.windowType() == Qt::Window) {
        const bool visibile = f.isVisible();
        f.setWindowFlags((f.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        if (visibile) f.show();
    }
    impostaProprietario(f, v);
}

QWidget* DisposizioneFinestre::proprietarioDi(const Voce& v) const {
    return v.proprietario ? v.proprietario.data() : principale_.data();
}

QWidget* DisposizioneFinestre::Proprietario(const QWidget& f) const {
    const auto it = voci_.find(&f);
    return it == voci_.end() ? nullptr : proprietarioDi(*it);
}

void DisposizioneFinestre::impostaProprietario(QWidget& f, const Voce& v) {
    QWidget* p = proprietarioDi(v);
    QWindow* finestra = f.windowHandle();
    if (!p || p == &f || !finestra) return;   // a window not yet made gets its owner when shown
    if (!p->windowHandle()) p->winId();
    if (QWindow* w = p->windowHandle(); w && finestra->transientParent() != w) finestra->setTransientParent(w);
}

QRect DisposizioneFinestre::AreaLavoro() const {
    if (!principale_) return {};
    // The screen below the main window's menu bar and toolbar: the main window is maximised,
    // and one that is not still has its menu kept clear.
    const QScreen* s = principale_->screen();
    QRect area = s ? s->availableGeometry() : principale_->geometry();
    int alto = principale_->geometry().top();
    if (const auto* m = qobject_cast<const QMainWindow*>(principale_.data()))
        if (const QWidget* c = m->centralWidget()) alto = c->mapToGlobal(QPoint(0, 0)).y();
    area.setTop(std::max(area.top(), alto));
    return area;
}

void DisposizioneFinestre::Colloca(QWidget& f) {
    const auto it = voci_.find(&f);
    if (it == voci_.end() || !principale_) return;
    Voce& v = *it;
    if (const auto s = scelte_.find(nome(f)); s != scelte_.end()) {
        restaura(f, v, *s);
        return;
    }
    if (v.posto == Posto::Libero) return;

    const QRect area = AreaLavoro().adjusted(Margine, Margine, -Margine, -Margine);
    // A window not yet on screen has no frame: it will get one like the main window's.
    QMargins cornice;
    if (f.frameGeometry() == f.geometry())
        cornice = QMargins(principale_->geometry().left() - principale_->frameGeometry().left(),
                           principale_->geometry().top() - principale_->frameGeometry().top(),
                           principale_->frameGeometry().right() - principale_->geometry().right(),
                           principale_->frameGeometry().bottom() - principale_->geometry().bottom());
    const QSize d = f.frameGeometry().size().grownBy(cornice);
    const int sinistra = area.left(), destra = area.right() + 1 - d.width();
    const int alto = area.top(), basso = area.bottom() + 1 - d.height();
    const int centroX = area.left() + (area.width() - d.width()) / 2;
    const int centroY = area.top() + (area.height() - d.height()) / 2;
    std::vector<QPoint> candidati;
    switch (v.posto) {
    case Posto::Libero: return;
    case Posto::Centro: candidati = {{centroX, centroY}}; break;
    case Posto::Lavoro: candidati = {{sinistra, alto}}; break;
    case Posto::Allarme: candidati = {{centroX, alto}, {destra, alto}, {centroX, basso}, {centroX, centroY}}; break;
    case Posto::Avviso: candidati = {{destra, basso}, {sinistra, basso}, {destra, alto}, {sinistra, alto}}; break;
    }

    // The other windows shown: first of all it should not cover the others owned here, then,
    // where it can, not the operating windows either, which the others may sit over.
    std::vector<QRect> altre, operative;
    for (auto a = voci_.cbegin(); a != voci_.cend(); ++a) {
        const QWidget* w = a.key();
        if (w == &f || !w->isVisible()) continue;
        (a->posto == Posto::Lavoro ? operative : altre).push_back(w->frameGeometry());
    }
    // The pop-up may also sit at the right just above one of them.
    if (v.posto == Posto::Avviso)
        for (const QRect& r : altre) candidati.insert(candidati.begin() + 1, QPoint(destra, r.top() - Margine - d.height()));
    QPoint scelto;
    std::pair<qint64, qint64> migliore{-1, -1};
    for (const QPoint& c : candidati) {
        const QPoint p = Dentro(area, c.x(), c.y(), d);
        std::pair<qint64, qint64> coperta{0, 0};
        for (const QRect& r : altre) coperta.first += Coperta(QRect(p, d), r);
        for (const QRect& r : operative) coperta.second += Coperta(QRect(p, d), r);
        if (migliore.first < 0 || coperta < migliore) {
            migliore = coperta;
            scelto = p;
        }
    }
    ++collocando_;
    if (cornice.isNull()) f.move(scelto);
    else f.setGeometry(QRect(scelto + QPoint(cornice.left(), cornice.top()), f.size()));
    --collocando_;
    assesta(f, v);
    v.obiettivo = scelto;
}

void DisposizioneFinestre::restaura(QWidget& f, Voce& v, const Scelta& s) {
    ++collocando_;
    if (s.misura.isValid()) f.resize(s.misura);
    f.move(s.posizione);
    --collocando_;
    assesta(f, v);
    v.obiettivo = s.posizione;
}

void DisposizioneFinestre::assesta(QWidget& f, Voce& v) {
    v.base = f.geometry();
    v.assestata = Adesso() + AssestamentoMs;
}

void DisposizioneFinestre::Solleva(QWidget& f, bool attiva) {
    if (!f.isVisible()) f.show();
    f.raise();
    if (attiva && !DomandaAperta() && !QApplication::activePopupWidget()) f.activateWindow();
    portaSopraDomande();
}

bool DisposizioneFinestre::Attiva(QWidget& f) {
    if (!f.isVisible()) return false;
    f.setEnabled(true);
    Solleva(f, true);
    return true;
}

void DisposizioneFinestre::Domanda(QWidget& f) {
    if (!f.isVisible()) f.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    domande_.insert(&f);
    if (!voci_.contains(&f)) Possiedi(f, Posto::Centro);
}

bool DisposizioneFinestre::DomandaAperta() const {
    return std::any_of(domande_.cbegin(), domande_.cend(), [](const QWidget* w) { return w->isVisible(); });
}

void DisposizioneFinestre::portaSopraDomande() {
    for (const QWidget* d : std::as_const(domande_))
        if (d->isVisible()) const_cast<QWidget*>(d)->raise();
}

bool DisposizioneFinestre::eventFilter(QObject* o, QEvent* e) {
    auto* f = static_cast<QWidget*>(o);
    const auto it = voci_.find(f);
    if (it == voci_.end()) return false;
    Voce& v = *it;
    switch (e->type()) {
    case QEvent::Show: {
        // Sent before the window is mapped: its owner and its place are in time for it.
        impostaProprietario(*f, v);
        if (collocando_) break;
        Colloca(*f);
        v.assestata = Adesso() + AssestamentoMs;
        if (scelte_.contains(nome(*f))) {
            // The window's own placement right after it is shown gives way to the operator's.
            v.restaura = true;
            QTimer::singleShot(0, f, [this, f] {
                if (const auto i = voci_.find(f); i != voci_.end()) i->restaura = false;
            });
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize: {
        if (collocando_ || !f->isVisible()) break;
        if (!e->spontaneous()) {
            // Moved or resized by the program.
            const auto s = scelte_.constFind(nome(*f));
            if (v.restaura && s != scelte_.cend()) restaura(*f, v, *s);
            else v.base = f->geometry();
            break;
        }
        // From the window system: still placing it, or the operator moved or resized it.
        if (Adesso() < v.assestata) {
            // Framed otherwise than foreseen: its frame goes where it was placed, once.
            if (!v.obiettivo.isNull() && f->frameGeometry().topLeft() != v.obiettivo) {
                const QPoint obiettivo = v.obiettivo;
                v.obiettivo = QPoint();
                ++collocando_;
                f->move(obiettivo);
                --collocando_;
            }
            v.base = f->geometry();
            break;
        }
        if (f->geometry() == v.base) break;
        Scelta& s = scelte_[nome(*f)];
        s.posizione = f->pos();
        if (f->size() != v.base.size()) s.misura = f->size();
        v.base = f->geometry();
        break;
    }
    default: break;
    }
    return false;
}

} // namespace korb
