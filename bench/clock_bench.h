#pragma once
// 对时 measured against time servers of the benchmark's own on 127.0.0.1,
// whose clocks run a known offset from this machine's: how far each
// measurement's offset is from the true one, whether the bound it states
// holds it, and whether a server 500 ms off among three is left out.

// `measurements`: of each of the three paths, a symmetric and an asymmetric
// one to one server, and three servers one of which is a falseticker.
void clockBench(int measurements);
