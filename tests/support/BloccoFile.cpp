/*
 * Holds an exclusive SQLite transaction on a second thread until a time has passed or rilascia is
 * called. The constructor and the thread meet through one mutex and condition variable: pronto_
 * tells that the attempt is over, fine_ that the lock may go.
 */
#include "tests/support/BloccoFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <chrono>

namespace korb::test {

BloccoFile::BloccoFile(const QString& file, int ms) {
    static std::atomic<int> contatore{0};
    // Qt knows connections by name, so each object needs its own.
    const QString nome = QStringLiteral("blocco_prova_%1").arg(++contatore);
    filo_ = std::thread([this, file, ms, nome] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            bool preso = db.open();
            if (preso) preso = QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
            {
                std::unique_lock l(m_);
                preso_ = preso;
                // Set even when the lock was not obtained, or the constructor would wait forever;
                // preso() tells the outcome.
                pronto_ = true;
                cv_.notify_all();
                if (ms < 0) cv_.wait(l, [this] { return fine_; });
                else cv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return fine_; });
            }
            if (preso) QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        // Outside the block, because the connection may be removed only once db is gone.
        QSqlDatabase::removeDatabase(nome);
    });
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return pronto_; });
}

BloccoFile::~BloccoFile() { rilascia(); }

void BloccoFile::rilascia() {
    {
        std::lock_guard l(m_);
        fine_ = true;
        cv_.notify_all();
    }
    // After a first call the thread is no longer joinable, so the destructor may call this again.
    if (filo_.joinable()) filo_.join();
}

} // namespace korb::test
