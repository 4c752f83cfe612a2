// The interactive prompt in a real pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include "terminal_session.h"
#include "tool_run.h"

namespace kestrum::test {
namespace {

constexpr const char *kPrompt = "physics> ";
constexpr const char *kUpArrow = "\x1b[A";
constexpr const char *kCtrlD = "\x04";

// The terminal of a user whose state folder is `home`'s.
std::vector<std::string> UserEnvironment(const TemporaryFolder &home) {
  return {"TERM=xterm", "HOME=" + home.path(), "XDG_STATE_HOME", "INPUTRC=/dev/null", "EDITRC=/dev/null"};
}

TEST(Prompt, AnswersCommandsPrintsHelpAndLeavesOnCtrlD) {
  TemporaryFolder home;
  TerminalSession session(UserEnvironment(home));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("ohms_v 2 50\r");
  EXPECT_TRUE(session.Expect("Voltage = 100.000000 V"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("help\r");
  EXPECT_TRUE(session.Expect("=== Available Formula Categories ==="));
  EXPECT_TRUE(session.Expect("  kinetic_energy mass velocity             - Kinetic Energy (KE = ½mv²)"));
  EXPECT_TRUE(session.Expect("  hubble distance                           - Hubble's Law"));
  EXPECT_TRUE(session.Expect("  kinetic_energy 10 30 -> calculates KE = ½ * 10kg * (30m/s)² = 4500J"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("help ohms_v\r");
  EXPECT_TRUE(session.Expect("ohms_v current resistance - Ohm's Law Voltage (V = IR)"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("Velocity 100 5\r");
  EXPECT_TRUE(session.Expect("Unknown formula: VelocityType 'help' for available formulas"));
  EXPECT_TRUE(session.Expect("Did you mean 'velocity'?"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("list ohm's law\r");
  EXPECT_TRUE(session.Expect("ELECTRICITY:"));
  EXPECT_TRUE(session.Expect("  ohms_r voltage current                   - Ohm's Law Resistance"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("list zzz\r");
  EXPECT_TRUE(session.Expect("No formula line contains 'zzz'"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type(kCtrlD);
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
}

TEST(Prompt, QuitAndExitLeave) {
  for (const char *word : {"quit\r", "exit\r", "  quit  \r"}) {
    SCOPED_TRACE(word);
    TemporaryFolder home;
    TerminalSession session(UserEnvironment(home));
    ASSERT_TRUE(session.Expect(kPrompt));
    session.Type(word);
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  }
}

#if KESTRUM_PROMPT_EDITING

TEST(Prompt, TabCompletesFormulaWordsAndThePromptsOwnWords) {
  TemporaryFolder home;
  TerminalSession session(UserEnvironment(home));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("veloc\t100 5\r");  // one match: completed, with the space after it
  EXPECT_TRUE(session.Expect("Velocity = 20.000000 m/s"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("help kepl\t\r");  // the word after help
  EXPECT_TRUE(session.Expect("kepler_third period semi_major_axis - Kepler's Third Law"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("ohms_\t\t");  // several matches: a second Tab lists them
  EXPECT_TRUE(session.Expect("ohms_i"));
  EXPECT_TRUE(session.Expect("ohms_r"));
  session.Type("v 2 50\r");
  EXPECT_TRUE(session.Expect("Voltage = 100.000000 V"));
  ASSERT_TRUE(session.Expect(kPrompt));
  session.Type("qu\t\r");
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
}

TEST(Prompt, HistoryIsKeptAcrossRunsInTheStateFolder) {
  struct Case {
    const char *what;
    bool set_state_home;
    std::string history_below_home;
  };
  const std::vector<Case> cases = {
      {"XDG_STATE_HOME", true, "/state/kestrum-physics/history"},
      {"the default", false, "/.local/state/kestrum-physics/history"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder home;
    std::vector<std::string> environment = UserEnvironment(home);
    if (c.set_state_home) environment.push_back("XDG_STATE_HOME=" + home.path() + "/state");
    {
      TerminalSession first(environment);
      ASSERT_TRUE(first.Expect(kPrompt));
      first.Type("ohms_v 2 50\r");
      ASSERT_TRUE(first.Expect("Voltage = 100.000000 V"));
      ASSERT_TRUE(first.Expect(kPrompt));
      first.Type(kCtrlD);
      ASSERT_EQ(first.ExitCode(), 0) << first.transcript();
    }
    EXPECT_EQ(access((home.path() + c.history_below_home).c_str(), R_OK), 0);
    TerminalSession second(environment);
    ASSERT_TRUE(second.Expect(kPrompt));
    second.Type(std::string(kUpArrow) + "\r");
    EXPECT_TRUE(second.Expect("Voltage = 100.000000 V")) << second.transcript();
    ASSERT_TRUE(second.Expect(kPrompt));
    second.Type(kCtrlD);
    EXPECT_EQ(second.ExitCode(), 0) << second.transcript();
  }
}

#endif  // KESTRUM_PROMPT_EDITING

}  // namespace
}  // namespace kestrum::test
