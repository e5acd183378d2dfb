// Per-bar arrays on the heap: the records of both programs are parallel arrays
// of N entries, oldest first.
#pragma once

#include <cstdlib>
#include <cstring>

template <typename T>
bool AllocArray(T** p, int n) {
    *p = static_cast<T*>(std::calloc(size_t(n > 0 ? n : 1), sizeof(T)));
    return *p != nullptr;
}

template <typename T>
void FreeArray(T** p) {
    std::free(*p);
    *p = nullptr;
}

template <typename T>
void ZeroArray(T* p, int n) {
    if (p != nullptr && n > 0) std::memset(p, 0, size_t(n) * sizeof(T));
}

// Moves entries 1..n-1 to 0..n-2; entry n-1 keeps its value.
template <typename T>
void ShiftLeft(T* p, int n) {
    if (p != nullptr && n > 1) std::memmove(p, p + 1, size_t(n - 1) * sizeof(T));
}
