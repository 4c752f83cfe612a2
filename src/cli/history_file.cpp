#include "cli/history_file.h"

#include <sys/stat.h>

#include <cstdlib>

namespace kestrum::cli {

namespace {

// Creates every missing folder of `path`; failures show later, when the
// history cannot be saved, which costs only the history.
void CreateFolders(const std::string &path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
  mkdir(path.c_str(), 0700);
}

}  // namespace

std::string HistoryFilePath() {
  std::string folder;
  const char *state = std::getenv("XDG_STATE_HOME");
  const char *home = std::getenv("HOME");
  if (state != nullptr && state[0] == '/')
    folder = state;
  else if (home != nullptr && home[0] != '\0')
    folder = std::string(home) + "/.local/state";
  else
    return {};
  folder += "/kestrum-physics";
  CreateFolders(folder);
  return folder + "/history";
}

}  // namespace kestrum::cli
