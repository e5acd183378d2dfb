/*
 * Gives each fuzzing process its own scratch folder, named by process id. It lives under /dev/shm
 * when that is a writable directory, and under the system temp folder otherwise. ScratchFolder
 * creates it once, first clearing any leftover folder of the same name, and arranges for it to be
 * removed at exit. WriteScratchFile and ScratchBurstLocation both go through ScratchFolder, so
 * whichever of them is called first creates the folder. A failed check prints the condition and
 * where it was, then aborts.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A memory-backed folder where the system has one: every input is a file
// written and read, and a disk makes that the slowest part of a run.
fs::path TempRoot() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

std::string MakeScratchFolder() {
    const fs::path dir = TempRoot() / ("pvlk_fuzz_" + std::to_string(long(getpid())));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // Static, because the exit handler is a captureless lambda and can only reach static storage.
    static std::string remove;
    remove = dir.string();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(remove, ignored);
    });
    return dir.string() + "/";
}

}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = MakeScratchFolder();
    return folder;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + name;
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!fs::exists(parent, ec)) fs::create_directories(parent);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) FuzzCheckFailed("the scratch file opens", __FILE__, __LINE__);
    // An empty input skips fwrite and counts as written, so it leaves an empty file; the "wb" mode
    // has already truncated the previous input.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) FuzzCheckFailed("the scratch file is written", __FILE__, __LINE__);
    return path;
}

void FuzzCheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

const std::string& ScratchBurstLocation() {
    static const std::string location = [] {
        // Drops the trailing separator, so for "/dev/shm/pvlk_fuzz_123/" the file holds
        // "/dev/shm/pvlk_fuzz_123".
        const std::string folder = ScratchFolder().substr(0, ScratchFolder().size() - 1);
        return WriteScratchFile("BurstLocation.txt", reinterpret_cast<const uint8_t*>(folder.data()), folder.size());
    }();
    return location;
}
