// Benchmarks of the command-line tool: batch throughput against the same calls
// made in-process, peak memory against the input's length, and start-up time.
#pragma once

namespace kestrum::bench {

inline constexpr long kBatchLines = 1'000'000;

// BM_InProcess, BM_Batch, BM_BatchMemory/<input> and BM_Startup.
void RegisterToolBenchmarks();

}  // namespace kestrum::bench
