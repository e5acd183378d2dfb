// The breadth-model client's settings files:
// - "PVLK_VELTM1.set" in the base folder: every setting, the program's defaults;
// - "<base>VeltrSymDefaults\<symbol>.set": one symbol's settings followed by
//   its 25 trend-line entries (read when a preset is chosen);
// - "<base>VeltrWinPos\<symbol>.dspos": the main window's placement for a
//   symbol, the same line as the trade-flow client's and whatever the working
//   interval.
// Symbol-derived names go through SymbolToFileName; a refused symbol or a path
// that does not fit is never opened. No message is shown for these files: one
// that does not open leaves the settings as they were, one that cannot be
// written is not written (through a temporary file and a replace).
#pragma once

#include <cstddef>

#include "breadth_settings.h"
#include "trendline.h"
#include "window_position.h"

constexpr const char* kBreadthSettingsFileName = "PVLK_VELTM1.set";
constexpr const char* kBreadthSymbolSettingsFolder = "VeltrSymDefaults";
constexpr const char* kBreadthWindowPositionFolder = "VeltrWinPos";
constexpr const char* kBreadthLimitsFolder = "VeltrLimits";
constexpr const char* kBreadthTrendlineFolder = "DataSets";

// Base folder: the start folder with its separator at the end.
bool BuildBreadthSettingsPath(const char* baseFolder, char* out, size_t size);
bool BuildBreadthSymbolSettingsPath(const char* baseFolder, const char* symbol, char* out, size_t size);
bool BuildBreadthWindowPositionPath(const char* baseFolder, const char* symbol, char* out, size_t size);

// Creates the folders the program keeps its files in, if missing, in the base
// folder: "VeltrLimits", "VeltrWinPos", "VeltrSymDefaults" and "DataSets" (the
// trend lines). False when one could not be made.
bool CreateBreadthFolders(const char* baseFolder);

// The files at a given path. Readers take the fields the file holds whole,
// then hold the values to the dialogs' ranges (ClampBreadthSettings); false,
// with *s unchanged, when the file does not open.
bool ReadBreadthSettingsFile(const char* path, BreadthSettings* s);
bool WriteBreadthSettingsFile(const char* path, const BreadthSettings& s);
// The trend-line entries that the file holds whole go into `table` (25
// entries; null: not read), the others stay as they were; *entriesRead (may
// be null) tells how many. A last index outside -1 .. 24 empties the table.
bool ReadBreadthSymbolSettingsFile(const char* path, BreadthSettings* s, TrendlineEntry* table, int* entriesRead);
// Writes the settings and the 25 entries of `table` (null: an empty table).
bool WriteBreadthSymbolSettingsFile(const char* path, const BreadthSettings& s, const TrendlineEntry* table);

// The program's files over its settings.
// ReadSettings: a missing file changes nothing. True when it opened.
bool ReadBreadthSettings(const char* baseFolder, BreadthSettings* s);
bool WriteBreadthSettings(const char* baseFolder, const BreadthSettings& s);
// ReadSymbolSettings: when the symbol has no file (or its name is refused)
// nothing at all changes, neither settings nor trend lines.
bool ReadBreadthSymbolSettings(const char* baseFolder, const char* symbol, BreadthSettings* s, TrendlineEntry* table);
bool WriteBreadthSymbolSettings(const char* baseFolder, const char* symbol, const BreadthSettings& s,
                                const TrendlineEntry* table);

// ReadWindowPosition / WriteWindowPosition: the symbol's placement line. An
// empty or refused symbol names no file, so nothing is read or written.
bool ReadBreadthWindowPosition(const char* baseFolder, const char* symbol, WindowPositionValues* out);
bool WriteBreadthWindowPosition(const char* baseFolder, const char* symbol, const WindowPositionValues& v);
