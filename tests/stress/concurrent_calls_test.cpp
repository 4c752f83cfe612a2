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
#include "library/readable_utf16.h"

namespace {

using kestrum::test::CalcPhysics;
using kestrum::test::Readable;

struct Case {
  std::u16string command;
  std::u16string answer;  // as one thread alone gets it
};

// Every kind of answer, the longest texts among them, each with the answer a
// single thread gets before the others start: this test is about threads, so
// it compares with the library's own answer (the hand-worked answers are the
// library tests' business) and is not stale when an answer's text changes.
const std::vector<Case> &Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> asked;
    for (const char16_t *command :
         {u"velocity 100 5", u"acceleration 20 4", u"ohms_v 2 50", u"carnot_eff 500 300", u"ideal_gas 1 273.15 0.0224",
          u"kinetic_energy 0.5 3", u"mass_energy 1", u"period_freq 0", u"velocity 0 0", u"work 1e60 1", u"ohms_v 2",
          u"Velocity 100 5", u"abcdefghijklmnopqrstuvwxyz0123456789 1", u"", u" \t ", u"help", u"help velocity"})
      asked.push_back({command, {}});
    asked.push_back({u"velocity 100 5" + std::u16string(242, u' '), {}});
    for (Case &c : asked) c.answer = CalcPhysics(c.command.c_str());
    return asked;
  }();
  return cases;
}

struct Outcome {
  const char16_t *storage = nullptr;  // where this thread's answers arrive
  std::size_t wrong = 0;              // answers that differed from one thread's alone
  std::size_t disturbed = 0;          // answers that changed after they were returned
  std::u16string first_command;       // of the first wrong or disturbed answer
  std::u16string first_answer;
  std::u16string first_expected;
};

bool Shows(const char16_t *answer, const std::u16string &expected) { return answer != nullptr && expected == answer; }

void Note(Outcome &outcome, std::size_t &count, const Case &asked, const char16_t *answer) {
  if (outcome.wrong + outcome.disturbed == 0) {
    outcome.first_command = asked.command;
    outcome.first_answer = answer != nullptr ? answer : u"(null)";
    outcome.first_expected = asked.answer;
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
  ASSERT_EQ(Cases().front().answer, u"Velocity = 20.000000 m/s") << "the library does not answer at all";
  {
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < kThreads; ++t)
      threads.emplace_back(CallMany, t, kCallsPerThread, std::ref(start), std::ref(outcomes[t]));
  }

  std::set<const char16_t *> storages;
  for (std::size_t t = 0; t < kThreads; ++t) {
    const Outcome &outcome = outcomes[t];
    const std::string first = "thread " + std::to_string(t) + " first asked \"" + Readable(outcome.first_command) +
                              "\" and got \"" + Readable(outcome.first_answer) + "\", where one thread alone got \"" +
                              Readable(outcome.first_expected) + "\"";
    EXPECT_EQ(outcome.wrong, 0u) << first;
    EXPECT_EQ(outcome.disturbed, 0u) << first;
    storages.insert(outcome.storage);
  }
  EXPECT_EQ(storages.size(), kThreads) << "threads share the storage of their answers";
}

}  // namespace
