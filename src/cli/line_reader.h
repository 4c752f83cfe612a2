// Splitting UTF-8 input into command lines. Memory stays the same whatever the
// length of a line: each line keeps only what decides its answer (CommandText).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/batch_input.h"
#include "cli/command_text.h"
#include "cli/plain_line.h"
#include "evaluator/command_parser.h"
#include "text/utf8.h"

namespace kestrum::cli {

// Turns a stream of bytes, given in pieces of any size, into lines. A line ends
// at '\n'; a CR just before it is dropped with it, and so is a CR at the end of
// the input. A UTF-8 byte-order mark at the start of the input is skipped.
// Invalid UTF-8 becomes U+FFFD, whatever the piece boundaries.
//
// A plain line (cli/plain_line.h) that lies whole in one piece, nearly every
// line, is found in one pass and kept as its bytes and tokens, with no copy;
// line() makes its CommandText only when asked.
class LineDecoder {
 public:
  // `at_input_start`: false for a decoder that takes up an input after a line
  // end, where a byte-order mark is a character like any other. `tokens`:
  // where a plain line's tokens go (the decoder's own unless given), such as
  // the tokens the thread answers from (cli/answer.h), which spares the copy.
  explicit LineDecoder(bool at_input_start = true, CommandTokens *tokens = nullptr)
      : plain_tokens_(tokens != nullptr ? *tokens : own_tokens_), at_start_(at_input_start) {}
  LineDecoder(const LineDecoder &) = delete;
  LineDecoder &operator=(const LineDecoder &) = delete;

  // Decodes `input` up to and including the next line end. Returns true when a
  // line is complete: line() holds it and `input` keeps the bytes after it.
  // Returns false when `input` was used up within a line.
  bool Decode(std::string_view &input) {
    // The usual line, a plain one after a whole line, taken here in the
    // caller; line_ is cleared when it is asked for or the next line is not plain.
    if (!under_way_ && !at_start_ && ScanPlainLine(input, scanned_, plain_tokens_)) [[likely]] {
      plain_ = true;
      plain_text_ = scanned_.text;
      plain_decoded_ = false;
      done_ = true;
      input.remove_prefix(scanned_.length);
      return true;
    }
    return DecodeFully(input);
  }
  // Ends the input. Returns true when a last line without line end was under
  // way; line() then holds it.
  bool Finish();
  // The line just completed, valid until the next call of Decode or Finish
  // (a plain line's, until the piece it lies in goes too).
  const CommandText &line() const {
    if (plain_ && !plain_decoded_) {
      line_.Clear();
      line_.AppendAscii(plain_text_);
      plain_decoded_ = true;
    }
    return line_;
  }
  // Whether the line is plain: then plain_text() is the line, split into
  // plain_tokens() as SplitCommand splits it.
  bool plain() const { return plain_; }
  std::string_view plain_text() const { return plain_text_; }
  const CommandTokens &plain_tokens() const { return plain_tokens_; }

 private:
  // Decode for any line but a plain one after a whole line.
  bool DecodeFully(std::string_view &input);
  // Takes the byte-order mark, or as much of it as `input` holds, off its front.
  void SkipByteOrderMark(std::string_view &input);
  void StartLineIfDone();
  void Put(unsigned char byte);
  // Puts bytes of one line, none of them '\n'.
  void PutBytes(std::string_view bytes);
  void EndLine();

  Utf8Decoder utf8_;
  mutable CommandText line_;
  bool plain_ = false;  // the line is plain, and these hold it:
  std::string_view plain_text_;
  mutable bool plain_decoded_ = false;  // line_ holds the plain line too
  CommandTokens own_tokens_;
  CommandTokens &plain_tokens_;
  // Where the plain scan reports a line: a member, not a local whose address
  // the scan takes, which would give Decode a stack canary.
  PlainLine scanned_{};
  bool carriage_return_ = false;  // a CR was read and waits to see what follows
  bool under_way_ = false;        // a byte of the current line has been read
  bool done_ = false;             // line_ holds a completed line
  bool at_start_ = true;          // no byte of the input has been decoded yet
  std::size_t mark_matched_ = 0;  // bytes of the byte-order mark read so far
};

// Reads lines from a file descriptor in large blocks.
class LineReader {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // `tokens`: where the plain lines' tokens go (LineDecoder).
  explicit LineReader(int fd, CommandTokens *tokens = nullptr) : input_(fd), decoder_(true, tokens) {}
  LineReader(const LineReader &) = delete;
  LineReader &operator=(const LineReader &) = delete;

  // The next line, or null at the end of the input, after a read error, or
  // when a signal caught by a handler interrupted the wait for input; reading
  // can go on after that.
  const CommandText *Next() {
    const LineDecoder *decoder = NextDecoded();
    return decoder != nullptr ? &decoder->line() : nullptr;
  }
  // The same as the decoder that holds the line, plain or not.
  const LineDecoder *NextDecoded() {
    interrupted_ = false;
    if (decoder_.Decode(unread_)) [[likely]] return &decoder_;
    return ReadAndDecode();
  }
  // The errno of a failed read; 0 when the input ended normally.
  int error() const { return error_; }
  // What went wrong with the read, for a message.
  std::string ErrorText() const;
  // The last Next() returned null as a signal interrupted it.
  bool interrupted() const { return interrupted_; }

  // For a reader that takes over after the last line Next() gave: the input,
  // the bytes read after that line (fewer than kBlockSize), and whether the
  // input has ended.
  BatchInput &input() { return input_; }
  std::string_view unread() const { return unread_; }
  bool ended() const { return ended_; }

 private:
  // NextDecoded once what was read is used up: reads on until a line is whole.
  const LineDecoder *ReadAndDecode();

  BatchInput input_;
  int error_ = 0;
  bool ended_ = false;
  bool interrupted_ = false;
  LineDecoder decoder_;
  std::string_view unread_;
  char block_[kBlockSize];
};

}  // namespace kestrum::cli
