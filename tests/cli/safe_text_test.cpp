// An answer's Windows-1252 text shown in UTF-8, its controls as '?': every byte
// value at every place of texts around the eight-byte words the writer takes
// at a time, against the character-by-character conversion.
#include <gtest/gtest.h>

#include <string>

#include "cli/output.h"
#include "cli/safe_text.h"
#include "text/utf8.h"
#include "text/windows1252.h"

namespace kestrum::cli {
namespace {

std::string ShownOneByOne(std::string_view narrow) {
  std::string shown;
  for (const char byte : narrow) {
    const char32_t code = FromWindows1252(static_cast<unsigned char>(byte));
    char utf8[4];
    if (IsMaskedControl(code))
      shown += kMaskCharacter;
    else
      shown.append(utf8, static_cast<std::size_t>(EncodeUtf8(code, utf8)));
  }
  return shown;
}

TEST(SafeText, EveryByteAtEveryPlaceOfAnAnswer) {
  for (std::size_t length = 1; length <= 25; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::string text(length, 'a');
        for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('A' + i);
        text[at] = static_cast<char>(byte);
        std::string memory;
        {
          Output out(memory);
          out.Windows1252Line(text);
          out.Flush();
        }
        ASSERT_EQ(memory, ShownOneByOne(text) + "\n") << "byte " << byte << " at " << at << " of " << length;
      }
    }
  }
}

TEST(SafeText, AnswersOfManyKindsInOneBuffer) {
  // Answers of every length side by side, some with a unit's ³ or µ and some
  // with a control, as a batch writes them: each shown as alone.
  std::string memory, expected;
  {
    Output out(memory);
    for (std::size_t length = 0; length < 200; ++length) {
      std::string text = "Volume = " + std::string(length % 40, '7') + " m\xB3";
      if (length % 7 == 3) text[length % text.size()] = '\x1B';
      if (length % 11 == 5) text += " \xB5s\t";
      out.Windows1252Line(text);
      expected += ShownOneByOne(text) + "\n";
    }
    out.Flush();
  }
  EXPECT_EQ(memory, expected);
}

}  // namespace
}  // namespace kestrum::cli
