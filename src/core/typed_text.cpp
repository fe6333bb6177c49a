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

std::optional<std::string> typedAscii(std::string_view utf8) {
    std::string text;
    for (size_t at = 0; at < utf8.size();) {
        const CodePoint c = codePointAt(utf8, at);
        at += c.length;
        if (c.point == kNotUtf8) return std::nullopt;
        const char ascii = isBlank(c.point) ? ' ' : asciiOf(c.point);
        if (ascii == 0) return std::nullopt;
        text += ascii;
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}
