#include <gtest/gtest.h>

#include "core/civil_date.h"

namespace {

TEST(CivilDateTest, DayNumbersAndDatesRoundTripAcrossTheCalendarsEdges) {
    struct Case {
        const char* name;
        CivilDate date;
        int64_t days;  // since 1970-01-01
    };
    const Case cases[] = {
        {"the epoch", {1970, 1, 1}, 0},
        {"the day before it", {1969, 12, 31}, -1},
        {"the start of the system time", {1601, 1, 1}, -134'774},
        {"a leap day", {2000, 2, 29}, 11'016},
        {"the day after it", {2000, 3, 1}, 11'017},
        {"no leap day in 2100: February's last", {2100, 2, 28}, 47'540},
        {"and March follows", {2100, 3, 1}, 47'541},
        {"a year's last day", {2024, 12, 31}, 20'088},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(daysFromCivil(c.date), c.days);
        const CivilDate back = civilFromDays(c.days);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
}

TEST(CivilDateTest, FloorDivisionRoundsTowardMinusInfinity) {
    EXPECT_EQ(floorDiv(7, 2), 3);
    EXPECT_EQ(floorDiv(-7, 2), -4);
    EXPECT_EQ(floorDiv(-8, 2), -4);
    EXPECT_EQ(floorDiv(7, -2), -4);
}

}  // namespace
