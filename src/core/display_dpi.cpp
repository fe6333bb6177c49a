#include "core/display_dpi.h"

#include "platform/display_scale.h"

int32_t systemDpi() {
    const std::optional<uint32_t> dpi = platform::readSystemDpi();
    return dpi ? static_cast<int32_t>(*dpi) : kLayoutDpi;
}

int32_t dpiAt(POINT point) {
    const std::optional<uint32_t> dpi = platform::dpiForMonitorAt(point);
    return dpi && *dpi != 0 ? static_cast<int32_t>(*dpi) : systemDpi();
}
