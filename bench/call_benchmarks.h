// Benchmarks of the library call against the floor of its own work.
#pragma once

namespace kestrum::bench {

// BM_CalcPhysics and BM_Floor over the mixed corpus, then BM_Category/<name>
// and BM_CategoryFloor/<name> for each formula category.
void RegisterCallBenchmarks();

}  // namespace kestrum::bench
