// The interactive prompt in a real pseudo-terminal, through each line editor
// the same binary can load: libedit, GNU readline, and none.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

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
};
// A library named that cannot be used: the next choice is tried.
constexpr Editor kFallingBackEditors[] = {
    {"a_library_that_is_missing", "libkestrum-no-such-editor.so.1", kLibedit},
    {"a_library_without_readline", "libm.so.6", kLibedit},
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
                        {"help ohms_v\r", {"ohms_v current resistance - Ohm's Law Voltage (V = IR)",
                                            "current [A], resistance [Ω] → Voltage [V]"}},
                        {"units on\r", {"Units on: values may carry units, and 'in UNIT' converts a result"}},
                        {"ohms_v 2mA 50kohm in mV\r", {"Voltage = 100000.000000 mV"}},
                        {"units off\r", {"Units off: values are numbers in SI units"}},
                        {"ohms_v 2mA 50\r", {"Voltage = 100.000000 V"}},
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
      // the state folder is made where its parent is, but never the home folder or one above it
      {"a missing state folder", {"HOME=@/home", "XDG_STATE_HOME=@/state/"},
       {"state", "state/kestrum-physics", "state/kestrum-physics/history"}},
      {"a missing state folder in a missing folder", {"HOME=@", "XDG_STATE_HOME=@/a/state"}, {}},
      {"a missing home as the state folder", {"HOME=@/home", "XDG_STATE_HOME=@/home/"}, {}},
      {"a state folder above a missing home", {"HOME=@/a/home", "XDG_STATE_HOME=@/a"}, {}},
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
    for (const std::string &entry : entries)
      if (std::filesystem::is_directory(folder.File(entry))) {
        struct stat status;
        ASSERT_EQ(stat(folder.File(entry).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u) << entry;
      }
  }
}

// A history file that is a symbolic link stays one: what is kept goes to the
// file it leads to, which is made if it is not there yet.
TEST_P(EditingPromptTest, HistoryFollowsASymbolicLink) {
  for (const bool target_exists : {true, false}) {
    SCOPED_TRACE(target_exists ? "a link to a file" : "a link to no file yet");
    TemporaryFolder home;
    for (const char *folder : {"state", "state/kestrum-physics", "kept"}) ASSERT_EQ(mkdir(home.File(folder).c_str(), 0700), 0);
    if (target_exists) WriteFile(home.File("kept/history"), "velocity 100 5\n");
    const std::string link = home.File("state/kestrum-physics/history");
    ASSERT_EQ(symlink("../../kept/history", link.c_str()), 0);
    std::vector<std::string> environment = Environment(home);
    environment.push_back("XDG_STATE_HOME=" + home.File("state"));
    TerminalSession session(environment);
    std::vector<Exchange> exchanges = {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}, {kCtrlD, {}}};
    if (target_exists) exchanges.insert(exchanges.begin(), {std::string(kUpArrow) + "\r", {"Velocity = 20.000000 m/s"}});
    Converse(session, exchanges);
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
    struct stat status;
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    const std::vector<std::string> kept = SplitLines(ReadFile(home.File("kept/history")));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), target_exists ? "velocity 100 5" : "ohms_v 2 50");
    EXPECT_EQ(kept.back(), "ohms_v 2 50");
    EXPECT_EQ(FolderEntries(home.File("state/kestrum-physics")), std::vector<std::string>{"history"});
  }
}

std::size_t CountOf(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Where the history cannot be kept, one line says so, once; the session
// still recalls its own lines.
TEST_P(EditingPromptTest, AHistoryThatCannotBeKeptIsSaidOnce) {
  const bool root = geteuid() == 0;
  constexpr const char *kSetpriv = "/usr/bin/setpriv";
  struct Case {
    const char *what;
    bool unwritable;  // else the history's path is a folder
  };
  for (const Case &c : {Case{"the history's path is a folder", false}, Case{"a folder the user may not write", true}}) {
    SCOPED_TRACE(c.what);
    if (c.unwritable && root && access(kSetpriv, X_OK) != 0) {
      std::cout << "setpriv is missing: the unwritable folder is not tried as root\n";
      continue;
    }
    // Everyone may enter the folder and run the tool's copy in it; as root
    // the tool runs as the unprivileged user 65534, who may not write there.
    TemporaryFolder home;
    ASSERT_EQ(chmod(home.path().c_str(), 0755), 0);
    for (const char *folder : {"state", "state/kestrum-physics"}) ASSERT_EQ(mkdir(home.File(folder).c_str(), 0755), 0);
    const std::string folder = home.File("state/kestrum-physics");
    std::string said;
    std::vector<std::string> wrapper;
    std::string tool;
    if (c.unwritable) {
      const ToolCopy copy = CopyToolInto(home);
      tool = copy.tool;
      if (root)
        wrapper = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
      else
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
      wrapper.insert(wrapper.end(), copy.starter.begin(), copy.starter.end());
      said = "kestrum-physics: no history is kept: cannot write in '" + folder + "': Permission denied";
    } else {
      ASSERT_EQ(mkdir(home.File("state/kestrum-physics/history").c_str(), 0700), 0);
      said = "kestrum-physics: no history is kept: '" + folder + "/history' is a folder";
    }
    std::vector<std::string> environment = Environment(home);
    environment.push_back("XDG_STATE_HOME=" + home.File("state"));
    TerminalSession session(environment, "", false, wrapper, tool);
    Converse(session, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}},
                       {"velocity 100 5\r", {"Velocity = 20.000000 m/s"}},
                       {std::string(kUpArrow) + kUpArrow + "\r", {"Voltage = 100.000000 V"}},
                       {kCtrlD, {}}});
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
    EXPECT_EQ(CountOf(session.transcript(), said), 1u) << session.transcript();
    EXPECT_EQ(CountOf(session.transcript(), "kestrum-physics:"), 1u) << session.transcript();
    chmod(folder.c_str(), 0755);  // for the folder's removal
  }
}

