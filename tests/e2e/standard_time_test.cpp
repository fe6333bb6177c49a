// 对时 as a user meets it, against time servers the test starts on
// 127.0.0.1, each with a clock a known offset from this machine's: the
// dialog's clock line after 对时, the offset within the bound it states; a
// timed start on standard time, its first click at the set time less the
// offset on the PC's clock; of three servers, the two that agree, the odd
// one left out; servers that answer wrongly or not at all, which leave the
// PC's clock in use and say so; no second burst within 15 s; a reading that
// ages, its bound growing, measured again before the moment of a start; a
// field that names no server, which sends nothing; and the adjustment,
// which moves the first click by its amount.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "steps/grid_runs.h"
#include "steps/test_desktop.h"
#include "steps/timed_starts.h"
#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/sntp_server.h"
#include "support/vostrel.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;

// A measurement asks each server at most four times, two seconds apart.
constexpr milliseconds kMeasurement = 10s;
// As the timed start's tests bound it: a hang, not a figure.
constexpr int64_t kLateAtMost = 100 * kUnitsPerMs;
const Grid kGrid{{30, 40}, "100", "33", "2", "3"};
const std::string kFailed = "对时失败：连不上时间服务器（试了 3 个）。仍按本机时钟。";

// The offset and the bound a reading line shows, in system time units:
// "标准时间比本机快 1.234 秒（误差 ±0.008 秒，127.0.0.1:PORT）".
struct Shown {
    int64_t offset, bound;
};
Shown shownOffset(const std::string& line) {
    const bool ahead = line.find("快 ") != std::string::npos;
    const size_t at = line.find(ahead ? "快 " : "慢 ") + std::string("快 ").size();
    const double seconds = std::stod(line.substr(at)) * (ahead ? 1 : -1);
    const size_t bound = line.find("±") + std::string("±").size();
    return {std::llround(seconds * 1e7), std::llround(std::stod(line.substr(bound)) * 1e7)};
}

class StandardTime : public GridRuns {
protected:
    StandardTime() : GridRuns(kDesktop.target, kDesktop.restingPoint, {.timestamps = true}) {}

    // The dialog open after a capture, the servers typed.
    HWND openWithServers(const std::string& servers) {
        capture(kGrid);
        if (HasFatalFailure()) return nullptr;
        const HWND dialog = openTimedStartDialog(app);
        if (dialog != nullptr) setWindowText(dialogControl(dialog, 服务器框), servers);
        return dialog;
    }

    // 对时 pressed; the clock line once the measurement is over.
    static std::string measure(HWND dialog) {
        EXPECT_TRUE(clickWindow(dialogControl(dialog, 对时)));
        EXPECT_TRUE(waitUntil([&] { return windowText(dialogControl(dialog, 时钟行)) == "正在对时…"; }, kPromptly))
            << windowText(dialogControl(dialog, 时钟行));
        return waitForValue([&] { return windowText(dialogControl(dialog, 时钟行)); },
                            [](const std::string& line) { return line != "正在对时…"; }, kMeasurement);
    }

    // The time field and the adjustment typed, 开始 pressed; the dialog waiting.
    static void startWaiting(HWND dialog, const std::string& time, const std::string& advance = "0") {
        setWindowText(dialogControl(dialog, 时间框), time);
        setWindowText(dialogControl(dialog, 提前框), advance);
        ASSERT_TRUE(clickWindow(dialogControl(dialog, 开始)));
        ASSERT_TRUE(
            waitUntil([&] { return windowText(dialogControl(dialog, 说明行)).starts_with("将于 "); }, kPromptly));
    }

    // The run's box once it came, within `limit`, and when the target handled
    // the run's first click (system time); the run must be the grid's, exactly.
    int64_t firstClickOfTheRun(std::string& boxText, milliseconds limit = kMeasurement) {
        const auto box = app.waitForMessageBox(limit);
        EXPECT_TRUE(box.has_value()) << "no run";
        if (!box) return 0;
        boxText = box->text;
        const auto expected = expectedEvents(kGrid.first, 100, 33, 2, 3);
        const auto logged = target->waitForLog(0, expected.size(), kPromptly);
        EXPECT_EQ(textsOf(logged), expected);
        dismissMessageBox(box->window);
        waitUntilEnabled();
        if (logged.empty() || !logged.front().stamp) return 0;
        return systemTimeOfCounter(*logged.front().stamp);
    }
};

