#pragma once
// The refresh start's choices (到点刷新) as the 定时点击 dialog offers them:
// whether to refresh first, how (F5, or a click on a captured button), how
// often again and until when, how long the first point must hold; the fields
// read, and the first point's cell that is watched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

enum class RefreshWay {
    pressF5,      // the target's top-level window brought to the front, and F5 pressed there
    clickButton,  // the page's own refresh or query button clicked once
};

inline constexpr int32_t kMostIntervalS = 60;
inline constexpr int32_t kLeastDeadlineS = 5;
inline constexpr int32_t kMostDeadlineS = 600;
inline constexpr int32_t kMostStableMs = 3000;

struct RefreshSettings {
    RefreshWay way = RefreshWay::pressF5;
    int32_t intervalS = 2;   // between refreshes, 1 to 60; 0: once
    int32_t deadlineS = 60;  // after the moment, 5 to 600
    int32_t stableMs = 100;  // how long the first point's look must hold, 0 to 3000
};

// A refresh button captured on the target: its offset from the target's
// client origin, for the target it was captured on.
struct RefreshButton {
    HWND target;
    POINT offset;
};

// What the dialog showed last, kept while the program runs (never written
// anywhere), as the time servers and the adjustment are.
struct RefreshKept {
    bool on = false;
    RefreshWay way = RefreshWay::pressF5;
    std::string intervalText{"2"};
    std::string deadlineText{"60"};
    std::string stableText{"100"};
    std::optional<RefreshButton> button;
};

// A field's whole number in UTF-8: digits only (full-width ones too), blanks
// around them allowed, within [least, most]; nothing for any other text.
std::optional<int32_t> parseWholeNumber(std::string_view utf8, int32_t least, int32_t most);

// The settings the three fields give; a field out of its range gives the
// line that says how to fill it in `error`.
struct RefreshFields {
    std::optional<RefreshSettings> settings;
    std::string error;
};
RefreshFields readRefreshFields(RefreshWay way, std::string_view interval, std::string_view deadline,
                                std::string_view stable);

// The first point's cell: as wide as the X spacing and as tall as the Y
// spacing (pixels on the screen), centred on the point, odd so that the
// point is its centre pixel and so never wider than the spacing; at least
// 9 px and at most 257 px each way at 100 %, scaled for `dpi`. Right and
// bottom edges excluded.
RECT watchedCell(POINT point, int32_t xSpacing, int32_t ySpacing, int32_t dpi);
