/*
 * Shows whatever its source function returns as a table of rows above a read-only trace. A
 * half-second timer leads to aggiorna, which takes one snapshot from the source and copies it into
 * the two widgets. testo reads the same widgets back, so it gives the state at the last refresh,
 * not the source's present one.
 */
#include "platform/FinestraDebugLink.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korb {

FinestraDebugLink::FinestraDebugLink(const QString& titolo, Fonte fonte, QWidget* parent)
    : QWidget(parent, Qt::Window), fonte_(std::move(fonte)) {
    setWindowTitle(titolo);
    tabella_ = new QTableWidget(this);
    tabella_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabella_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabella_->verticalHeader()->setVisible(false);
    tabella_->horizontalHeader()->setStretchLastSection(true);
    traccia_ = new QPlainTextEdit(this);
    traccia_->setReadOnly(true);
    traccia_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* divisore = new QSplitter(Qt::Vertical, this);
    divisore->addWidget(tabella_);
    divisore->addWidget(traccia_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisore);
    resize(900, 500);
    timer_.setInterval(500);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        // The timer keeps running while the window is hidden, but the source is then left alone.
        if (isVisible()) aggiorna();
    });
    timer_.start();
    // The source runs once before the constructor returns, so it must not depend on the caller
    // already holding the window.
    aggiorna();
}

void FinestraDebugLink::aggiorna() {
    const Contenuto c = fonte_ ? fonte_() : Contenuto{};
    tabella_->setColumnCount(int(c.colonne.size()));
    tabella_->setHorizontalHeaderLabels(c.colonne);
    tabella_->setRowCount(int(c.righe.size()));
    for (int r = 0; r < c.righe.size(); ++r)
        for (int k = 0; k < c.righe[r].size() && k < c.colonne.size(); ++k) {
            // A cell's item is created once, then owned by the table and reused; later refreshes
            // change only its text.
            auto* voce = tabella_->item(r, k);
            if (!voce) tabella_->setItem(r, k, voce = new QTableWidgetItem);
            voce->setText(c.righe[r][k]);
        }
    const QString testo = c.traccia.join(QLatin1Char('\n'));
    // Setting the text resets the cursor and scroll position, so an unchanged trace is left alone
    // and the reader keeps their place. A changed one scrolls to its newest line.
    if (traccia_->toPlainText() != testo) {
        traccia_->setPlainText(testo);
        traccia_->moveCursor(QTextCursor::End);
    }
}

QString FinestraDebugLink::testo() const {
    QStringList righe;
    for (int r = 0; r < tabella_->rowCount(); ++r) {
        QStringList celle;
        for (int k = 0; k < tabella_->columnCount(); ++k)
            celle << (tabella_->item(r, k) ? tabella_->item(r, k)->text() : QString());
        righe << celle.join(QLatin1Char('\t'));
    }
    righe << traccia_->toPlainText();
    return righe.join(QLatin1Char('\n'));
}

} // namespace korb
