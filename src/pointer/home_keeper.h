#pragma once
// The pointer kept home once a run is over.
//
// Under Wine the pointer can be left on one of the run's points after every
// click went home: a target that covers its whole monitor grabs the pointer
// once the run's first click activates it, and refuses every later warp, the
// moves home included, until it loses activation; and a target raised over
// the pointer's home takes the X server's late crossing events as mouse
// moves, one of which can make the last move home a move to where the
// pointer already seems to be, which Wine then skips. Either way the pointer
// reads home at first and then, once the system asks the X server again,
// reads on a point of the run.
//
// So after the run the pointer goes one pixel aside and then home, a move
// that always changes its position; and while the run's box is up, a timer
// looks every 10 ms, for at most 1.5 s and until the pointer has read home
// for 0.4 s, and puts it home again when it reads on one of the run's points
// or on the aside point: first where it reads, so that the system agrees with
// the X server, then home. A pointer the user has moved anywhere else is left
// alone, and the looking ends.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/clocks_timers.h"
#include "platform/win_types.h"

// Where a run clicked, as the screen points of a lattice: the target's client
// origin once, then every column's and row's offset from it.
struct RunFootprint {
    POINT clientOrigin;       // screen point of the run's first click
    std::vector<int32_t> xs;  // screen columns of the grid points, sorted
    std::vector<int32_t> ys;  // screen rows, sorted
    bool has(POINT point) const;
};

class HomeKeeper {
public:
    static constexpr uint32_t kTickMs = 10;
    static constexpr int kMostTicks = 150;  // 1.5 s
    static constexpr int kHomeTicks = 40;   // 0.4 s at home and the pointer stays there

    HomeKeeper(POINT home, POINT aside, RunFootprint footprint)
        : home_(home), aside_(aside), footprint_(std::move(footprint)) {}

    enum class Action {
        wait,     // look again at the next tick
        putHome,  // the pointer was left on the run's points: where it reads, then home
        stop,     // home to stay, or moved by the user, or time is up
    };
    // One look, with the pointer where it was read; nothing when it could not
    // be read, which is no position.
    Action look(std::optional<POINT> reading);

    POINT home() const { return home_; }

private:
    POINT home_;
    POINT aside_;
    RunFootprint footprint_;
    int ticks_ = 0;
    int ticksHome_ = 0;
};

// The pixel next to `home` that the last move goes to before it goes home:
// right of it, or left where no monitor shows the pixel right of it.
POINT asideOf(POINT home, std::span<const RECT> monitors);

// Keeps the pointer home after each run, while the run's box is up: a
// HomeKeeper on a ticker of the user-interface thread, one run's at a time.
class PointerHome {
public:
    // Starts looking after the run just made, in place of the run before.
    void keep(POINT home, POINT aside, RunFootprint footprint);
    // The run's box has gone: the user has the pointer again, and may well
    // put it on one of the run's points.
    void stop();

private:
    void tick();

    platform::Ticker ticker_;
    std::optional<HomeKeeper> keeper_;
};
