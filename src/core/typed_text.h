#pragma once
// Text as the timed start's fields get it (the time, the adjustment, the
// time servers): UTF-8, typed with a Chinese input method, which writes the ideographic space, full-width digits,
// letters and signs (１２３, －, ：) and the ideographic full stop (。) as readily as their ASCII forms.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What `codePointAt` gives for bytes that are not a well-formed character.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

struct CodePoint {
    char32_t point;  // kNotUtf8 when the bytes are not UTF-8
    size_t length;   // bytes taken, at least 1
};

// The character at byte `at` (below utf8.size()). UTF-8 as Unicode defines
// it: no overlong forms, surrogates or points past U+10FFFF; a byte that
// does not start such a character is taken alone, as kNotUtf8.
CodePoint codePointAt(std::string_view utf8, size_t at);

// The blanks that separate or surround what is typed: ASCII space and tab,
// and the ideographic space.
bool isBlank(char32_t c);

// The printable ASCII character a character stands for: itself, the ASCII
// form of a full-width one (U+FF01 to U+FF5E), '.' for the ideographic full
// stop; 0 for any other, blanks and control characters among them.
char asciiOf(char32_t c);

// What was typed, as the ASCII it stands for: the blanks at either end
// dropped, each one within as ' ', every other character as asciiOf gives
// it. Nothing when the text is not UTF-8 or holds a character with no ASCII
// form.
std::optional<std::string> typedAscii(std::string_view utf8);
