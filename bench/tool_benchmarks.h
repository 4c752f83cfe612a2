// Benchmarks of the command-line tool that need no pairing: peak memory
// against the input's length and the threads, and start-up time (itself
// measured alternately with /bin/true). The batch's speed is a paired figure
// (paired.h).
#pragma once

namespace kestrum::bench {

// BM_BatchMemory/<input>/<jobs> and BM_Startup.
void RegisterToolBenchmarks();

}  // namespace kestrum::bench
