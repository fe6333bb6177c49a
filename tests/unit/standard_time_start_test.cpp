// 对时 in the timed start: the standard time measured over the fake network
// from the servers typed, as the dialog asks for it; its line, its bound
// growing with its age; the majority of several servers; the timed start on
// standard time and its adjustment; the wait kept right while Windows sets
// the PC's clock and measured again before its moment; no server asked
// again within 15 s, none that refused us asked again at all; and nothing
// sent that the user did not ask for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/timed_start.h"
#include "grid_fixture.h"
#include "start/start_time.h"
#include "start/timed_start_model.h"

namespace {

using fake::kMs;
using fake::kSecond;
constexpr int64_t kMinute = 60 * kSecond;
using Misbehaviour = fake::TimeServer::Misbehaviour;

const int64_t k1500 = fake::utcTime(2024, 3, 15, 7, 0, 0);  // 15:00:00.000 local

class StandardTimeStartTest : public GridRunTest {
protected:
    void SetUp() override {
        GridRunTest::SetUp();
        standardTime = StandardTimeKept{};  // as a program just started keeps it
        setGrid(target, {10, 20}, {5, 6});
        os.now = k1500 - 60 * kSecond;  // 14:59:00 local, on the true time and the PC's
        os.timeServers = {{.host = "ntp.test", .offset = 1234 * kMs, .out = 20 * kMs, .back = 20 * kMs}};
    }

    // The dialog open, `meanwhile` done in it as the user would.
    void inTheDialog(std::function<void(TimedStartModel&)> meanwhile) {
        os.onTimedStartDialog = [=](TimedStartModel& start) { meanwhile(start); };
        startTimedRun(context);
    }

    // 对时 pressed with `servers` in the field, and the measurement done.
    static void measure(TimedStartModel& start, const std::string& servers = "ntp.test") {
        start.measure(servers);
        EXPECT_EQ(start.clockLine(), "正在对时…");
        EXPECT_TRUE(fake::finishJob());
    }

    // The offset and the bound a reading line shows, in milliseconds: "标准时间比本机快 1.234 秒（误差 ±0.021 秒，…）".
    static std::pair<double, double> shownOffset(const std::string& line) {
        const bool ahead = line.find("快 ") != std::string::npos;
        const size_t at = line.find(ahead ? "快 " : "慢 ") + std::string("快 ").size();
        const double offset = std::stod(line.substr(at)) * 1000 * (ahead ? 1 : -1);
        const size_t bound = line.find("±") + std::string("±").size();
        return {offset, std::stod(line.substr(bound)) * 1000};
    }
};

// The offset as the line says it lies within its stated bound of the true
// offset, on a symmetric path and on an asymmetric one, ahead and behind,
// and far off by a day.
TEST_F(StandardTimeStartTest, TheOffsetMeasuredLiesWithinItsBoundAndTheLineSaysIt) {
    struct Case {
        const char* name;
        int64_t offset, out, back;
        double errorMs;  // of the offset shown: (out - back) / 2
        const char* host = "ntp.test";
        uint16_t port = 123;
        const char* typed = "ntp.test";
    };
    const Case cases[] = {
        {"1.234 s ahead, 20 ms each way", 1234 * kMs, 20 * kMs, 20 * kMs, 0},
        {"half a second behind", -500 * kMs, 20 * kMs, 20 * kMs, 0},
        {"10 ms out, 30 ms back", 1234 * kMs, 10 * kMs, 30 * kMs, -10},
        {"a day ahead", 86'400 * kSecond, 5 * kMs, 5 * kMs, 0},
        {"over IPv6, at a port of its own", 1234 * kMs, 20 * kMs, 20 * kMs, 0, "2001:db8::1", 1234,
         "[2001:db8::1]:1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        os.timeServers[0] = {.host = c.host, .port = c.port, .offset = c.offset, .out = c.out, .back = c.back};
        inTheDialog([&](TimedStartModel& start) {
            EXPECT_EQ(start.clockLine(), "时钟：本机（未对时）");
            measure(start, c.typed);
            const std::string line = start.clockLine();
            EXPECT_TRUE(line.ends_with(std::string("，") + c.typed + "）")) << line;
            const auto [offset, bound] = shownOffset(line);
            const double trueMs = static_cast<double>(c.offset) / kMs;
            EXPECT_NEAR(offset, trueMs + c.errorMs, 1.0) << line;
            EXPECT_LE(std::abs(offset - trueMs), bound) << "the bound does not hold the true offset: " << line;
            start.cancel();
        });
    }
}

// Every way a server may not answer leaves the PC's clock in use, and says so.
TEST_F(StandardTimeStartTest, AServerThatDoesNotAnswerLeavesThePCsClockAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(fake::TimeServer&)> server;
    };
    const Case cases[] = {
        {"silent", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::silent; }},
        {"DENY", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::deny; }},
        {"RSTR", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::rstr; }},
        {"RATE", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::rate; }},
        {"a wrong origin timestamp", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::wrongOrigin; }},
        {"a short packet", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::shortReply; }},
        {"not synchronised (leap indicator 3)", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::leap3; }},
        {"a reply from another port", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::otherPort; }},
        {"a name that does not resolve", [](fake::TimeServer& s) { s.resolves = false; }},
        {"a receive timestamp of zero", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::zeroReceive; }},
        {"2 s from its reference", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::farFromReference; }},
        {"a clock read to two seconds", [](fake::TimeServer& s) { s.precision = 1; }},
        {"INIT", [](fake::TimeServer& s) { s.misbehaviour = Misbehaviour::init; }},
        {"no socket to be had", [](fake::TimeServer&) { fake::world().socketsRefused = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.server(os.timeServers[0]);
        inTheDialog([&](TimedStartModel& start) {
            measure(start);
            EXPECT_EQ(start.clockLine(), "对时失败：连不上时间服务器（试了 1 个）。仍按本机时钟。");
            EXPECT_TRUE(start.start("15:00", "0"));
            EXPECT_EQ(start.runMoment().pcMoment, k1500) << "on the PC's clock";
            fake::fireAlarm();
        });
        EXPECT_EQ(os.presses.size(), 5u);
        EXPECT_TRUE(os.boxes.back().text.starts_with("抢班完成\r\n\r\n定时 15:00:00.000，第一次点击 15:00:00."))
            << os.boxes.back().text;
    }
}

