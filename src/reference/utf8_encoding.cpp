#include "reference/utf8_encoding.h"

#include "interface/windows1252.h"

namespace kestrum {

void AppendWindows1252AsUtf8(std::string_view narrow, std::string &out) {
  // Every Windows-1252 character lies in the Basic Multilingual Plane: one
  // UTF-16 unit each, three UTF-8 bytes at most.
  constexpr std::size_t kPiece = 64;
  char16_t wide[kPiece + 1];
  char bytes[3 * kPiece];
  while (!narrow.empty()) {
    const std::string_view piece = narrow.substr(0, kPiece);
    narrow.remove_prefix(piece.size());
    Windows1252ToUtf16(piece, wide);
    std::size_t length = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) length += EncodeUtf8(wide[i], bytes + length);
    out.append(bytes, length);
  }
}

}  // namespace kestrum
