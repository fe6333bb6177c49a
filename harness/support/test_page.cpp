/*
 * Runs the test page program with its grid, button and timings passed on the command line, then
 * answers a test's questions about it. The geometry is worked out from the same grid the page was
 * given, and the page's actions are read from its log. The constructor returns only once the log
 * shows the closed look. The free functions below sort logged events by kind.
 */
#include "support/test_page.h"

#include <stdexcept>

#include "support/desktop.h"
#include "support/input.h"
#include "support/programs.h"

namespace e2e {

namespace {

std::wstring numbers(std::initializer_list<long long> values) {
    std::wstring text;
    for (const long long value : values) text += L" " + std::to_wstring(value);
    return text;
}

std::wstring arguments(const TestPageOptions& options) {
    const page::Grid& grid = options.grid;
    // For example, x 10, y 20, dx 30, dy 40, nx 4 and ny 3 give " --grid 10 20 30 40 4 3".
    std::wstring args = L" --grid" + numbers({grid.x, grid.y, grid.dx, grid.dy, grid.nx, grid.ny});
    if (const std::optional<RECT>& button = options.refreshButton) {
        // The button is passed as left, top, width and height, so (5,6)-(85,36) becomes 5 6 80 30.
        args += L" --refresh-button" +
                numbers({button->left, button->top, button->right - button->left, button->bottom - button->top});
    }
    args += L" --hold-ms" + numbers({options.hold.count()}) + L" --blank-ms" + numbers({options.blank.count()}) +
            L" --half-ms" + numbers({options.half.count()});
    if (options.opensAt) args += L" --opens-at" + numbers({*options.opensAt});
    return args;
}

RECT offset(RECT rect, POINT by) {
    OffsetRect(&rect, by.x, by.y);
    return rect;
}

}  // namespace

TestPage::TestPage(Placement placement, TestPageOptions options)
    : LoggingWindowProgram(testPageExe(), L"test-page", placement, arguments(options), L"Test Page"),
      options_(std::move(options)) {
    if (!waitForLook(0, page::Look::closed)) throw std::runtime_error("the test page did not draw its table");
}

// Grid geometry is in client coordinates. For example, the cell (0,0)-(30,40) in a client whose
// origin is at (100,200) lies at (100,200)-(130,240) on the screen.
RECT TestPage::areaOnScreen(const RECT& client) const { return offset(client, clientOrigin()); }

POINT TestPage::slotCentre(int column, int row) const { return onScreen(page::slotCentre(options_.grid, column, row)); }

RECT TestPage::spacingCell(int column, int row) const {
    return areaOnScreen(page::spacingCell(options_.grid, column, row));
}

RECT TestPage::slotCell(int column, int row) const { return areaOnScreen(page::slotCell(options_.grid, column, row)); }

RECT TestPage::tableArea() const { return areaOnScreen(page::tableArea(options_.grid)); }

POINT TestPage::refreshButtonCentre() const {
    if (!options_.refreshButton) throw std::logic_error("the test page was started without a refresh button");
    return centre(areaOnScreen(*options_.refreshButton));
}

std::optional<recorder::Event> TestPage::waitForEvent(size_t first,
                                                      const std::function<bool(const recorder::Event&)>& matches,
                                                      milliseconds limit) const {
    std::optional<recorder::Event> found;
    waitUntil(
        [&] {
            for (const recorder::Event& event : log(first)) {
                if (matches(event)) {
                    found = event;
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

std::optional<recorder::Event> TestPage::waitForLook(size_t first, page::Look look, milliseconds limit) const {
    return waitForEvent(
        first, [&](const recorder::Event& event) { return isLook(event, look); }, limit);
}

page::Look TestPage::lookNow() const {
    const std::vector<page::Look> looks = looksOf(log());
    // Before any look has been logged the page counts as closed; after that, the last look logged
    // wins.
    return looks.empty() ? page::Look::closed : looks.back();
}

bool TestPage::bringToFront(milliseconds limit) const {
    const HWND page = window();
    const DWORD thread = threadOf(page);
    // The page must be both the foreground window and the focus of its own thread, because a key
    // goes to the focused window.
    const auto inFront = [&] { return GetForegroundWindow() == page && focusedWindow(thread) == page; };
    if (inFront()) return true;
    SetForegroundWindow(page);
    return waitUntil(inFront, limit);
}

bool TestPage::pressF5() const {
    // The key is pressed only once the page is in front, so false means nothing was pressed.
    if (!bringToFront()) return false;
    pressKey(VK_F5);
    return true;
}

void TestPage::clickRefreshButton() const { click(refreshButtonCentre()); }

namespace {

std::vector<recorder::Event> filtered(const std::vector<recorder::Event>& events,
                                      bool (*keep)(const recorder::Event&)) {
    std::vector<recorder::Event> kept;
    for (const recorder::Event& event : events) {
        if (keep(event)) kept.push_back(event);
    }
    return kept;
}

}  // namespace

bool isLook(const recorder::Event& event, page::Look look) { return event.kind == page::kindOf(look); }
bool isReloadByKey(const recorder::Event& event) { return event.kind == page::kReloadByKey; }
bool isReloadByButton(const recorder::Event& event) { return event.kind == page::kReloadByButton; }

std::vector<recorder::Event> reloadsOf(const std::vector<recorder::Event>& events) {
    // Reloads by key and by button are kept together, in log order.
    return filtered(events, [](const recorder::Event& e) { return isReloadByKey(e) || isReloadByButton(e); });
}

std::vector<recorder::Event> paintsOf(const std::vector<recorder::Event>& events) {
    return filtered(events, [](const recorder::Event& e) { return page::lookOfKind(e.kind).has_value(); });
}

std::vector<recorder::Event> mouseButtonsOf(const std::vector<recorder::Event>& events) {
    return filtered(events, [](const recorder::Event& e) { return e.kind == "down" || e.kind == "up"; });
}

std::vector<recorder::Event> keysOf(const std::vector<recorder::Event>& events) {
    return filtered(events, [](const recorder::Event& e) { return e.isKey(); });
}

std::vector<page::Look> looksOf(const std::vector<recorder::Event>& events) {
    std::vector<page::Look> looks;
    for (const recorder::Event& event : events) {
        // Events whose kind maps to no look are skipped.
        if (const std::optional<page::Look> look = page::lookOfKind(event.kind)) looks.push_back(*look);
    }
    return looks;
}

double msBetweenStamps(long long from, long long to) {
    // The frequency is read on the first call and then kept. At 10,000,000 ticks per second,
    // 25,000 ticks come to 2.5 ms, and the result is negative when `to` precedes `from`.
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    return static_cast<double>(to - from) / ticksPerMs;
}

}  // namespace e2e
