// kestrum-physics driven by its arguments alone: one-shot commands, help and
// the options, with what each prints and how it exits.
#include <gtest/gtest.h>

#include <algorithm>

#include "expected_reference_texts.h"
#include "tool_run.h"

namespace kestrum::test {
namespace {

struct ArgumentCase {
  std::vector<std::string> arguments;
  int exit_code;
  std::string out;
  std::string err;
};

void ExpectRuns(const std::vector<ArgumentCase> &cases) {
  for (const ArgumentCase &c : cases) {
    std::string shown;
    for (const std::string &argument : c.arguments) shown += " [" + argument + "]";
    SCOPED_TRACE("kestrum-physics" + shown);
    ToolRequest request;
    request.arguments = c.arguments;
    ExpectToolRun(request, c.exit_code, c.out, c.err);
  }
}

TEST(OneShot, ResultsOnStdoutOtherTextsOnStderr) {
  ExpectRuns({
      {{"ohms_v", "2", "50"}, 0, "Voltage = 100.000000 V\n", ""},
      {{"velocity", "-2", "4"}, 0, "Velocity = -0.500000 m/s\n", ""},
      {{"acceleration", "10", "5"}, 0, "Acceleration = 2.000000 m/s²\n", ""},
      {{"carnot_eff", "500", "300"}, 0, "Carnot Efficiency = 0.400000 (40.00%)\n", ""},
      {{"velocity 100 5"}, 0, "Velocity = 20.000000 m/s\n", ""},
      {{"velocity", "100"}, 1, "", "Usage: velocity distance time\n"},
      {{""}, 1, "", "Invalid command format. Use: FormulaName value1 value2 ...\n"},
      {{"xyzzy", "1"}, 1, "", "Unknown formula: xyzzyType 'help' for available formulas\n"},
      {{"--", "-2"}, 1, "", "Unknown formula: -2Type 'help' for available formulas\n"},
  });
}

// The tool answers from the command narrowed to Windows-1252 and writes the
// answer back in UTF-8: what the code page holds comes back, the rest as '?'.
TEST(OneShot, EchoedWordsKeepWhatWindows1252Holds) {
  ExpectRuns({
      {{"€uro—ß", "1"}, 1, "", "Unknown formula: €uro—ßType 'help' for available formulas\n"},
      {{"日本", "1"}, 1, "", "Unknown formula: ??Type 'help' for available formulas\n"},
      {{"a😀b\u0081", "1"}, 1, "", "Unknown formula: a?b?Type 'help' for available formulas\n"},
  });
}

TEST(OneShot, HelpWordPrintsTheFormulasReferenceLine) {
  ExpectRuns({
      {{"help", "ohms_v"}, 0,
       "ohms_v current resistance - Ohm's Law Voltage (V = IR)\ncurrent [A], resistance [Ω] → Voltage [V]\n", ""},
      {{"help", "kinetic_energy"}, 0,
       "kinetic_energy mass velocity - Kinetic Energy (KE = ½mv²)\nmass [kg], velocity [m/s] → Kinetic Energy [J]\n",
       ""},
      {{"help", "xyzzy"}, 1, "", "Unknown formula: xyzzyType 'help' for available formulas\n"},
      {{"help", "ohms_v", "ohms_i"}, 1, "", "Usage: help [formula]\n"},
  });
}

TEST(OneShot, AWordCloseToAFormulaGetsAHint) {
  ExpectRuns({
      // case alone
      {{"Velocity", "100", "5"}, 1, "",
       "Unknown formula: VelocityType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      {{"OHMS_V", "2", "50"}, 1, "",
       "Unknown formula: OHMS_VType 'help' for available formulas\nDid you mean 'ohms_v'?\n"},
      // one swap of neighbours, one edit
      {{"veloctiy", "100", "5"}, 1, "",
       "Unknown formula: veloctiyType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      // two edits: a swap and a letter too many
      {{"velcoityy", "1", "2"}, 1, "",
       "Unknown formula: velcoityyType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      // a non-ASCII letter is one edit
      {{"velocïty", "1", "2"}, 1, "",
       "Unknown formula: velocïtyType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      // the word after help
      {{"help", "Ohms_V"}, 1, "",
       "Unknown formula: Ohms_VType 'help' for available formulas\nDid you mean 'ohms_v'?\n"},
      // three edits: no hint
      {{"vlcty", "1", "2"}, 1, "", "Unknown formula: vlctyType 'help' for available formulas\n"},
      // equally close words are all named, in catalogue order
      {{"ohms_x", "1", "2"}, 1, "",
       "Unknown formula: ohms_xType 'help' for available formulas\nDid you mean 'ohms_v', 'ohms_i' or 'ohms_r'?\n"},
      {{"cap_energz", "1", "2"}, 1, "",
       "Unknown formula: cap_energzType 'help' for available formulas\nDid you mean 'cap_energy'?\n"},
      {{"radius", "1"}, 1, "",
       "Unknown formula: radiusType 'help' for available formulas\n"},
      // the library's own word help is a candidate, but not for the word after it
      {{"hlep", "ohms_v"}, 1, "", "Unknown formula: hlepType 'help' for available formulas\nDid you mean 'help'?\n"},
      {{"HELP"}, 1, "", "Unknown formula: HELPType 'help' for available formulas\nDid you mean 'help'?\n"},
      {{"help", "hlep"}, 1, "", "Unknown formula: hlepType 'help' for available formulas\n"},
      // the prompt's own words are no candidates outside it
      {{"lsit"}, 1, "", "Unknown formula: lsitType 'help' for available formulas\n"},
      // and typed whole, they say where to look instead
      {{"list", "energy"}, 1, "",
       "Unknown formula: listType 'help' for available formulas\n"
       "'list' is a word of the prompt; outside it: kestrum-physics --list [TERM]\n"},
      {{"quit"}, 1, "",
       "Unknown formula: quitType 'help' for available formulas\n"
       "'quit' is a word of the prompt; outside it there is nothing to leave\n"},
  });
}

TEST(OneShot, TheHintCountsEditsAtTheEndsAndAcrossLengths) {
  ExpectRuns({
      // a swap of the first two letters, of the last two, of both
      {{"evlocity", "1", "2"}, 1, "",
       "Unknown formula: evlocityType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      {{"VELOCIYT", "1", "2"}, 1, "",
       "Unknown formula: VELOCIYTType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      {{"evlociyt", "1", "2"}, 1, "",
       "Unknown formula: evlociytType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      // two letters more or fewer is two edits, three is too many
      {{"velocityxy", "1", "2"}, 1, "",
       "Unknown formula: velocityxyType 'help' for available formulas\nDid you mean 'velocity'?\n"},
      {{"wo", "1", "2"}, 1, "", "Unknown formula: woType 'help' for available formulas\nDid you mean 'work'?\n"},
      {{"velocityxyz", "1", "2"}, 1, "", "Unknown formula: velocityxyzType 'help' for available formulas\n"},
      // letters swapped across a dropped one are not one swap: work -> rwk is three edits
      {{"rwk", "1", "2"}, 1, "", "Unknown formula: rwkType 'help' for available formulas\n"},
      // a later word one edit away beats earlier ones two away; at two apiece all are named
      {{"ohms_rr", "1", "2"}, 1, "",
       "Unknown formula: ohms_rrType 'help' for available formulas\nDid you mean 'ohms_r'?\n"},
      {{"ohms", "1", "2"}, 1, "",
       "Unknown formula: ohmsType 'help' for available formulas\nDid you mean 'ohms_v', 'ohms_i' or 'ohms_r'?\n"},
      {{"help", "OHMS"}, 1, "",
       "Unknown formula: OHMSType 'help' for available formulas\nDid you mean 'ohms_v', 'ohms_i' or 'ohms_r'?\n"},
  });
}

// The version line and, from the licence file itself, its copyright and licence lines.
std::string ExpectedVersionText() {
  const std::vector<std::string> licence = SplitLines(ReadFile(KESTRUM_LICENSE_FILE));
  const auto copyright = std::find_if(licence.begin(), licence.end(),
                                      [](const std::string &line) { return line.starts_with("Copyright (c) "); });
  EXPECT_NE(copyright, licence.end());
  return "kestrum-physics (Kestrum Calculator Physics) " KESTRUM_PROJECT_VERSION "\n" +
         (copyright == licence.end() ? "" : *copyright) + "\nLicense: " + licence.front() +
         ".\nThis is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

TEST(Options, VersionHelpAndMistakes) {
  const std::string version = ExpectedVersionText();
  EXPECT_EQ(SplitLines(version)[1], "Copyright (c) 2026 the Kestrum Calculator Physics developers");
  EXPECT_EQ(SplitLines(version)[2], "License: MIT License.");
  ExpectRuns({
      {{"--version"}, 0, version, ""},
      {{"--bogus"}, 2, "", "kestrum-physics: unknown option '--bogus' (see kestrum-physics --help)\n"},
      {{"-x", "ohms_v"}, 2, "", "kestrum-physics: unknown option '-x' (see kestrum-physics --help)\n"},
      {{"-f"}, 2, "", "kestrum-physics: option -f needs a file name (see kestrum-physics --help)\n"},
      {{"--version", "now"}, 2, "", "kestrum-physics: unexpected argument 'now' (see kestrum-physics --help)\n"},
      // -u goes with every other option, before or after it
      {{"-u", "--version"}, 0, version, ""},
      {{"--version", "--line-buffered"}, 0, version, ""},
      {{"-u", "ohms_v", "2", "50"}, 0, "Voltage = 100.000000 V\n", ""},
      {{"--list", "-u", "ohm's law v"}, 2, "",
       "kestrum-physics: unexpected argument 'ohm's law v' (see kestrum-physics --help)\n"},
      {{"-u", "--list", "ohm's law v"}, 0, "ELECTRICITY:\n  ohms_v current resistance                - Ohm's Law Voltage\n\n", ""},
      {{"ohms_v", "-u", "50"}, 0, "Voltage = 0.000000 V\n", ""},  // a value, after the command
      {{"-f", "/nonexistent/commands.txt"}, 2, "",
       "kestrum-physics: cannot open '/nonexistent/commands.txt': No such file or directory\n"},
  });
}

// The GNU forms: values joined or apart, clusters, abbreviations, and what a
// mistake among them says.
TEST(Options, GnuFormsAndTheirMistakes) {
  const std::string version = ExpectedVersionText();
  const std::string ohms_v_line = "ELECTRICITY:\n  ohms_v current resistance                - Ohm's Law Voltage\n\n";
  const std::string see_help = " (see kestrum-physics --help)\n";
  ExpectRuns({
      {{"--vers"}, 0, version, ""},
      {{"--list=ohm's law v"}, 0, ohms_v_line, ""},
      {{"--lis", "ohm's law v", "-u"}, 0, ohms_v_line, ""},
      {{"--list", "--", "-x"}, 1, "", "No formula line contains '-x'\n"},
      {{"--list=-x"}, 1, "", "No formula line contains '-x'\n"},
      {{"-uh"}, 0, std::string(RunTool({"--help"}).out), ""},
      {{"--line", "--vers"}, 0, version, ""},
      {{"-u", "--", "-2"}, 1, "", "Unknown formula: -2Type 'help' for available formulas\n"},
      {{"-j", "4", "ohms_v", "2", "50"}, 0, "Voltage = 100.000000 V\n", ""},
      {{"--jobs=0", "-j256", "ohms_v", "2", "50"}, 0, "Voltage = 100.000000 V\n", ""},
      {{"--l"}, 2, "", "kestrum-physics: option '--l' is ambiguous: --line-buffered, --list" + see_help},
      {{"--line=1"}, 2, "", "kestrum-physics: option '--line-buffered' takes no value" + see_help},
      {{"--version=2"}, 2, "", "kestrum-physics: option '--version' takes no value" + see_help},
      {{"--bogus=1"}, 2, "", "kestrum-physics: unknown option '--bogus'" + see_help},
      {{"-uz"}, 2, "", "kestrum-physics: unknown option '-z'" + see_help},
      {{"-zu"}, 2, "", "kestrum-physics: unknown option '-z'" + see_help},
      {{"--file"}, 2, "", "kestrum-physics: option --file needs a file name" + see_help},
      {{"-j"}, 2, "", "kestrum-physics: option -j needs a number of jobs" + see_help},
      {{"-j", "x"}, 2, "", "kestrum-physics: invalid number of jobs 'x' (0 to 256; 0 for the default)" + see_help},
      {{"--jobs=257"}, 2, "", "kestrum-physics: invalid number of jobs '257' (0 to 256; 0 for the default)" + see_help},
      {{"-j", "-1"}, 2, "", "kestrum-physics: invalid number of jobs '-1' (0 to 256; 0 for the default)" + see_help},
      {{"-f", "x", "--list"}, 2, "", "kestrum-physics: options -f and --list do not go together" + see_help},
      {{"-f", "x", "ohms_v"}, 2, "", "kestrum-physics: unexpected argument 'ohms_v'" + see_help},
  });
}

// -f FILE, -fFILE, --file=FILE, clustered, repeated: the files answered in order.
TEST(Options, BatchFilesInEveryFormAndInOrder) {
  TemporaryFolder folder;
  WriteFile(folder.File("a"), "ohms_v 2 50\n");
  WriteFile(folder.File("b"), "velocity 100 5");  // no final line end
  const std::string a = folder.File("a"), b = folder.File("b");
  const std::string both = "Voltage = 100.000000 V\nVelocity = 20.000000 m/s\n";
  ExpectRuns({
      {{"-f", a}, 0, "Voltage = 100.000000 V\n", ""},
      {{"-f" + a, "--file", b}, 0, both, ""},
      {{"-uf", a, "--file=" + b}, 0, both, ""},
      {{"--fi=" + b, "-f", a}, 0, "Velocity = 20.000000 m/s\nVoltage = 100.000000 V\n", ""},
      // a file that cannot be opened is said, the others still answered
      {{"-f", a, "-f", folder.File("none"), "-f", b}, 2, both,
       "kestrum-physics: cannot open '" + folder.File("none") + "': No such file or directory\n"},
  });
}

TEST(Options, HelpNamesEveryModeAndOption) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  for (const char *part : {"kestrum-physics WORD VALUE...", "help [WORD]", "-f FILE", "--list [TERM]",
                           "--write-reference [DIR]", "--version", "--help", "-h", "-u, --line-buffered", "list [TERM]",
                           "quit", "Exit status", "-j, --jobs=N", "--json", "--value", "ans", "(or Ctrl-D)"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  // an 80-column terminal shows every line unwrapped
  for (const std::string &line : SplitLines(run.out)) EXPECT_LE(line.size(), 79u) << line;
}

// As ExpectRuns, for listings: the rows added since the expected texts were
// written, which those texts leave out, are left out of what is compared.
void ExpectListingRuns(const std::vector<ArgumentCase> &cases) {
  for (const ArgumentCase &c : cases) {
    SCOPED_TRACE("kestrum-physics --list " + c.arguments.back());
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    const std::vector<std::string> lines = SplitLines(run.out);
    ExpectNewRowsUnderTheirHeadings(lines);
    std::string out = run.out;
    if (WithoutNewRows(lines).size() != lines.size()) {
      out.clear();
      for (const std::string &line : WithoutNewRows(lines)) out += line + "\n";
    }
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Options, ListTermNarrowsTheListingIgnoringCase) {
  ExpectListingRuns({
      {{"--list", "OHM'S"}, 0,
       "ELECTRICITY:\n"
       "  ohms_v current resistance                - Ohm's Law Voltage\n"
       "  ohms_i voltage resistance                - Ohm's Law Current\n"
       "  ohms_r voltage current                   - Ohm's Law Resistance\n"
       "\n",
       ""},
      {{"--list", "²"}, 0,
       "MECHANICS:\n"
       "  kinetic_energy mass velocity             - Kinetic Energy (KE = ½mv²)\n"
       "\n"
       "MODERN PHYSICS:\n"
       "  mass_energy mass                         - Einstein E=mc²\n"
       "\n",
       ""},
      {{"--list", "zzz"}, 1, "", "No formula line contains 'zzz'\n"},
  });
}

// The listing's block of one category: its heading, its lines and the blank line after them.
std::string CategoryBlock(const std::string &heading) {
  auto line = std::find(kListingLines.begin(), kListingLines.end(), heading);
  std::string block;
  for (; line != kListingLines.end() && !line->empty(); ++line) block += *line + "\n";
  return block + "\n";
}

TEST(Options, ListTermNamingACategoryShowsItWhole) {
  ExpectListingRuns({
      // the whole name or a word of it, without case; the formula lines hold neither
      {{"--list", "astronomy"}, 0, CategoryBlock("ASTRONOMY:"), ""},
      {{"--list", "Optics"}, 0, CategoryBlock("WAVES & OPTICS:"), ""},
      {{"--list", "waves & optics"}, 0, CategoryBlock("WAVES & OPTICS:"), ""},
      {{"--list", "ELECTRICITY"}, 0, CategoryBlock("ELECTRICITY:"), ""},
      // a whole name is that one category; a word shared by names is each of them
      {{"--list", "mechanics"}, 0, CategoryBlock("MECHANICS:"), ""},
      {{"--list", "fluid"}, 0, CategoryBlock("FLUID MECHANICS:"), ""},
      // the heading's ampersand names nothing, and a part of a word is no name
      {{"--list", "&"}, 1, "", "No formula line contains '&'\n"},
      {{"--list", "astro"}, 1, "", "No formula line contains 'astro'\n"},
  });
}

}  // namespace
}  // namespace kestrum::test
