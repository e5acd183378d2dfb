/*
 * Builds the base-folder paths of the breadth client's settings, symbol-settings and
 * window-position files, creates its folders, and reads and writes those files. Each Read/Write
 * over a base folder builds its path first and touches no file when that fails. The file functions
 * hand the field tables to the shared ReadSettingsRecord and WriteFieldFile, applying
 * ClampBreadthSettings on read. The symbol file is the settings image followed by the trend-line
 * bytes, which the read decodes itself and the write passes as one extern range.
 */
#include "breadth_settings_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "field_codec.h"
#include "file_names.h"
#include "settings_io.h"

namespace {

// Returns FormatBounded's result; a null argument gives false and, where there is room, an empty
// out string.
bool BaseFolderPath(const char* baseFolder, const char* name, char* out, size_t size) {
    if (baseFolder == nullptr || name == nullptr) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return FormatBounded(out, size, "%s%s", baseFolder, name);
}

// True only when the folder exists afterwards: an existing folder raises no error, and the
// is_directory check makes a file of that name count as failure.
bool MakeFolder(const char* path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path), ec);
    return !ec && std::filesystem::is_directory(std::filesystem::path(path), ec);
}

}  // namespace

bool BuildBreadthSettingsPath(const char* baseFolder, char* out, size_t size) {
    return BaseFolderPath(baseFolder, kBreadthSettingsFileName, out, size);
}

bool BuildBreadthSymbolSettingsPath(const char* baseFolder, const char* symbol, char* out, size_t size) {
    return baseFolder != nullptr &&
           BuildBaseSymbolPath(baseFolder, kBreadthSymbolSettingsFolder, symbol, ".set", out, size);
}

bool BuildBreadthWindowPositionPath(const char* baseFolder, const char* symbol, char* out, size_t size) {
    return baseFolder != nullptr &&
           BuildBaseSymbolPath(baseFolder, kBreadthWindowPositionFolder, symbol, ".dspos", out, size);
}

bool CreateBreadthFolders(const char* baseFolder) {
    char path[kMaxPathChars];
    // Each later line puts ok after the &&, so every folder is still tried after an earlier
    // failure, and the result is false if any one failed.
    bool ok = BaseFolderPath(baseFolder, kBreadthLimitsFolder, path, sizeof path) && MakeFolder(path);
    ok = BaseFolderPath(baseFolder, kBreadthWindowPositionFolder, path, sizeof path) && MakeFolder(path) && ok;
    ok = BaseFolderPath(baseFolder, kBreadthSymbolSettingsFolder, path, sizeof path) && MakeFolder(path) && ok;
    ok = BaseFolderPath(baseFolder, kBreadthTrendlineFolder, path, sizeof path) && MakeFolder(path) && ok;
    return ok;
}

bool ReadBreadthSettingsFile(const char* path, BreadthSettings* s) {
    return ReadSettingsRecord(path, BreadthSettingsFields(), s, ClampBreadthSettings);
}

bool WriteBreadthSettingsFile(const char* path, const BreadthSettings& s) {
    return WriteFieldFile(path, BreadthSettingsFields(), &s);
}

bool ReadBreadthSymbolSettingsFile(const char* path, BreadthSettings* s, TrendlineEntry* table, int* entriesRead) {
    // Reset first so a file that does not open reports 0 entries.
    if (entriesRead != nullptr) *entriesRead = 0;
    std::vector<uint8_t> data;
    if (!ReadSettingsRecord(path, BreadthSymbolSettingsFields(), s, ClampBreadthSettings, &data)) return false;
    // Only whole entries: one the file ends inside stays as it was.
    size_t entries = 0;
    // Counts only whole entries past the settings image, capped at the table's count. Example with
    // 104-byte entries: a 1677-byte file holds 258 trend-line bytes, 2 entries, and the 50 left
    // over are ignored.
    if (data.size() > kBreadthSettingsFileBytes) {
        entries = (data.size() - kBreadthSettingsFileBytes) / kTrendlineEntryBytes;
        if (entries > size_t(kTrendlineCount)) entries = kTrendlineCount;
    }
    // With a null table nothing is decoded and *entriesRead stays 0 even when the file holds
    // entries.
    if (table != nullptr && entries > 0) {
        DecodeTrendlineFile(data.data() + kBreadthSettingsFileBytes, entries * kTrendlineEntryBytes, table);
        if (entriesRead != nullptr) *entriesRead = int(entries);
    }
    return true;
}

bool WriteBreadthSymbolSettingsFile(const char* path, const BreadthSettings& s, const TrendlineEntry* table) {
    // The zeroed buffer is filled from the table, or from a cleared table when it is null, so the
    // file always carries a full trend-line block.
    std::vector<uint8_t> lines(kTrendlineFileBytes, 0);
    if (table != nullptr) {
        EncodeTrendlineFile(table, lines.data());
    } else {
        std::vector<TrendlineEntry> empty(kTrendlineCount);
        ClearTrendlines(empty.data(), kTrendlineCount);
        EncodeTrendlineFile(empty.data(), lines.data());
    }
    // The trend-line bytes form one extern range starting at offset kBreadthSettingsFileBytes,
    // right after the settings image.
    const FieldFileExtern extern_{kBreadthSettingsFileBytes, lines.data(), lines.size()};
    return WriteFieldFile(path, BreadthSymbolSettingsFields(), &s, &extern_, 1);
}

bool ReadBreadthSettings(const char* baseFolder, BreadthSettings* s) {
    char path[kMaxPathChars];
    return BuildBreadthSettingsPath(baseFolder, path, sizeof path) && ReadBreadthSettingsFile(path, s);
}

bool WriteBreadthSettings(const char* baseFolder, const BreadthSettings& s) {
    char path[kMaxPathChars];
    return BuildBreadthSettingsPath(baseFolder, path, sizeof path) && WriteBreadthSettingsFile(path, s);
}

bool ReadBreadthSymbolSettings(const char* baseFolder, const char* symbol, BreadthSettings* s, TrendlineEntry* table) {
    char path[kMaxPathChars];
    return BuildBreadthSymbolSettingsPath(baseFolder, symbol, path, sizeof path) &&
           ReadBreadthSymbolSettingsFile(path, s, table, nullptr);
}

bool WriteBreadthSymbolSettings(const char* baseFolder, const char* symbol, const BreadthSettings& s,
                                const TrendlineEntry* table) {
    char path[kMaxPathChars];
    return BuildBreadthSymbolSettingsPath(baseFolder, symbol, path, sizeof path) &&
           WriteBreadthSymbolSettingsFile(path, s, table);
}

bool ReadBreadthWindowPosition(const char* baseFolder, const char* symbol, WindowPositionValues* out) {
    char path[kMaxPathChars];
    return BuildBreadthWindowPositionPath(baseFolder, symbol, path, sizeof path) && ReadWindowPositionFile(path, out);
}

bool WriteBreadthWindowPosition(const char* baseFolder, const char* symbol, const WindowPositionValues& v) {
    char path[kMaxPathChars];
    return BuildBreadthWindowPositionPath(baseFolder, symbol, path, sizeof path) && WriteWindowPositionFile(path, v);
}
