#pragma once

#include <cstring>

// Whether two extended values are the same bit for bit: their ten significant bytes
// (== would let -0 pass for 0, and no NaN for itself).
inline bool SameBits(long double A, long double B) {
    return std::memcmp(&A, &B, 10) == 0;
}
