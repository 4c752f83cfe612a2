/*
 * Carries the tool's UTF-8 to and from the wide-character Windows calls for arguments, file paths
 * and console output. Two things outlive a call: the bytes of a cut character, held per standard
 * stream until the next write to it, and the console's input code page, put back at exit.
 */
#include "cli/windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>

namespace kestrum::cli {

namespace {

std::string Utf8(const wchar_t *text) {
  // With length -1 the count includes the terminator, so 1 means an empty text and 0 a failed
  // call.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.pop_back();  // the terminator
  return utf8;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

UINT console_input_code_page = 0;

void RestoreConsoleInput() { SetConsoleCP(console_input_code_page); }

// The length of the UTF-8 sequence that `lead` starts; 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// Bytes of a sequence cut at the end of the last write, per standard stream.
struct Pending {
  char bytes[4];
  std::size_t size = 0;
};
Pending pending[3];

}  // namespace

Utf8Arguments::Utf8Arguments() {
  int count = 0;
  wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments != nullptr) {
    for (int i = 0; i < count; ++i) texts_.push_back(Utf8(arguments[i]));
    LocalFree(arguments);
  }
  // Taken only once texts_ is complete: growing the vector moves its strings, and a short one can
  // hold its characters inside itself, so earlier pointers would dangle.
  for (std::string &text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

void PrepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
  if (IsConsole(0)) {
    console_input_code_page = GetConsoleCP();
    // The exit handler is registered only when the code page was really changed.
    if (console_input_code_page != CP_UTF8 && SetConsoleCP(CP_UTF8)) std::atexit(RestoreConsoleInput);
  }
}

bool IsConsole(int fd) {
  DWORD mode = 0;
  const HANDLE handle = HandleOf(fd);
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool WriteToConsole(int fd, const char *data, std::size_t size, int &error) {
  if (fd < 0 || fd > 2 || !IsConsole(fd)) return false;
  Pending &cut = pending[fd];
  std::string text(cut.bytes, cut.size);
  text.append(data, size);
  cut.size = 0;
  // Keep back a sequence that the next write completes.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    // Looks back three bytes at most, the longest an unfinished sequence can be. For a text ending
    // in E2 82, 82 is passed over as a continuation byte, then E2 needs three bytes and has two,
    // so both are held back.
    const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    if (SequenceLength(byte) > back) {
      cut.size = back;
      text.copy(cut.bytes, back, text.size() - back);
      text.resize(text.size() - back);
    }
    break;
  }
  if (text.empty()) return true;
  const int bytes = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), units);
  const wchar_t *rest = wide.data();
  for (DWORD left = static_cast<DWORD>(wide.size()); left > 0;) {
    DWORD written = 0;
    // The console may take fewer units than offered, so the loop goes on from `rest`; no progress
    // counts as failure, or it would never end.
    if (!WriteConsoleW(HandleOf(fd), rest, left, &written, nullptr) || written == 0) {
      error = EIO;
      break;
    }
    rest += written;
    left -= written;
  }
  // True even after a failed write, which only `error` tells; false means the caller has to write
  // by other means.
  return true;
}

int OpenForReading(const std::string &path) {
  // Invalid UTF-8 is refused, not replaced, since a replaced character could name another file.
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
  if (units <= 0) {
    errno = ENOENT;
    return -1;
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, wide.data(), units);
  return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace kestrum::cli
