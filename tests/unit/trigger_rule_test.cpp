// The screen trigger's rule: the squares it looks at, and which reads of the
// watched square fire it. Each case is a script of reads in time.

#include "start/trigger_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    double ms;  // since the watch began
    Square square;
    bool counts;
    Verdict expected;
    double tookMs = 0.02;  // the read itself, as under Wine
};

int64_t units(double ms) { return static_cast<int64_t>(ms * kTimeUnitsPerMs + 0.5); }

void runScript(const std::vector<Read>& reads, size_t pixels = kPixels) {
    TriggerRule rule(pixels);
    for (size_t i = 0; i < reads.size(); ++i) {
        const Read& read = reads[i];
        EXPECT_EQ(rule.read(units(read.ms), read.square, read.counts, units(read.tookMs)), read.expected)
            << "read " << i << " at " << read.ms << " ms";
    }
}

TEST(TriggerRuleTest, FiresOnceTheChangeIsSeenAgainATenthOfAMillisecondLater) {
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
        {"seen again sooner than a tenth of a millisecond",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, filled(kGreen), true, Verdict::changing},
          {600.05, filled(kGreen), true, Verdict::changing},
          {600.1, filled(kGreen), true, Verdict::fired}}},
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

// Where each read waits for the compositor's next frame, about 17 ms at
// 60 Hz, seeing a change again costs a frame: a change shown plainly, on 90 %
// of the square, is taken at once; one on fewer pixels still waits for the
// next read. Where reads are quick, every change is seen again first.
TEST(TriggerRuleTest, ReadsThatWaitForAFrameTakeAPlainChangeAtOnce) {
    struct Case {
        const char* name;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"grey turns green, each read a frame",
         {{0, filled(kGrey), true, Verdict::unchanged, 16.7},
          {600, filled(kGrey), true, Verdict::unchanged, 16.7},
          {616.7, filled(kGreen), true, Verdict::fired, 16.7}}},
        {"73 of 81 pixels, 90 %, in a read of a frame",
         {{0, filled(kGrey), true, Verdict::unchanged, 16.7}, {600, partly(kGreen, 73), true, Verdict::fired, 16.7}}},
        {"72 of 81 in a read of a frame: the next read confirms",
         {{0, filled(kGrey), true, Verdict::unchanged, 16.7},
          {600, partly(kGreen, 72), true, Verdict::changing, 16.7},
          {616.7, partly(kGreen, 72), true, Verdict::fired, 16.7}}},
        {"a plain change in a quick read: the next read confirms",
         {{0, filled(kGrey), true, Verdict::unchanged},
          {600, filled(kGreen), true, Verdict::changing},
          {600.1, filled(kGreen), true, Verdict::fired}}},
        {"a read that does not count is never taken",
         {{0, filled(kGrey), true, Verdict::unchanged, 16.7}, {600, filled(kGreen), false, Verdict::notCounted, 16.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runScript(c.reads);
    }
}

// At 150 % the square is 13 pixels across. A window edge resting over part
// of it and a caret blinking through it while the baseline is taken make
// their pixels' noise so large that no colour could count as changed there:
// with 40 % of the square so, the slot could never fire. Such a square is no
// baseline: it is taken again until the square settles, and the dialog says
// so meanwhile; once it has settled, the change fires.
TEST(TriggerRuleTest, ABaselineThatCouldNeverSeeAChangeIsTakenAgain) {
    constexpr size_t kSide144 = 13, kPixels144 = kSide144 * kSide144;
    const auto square = [&](size_t edgeColumns, bool caretShown) {
        Square pixels(kPixels144, kGrey);
        for (size_t y = 0; y < kSide144; ++y) {
            for (size_t x = 0; x < edgeColumns; ++x) pixels[y * kSide144 + x] = 0x101010;  // the window's dark edge
            if (caretShown) pixels[y * kSide144 + kSide144 / 2] = 0;
        }
        return pixels;
    };
    const Square grey(kPixels144, kGrey), green(kPixels144, 0x30C040);
    TriggerRule rule(kPixels144);
    const auto read = [&](double ms, const Square& pixels) { return rule.read(units(ms), pixels, true, units(0.02)); };

    // The edge comes and goes over 5 of the 13 columns, the caret blinks: 6
    // columns of 13 (46 %) learn a noise of 200 or so.
    EXPECT_EQ(read(0, grey), Verdict::unchanged);
    EXPECT_EQ(read(50, square(5, true)), Verdict::unchanged);
    EXPECT_EQ(read(100, grey), Verdict::unchanged);
    EXPECT_EQ(read(199, square(5, false)), Verdict::unchanged);
    // Learnt: on this baseline even a green slot could not fire.
    EXPECT_EQ(read(250, grey), Verdict::unchanged) << "taken again from here";
    EXPECT_FALSE(rule.unsettled(units(250)));
    // The edge keeps coming and going, the caret blinking, for over a second: said.
    for (int ms = 300; ms < 1400; ms += 50) {
        EXPECT_EQ(read(ms, square(ms % 100 == 0 ? 5 : 0, ms % 200 == 0)), Verdict::unchanged) << ms << " ms";
    }
    EXPECT_TRUE(rule.unsettled(units(1400)));
    // Then it settles: a baseline that can see, and the change fires on it.
    for (double ms = 1400; ms < 1700; ms += 50) EXPECT_EQ(read(ms, grey), Verdict::unchanged) << ms;
    EXPECT_FALSE(rule.unsettled(units(1700)));
    EXPECT_EQ(read(1700, green), Verdict::changing);
    EXPECT_EQ(read(1700.1, green), Verdict::fired);
}

// What makes a baseline blind is how far a pixel's colour could still move
// from it, not its noise alone: a pixel near black can still go a long way
// towards white. A square whose two halves flicker in turn for 1.5 s (each
// half too few pixels to be a change) is taken as a baseline when its pixels
// can still see a change, and said to keep changing when they cannot.
TEST(TriggerRuleTest, APixelIsBlindOnlyWhenItsThresholdIsAsFarAsItsColourCouldMove) {
    constexpr size_t kFew = 10;
    struct Case {
        const char* name;
        uint32_t base, flicker;  // each pixel flickers between the two
        bool blind;
    };
    const Case cases[] = {
        {"mid grey flickering by 60: threshold 180 of a reach of 200", 0xC8C8C8, 0x8C8C8C, false},
        {"mid grey flickering by 70: threshold 210 of a reach of 200", 0xC8C8C8, 0x828282, true},
        {"near black flickering by 80: threshold 240 of a reach of 250", 0x050505, 0x555555, false},
        {"near black flickering by 90: threshold 270 of a reach of 250", 0x050505, 0x5F5F5F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerRule rule(kFew);
        const Square base(kFew, c.base);
        const auto half = [&](size_t from) {
            Square pixels = base;
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), kFew / 2, c.flicker);
            return pixels;
        };
        for (int ms = 0; ms <= 1500; ms += 25) {
            const Square& read = ms % 50 == 0 ? base : half(ms % 100 == 25 ? 0 : kFew / 2);
            EXPECT_EQ(rule.read(units(ms), read, true), Verdict::unchanged) << ms << " ms";
        }
        EXPECT_EQ(rule.unsettled(units(1500)), c.blind);
    }
}

TEST(TriggerRuleTest, TheColourShownIsTheSquaresMeanAsHexadecimal) {
    EXPECT_EQ(colourText(meanColour(filled(kGrey))), "#C8C8C8");
    EXPECT_EQ(colourText(meanColour(caret())), "#B2B2B2") << "72 of 81 grey, rounded";
    EXPECT_EQ(colourText(meanColour(std::vector<uint32_t>{0x000000, 0x010203})), "#010102");
    EXPECT_EQ(colourText(meanColour({})), "#000000");
}

}  // namespace
