#include "core/typed_text.h"

CodePoint codePointAt(std::string_view utf8, size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || length > utf8.size() - at) return {kNotUtf8, 1};
    char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[at + k]);
        if ((next & 0xC0) != 0x80) return {kNotUtf8, 1};
        point = (point << 6) | (next & 0x3F);
    }
    // A point written in more bytes than it needs must not pass for the
    // shorter one: C0 BA is not a colon.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return {kNotUtf8, 1};
    return {point, length};
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

char asciiOf(char32_t c) {
    if (c >= 0x21 && c <= 0x7E) return static_cast<char>(c);
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char>(c - 0xFF01 + 0x21);
    if (c == U'\u3002') return '.';  // 。
    return 0;
}
