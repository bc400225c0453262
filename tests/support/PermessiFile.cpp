#include "tests/support/PermessiFile.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korb::test {

namespace {

constexpr unsigned Bit(int c) { return 1u << (c % 32); }
constexpr unsigned Scavalcano = Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_FOWNER);

bool Leggi(__user_cap_data_struct (&d)[2]) {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &h, d) == 0;
}

bool Scrivi(__user_cap_data_struct (&d)[2]) {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &h, d) == 0;
}

} // namespace

PermessiFile::PermessiFile() {
    __user_cap_data_struct d[2]{};
    if (!Leggi(d)) return;
    effettivi_[0] = d[0].effective;
    effettivi_[1] = d[1].effective;
    if (!(d[0].effective & Scavalcano)) {
        inVigore_ = true;
        return;
    }
    d[0].effective &= ~Scavalcano;
    if (!Scrivi(d)) return;
    ripristina_ = true;
    inVigore_ = true;
}

PermessiFile::~PermessiFile() {
    if (!ripristina_) return;
    __user_cap_data_struct d[2]{};
    if (!Leggi(d)) return;
    d[0].effective = effettivi_[0];
    d[1].effective = effettivi_[1];
    Scrivi(d);
}

} // namespace korb::test
