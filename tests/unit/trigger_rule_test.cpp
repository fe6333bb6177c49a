// The screen trigger's rule: the squares it looks at, and which reads of the
// watched square fire it. Each case is a script of reads in time.

#include "start/trigger_rule.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "fake/fake_system.h"

namespace {

using Verdict = TriggerRule::Verdict;

TEST(TriggerRuleTest, TheWatchedSquareIsOddAndGrowsWithTheMonitorsScale) {
    struct Case {
        int32_t dpi;
        int32_t side;
    };
    const Case cases[] = {
        {96, 9},   {120, 11}, {144, 13}, {168, 15},
        {192, 17}, {288, 25}, {0, 9},  // a DPI that could not be read counts as 100 %
    };
    for (const Case& c : cases) EXPECT_EQ(watchedSquareSide(c.dpi), c.side) << c.dpi << " DPI";

    EXPECT_EQ(watchedSquare({100, 200}, 96), (RECT{96, 196, 105, 205}));
    EXPECT_EQ(watchedSquare({-1210, -864}, 144), (RECT{-1216, -870, -1203, -857}))
        << "on a monitor left of and above the primary";
}

TEST(TriggerRuleTest, ThePointersCellIsTheSpacingAroundThePointAndAtLeast32Pixels) {
    struct Case {
        const char* name;
        int32_t xSpacing, ySpacing;
        RECT cell;
    };
    const Case cases[] = {
        {"the default spacing", 150, 33, {25, 184, 175, 217}},
        {"close points", 8, 8, {84, 184, 116, 216}},
        {"negative spacing", -150, -33, {25, 184, 175, 217}},
        {"a spacing of 0", 0, 0, {84, 184, 116, 216}},
        {"the most negative spacing", INT32_MIN, 33, {-1073741724, 184, 1073741924, 217}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pointerCell({100, 200}, c.xSpacing, c.ySpacing), c.cell);
    }
    const RECT cell = pointerCell({100, 200}, 150, 33);
    EXPECT_TRUE(contains(cell, {25, 184}));
    EXPECT_FALSE(contains(cell, {175, 200})) << "the right edge is outside";
    EXPECT_FALSE(contains(cell, {100, 217})) << "the bottom edge is outside";
}

constexpr uint32_t kGrey = 0xC8C8C8;
constexpr uint32_t kGreen = 0x30C040;
constexpr size_t kSide = 9;
constexpr size_t kPixels = kSide * kSide;

using Square = std::vector<uint32_t>;

Square filled(uint32_t colour) { return Square(kPixels, colour); }

// `colour` on the first `count` pixels, grey on the rest.
Square partly(uint32_t colour, size_t count) {
    Square square = filled(kGrey);
    for (size_t i = 0; i < count; ++i) square[i] = colour;
    return square;
}

// A blinking caret: one black column through the square.
Square caret() {
    Square square = filled(kGrey);
    for (size_t y = 0; y < kSide; ++y) square[y * kSide + kSide / 2] = 0;
    return square;
}

// Grey with every pixel's channels moved by `by` (up, or down when negative).
Square shifted(int32_t by) {
    const auto c = static_cast<uint32_t>(0xC8 + by);
    return filled((c << 16) | (c << 8) | c);
}

struct Read {
    int64_t ms;  // since the watch began
    Square square;
    bool counts;
    Verdict expected;
};

void runScript(const std::vector<Read>& reads) {
    TriggerRule rule(kPixels);
    for (size_t i = 0; i < reads.size(); ++i) {
        const Read& read = reads[i];
        EXPECT_EQ(rule.read(read.ms * trigger_rule::kUnitsPerMs, read.square, read.counts), read.expected)
            << "read " << i << " at " << read.ms << " ms";
    }
}

TEST(TriggerRuleTest, FiresOnTheSecondReadInARowThatShowsTheSlotChanged) {
    struct Case {
        const char* name;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"grey turns green",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {100, filled(kGrey), true, Verdict::unchanged},
          {600, filled(kGrey), true, Verdict::unchanged},
          {601, filled(kGreen), true, Verdict::changing},
          {602, filled(kGreen), true, Verdict::fired}}},
        {"one read of green alone",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, filled(kGreen), true, Verdict::changing},
          {601, filled(kGrey), true, Verdict::unchanged},
          {602, filled(kGreen), true, Verdict::changing}}},
        {"a read that does not count between two of green",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, filled(kGreen), true, Verdict::changing},
          {601, filled(kGreen), false, Verdict::notCounted},
          {602, filled(kGreen), true, Verdict::unchanged}}},
        {"the slot changes while the baseline is being taken",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {50, filled(kGreen), true, Verdict::changing},
          {51, filled(kGreen), true, Verdict::fired}}},
        {"exactly 60 % of the pixels, 49 of 81",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, partly(kGreen, 49), true, Verdict::changing},
          {601, partly(kGreen, 49), true, Verdict::fired}}},
        {"one pixel fewer than 60 %",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, partly(kGreen, 48), true, Verdict::unchanged},
          {601, partly(kGreen, 48), true, Verdict::unchanged}}},
        {"a caret through the square",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, caret(), true, Verdict::unchanged},
          {601, caret(), true, Verdict::unchanged},
          {1130, filled(kGrey), true, Verdict::unchanged},
          {1660, caret(), true, Verdict::unchanged}}},
        {"a change of 40 on each channel is not one",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, shifted(-40), true, Verdict::unchanged},
          {601, shifted(-40), true, Verdict::unchanged},
          {602, shifted(-41), true, Verdict::changing},
          {603, shifted(-41), true, Verdict::fired}}},
        {"one channel alone",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, filled(0xC8F1C8), true, Verdict::changing},
          {601, filled(0xC8F1C8), true, Verdict::fired}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runScript(c.reads);
    }
}

