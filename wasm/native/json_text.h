// A UTF-16 text as a JSON string on standard output, every unit outside
// printable ASCII escaped, so that lone surrogates and NULs survive the trip
// to JavaScript.
#pragma once

#include <cstdio>
#include <string_view>

namespace kestrum::wasm_native {

inline void WriteJsonString(std::u16string_view text) {
  std::putchar('"');
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\')
      std::putchar(static_cast<char>(unit));
    else
      std::printf("\\u%04X", static_cast<unsigned>(unit));
  }
  std::putchar('"');
}

}  // namespace kestrum::wasm_native
