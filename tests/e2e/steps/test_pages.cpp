/*
 * Reads the test page's table from a screenshot by matching each slot's pixels against the colours
 * of each drawn look. It also checks that reloads by F5 and by the page's button open the table.
 * slotLookIn classifies one slot. tableLookOnScreen takes a single shot and requires every slot to
 * agree with slot (0,0). waitForTableLook polls that reading. expectReloadsOpenThePage counts only
 * the log entries written after each reload.
 */
#include "steps/test_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "support/desktop.h"

namespace e2e {

namespace {

struct LookColours {
    page::Look look;
    COLORREF border, fill, text;
};
// Looks are tried in this order, and the first that fits wins. For half, the fill and text are the
// page colour, so any interior pixel of the page colour counts as both filled and labelled.
constexpr LookColours kDrawnLooks[] = {
    {page::Look::closed, page::kClosedBorder, page::kClosedFill, page::kClosedText},
    {page::Look::open, page::kOpenBorder, page::kOpenFill, page::kOpenText},
    // Borders alone: no fill, no label.
    {page::Look::half, page::kClosedBorder, page::kPageColour, page::kPageColour},
};

// Rectangles exclude their right and bottom edges. For example, with {10,20,51,61} the ring is at
// x = 10 or 50 and y = 20 or 60.
bool onRing(POINT p, const RECT& r) {
    return p.x == r.left || p.x == r.right - 1 || p.y == r.top || p.y == r.bottom - 1;
}

}  // namespace

std::optional<page::Look> slotLookIn(const Pixels& shot, const TestPage& page, int column, int row) {
    const RECT spacing = page.spacingCell(column, row), cell = page.slotCell(column, row);
    bool allPage = true;
    // Whether the pixels fit each drawn look, and whether its fill and label both show.
    bool fits[std::size(kDrawnLooks)], filled[std::size(kDrawnLooks)] = {}, labelled[std::size(kDrawnLooks)] = {};
    std::fill(std::begin(fits), std::end(fits), true);
    for (LONG y = spacing.top; y < spacing.bottom; ++y) {
        for (LONG x = spacing.left; x < spacing.right; ++x) {
            const POINT p{x, y};
            const COLORREF colour = shot.at(p);
            allPage = allPage && colour == page::kPageColour;
            const bool inCell = PtInRect(&cell, p) != FALSE;
            for (size_t i = 0; i < std::size(kDrawnLooks); ++i) {
                const LookColours& look = kDrawnLooks[i];
                // Pixels in the margin between the spacing and the cell must be the page colour
                // for every look.
                if (!inCell) {
                    fits[i] = fits[i] && colour == page::kPageColour;
                } else if (onRing(p, cell)) {
                    fits[i] = fits[i] && colour == look.border;
                } else {
                    // An interior pixel may be either the fill or the label. A pixel of any other
                    // colour rules the look out.
                    fits[i] = fits[i] && (colour == look.fill || colour == look.text);
                    filled[i] = filled[i] || colour == look.fill;
                    labelled[i] = labelled[i] || colour == look.text;
                }
            }
        }
    }
    // Blank is decided before any drawn look, and only when every pixel of the spacing is the page
    // colour.
    if (allPage) return page::Look::blank;
    for (size_t i = 0; i < std::size(kDrawnLooks); ++i) {
        if (fits[i] && filled[i] && labelled[i]) return kDrawnLooks[i].look;
    }
    // Mixtures, or a look half drawn over another, fit no look.
    return std::nullopt;
}

std::optional<page::Look> tableLookOnScreen(const TestPage& page) {
    const Pixels shot = screenPixels(page.tableArea());
    const page::Grid& grid = page.options().grid;
    // Every slot is read from the one shot, so they are all compared at the same moment. If slot
    // (0,0) gives nothing, the table gives nothing too.
    std::optional<page::Look> first = slotLookIn(shot, page, 0, 0);
    for (int column = 0; column < grid.nx; ++column) {
        for (int row = 0; row < grid.ny; ++row) {
            if (slotLookIn(shot, page, column, row) != first) return std::nullopt;
        }
    }
    return first;
}

std::optional<page::Look> waitForTableLook(const TestPage& page, page::Look look, milliseconds limit) {
    return waitForEqual([&] { return tableLookOnScreen(page); }, std::optional<page::Look>(look), limit);
}

void expectReloadsOpenThePage(const TestPage& page) {
    ASSERT_TRUE(page.options().refreshButton.has_value());
    const RECT button = *page.options().refreshButton;
    const POINT buttonCentre = centre(button);
    // The page must show the table closed before any reload.
    EXPECT_EQ(waitForTableLook(page, page::Look::closed), page::Look::closed) << "the first look";

    // The log's size is taken before each reload, so only that reload's events are examined.
    size_t before = page.log().size();
    ASSERT_TRUE(page.pressF5()) << "the page did not come to the front";
    ASSERT_TRUE(page.waitForLook(before, page::Look::open).has_value());
    std::vector<recorder::Event> reloads = reloadsOf(page.log(before));
    ASSERT_EQ(reloads.size(), 1u);
    // An F5 reload is logged with no position.
    EXPECT_EQ(reloads[0].text(), "f5 0 0");
    EXPECT_EQ(waitForTableLook(page, page::Look::open), page::Look::open);

    before = page.log().size();
    page.clickRefreshButton();
    ASSERT_TRUE(page.waitForLook(before, page::Look::open).has_value());
    reloads = reloadsOf(page.log(before));
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_EQ(reloads[0].kind, page::kReloadByButton);
    // A button reload must be logged at the centre of the button.
    EXPECT_EQ(reloads[0].x, buttonCentre.x);
    EXPECT_EQ(reloads[0].y, buttonCentre.y);
    EXPECT_EQ(waitForTableLook(page, page::Look::open), page::Look::open);
}

}  // namespace e2e
