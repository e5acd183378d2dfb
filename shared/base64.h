// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string Base64Encode(const uint8_t* data, size_t size);
// False on any character outside the alphabet or a bad length or padding;
// surrounding blanks and line ends are ignored.
bool Base64Decode(const std::string& text, std::vector<uint8_t>* out);
