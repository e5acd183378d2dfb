// Per-bar arrays on the heap: the records of both programs are parallel arrays
// of N entries, oldest first.
//
// HeapArray owns one such array: it releases it when it goes, may be moved but
// never copied, and reads like the plain pointer the drawing and model code
// take (`a[i]`, `a == nullptr`, passing it where a pointer is wanted). A
// temporary never hands out its pointer, so nothing keeps one past its life.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

template <typename T>
class HeapArray {
public:
    HeapArray() = default;
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;
    HeapArray(HeapArray&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    HeapArray& operator=(HeapArray&& other) noexcept {
        if (this != &other) {
            std::free(p_);
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }
    ~HeapArray() { std::free(p_); }

    // n zeroed entries (at least one) in place of what it held; false, holding
    // nothing, when out of memory.
    bool Allocate(int n) {
        reset();
        p_ = static_cast<T*>(std::calloc(size_t(n > 0 ? n : 1), sizeof(T)));
        return p_ != nullptr;
    }
    void reset() {
        std::free(p_);
        p_ = nullptr;
    }

    T* get() & { return p_; }
    const T* get() const& { return p_; }
    T& operator[](std::ptrdiff_t i) { return p_[i]; }
    const T& operator[](std::ptrdiff_t i) const { return p_[i]; }
    operator T*() & { return p_; }
    operator const T*() const& { return p_; }
    operator T*() && = delete;

private:
    T* p_ = nullptr;
};

template <typename T>
bool AllocArray(HeapArray<T>* p, int n) {
    return p->Allocate(n);
}

template <typename T>
void ZeroArray(T* p, int n) {
    if (p != nullptr && n > 0) std::memset(p, 0, size_t(n) * sizeof(T));
}
template <typename T>
void ZeroArray(HeapArray<T>& p, int n) {
    ZeroArray(p.get(), n);
}

// Moves entries 1..n-1 to 0..n-2; entry n-1 keeps its value.
template <typename T>
void ShiftLeft(T* p, int n) {
    if (p != nullptr && n > 1) std::memmove(p, p + 1, size_t(n - 1) * sizeof(T));
}
template <typename T>
void ShiftLeft(HeapArray<T>& p, int n) {
    ShiftLeft(p.get(), n);
}
