#pragma once
// What the test page shows in its table of slots, how each look is logged,
// and its colours: shared by the page, which draws them, and the harness,
// which reads them back from the log and from the screen.
//
// The page's log (recorder/log.h), every line stamped with the performance
// counter when it happened:
//   down X Y STAMP, up X Y STAMP   a left-button press or release, X Y in
//                                  client coordinates, wherever it landed
//   keydown VK STAMP, keyup VK STAMP, syskeydown VK STAMP, syskeyup VK STAMP
//                                  each key message the window got
//   f5 0 0 STAMP                   a reload begun by F5
//   refresh X Y STAMP              a reload begun by a click on the refresh
//                                  button, released at client point X Y
//   closed|open|blank|half X Y STAMP
//                                  the table drawn in that look, X Y the first
//                                  slot's centre; STAMP once it is on the
//                                  screen (after GdiFlush)

#include <windows.h>

#include <optional>
#include <string_view>

namespace page {

enum class Look {
    closed,  // every slot full: a grey cell with dark text
    open,    // every slot bookable: a green cell with white text
    blank,   // the whole table one flat colour, as a page being loaded
    half,    // the cells' borders only: no fill, no text
};

inline constexpr std::string_view kReloadByKey = "f5";
inline constexpr std::string_view kReloadByButton = "refresh";

inline constexpr std::string_view kindOf(Look look) {
    switch (look) {
        case Look::closed:
            return "closed";
        case Look::open:
            return "open";
        case Look::blank:
            return "blank";
        case Look::half:
            return "half";
    }
    return "";
}

// The look a logged kind names; nothing for a kind that is none.
inline std::optional<Look> lookOfKind(std::string_view kind) {
    for (const Look look : {Look::closed, Look::open, Look::blank, Look::half}) {
        if (kind == kindOf(look)) return look;
    }
    return std::nullopt;
}

// The page around the table, and the whole table while it is blank.
inline constexpr COLORREF kPageColour = RGB(255, 255, 255);
// A cell's 1-pixel border; the half-drawn table shows it alone.
inline constexpr COLORREF kClosedBorder = RGB(128, 128, 128);
inline constexpr COLORREF kClosedFill = RGB(208, 208, 208);
inline constexpr COLORREF kClosedText = RGB(64, 64, 64);
inline constexpr COLORREF kOpenBorder = RGB(20, 100, 40);
inline constexpr COLORREF kOpenFill = RGB(40, 160, 70);
inline constexpr COLORREF kOpenText = RGB(255, 255, 255);

inline constexpr const wchar_t* kClosedLabel = L"已满";
inline constexpr const wchar_t* kOpenLabel = L"预约";
inline constexpr const wchar_t* kRefreshLabel = L"刷新";

}  // namespace page
