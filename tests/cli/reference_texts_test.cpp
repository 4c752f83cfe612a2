// The category listing and the reference file, from the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "expected_reference_texts.h"
#include "tool_run.h"

namespace kestrum::test {
namespace {

void ExpectLines(const std::string &text, const std::vector<std::string> &expected) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

constexpr const char *kSuccessLines = "Help file 'physics_formulas_help.txt' created successfully!\n\n";
constexpr const char *kErrorLine = "Error: Could not create help file\n";

TEST(Listing, BothWaysOfAskingPrintTheWholeListing) {
  for (const std::vector<std::string> &arguments : {std::vector<std::string>{"--list"}, {"help"}}) {
    SCOPED_TRACE(arguments.front());
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    ExpectLines(run.out, kListingLines);
  }
}

TEST(ReferenceFile, IsWrittenIntoTheWorkingFolderOrTheFolderGiven) {
  TemporaryFolder folder;
  ToolRequest here;
  here.arguments = {"--write-reference"};
  here.working_directory = folder.path();
  ToolRequest there;
  there.arguments = {"--write-reference", folder.path()};
  for (const ToolRequest &request : {here, there}) {
    std::remove(folder.File("physics_formulas_help.txt").c_str());
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kSuccessLines);
    EXPECT_EQ(run.err, "");
    ExpectLines(ReadFile(folder.File("physics_formulas_help.txt")), kReferenceFileLines);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"physics_formulas_help.txt"});
  }
}

TEST(ReferenceFile, WritingAgainReplacesTheTextAndKeepsItsPermissions) {
  TemporaryFolder folder;
  const std::string file = folder.File("physics_formulas_help.txt");
  WriteFile(file, std::string(10000, 'x'));  // longer than the reference: a leftover tail would show
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(RunTool({"--write-reference", folder.path()}).exit_code, 0);
  ExpectLines(ReadFile(file), kReferenceFileLines);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A failed write reports the error line alone, fails, and leaves any older
// reference file exactly as it was, with no temporary file beside it.
TEST(ReferenceFile, AFailedWriteLeavesTheOldFileAndSaysSo) {
  TemporaryFolder folder;
  const std::string old_text = "an older reference\n";
  WriteFile(folder.File("physics_formulas_help.txt"), old_text);

  ToolRequest missing_folder;
  missing_folder.arguments = {"--write-reference", folder.File("no-such-folder")};
  ToolRequest fails_midway;  // the file system refuses to let the file grow past 1000 bytes
  fails_midway.arguments = {"--write-reference", folder.path()};
  fails_midway.file_size_limit = 1000;

  for (const ToolRequest &request : {missing_folder, fails_midway}) {
    SCOPED_TRACE(request.arguments.back());
    const ToolRun run = RunTool(request);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.out, kErrorLine);
    EXPECT_EQ(ReadFile(folder.File("physics_formulas_help.txt")), old_text);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"physics_formulas_help.txt"});
  }
}

}  // namespace
}  // namespace kestrum::test
