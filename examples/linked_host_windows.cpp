// A Windows host in C++ that links the DLL at build time, through its import
// library: it calls CalcPhysics with the command given on its command line
// and prints the answer.
//
//   linked_host_cpp ohms_v 2 50     ->  Voltage = 100.000000 V
//
// Built in the unzipped folder, beside the DLL:
//   x86_64-w64-mingw32-g++ -I. -static linked_host.cpp KestrumCalculatorPhysics.lib -o linked_host_cpp.exe
// The header's wchar_t is UTF-16 on Windows: std::wstring holds the command.
#include <windows.h>

#include <cstdio>
#include <string>

#include <KestrumCalculatorPhysics.h>

int main() {
  SetConsoleOutputCP(CP_UTF8);  // a console shows the UTF-8 answer as such
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) {
    std::fputs("usage: linked_host_cpp WORD [VALUE...]\n", stderr);
    return 2;
  }
  std::wstring command;
  for (int i = 1; i < argc; ++i) command += (i > 1 ? L" " : L"") + std::wstring(argv[i]);
  LocalFree(argv);

  // The answer lives in the DLL until this thread's next call: copied at once.
  const std::wstring answer = CalcPhysics(command.c_str());
  const int size = WideCharToMultiByte(CP_UTF8, 0, answer.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, answer.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  std::printf("%s\n", utf8.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