// A field that names no server as it must sends nothing, and says which entry is wrong.
TEST_F(StandardTimeStartTest, AMalformedServerFieldSendsNothing) {
    inTheDialog([&](TimedStartModel& start) {
        start.measure("ntp.test ntp.test:0");
        EXPECT_EQ(start.clockLine(), "时间服务器地址有误：ntp.test:0");
        EXPECT_FALSE(fake::finishJob()) << "a measurement began";
        start.measure("   ");
        EXPECT_EQ(start.clockLine(), "请填写时间服务器，例如 ntp.aliyun.com");
    });
    EXPECT_EQ(os.timeServers[0].requests, 0);
    EXPECT_EQ(os.namesResolved, 0);
}

// DENY: never asked again while the program runs, in this dialog or the next.
TEST_F(StandardTimeStartTest, AServerThatRefusedUsIsNotAskedAgain) {
    os.timeServers[0].misbehaviour = Misbehaviour::deny;
    inTheDialog([&](TimedStartModel& start) { measure(start); });
    EXPECT_EQ(os.timeServers[0].requests, 1);
    os.timeServers[0].misbehaviour = Misbehaviour::none;
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        EXPECT_EQ(start.clockLine(), "对时失败：连不上时间服务器（试了 1 个）。仍按本机时钟。");
    });
    EXPECT_EQ(os.timeServers[0].requests, 1);
}

// Measured, the set time is on standard time: the run starts when standard
// time reaches it, which is the offset earlier on the PC's clock, and the
// box says its times are standard time. The reading lasts while the program
// runs: the next dialog starts from it.
TEST_F(StandardTimeStartTest, ATimedStartOnStandardTimeClicksAtTheSetTimeLessTheOffset) {
    int64_t offset = 0;
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        offset = context.standardTime.reading->offset;
        EXPECT_NEAR(static_cast<double>(offset), 1234.0 * kMs, 1.0 * kMs);
        EXPECT_EQ(start.nowLine(), nowLine(os.now + offset)) << "the clock shown is not standard time";
        ASSERT_TRUE(start.start("15:00", "0"));
        EXPECT_EQ(start.runMoment().pcMoment, k1500 - offset);
        EXPECT_EQ(*os.alarmDue, k1500 - offset - kHandOverLead);
        fake::fireAlarm();
    });
    ASSERT_EQ(os.presses.size(), 5u);
    EXPECT_GE(os.presses.front().time, k1500 - offset);
    EXPECT_LE(os.presses.front().time, k1500 - offset + kMs);
    EXPECT_TRUE(os.boxes.back().text.starts_with(
        "抢班完成\r\n\r\n定时 15:00:00.000（标准时间），第一次点击 15:00:00.000（标准时间）"))
        << os.boxes.back().text;

    inTheDialog([&](TimedStartModel& start) {
        EXPECT_TRUE(start.clockLine().starts_with("标准时间比本机快 1.23")) << start.clockLine();
        EXPECT_FALSE(fake::finishJob()) << "measured again unasked";
    });
}

