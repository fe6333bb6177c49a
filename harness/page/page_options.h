#pragma once
// The test page's command line, read and checked.

#include <windows.h>

#include <optional>
#include <string>

#include "page/table_layout.h"

namespace page {

struct PageOptions {
    int x = 0, y = 0;           // the window's outer top-left corner on the screen
    int width = 0, height = 0;  // its client area
    std::wstring log;
    Grid grid;
    std::optional<RECT> refreshButton;  // client rectangle
    int holdMs = 0, blankMs = 0, halfMs = 0;
    std::optional<long long> opensAt;  // system time, 100 ns units since 1601 (UTC)
};

// The options of `args` (args[0], the program, left out); nothing when one
// is unknown, malformed or missing, or the table or the button has no room.
std::optional<PageOptions> parsePageOptions(int count, wchar_t** args);

}  // namespace page
