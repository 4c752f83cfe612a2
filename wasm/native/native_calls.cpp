// The native side of the module's benchmark: times CalcPhysics, called through
// the shared library as a host calls it, over each of the benchmark's corpora,
// and prints the corpora with their times, for JavaScript to time its own calls
// on the same commands side by side:
//   {"corpora": [{"name": "mixed", "commands": [...], "nanosecondsPerCall": N}, ...],
//    "repetitions": R}
// Each time is the median over R repetitions (the first argument, default 15)
// of passes over the whole corpus.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KestrumCalculatorPhysics.h"
#include "corpus.h"
#include "json_text.h"

namespace {

// About this many calls a repetition, whatever a corpus's size.
constexpr std::size_t kCallsPerRepetition = 400000;

// Keeps a result alive so the calls are not optimised away.
void Use(const char16_t *answer) { asm volatile("" : : "r"(answer) : "memory"); }

struct Corpus {
  const char *name;
  std::vector<std::u16string> commands;
};

std::u16string Repeated(std::u16string_view text, std::size_t times) {
  std::u16string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// The corpora: the everyday mixed one, and one for each kind of awkward input
// that takes the reader or the writer off its fast path.
std::vector<Corpus> Corpora() {
  std::vector<Corpus> corpora;
  Corpus mixed{"mixed", {}};
  for (const auto &command : kestrum::bench::MixedCorpus()) mixed.commands.push_back(kestrum::bench::Widen(command.text));
  corpora.push_back(std::move(mixed));

  const std::u16string spaces(240, u' ');
  corpora.push_back({"long commands",
                     {u"ohms_v 2" + spaces + u"50", u"ohms_v\t\t2\t\t\t50" + Repeated(u" \t", 100),
                      u"velocity" + Repeated(u" 1", 120), u"carnot_eff 500" + Repeated(u" ", 200) + u"300",
                      std::u16string(255, u'x'), std::u16string(256, u'x'), std::u16string(2000, u'x'),
                      u"help" + spaces + u"ohms_v", u"centripetal_force 2" + Repeated(u"0", 200) + u" 10 5",
                      u"ideal_gas 1 300 0." + Repeated(u"0", 200) + u"224"}});
  corpora.push_back({"many digits",
                     {u"ohms_v 3.14159265358979323846264338327950288 1", u"velocity 123456789012345678901234567890 7",
                      u"ohms_v 9007199254740993 1", u"ohms_v 0.1000000000000000055511151231257827 3",
                      u"force_ma 1.7976931348623157e308 0.5", u"force_ma 2.2250738585072014e-308 1e300",
                      u"mass_energy 123456.789012345678901234567890123", u"ohms_v 2.718281828459045235360287 1e-7",
                      u"photon_energy 4.99999999999999999999999999e14", u"velocity 1e23 3",
                      u"ohms_v 0.000000000000000000000123456789012345678901 1e30",
                      u"kinetic_energy 6.0221407600000000001e23 299792458.0000000001"}});
  corpora.push_back({"subnormals",
                     {u"period_freq 4.9e-324", u"period_freq 1e-320", u"period_freq 1e-310",
                      u"ohms_v 1e-160 1e-160", u"velocity 1e-310 3", u"mass_energy 1e-320",
                      u"force_ma 2.2250738585072011e-308 1", u"ohms_v 4.94e-324 1", u"photon_energy 3e-315",
                      u"ohms_v 1.5e-323 -2", u"wave_speed 1e-300 1e-20", u"escape_vel 1e-320 1"}});
  corpora.push_back({"infinities",
                     {u"velocity 1e999 1", u"ohms_v 1e200 1e200", u"period_freq 0", u"period_freq -0",
                      u"velocity 1 0", u"ohms_v 1e308 10", u"mass_energy 1e300", u"ohms_v -1e999 1",
                      u"kinetic_energy 1e300 1e300", u"lens_eq 0.1 0.1", u"schwarzschild 1e99999",
                      u"ohms_i -5 0"}});
  corpora.push_back({"diagnostics",
                     {u"", u"   ", u"ohms_v 2", u"ohms_v 2 50 7", u"frobnicate 1 2", u"Velocity 100 5", u"help",
                      u"help ohms_v", u"help nosuch", std::u16string(256, u'x'), u"\u20AC 1", u"\U0001F600 1",
                      u"\xD800 1", u"kinetic_energy", u"\t"}});
  return corpora;
}

double NanosecondsPerCall(const std::vector<std::u16string> &commands, int repetitions) {
  const std::size_t passes = std::max<std::size_t>(1, kCallsPerRepetition / commands.size());
  std::vector<double> per_call;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t pass = 0; pass < passes; ++pass)
      for (const std::u16string &command : commands) Use(CalcPhysics(command.c_str()));
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    per_call.push_back(elapsed.count() / (double(passes) * double(commands.size())));
  }
  std::nth_element(per_call.begin(), per_call.begin() + repetitions / 2, per_call.end());
  return per_call[repetitions / 2];
}

}  // namespace

int main(int argc, char **argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::fputs("{\"corpora\": [", stdout);
  bool first = true;
  for (const Corpus &corpus : Corpora()) {
    std::printf("%s\n{\"name\": \"%s\", \"commands\": [", first ? "" : ",", corpus.name);
    for (std::size_t i = 0; i < corpus.commands.size(); ++i) {
      if (i != 0) std::fputs(", ", stdout);
      kestrum::wasm_native::WriteJsonString(corpus.commands[i]);
    }
    std::printf("], \"nanosecondsPerCall\": %.2f}", NanosecondsPerCall(corpus.commands, repetitions));
    first = false;
  }
  std::printf("],\n\"repetitions\": %d}\n", repetitions);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
