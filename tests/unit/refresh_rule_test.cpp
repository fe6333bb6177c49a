// The refresh start's rule against a page that is scripted in time: what its
// first point's cell shows after each refresh (the old look held, a blank, a
// half-drawn table, a spinner, then the slots closed or open), read every
// millisecond as the watch reads it. Each case says when the run starts, if
// it does, and when the page was refreshed.

#include "start/refresh_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/time_units.h"

namespace {

using Verdict = RefreshRule::Verdict;
constexpr int64_t kMs = kTimeUnitsPerMs;
constexpr int64_t kNever = INT64_MAX / 4;

// A cell of 20 x 10 pixels, as the page draws it in each state.
constexpr int kWidth = 20, kHeight = 10;
using Look = std::vector<uint32_t>;

// A slot of `fill` with a block of "text" of `ink` at columns [from, to).
Look slot(uint32_t fill, uint32_t ink, int from, int to) {
    Look look(kWidth * kHeight, fill);
    for (int y = 3; y < 7; ++y) {
        for (int x = from; x < to; ++x) look[y * kWidth + x] = ink;
    }
    return look;
}
const Look kClosed = slot(0xC8C8C8, 0x303030, 5, 15);  // grey, "已满"
const Look kOpen = slot(0x30C040, 0xFFFFFF, 3, 17);    // green, "预约"
const Look kBlank(kWidth* kHeight, 0xFFFFFF);
// Only the cell's border: neither blank, nor closed, nor open.
Look halfDrawn() {
    Look look = kBlank;
    for (int x = 0; x < kWidth; ++x) look[x] = look[(kHeight - 1) * kWidth + x] = 0x808080;
    for (int y = 0; y < kHeight; ++y) look[y * kWidth] = look[y * kWidth + kWidth - 1] = 0x808080;
    return look;
}
// A spinner: a dark 3 x 3 block that moves every 10 ms.
Look spinner(int64_t time) {
    Look look = kBlank;
    const int at = static_cast<int>(time / (10 * kMs) % 6) * 3;
    for (int y = 3; y < 6; ++y) {
        for (int x = at; x < at + 3; ++x) look[y * kWidth + x] = 0x202020;
    }
    return look;
}

// What the page shows after each reload: the old look for `holdMs`, then a
// blank (or a spinner) for `blankMs`, a half-drawn table for `halfMs`, then
// the slots open if the reload came at or after `opensAt`, else closed.
struct Page {
    int64_t holdMs = 0, blankMs = 0, halfMs = 0;
    int64_t opensAt = 0;
    bool spins = false;  // a spinner instead of the blank
    // The page opens by itself at this time, with no reload.
    int64_t opensInPlaceAt = kNever;

