/*
 * PointerHome::keep makes a HomeKeeper and starts a ticker that calls tick every kTickMs, and each
 * tick reads the pointer and asks look what to do. On putHome the pointer is warped first to where
 * it read, then home. A stop from look, or a call to stop, ends the ticker and drops the keeper,
 * and a later tick with no keeper does nothing.
 */
#include "pointer/home_keeper.h"

#include <algorithm>
#include <utility>

#include "core/wrapping.h"
#include "platform/pointer_input.h"
#include "pointer/screen_area.h"

namespace {

bool same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool RunFootprint::has(POINT point) const {
    if (same(point, clientOrigin)) return true;
    return std::binary_search(xs.begin(), xs.end(), point.x) && std::binary_search(ys.begin(), ys.end(), point.y);
}

HomeKeeper::Action HomeKeeper::look(std::optional<POINT> reading) {
    // The count comes before the reading is checked, so unreadable readings still end the looking
    // after 150 looks.
    if (++ticks_ > kMostTicks) return Action::stop;
    if (!reading) return Action::wait;
    if (same(*reading, home_)) {
        // This counts home readings in a row: any other readable position resets the count, while
        // unreadable ones leave it as it is.
        return ++ticksHome_ >= kHomeTicks ? Action::stop : Action::wait;
    }
    ticksHome_ = 0;
    if (same(*reading, aside_) || footprint_.has(*reading)) return Action::putHome;
    return Action::stop;  // the user has taken the pointer: leave it be
}

POINT asideOf(POINT home, std::span<const RECT> monitors) {
    const POINT right{wrappingAdd(home.x, 1), home.y};
    return onAnyMonitor(right, monitors) ? right : POINT{wrappingSub(home.x, 1), home.y};
}

void PointerHome::tick() {
    if (!keeper_) return;
    const std::optional<POINT> reading = platform::getCursorPos();
    switch (keeper_->look(reading)) {
        case HomeKeeper::Action::wait:
            return;
        case HomeKeeper::Action::putHome:
            platform::setCursorPos(reading->x, reading->y);
            platform::setCursorPos(keeper_->home().x, keeper_->home().y);
            return;
        case HomeKeeper::Action::stop:
            break;
    }
    ticker_.stop();
    keeper_.reset();
}

void PointerHome::stop() {
    ticker_.stop();
    keeper_.reset();
}

void PointerHome::keep(POINT home, POINT aside, RunFootprint footprint) {
    keeper_.emplace(home, aside, std::move(footprint));
    if (!ticker_.start(HomeKeeper::kTickMs, [this] { tick(); })) keeper_.reset();
}
