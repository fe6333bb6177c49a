// A short demonstration of Vostrel on a virtual display: it captures the
// first point of a 3 x 2 grid on the click recorder window, runs the clicks,
// prints what the recorder received, and checks every step against what it
// must be. The screenshot shows the recorder's numbered marks where the clicks
// landed. Exits with 1 if anything did not match.
//
// Usage: vostrel_demo SCREENSHOT.bmp    (a Unix path)
//        vostrel_demo --timed-start SCREENSHOT.bmp
//   With --timed-start, the picture is of the dialog 定时点击 waiting for a
//   time a minute ahead after a capture on the recorder; the wait is then
//   cancelled, and nothing is clicked.
//        vostrel_demo --screen-trigger SCREENSHOT.bmp
//   With --screen-trigger, the picture is of the dialog 变色点击 watching the
//   recorder's grey slot after a capture there; the watch is then cancelled,
//   and nothing is clicked.
//        vostrel_demo --refresh-start SCREENSHOT.bmp
//   With --refresh-start, the picture is of the dialog 定时点击 waiting to
//   refresh the harness's test page by its button, after a capture of its
//   first slot; the wait is then cancelled, and nothing is clicked.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/text_win32.h"
#include "portable/grid_run.h"
#include "recorder/mark_style.h"
#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/refresh_dialog.h"
#include "support/screen.h"
#include "support/test_page.h"
#include "support/text.h"
#include "support/vostrel.h"

namespace {

bool samePixels(const e2e::Pixels& a, const e2e::Pixels& b) {
    return a.width == b.width && a.height == b.height &&
           std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(),
                      [](uint32_t p, uint32_t q) { return e2e::colourOf(p) == e2e::colourOf(q); });
}

// Saves the screen as a BMP file once it has finished painting (two looks in a row agree).
bool saveScreen(const std::wstring& path) {
    const RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    e2e::Pixels shot = e2e::screenPixels(all);
    e2e::waitUntil(
        [&] {
            e2e::Pixels again = e2e::screenPixels(all);
            const bool settled = samePixels(again, shot);
            shot = std::move(again);
            return settled;
        },
        e2e::kPromptly);

    return e2e::saveBmp(path, shot);
}

// Every step the demonstration shows is also checked; the last line says
// whether everything matched.
class Checks {
public:
    void expect(bool ok, const std::string& what) {
        ++count_;
        if (!ok) ++failed_;
        std::printf("  [%s] %s\n", ok ? "ok" : "MISMATCH", what.c_str());
    }
    bool allMatched() const { return failed_ == 0; }
    void printVerdict() const {
        if (failed_ == 0) {
            std::printf("demo: all %d checks matched\n", count_);
        } else {
            std::printf("demo: %d of %d checks did not match\n", failed_, count_);
        }
    }

private:
    int count_ = 0;
    int failed_ = 0;
};

constexpr int kColumns = 3, kRows = 2, kXSpacing = 150, kYSpacing = 100;
constexpr POINT kFirst{60, 60};  // client point of the recorder that is captured

// Where one run clicks, in the recorder's client coordinates.
std::vector<POINT> clickedPoints() { return gridRunPoints(kFirst, kXSpacing, kYSpacing, kColumns, kRows); }

// Whether the screen shows the recorder's mark at every clicked point.
bool marksOnScreen(const e2e::ClickRecorder& recorder) {
    const e2e::Pixels shot = e2e::screenPixels(recorder.clientArea());
    const std::vector<POINT> points = clickedPoints();
    return std::all_of(points.begin(), points.end(),
                       [&](POINT client) { return shot.at(recorder.onScreen(client)) == recorder::kMarkColour; });
}

