#include "start/advance_field.h"

#include <string>

#include "core/typed_text.h"

std::optional<int32_t> parseAdvanceMs(std::string_view utf8) {
    std::string text;
    for (size_t at = 0; at < utf8.size();) {
        const CodePoint c = codePointAt(utf8, at);
        if (c.point == kNotUtf8) return std::nullopt;
        text += isBlank(c.point) ? ' ' : asciiOf(c.point);
        at += c.length;
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string_view number = std::string_view(text).substr(first, text.find_last_not_of(' ') + 1 - first);
    const bool negative = number.front() == '-';
    const std::string_view digits = number.front() == '-' || number.front() == '+' ? number.substr(1) : number;
    // Five digits hold the range; more could only be leading zeros, or overflow.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMostAdvanceMs) return std::nullopt;
    return negative ? -value : value;
}
