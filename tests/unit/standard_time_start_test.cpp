// 对时 in the timed start: the standard time measured over the fake network
// from the servers typed, as the dialog asks for it; its line; the timed
// start on standard time and its adjustment; the wait kept right while
// Windows sets the PC's clock and before a long wait's moment; and nothing
// sent that the user did not ask for.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/timed_start.h"
#include "grid_fixture.h"
#include "start/start_time.h"
#include "start/timed_start_model.h"

namespace {

using fake::kMs;
using fake::kSecond;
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

// A wait of more than ten minutes measures again a minute before its
// moment, quietly, and moves the moment by the change; when that fails, the
// offset measured before stays, and the line says how old it is.
TEST_F(StandardTimeStartTest, ALongWaitMeasuresAgainAMinuteBeforeItsMoment) {
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        const int64_t first = context.standardTime.reading->offset;
        ASSERT_TRUE(start.start("15:30", "0"));  // half an hour ahead
        const int64_t moment = start.runMoment().pcMoment;
        os.now = moment - 61 * kSecond;
        start.tick();
        EXPECT_FALSE(fake::finishJob()) << "measured again early";
        os.now = moment - 59 * kSecond;
        os.timeServers[0].offset = 1300 * kMs;  // the PC's clock drifted 66 ms meanwhile
        start.tick();
        EXPECT_TRUE(start.clockLine().starts_with("标准时间比本机快 1.23")) << "quietly: " << start.clockLine();
        ASSERT_TRUE(fake::finishJob());
        const int64_t second = context.standardTime.reading->offset;
        EXPECT_NEAR(static_cast<double>(second - first), 66.0 * kMs, 1.0 * kMs);
        EXPECT_EQ(start.runMoment().pcMoment, moment - (second - first));
        EXPECT_EQ(*os.alarmDue, start.runMoment().pcMoment - kHandOverLead);
        start.cancel();
    });

    SetUp();
    inTheDialog([&](TimedStartModel& start) {
        measure(start);
        ASSERT_TRUE(start.start("15:30", "0"));
        const int64_t moment = start.runMoment().pcMoment;
        os.now = moment - 59 * kSecond;
        os.timeServers[0].misbehaviour = Misbehaviour::silent;
        start.tick();
        ASSERT_TRUE(fake::finishJob());
        EXPECT_EQ(start.runMoment().pcMoment, moment) << "the offset measured before stays";
        const std::string line = start.clockLine();
        EXPECT_TRUE(line.starts_with("标准时间比本机快 1.234 秒（误差 ±")) << line;
        EXPECT_TRUE(line.ends_with("，ntp.test，30 分钟前）")) << line;
        start.cancel();
    });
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
        os.now += 10 * kSecond;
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
