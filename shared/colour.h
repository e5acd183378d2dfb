// Colour values and the pen-style setting of both programs' palettes.
#pragma once

#include <cstdint>

// Colour value 0x00BBGGRR from red, green, blue.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// The pen-style setting of the dash-style pens: 0 solid, 1 dash, 2 dot (the
// platform's pen styles of the same numbers).
constexpr int32_t kMaxPenStyle = 2;

// Pen style of the dash-style pens: the setting when it is 0 (solid), 1
// (dash) or 2 (dot), else solid.
constexpr int DashPenStyle(int32_t penStyleSetting) {
    return penStyleSetting >= 0 && penStyleSetting <= kMaxPenStyle ? penStyleSetting : 0;
}
