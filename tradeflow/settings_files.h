// The trade-flow client's settings files: "PVLK_QV.set" (all settings, the
// program's defaults), "SymbolSettings\<symbol>_QV.set" (one symbol's
// settings with its flat trend lines), the window-position file name per
// symbol and interval, and the list reader's "ListRead.set". Paths are
// relative to the current folder ("ListRead.set": the caller passes it with
// its folder). No message is shown for any of these files: a file that does
// not open leaves the settings as they were, and one that cannot be written
// is not written. Every write goes through a temporary file and a replace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings.h"

constexpr const char* kSettingsFileName = "PVLK_QV.set";
constexpr const char* kSymbolSettingsFolder = "SymbolSettings";
constexpr const char* kWindowPositionFolder = "SumbrWinPos";
constexpr const char* kListReaderFileName = "ListRead.set";

// "<base>SymbolSettings\<symbol>_QV.set" and
// "<base>SumbrWinPos\<symbol>_<interval>.dspos" (interval in minutes, 1000
// daily, 10000 weekly), the symbol made safe by SymbolToFileName; the base
// folder ends in its separator. False, with out empty, when the symbol is
// refused or the path does not fit.
bool BuildSymbolSettingsPath(const char* baseFolder, const char* symbol, char* out, size_t size);
bool BuildWindowPositionPath(const char* baseFolder, const char* symbol, int interval, char* out, size_t size);
// "<base>PVLK_QV.set"; false, with out empty, when it does not fit.
bool BuildSettingsPath(const char* baseFolder, char* out, size_t size);

// The files at a given path. Readers open read-only, take the fields the file
// holds whole, then hold the values to the dialogs' ranges (ClampSettings);
// false, with *s unchanged, when the file does not open.
bool ReadSettingsFile(const char* path, TradeflowSettings* s);
bool WriteSettingsFile(const char* path, const TradeflowSettings& s);
// flatTable receives the 404-byte flat trend-line table; *flatRead tells
// whether the file held it whole. With keepModeAndFilter (a command-line start
// before its first re-request) the display mode and trade filter stay.
bool ReadSymbolSettingsFile(const char* path, TradeflowSettings* s, uint8_t* flatTable, bool* flatRead,
                            bool keepModeAndFilter);
bool WriteSymbolSettingsFile(const char* path, const TradeflowSettings& s, const uint8_t* flatTable);

// What the main window and the flat trend lines provide to the symbol
// settings. The defaults do nothing.
class SymbolSettingsHooks {
public:
    virtual ~SymbolSettingsHooks() = default;
    // Fills the 404 bytes of the current flat trend-line table for writing.
    virtual void StoreFlatTrendlines(uint8_t* /*table*/) {}
    // Takes a table read from a symbol's file and re-registers its places.
    virtual void LoadFlatTrendlines(const uint8_t* /*table*/) {}
    // Runs after a symbol's settings (or the defaults in their place) were
    // read: menu check marks, the palette, the strip's display-mode and
    // trade-filter buttons.
    virtual void SettingsApplied() {}
};

// The program's settings files over its settings, in the base folder.
// Reads "PVLK_QV.set"; a missing file changes nothing. True when it opened.
bool ReadSettings(const char* baseFolder, TradeflowSettings* s);
// Writes all 74 fields to "PVLK_QV.set".
bool WriteSettings(const char* baseFolder, const TradeflowSettings& s);
// Reads the symbol's SymbolSettingsFile, or "PVLK_QV.set" whole when the
// symbol has none (or its name is refused), then runs the settingsApplied
// hook. True when the symbol's own file was read.
bool ReadSymbolSettings(const char* baseFolder, TradeflowSettings* s, SymbolSettingsHooks& hooks, const char* symbol,
                        bool keepModeAndFilter);
// Writes the symbol's SymbolSettingsFile with the current flat trend lines.
bool WriteSymbolSettings(const char* baseFolder, const TradeflowSettings& s, SymbolSettingsHooks& hooks,
                         const char* symbol);

// "ListRead.set": one 228-byte record of the list reader, of which only the
// window's left and top (i32 at offsets 104 and 108) mean anything; the other
// bytes pass through.
constexpr size_t kListReaderSettingsBytes = 228;
struct ListReaderSettings {
    uint8_t head[104] = {};
    int32_t left = 0;
    int32_t top = 0;
    uint8_t tail[116] = {};
};
// True when the file opened; the fields it holds whole are taken.
bool ReadListReaderSettings(const char* path, ListReaderSettings* r);
bool WriteListReaderSettings(const char* path, const ListReaderSettings& r);
