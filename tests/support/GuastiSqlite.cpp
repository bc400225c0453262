/*
 * Puts a layer between SQLite and the system's file access that can make one chosen write fail.
 * Creating a GuastiSqlite registers the layer as the default, so databases opened afterwards go
 * through xOpen, which decides for each file whether its writes are watched. guastaScrittura arms
 * the fault, xWrite counts down to it and scattato tells whether it happened; other operations
 * pass on to the system's layer. The destructor makes that layer the default again.
 */
#include "tests/support/GuastiSqlite.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <string>

namespace korb::test {

namespace {

// Kept in one place because SQLite calls plain functions that receive no GuastiSqlite. The mutex
// guards the fields of the fault, which a test may set while another thread writes.
struct Stato {
    std::mutex m;
    sqlite3_vfs* reale = nullptr;
    std::string suffisso;
    int mancanti = 0;    // writes left before the fault; 0 when not armed
    int errore = 0;
    bool scattato = false;
    int ultimoErrore = 0;
};
Stato& S() {
    static Stato s;
    return s;
}

// The file of this layer: the system's file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands over a pointer to this base, and the functions
    // below cast it back to File.
    sqlite3_file base;
    sqlite3_file* reale;
    bool sorvegliato;
};

sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->reale; }

int xClose(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (reinterpret_cast<File*>(f)->sorvegliato) {
        Stato& s = S();
        std::lock_guard<std::mutex> l(s.m);
        // With 3 armed, two watched writes pass and the third fails. The count is then 0, which
        // means not armed, so later writes go through again.
        if (s.mancanti > 0 && --s.mancanti == 0) {
            s.scattato = true;
            s.ultimoErrore = s.errore;
            // Leaves the error where a failed system call would have left it.
            errno = s.errore;
            return SQLITE_IOERR_WRITE;
        }
    }
    return R(f)->pMethods->xWrite(R(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return R(f)->pMethods->xTruncate(R(f), n); }
int xSync(sqlite3_file* f, int fl) { return R(f)->pMethods->xSync(R(f), fl); }
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return R(f)->pMethods->xFileSize(R(f), n); }
int xLock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int xUnlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
int xSectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int xShmMap(sqlite3_file* f, int i, int n, int b, void volatile** p) { return R(f)->pMethods->xShmMap(R(f), i, n, b, p); }
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); }

// Version 3 of the methods: the system's unix layer has them all.
const sqlite3_io_methods Metodi = {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock,
                                   xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
                                   xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};

int xOpen(sqlite3_vfs* v, const char* nome, sqlite3_file* f, int flags, int* fuori) {
    Stato& s = S();
    File* g = reinterpret_cast<File*>(f);
    // The system's file starts right behind this one, in the room that szOsFile asks SQLite to
    // allocate.
    g->reale = reinterpret_cast<sqlite3_file*>(g + 1);
    // SQLite calls xClose after a failed open only if pMethods is set, so it stays null until the
    // real open has succeeded.
    g->base.pMethods = nullptr;
    const int rc = s.reale->xOpen(s.reale, nome, g->reale, flags, fuori);
    if (rc != SQLITE_OK || !g->reale->pMethods) return rc;   // nothing to close on failure
    {
        std::lock_guard<std::mutex> l(s.m);
        const std::string n = nome ? nome : "";
        // Only main database files count, so writes to a journal neither fail nor use up the
        // countdown. The suffix "cfg.MDB" matches any path that ends so; the length is checked
        // first to keep the start position from going below zero. The choice is made at opening,
        // so arming a suffix later does not affect a file already open.
        g->sorvegliato = (flags & SQLITE_OPEN_MAIN_DB) && !s.suffisso.empty() && n.size() >= s.suffisso.size() &&
                         n.compare(n.size() - s.suffisso.size(), s.suffisso.size(), s.suffisso) == 0;
    }
    g->base.pMethods = &Metodi;
    return rc;
}

int xGetLastError(sqlite3_vfs* v, int n, char* testo) {
    Stato& s = S();
    {
        std::lock_guard<std::mutex> l(s.m);
        // Once the fault has struck, its error is answered until the next arming or the end of the
        // object, and `testo` is left untouched.
        if (s.ultimoErrore) return s.ultimoErrore;
    }
    return s.reale->xGetLastError(s.reale, n, testo);
}

