#pragma once
// File permissions in force for the tests that need a folder or file that may not be written:
// a process with root's capabilities writes anywhere, so while an object lives the calling
// thread gives up the capabilities that override the permission bits (effective set only;
// they come back at the end). Nothing changes for a process without them.
namespace korb::test {

class PermessiFile {
public:
    PermessiFile();
    ~PermessiFile();
    PermessiFile(const PermessiFile&) = delete;
    PermessiFile& operator=(const PermessiFile&) = delete;

    // Whether the permission bits now hold for this thread.
    bool inVigore() const { return inVigore_; }

private:
    bool ripristina_ = false;
    bool inVigore_ = false;
    unsigned effettivi_[2] = {0, 0};
};

} // namespace korb::test
