#pragma once
// The timed start's 提前（毫秒） field: how many milliseconds before the set
// time the run starts (after it, when negative).

#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr int32_t kMostAdvanceMs = 10'000;

// The field, UTF-8: an optional sign and at most five digits, -10000 to
// 10000, blanks (spaces, tabs, ideographic spaces) around it. Full-width
// digits and signs (１, －, ＋) count as ASCII. Nothing for any other text,
// the empty one included.
std::optional<int32_t> parseAdvanceMs(std::string_view utf8);
