// What the tool does differently on Windows. Its arguments arrive as UTF-16 and
// are handed on as UTF-8; its standard streams are binary, so that "\n" stays
// "\n" and a Ctrl-Z byte is data, not the end of input; paths are opened by
// their UTF-16 form. At a console, text is written as UTF-16 through the
// console's own call, which shows every character (², ½) whatever the console's
// code page, and lines typed are read in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrum::cli {

// The command line as UTF-8 strings, argv-style.
class Utf8Arguments {
 public:
  Utf8Arguments();
  int count() const { return static_cast<int>(pointers_.size()) - 1; }
  char **values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

// Binary standard streams, UTF-8 console input while the tool runs.
void PrepareStandardStreams();

// Whether `fd` is a console (not a file, pipe or the NUL device).
bool IsConsole(int fd);

// Writes UTF-8 `data` to `fd` if it is a console, as UTF-16; a sequence cut at
// the end is kept for the next call. False when `fd` is not a console. `error`
// becomes an errno value when the write fails.
bool WriteToConsole(int fd, const char *data, std::size_t size, int &error);

// Opens the file at the UTF-8 `path` for reading, as open() would; -1 and errno
// when it cannot.
int OpenForReading(const std::string &path);

}  // namespace kestrum::cli
