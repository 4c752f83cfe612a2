#include "cli/history_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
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

std::string HistoryFilePath() {
  std::string path;
  if (const char *state = AbsolutePath("XDG_STATE_HOME")) {
    path = state;
    if (!IsFolder(path) || !MakeFolders(path, {"kestrum-physics"})) return {};
  } else if (const char *home = AbsolutePath("HOME")) {
    path = home;
    if (!IsFolder(path) || !MakeFolders(path, {".local", "state", "kestrum-physics"})) return {};
  } else {
    return {};
  }
  return path + "/history";
}

std::vector<std::string> LoadHistory(const std::string &path) {
  std::vector<std::string> lines;
  AppendLines(ReadAll(path), lines);
  KeepNewest(lines);
  return lines;
}

bool AppendHistory(const std::string &path, const std::vector<std::string> &lines) {
  if (lines.empty()) return true;
  const std::string folder = path.substr(0, path.rfind('/'));
  const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return false;
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  std::vector<std::string> kept = LoadHistory(path);
  kept.insert(kept.end(), lines.begin(), lines.end());
  KeepNewest(kept);
  std::string text;
  for (const std::string &line : kept) text.append(line).push_back('\n');

  const std::string temporary = path + ".tmp." + std::to_string(getpid());
  bool written = false;
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    written = WriteAll(fd, text) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) unlink(temporary.c_str());
  }
  close(lock);  // and with it the lock
  return written;
}

}  // namespace kestrum::cli
