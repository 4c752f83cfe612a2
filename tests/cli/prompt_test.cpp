// The interactive prompt in a real pseudo-terminal, through each line editor
// the same binary can load: libedit, GNU readline, and none.
#include <dlfcn.h>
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

constexpr const char *kLibedit = "libedit.so.2";
constexpr const char *kReadline = "libreadline.so.8";

// How the tool is told which line editor to load, and the library it then
// edits with (null: it reads plainly).
struct Editor {
  const char *name;
  const char *setting;  // of KESTRUM_PHYSICS_LINE_EDITOR; null leaves it unset
  const char *library;
};

void PrintTo(const Editor &editor, std::ostream *out) { *out << editor.name; }

constexpr Editor kEditingEditors[] = {
    {"libedit", kLibedit, kLibedit},
    {"GNU_readline", kReadline, kReadline},
    {"by_default_libedit", nullptr, kLibedit},
};
constexpr Editor kPlainEditors[] = {
    {"none", "none", nullptr},
    {"a_library_that_is_missing", "libkestrum-no-such-editor.so.1", nullptr},
    {"a_library_without_readline", "libm.so.6", nullptr},
};

bool IsInstalled(const char *library) {
  void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// What is typed at the prompt, and the texts the terminal then shows, in order.
struct Exchange {
  std::string typed;
  std::vector<std::string> shown;
};

// The environment's choice of `editor`.
std::string EditorSetting(const Editor &editor) {
  return editor.setting != nullptr ? std::string("KESTRUM_PHYSICS_LINE_EDITOR=") + editor.setting
                                   : "KESTRUM_PHYSICS_LINE_EDITOR";
}

// The terminal of a user whose home is `home`, with no one's own line-editing
// settings, and the editor chosen.
std::vector<std::string> UserEnvironment(const TemporaryFolder &home, const Editor &editor) {
  return {"TERM=xterm",        "HOME=" + home.path(), "XDG_STATE_HOME", "INPUTRC=/dev/null",
          "EDITRC=/dev/null", EditorSetting(editor)};
}

// Types each exchange at a fresh prompt, once the line editor reads keys, and
// waits for what it shows. At the first prompt, checks that the tool edits
// with `library` (null: that it loaded neither library).
void Converse(TerminalSession &session, const char *library, const std::vector<Exchange> &exchanges) {
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    ASSERT_TRUE(session.Expect(kPrompt)) << session.transcript();
    if (library != nullptr) {
      ASSERT_TRUE(session.WaitForKeyMode());
    }
    if (i == 0) {
      for (const char *editor : {kLibedit, kReadline})
        EXPECT_EQ(session.HasMapped(editor), library != nullptr && std::string_view(editor) == library)
            << editor << " loaded or not as expected";
    }
    session.Type(exchanges[i].typed);
    for (const std::string &text : exchanges[i].shown)
      EXPECT_TRUE(session.Expect(text)) << "after typing " << exchanges[i].typed << ": " << text;
  }
}

class PromptTest : public testing::TestWithParam<Editor> {
 protected:
  void SetUp() override {
    if (GetParam().library != nullptr && !IsInstalled(GetParam().library))
      GTEST_SKIP() << GetParam().library << " is not installed: the prompt is not tested with it";
  }

  std::vector<std::string> Environment(const TemporaryFolder &home) const { return UserEnvironment(home, GetParam()); }

  void Converse(TerminalSession &session, const std::vector<Exchange> &exchanges) const {
    test::Converse(session, GetParam().library, exchanges);
  }
};

// Editing, completion and history: only where a library edits.
using EditingPromptTest = PromptTest;

std::string EditorName(const testing::TestParamInfo<Editor> &info) { return info.param.name; }

