// Benchmarks of the library call, per command, beside the standard-library
// yardstick and the floor estimate of the same commands.
#pragma once

namespace kestrum::bench {

// BM_CalcPhysics/<corpus>, BM_Yardstick/<corpus> and BM_FloorEstimate/<corpus>
// for the realistic and the mixed corpus, then BM_Category/<name> and
// BM_CategoryYardstick/<name> over each category's realistic commands.
void RegisterCallBenchmarks();

}  // namespace kestrum::bench
