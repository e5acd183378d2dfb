// What the fuzz targets share. The file readers open paths, so each target
// writes its input to a file in a scratch folder of its own process (several
// fuzzing processes may run side by side) and hands the reader that path.
// FUZZ_CHECK stops the run like a crash when a reader breaks a promise of its
// header, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The scratch folder (created on first use, removed when the process ends),
// ending in a path separator.
const std::string& ScratchFolder();

// Writes size bytes to `name` inside the scratch folder (sub-folders are
// created); returns the file's path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// A "BurstLocation.txt" in the scratch folder that names the scratch folder
// itself, so day files written to "Data_Burst/" there are found; its path.
const std::string& ScratchBurstLocation();

[[noreturn]] void FuzzCheckFailed(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : FuzzCheckFailed(#condition, __FILE__, __LINE__))
