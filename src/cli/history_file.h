// Where the prompt keeps its history between runs.
#pragma once

#include <string>

namespace kestrum::cli {

// $XDG_STATE_HOME/kestrum-physics/history, or ~/.local/state/kestrum-physics/history
// when XDG_STATE_HOME is unset or not an absolute path; the folders are created.
// Empty when there is no home folder to keep it in.
std::string HistoryFilePath();

}  // namespace kestrum::cli
