// Replacing a file's whole text on Windows, where the POSIX way (a temporary
// file renamed over the old one, owner and mode carried over) has no
// equivalent calls.
#pragma once

#include <string>
#include <string_view>

namespace kestrum {

// Writes `text` as the whole of the file at the UTF-8 path `target`. The text
// goes to a new file beside it, which replaces it only when every write and the
// flush succeeded, so a failure leaves an existing file as it was; ReplaceFileW
// gives the new file the old one's attributes and security. A read-only file
// is refused (EACCES), a folder too (EISDIR). Returns 0, or an errno value.
int WriteReplacing(const std::string &target, std::string_view text);

}  // namespace kestrum
