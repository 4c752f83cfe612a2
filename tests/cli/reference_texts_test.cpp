// The category listing and the reference file, from the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "expected_reference_texts.h"
#include "tool_run.h"

namespace kestrum::test {
namespace {

void ExpectLines(const std::string &text, const std::vector<std::string> &expected) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> all_lines = SplitLines(text);
  ExpectNewRowsUnderTheirHeadings(all_lines);
  const std::vector<std::string> lines = WithoutNewRows(all_lines);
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
  const struct {
    ToolRequest request;
    std::string err;
  } cases[] = {
      {missing_folder, "kestrum-physics: cannot write '" + folder.File("no-such-folder") +
                           "/physics_formulas_help.txt': No such file or directory\n"},
      {fails_midway, "kestrum-physics: cannot write '" + folder.File("physics_formulas_help.txt") +
                         "': File too large\n"},
  };
  for (const auto &[request, err] : cases) {
    SCOPED_TRACE(request.arguments.back());
    const ToolRun run = RunTool(request);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.out, kErrorLine);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(ReadFile(folder.File("physics_formulas_help.txt")), old_text);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"physics_formulas_help.txt"});
  }
}

// A symbolic link at the reference file's place is followed: the file it leads
// to is written (made when missing) and the link stays as it was.
TEST(ReferenceFile, ASymbolicLinkIsFollowedAndStays) {
  for (const char *pointed : {"kept/reference.txt", "kept/missing.txt"}) {
    SCOPED_TRACE(pointed);
    TemporaryFolder folder;
    ASSERT_EQ(mkdir(folder.File("kept").c_str(), 0755), 0);
    if (std::string(pointed) == "kept/reference.txt") WriteFile(folder.File(pointed), "an older reference\n");
    ASSERT_EQ(symlink(pointed, folder.File("physics_formulas_help.txt").c_str()), 0);

    const ToolRun run = RunTool({"--write-reference", folder.path()});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, kSuccessLines);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(std::filesystem::read_symlink(folder.File("physics_formulas_help.txt")), pointed);
    ExpectLines(ReadFile(folder.File(pointed)), kReferenceFileLines);
    EXPECT_EQ(FolderEntries(folder.File("kept")), std::vector<std::string>{std::filesystem::path(pointed).filename()});
  }
}

struct stat StatusOf(const std::string &path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// Writing the reference gives a user no more than writing the file would, and
// no less: a file the user could not open for writing stays as it was, whoever
// owns it; a file of someone else's that the user may write keeps its owner;
// and one in a folder the user may not write is still written. As root, the
// tool runs as the unprivileged user 65534 and the files are root's; as anyone
// else, it runs as that user, on files of its own.
TEST(ReferenceFile, ReplacingGivesNoMoreThanWritingTheFileWould) {
  const bool root = geteuid() == 0;
  constexpr const char *kSetpriv = "/usr/bin/setpriv";
  if (root && access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "setpriv is missing: cannot run as an unprivileged user";
  // A folder everyone may enter, holding the tool's copy: the build tree need
  // not be reachable for that user.
  TemporaryFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  const ToolCopy copy = CopyToolInto(folder);

  const std::string old_text = "an older reference\n";
  const struct {
    const char *what;
    mode_t folder_mode;
    mode_t file_mode;
    bool written;
  } cases[] = {
      {"a read-only file", 0777, 0444, false},
      {"a file the user may write", 0777, 0666, true},
      {"a file the user may write, in a folder the user may not", 0555, 0666, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string place = folder.File(std::to_string(&c - cases));
    const std::string file = place + "/physics_formulas_help.txt";
    ASSERT_EQ(mkdir(place.c_str(), 0700), 0);
    WriteFile(file, old_text);
    ASSERT_EQ(chmod(file.c_str(), c.file_mode), 0);
    ASSERT_EQ(chmod(place.c_str(), c.folder_mode), 0);
    const struct stat before = StatusOf(file);

    ToolRequest request;
    request.arguments = {"--write-reference", place};
    request.tool = copy.tool;
    if (root) request.wrapper = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    request.wrapper.insert(request.wrapper.end(), copy.starter.begin(), copy.starter.end());
    const ToolRun run = RunTool(request);
    const struct stat after = StatusOf(file);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(FolderEntries(place), std::vector<std::string>{"physics_formulas_help.txt"});
    if (c.written) {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.out, kSuccessLines);
      EXPECT_EQ(run.err, "");
      ExpectLines(ReadFile(file), kReferenceFileLines);
    } else {
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.out, kErrorLine);
      EXPECT_EQ(run.err, "kestrum-physics: cannot write '" + file + "': Permission denied\n");
      EXPECT_EQ(ReadFile(file), old_text);
    }
    chmod(place.c_str(), 0700);  // for the folder's removal
  }
}

}  // namespace
}  // namespace kestrum::test
