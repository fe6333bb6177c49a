#pragma once
// 64-bit sums and differences that stop at the ends of the range instead of
// overflowing: for bounds and intervals, where a value past the end means
// "as wide as can be", never a wrapped one.

#include <climits>
#include <cstdint>

inline int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

inline int64_t saturatingSub(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b > 0 ? INT64_MIN : INT64_MAX;
    return difference;
}
