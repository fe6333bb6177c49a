// The picture of the run's marks for the README: the default 7 x 5 grid
// captured on the click recorder, the capture's box open, and the recorder's
// window saved as a BMP once every mark is on the screen.
//
// Usage: vostrel_marks_picture PICTURE.bmp    (a Unix path)

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/screen.h"
#include "support/text.h"
#include "support/vostrel.h"

namespace {

constexpr COLORREF kGridMark = RGB(0, 230, 0);
constexpr POINT kFirst{20, 30};
constexpr int kColumns = 7, kRows = 5, kXSpacing = 150, kYSpacing = 33;

// Whether the screen shows a ring body two pixels right of every grid point.
bool marksShown(const e2e::ClickRecorder& recorder) {
    const e2e::Pixels shot = e2e::screenPixels(recorder.clientArea());
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            const POINT at = recorder.onScreen({kFirst.x + i * kXSpacing + 2, kFirst.y + j * kYSpacing});
            if (shot.at(at) != kGridMark) return false;
        }
    }
    return true;
}

bool picture(const std::string& path) {
    using namespace e2e;
    ClickRecorder recorder({20, 40, 1000, 200});
    Vostrel vostrel;
    vostrel.setGrid(std::to_string(kXSpacing), std::to_string(kYSpacing), std::to_string(kColumns),
                    std::to_string(kRows));
    clickWindow(vostrel.control(按钮1));  // 取坐标
    movePointer(recorder.onScreen(kFirst));
    const auto box = vostrel.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    if (!box) {
        std::printf("marks picture: no capture box\n");
        return false;
    }
    movePointer({1100, 950});  // off the picture
    const bool shown = waitUntil([&] { return marksShown(recorder); }, kPromptly);
    if (!shown) std::printf("marks picture: the marks did not appear\n");
    const bool saved = shown && e2e::saveBmp(windowsPath(path), screenPixels(windowRect(recorder.window())));
    dismissMessageBox(box->window);
    waitUntil([&] { return IsWindowEnabled(vostrel.window()) != FALSE; }, kPromptly);
    PostMessageW(vostrel.window(), WM_CLOSE, 0, 0);
    vostrel.waitForExit(kPromptly);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return picture(argc > 1 ? argv[1] : "/tmp/vostrel-marks.bmp") ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("marks picture: %s\n", error.what());
        return 1;
    }
}
