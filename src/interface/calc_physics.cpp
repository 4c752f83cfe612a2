#include "interface/calc_physics.h"

#include "KestrumCalculatorPhysics.h"
#include "evaluator/answer_texts.h"
#include "interface/windows1252.h"

namespace kestrum {

namespace {

constexpr std::size_t kCommandBufferSize = 256;  // 255 characters and the terminator

// Each thread keeps its own last answer, valid until its next call.
thread_local char ResultBuffer[kResultBufferSize];
thread_local char16_t WideResult[kResultBufferSize];

Evaluation Evaluate(const char16_t *command) {
  if (command == nullptr) return EvaluateCommand({}, ResultBuffer);
  char CommandBuffer[kCommandBufferSize];
  const std::size_t length = Utf16ToWindows1252(command, CommandBuffer, kCommandBufferSize);
  // A cut command could compute a wrong result: refuse it whole.
  if (length == kCommandBufferSize) {
    BoundedText out(ResultBuffer, sizeof ResultBuffer);
    out.Append(kTooLongText);
    return {AnswerKind::TooLong, out.Finish()};
  }
  return EvaluateCommand(std::string_view(CommandBuffer, length), ResultBuffer);
}

}  // namespace

WideAnswer Calculate(const char16_t *command) {
  const Evaluation evaluation = Evaluate(command);
  Windows1252ToUtf16(std::string_view(ResultBuffer, evaluation.length), WideResult);
  return {evaluation.kind, std::u16string_view(WideResult, evaluation.length)};
}

}  // namespace kestrum

extern "C" const char16_t *CalcPhysics(const char16_t *command) { return kestrum::Calculate(command).text.data(); }
