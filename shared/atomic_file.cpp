#include "atomic_file.h"

#include <atomic>
#include <cstdio>

#include "file_names.h"
#include "replace_file.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

long ProcessId() {
#if defined(_WIN32)
    return long(_getpid());
#else
    return long(getpid());
#endif
}

// Pushes the written bytes to the disk before the rename makes them the file.
bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

std::atomic<unsigned> g_tempCounter{0};

}  // namespace

bool WriteFileAtomic(const char* path, const void* data, size_t size, FileMode mode) {
    if (path == nullptr || path[0] == '\0') return false;
    // Unique per process and call, so copies of the program started side by
    // side never share a temporary file.
    char temp[kMaxPathChars];
    if (!FormatBounded(temp, sizeof temp, "%s.%ld-%u.tmp", path, ProcessId(), g_tempCounter.fetch_add(1))) {
        return false;
    }
    std::FILE* f = std::fopen(temp, mode == FileMode::Text ? "w" : "wb");
    if (f == nullptr) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && ReplaceFileWith(temp, path);
    if (!ok) std::remove(temp);
    return ok;
}

#if !defined(_WIN32)
bool ReplaceFileWith(const char* temp, const char* path) { return std::rename(temp, path) == 0; }
#endif

bool ReadFilePrefix(const char* path, void* out, size_t maxBytes, size_t* got) {
    *got = 0;
    if (path == nullptr || path[0] == '\0') return false;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    *got = maxBytes == 0 ? 0 : std::fread(out, 1, maxBytes, f);
    std::fclose(f);
    return true;
}