// A square that flickers while the baseline is taken needs a change three
// times its flicker: 15 of flicker makes 45 the least that counts.
TEST(TriggerRuleTest, ThePixelsNoiseWhileTheBaselineIsTakenRaisesTheirThreshold) {
    runScript({
        {0, filled(kGrey), true, Verdict::unchanged},
        {50, shifted(15), true, Verdict::unchanged},
        {100, shifted(-10), true, Verdict::unchanged},
        {199, shifted(5), true, Verdict::unchanged},
        // Learnt: from here on the noise is fixed.
        {250, shifted(-45), true, Verdict::unchanged},
        {251, shifted(-45), true, Verdict::unchanged},
        {252, shifted(-46), true, Verdict::changing},
        {253, shifted(-46), true, Verdict::fired},
    });
    // Noise is learnt only in the first 200 ms.
    runScript({
        {0, filled(kGrey), true, Verdict::unchanged},
        {300, shifted(30), true, Verdict::unchanged},
        {301, shifted(-41), true, Verdict::changing},
        {302, shifted(-41), true, Verdict::fired},
    });
}

// The pointer on the slot (a hover highlight), a window over the point, the
// target moved: such reads do not count, and the baseline is taken again
// 300 ms after they stop, so that a highlight fading out fires nothing.
TEST(TriggerRuleTest, AfterReadsThatDoNotCountTheBaselineIsTakenAnewOnceTheSquareHasSettled) {
    const Square highlight = filled(0xE8E8FF);
    const Square fading = filled(0xD8D8E8);
    runScript({
        {0, filled(kGrey), true, Verdict::unchanged},
        {400, highlight, false, Verdict::notCounted},  // the pointer enters the cell
        {700, highlight, false, Verdict::notCounted},
        {701, fading, true, Verdict::unchanged},  // it has left; the highlight fades
        {850, fading, true, Verdict::unchanged},
        {1000, filled(kGrey), true, Verdict::unchanged},
        {1001, filled(kGrey), true, Verdict::unchanged},  // 300 ms after it left: the new baseline
        {1100, filled(kGrey), true, Verdict::unchanged},
        {1500, filled(kGreen), true, Verdict::changing},
        {1501, filled(kGreen), true, Verdict::fired},
    });
    // A target that moved: the square now shows another place, which is the new baseline.
    runScript({
        {0, filled(kGrey), true, Verdict::unchanged},
        {500, filled(kGreen), false, Verdict::notCounted},
        {501, filled(kGreen), true, Verdict::unchanged},
        {801, filled(kGreen), true, Verdict::unchanged},
        {1200, filled(kGreen), true, Verdict::unchanged},
        {1201, filled(kGreen), true, Verdict::unchanged},
    });
}

TEST(TriggerRuleTest, TheColourShownIsTheSquaresMeanAsHexadecimal) {
    EXPECT_EQ(colourText(meanColour(filled(kGrey))), "#C8C8C8");
    EXPECT_EQ(colourText(meanColour(caret())), "#B2B2B2") << "72 of 81 grey, rounded";
    EXPECT_EQ(colourText(meanColour(std::vector<uint32_t>{0x000000, 0x010203})), "#010102");
    EXPECT_EQ(colourText(meanColour({})), "#000000");
}

}  // namespace