    // At `time`, after the reloads so far.
    Look at(int64_t time, const std::vector<int64_t>& reloads) const {
        const auto finalLook = [&](size_t reload) { return reloads[reload] >= opensAt ? kOpen : kClosed; };
        if (time >= opensInPlaceAt) return kOpen;
        size_t count = 0;
        while (count < reloads.size() && reloads[count] <= time) ++count;
        if (count == 0) return kClosed;
        const int64_t since = time - reloads[count - 1];
        if (since < holdMs * kMs) return count >= 2 ? finalLook(count - 2) : kClosed;
        if (since < (holdMs + blankMs) * kMs) return spins ? spinner(time) : kBlank;
        if (since < (holdMs + blankMs + halfMs) * kMs) return halfDrawn();
        return finalLook(count - 1);
    }
};

struct Outcome {
    std::optional<int64_t> runAt;    // ms after the moment; none: no run
    std::vector<int64_t> refreshes;  // ms after the moment
    bool deadline = false;
};

// Reads the page every millisecond from 50 ms before the moment (0) until
// the rule ends it. `blind(t)`: the read at t does not count.
Outcome watch(const Page& page, RefreshRule::Settings settings, const std::function<bool(int64_t)>& blind = {}) {
    RefreshRule rule(settings);
    Outcome outcome;
    std::vector<int64_t> reloads;
    for (int64_t time = -50 * kMs; time <= settings.deadline + kMs; time += kMs) {
        const Look look = page.at(time, reloads);
        const Verdict verdict = rule.read(time, look, !(blind && blind(time)));
        if (verdict == Verdict::refresh) {
            rule.refreshed(time);
            reloads.push_back(time);
            outcome.refreshes.push_back(time / kMs);
        } else if (verdict == Verdict::open) {
            outcome.runAt = time / kMs;
            break;
        } else if (verdict == Verdict::deadline) {
            outcome.deadline = true;
            break;
        }
    }
    EXPECT_EQ(rule.refreshes(), static_cast<int32_t>(outcome.refreshes.size()));
    return outcome;
}

RefreshRule::Settings settings(int64_t intervalMs, int64_t deadlineMs, int64_t stableMs) {
    return {0, intervalMs * kMs, deadlineMs * kMs, stableMs * kMs};
}

TEST(RefreshRuleTest, StartsTheRunOnlyOnAnOpenLookThatHasHeld) {
    struct Case {
        const char* name;
        Page page;
        RefreshRule::Settings settings;
        Outcome expected;
    };
    const Case cases[] = {
        {"a blank longer than the stable time, then open: none on the blank",
         {.blankMs = 300},
         settings(2000, 60000, 100),
         {400, {0}}},
        {"open when reloaded with no blank at all: the old look held until the new one",
         {.holdMs = 150},
         settings(2000, 60000, 100),
         {250, {0}}},
        {"blank, closed, then open after the second refresh",
         {.blankMs = 200, .opensAt = 1000 * kMs},
         settings(2000, 60000, 100),
         {2300, {0, 2000}}},
        {"opening 3 s late: refreshed at the interval, none sooner",
         {.blankMs = 200, .opensAt = 3000 * kMs},
         settings(1000, 60000, 100),
         {3300, {0, 1000, 2000, 3000}}},
        {"a half-drawn table shorter than the stable time",
         {.blankMs = 100, .halfMs = 60},
         settings(2000, 60000, 100),
         {260, {0}}},
        {"a stable time of 0 takes the first open look", {.blankMs = 100}, settings(2000, 60000, 0), {100, {0}}},
        {"a page that updates in place, a second after a refresh that showed it closed",
         {.opensAt = kNever, .opensInPlaceAt = 1500 * kMs},
         settings(2000, 60000, 100),
         {1600, {0}}},
        {"a spinner never holds: no refresh meanwhile, no run",
         {.blankMs = 100'000, .spins = true},
         settings(2000, 5000, 100),
         {std::nullopt, {0}, true}},
        {"never open: refreshed every interval until the deadline",
         {.blankMs = 200, .opensAt = kNever},
         settings(2000, 7000, 100),
         {std::nullopt, {0, 2000, 4000, 6000}, true}},
        {"an interval of 0 refreshes once",
         {.blankMs = 200, .opensAt = kNever},
         settings(0, 5000, 100),
         {std::nullopt, {0}, true}},
        {"a load that never ends is refreshed again once a whole interval showed nothing new",
         {.blankMs = 100'000},
         settings(2000, 5000, 100),
         {std::nullopt, {0, 2001, 4002}, true}},
        {"open just after the deadline: no run",
         {.blankMs = 200, .opensAt = 2000 * kMs},
         settings(2000, 2250, 100),
         {std::nullopt, {0, 2000}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = watch(c.page, c.settings);
        EXPECT_EQ(outcome.runAt, c.expected.runAt);
        EXPECT_EQ(outcome.refreshes, c.expected.refreshes);
        EXPECT_EQ(outcome.deadline, c.expected.deadline);
        for (size_t i = 1; i < outcome.refreshes.size(); ++i) {
            EXPECT_GE(outcome.refreshes[i] - outcome.refreshes[i - 1], c.settings.interval / kMs)
                << "a refresh sooner than the interval";
        }
        if (c.settings.interval > 0) {
            EXPECT_LE(outcome.refreshes.size(), static_cast<size_t>(c.settings.deadline / c.settings.interval + 1));
        }
    }
}

// Reads that say nothing about the page: before the moment they leave no
// closed look, and the first refresh waits until the cell can be seen;
// after it, the open look must hold anew once they stop.
TEST(RefreshRuleTest, ReadsThatDoNotCountNeitherRefreshNorStartTheRun) {
    struct Case {
        const char* name;
        int64_t blindFromMs, blindToMs;
        Outcome expected;
    };
    const Case cases[] = {
        {"the pointer on the slot over the moment: refreshed once it can be seen", -60, 300, {700, {300}}},
        {"the pointer passing over the open slot before it held: it holds anew", 350, 380, {480, {0}}},
        {"the pointer there long after: no effect", 5000, 6000, {400, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = watch({.blankMs = 300}, settings(2000, 60000, 100), [&](int64_t time) {
            return time >= c.blindFromMs * kMs && time < c.blindToMs * kMs;
        });
        EXPECT_EQ(outcome.runAt, c.expected.runAt);
        EXPECT_EQ(outcome.refreshes, c.expected.refreshes);
    }
}

TEST(RefreshRuleTest, LooksDifferPlainlyOrAreBlank) {
    Look caret = kClosed;
    caret[0] = caret[20] = 0x000000;  // two pixels of a blinking caret
    Look word = kClosed;
    for (int x = 5; x < 15; ++x) word[4 * kWidth + x] = 0xC8C8C8;  // a line of the text gone
    Look offWhite = kBlank;
    offWhite[7] = 0xF0F0F0;  // within the spread of a flat colour
    struct Case {
        const char* name;
        Look a, b;
        bool differ;
    };
    const Case cases[] = {
        {"the same", kClosed, kClosed, false},
        {"closed and open", kClosed, kOpen, true},
        {"a caret of two pixels", kClosed, caret, false},
        {"one line of the text changed", kClosed, word, true},
        {"looks of two sizes", kClosed, Look(10, 0xC8C8C8), true},
        {"a nearly flat blank and a flat one", kBlank, offWhite, false},
    };
    for (const Case& c : cases) EXPECT_EQ(looksDiffer(c.a, c.b), c.differ) << c.name;

    EXPECT_TRUE(looksBlank(kBlank));
    EXPECT_TRUE(looksBlank(offWhite));
    EXPECT_TRUE(looksBlank(Look(kWidth * kHeight, 0x30C040))) << "a slot of one flat colour is taken for a blank";
    EXPECT_FALSE(looksBlank(halfDrawn()));
    EXPECT_FALSE(looksBlank(kOpen));
}

}  // namespace
