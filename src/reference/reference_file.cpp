#include "reference/reference_file.h"

#if defined(_WIN32)
#include "reference/replace_file_windows.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string>

namespace kestrum {

namespace {

class TextCollector final : public LineSink {
 public:
  void Line(std::string_view utf8) override {
    text_.append(utf8);
    text_.push_back('\n');
  }
  const std::string &text() const { return text_; }

 private:
  std::string text_;
};

#if !defined(_WIN32)

// The errno of the call that just failed, never 0.
int LastError() { return errno != 0 ? errno : EIO; }

// Follows symbolic links from `path` to the file they lead to, which need not
// exist. Returns 0, or ELOOP for a chain too long to be one a user meant.
int FollowLinks(std::string &path) {
  constexpr int kMostLinks = 40;  // as the kernel allows
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
    if (links == kMostLinks) return ELOOP;
    std::string to(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), to.data(), to.size());
    if (length < 0) return LastError();
    if (static_cast<std::size_t>(length) == to.size()) continue;  // the link changed meanwhile: read it again
    to.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = to.front() == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
}

// Creates a file of its own beside `target`; returns its descriptor or -1.
int CreateTemporary(const std::string &target, std::string &temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".tmp." + std::to_string(getpid()) + "." + std::to_string(attempt);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return LastError();
    if (written == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Writes into the existing `target` itself, as opening it for writing would.
int WriteInPlace(const std::string &target, const struct stat &old, std::string_view text) {
  const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return LastError();
  int error = WriteAll(fd, text);
  if (error == 0 && S_ISREG(old.st_mode) && fsync(fd) != 0) error = LastError();
  if (close(fd) != 0 && error == 0) error = LastError();
  return error;
}

// The new file takes the owner, group and permissions of the one it replaces;
// false when it cannot take the owner or group.
bool TakeOver(int fd, const struct stat &old) {
  struct stat created;
  if (fstat(fd, &created) != 0) return false;
  if ((created.st_uid != old.st_uid || created.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
    return false;
  return fchmod(fd, old.st_mode & 07777) == 0;
}

int WriteReplacing(std::string target, std::string_view text) {
  if (const int error = FollowLinks(target); error != 0) return error;
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return LastError();
  if (exists) {
    if (S_ISDIR(old.st_mode)) return EISDIR;
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return LastError();
    if (!S_ISREG(old.st_mode)) return WriteInPlace(target, old, text);
  }
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) {
    // A file the user may write in a folder the user may not: written as it stands.
    const int error = LastError();
    return exists ? WriteInPlace(target, old, text) : error;
  }
  if (exists && !TakeOver(fd, old)) {
    close(fd);
    unlink(temporary.c_str());
    return WriteInPlace(target, old, text);
  }
  int error = WriteAll(fd, text);
  if (error == 0 && fsync(fd) != 0) error = LastError();
  if (close(fd) != 0 && error == 0) error = LastError();
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = LastError();
  if (error != 0) unlink(temporary.c_str());
  return error;
}

#endif  // Windows: replace_file_windows.cpp

}  // namespace

std::string ReferenceFilePath(std::string_view directory) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(kReferenceFileName);
  return path;
}

int WriteFormulaReference(std::string_view directory, LineSink &status) {
  TextCollector reference;
  PrintReferenceText(reference);
  if (const int error = WriteReplacing(ReferenceFilePath(directory), reference.text()); error != 0) {
    status.Line("Error: Could not create help file");
    return error;
  }
  status.Line("Help file 'physics_formulas_help.txt' created successfully!");
  status.Line("");
  return 0;
}

}  // namespace kestrum