// 提前（毫秒）: the run starts that many milliseconds before the set time, on
// either clock, after it when negative; text that is no such number starts
// nothing, and the explaining line says what to type.
TEST_F(StandardTimeStartTest, TheAdjustmentMovesTheMomentByItsAmount) {
    struct Case {
        const char* advance;
        std::optional<int64_t> moment;  // on the PC's clock, from 15:00
    };
    const Case cases[] = {
        {"0", 0},
        {"30", -30 * kMs},
        {"-200", 200 * kMs},
        {"１０００", -1000 * kMs},
        {" 10000 ", -10'000 * kMs},
        {"10001", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advance);
        SetUp();
        inTheDialog([&](TimedStartModel& start) {
            EXPECT_EQ(start.start("15:00", c.advance), c.moment.has_value());
            if (!c.moment) {
                EXPECT_EQ(start.explainLine("15:00", c.advance), "提前请填 -10000 到 10000 之间的毫秒数");
                return;
            }
            EXPECT_EQ(start.runMoment().pcMoment, k1500 + *c.moment);
            start.cancel();
        });
        EXPECT_TRUE(os.presses.empty());
    }
}

// Before a moment on standard time the reading is measured again, quietly,
// 10 s before it, whenever it would otherwise be more than a minute old at
// the moment: whatever the wait's length, measured before 开始 or during the
// wait; at once when the moment is nearer. The moment moves with what it
// finds.
TEST_F(StandardTimeStartTest, TheReadingIsMeasuredAgainBeforeTheMomentWhenItWouldBeOld) {
    struct Case {
        const char* name;
        const char* setTime;
        int64_t readBeforeStart;            // the reading taken that long before 开始
        std::optional<int64_t> readBefore;  // or during the wait, that long before the moment
        std::optional<int64_t> lead;        // measured again that long before the moment, or not at all
    };
    const Case cases[] = {
        {"10 s, read just before", "14:59:10", 0, std::nullopt, std::nullopt},
        {"10 s, read 5 min before: at once", "14:59:10", 5 * kMinute, std::nullopt, 10 * kSecond},
        {"2 min, read at 开始", "15:01", 0, std::nullopt, 10 * kSecond},
        {"2 min, read during the wait 30 s before", "15:01", 0, 30 * kSecond, std::nullopt},
        {"3 h, read at 开始", "18:00", 0, std::nullopt, 10 * kSecond},
        {"3 h, read during the wait an hour before", "18:00", 0, 60 * kMinute, 10 * kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        inTheDialog([&](TimedStartModel& start) {
            const int64_t startAt = os.now;
            os.now = startAt - c.readBeforeStart;
            measure(start);
            os.now = startAt;
            ASSERT_TRUE(start.start(c.setTime, "0"));
            const int64_t setTime = start.runMoment().setTime;
            if (c.readBefore) {
                os.now = start.runMoment().pcMoment - *c.readBefore;
                measure(start);
            }
            const int64_t moment = start.runMoment().pcMoment;
            // The PC's clock drifted: the servers now say 20 ms more.
            os.timeServers[0].offset += 20 * kMs;
            const int64_t due = c.lead ? std::max(os.now, moment - *c.lead) : moment - kSecond - 1;
            if (due > os.now) {
                os.now = due - kMs;
                start.tick();
                EXPECT_FALSE(fake::finishJob()) << "measured again early";
                os.now = due;
            }
            start.tick();
            if (!c.lead) {
                EXPECT_FALSE(fake::finishJob()) << "measured again, though the reading is fresh enough";
                EXPECT_EQ(start.runMoment().pcMoment, moment);
                start.cancel();
                return;
            }
            EXPECT_TRUE(start.clockLine().starts_with("标准时间比本机快 1.23")) << "quietly: " << start.clockLine();
            ASSERT_TRUE(fake::finishJob()) << "not measured again";
            EXPECT_NEAR(static_cast<double>(moment - start.runMoment().pcMoment), 20.0 * kMs, 1.0 * kMs)
                << "the moment follows the servers";
            EXPECT_EQ(start.runMoment().setTime, setTime);
            EXPECT_EQ(*os.alarmDue, start.runMoment().pcMoment - kHandOverLead);
            start.cancel();
        });
    }
}

// When the measurement before the moment fails, the reading before it
// stays, with the bound it has grown to, and the line says both.
TEST_F(StandardTimeStartTest, WhenTheMeasurementBeforeTheMomentFailsTheOldReadingStays) {
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        ASSERT_TRUE(start.start("15:30", "0"));
        const int64_t moment = start.runMoment().pcMoment;
        os.now = moment - 10 * kSecond;
        os.timeServers[0].resolves = false;  // no request goes: the failure comes at once
        start.tick();
        ASSERT_TRUE(fake::finishJob());
        EXPECT_EQ(start.runMoment().pcMoment, moment) << "the offset measured before stays";
        const std::string line = start.clockLine();
        const auto [offset, bound] = shownOffset(line);
        EXPECT_NEAR(offset, 1234.0, 1.0);
        EXPECT_GE(bound, 180.0) << "half an hour at 0.1 ms a second: " << line;
        EXPECT_TRUE(
            line.ends_with("秒，30 分钟前，ntp.test）\n对时失败：连不上时间服务器（试了 1 个）。仍用上次的结果。"))
            << line;
        os.now += kSecond;
        start.tick();
        EXPECT_FALSE(fake::finishJob()) << "measured again after it failed: once is enough";
        start.cancel();
    });
}

