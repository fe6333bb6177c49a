#include "start/refresh_watch.h"

#include "core/display_dpi.h"
#include "core/wrapping.h"
#include "start/refresh_settings.h"

RefreshWatch::RefreshWatch(const WatchedSlot& slot, const PreciseClock& clock, const RefreshRule::Settings& settings)
    : slot_(slot), clock_(clock), rule_(settings) {}

RefreshWatch::Look RefreshWatch::look() {
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) {
        // Gone, or going: nothing there is the page.
        const int64_t time = clock_.now();
        return {rule_.read(time, {}, false), time};
    }
    const POINT origin{wrappingSub(point->x, slot_.offset.x), wrappingSub(point->y, slot_.offset.y)};
    if (!lastOrigin_ || lastOrigin_->x != origin.x || lastOrigin_->y != origin.y) {
        // The point may be on another monitor now, of another scale.
        dpi_ = dpiAt(*point);
        lastOrigin_ = origin;
    }
    const RECT cell = watchedCell(*point, slot_.xSpacing, slot_.ySpacing, dpi_);
    const int32_t width = wrappingSub(cell.right, cell.left), height = wrappingSub(cell.bottom, cell.top);
    if (!reader_ || reader_->width() != width || reader_->height() != height) reader_.emplace(width, height);
    const std::span<const uint32_t> pixels = reader_->read({cell.left, cell.top});
    const int64_t time = clock_.now();
    const bool counts = !pixels.empty() && conditions_.clear(slot_, time, *point, rule_.showsNewLook(pixels));
    return {rule_.read(time, pixels, counts), time};
}

void RefreshWatch::askConditionsNow() {
    if (const std::optional<POINT> point = firstPointOnScreen(slot_)) {
        conditions_.clear(slot_, clock_.now(), *point, true);
    }
}
