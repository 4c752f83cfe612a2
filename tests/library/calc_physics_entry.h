// CalcPhysics as the tests call it, with char16_t text on every platform. On
// Windows the entry takes and returns wchar_t, which is UTF-16 there too; inside
// kestrum::test this wrapper is found before the global entry and changes only
// the pointer types.
#pragma once

#include "interface/KestrumCalculatorPhysics.h"

namespace kestrum::test {

#if defined(_WIN32)
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline const char16_t *CalcPhysics(const char16_t *command) {
  return reinterpret_cast<const char16_t *>(::CalcPhysics(reinterpret_cast<const wchar_t *>(command)));
}
#else
using ::CalcPhysics;
#endif

}  // namespace kestrum::test