// A measurement still under way a second before the moment is given up, so
// that nothing it says can move the moment under the hand-over; the run
// goes at the moment the reading before it gave.
TEST_F(StandardTimeStartTest, AMeasurementStillOnJustBeforeTheMomentIsGivenUp) {
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        ASSERT_TRUE(start.start("15:01", "0"));
        const int64_t moment = start.runMoment().pcMoment;
        os.now = moment - 10 * kSecond;
        start.tick();
        ASSERT_TRUE(os.pendingJob) << "not measured again";
        const size_t givenUp = fake::callsOf({"giveUpJob"}).size();
        os.now = moment - kSecond - kMs;
        start.tick();
        EXPECT_EQ(fake::callsOf({"giveUpJob"}).size(), givenUp) << "given up too early";
        os.now = moment - kSecond;
        start.tick();
        EXPECT_EQ(fake::callsOf({"giveUpJob"}).size(), givenUp + 1);
        EXPECT_EQ(start.runMoment().pcMoment, moment);
        fake::fireAlarm();
    });
    EXPECT_EQ(os.presses.size(), 5u);
}

// The bound the line shows is the one that holds when it is shown: a reading
// kept while the program runs is shown an hour later with its bound grown
// by 0.36 s and its age.
TEST_F(StandardTimeStartTest, AReadingKeptShowsItsAgeAndItsGrownBound) {
    std::pair<double, double> fresh;
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        fresh = shownOffset(start.clockLine());
    });
    os.now += 60 * kMinute;
    inTheDialog([&](TimedStartModel& start) {
        const std::string line = start.clockLine();
        const auto [offset, bound] = shownOffset(line);
        EXPECT_EQ(offset, fresh.first);
        EXPECT_NEAR(bound, fresh.second + 360.0, 1.0) << line;
        EXPECT_TRUE(line.ends_with("秒，1 小时前，ntp.test）")) << line;
    });
}

