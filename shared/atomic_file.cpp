#include "atomic_file.h"

#include <atomic>
#include <cstdio>

#include "file_names.h"

#if defined(_WIN32)
#include <windows.h>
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

// Makes temp the file at path, replacing one that is there. On Windows both
// names go through the narrow API, as fopen took them: the bytes mean the
// same (ANSI code page) in both steps whatever characters the folder has.
bool ReplaceWith(const char* temp, const char* path) {
#if defined(_WIN32)
    return MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(temp, path) == 0;
#endif
}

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
    ok = ok && ReplaceWith(temp, path);
    if (!ok) std::remove(temp);
    return ok;
}

bool ReadFilePrefix(const char* path, void* out, size_t maxBytes, size_t* got) {
    *got = 0;
    if (path == nullptr || path[0] == '\0') return false;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    *got = maxBytes == 0 ? 0 : std::fread(out, 1, maxBytes, f);
    std::fclose(f);
    return true;
}
