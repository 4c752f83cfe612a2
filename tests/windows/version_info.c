/* Prints the version resource of a file as Windows reads it:
 *
 *   version_info FILE   ->  FileVersion=1.0.0.1 (the fixed part, then each string) */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

/* Looks only in the 040904B0 string block, so a string stored under another language and code page
   prints as missing; that does not change the exit code. */
static void PrintString(void *data, const wchar_t *name) {
  wchar_t query[128];
  swprintf(query, 128, L"\\StringFileInfo\\040904B0\\%ls", name);
  wchar_t *value = NULL;
  UINT length = 0;
  /* On success value points into data itself, so it is not freed here and is valid only while data
     is. */
  if (VerQueryValueW(data, query, (void **)&value, &length) && length > 0) {
    char utf8[256];
    WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8, sizeof utf8, NULL, NULL);
    printf("%ls=%s\n", name, utf8);
  } else {
    printf("%ls missing\n", name);
  }
}

int wmain(int argc, wchar_t **argv) {
  _setmode(_fileno(stdout), _O_BINARY); /* "\n", not CRLF */
  if (argc != 2) return 2;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  /* A size of 0 means no version information could be found; data then stays NULL and the next
     test ends the run with 1. */
  void *data = size ? malloc(size) : NULL;
  if (!data || !GetFileVersionInfoW(argv[1], 0, size, data)) {
    printf("no version resource\n");
    return 1;
  }
  VS_FIXEDFILEINFO *fixed = NULL;
  UINT length = 0;
  if (VerQueryValueW(data, L"\\", (void **)&fixed, &length) && fixed) {
    /* Each 32-bit half packs two 16-bit numbers, high one first: MS 0x00010000 and LS 0x00000001
       print as 1.0.0.1. */
    printf("fixed FileVersion=%lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
           fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
    printf("fixed ProductVersion=%lu.%lu.%lu.%lu\n", fixed->dwProductVersionMS >> 16,
           fixed->dwProductVersionMS & 0xFFFF, fixed->dwProductVersionLS >> 16, fixed->dwProductVersionLS & 0xFFFF);
  }
  PrintString(data, L"FileVersion");
  PrintString(data, L"ProductVersion");
  PrintString(data, L"ProductName");
  PrintString(data, L"OriginalFilename");
  free(data);
  return 0;
}
