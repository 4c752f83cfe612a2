#include "cli/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace kestrum::cli {

namespace {

// An absolute path, as the XDG convention wants its variables; a relative one
// is ignored.
const char *AbsolutePath(const char *variable) {
  const char *value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

bool IsFolder(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder `path` is in.
std::string ParentOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links at `path` leads to, whether it exists or
// not; `path` itself when it is no link. A chain too long to be one (a loop)
// is left where it stands, for the write to fail there.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) == target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : ParentOf(path) + "/" + target;
  }
  return path;
}

// Makes `below` folder by folder inside the existing `base`; false when one
// cannot be made.
bool MakeFolders(std::string &path, std::initializer_list<std::string_view> below) {
  for (const std::string_view folder : below) {
    path.append("/").append(folder);
    if (mkdir(path.c_str(), 0700) != 0 && (errno != EEXIST || !IsFolder(path))) return false;
  }
  return true;
}

// The whole of the file at `path`; empty when it is missing.
std::string ReadAll(const std::string &path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char block[16 * 1024];
  for (ssize_t count; (count = read(fd, block, sizeof block)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    text.append(block, static_cast<std::size_t>(count));
  }
  close(fd);
  return text;
}

// The lines of `text` without their line ends; an empty line is no command.
void AppendLines(std::string_view text, std::vector<std::string> &lines) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end > 0) lines.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

void KeepNewest(std::vector<std::string> &lines) {
  if (lines.size() > kHistoryLines) lines.erase(lines.begin(), lines.end() - kHistoryLines);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

HistoryPlace FindHistoryFile() {
  const auto no_history = [](std::string why) { return HistoryPlace{{}, "kestrum-physics: no history is kept: " + why}; };
  const auto cannot_make = [&no_history](const std::string &folder) {
    return no_history("cannot make '" + folder + "': " + std::strerror(errno));
  };
  std::string path;
  const char *home = AbsolutePath("HOME");
  if (const char *state = AbsolutePath("XDG_STATE_HOME")) {
    path = WithoutTrailingSlashes(state);
    if (!IsFolder(path)) {
      // The state folder is made as the convention has it, but never the home
      // folder or one above it, which are no program's to make.
      const std::string home_folder = home != nullptr ? WithoutTrailingSlashes(home) : "";
      const bool holds_home = !home_folder.empty() && (home_folder == path || home_folder.starts_with(path + "/"));
      if (holds_home || !IsFolder(ParentOf(path))) return no_history("the state folder '" + path + "' does not exist");
      if (mkdir(path.c_str(), 0700) != 0 && !IsFolder(path)) return cannot_make(path);
    }
    if (!MakeFolders(path, {"kestrum-physics"})) return cannot_make(path);
  } else if (home != nullptr) {
    path = home;
    if (!IsFolder(path)) return no_history("the home folder '" + path + "' does not exist");
    if (!MakeFolders(path, {".local", "state", "kestrum-physics"})) return cannot_make(path);
  } else {
    return no_history("neither XDG_STATE_HOME nor HOME names a folder");
  }
  path = FollowLinks(path + "/history");
  if (IsFolder(path)) return no_history("'" + path + "' is a folder");
  // The file is replaced through a temporary file beside it.
  if (access(ParentOf(path).c_str(), W_OK) != 0)
    return no_history("cannot write in '" + ParentOf(path) + "': " + std::strerror(errno));
  return {path, {}};
}

std::vector<std::string> LoadHistory(const std::string &path) {
  std::vector<std::string> lines;
  AppendLines(ReadAll(path), lines);
  KeepNewest(lines);
  return lines;
}

int AppendHistory(const std::string &path, const std::vector<std::string> &lines) {
  if (lines.empty()) return 0;
  const std::string folder = ParentOf(path);
  const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return errno;
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  std::vector<std::string> kept = LoadHistory(path);
  kept.insert(kept.end(), lines.begin(), lines.end());
  KeepNewest(kept);
  std::string text;
  for (const std::string &line : kept) text.append(line).push_back('\n');

  const std::string temporary = path + ".tmp." + std::to_string(getpid());
  int error = 0;
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = errno;
  } else {
    if (!WriteAll(fd, text) || fsync(fd) != 0) error = errno != 0 ? errno : EIO;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
  }
  close(lock);  // and with it the lock
  return error;
}

}  // namespace kestrum::cli
