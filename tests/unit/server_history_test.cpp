// How each server was dealt with, across measurements: no new burst within
// 15 s of its last request, a RATE's pause doubling each time, a refusal for
// good, under any spelling of the name, and a clock set back that makes no
// pause longer than its length.

#include "clock/server_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int64_t kSecond = 10'000'000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kStart = 133'550'208'000'000'000;  // 2024-03-15 07:00 UTC

const TimeServer kA{"ntp.aliyun.com", 123, "ntp.aliyun.com"};
const TimeServer kB{"ntp.tencent.com", 123, "ntp.tencent.com"};

TEST(ServerHistoryTest, NoNewBurstWithinFifteenSecondsOfTheLastRequest) {
    struct Case {
        const char* why;
        int64_t askedA, askedB;  // from the start; -1: never
        int64_t now;
        int64_t allowed;
    };
    const Case cases[] = {
        {"never asked", -1, -1, 0, 0},
        {"asked a second ago", 0, -1, kSecond, 15 * kSecond},
        {"a hair under 15 s", 0, -1, 15 * kSecond - 1, 15 * kSecond},
        {"15 s on: now", 0, -1, 15 * kSecond, 15 * kSecond},
        {"long ago", 0, -1, kMinute, kMinute},
        {"the later of two servers' last requests", 0, 6 * kSecond, 7 * kSecond, 21 * kSecond},
        // The clock was set back an hour: the pause counts from now, and
        // lasts no longer than itself.
        {"asked after now", 0, -1, -60 * kMinute, -60 * kMinute + 15 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ServerHistory history;
        if (c.askedA >= 0) history.asked(kA, kStart + c.askedA);
        if (c.askedB >= 0) history.asked(kB, kStart + c.askedB);
        EXPECT_EQ(history.burstAllowedFrom(std::vector<TimeServer>{kA, kB}, kStart + c.now), kStart + c.allowed);
    }
}

TEST(ServerHistoryTest, OnlyServersThatWouldBeAskedHoldABurstBack) {
    ServerHistory history;
    history.asked(kA, kStart);
    history.asked(kB, kStart);
    history.refuse(kA);
    history.rateLimit(kB, kStart);
    EXPECT_EQ(history.burstAllowedFrom(std::vector<TimeServer>{kA, kB}, kStart + kSecond), kStart + kSecond)
        << "neither would be asked: nothing to wait for";
    const TimeServer shouted{"NTP.Aliyun.COM", 123, "NTP.Aliyun.COM"};
    EXPECT_EQ(history.standing(shouted, kStart + 60 * kMinute), ServerHistory::Standing::refused)
        << "a refusal lasts, under any spelling";
}

// RATE: a minute after the first, then two, four, ... minutes, never more
// than 64; counted from each kiss.
TEST(ServerHistoryTest, EachRateDoublesThePauseUpToAnHour) {
    ServerHistory history;
    int64_t at = kStart;
    for (const int64_t minutes : {1, 2, 4, 8, 16, 32, 64, 64, 64}) {
        SCOPED_TRACE(minutes);
        history.rateLimit(kA, at);
        EXPECT_EQ(history.standing(kA, at + minutes * kMinute - 1), ServerHistory::Standing::rateLimited);
        EXPECT_EQ(history.standing(kA, at + minutes * kMinute), ServerHistory::Standing::askable);
        EXPECT_EQ(history.standing(kB, at), ServerHistory::Standing::askable) << "another server is not paused";
        at += minutes * kMinute + kSecond;
    }
    // The clock set back a day: the pause runs from now, not from a day ahead.
    history.rateLimit(kA, kStart);
    EXPECT_EQ(history.standing(kA, kStart - 24 * 60 * kMinute), ServerHistory::Standing::rateLimited);
    EXPECT_EQ(history.standing(kA, kStart - 24 * 60 * kMinute + 64 * kMinute), ServerHistory::Standing::askable);
}

}  // namespace