// 对时 against a server 1.234 s ahead of this machine, then one half a second
// behind: the line says the offset, and the true one lies within its bound.
TEST_F(StandardTime, TheClockLineSaysTheOffsetWithinItsBound) {
    for (const double offsetMs : {1234.0, -500.0}) {
        SCOPED_TRACE(offsetMs);
        const SntpServer server({.offsetMs = offsetMs, .outMs = 5, .backMs = 5});
        const HWND dialog = openWithServers(server.address());
        ASSERT_NE(dialog, nullptr);
        // Before the first 对时; the reading lasts as long as the program.
        if (offsetMs > 0) {
            EXPECT_EQ(windowText(dialogControl(dialog, 时钟行)), "时钟：本机（未对时）");
        }
        const std::string line = measure(dialog);
        ASSERT_TRUE(line.starts_with(offsetMs > 0 ? "标准时间比本机快 " : "标准时间比本机慢 ")) << line;
        EXPECT_TRUE(line.ends_with("，" + server.address() + "）")) << line;
        const Shown shown = shownOffset(line);
        const auto trueOffset = std::llround(offsetMs * kUnitsPerMs);
        EXPECT_LE(std::llabs(shown.offset - trueOffset), shown.bound) << line;
        EXPECT_LE(shown.bound, 20 * kUnitsPerMs) << "a bound far wider than the round trip: " << line;
        std::printf("%s: true offset %.3f ms\n", line.c_str(), offsetMs);
        ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, kPromptly));
        waitUntilEnabled();
    }
}

// Set on standard time, the run starts when standard time reaches the set
// time: on the PC's clock, the set time less the offset, 1.234 s earlier
// here. The box says its times are standard time.
TEST_F(StandardTime, ATimedStartOnStandardTimeClicksAtTheSetTimeLessTheOffset) {
    const SntpServer server({.offsetMs = 1234, .outMs = 5, .backMs = 5});
    const HWND dialog = openWithServers(server.address());
    ASSERT_NE(dialog, nullptr);
    const Shown shown = shownOffset(measure(dialog));
    const int64_t trueOffset = 1234 * kUnitsPerMs;
    // Three seconds ahead on standard time, to the millisecond.
    const int64_t standardDue = (preciseSystemTime() + trueOffset + 3000 * kUnitsPerMs) / kUnitsPerMs * kUnitsPerMs;
    startWaiting(dialog, localClockText(standardDue));
    std::string box;
    const int64_t arrival = firstClickOfTheRun(box);
    const int64_t pcDue = standardDue - trueOffset;
    // Early or late by no more than the bound the line stated, and late by
    // what a run takes to reach the target.
    EXPECT_GE(arrival, pcDue - shown.bound) << "the first click " << (pcDue - arrival) / 10 << " us early";
    EXPECT_LE(arrival, pcDue + shown.bound + kLateAtMost) << "the first click " << (arrival - pcDue) / 10 << " us late";
    EXPECT_TRUE(box.starts_with("抢班完成\r\n\r\n定时 " + localClockText(standardDue) + "（标准时间），第一次点击 "))
        << box;
    EXPECT_TRUE(box.ends_with("（标准时间）")) << box;
    std::printf("first click handled %.3f ms after the set time less the true offset\n",
                static_cast<double>(arrival - pcDue) / kUnitsPerMs);
}

