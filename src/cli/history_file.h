// Where and how the prompt keeps its history between runs: one line a command,
// UTF-8, the newest last, in a file that any number of sessions share.
#pragma once

#include <string>
#include <vector>

namespace kestrum::cli {

// The most lines the file keeps.
inline constexpr std::size_t kHistoryLines = 1000;

// The history file, following the XDG convention:
// $XDG_STATE_HOME/kestrum-physics/history when XDG_STATE_HOME is an absolute
// path to an existing folder, else ~/.local/state/kestrum-physics/history
// when XDG_STATE_HOME is unset, empty or relative and HOME is an absolute path
// to an existing folder. Only the folders below those are created (0700), and
// only what the convention expects: kestrum-physics/ in $XDG_STATE_HOME, and
// .local/state/kestrum-physics/ in $HOME. Empty, with nothing created, when
// neither applies or a folder cannot be made: the history then lasts for the
// session only.
std::string HistoryFilePath();

// The newest kHistoryLines lines of the file at `path`; none when it is missing.
std::vector<std::string> LoadHistory(const std::string &path);

// Adds `lines`, a session's new lines, to the file at `path` as it is now,
// keeping the newest kHistoryLines. Sessions that end at once take turns under
// a lock on the folder, and each writes a temporary file and renames it over
// the history, so no session's lines are lost and no reader sees half a file.
// False when the file could not be written, which costs only the history.
bool AppendHistory(const std::string &path, const std::vector<std::string> &lines);

}  // namespace kestrum::cli
