#pragma once
// The steps of the refresh start tests (到点刷新), wherever the desktop puts
// the page: the grid captured on the test page's table as a user captures
// it, the dialog 定时点击 with the refresh chosen, and what the page logged
// of the refreshes and of the run.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "steps/timed_starts.h"
#include "support/refresh_dialog.h"
#include "support/test_page.h"
#include "support/vostrel.h"

namespace e2e {

// The page's refresh button, in client pixels, right of its table.
inline constexpr RECT kPageButton{840, 20, 920, 50};

// A Vostrel and a test page at `placement`, with the pointer resting at
// `restingPoint` (bare desktop) when each test starts.
class RefreshStarts : public testing::Test {
protected:
    RefreshStarts(TestPage::Placement placement, POINT restingPoint) : placement_(placement), resting_(restingPoint) {}

    // The page, made with `options` (its table, load times, opening time).
    void openPage(TestPageOptions options);
    // The page's table captured as the grid: 取坐标 with the pointer on its
    // first slot, the spacing and the counts the table's.
    void capture();
    // The dialog opened, the refresh chosen (its button captured first when
    // by button), a time `ahead` typed and 开始 pressed, the pointer back at
    // rest: the dialog once it waits (nullptr if it does not), and the time.
    struct Waiting {
        HWND dialog;
        SetTime at;
    };
    Waiting startRefresh(const RefreshChoice& choice, milliseconds ahead);

    // A page already open for any reload from now on, with these load times.
    static TestPageOptions openingNow(milliseconds hold, milliseconds blank, milliseconds half);
    // The run's box within `limit`, with the pointer home while it is up;
    // its text, once dismissed.
    std::string boxAfter(milliseconds limit);
    // The run clicked exactly the grid, and not before the open look had held
    // for `stableMs`; returns how long after that it began, in ms.
    double expectRunOnTheOpenLook(double stableMs = 100);
    // A page open at the moment, with these load times: one refresh by F5,
    // at the moment and not before, then the run on the open look once it
    // has held, and its box. Prints when each came.
    void expectOneRefreshThenTheRun(const char* name, milliseconds hold, milliseconds blank, milliseconds half);

    // The grid run's clicks as the page logs them, in order.
    std::vector<std::string> runEvents() const;
    // The page's clicks (presses and releases) from its `first`-th event on,
    // without the refresh button's.
    std::vector<recorder::Event> clicksOnTheTable(size_t first = 0) const;

    std::unique_ptr<TestPage> page;
    Vostrel app;

private:
    TestPage::Placement placement_;
    POINT resting_;
};

}  // namespace e2e