std::string pointText(POINT p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

void demo(const std::string& screenshot, Checks& checks) {
    using namespace e2e;
    // Beside Vostrel's centred window, so no click lands on Vostrel itself.
    ClickRecorder recorder({20, 40, 480, 280});
    Vostrel vostrel;
    vostrel.setGrid(std::to_string(kXSpacing), std::to_string(kYSpacing), std::to_string(kColumns),
                    std::to_string(kRows));
    std::printf("grid: %d columns %d px apart, %d rows %d px apart\n", kColumns, kXSpacing, kRows, kYSpacing);

    clickWindow(vostrel.control(按钮1));  // 取坐标
    movePointer(recorder.onScreen(kFirst));
    std::printf("取坐标 pressed; pointer on the recorder's client point %s\n", pointText(kFirst).c_str());
    auto box = vostrel.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    checks.expect(box && box->caption == "信息：" && box->text == "已经取到坐标",
                  box ? "capture box \"" + box->caption + "\": " + box->text : "capture box: none appeared");
    if (!box) return;
    const std::string x = vostrel.text(编辑框1), y = vostrel.text(编辑框2);
    checks.expect(x == std::to_string(kFirst.x) && y == std::to_string(kFirst.y),
                  "X坐标 and Y坐标 show (" + x + ", " + y + ")");
    dismissMessageBox(box->window);

    // The box re-enables the window as it goes; a click before that is lost.
    waitUntil([&] { return IsWindowEnabled(vostrel.window()) != FALSE; }, kPromptly);
    const POINT home = centre(windowRect(vostrel.control(按钮2)));
    clickWindow(vostrel.control(按钮2));  // 点击
    box = vostrel.waitForMessageBox(kPromptly);
    checks.expect(box && box->caption == "信息：" && box->text == "抢班完成",
                  box ? "run box \"" + box->caption + "\": " + box->text : "run box: none appeared");
    if (!box) return;

    // Each click a press and a release.
    const std::vector<std::string> expected = clickEvents(clickedPoints());
    const std::vector<std::string> events = recorder.waitForEvents(expected.size(), kPromptly);
    std::printf("the recorder received, in client coordinates:\n");
    for (const std::string& event : events) std::printf("    %s\n", event.c_str());
    checks.expect(events == expected, "the recorder's events are the client origin, then every grid point column "
                                      "by column, each a press and a release (" +
                                          std::to_string(expected.size()) + " events)");
    const POINT end = waitForPointerAt(home);
    checks.expect(samePoint(end, home),
                  "pointer after the run at " + pointText(end) + ", where 点击 was clicked " + pointText(home));
    // The recorder paints its marks when it gets round to it: the picture
    // waits until they are all there.
    checks.expect(waitUntil([&] { return marksOnScreen(recorder); }, kPromptly),
                  "the recorder shows its numbered mark at each of the " + std::to_string(clickedPoints().size()) +
                      " points it was clicked");
    if (!saveScreen(windowsPath(screenshot))) std::printf("could not save the screen to %s\n", screenshot.c_str());
    dismissMessageBox(box->window);

    waitUntil([&] { return IsWindowEnabled(vostrel.window()) != FALSE; }, kPromptly);
    const auto closeButton = captionButton(vostrel.window(), HTCLOSE);
    checks.expect(closeButton.has_value(), "the caption has a close button");
    if (!closeButton) return;
    click(*closeButton);
    const auto status = vostrel.waitForExit(kPromptly);
    checks.expect(status == std::optional<DWORD>(0),
                  status ? "closed with its close button; exit status " + std::to_string(*status)
                         : "closed with its close button; it did not end");
}

// "15:01:00": a minute from now on the local clock, whole seconds.
std::string aMinuteAhead() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const int seconds = ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond + 60) % 86'400;
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// A capture with the pointer on `first` (the first grid point on the
// screen), the grid `spacing` apart, then the dialog `title` opened with
// Ctrl+`key`; the dialog, or nullptr.
HWND captureAndOpenDialog(POINT first, POINT spacing, const e2e::Vostrel& vostrel, char key, const wchar_t* title,
                          Checks& checks) {
    using namespace e2e;
    vostrel.setGrid(std::to_string(spacing.x), std::to_string(spacing.y), std::to_string(kColumns + 1),
                    std::to_string(kRows + 1));
    clickWindow(vostrel.control(按钮1));  // 取坐标
    movePointer(first);
    auto box = vostrel.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    checks.expect(box && box->text == "已经取到坐标", box ? "capture box: " + box->text : "capture box: none appeared");
    if (!box) return nullptr;
    dismissMessageBox(box->window);
    waitUntil([&] { return IsWindowEnabled(vostrel.window()) != FALSE; }, kPromptly);

    // A click in a field, as a user would: after a box, Wine without a window
    // manager does not reliably give the keyboard focus back to the window.
    clickWindow(vostrel.control(编辑框1));
    waitUntil([&] { return GetForegroundWindow() == vostrel.window() && vostrel.focusedControl() == 编辑框1; },
              kPromptly);
    pressKey(key, {VK_CONTROL});
    const HWND dialog = waitForWindow(vostrel.process().id(), L"#32770", title, kPromptly);
    checks.expect(dialog != nullptr, std::string("Ctrl+") + key + " opened the dialog " + narrow(title));
    return dialog;
}

// The screen once the dialog has painted, saved; then 取消, with nothing
// clicked (`clicks` counts what the target got).
void savePictureAndCancel(const std::string& screenshot, const std::function<size_t()>& clicks,
                          const e2e::Vostrel& vostrel, HWND dialog, Checks& checks) {
    using namespace e2e;
    // Its lines change ten times a second: the picture is the screen as it
    // is once the dialog has painted, not a settled one.
    waitUntil([&] { return false; }, milliseconds(300));
    if (!saveScreen(windowsPath(screenshot))) std::printf("could not save the screen to %s\n", screenshot.c_str());
    clickWindow(GetDlgItem(dialog, 取消));
    checks.expect(waitUntil([&] { return !IsWindow(dialog); }, kPromptly), "取消 closed the dialog");
    checks.expect(clicks() == 0, "nothing was clicked");
    PostMessageW(vostrel.window(), WM_CLOSE, 0, 0);
    checks.expect(vostrel.waitForExit(kPromptly) == std::optional<DWORD>(0), "Vostrel closed");
}

