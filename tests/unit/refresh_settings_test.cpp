// The refresh start's fields as typed, and the first point's cell it watches.

#include "start/refresh_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "fake/fake_system.h"

namespace {

TEST(RefreshSettingsTest, AFieldTakesAWholeNumberInItsRangeAsTyped) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;  // in 0 to 600
    };
    const Case cases[] = {
        {"60", 60},
        {"0", 0},
        {"600", 600},
        {"  2\t", 2},
        {"\u3000\uFF12\uFF10 ", 20},  // full-width digits between ideographic spaces
        {"007", 7},
        {"000000000000000000000000000600", 600},  // leading zeros cannot overflow
        {"601", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\xFF", std::nullopt},  // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(parseWholeNumber(c.text, 0, 600), c.value) << c.text;
}

TEST(RefreshSettingsTest, TheFieldsSayWhichIsOutOfItsRange) {
    const RefreshFields good = readRefreshFields(RefreshWay::clickButton, "0", "5", "3000");
    ASSERT_TRUE(good.settings.has_value());
    EXPECT_EQ(good.settings->way, RefreshWay::clickButton);
    EXPECT_EQ(good.settings->intervalS, 0);
    EXPECT_EQ(good.settings->deadlineS, 5);
    EXPECT_EQ(good.settings->stableMs, 3000);
    EXPECT_EQ(readRefreshFields(RefreshWay::pressF5, "61", "60", "100").error,
              "刷新间隔请填 0 到 60 秒（0 只刷新一次）");
    EXPECT_EQ(readRefreshFields(RefreshWay::pressF5, "2", "601", "100").error, "最多等请填 5 到 600 秒");
    EXPECT_EQ(readRefreshFields(RefreshWay::pressF5, "2", "60", "").error, "稳定请填 0 到 3000 毫秒");
}

TEST(RefreshSettingsTest, TheCellIsTheSpacingAroundThePointWithinItsBounds) {
    struct Case {
        const char* name;
        int32_t xSpacing, ySpacing, dpi;
        RECT cell;
    };
    const Case cases[] = {
        {"the default spacing: within it, odd", 150, 33, 96, {26, 184, 175, 217}},
        {"the same pixels at 150 %", 150, 33, 144, {26, 184, 175, 217}},
        {"negative spacing", -150, -33, 96, {26, 184, 175, 217}},
        {"close points: at least 9 px", 4, 0, 96, {96, 196, 105, 205}},
        {"at least 13 px at 150 %", 4, 0, 144, {94, 194, 107, 207}},
        {"far points: at most 257 px", 2000, 1000, 96, {-28, 72, 229, 329}},
        {"the most negative spacing", INT32_MIN, 33, 96, {-28, 184, 229, 217}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(watchedCell({100, 200}, c.xSpacing, c.ySpacing, c.dpi), c.cell);
    }
    EXPECT_EQ(watchedCell({-1210, -864}, 150, 33, 96), (RECT{-1284, -880, -1135, -847}))
        << "on a monitor left of and above the primary";
}

}  // namespace
