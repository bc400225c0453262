// The regression run of a fuzz target without libFuzzer: every file of the folders (or the
// files) named on the command line goes once through LLVMFuzzerTestOneInput, in name order.
// An input that breaks an invariant aborts the run, after its name is printed.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

char corrente[4096];

void Segnale(int s) {
    const char prima[] = "regression input: ";
    [[maybe_unused]] ssize_t w = write(2, prima, sizeof prima - 1);
    w = write(2, corrente, std::strlen(corrente));
    w = write(2, "\n", 1);
    std::signal(s, SIG_DFL);
    std::raise(s);
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    for (int s : {SIGABRT, SIGSEGV, SIGILL, SIGFPE, SIGBUS}) std::signal(s, Segnale);

    std::vector<std::filesystem::path> file;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) file.push_back(e.path());
        } else {
            file.push_back(p);
        }
    }
    std::sort(file.begin(), file.end());
    if (file.empty()) {
        std::fprintf(stderr, "no input: name the corpus folders or files\n");
        return 2;
    }
    for (const auto& f : file) {
        std::snprintf(corrente, sizeof corrente, "%s", f.c_str());
        std::ifstream in(f, std::ios::binary);
        const std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(d.data()), d.size());
    }
    std::printf("%zu inputs passed\n", file.size());
    return 0;
}
