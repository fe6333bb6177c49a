#pragma once
// Every test starts as a fresh process would: a fresh simulated desktop, an
// empty grid state and no end routines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/grid_state.h"
#include "app/main_window.h"
#include "app/run_marks.h"
#include "app/window_services.h"
#include "commands/command_context.h"
#include "core/end_routines.h"
#include "fake/fake_system.h"
#include "pointer/home_keeper.h"

class FakeDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        gridState = GridState{};
        discardEndRoutines();
        fake::reset();
    }
    void TearDown() override {
        // Releases the lists while the fake that hands out their blocks is alive.
        gridState = GridState{};
        discardEndRoutines();
    }

    // The capture's three-second wait, as the fake's tick clock saw it: from
    // the reading that began it to the one that ended it, more than 3000 ms
    // and no more than one step of that clock beyond (the wait ends at the
    // first reading past them), with the window's messages handled in between.
    static void expectThreeSecondWait() {
        std::vector<uint32_t> readings;
        size_t firstReading = 0, lastReading = 0, handled = 0;
        const std::vector<std::string>& calls = fake::world().calls;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].starts_with("getTickCount -> ")) {
                if (readings.empty()) firstReading = i;
                lastReading = i;
                readings.push_back(static_cast<uint32_t>(std::stoul(calls[i].substr(16))));
            }
        }
        for (size_t i = firstReading; i < lastReading; ++i) handled += calls[i] == "processPendingMessages";
        ASSERT_FALSE(readings.empty()) << "no wait";
        const uint32_t waited = readings.back() - readings.front();
        EXPECT_GT(waited, 3000u);
        EXPECT_LE(waited, 3000u + fake::world().tickStep);
        EXPECT_GT(handled, 0u) << "no message handled during the wait";
    }

    // The text of the one box shown so far, or a failure.
    static std::string onlyBoxText() {
        const auto& boxes = fake::world().boxes;
        if (boxes.size() != 1) {
            ADD_FAILURE() << boxes.size() << " boxes shown, expected 1";
            return {};
        }
        return boxes.front().text;
    }

    fake::System& os = fake::world();
    // What the program hands its commands, over the fake's main window.
    MainWindow window{MainWindowEvents{}};
    WindowServices services{window};
    RunMarksWindows marks;
    PointerHome pointerHome;
    StandardTimeKept standardTime;
    RefreshKept refresh;
    CommandContext context{services, marks, pointerHome, standardTime, refresh};
};

// The error box's text from its lines, each ended by CR LF.
inline std::string crlfLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
