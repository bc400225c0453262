/*
 * Makes permission bits bind even a test run as root, and simulates a full disk through the file
 * size limit. The constructor saves the effective capabilities and drops the overriding ones; each
 * mode change then records the previous mode. The destructor undoes both, modes first.
 */
#include "tests/support/PermessiFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korb::test {

namespace {

constexpr unsigned Bit(int c) { return 1u << (c % 32); }
// These capabilities are numbers 1, 2 and 3, so the mask is 14 and lies wholly in the first 32-bit
// word.
constexpr unsigned Scavalcano = Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_FOWNER);

// Version 3 of the interface fills two words, hence the array of two; pid 0 means the calling
// thread.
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
    // Nothing to drop: ripristina_ stays false, so the destructor leaves the capabilities alone.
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
    // Newest first: a path changed twice ends with its first recorded mode, the original one.
    for (auto it = originali_.crbegin(); it != originali_.crend(); ++it) QFile::setPermissions(it->first, it->second);
    if (!ripristina_) return;
    __user_cap_data_struct d[2]{};
    if (!Leggi(d)) return;
    d[0].effective = effettivi_[0];
    d[1].effective = effettivi_[1];
    Scrivi(d);
}

bool PermessiFile::efficaci() {
    if (efficaci_ >= 0) return efficaci_ == 1;
    // A failed set-up is remembered as "no" too; only -1 means not tried yet.
    efficaci_ = 0;
    QTemporaryDir prova(QDir::tempPath() + QStringLiteral("/korb-permessi-XXXXXX"));
    if (!prova.isValid()) return false;
    const QString cartella = prova.path();
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile f(QDir(cartella).filePath(QStringLiteral("scritto")));
    efficaci_ = f.open(QIODevice::WriteOnly) ? 0 : 1;
    f.close();
    QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return efficaci_ == 1;
}

bool PermessiFile::imposta(const QString& percorso, QFileDevice::Permissions permessi) {
    const QFileInfo fi(percorso);
    if (!fi.exists()) return false;
    originali_ << qMakePair(percorso, fi.permissions());
    return QFile::setPermissions(percorso, permessi);
}

bool PermessiFile::soloLettura(const QString& percorso) {
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (QFileInfo(percorso).isDir()) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    return imposta(percorso, p);
}

bool PermessiFile::illeggibile(const QString& percorso) { return imposta(percorso, {}); }

void SenzaSpazio(const std::function<void()>& f) {
    rlimit prima{};
    getrlimit(RLIMIT_FSIZE, &prima);
    rlimit nessuno = prima;
    // Only the soft limit drops; the untouched hard limit lets it be raised again afterwards.
    nessuno.rlim_cur = 0;
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &nessuno);
    f();
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
}

} // namespace korb::test
