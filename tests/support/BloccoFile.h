#pragma once
// Another workstation holding the write lock of a SQLite file: an exclusive transaction on a
// connection of its own, in a thread of its own, so that the test's thread may block on the
// file meanwhile (a start that retries its opening, an exit that makes its last attempt).
// The constructor returns once the lock is held; it is let go after `ms` (or never, for -1)
// or at rilascia() and at the end of the object.
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace korb::test {

class BloccoFile {
public:
    explicit BloccoFile(const QString& file, int ms = -1);
    ~BloccoFile();
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;

    bool preso() const { return preso_; }
    // Lets the lock go and waits until it is gone.
    void rilascia();

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool pronto_ = false, preso_ = false, fine_ = false;
    std::thread filo_;
};

} // namespace korb::test