// Of three servers, the two that agree decide, and the line names the one
// left out, though its bound is the tightest; two that disagree decide
// nothing, and the timed start goes on by the PC's clock.
TEST_F(StandardTimeStartTest, TheMajorityOfTheServersDecides) {
    os.timeServers = {{.host = "fast.test", .offset = 1734 * kMs, .out = 1 * kMs, .back = 1 * kMs},
                      {.host = "a.test", .offset = 1234 * kMs, .out = 5 * kMs, .back = 5 * kMs},
                      {.host = "b.test", .offset = 1234 * kMs, .out = 6 * kMs, .back = 6 * kMs}};
    inTheDialog([&](TimedStartModel& start) {
        measure(start, "fast.test a.test b.test");
        const std::string line = start.clockLine();
        EXPECT_NEAR(shownOffset(line).first, 1234.0, 1.0) << line;
        EXPECT_TRUE(line.ends_with("秒，a.test）\n时间服务器之间不一致，没有用：fast.test")) << line;
    });

    SetUp();
    os.timeServers = {{.host = "a.test", .offset = 1734 * kMs, .out = 5 * kMs, .back = 5 * kMs},
                      {.host = "b.test", .offset = 1234 * kMs, .out = 5 * kMs, .back = 5 * kMs}};
    inTheDialog([&](TimedStartModel& start) {
        measure(start, "a.test b.test");
        EXPECT_EQ(start.clockLine(), "对时失败：两个时间服务器不一致（a.test 和 b.test）。仍按本机时钟。");
        EXPECT_FALSE(start.runMoment().standardTime.has_value()) << "not on standard time";
    });
}

// A name that resolves to two addresses, the first of them silent: the
// second is asked next, and its time is used.
TEST_F(StandardTimeStartTest, ANamesSecondAddressIsAskedWhenTheFirstIsSilent) {
    os.timeServers = {{.host = "ntp.test", .misbehaviour = Misbehaviour::silent},
                      {.host = "ntp.test", .offset = 1234 * kMs, .out = 5 * kMs, .back = 5 * kMs}};
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        EXPECT_NEAR(shownOffset(start.clockLine()).first, 1234.0, 1.0) << start.clockLine();
    });
    EXPECT_EQ(os.timeServers[0].requests, 1);
    EXPECT_EQ(os.timeServers[1].requests, 1);
}

// With no socket to wait on, the measurement still waits out its schedule
// in the system, in waits of up to 50 ms, and never asks for none at all;
// a name with no address ends at once.
TEST_F(StandardTimeStartTest, OfflineTheMeasurementWaitsAndNeverSpins) {
    os.socketsRefused = true;
    const int64_t began = os.now;
    inTheDialog([&](TimedStartModel& start) { measure(start); });
    EXPECT_GE(os.now - began, 7'500 * kMs) << "its four requests' answer windows";
    EXPECT_LE(os.networkWaits.size(), 8'000u / 50 + 10) << "waits too short: it spins";

    SetUp();
    os.timeServers[0].resolves = false;
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        EXPECT_EQ(start.clockLine(), "对时失败：连不上时间服务器（试了 1 个）。仍按本机时钟。");
    });
    EXPECT_TRUE(os.networkWaits.empty());
}

// No server gets a new burst within 15 s of its last request: a press of 对时
// then keeps the reading and says when it can measure again.
TEST_F(StandardTimeStartTest, AServerIsNotAskedAgainWithinFifteenSeconds) {
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        os.now += kSecond;
        start.measure("ntp.test");
        EXPECT_FALSE(fake::finishJob()) << "a second burst a second later";
        const std::string kept = "标准时间比本机快 1.234 秒（误差 ±0.02";
        EXPECT_TRUE(start.clockLine().starts_with(kept)) << start.clockLine();
        EXPECT_TRUE(start.clockLine().ends_with("ntp.test）\n刚对过时，14 秒后才能再对时")) << start.clockLine();
        os.now += 10 * kSecond;
        EXPECT_TRUE(start.clockLine().ends_with("ntp.test）\n刚对过时，4 秒后才能再对时")) << start.clockLine();
        os.now += 4 * kSecond;
        EXPECT_TRUE(start.clockLine().starts_with(kept)) << start.clockLine();
        EXPECT_TRUE(start.clockLine().ends_with("ntp.test）")) << "the wait is over: " << start.clockLine();
        measure(start);
    });
    EXPECT_EQ(os.timeServers[0].requests, 2 * 4) << "two measurements of four requests (a 40 ms round trip)";
}

// Windows sets the clock twice, a second apart: the first measures again at
// once, the second not until 15 s after the first's request.
TEST_F(StandardTimeStartTest, ASetClockMeasuresAgainAtMostOnceInFifteenSeconds) {
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        os.now += 20 * kSecond;
        start.systemTimeChanged();
        ASSERT_TRUE(fake::finishJob());
        os.now += kSecond;
        start.systemTimeChanged();
        start.tick();
        EXPECT_FALSE(fake::finishJob()) << "a second burst a second later";
        os.now += 13 * kSecond;
        start.tick();
        EXPECT_FALSE(fake::finishJob()) << "14 s after the last request";
        os.now += 2 * kSecond;
        start.tick();
        EXPECT_TRUE(fake::finishJob()) << "not measured once the servers may be asked";
    });
    EXPECT_EQ(os.timeServers[0].requests, 3 * 4) << "three measurements of four requests (a 40 ms round trip)";
}