// Servers that answer with no time, or wrongly, or not at all, or with a
// time that cannot be trusted (no receive timestamp, over 1.5 s from their
// reference): each is asked and none of their answers counts, so three of them side by side give
// the failure line, and the timed start goes on by the PC's clock. A server
// that refused us is not asked again.
TEST_F(StandardTime, ServersThatGiveNoTimeLeaveThePCsClockAndSayIt) {
    std::vector<std::unique_ptr<SntpServer>> denying;
    const std::vector<std::vector<SntpMisbehaviour>> groups{
        {SntpMisbehaviour::deny, SntpMisbehaviour::rstr, SntpMisbehaviour::rate},
        {SntpMisbehaviour::silent, SntpMisbehaviour::wrongOrigin, SntpMisbehaviour::shortReply},
        {SntpMisbehaviour::leap3, SntpMisbehaviour::otherPort, SntpMisbehaviour::zeroTransmit},
        {SntpMisbehaviour::zeroReceive, SntpMisbehaviour::stratum16, SntpMisbehaviour::none},
    };
    const HWND dialog = openWithServers("");
    ASSERT_NE(dialog, nullptr);
    for (const std::vector<SntpMisbehaviour>& group : groups) {
        std::vector<std::unique_ptr<SntpServer>> servers;
        std::string field;
        for (const SntpMisbehaviour misbehaviour : group) {
            // A server that answers well but for being over 1.5 s from its
            // reference (root delay / 2 + root dispersion).
            const double rootDelayMs = misbehaviour == SntpMisbehaviour::none ? 3000 : 0.5;
            servers.push_back(std::make_unique<SntpServer>(SntpServerOptions{
                .offsetMs = 1234, .outMs = 5, .backMs = 5, .misbehaviour = misbehaviour, .rootDelayMs = rootDelayMs}));
            field += servers.back()->address() + " ";
        }
        SCOPED_TRACE(field);
        setWindowText(dialogControl(dialog, 服务器框), field);
        EXPECT_EQ(measure(dialog), kFailed);
        for (const auto& server : servers) EXPECT_GE(server->requests(), 1u) << "a server never asked";
        if (group.front() == SntpMisbehaviour::deny) denying = std::move(servers);
    }
    // Asked again: the servers that refused us get nothing.
    const size_t asked = denying[0]->requests() + denying[1]->requests();
    std::string field;
    for (const auto& server : denying) field += server->address() + " ";
    setWindowText(dialogControl(dialog, 服务器框), field);
    EXPECT_EQ(measure(dialog), kFailed);
    EXPECT_EQ(denying[0]->requests() + denying[1]->requests(), asked) << "DENY or RSTR asked again";

    // On the PC's clock, three seconds ahead.
    const SetTime at = setTimeAhead(3000ms);
    startWaiting(dialog, at.text);
    std::string box;
    const int64_t arrival = firstClickOfTheRun(box);
    EXPECT_GE(arrival, at.due);
    EXPECT_LE(arrival - at.due, kLateAtMost);
    EXPECT_TRUE(box.starts_with("抢班完成\r\n\r\n定时 " + at.text + "，第一次点击 ")) << box;
}

// Three servers, the quickest of them half a second ahead of the other two
// (the tightest bound of the three): the two that agree decide, and the line
// names the one left out.
TEST_F(StandardTime, OfThreeServersTheTwoThatAgreeDecide) {
    const SntpServer odd({.offsetMs = 1734, .outMs = 1, .backMs = 1});
    const SntpServer a({.offsetMs = 1234, .outMs = 5, .backMs = 5});
    const SntpServer b({.offsetMs = 1234, .outMs = 6, .backMs = 6});
    const HWND dialog = openWithServers(odd.address() + " " + a.address() + " " + b.address());
    ASSERT_NE(dialog, nullptr);
    const std::string line = measure(dialog);
    const Shown shown = shownOffset(line);
    EXPECT_LE(std::llabs(shown.offset - 1234 * kUnitsPerMs), shown.bound) << line;
    EXPECT_TRUE(line.ends_with("）\n时间服务器之间不一致，没有用：" + odd.address())) << line;
    for (const SntpServer* server : {&odd, &a, &b}) EXPECT_GE(server->requests(), 1u) << "a server never asked";
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
}

