#pragma once
// File permissions in force for the tests that need a folder or file that may not be written:
// a process with root's capabilities writes anywhere, so while an object lives the calling
// thread gives up the capabilities that override the permission bits (effective set only;
// they come back at the end). Nothing changes for a process without them. The program's file
// work in these tests runs on that one thread.
//
// The modes set through the object are put back at its end, before the capabilities, so the
// test's temporary folder can be removed. efficaci() says, by trying, whether a folder made
// read-only here refuses a new file to this thread.
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace korb::test {

class PermessiFile {
public:
    PermessiFile();
    ~PermessiFile();
    PermessiFile(const PermessiFile&) = delete;
    PermessiFile& operator=(const PermessiFile&) = delete;

    // Whether the permission bits now hold for this thread.
    bool inVigore() const { return inVigore_; }
    // Whether a folder made read-only here really refuses a new file to this thread.
    bool efficaci();

    // Folder or file made readable (and, for a folder, searchable) but not writable.
    bool soloLettura(const QString& percorso);
    // File made neither readable nor writable.
    bool illeggibile(const QString& percorso);

private:
    bool imposta(const QString& percorso, QFileDevice::Permissions permessi);

    bool ripristina_ = false;
    bool inVigore_ = false;
    unsigned effettivi_[2] = {0, 0};
    QList<QPair<QString, QFileDevice::Permissions>> originali_;
    int efficaci_ = -1;
};

// Runs `f` as on a full disk: no file may grow meanwhile (a write past a file's end fails with
// EFBIG; the signal that would end the process is ignored).
void SenzaSpazio(const std::function<void()>& f);

} // namespace korb::test
