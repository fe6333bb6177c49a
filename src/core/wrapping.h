#pragma once
// Coordinates are summed as Windows would in 32-bit registers: the low 32 bits
// of the exact result; 64-bit times are differenced the same way. Done in
// unsigned arithmetic, where wrapping is defined; the conversion back to
// signed is modular since C++20.

#include <concepts>
#include <cstdint>

inline int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The same in 64 bits, for system times, counter readings and offsets that
// may lie anywhere in their range. A template held to int64_t itself, so that
// a coordinate of another 32-bit type (Windows' LONG is a long) still finds
// the one above rather than two equally good conversions.
template <std::same_as<int64_t> T>
T wrappingAdd(T a, T b) {
    return static_cast<T>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

template <std::same_as<int64_t> T>
T wrappingSub(T a, T b) {
    return static_cast<T>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