// SQLite keeps the pointer while the layer is registered, so the object needs static storage.
sqlite3_vfs Guasto;

} // namespace

GuastiSqlite::GuastiSqlite() {
    Stato& s = S();
    // Looked up before registering: afterwards the default would be Guasto itself, and forwarded
    // calls would come back to it endlessly. For the same reason two of these objects must not be
    // alive at once.
    s.reale = sqlite3_vfs_find(nullptr);
    // The copy takes over the version and limits of the system's layer; only the name, the size
    // and the functions are then replaced.
    Guasto = *s.reale;
    Guasto.zName = "korb-guasti";
    // Room for both files in one allocation: this layer's File and the system's own behind it.
    Guasto.szOsFile = int(sizeof(File)) + s.reale->szOsFile;
    Guasto.pNext = nullptr;
    Guasto.xOpen = xOpen;
    Guasto.xGetLastError = xGetLastError;
    // Every other operation is the system layer's own, called with its own object.
    Guasto.xDelete = [](sqlite3_vfs*, const char* n, int d) { return S().reale->xDelete(S().reale, n, d); };
    Guasto.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) { return S().reale->xAccess(S().reale, n, f, r); };
    Guasto.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) {
        return S().reale->xFullPathname(S().reale, n, k, o);
    };
    Guasto.xDlOpen = [](sqlite3_vfs*, const char* n) { return S().reale->xDlOpen(S().reale, n); };
    Guasto.xDlError = [](sqlite3_vfs*, int n, char* t) { S().reale->xDlError(S().reale, n, t); };
    Guasto.xDlSym = [](sqlite3_vfs*, void* h, const char* n) { return S().reale->xDlSym(S().reale, h, n); };
    Guasto.xDlClose = [](sqlite3_vfs*, void* h) { S().reale->xDlClose(S().reale, h); };
    Guasto.xRandomness = [](sqlite3_vfs*, int n, char* o) { return S().reale->xRandomness(S().reale, n, o); };
    Guasto.xSleep = [](sqlite3_vfs*, int us) { return S().reale->xSleep(S().reale, us); };
    Guasto.xCurrentTime = [](sqlite3_vfs*, double* t) { return S().reale->xCurrentTime(S().reale, t); };
    Guasto.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return S().reale->xCurrentTimeInt64(S().reale, t); };
    Guasto.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
        return S().reale->xSetSystemCall(S().reale, n, p);
    };
    Guasto.xGetSystemCall = [](sqlite3_vfs*, const char* n) { return S().reale->xGetSystemCall(S().reale, n); };
    Guasto.xNextSystemCall = [](sqlite3_vfs*, const char* n) { return S().reale->xNextSystemCall(S().reale, n); };
    // The 1 makes this the default layer, used by connections that name none. Those opened earlier
    // keep the layer they have.
    sqlite3_vfs_register(&Guasto, 1);
}

GuastiSqlite::~GuastiSqlite() {
    Stato& s = S();
    {
        std::lock_guard<std::mutex> l(s.m);
        // Disarms first, so a file still open through this layer writes normally from here on.
        s.suffisso.clear();
        s.mancanti = 0;
        s.scattato = false;
        s.ultimoErrore = 0;
    }
    sqlite3_vfs_unregister(&Guasto);
    sqlite3_vfs_register(s.reale, 1);
}

void GuastiSqlite::guastaScrittura(const QString& suffisso, int n, int errore) {
    Stato& s = S();
    std::lock_guard<std::mutex> l(s.m);
    s.suffisso = suffisso.toStdString();
    // Counts from this call: 1 fails the next watched write, 0 arms nothing. Arming again drops
    // the earlier countdown and its outcome.
    s.mancanti = n;
    s.errore = errore;
    s.scattato = false;
    s.ultimoErrore = 0;
}

bool GuastiSqlite::scattato() const {
    Stato& s = S();
    std::lock_guard<std::mutex> l(s.m);
    // Stays true after the fault until the next arming, so a test can ask at its end whether the
    // write was really reached.
    return s.scattato;
}

} // namespace korb::test
