#pragma once
// The diagnostic window of the link components: a table of the links with their state and
// the latest lines of their trace. It asks its source for both each time it refreshes (twice
// a second while shown), so it holds no data of its own. The source masks what must not be
// seen (passwords) before it gets here.
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QTableWidget;

namespace korb {

class FinestraDebugLink : public QWidget {
public:
    struct Contenuto {
        QStringList colonne;
        QList<QStringList> righe;
        QStringList traccia;
    };
    using Fonte = std::function<Contenuto()>;

    FinestraDebugLink(const QString& titolo, Fonte fonte, QWidget* parent = nullptr);

    void aggiorna();
    // Everything the window shows as text, for the tests.
    QString testo() const;

private:
    Fonte fonte_;
    QTableWidget* tabella_ = nullptr;
    QPlainTextEdit* traccia_ = nullptr;
    QTimer timer_;
};

} // namespace korb