// The library a name opens as, by its path; empty when it is not installed.
std::string LibraryPath(const char *library) {
  void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {};
  link_map *map = nullptr;
  std::string path;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) path = map->l_name;
  dlclose(handle);
  return path;
}

// A line editor named that cannot be used is said in one line, and the next
// choice is tried; a prompt left with none says how to get one. The libraries
// are hidden from the tool by mounting an empty file over them, in a mount
// namespace of its own.
TEST(Prompt, ALineEditorThatCannotBeHadIsSaid) {
  if (!IsInstalled(kLibedit)) GTEST_SKIP() << kLibedit << " is not installed: no library to fall back to";
  const std::string next = "; trying libedit.so.2, then libreadline.so.8";
  const std::string none = "kestrum-physics: no line editor (libedit or GNU readline) could be loaded: lines are "
                           "read without editing or history (apt install libedit2)";
  const struct {
    const char *setting;
    std::string said;
  } cases[] = {
      {"libkestrum-no-such-editor.so.1",
       "kestrum-physics: cannot use the line editor 'libkestrum-no-such-editor.so.1' "
       "(libkestrum-no-such-editor.so.1: cannot open shared object file: No such file or directory)" + next},
      {"libm.so.6", "kestrum-physics: cannot use the line editor 'libm.so.6' (it has no readline function)" + next},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.setting);
    TemporaryFolder home;
    TerminalSession session(UserEnvironment(home, {"", c.setting, kLibedit}));
    Converse(session, kLibedit, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}, {kCtrlD, {}}});
    EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
    EXPECT_EQ(CountOf(session.transcript(), c.said), 1u) << session.transcript();
    EXPECT_EQ(CountOf(session.transcript(), "kestrum-physics:"), 1u) << session.transcript();
  }
  {
    SCOPED_TRACE("none, as asked: nothing said");
    TemporaryFolder home;
    TerminalSession session(UserEnvironment(home, {"", "none", nullptr}));
    Converse(session, nullptr, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}, {kCtrlD, {}}});
    EXPECT_EQ(session.transcript().find("kestrum-physics:"), std::string::npos) << session.transcript();
  }

  std::string hide;
  for (const char *library : {kLibedit, kReadline})
    if (const std::string path = LibraryPath(library); !path.empty()) hide += "mount --bind /dev/null '" + path + "' && ";
  if (std::system("unshare --mount true 2>/dev/null") != 0) {
    std::cout << "unshare --mount is not permitted here: a prompt without any line editor is not tried\n";
    return;
  }
  SCOPED_TRACE("neither library to be had");
  TemporaryFolder home;
  TerminalSession session(UserEnvironment(home, {"", nullptr, nullptr}), "", false,
                          {"/usr/bin/unshare", "--mount", "--", "/bin/sh", "-c", hide + "exec \"$0\""});
  Converse(session, nullptr, {{"ohms_v 2 50\r", {"Voltage = 100.000000 V"}}, {kCtrlD, {}}});
  EXPECT_EQ(session.ExitCode(), 0) << session.transcript();
  EXPECT_EQ(CountOf(session.transcript(), none), 1u) << session.transcript();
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
INSTANTIATE_TEST_SUITE_P(FallingBack, PromptTest, testing::ValuesIn(kFallingBackEditors), EditorName);
INSTANTIATE_TEST_SUITE_P(Editing, EditingPromptTest, testing::ValuesIn(kEditingEditors), EditorName);

}  // namespace
}  // namespace kestrum::test
