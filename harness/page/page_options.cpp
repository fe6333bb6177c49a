/*
 * Reads the test page's command line into PageOptions. parsePageOptions walks the arguments from
 * index 1, and each flag takes its values through takeNumbers or parseNumber, which move the index
 * past them. The first unknown flag or bad value ends it with nothing. Once every argument is
 * read, valid checks the options together: a log path, a positive client size, a whole grid,
 * non-negative durations and a button with room.
 */
#include "page/page_options.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <limits>

namespace page {

namespace {

// A whole decimal number, optionally signed, and nothing after it.
template <typename Number>
bool parseNumber(const wchar_t* text, Number& value) {
    wchar_t* end = nullptr;
    // wcstoll sets errno only on overflow, so a stale ERANGE left from earlier would reject a good
    // number.
    errno = 0;
    const long long parsed = std::wcstoll(text, &end, 10);
    // Rejects text with no digits at all, and text with anything after the number, such as "12px".
    if (end == text || *end != L'\0' || errno == ERANGE) return false;
    // The parse is in long long, so the type's own range is checked here: "3000000000" parses, but
    // fails for an int.
    if (parsed < static_cast<long long>(std::numeric_limits<Number>::min()) ||
        parsed > static_cast<long long>(std::numeric_limits<Number>::max())) {
        return false;
    }
    value = static_cast<Number>(parsed);
    return true;
}

// The next `values.size()` arguments after args[i] into `values`; i moves past them.
bool takeNumbers(int count, wchar_t** args, int& i, std::initializer_list<int*> values) {
    // With "--grid" at i = 1 and count 7, only 5 arguments follow, fewer than the 6 it needs, so
    // it fails.
    if (count - i - 1 < static_cast<int>(values.size())) return false;
    for (int* value : values) {
        // The pre-increment leaves i on the last value taken, and the caller's ++i then moves on
        // to the next flag.
        if (!parseNumber(args[++i], *value)) return false;
    }
    return true;
}

bool valid(const PageOptions& options, bool hasGrid) {
    const Grid& grid = options.grid;
    if (options.log.empty() || options.width <= 0 || options.height <= 0 || !hasGrid) return false;
    // The absolute value lets a negative spacing, a grid running left or up, pass: dx = -150
    // counts as 150.
    if (std::abs(grid.dx) < kLeastSpacing || std::abs(grid.dy) < kLeastSpacing || grid.nx < 1 || grid.ny < 1) {
        return false;
    }
    if (options.holdMs < 0 || options.blankMs < 0 || options.halfMs < 0) return false;
    const RECT* button = options.refreshButton ? &*options.refreshButton : nullptr;
    return button == nullptr || (button->right > button->left && button->bottom > button->top);
}

}  // namespace

std::optional<PageOptions> parsePageOptions(int count, wchar_t** args) {
    PageOptions options;
    bool hasGrid = false;
    for (int i = 1; i < count; ++i) {
        const std::wstring name = args[i];
        bool taken = false;
        if (name == L"--x" || name == L"--y" || name == L"--width" || name == L"--height") {
            int* value = name == L"--x"       ? &options.x
                         : name == L"--y"     ? &options.y
                         : name == L"--width" ? &options.width
                                              : &options.height;
            taken = takeNumbers(count, args, i, {value});
        } else if (name == L"--hold-ms" || name == L"--blank-ms" || name == L"--half-ms") {
            int* value = name == L"--hold-ms"    ? &options.holdMs
                         : name == L"--blank-ms" ? &options.blankMs
                                                 : &options.halfMs;
            taken = takeNumbers(count, args, i, {value});
        } else if (name == L"--log" && i + 1 < count) {
            options.log = args[++i];
            taken = true;
        } else if (name == L"--grid") {
            Grid& grid = options.grid;
            // Only a complete --grid sets hasGrid; a later --grid overwrites the earlier one.
            taken = hasGrid = takeNumbers(count, args, i, {&grid.x, &grid.y, &grid.dx, &grid.dy, &grid.nx, &grid.ny});
        } else if (name == L"--refresh-button") {
            int x = 0, y = 0, width = 0, height = 0;
            taken = takeNumbers(count, args, i, {&x, &y, &width, &height});
            options.refreshButton = RECT{x, y, x + width, y + height};
        } else if (name == L"--opens-at" && i + 1 < count) {
            long long at = 0;
            taken = parseNumber(args[++i], at);
            options.opensAt = at;
        }
        // Also fails for --log or --opens-at with no value after them, since those branches are
        // skipped and taken stays false.
        if (!taken) return std::nullopt;
    }
    if (!valid(options, hasGrid)) return std::nullopt;
    return options;
}

}  // namespace page
