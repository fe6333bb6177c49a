#pragma once
// Refresh starts (到点刷新) on the harness's test page, timed on the real
// program: from the open paint to the first click handled, beyond the stable
// time; refreshes sooner than the interval; clicks on a page not yet open.

void refreshStartBench(int trials);
