// Where and how the prompt keeps its history between runs: one line a command,
// UTF-8, the newest last, in a file that any number of sessions share.
#pragma once

#include <string>
#include <vector>

namespace kestrum::cli {

// The most lines the file keeps.
inline constexpr std::size_t kHistoryLines = 1000;

// Where the history is kept, or why it cannot be.
struct HistoryPlace {
  std::string path;     // empty when the history lasts for the session only
  std::string problem;  // then why, as one line for the user; empty otherwise
};

// The history file, following the XDG convention:
// $XDG_STATE_HOME/kestrum-physics/history when XDG_STATE_HOME is an absolute
// path, else ~/.local/state/kestrum-physics/history when XDG_STATE_HOME is
// unset, empty or relative and HOME is an absolute path to an existing folder.
// Only folders the convention expects are created (0700): $XDG_STATE_HOME
// itself when its parent exists and it is neither $HOME nor above it, and
// kestrum-physics/ in it; .local/state/kestrum-physics/ in $HOME. A history
// file that is a symbolic link is the file it leads to. No path, with nothing
// created, when neither applies, a folder cannot be made, the path is a
// folder or its folder cannot be written.
HistoryPlace FindHistoryFile();

// The newest kHistoryLines lines of the file at `path`; none when it is missing.
std::vector<std::string> LoadHistory(const std::string &path);

// Adds `lines`, a session's new lines, to the file at `path` as it is now,
// keeping the newest kHistoryLines. Sessions that end at once take turns under
// a lock on the folder, and each writes a temporary file and renames it over
// the history, so no session's lines are lost and no reader sees half a file.
// Returns 0, or the errno of what failed, which costs only the history.
int AppendHistory(const std::string &path, const std::vector<std::string> &lines);

}  // namespace kestrum::cli
