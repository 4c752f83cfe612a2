// The figures that goals are set for, each measured as a paired ratio: its two
// sides (or more) run alternately in rounds, each round in a new order, so
// that both see the same state of the machine, and a ratio is taken per
// round; the median of those ratios is the figure, their range its spread.
// Pinning is the caller's (bench/run runs this under taskset).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrum::bench {

struct Contender {
  std::string name;
  std::function<double()> seconds;  // runs once and returns how long it took; negative when it failed
};

// The seconds of each contender in each of `rounds` rounds; empty when one failed.
std::vector<std::vector<double>> Alternate(const std::vector<Contender> &contenders, int rounds);

struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread SpreadOf(std::vector<double> values);
// Per round, a[i] / b[i].
Spread RatioOf(const std::vector<double> &a, const std::vector<double> &b);

// Which figures to measure, from --figures=call,batch,parallel (default
// call,batch) and the number of rounds from --rounds=N; takes them off argv.
struct PairedOptions {
  bool call = true, batch = true, parallel = false;
  int rounds = 15;
};
PairedOptions TakePairedOptions(int &argc, char **argv);

// Measures and prints the figures chosen.
void RunPairedFigures(const PairedOptions &options);

}  // namespace kestrum::bench
