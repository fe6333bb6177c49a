#include "commands/target_refresher.h"

#include <memory>

#include "platform/keyboard.h"
#include "platform/windows_rights.h"
#include "pointer/click.h"

void TargetRefresher::getReady(RefreshWay way) {
    const std::shared_ptr<const RunReadiness> ready = prepared_.readiness();
    // A window that cannot be brought forward now is tried again at the moment.
    if (ready && way == RefreshWay::pressF5) platform::bringToFront(platform::rootWindow(ready->target));
}

PageRefresh TargetRefresher::refreshPage(RefreshWay way, POINT button) {
    const std::shared_ptr<const RunReadiness> ready = prepared_.readiness();
    if (!ready) return PageRefresh::refused;
    if (way == RefreshWay::clickButton) {
        // A click of the run's kind: at the point, and the pointer back home.
        ClickRun click(ready->setup, {});
        click.click(ready->target, button.x, button.y);
        click.finish();
        return click.clicksMade() == 1 ? PageRefresh::done : PageRefresh::refused;
    }
    // F5 goes to whichever window is in front: only once the target's is may
    // it be pressed, or it would reach another program, or this one.
    if (!platform::bringToFront(platform::rootWindow(ready->target))) return PageRefresh::notInFront;
    return platform::pressKey(platform::kKeyF5) ? PageRefresh::done : PageRefresh::refused;
}
