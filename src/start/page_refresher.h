#pragma once
// What a refresh start asks of the command that owns its run, besides the
// run: the target's page refreshed, now, on the watching thread.

#include "platform/win_types.h"
#include "start/refresh_settings.h"

enum class PageRefresh {
    done,
    notInFront,  // F5: the target's window could not be brought to the front, so nothing was pressed
    refused,     // the system refused the key or the click
};

class PageRefresher {
public:
    // Shortly before the moment, on the watching thread: what can be done
    // ahead, so that the refresh at the moment goes at once. For F5, the
    // target's window is brought to the front now: the system takes a moment
    // to do it.
    virtual void getReady(RefreshWay way) = 0;
    // F5 pressed in the target's top-level window, once it is in front; or
    // one click at `button` (an offset from the target's client origin),
    // with the pointer put back, as any click of a run. Any thread.
    virtual PageRefresh refreshPage(RefreshWay way, POINT button) = 0;

protected:
    ~PageRefresher() = default;
};
