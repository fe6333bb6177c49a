// The timed start's time field on any bytes at all. A text is a time or it is
// not; what is taken for one is well-formed UTF-8 and a moment of the day,
// which reads back the same from every form the program writes it in; and
// spaces around the text, or the full-width spelling of its characters, change
// nothing. The same bytes in the refresh start's number fields (interval,
// deadline, stable time): a number within its bounds or none, the same with
// blanks around it and in full width, and its digits read back as it. A
// property that fails aborts, and libFuzzer keeps the input.

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "start/refresh_settings.h"
#include "start/start_time.h"

namespace {

void printBytes(const char* label, std::string_view bytes) {
    std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
    for (const char c : bytes) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
}

void printTime(const char* label, std::optional<int32_t> time) {
    if (time) {
        std::fprintf(stderr, "%s %" PRId32 " ms\n", label, *time);
    } else {
        std::fprintf(stderr, "%s no time\n", label);
    }
}

void fail(const char* property, std::string_view text) {
    std::fprintf(stderr, "time field: %s\n", property);
    printBytes("text", text);
    std::abort();
}

// `derived`, made from `text`, reads as `expected`.
void expectTime(std::string_view text, std::string_view derived, std::optional<int32_t> expected,
                const char* property) {
    const std::optional<int32_t> time = parseTimeOfDay(derived);
    if (time == expected) return;
    printBytes("read from", derived);
    printTime("read", time);
    printTime("expected", expected);
    fail(property, text);
}

// UTF-8 as Unicode defines it: each code point in its shortest form, no
// surrogates, nothing beyond U+10FFFF. Written apart from the parser's own
// decoding, to check it.
bool wellFormedUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The continuation bytes after the lead, and the range of the first,
        // which rules out the overlong forms, the surrogates and what lies
        // beyond U+10FFFF.
        size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i - 1 < more) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += 1 + more;
    }
    return true;
}

// The text with its ASCII digits, colons, dots and spaces as a Chinese input
// method types them: "１５：００。５", ideographic spaces. A byte below 0x80 is
// never part of another character's encoding, so the rest of the text, well
// formed or not, stays as it was.
std::string fullWidth(std::string_view text) {
    std::string wide;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            wide += "\xEF\xBC";  // U+FF10 to U+FF19
            wide += static_cast<char>(0x90 + (c - '0'));
        } else if (c == ':') {
            wide += "\xEF\xBC\x9A";  // U+FF1A
        } else if (c == '.') {
            wide += "\xE3\x80\x82";  // U+3002
        } else if (c == ' ') {
            wide += "\xE3\x80\x80";  // U+3000
        } else {
            wide += c;
        }
    }
    return wide;
}

}  // namespace

// A refresh field's number, as the time is checked: the bounds of the
// stable time's field, the widest of the three.
static void checkNumberField(std::string_view text) {
    const std::optional<int32_t> number = parseWholeNumber(text, 0, kMostStableMs);
    const auto expectNumber = [&](const std::string& other, const char* what) {
        if (parseWholeNumber(other, 0, kMostStableMs) != number) fail(what, text);
    };
    expectNumber(std::string(text), "a second reading of the same number field differs");
    expectNumber(" \t" + std::string(text) + "\xE3\x80\x80 ", "blanks around a number field changed it");
    expectNumber(fullWidth(text), "the full-width spelling of a number field reads as another");
    if (!number) return;
    if (*number < 0 || *number > kMostStableMs) fail("a number outside its field's bounds was read", text);
    if (parseWholeNumber(std::to_string(*number), 0, kMostStableMs) != number) {
        fail("a number written back reads as another", text);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkNumberField(text);
    const std::optional<int32_t> time = parseTimeOfDay(text);

    // A pure function of the bytes: the same answer again, read from a copy
    // elsewhere in memory.
    expectTime(text, std::string(text), time, "a second reading of the same bytes differs");

    // Spaces around the text, ASCII or ideographic, and full-width spellings
    // of its characters make no difference, time or not.
    const std::string spaced = " \t" + std::string(text) + "\xE3\x80\x80 ";
    expectTime(text, spaced, time, "spaces around the text changed what it reads as");
    expectTime(text, "\xE3\x80\x80" + std::string(text), time, "an ideographic space before the text changed it");
    expectTime(text, fullWidth(text), time, "the full-width spelling of the text reads as another");

    if (!time) return 0;
    if (!wellFormedUtf8(text)) fail("a text that is not well-formed UTF-8 was read as a time", text);
    if (*time < 0 || *time >= kMsPerDay) fail("a time outside the day was read", text);

    // What the program writes for a time reads back as that time, cut to
    // what the form shows: the dialog's lines with three digits of fraction,
    // the clock's with one, the field's own hours and minutes.
    const int32_t t = *time;
    expectTime(text, formatTimeOfDay(t, 3), t, "the time written with milliseconds reads as another");
    expectTime(text, formatTimeOfDay(t, 2), t - t % 10, "the time written with hundredths reads as another");
    expectTime(text, formatTimeOfDay(t, 1), t - t % 100, "the time written with tenths reads as another");
    expectTime(text, formatTimeOfDay(t, 0), t - t % 1000, "the time written in whole seconds reads as another");
    expectTime(text, formatHourMinute(t), t - t % 60'000, "the time written as the field's H:MM reads as another");
    return 0;
}
