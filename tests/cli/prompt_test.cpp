// The interactive prompt in a real pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "terminal_session.h"
#include "tool_run.h"

namespace kestrum::test {
namespace {

constexpr const char *kPrompt = "physics> ";
constexpr const char *kUpArrow = "\x1b[A";
constexpr const char *kCtrlD = "\x04";

// What is typed at the prompt, and the texts the terminal then shows, in order.
struct Exchange {
  std::string typed;
  std::vector<std::string> shown;
};

// Types each exchange at a fresh prompt and waits for what it shows.
void Converse(TerminalSession &session, const std::vector<Exchange> &exchanges) {
  for (const Exchange &exchange : exchanges) {
    ASSERT_TRUE(session.Expect(kPrompt)) << session.transcript();
    if (KESTRUM_PROMPT_EDITING) {
      ASSERT_TRUE(session.WaitForKeyMode());
    }
    session.Type(exchange.typed);
    for (const std::string &text : exchange.shown)
      EXPECT_TRUE(session.Expect(text)) << "after typing " << exchange.typed << ": " << text;
  }
}

// The terminal of a user whose home is `home`; no one's own line-editing settings.
std::vector<std::string> UserEnvironment(const TemporaryFolder &home) {
  return {"TERM=xterm", "HOME=" + home.path(), "XDG_STATE_HOME", "INPUTRC=/dev/null", "EDITRC=/dev/null"};
}

TEST(Prompt, AnswersCommandsPrintsHelpAndLeavesOnCtrlD) {
  TemporaryFolder home;
  TerminalSession session(UserEnvironment(home));
  Converse(session, {
                        {"ohms_v 2 50\r", {"Voltage = 100.000000 V"}},
                        {"help\r",
                         {"=== Available Formula Categories ===",
                          "  kinetic_energy mass velocity             - Kinetic Energy (KE = ½mv²)",
                          "  hubble distance                           - Hubble's Law",
                          "  kinetic_energy 10 30 -> calculates KE = ½ * 10kg * (30m/s)² = 4500J"}},
                        {"help ohms_v\r", {"ohms_v current resistance - Ohm's Law Voltage (V = IR)"}},
                        {"Velocity 100 5\r",
                         {"Unknown formula: VelocityType 'help' for available formulas", "Did you mean 'velocity'?"}},
                        // the prompt's own words are candidates too
                        {"lsit optics\r", {"Unknown formula: lsitType 'help' for available formulas",
                                             "Did you mean 'list'?"}},
                        {"exti\r", {"Unknown formula: extiType 'help' for available formulas",
                                     "Did you mean 'exit'?"}},
                        {"qiut now\r", {"Unknown formula: qiutType 'help' for available formulas",
                                         "Did you mean 'quit'?"}},
                        {"list ohm's law\r",
                         {"ELECTRICITY:", "  ohms_r voltage current                   - Ohm's Law Resistance"}},
                        {"list zzz\r", {"No formula line contains 'zzz'"}},
                        {"list OPTICS\r", {"WAVES & OPTICS:", "  wave_speed frequency wavelength ",
                                            "  diffraction wavelength grating_spacing order - Diffraction"}},
                        // a control character typed (quoted with Ctrl-V) is echoed as '?'
                        {"\x16\x1b[31mRED 1\r", {"Unknown formula: ?[31mREDType 'help' for available formulas"}},
                        {kCtrlD, {}},
                    });
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
}

TEST(Prompt, QuitAndExitLeave) {
  for (const char *word : {"quit\r", "exit\r", "  quit  \r"}) {
    SCOPED_TRACE(word);
    TemporaryFolder home;
    TerminalSession session(UserEnvironment(home));
    Converse(session, {{word, {}}});
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  }
}

#if KESTRUM_PROMPT_EDITING

TEST(Prompt, TabCompletesFormulaWordsAndThePromptsOwnWords) {
  TemporaryFolder home;
  TerminalSession session(UserEnvironment(home));
  Converse(session, {
                        // one match: completed, with the space after it
                        {"veloc\t100 5\r", {"Velocity = 20.000000 m/s"}},
                        // the word after help
                        {"help kepl\t\r", {"kepler_third period semi_major_axis - Kepler's Third Law"}},
                        // several matches: a second Tab lists them
                        {"ohms_\t\t", {"ohms_i", "ohms_r"}},
                        {"v 2 50\r", {"Voltage = 100.000000 V"}},
                        {"qu\t\r", {}},
                    });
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
    if (c.set_state_home) {
      // The state folder is the user's to make; the tool makes only its own inside it.
      ASSERT_EQ(mkdir((home.path() + "/state").c_str(), 0700), 0);
      environment.push_back("XDG_STATE_HOME=" + home.path() + "/state");
    }
    {
      TerminalSession first(environment);
      Converse(first, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}, {kCtrlD, {}}});
      ASSERT_EQ(first.ExitCode(), 0) << first.transcript();
    }
    EXPECT_EQ(access((home.path() + c.history_below_home).c_str(), R_OK), 0);
    TerminalSession second(environment);
    Converse(second, {{std::string(kUpArrow) + "\r", {"Voltage = 100.000000 V"}}, {kCtrlD, {}}});
    EXPECT_EQ(second.ExitCode(), 0) << second.transcript();
  }
}

// The history is kept only where the XDG convention puts it: nothing is made
// above an existing state or home folder, and a relative HOME or
// XDG_STATE_HOME is ignored. Without a place, the history lasts the session.
TEST(Prompt, HistoryMakesNoFolderAboveTheStateOrHomeFolder) {
  struct Case {
    const char *what;
    std::vector<std::string> environment;  // "@" stands for the test's folder
    std::vector<std::string> entries;      // of that folder afterwards, with the folders below them
  };
  const std::vector<Case> cases = {
      {"a missing home", {"HOME=@/a/b/c", "XDG_STATE_HOME"}, {}},
      {"a relative home", {"HOME=a/b", "XDG_STATE_HOME"}, {}},
      {"a missing state folder", {"HOME=@", "XDG_STATE_HOME=@/state"}, {}},
      {"a relative state folder, then home", {"HOME=@", "XDG_STATE_HOME=state"},
       {".local", ".local/state", ".local/state/kestrum-physics", ".local/state/kestrum-physics/history"}},
      {"no home", {"HOME", "XDG_STATE_HOME"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder;
    std::vector<std::string> environment = {"TERM=xterm", "INPUTRC=/dev/null", "EDITRC=/dev/null"};
    for (std::string setting : c.environment) {
      if (const std::size_t at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, folder.path());
      environment.push_back(setting);
    }
    TerminalSession session(environment, folder.path());
    std::vector<Exchange> exchanges = {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}};
    if (KESTRUM_PROMPT_EDITING) exchanges.push_back({std::string(kUpArrow) + "\r", {"Voltage = 100.000000 V"}});
    exchanges.push_back({kCtrlD, {}});
    Converse(session, exchanges);
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
    std::vector<std::string> entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder.path()))
      entries.push_back(std::filesystem::relative(entry.path(), folder.path()));
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, c.entries);
  }
}

#endif  // KESTRUM_PROMPT_EDITING

}  // namespace
}  // namespace kestrum::test
