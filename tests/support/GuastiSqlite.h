#pragma once
// Faults of the disk under the database engine, for the tests of what a failing write does:
// while an object lives, the engine's default file layer is a thin layer over the system's
// that passes everything through, except one write to a chosen file, which fails as the disk
// would fail it (an I/O error with the system error given). Every connection opened meanwhile
// uses it, the Qt driver's included, so the code under test runs unchanged.
#include <QString>

namespace korb::test {

class GuastiSqlite {
public:
    GuastiSqlite();
    ~GuastiSqlite();
    GuastiSqlite(const GuastiSqlite&) = delete;
    GuastiSqlite& operator=(const GuastiSqlite&) = delete;

    // The `n`-th write (1 the first) to a database file whose name ends with `suffisso` fails
    // once with the system error `errore` (EIO, ENOSPC, ...); the writes after it succeed, so
    // that the engine can roll back.
    void guastaScrittura(const QString& suffisso, int n, int errore);
    // Whether the armed write has failed.
    bool scattato() const;
};

} // namespace korb::test
