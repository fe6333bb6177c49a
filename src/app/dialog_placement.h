#pragma once
// Where a dialog goes so that it covers none of a run's points: a click on a
// point under it would land on the dialog instead of the target.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/win_types.h"

// Whether any of `points` lies inside `rect` (right and bottom edges excluded).
bool coversAny(const RECT& rect, std::span<const POINT> points);

// The top-left corner for a window of `width` × `height` that covers none of
// `points`: `preferred` if it covers none; else, kept inside `workArea`, the
// nearest of just below, just above, just right of and just left of the
// points' bounds, each as near to `preferred` as the work area allows.
// Nothing when none of those covers no point.
std::optional<POINT> placeClearOf(std::span<const POINT> points, int32_t width, int32_t height, POINT preferred,
                                  const RECT& workArea);
