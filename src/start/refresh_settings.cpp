#include "start/refresh_settings.h"

#include <algorithm>
#include <cstdlib>

#include "core/mul_div.h"
#include "core/typed_text.h"
#include "core/wrapping.h"

namespace {

constexpr int32_t kLeastCellHalf = 4;   // at 100 %: 9 px across, as the screen trigger's square
constexpr int32_t kMostCellHalf = 128;  // at 100 %: a larger cell would only cost time to read

// Half the cell's side for a spacing, which is in pixels already: the cell
// stays within the spacing (odd, so that the point is its centre pixel), no
// smaller and no larger than the bounds scaled for the monitor.
int32_t cellHalf(int32_t spacing, int32_t dpi) {
    const int32_t scale = dpi > 0 ? dpi : 96;
    const int64_t half = (std::llabs(int64_t{spacing}) - 1) / 2;
    return static_cast<int32_t>(
        std::clamp<int64_t>(half, mulDiv(kLeastCellHalf, scale, 96), mulDiv(kMostCellHalf, scale, 96)));
}

}  // namespace

std::optional<int32_t> parseWholeNumber(std::string_view utf8, int32_t least, int32_t most) {
    const std::optional<std::string> typed = typedAscii(utf8);
    if (!typed || typed->empty()) return std::nullopt;
    const std::string& digits = *typed;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Leading zeros aside, nine digits are more than any field's bound: a
    // longer number is out of range, and must not overflow on its way there.
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    if (digits.size() - first > 9) return std::nullopt;
    int32_t value = 0;
    for (size_t i = first; i < digits.size(); ++i) value = value * 10 + (digits[i] - '0');
    if (value < least || value > most) return std::nullopt;
    return value;
}

RefreshFields readRefreshFields(RefreshWay way, std::string_view interval, std::string_view deadline,
                                std::string_view stable) {
    const std::optional<int32_t> intervalS = parseWholeNumber(interval, 0, kMostIntervalS);
    if (!intervalS) return {std::nullopt, "刷新间隔请填 0 到 60 秒（0 只刷新一次）"};
    const std::optional<int32_t> deadlineS = parseWholeNumber(deadline, kLeastDeadlineS, kMostDeadlineS);
    if (!deadlineS) return {std::nullopt, "最多等请填 5 到 600 秒"};
    const std::optional<int32_t> stableMs = parseWholeNumber(stable, 0, kMostStableMs);
    if (!stableMs) return {std::nullopt, "稳定请填 0 到 3000 毫秒"};
    return {RefreshSettings{way, *intervalS, *deadlineS, *stableMs}, ""};
}

RECT watchedCell(POINT point, int32_t xSpacing, int32_t ySpacing, int32_t dpi) {
    const int32_t halfWidth = cellHalf(xSpacing, dpi), halfHeight = cellHalf(ySpacing, dpi);
    // Wrapping, as every coordinate sum: a point may lie anywhere a grid puts it.
    return {wrappingSub(point.x, halfWidth), wrappingSub(point.y, halfHeight), wrappingAdd(point.x, halfWidth + 1),
            wrappingAdd(point.y, halfHeight + 1)};
}