TEST_P(PromptTest, AnswersCommandsPrintsHelpAndLeavesOnCtrlD) {
  TemporaryFolder home;
  TerminalSession session(Environment(home));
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

// ans: the last result's value in full precision, where a value may stand;
// help says so.
TEST_P(PromptTest, AnsStandsForTheLastResultsValue) {
  TemporaryFolder home;
  TerminalSession session(Environment(home));
  Converse(session, {
                        {"power_elec ans 2\r", {"No result yet for ans to stand for"}},
                        {"ohms_v 2 50\r", {"Voltage = 100.000000 V"}},
                        {"power_elec ans 2\r", {"Power = 200.000000 W"}},
                        // a diagnostic leaves it as it was
                        {"velocity 1\r", {"Usage: velocity distance time"}},
                        {"ohms_v ans ans\r", {"Voltage = 40000.000000 V"}},
                        // not the six decimals shown: 1/3 * 3e6 is 1e6, where 0.333333 would give 999999
                        {"velocity 1 3\r", {"Velocity = 0.333333 m/s"}},
                        {"ohms_v ans 3000000\r", {"Voltage = 1000000.000000 V"}},
                        {"period_freq 0\r", {"Period = inf s"}},
                        {"ohms_v ans -1\r", {"Voltage = -inf V"}},
                        {"help\r", {"  hubble distance ", "ans stands for the last result's value"}},
                        {kCtrlD, {}},
                    });
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
}

// Outside the prompt ans is no word of the tool's: the library reads it as it
// reads any word among the values.
TEST(Prompt, AnsIsTheLibrarysToReadInBatch) {
  ToolRequest request;
  request.input = "ohms_v 2 50\nohms_v ans 1\n";
  const ToolRun run = RunTool(request);
  EXPECT_EQ(run.out, "Voltage = 100.000000 V\nVoltage = 0.000000 V\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_P(PromptTest, QuitAndExitLeave) {
  for (const char *word : {"quit\r", "exit\r", "  quit  \r"}) {
    SCOPED_TRACE(word);
    TemporaryFolder home;
    TerminalSession session(Environment(home));
    Converse(session, {{word, {}}});
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  }
}

// Ctrl-C, as in a shell: the line being typed is dropped, a fresh prompt
// comes, and the session goes on.
TEST_P(PromptTest, CtrlCDropsTheLineAndGivesAFreshPrompt) {
  TemporaryFolder home;
  TerminalSession session(Environment(home));
  Converse(session, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}, {"ohms_i 2 5", {"ohms_i 2 5"}}});
  session.Type("\x03");
  Converse(session, {
                        {"velocity 100 5\r", {"Velocity = 20.000000 m/s"}},
                        {"\x03", {}},  // at an empty line too
                        {kCtrlD, {}},
                    });
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  EXPECT_EQ(session.transcript().find("Current"), std::string::npos) << session.transcript();
  EXPECT_EQ(session.transcript().find("Unknown"), std::string::npos) << session.transcript();
}

// Ctrl-Z gives the terminal back and stops; continued, the prompt takes the
// terminal again and redraws the line, which goes on being edited.
TEST_P(EditingPromptTest, CtrlZStopsAndTheLineComesBackOnContinuing) {
  TemporaryFolder home;
  TerminalSession session(Environment(home));
  Converse(session, {{"ohms", {"ohms"}}});
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitUntilStopped()) << session.transcript();
  session.Continue();
  ASSERT_TRUE(session.Expect("physics> ohms")) << session.transcript();
  ASSERT_TRUE(session.WaitForKeyMode());
  session.Type("_v 2 50\r");
  EXPECT_TRUE(session.Expect("Voltage = 100.000000 V")) << session.transcript();
  Converse(session, {{kCtrlD, {}}});
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
}

// The tool reads and writes UTF-8 whatever the locale: under LANG=C a
// character beyond ASCII is still one character of the command.
TEST_P(PromptTest, ReadsUtf8UnderTheCLocale) {
  TemporaryFolder home;
  std::vector<std::string> environment = Environment(home);
  environment.insert(environment.end(), {"LANG=C", "LC_ALL=C", "LC_CTYPE"});
  TerminalSession session(environment);
  Converse(session, {
                        {"velocité 1 1\r",
                         {"Unknown formula: velocitéType 'help' for available formulas", "Did you mean 'velocity'?"}},
                        {"quit\r", {}},
                    });
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
}

// `kestrum-physics | tee log`: the prompt and its editing are drawn on the
// terminal, the answers go to the pipe and only there.
TEST_P(PromptTest, WithStandardOutputPipedThePromptStaysOnTheTerminal) {
  TemporaryFolder home;
  TerminalSession session(Environment(home), "", true);
  const std::string typed = GetParam().library != nullptr ? "veloc\t100 5\r" : "velocity 100 5\r";
  Converse(session, {{typed, {"100 5"}}});  // libedit redraws the completed word: no one string
  EXPECT_TRUE(session.ExpectPiped("Velocity = 20.000000 m/s\n")) << session.piped();
  Converse(session, {{"quit\r", {}}});
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  EXPECT_EQ(session.piped(), "Velocity = 20.000000 m/s\n");
  EXPECT_EQ(session.transcript().find("Velocity = 20"), std::string::npos) << session.transcript();
}

