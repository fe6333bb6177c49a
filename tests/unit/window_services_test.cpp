/*
 * Checks the services the main window's code relies on: writing and reading integer fields, an
 * information box, and a wait that keeps handling messages. Each runs against the fake desktop in
 * `os`, whose fields, tick readings and message hook a test sets beforehand and whose recorded
 * calls it counts afterwards. fake::reset clears that state when one test needs several clean
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/window_services.h"
#include "fixture.h"

namespace {

using WindowServicesTest = FakeDesktopTest;

TEST_F(WindowServicesTest, WriteFieldIntShowsSignedDecimal) {
    const std::pair<int32_t, const char*> cases[] = {
        {-15, "-15"}, {0, "0"}, {7, "7"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
    for (const auto& [value, text] : cases) {
        services.writeFieldInt(Control::编辑框2, value);
        EXPECT_EQ(os.fields[Control::编辑框2], text);
    }
}

TEST_F(WindowServicesTest, ReadFieldIntConvertsTheFieldsGbkText) {
    os.fields[Control::编辑框4] = "\xA3\xAD\xA3\xB5";  // full-width －５
    EXPECT_EQ(services.readFieldInt(Control::编辑框4), -5);
    // The field is read exactly once, as GBK bytes, and those bytes are the ones converted.
    EXPECT_EQ(fake::callsOf({"fieldTextGbk"}),
              (std::vector<std::string>{"fieldTextGbk 编辑框4 -> \"\xA3\xAD\xA3\xB5\""}));
}

TEST_F(WindowServicesTest, FieldAccessAfterTheWindowIsGoneIsFatal) {
    fake::closeMainWindow();
    // With the window gone, either access ends the program with status -1 after a runtime error
    // box. The two boxes differ in one word and in the second number, and neither access makes a
    // field call.
    EXPECT_EQ(exitStatusOf([&] { services.readFieldInt(Control::编辑框5); }), -1);
    EXPECT_EQ(onlyBoxText(), crlfLines({"运行时出错!", "", "错误信息：读取组件属性时发现指定窗口尚未载入", "",
                                        "1375797249, 369177927", "\"\"", "\"\""}));

    // Resetting and closing the window again makes the second box the only one recorded.
    fake::reset();
    fake::closeMainWindow();
    EXPECT_EQ(exitStatusOf([&] { services.writeFieldInt(Control::编辑框1, 12); }), -1);
    EXPECT_EQ(onlyBoxText(), crlfLines({"运行时出错!", "", "错误信息：修改组件属性时发现指定窗口尚未载入", "",
                                        "1375797249, 369177866", "\"\"", "\"\""}));
    EXPECT_TRUE(fake::callsOf({"setFieldText", "fieldTextGbk"}).empty());
}

TEST_F(WindowServicesTest, ShowInfoIsAnInformationBox) {
    services.showInfo("已经取到坐标");
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].text, "已经取到坐标");
    EXPECT_EQ(os.boxes[0].caption, "信息：");
    EXPECT_EQ(os.boxes[0].kind, platform::BoxKind::information);
}

// The window stays responsive all through the wait: its messages are
// handled between every two looks at the clock. The wait ends at the look
// that is more than `ms` past the first.
TEST_F(WindowServicesTest, DelayProcessesMessagesAroundEachTickReading) {
    os.tickReadings = {1000, 1000, 1500, 2000, 2001, 9999};
    std::vector<size_t> looksBeforePass;  // for each pass of message handling, the looks made before it
    // The hook records how many clock readings came before each pass of message handling; the loop
    // below checks that each gap between two readings has a pass in it.
    os.onProcessMessages = [&] { looksBeforePass.push_back(fake::callsOf({"getTickCount"}).size()); };
    services.delayWithEvents(1000);
    const size_t looks = fake::callsOf({"getTickCount"}).size();
    EXPECT_EQ(looks, 5u) << "2001 is the first reading more than 1000 past 1000";
    for (size_t gap = 1; gap < looks; ++gap) {
        EXPECT_NE(std::find(looksBeforePass.begin(), looksBeforePass.end(), gap), looksBeforePass.end())
            << "no message handled between look " << gap << " and look " << gap + 1;
    }
}

TEST_F(WindowServicesTest, DelayEndsOnceMoreThanItsTimeHasElapsed) {
    struct Case {
        const char* name;
        int32_t ms;
        std::deque<uint32_t> ticks;  // the first is the start
        size_t readings;             // how many the wait takes
    };
    // Time passed is the unsigned 32-bit difference from the first reading. Across the wrap, 0x2C
    // is 0x100 + 0x2C = 300 past 0xFFFFFF00, not enough, and 0x2D is 301. The longest wait,
    // INT32_MAX, is not over at 0x80000006, exactly that far past 7, and ends at 0x80000007.
    const Case cases[] = {
        {"one millisecond", 1, {10, 10, 11, 12, 13}, 4},
        {"exactly the time is not enough", 3000, {5000, 8000, 8001, 9000}, 3},
        {"far past at the first look", 3000, {0, 100000, 100001}, 2},
        {"across the 32-bit wrap", 300, {0xFFFFFF00, 0xFFFFFFF0, 0x2C, 0x2D, 0x2E}, 4},
        {"start at the wrap", 5, {0xFFFFFFFF, 0, 4, 5, 6}, 4},
        {"longest wait", INT32_MAX, {7, 0x80000006, 0x80000007, 0x80000008}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the recorded calls, so each case counts only its own readings.
        fake::reset();
        os.tickReadings = c.ticks;
        services.delayWithEvents(c.ms);
        EXPECT_EQ(fake::callsOf({"getTickCount"}).size(), c.readings);
    }
}

TEST_F(WindowServicesTest, DelayOfNoTimeReturnsWithoutHandlingMessages) {
    // A zero or negative time returns before even reading the clock, so no call of any kind is
    // recorded.
    for (const int32_t ms : {0, -1, INT32_MIN}) {
        services.delayWithEvents(ms);
        EXPECT_TRUE(os.calls.empty()) << ms;
    }
}

}  // namespace
