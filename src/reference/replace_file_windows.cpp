/*
 * Replaces a file by way of a temporary one in the same folder. The target's path is converted and
 * its attributes checked before anything is created; then the text is written and flushed and the
 * handle closed, and only then does the new file take the target's name. The first error found is
 * the one returned, as an errno value, and on an error after its creation the temporary is
 * deleted.
 */
#include "reference/replace_file_windows.h"

#include <windows.h>

#include <cerrno>
#include <string>

namespace kestrum {

namespace {

// The UTF-16 form of a UTF-8 path, with Windows' own separators (not every
// call takes '/': ReplaceFileW under wine refuses it); empty for an empty or
// malformed path.
std::wstring WidePath(const std::string &utf8) {
  // The conversion call takes its length as an int, hence the upper limit.
  if (utf8.empty() || utf8.size() > 0x7FFFFFFF) return {};
  const int size = static_cast<int>(utf8.size());
  // With no output buffer the call only counts the UTF-16 units; malformed UTF-8 makes it return
  // 0.
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), units);
  for (wchar_t &unit : wide)
    if (unit == L'/') unit = L'\\';
  return wide;
}

// The errno value that tells a user the same as the Windows error `code`.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

// Creates a file of its own beside `target`; INVALID_HANDLE_VALUE when it cannot.
HANDLE CreateTemporary(const std::wstring &target, std::wstring &temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + L".tmp." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt);
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    // Only a name already taken is worth another number; any other failure goes to the caller, who
    // reads GetLastError.
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// 0, or the errno of the write that failed.
int WriteAll(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    // WriteFile takes a 32-bit count, so a text of 0x50000000 bytes goes out as 0x40000000, then
    // 0x10000000.
    const DWORD piece = text.size() < 0x40000000 ? static_cast<DWORD>(text.size()) : 0x40000000;
    DWORD written = 0;
    if (!WriteFile(file, text.data(), piece, &written, nullptr)) return ErrnoOf(GetLastError());
    if (written == 0) return EIO;
    text.remove_prefix(written);
  }
  return 0;
}

}  // namespace

int WriteReplacing(const std::string &target, std::string_view text) {
  const std::wstring path = WidePath(target);
  if (path.empty()) return ENOENT;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return ErrnoOf(GetLastError());
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;

  std::wstring temporary;
  const HANDLE file = CreateTemporary(path, temporary);
  if (file == INVALID_HANDLE_VALUE) return ErrnoOf(GetLastError());
  int error = WriteAll(file, text);
  if (error == 0 && !FlushFileBuffers(file)) error = ErrnoOf(GetLastError());
  // Closed even after a failed write: opened without sharing, the file could not be renamed or
  // deleted while this handle is open.
  if (!CloseHandle(file) && error == 0) error = ErrnoOf(GetLastError());
  if (error == 0) {
    // ReplaceFileW needs an existing target; MoveFileExW, without its replace flag, fails if one
    // has appeared since the check.
    const BOOL replaced = exists ? ReplaceFileW(path.c_str(), temporary.c_str(), nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                 : MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced) error = ErrnoOf(GetLastError());
  }
  if (error != 0) DeleteFileW(temporary.c_str());
  return error;
}

}  // namespace kestrum