TEST_P(EditingPromptTest, TabCompletesFormulaWordsAndThePromptsOwnWords) {
  TemporaryFolder home;
  TerminalSession session(Environment(home));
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

TEST_P(EditingPromptTest, HistoryIsKeptAcrossRunsInTheStateFolder) {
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
    std::vector<std::string> environment = Environment(home);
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

// Two sessions at once: each adds its lines to the file as it finds it, so
// neither loses the other's; the file keeps the newest 1000.
TEST_P(EditingPromptTest, TwoSessionsAtOnceKeepBothHistories) {
  TemporaryFolder home;
  ASSERT_EQ(mkdir(home.File("state").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(home.File("state/kestrum-physics").c_str(), 0700), 0);
  const std::string file = home.File("state/kestrum-physics/history");
  std::vector<std::string> environment = Environment(home);
  environment.push_back("XDG_STATE_HOME=" + home.File("state"));
  std::string older;
  for (int i = 0; i < 999; ++i) older += "work " + std::to_string(i) + " 1\n";
  WriteFile(file, older);

  TerminalSession first(environment);
  TerminalSession second(environment);
  Converse(first, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}});
  Converse(second, {{"velocity 100 5\r", {"Velocity = 20.000000 m/s"}}});
  Converse(first, {{"ohms_i 2 1\r", {"Current = 2.000000 A"}}, {kCtrlD, {}}});
  ASSERT_EQ(first.ExitCode(), 0) << first.transcript();
  Converse(second, {{kCtrlD, {}}});
  ASSERT_EQ(second.ExitCode(), 0) << second.transcript();

  const std::vector<std::string> lines = SplitLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "work 2 1");  // the oldest went
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"ohms_v 2 50", "velocity 100 5", "ohms_i 2 1"}));
  EXPECT_EQ(FolderEntries(home.File("state/kestrum-physics")), std::vector<std::string>{"history"});

  // A later session recalls the lines of both.
  TerminalSession third(environment);
  Converse(third, {{std::string(kUpArrow) + kUpArrow + "\r", {"Velocity = 20.000000 m/s"}}, {kCtrlD, {}}});
  EXPECT_EQ(third.ExitCode(), 0) << third.transcript();
}

// The history is kept only where the XDG convention puts it: nothing is made
// above an existing state or home folder, and a relative HOME or
// XDG_STATE_HOME is ignored. Without a place, the history lasts the session.
TEST_P(EditingPromptTest, HistoryMakesNoFolderAboveTheStateOrHomeFolder) {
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
    std::vector<std::string> environment = {"TERM=xterm", "INPUTRC=/dev/null", "EDITRC=/dev/null",
                                            EditorSetting(GetParam())};
    for (std::string setting : c.environment) {
      if (const std::size_t at = setting.find('@'); at != std::string::npos) setting.replace(at, 1, folder.path());
      environment.push_back(setting);
    }
    TerminalSession session(environment, folder.path());
    Converse(session, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}},
                       {std::string(kUpArrow) + "\r", {"Voltage = 100.000000 V"}},
                       {kCtrlD, {}}});
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
    std::vector<std::string> entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder.path()))
      entries.push_back(std::filesystem::relative(entry.path(), folder.path()));
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, c.entries);
  }
}

// Each library keeps its own history file format; the tool keeps one of its
// own, so a line typed through one is recalled through the other.
TEST(Prompt, HistoryIsSharedBetweenLibeditAndGnuReadline) {
  for (const char *library : {kLibedit, kReadline})
    if (!IsInstalled(library)) GTEST_SKIP() << library << " is not installed: the history is not shared with it";
  TemporaryFolder home;
  const Editor libedit{"libedit", kLibedit, kLibedit}, readline{"GNU_readline", kReadline, kReadline};
  const struct {
    const Editor &editor;
    std::string typed;
    std::string shown;
  } sessions[] = {
      {libedit, "ohms_v 2 50\r", "Voltage = 100.000000 V"},
      {readline, std::string(kUpArrow) + "\r", "Voltage = 100.000000 V"},
      {readline, "velocity 100 5\r", "Velocity = 20.000000 m/s"},
      {libedit, std::string(kUpArrow) + kUpArrow + "\r", "Voltage = 100.000000 V"},
  };
  for (const auto &s : sessions) {
    SCOPED_TRACE(s.editor.name + (": " + s.typed));
    TerminalSession session(UserEnvironment(home, s.editor));
    Converse(session, s.editor.library, {{s.typed, {s.shown}}, {kCtrlD, {}}});
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  }
}

INSTANTIATE_TEST_SUITE_P(Editing, PromptTest, testing::ValuesIn(kEditingEditors), EditorName);
INSTANTIATE_TEST_SUITE_P(Plain, PromptTest, testing::ValuesIn(kPlainEditors), EditorName);
INSTANTIATE_TEST_SUITE_P(Editing, EditingPromptTest, testing::ValuesIn(kEditingEditors), EditorName);

}  // namespace
}  // namespace kestrum::test
