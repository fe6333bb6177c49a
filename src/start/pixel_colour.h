#pragma once
// A screen pixel's colour channels, as the starts that watch the screen
// compare them: 0x00RRGGBB.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

inline int32_t colourChannel(uint32_t pixel, int shift) { return static_cast<int32_t>((pixel >> shift) & 0xFF); }

// The largest difference of one colour channel between two pixels.
inline int32_t colourDeviation(uint32_t a, uint32_t b) {
    int32_t largest = 0;
    for (const int shift : {0, 8, 16}) {
        largest = std::max(largest, std::abs(colourChannel(a, shift) - colourChannel(b, shift)));
    }
    return largest;
}
