/*
 * Copies a block's description with underscores shown as blanks, and computes close-to-close
 * changes.
 */
#include "history_copy.h"

#include <cstring>

void CopyBlockDescription(const BarDataBlock& block, char* out, size_t size) {
    if (size == 0) return;
    // strnlen because the description may fill its field without a terminator.
    const size_t length = strnlen(block.description, sizeof block.description);
    size_t o = 0;
    for (; o < length && o < size - 1; ++o) out[o] = block.description[o] == '_' ? ' ' : block.description[o];
    out[o] = '\0';
}

void ComputeCloseChanges(const double* close, double* change, int n) {
    if (n < 1) return;
    change[0] = 0.0;
    for (int i = 1; i < n; ++i) change[i] = close[i] - close[i - 1];
}
