// Windows keeps no history file: a console prompt is read plainly, and the
// console's own line editing and history serve it (see cli/line_editor.cpp).
#include "cli/history_file.h"

namespace kestrum::cli {

HistoryPlace FindHistoryFile() { return {}; }

std::vector<std::string> LoadHistory(const std::string &) { return {}; }

int AppendHistory(const std::string &, const std::vector<std::string> &) { return 0; }

}  // namespace kestrum::cli
