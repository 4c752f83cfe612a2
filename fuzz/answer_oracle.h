// What an answer of CalcPhysics may look like, judged from its command alone.
#pragma once

#include <string_view>

namespace kestrum::fuzzing {

// Null when `answer` is a text the library may give for `command` (cut at its
// first NUL); otherwise a description of what is wrong with it.
const char *FindFault(std::u16string_view command, const char16_t *answer);

}  // namespace kestrum::fuzzing
