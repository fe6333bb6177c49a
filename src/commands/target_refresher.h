#pragma once
// The refresh start's refresh of the target's page, made from the run's
// last reading (its target and the pointer's home), so that the watching
// thread reads nothing the window's thread may change meanwhile.

#include "commands/prepared_run.h"
#include "start/page_refresher.h"

class TargetRefresher final : public PageRefresher {
public:
    explicit TargetRefresher(const PreparedRun& prepared) : prepared_(prepared) {}

    void getReady(RefreshWay way) override;
    PageRefresh refreshPage(RefreshWay way, POINT button) override;

private:
    const PreparedRun& prepared_;
};
