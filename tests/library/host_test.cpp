// The built shared library as a host uses it: loaded with dlopen (LoadLibrary on
// Windows), CalcPhysics found by name, called, unloaded. Nothing of the library
// is linked in here.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <string>

#include "answer_cases.h"
#include "wide_answer.h"

namespace kestrum::test {
namespace {

class LoadedLibrary : public ::testing::Test {
 protected:
#if defined(_WIN32)
  // LoadLibrary and GetProcAddress, as a Windows host does; the entry's wchar_t
  // is UTF-16 there, the same code units as char16_t.
  void SetUp() override {
    handle_ = LoadLibraryA(KESTRUM_LIBRARY_FILE);
    ASSERT_NE(handle_, nullptr) << "LoadLibrary failed: " << GetLastError();
    calc_ = reinterpret_cast<CalcEntry>(reinterpret_cast<void (*)()>(GetProcAddress(handle_, "CalcPhysics")));
    ASSERT_NE(calc_, nullptr) << "GetProcAddress failed: " << GetLastError();
  }
  void TearDown() override {
    if (handle_ != nullptr) {
      EXPECT_NE(FreeLibrary(handle_), 0) << GetLastError();
    }
  }

  HMODULE handle_ = nullptr;
#else
  void SetUp() override {
    handle_ = dlopen(KESTRUM_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    calc_ = reinterpret_cast<CalcEntry>(dlsym(handle_, "CalcPhysics"));
    ASSERT_NE(calc_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_ != nullptr) {
      EXPECT_EQ(dlclose(handle_), 0) << dlerror();
    }
  }

  void *handle_ = nullptr;
#endif
  CalcEntry calc_ = nullptr;
};

TEST_F(LoadedLibrary, AnswersEveryCategory) {
  ExpectAnswers(calc_, kAnswerCases);
  EXPECT_SAME_UTF16(calc_(nullptr), u"Invalid command format. Use: FormulaName value1 value2 ...");
}

// The answer storage is reused: a short answer after a long one must not keep
// any of the longer text behind its terminator's position.
TEST_F(LoadedLibrary, EachAnswerReplacesThePreviousOneWhole) {
  const char16_t *first = calc_(u"abcdefghijklmnopqrstuvwxyzAB 1");
  EXPECT_SAME_UTF16(first, u"Unknown formula: abcdefghijklmnopqrstuvwxyzABType 'help' for available formulas");
  EXPECT_SAME_UTF16(calc_(u"ohms_v 2 50"), u"Voltage = 100.000000 V");
  EXPECT_SAME_UTF16(calc_(u""), u"Invalid command format. Use: FormulaName value1 value2 ...");
  EXPECT_SAME_UTF16(calc_(u"ohms_v 2"), u"Usage: ohms_v current resistance");
  EXPECT_SAME_UTF16(calc_(u"period_freq 0"), u"Period = inf s");
}

}  // namespace
}  // namespace kestrum::test