void timedStartPicture(const std::string& screenshot, Checks& checks) {
    using namespace e2e;
    // Above Vostrel's centred window and its dialog.
    ClickRecorder recorder({20, 20, 760, 220});
    Vostrel vostrel;
    const HWND dialog =
        captureAndOpenDialog(recorder.onScreen(kFirst), {kXSpacing, kYSpacing / 2}, vostrel, 'T', L"定时点击", checks);
    if (dialog == nullptr) return;
    setWindowText(GetDlgItem(dialog, 时间框), aMinuteAhead());
    clickWindow(GetDlgItem(dialog, 开始));
    movePointer({1200, 1000});  // out of the picture
    const bool waiting =
        waitUntil([&] { return windowText(GetDlgItem(dialog, 说明行)).starts_with("将于 "); }, kPromptly);
    checks.expect(waiting, "开始 began the countdown: " + windowText(GetDlgItem(dialog, 说明行)));
    savePictureAndCancel(
        screenshot, [&] { return recorder.events().size(); }, vostrel, dialog, checks);
}

void refreshStartPicture(const std::string& screenshot, Checks& checks) {
    using namespace e2e;
    // Above Vostrel's centred window and its dialog: a page of slots, its
    // refresh button right of them.
    TestPageOptions options;
    options.grid = {60, 40, 120, 40, kColumns + 1, kRows + 1};
    options.refreshButton = RECT{620, 20, 700, 50};
    const TestPage page({20, 20, 760, 200}, options);
    Vostrel vostrel;
    const HWND dialog =
        captureAndOpenDialog(page.slotCentre(), {options.grid.dx, options.grid.dy}, vostrel, 'T', L"定时点击", checks);
    if (dialog == nullptr) return;
    const POINT away{1200, 1000};  // out of the picture
    const std::string failed = chooseRefresh(dialog, {.byButton = true}, page.refreshButtonCentre(), away);
    checks.expect(failed.empty(), failed.empty() ? "到点先刷新 chosen, by the page's button" : failed);
    setWindowText(GetDlgItem(dialog, 时间框), aMinuteAhead());
    clickWindow(GetDlgItem(dialog, 开始));
    movePointer(away);
    const bool waiting =
        waitUntil([&] { return windowText(GetDlgItem(dialog, 说明行)).starts_with("将于 "); }, kPromptly);
    checks.expect(waiting, "开始 began the countdown: " + windowText(GetDlgItem(dialog, 说明行)));
    savePictureAndCancel(
        screenshot, [&] { return mouseButtonsOf(page.log()).size(); }, vostrel, dialog, checks);
}

void screenTriggerPicture(const std::string& screenshot, Checks& checks) {
    using namespace e2e;
    // Above Vostrel's centred window and its dialog; the slot, a grey square
    // 41 px across, around the first grid point.
    ClickRecorder recorder({20, 20, 760, 220},
                           {.slot = RECT{kFirst.x - 20, kFirst.y - 20, kFirst.x + 21, kFirst.y + 21}});
    Vostrel vostrel;
    const HWND dialog =
        captureAndOpenDialog(recorder.onScreen(kFirst), {kXSpacing, kYSpacing / 2}, vostrel, 'G', L"变色点击", checks);
    if (dialog == nullptr) return;
    clickWindow(GetDlgItem(dialog, 开始));
    movePointer({1200, 1000});  // out of the picture
    const bool watching =
        waitUntil([&] { return windowText(GetDlgItem(dialog, 状态行)).starts_with("正在看住第一个点"); }, kPromptly);
    checks.expect(watching, "开始 began the watch: " + windowText(GetDlgItem(dialog, 状态行)));
    savePictureAndCancel(
        screenshot, [&] { return recorder.events().size(); }, vostrel, dialog, checks);
}

}  // namespace

int main(int argc, char** argv) {
    Checks checks;
    try {
        if (argc > 2 && std::string(argv[1]) == "--timed-start") {
            timedStartPicture(argv[2], checks);
        } else if (argc > 2 && std::string(argv[1]) == "--screen-trigger") {
            screenTriggerPicture(argv[2], checks);
        } else if (argc > 2 && std::string(argv[1]) == "--refresh-start") {
            refreshStartPicture(argv[2], checks);
        } else {
            demo(argc > 1 ? argv[1] : "/tmp/vostrel-demo.bmp", checks);
        }
    } catch (const std::exception& error) {
        checks.expect(false, std::string("the demonstration ran to its end: ") + error.what());
    }
    checks.printVerdict();
    return checks.allMatched() ? 0 : 1;
}
