#pragma once
// 对时 measured against a time server of the benchmark's own on 127.0.0.1,
// whose clock runs a known offset from this machine's: how far each
// measurement's offset is from the true one, and whether the bound it
// states holds it.

// `measurements`: of each of the two paths, a symmetric and an asymmetric one.
void clockBench(int measurements);
