#include "reference/reference_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string PathIn(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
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

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The new file keeps the permissions of the one it replaces.
bool KeepPermissionsOf(const std::string &target, int fd) {
  struct stat old;
  if (stat(target.c_str(), &old) != 0) return true;
  return fchmod(fd, old.st_mode & 07777) == 0;
}

bool WriteReplacing(const std::string &target, std::string_view text) {
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  bool written = KeepPermissionsOf(target, fd) && WriteAll(fd, text) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  written = written && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) unlink(temporary.c_str());
  return written;
}

}  // namespace

bool WriteFormulaReference(std::string_view directory, LineSink &status) {
  TextCollector reference;
  PrintReferenceText(reference);
  if (!WriteReplacing(PathIn(directory, kReferenceFileName), reference.text())) {
    status.Line("Error: Could not create help file");
    return false;
  }
  status.Line("Help file 'physics_formulas_help.txt' created successfully!");
  status.Line("");
  return true;
}

}  // namespace kestrum
