// The fields' integer conversion on any bytes at all. Nothing is rejected, so
// what must hold is what the value means: it is the same each time, the
// number written back reads as itself (also in full width, also with text
// after it), and blanks or a sign before the digits do what they do on paper.
// A property that fails aborts, and libFuzzer keeps the input.

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/field_text.h"
#include "core/wrapping.h"

namespace {

// GBK pairs.
constexpr std::string_view kIdeographicSpace = "\xA1\xA1";
constexpr std::string_view kFullWidthPlus = "\xA3\xAB";
constexpr std::string_view kFullWidthMinus = "\xA3\xAD";

void printBytes(const char* label, std::string_view bytes) {
    std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
    for (const char c : bytes) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
}

void fail(const char* property, std::string_view text) {
    std::fprintf(stderr, "field text: %s\n", property);
    printBytes("text", text);
    std::abort();
}

void expectValue(std::string_view text, int32_t expected, const char* property) {
    const int32_t value = fieldTextToInt(text);
    if (value == expected) return;
    std::fprintf(stderr, "read %" PRId32 ", expected %" PRId32 "\n", value, expected);
    fail(property, text);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-12" as GBK's "－１２": each ASCII character's full-width form.
std::string fullWidth(std::string_view ascii) {
    std::string gbk;
    for (const char c : ascii) {
        gbk += '\xA3';
        gbk += static_cast<char>(static_cast<unsigned char>(c) + 0x80);
    }
    return gbk;
}

std::string joined(std::string_view a, std::string_view b) {
    std::string text(a);
    text += b;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int32_t value = fieldTextToInt(text);

    // A pure function of the bytes: the same value again, read from a copy
    // elsewhere in memory.
    expectValue(std::string(text), value, "a second reading of the same bytes differs");

    // Folding is done in one pass: nothing longer, nothing left to fold.
    const std::string folded = foldFullWidth(text);
    if (folded.size() > text.size()) fail("folding made the text longer", text);
    if (foldFullWidth(folded) != folded) fail("folding the folded text changed it", text);
    const bool startsWithDigit = !folded.empty() && isDigit(folded[0]);

    // Blanks before the text are skipped, whichever they are.
    for (const std::string_view blank : {std::string_view(" "), std::string_view("\t\r\n"), kIdeographicSpace}) {
        expectValue(joined(blank, text), value, "a blank before the text changed its value");
    }

    // A sign right before the digits: minus negates, modulo 2^32, so that
    // -2147483648 stays itself; plus changes nothing.
    if (startsWithDigit) {
        for (const std::string_view minus : {std::string_view("-"), kFullWidthMinus}) {
            expectValue(joined(minus, text), wrappingSub(0, value),
                        "a minus sign before the digits did not negate them");
        }
        for (const std::string_view plus : {std::string_view("+"), kFullWidthPlus}) {
            expectValue(joined(plus, text), value, "a plus sign before the digits changed their value");
        }
    }

    // The value written back reads as itself, in ASCII and in full width, and
    // whatever follows it is not read unless it goes on with a digit.
    const std::string written = formatInt(value);
    expectValue(written, value, "the written value reads as another");
    expectValue(fullWidth(written), value, "the written value in full width reads as another");
    if (!startsWithDigit) expectValue(joined(written, text), value, "text after a written number changed its value");
    return 0;
}