// 对时 pressed twice a second apart sends one burst, and the line says when
// it can measure again. A minute on, the reading shows its age and a bound
// grown by 6 ms. A start 25 s ahead then measures again 10 s before its
// moment, by when the server's clock has moved 40 ms, and the run follows
// the server as it is then: 40 ms earlier on the PC's clock than the first
// reading would have put it.
TEST_F(StandardTime, AReadingAgesAndIsMeasuredAgainBeforeTheMoment) {
    const SntpServer server({.offsetMs = 1234, .outMs = 5, .backMs = 5, .stepMs = 40, .stepAfter = 1});
    const HWND dialog = openWithServers(server.address());
    ASSERT_NE(dialog, nullptr);
    const std::string first = measure(dialog);
    const int64_t measuredAt = preciseSystemTime();
    const Shown fresh = shownOffset(first);
    EXPECT_LE(std::llabs(fresh.offset - 1234 * kUnitsPerMs), fresh.bound) << first;
    ASSERT_EQ(server.requests(), 1u) << "a 10 ms round trip needs one request";

    waitUntil([&] { return preciseSystemTime() >= measuredAt + 1000 * kUnitsPerMs; }, 2s);
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 对时)));
    const std::string paced =
        waitForValue([&] { return windowText(dialogControl(dialog, 时钟行)); },
                     [](const std::string& line) { return line.find("刚对过时") != line.npos; }, kPromptly);
    EXPECT_NE(paced.find("）\n刚对过时，1"), paced.npos) << "the reading, and 13 or 14 s to wait: " << paced;
    EXPECT_TRUE(paced.ends_with(" 秒后才能再对时")) << paced;
    EXPECT_EQ(server.waitForRequests(2, 2000ms), 1u) << "a second burst within 15 s";

    const std::string aged =
        waitForValue([&] { return windowText(dialogControl(dialog, 时钟行)); },
                     [](const std::string& line) { return line.find("1 分钟前") != line.npos; }, 75s);
    const Shown old = shownOffset(aged);
    EXPECT_TRUE(aged.ends_with("秒，1 分钟前，" + server.address() + "）")) << aged;
    EXPECT_EQ(old.offset, fresh.offset);
    EXPECT_GE(old.bound, fresh.bound + 5 * kUnitsPerMs) << "a minute grows it by 6 ms: " << first << " / " << aged;

    // 25 s ahead on standard time as first measured, to the millisecond.
    const int64_t standardDue = (preciseSystemTime() + fresh.offset + 25'000 * kUnitsPerMs) / kUnitsPerMs * kUnitsPerMs;
    startWaiting(dialog, localClockText(standardDue));
    EXPECT_EQ(server.waitForRequests(2, 30s), 2u) << "not measured again before the moment";
    const int64_t trueOffset = 1274 * kUnitsPerMs;
    const int64_t pcDue = standardDue - trueOffset;
    const std::vector<int64_t> asked = server.requestTimes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NEAR(static_cast<double>(pcDue - asked[1]) / kUnitsPerMs, 10'000.0, 1'000.0)
        << "measured again other than 10 s before the moment";
    const std::string again =
        waitForValue([&] { return windowText(dialogControl(dialog, 时钟行)); },
                     [](const std::string& line) { return line.find("快 1.27") != line.npos; }, 5s);
    const Shown now = shownOffset(again);
    EXPECT_LE(std::llabs(now.offset - trueOffset), now.bound) << again;

    std::string box;
    const int64_t arrival = firstClickOfTheRun(box, 20s);
    EXPECT_GE(arrival, pcDue - now.bound) << "the first click " << (pcDue - arrival) / 10 << " us early";
    EXPECT_LE(arrival, pcDue + now.bound + kLateAtMost) << "the first click " << (arrival - pcDue) / 10 << " us late";
    EXPECT_LT(arrival, standardDue - fresh.offset) << "at the moment the first reading gave";
    std::printf("first click handled %.3f ms after the set time less the offset measured again\n",
                static_cast<double>(arrival - pcDue) / kUnitsPerMs);
}

// A field that names no server as it must sends nothing, and says which
// entry is wrong.
TEST_F(StandardTime, AMalformedServerFieldSendsNothing) {
    const SntpServer server({.offsetMs = 1234, .outMs = 5, .backMs = 5});
    const HWND dialog = openWithServers(server.address() + " 127.0.0.1:99999");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 对时)));
    EXPECT_EQ(waitForEqual([&] { return windowText(dialogControl(dialog, 时钟行)); },
                           std::string("时间服务器地址有误：127.0.0.1:99999"), kPromptly),
              "时间服务器地址有误：127.0.0.1:99999");
    EXPECT_EQ(server.waitForRequests(1, 2000ms), 0u) << "a request went to the server";
    ASSERT_TRUE(clickWindow(dialogControl(dialog, 取消)));
}

// 提前（毫秒）: the run starts that many milliseconds before the set time,
// here on the PC's clock.
TEST_F(StandardTime, TheAdjustmentMovesTheFirstClickByItsAmount) {
    capture(kGrid);
    const HWND dialog = openTimedStartDialog(app);
    ASSERT_NE(dialog, nullptr);
    const SetTime at = setTimeAhead(3000ms);
    startWaiting(dialog, at.text, "300");
    std::string box;
    const int64_t arrival = firstClickOfTheRun(box);
    const int64_t moment = at.due - 300 * kUnitsPerMs;
    EXPECT_GE(arrival, moment) << "the first click " << (moment - arrival) / 10 << " us early";
    EXPECT_LE(arrival - moment, kLateAtMost) << "the first click " << (arrival - moment) / 10 << " us late";
}

}  // namespace
