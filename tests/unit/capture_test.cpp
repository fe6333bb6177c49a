#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/grid_state.h"
#include "commands/capture.h"
#include "fixture.h"

namespace {

// The pointer rests on client point (10, 20) of the target when the wait ends.
class CaptureTest : public FakeDesktopTest {
protected:
    void SetUp() override {
        FakeDesktopTest::SetUp();
        initGridState();
        target = fake::addWindow(0x40, {100, 200});
        os.windowAtPoint = target;
        os.pointer = {110, 220};
    }

    static void setFields(const char* xSpacing, const char* ySpacing, const char* xCount, const char* yCount) {
        fake::System& os = fake::world();
        os.fields[Control::编辑框3] = xSpacing;
        os.fields[Control::编辑框4] = ySpacing;
        os.fields[Control::编辑框5] = xCount;
        os.fields[Control::编辑框6] = yCount;
    }

    static std::vector<int32_t> elementsOf(IntList& list) {
        std::vector<int32_t> elements;
        for (int32_t i = 1; i <= list.count(); ++i) elements.push_back(list.at(i, {0, 0}));
        return elements;
    }

    HWND target = nullptr;
};

TEST_F(CaptureTest, FieldTextsGiveTheGrid) {
    struct Case {
        const char* name;
        const char *xSpacing, *ySpacing, *xCount, *yCount;  // GBK field texts
        std::vector<int32_t> xs, ys;
    };
    const Case cases[] = {
        {"the window's defaults", "150", "33", "7", "5", {10, 160, 310, 460, 610, 760, 910}, {20, 53, 86, 119, 152}},
        {"one by one: just the origin", "150", "33", "1", "1", {10}, {20}},
        {"negative and zero spacing", "-5", "0", "3", "2", {10, 5, 0}, {20, 20}},
        {"spacings wrap at 32 bits",
         "2147483647",
         "-2147483648",
         "3",
         "3",
         {10, -2147483639, 8},
         {20, -2147483628, 20}},
        {"leading digits, empty text", "150abc", "", "2", "2", {10, 160}, {20, 20}},
        {"full-width digits",
         "\xA3\xB1\xA3\xB0\xA3\xB0",
         "\xA3\xAD\xA3\xB5",
         "\xA3\xB3",
         " 2",
         {10, 110, 210},
         {20, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFields(c.xSpacing, c.ySpacing, c.xCount, c.yCount);
        captureOrigin(context);
        EXPECT_EQ(gridState.targetWindow, target);
        EXPECT_EQ(gridState.origin, (POINT{10, 20}));
        EXPECT_EQ(gridState.columnCount, static_cast<int32_t>(c.xs.size()));
        EXPECT_EQ(gridState.rowCount, static_cast<int32_t>(c.ys.size()));
        EXPECT_EQ(elementsOf(gridState.xList), c.xs);
        EXPECT_EQ(elementsOf(gridState.yList), c.ys);
    }
}

// Levels as Windows gives them: medium for a user's programs, high for those
// started as administrator.
constexpr uint32_t kLow = 0x1000, kMedium = 0x2000, kHigh = 0x3000;

TEST_F(CaptureTest, WaitsThenShowsTheOriginReadsTheParametersAndReportsWithTheRunMarked) {
    // The user is still moving the pointer as the wait goes on; it comes to
    // rest on the target only in the wait's last second.
    os.pointer = {50, 60};
    os.onProcessMessages = [&] {
        if (os.ticks >= 4000) os.pointer = {110, 220};
    };
    captureOrigin(context);

    expectThreeSecondWait();
    // Taken where the pointer rests once the wait is over.
    EXPECT_EQ(gridState.targetWindow, target);
    EXPECT_EQ(gridState.origin, (POINT{10, 20}));
    EXPECT_EQ(os.fields[Control::编辑框1], "10");
    EXPECT_EQ(os.fields[Control::编辑框2], "20");
    // The window's default parameters read into the grid.
    EXPECT_EQ(elementsOf(gridState.xList), (std::vector<int32_t>{10, 160, 310, 460, 610, 760, 910}));
    EXPECT_EQ(elementsOf(gridState.yList), (std::vector<int32_t>{20, 53, 86, 119, 152}));

    // Every point of the coming run marked where it would be clicked, for as
    // long as the box is open, and not after.
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].text, "已经取到坐标");
    EXPECT_EQ(os.boxes[0].caption, "信息：");
    EXPECT_EQ(os.boxes[0].kind, platform::BoxKind::information);
    ASSERT_TRUE(os.boxes[0].runMarks.has_value()) << "no marks while the box was open";
    EXPECT_EQ(os.boxes[0].runMarks->clientOrigin, std::optional<POINT>(POINT{100, 200}));
    EXPECT_EQ(os.boxes[0].runMarks->gridPoints.size(), 35u);
    EXPECT_EQ(os.boxes[0].runMarks->gridPoints.front(), (POINT{110, 220}));
    EXPECT_FALSE(os.runMarks.has_value()) << "the marks outlived the box";
}

// What the marks show is what the box says: points off every monitor get no
// mark, and the box counts them, after the warning about rights if both apply.
TEST_F(CaptureTest, PointsOffEveryMonitorAreCountedAtTheEndOfTheBox) {
    using Reading = platform::IntegrityLevel::Reading;
    const std::string captured = "已经取到坐标";
    const std::string rights =
        "\r\n\r\n注意：目标窗口属于以管理员身份运行的程序，系统会拦截 Vostrel 的点击。请以管理员身份运行 Vostrel。";
    struct Case {
        const char* name;
        std::vector<RECT> monitors;
        bool higherRights;
        std::string text;
        size_t gridMarks;
    };
    const Case cases[] = {
        {"all on screen", {{0, 0, 1920, 1080}}, false, captured, 35},
        // Columns at x 110, 260, 410, 560, 710, ...: the last three are off.
        {"three columns of five past the right edge",
         {{0, 0, 600, 1080}},
         false,
         captured + "\r\n\r\n有 15 个点在屏幕之外，点击时会跳过。",
         20},
        {"after the warning about rights",
         {{0, 0, 600, 1080}},
         true,
         captured + rights + "\r\n\r\n有 15 个点在屏幕之外，点击时会跳过。",
         20},
        // The client origin (100, 200) is off too, and is counted as a point.
        {"everything off",
         {{2000, 0, 3000, 1080}},
         false,
         captured + "\r\n\r\n有 36 个点在屏幕之外，点击时会跳过。",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // each case from the fixture's fresh desktop
        os.monitors = c.monitors;
        if (c.higherRights) {
            os.processes[os.ownProcessId] = {Reading::read, kMedium};
            os.processes[fake::kOtherProcess] = {Reading::read, kHigh};
        }
        captureOrigin(context);
        EXPECT_EQ(onlyBoxText(), c.text);
        ASSERT_EQ(os.runMarksShown.size(), 1u);
        EXPECT_EQ(os.runMarksShown[0].gridPoints.size(), c.gridMarks);
        EXPECT_EQ(os.runMarksShown[0].clientOrigin.has_value(), c.gridMarks > 0);
        EXPECT_FALSE(os.runMarks.has_value()) << "the marks outlived the box";
    }
}

TEST_F(CaptureTest, WarnsWhenTheTargetRunsWithHigherRights) {
    using Reading = platform::IntegrityLevel::Reading;
    const std::string captured = "已经取到坐标";
    const std::string warned =
        captured +
        "\r\n\r\n注意：目标窗口属于以管理员身份运行的程序，系统会拦截 Vostrel 的点击。请以管理员身份运行 Vostrel。";
    struct Case {
        const char* name;
        HWND window;                                            // under the pointer
        std::optional<platform::IntegrityLevel> targetProcess;  // nothing: the process is gone
        std::string text;
    };
    const HWND other = fake::handle(0x40), own = fake::handle(0x41), desktop = os.desktopWindow;
    const Case cases[] = {
        {"higher level", other, platform::IntegrityLevel{Reading::read, kHigh}, warned},
        {"the same level", other, platform::IntegrityLevel{Reading::read, kMedium}, captured},
        {"lower level", other, platform::IntegrityLevel{Reading::read, kLow}, captured},
        {"token that cannot be read", other, platform::IntegrityLevel{Reading::unreadable, 0}, warned},
        {"process gone", other, std::nullopt, captured},
        {"no window under the pointer", nullptr, platform::IntegrityLevel{Reading::read, kHigh}, captured},
        {"the desktop", desktop, platform::IntegrityLevel{Reading::read, kHigh}, captured},
        {"a window of our own", own, platform::IntegrityLevel{Reading::read, kHigh}, captured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // each case from the fixture's fresh desktop
        fake::addWindow(0x41, {100, 200}, os.ownProcessId);
        fake::addWindow(reinterpret_cast<uintptr_t>(desktop), {0, 0}, 4);
        os.windowAtPoint = c.window;
        os.processes[os.ownProcessId] = {Reading::read, kMedium};
        if (c.targetProcess) os.processes[fake::kOtherProcess] = os.processes[4] = *c.targetProcess;
        captureOrigin(context);
        EXPECT_EQ(onlyBoxText(), c.text);
        EXPECT_EQ(os.boxes.front().kind, platform::BoxKind::information);
        EXPECT_EQ(gridState.targetWindow, c.window) << "the capture completes all the same";
    }
}

TEST_F(CaptureTest, WindowAndOriginComeFromTwoReadingsOfThePointer) {
    os.cursorReadings = {{110, 220}, {125, 250}};  // the pointer moves between them
    captureOrigin(context);
    EXPECT_EQ(fake::callsOf({"windowFromPoint"}), (std::vector<std::string>{"windowFromPoint (110,220) -> 0x40"}));
    EXPECT_EQ(gridState.origin, (POINT{25, 50}));
    EXPECT_EQ(os.fields[Control::编辑框1], "25");
    EXPECT_EQ(os.fields[Control::编辑框2], "50");
}

TEST_F(CaptureTest, NoWindowUnderThePointerTakesTheScreenPosition) {
    os.windowAtPoint = nullptr;
    os.pointer = {-300, 400};
    setFields("10", "10", "2", "1");
    captureOrigin(context);
    EXPECT_EQ(gridState.targetWindow, nullptr);
    EXPECT_EQ(gridState.origin, (POINT{-300, 400}));
    EXPECT_EQ(elementsOf(gridState.xList), (std::vector<int32_t>{-300, -290}));
    EXPECT_EQ(elementsOf(gridState.yList), (std::vector<int32_t>{400}));
    EXPECT_TRUE(fake::callsOf({"clientToScreen"}).empty());
}

TEST_F(CaptureTest, BadCountsAreFatalAfterTheOriginIsShown) {
    const std::string negativeCount = "错误信息：“重定义数组”命令的数组维定义参数值必须大于零或单维时大于等于零";
    const std::string aboveCount = "错误信息：数组成员引用下标超出定义范围";
    struct Case {
        const char* name;
        const char *xCount, *yCount;
        std::string text;
        int32_t yListCount;  // the Y list is not resized before a failing X resize
    };
    const Case cases[] = {
        {"negative X count", "-1", "4", crlfLines({"运行时出错!", "", "错误代码：10", "", negativeCount, "", "1, 1"}),
         5},
        {"X count 0 with negative Y count: both resizes come first", "0", "-1",
         crlfLines({"运行时出错!", "", "错误代码：10", "", negativeCount, "", "1, 2"}), 5},
        {"X count 0", "0", "5", crlfLines({"运行时出错!", "", "错误代码：1", "", aboveCount, "", "1, 3"}), 5},
        {"Y count 0", "7", "0", crlfLines({"运行时出错!", "", "错误代码：1", "", aboveCount, "", "1, 4"}), 0},
        {"empty X count", "", "5", crlfLines({"运行时出错!", "", "错误代码：1", "", aboveCount, "", "1, 3"}), 5},
        {"X count beyond memory", "500000000", "5",
         crlfLines({"运行时出错!", "", "错误信息：分配 2000000008 字节内存失败!", "", "0, 0"}), 5},
        {"Y count beyond 32-bit sizes", "7", "1073741822",
         crlfLines({"运行时出错!", "", "错误信息：分配 4294967296 字节内存失败!", "", "0, 0"}), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // each case from the fixture's fresh desktop
        setFields("150", "33", c.xCount, c.yCount);

        EXPECT_EQ(exitStatusOf([&] { captureOrigin(context); }), -1);
        EXPECT_EQ(onlyBoxText(), c.text);
        EXPECT_EQ(os.fields[Control::编辑框1], "10");
        EXPECT_EQ(os.fields[Control::编辑框2], "20");
        EXPECT_EQ(gridState.yList.count(), c.yListCount);
    }
}

TEST_F(CaptureTest, ClosingTheWindowDuringTheWaitFailsAtTheFirstFieldWrite) {
    os.onProcessMessages = [] {
        if (fake::world().windowExists) fake::closeMainWindow();
    };
    EXPECT_EQ(exitStatusOf([&] { captureOrigin(context); }), -1);
    // The wait ran to its end and the pointer was read; then the first field
    // write found the window gone, and nothing was written.
    expectThreeSecondWait();
    EXPECT_EQ(gridState.targetWindow, target);
    EXPECT_EQ(gridState.origin, (POINT{10, 20}));
    EXPECT_TRUE(fake::callsOf({"setFieldText", "fieldTextGbk"}).empty());
    // The box stays until dismissed: the close's quit request is out of the way.
    ASSERT_EQ(os.boxes.size(), 1u);
    EXPECT_EQ(os.boxes[0].text, crlfLines({"运行时出错!", "", "错误信息：修改组件属性时发现指定窗口尚未载入", "",
                                           "1375797249, 369177866", "\"\"", "\"\""}));
    EXPECT_EQ(os.boxes[0].caption, "错误");
    EXPECT_FALSE(os.boxes[0].quitPending);
}

TEST_F(CaptureTest, CaptureNestedInTheWaitIsOverwrittenByTheOuterOne) {
    // The first two readings are the nested capture's, the pointer then rests
    // on (10, 20) for the outer one.
    os.cursorReadings = {{50, 60}, {50, 60}, {110, 220}};
    setFields("150", "33", "2", "1");
    bool pressed = false;
    os.onProcessMessages = [&] {
        if (pressed) return;
        pressed = true;
        captureOrigin(context);  // the capture button, pressed during the wait
        // The nested capture showed its own point, (50, 60) on the target.
        EXPECT_EQ(os.fields[Control::编辑框1], "-50");
        EXPECT_EQ(os.fields[Control::编辑框2], "-140");
        os.fields[Control::编辑框5] = "3";  // then the user types a new X count
    };
    captureOrigin(context);

    EXPECT_EQ(os.fields[Control::编辑框1], "10");
    EXPECT_EQ(os.fields[Control::编辑框2], "20");
    EXPECT_EQ(os.boxes.size(), 2u);
    EXPECT_EQ(gridState.origin, (POINT{10, 20}));
    EXPECT_EQ(gridState.columnCount, 3);
    EXPECT_EQ(elementsOf(gridState.xList), (std::vector<int32_t>{10, 160, 310}));
    EXPECT_EQ(elementsOf(gridState.yList), (std::vector<int32_t>{20}));
}

}  // namespace