// Windows sets the PC's clock while 对时 measures: the samples taken so far
// mix the clock before and after, so the measurement is given up and made
// again once the server may be asked, its time against the clock as set.
TEST_F(StandardTimeStartTest, AClockSetDuringAMeasurementMeasuresAgain) {
    inTheDialog([&](TimedStartModel& start) {
        os.onTimeRequest = [&] {
            os.onTimeRequest = nullptr;
            os.pcClockSet = 30 * kSecond;
            start.systemTimeChanged();
        };
        start.measure("ntp.test");
        ASSERT_TRUE(fake::finishJob());
        EXPECT_EQ(fake::callsOf({"giveUpJob"}).size(), 1u);
        EXPECT_FALSE(context.standardTime.reading.has_value()) << "a reading from the samples before the step";
        EXPECT_EQ(start.clockLine(), "正在对时…") << "the user still waits";
        os.now += 15 * kSecond;
        start.tick();
        ASSERT_TRUE(fake::finishJob()) << "not measured again";
        EXPECT_NEAR(shownOffset(start.clockLine()).first, 1234.0 - 30'000.0, 1.0) << start.clockLine();
    });
    EXPECT_EQ(os.timeServers[0].requests, 1 + 4) << "the request before the step, then a whole measurement";
}

// A Kiss-o'-Death counts even when nobody waits for the measurement any
// more: a server that said DENY is not asked again after 取消.
TEST_F(StandardTimeStartTest, AKissOfDeathCountsWhenTheMeasurementIsGivenUp) {
    os.timeServers[0].misbehaviour = Misbehaviour::deny;
    inTheDialog([&](TimedStartModel& start) {
        os.onTimeRequest = [&] { start.cancel(); };
        start.measure("ntp.test");
        ASSERT_TRUE(fake::finishJob());
        os.onTimeRequest = nullptr;
    });
    EXPECT_EQ(os.timeServers[0].requests, 1);
    os.now += kMinute;
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        EXPECT_EQ(start.clockLine(), "对时失败：连不上时间服务器（试了 1 个）。仍按本机时钟。");
    });
    EXPECT_EQ(os.timeServers[0].requests, 1) << "asked again after DENY";
}

// Windows sets the PC's clock during a wait on standard time (the user, or
// its own synchronisation): the moment stays on standard time. At once the
// offset is carried over the step, as the performance counter shows it,
// and measured again.
TEST_F(StandardTimeStartTest, WhenWindowsSetsThePCsClockTheMomentStaysOnStandardTime) {
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        ASSERT_TRUE(start.start("15:00", "0"));
        const int64_t trueMoment = start.runMoment().pcMoment;  // the true time, as the PC's was right
        os.now += 20 * kSecond;
        os.pcClockSet = 30 * kSecond;  // set half a minute ahead
        start.systemTimeChanged();
        EXPECT_NEAR(static_cast<double>(start.runMoment().pcMoment - trueMoment), 30.0 * kSecond, 1.0 * kMs)
            << "the moment on the PC's clock moves with it";
        EXPECT_EQ(*os.alarmDue, start.runMoment().pcMoment - kHandOverLead);
        ASSERT_TRUE(fake::finishJob()) << "not measured again";
        EXPECT_NEAR(static_cast<double>(start.runMoment().pcMoment - trueMoment), 30.0 * kSecond, 1.0 * kMs);
        fake::fireAlarm();
    });
    ASSERT_EQ(os.presses.size(), 5u);
    EXPECT_NEAR(static_cast<double>(os.presses.front().time - (k1500 - 1234 * kMs)), 0.0, 1.0 * kMs)
        << "the first click on the true time";
}

// 取消 while measuring gives the measurement up: its result is never heard.
TEST_F(StandardTimeStartTest, CancellingWhileMeasuringGivesItUp) {
    inTheDialog([&](TimedStartModel& start) {
        start.measure("ntp.test");
        start.cancel();
        EXPECT_EQ(fake::callsOf({"giveUpJob"}).size(), 1u);
    });
    fake::finishJob();  // the work ends on its own
    EXPECT_FALSE(context.standardTime.reading.has_value());
}

}  // namespace
