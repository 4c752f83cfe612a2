// The prompt's own words besides the library's "help".
#pragma once

#include <string_view>

namespace kestrum::cli {

inline constexpr std::string_view kPromptWords[] = {"list", "quit", "exit", "units"};

}  // namespace kestrum::cli
