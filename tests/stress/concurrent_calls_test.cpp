// Many threads calling CalcPhysics at once: each gets exactly the answers to its
// own commands, and the text behind a returned pointer stays put while the
// other threads go on calling.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "library/calc_physics_entry.h"

namespace {

using kestrum::test::CalcPhysics;

struct Case {
  std::u16string command;
  std::u16string answer;
};

// Every kind of answer, the longest texts among them.
const std::vector<Case> &Cases() {
  static const std::vector<Case> cases = {
      {u"velocity 100 5", u"Velocity = 20.000000 m/s"},
      {u"acceleration 20 4", u"Acceleration = 5.000000 m/s\u00B2"},
      {u"ohms_v 2 50", u"Voltage = 100.000000 V"},
      {u"carnot_eff 500 300", u"Carnot Efficiency = 0.400000 (40.00%)"},
      {u"ideal_gas 1 273.15 0.0224", u"Pressure = 101388.190362 Pa"},
      {u"kinetic_energy 0.5 3", u"Kinetic Energy = 2.250000 J"},
      {u"mass_energy 1", u"Energy = 8.987552e+16 J"},
      {u"period_freq 0", u"Period = inf s"},
      {u"velocity 0 0", u"Velocity = nan m/s"},
      {u"work 1e60 1", u"Work = 999999999999999949387135297074018866963645011013410073083904.000000 J"},
      {u"ohms_v 2", u"Usage: ohms_v current resistance"},
      {u"Velocity 100 5", u"Unknown formula: VelocityType 'help' for available formulas"},
      {u"abcdefghijklmnopqrstuvwxyz0123456789 1",
       u"Unknown formula: abcdefghijklmnopqrstuvwxy...Type 'help' for available formulas"},
      {u"", u"Invalid command format. Use: FormulaName value1 value2 ..."},
      {u" \t ", u"Invalid command format. Use: FormulaName value1 value2 ..."},
      {u"velocity 100 5" + std::u16string(242, u' '), u"Command too long: at most 255 characters"},
      {u"help", u"54 formulas. Type a formula word alone, or help WORD, to see its values"},
      {u"help velocity", u"velocity distance time - Velocity (v = d/t)"},
  };
  return cases;
}

struct Outcome {
  const char16_t *storage = nullptr;  // where this thread's answers arrive
  std::size_t wrong = 0;              // answers that differed from the expected text
  std::size_t disturbed = 0;          // answers that changed after they were returned
  std::u16string first_command;       // of the first wrong or disturbed answer
  std::u16string first_answer;
};

bool Shows(const char16_t *answer, const std::u16string &expected) { return answer != nullptr && expected == answer; }

void Note(Outcome &outcome, std::size_t &count, const Case &asked, const char16_t *answer) {
  if (outcome.wrong + outcome.disturbed == 0) {
    outcome.first_command = asked.command;
    outcome.first_answer = answer != nullptr ? answer : u"(null)";
  }
  ++count;
}

void CallMany(std::size_t thread, std::size_t calls, std::latch &start, Outcome &outcome) {
  const std::vector<Case> &cases = Cases();
  start.arrive_and_wait();
  for (std::size_t i = 0; i < calls; ++i) {
    // Each thread walks the table from its own place, so that at any moment
    // the threads are asking different things.
    const Case &asked = cases[(thread * 5 + i) % cases.size()];
    const char16_t *answer = CalcPhysics(asked.command.c_str());
    if (i == 0) outcome.storage = answer;
    if (!Shows(answer, asked.answer)) Note(outcome, outcome.wrong, asked, answer);
    std::this_thread::yield();  // the others call in between
    if (!Shows(answer, asked.answer)) Note(outcome, outcome.disturbed, asked, answer);
  }
}

TEST(ConcurrentCalls, EachThreadGetsAndKeepsItsOwnAnswers) {
  constexpr std::size_t kThreads = 8;
  constexpr std::size_t kCallsPerThread = 100'000;
  std::vector<Outcome> outcomes(kThreads);
  {
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < kThreads; ++t)
      threads.emplace_back(CallMany, t, kCallsPerThread, std::ref(start), std::ref(outcomes[t]));
  }

  std::set<const char16_t *> storages;
  for (std::size_t t = 0; t < kThreads; ++t) {
    const Outcome &outcome = outcomes[t];
    const std::string first = "thread " + std::to_string(t) + " first asked " +
                              testing::PrintToString(outcome.first_command) + " and got " +
                              testing::PrintToString(outcome.first_answer);
    EXPECT_EQ(outcome.wrong, 0u) << first;
    EXPECT_EQ(outcome.disturbed, 0u) << first;
    storages.insert(outcome.storage);
  }
  EXPECT_EQ(storages.size(), kThreads) << "threads share the storage of their answers";
}

}  // namespace
