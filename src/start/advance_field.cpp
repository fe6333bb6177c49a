/*
 * Turns the typed field into ASCII with typedAscii, then reads an optional sign and up to five
 * decimal digits.
 */
#include "start/advance_field.h"

#include <string>

#include "core/typed_text.h"

std::optional<int32_t> parseAdvanceMs(std::string_view utf8) {
    const std::optional<std::string> text = typedAscii(utf8);
    if (!text || text->empty()) return std::nullopt;
    const std::string_view number = *text;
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
    // The range is checked on the magnitude, so -10000 and 10000 both pass; "-0" gives 0, and
    // "+-5" fails at its second sign.
    return negative ? -value : value;
}
