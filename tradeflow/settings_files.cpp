/*
 * Builds the paths of the settings, symbol-settings and window-position files under a base folder,
 * and reads and writes those files through the field tables and the shared record functions. For
 * the symbol file, hooks load and store the flat trend-line table. A symbol read falls back to the
 * general settings file when the symbol's own file cannot be read, and on both paths ends by
 * calling SettingsApplied. A small fixed-layout list-reader file is read and written through its
 * own table, with no clamp function.
 */
#include "settings_files.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "atomic_file.h"
#include "field_codec.h"
#include "file_names.h"
#include "settings_io.h"

namespace {

// On failure the output is emptied, so a caller that ignores the result still holds no cut path.
bool InBaseFolder(const char* baseFolder, const char* name, char* out, size_t size) {
    if (FormatBounded(out, size, "%s%s", baseFolder != nullptr ? baseFolder : "", name)) return true;
    if (size > 0) out[0] = '\0';
    return false;
}

}  // namespace

bool BuildSymbolSettingsPath(const char* baseFolder, const char* symbol, char* out, size_t size) {
    return BuildBaseSymbolPath(baseFolder, kSymbolSettingsFolder, symbol, "_QV.set", out, size);
}

bool BuildWindowPositionPath(const char* baseFolder, const char* symbol, int interval, char* out, size_t size) {
    char suffix[32];
    // Example: interval 5 gives the suffix "_5.dspos"; 32 chars leave room for any int.
    if (!FormatBounded(suffix, sizeof suffix, "_%d.dspos", interval)) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return BuildBaseSymbolPath(baseFolder, kWindowPositionFolder, symbol, suffix, out, size);
}

bool BuildSettingsPath(const char* baseFolder, char* out, size_t size) {
    return InBaseFolder(baseFolder, kSettingsFileName, out, size);
}

bool ReadSettingsFile(const char* path, TradeflowSettings* s) {
    // ReadSettingsRecord receives ClampSettings, the range step that the decoders in settings.cpp
    // leave out.
    return ReadSettingsRecord(path, SettingsFileFields(), s, ClampSettings);
}

bool WriteSettingsFile(const char* path, const TradeflowSettings& s) {
    return WriteFieldFile(path, SettingsFileFields(), &s);
}

bool ReadSymbolSettingsFile(const char* path, TradeflowSettings* s, uint8_t* flatTable, bool* flatRead,
                            bool keepModeAndFilter) {
    *flatRead = false;
    const uint8_t mode = s->displayMode;
    const uint8_t filter = s->tradeFilter;
    std::vector<uint8_t> data;
    // data receives the file's bytes so the flat table can be taken from them below.
    if (!ReadSettingsRecord(path, SymbolSettingsFileFields(), s, ClampSettings, &data)) return false;
    if (keepModeAndFilter) {
        // The command line's values stay exactly as given.
        s->displayMode = mode;
        s->tradeFilter = filter;
    }
    // The table needs at least 1673 bytes; a shorter file still counts as read, with flatRead left
    // false.
    if (data.size() >= kSymbolFlatTableOffset + kFlatTrendlineTableBytes) {
        std::memcpy(flatTable, data.data() + kSymbolFlatTableOffset, kFlatTrendlineTableBytes);
        *flatRead = true;
    }
    return true;
}

bool WriteSymbolSettingsFile(const char* path, const TradeflowSettings& s, const uint8_t* flatTable) {
    // One extern block: the table's bytes placed at offset 1269 beside the encoded fields.
    const FieldFileExtern flat{kSymbolFlatTableOffset, flatTable, kFlatTrendlineTableBytes};
    return WriteFieldFile(path, SymbolSettingsFileFields(), &s, &flat, 1);
}

bool ReadSettings(const char* baseFolder, TradeflowSettings* s) {
    char path[kMaxPathChars];
    return BuildSettingsPath(baseFolder, path, sizeof path) && ReadSettingsFile(path, s);
}

bool WriteSettings(const char* baseFolder, const TradeflowSettings& s) {
    char path[kMaxPathChars];
    return BuildSettingsPath(baseFolder, path, sizeof path) && WriteSettingsFile(path, s);
}

bool ReadSymbolSettings(const char* baseFolder, TradeflowSettings* s, SymbolSettingsHooks& hooks, const char* symbol,
                        bool keepModeAndFilter) {
    char path[kMaxPathChars];
    uint8_t flat[kFlatTrendlineTableBytes];
    bool flatRead = false;
    // own is false when the path does not fit or the symbol file cannot be read; the hooks then
    // get no flat table.
    const bool own = BuildSymbolSettingsPath(baseFolder, symbol, path, sizeof path) &&
                     ReadSymbolSettingsFile(path, s, flat, &flatRead, keepModeAndFilter);
    if (!own) {
        // Fallback to the general settings file; its result is not reported, and the return value
        // still says the symbol file was not used.
        ReadSettings(baseFolder, s);
    } else if (flatRead) {
        hooks.LoadFlatTrendlines(flat);
    }
    // Called on both paths, so whatever settings ended up in s are applied either way.
    hooks.SettingsApplied();
    return own;
}

bool WriteSymbolSettings(const char* baseFolder, const TradeflowSettings& s, SymbolSettingsHooks& hooks,
                         const char* symbol) {
    char path[kMaxPathChars];
    if (!BuildSymbolSettingsPath(baseFolder, symbol, path, sizeof path)) return false;
    // Zeroed before the hook fills it, so bytes the hook leaves alone are written as zeros; the
    // path is checked first, so a path that does not fit never reaches the hook.
    uint8_t flat[kFlatTrendlineTableBytes] = {};
    hooks.StoreFlatTrendlines(flat);
    return WriteSymbolSettingsFile(path, s, flat);
}

namespace {

static_assert(std::is_standard_layout<ListReaderSettings>::value, "addressed with offsetof");

// The Bytes fields carry the other parts whole: head is bytes 0 to 103, left and top are i32 at
// 104 and 108, and tail runs from 112 on.
constexpr FieldLayout kListReaderFields[] = {
    PVLK_FIELD(1, Bytes, 0, ListReaderSettings, head),
    PVLK_FIELD(2, I32, 104, ListReaderSettings, left),
    PVLK_FIELD(3, I32, 108, ListReaderSettings, top),
    PVLK_FIELD(4, Bytes, 112, ListReaderSettings, tail),
};
constexpr size_t kListReaderCount = sizeof kListReaderFields / sizeof kListReaderFields[0];
static_assert(FieldTableIsSound(kListReaderFields, kListReaderCount, kListReaderSettingsBytes), "ListRead.set layout");

}  // namespace

bool ReadListReaderSettings(const char* path, ListReaderSettings* r) {
    // No clamp step here, unlike the settings reads.
    return ReadFieldFile(path, TableOf(kListReaderFields), r);
}

bool WriteListReaderSettings(const char* path, const ListReaderSettings& r) {
    return WriteFieldFile(path, TableOf(kListReaderFields), &r);
}
