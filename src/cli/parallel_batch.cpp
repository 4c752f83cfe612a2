#include "cli/parallel_batch.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#endif

#include "cli/answer.h"
#include "cli/batch_line.h"
#include "cli/exit_status.h"
#include "cli/interruption.h"
#include "cli/line_reader.h"

namespace kestrum::cli {

// The serial batch hands over what it has read past its last line.
static_assert(LineReader::kBlockSize <= kChunkBytes);

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1);
#endif
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

namespace {

// BatchInput::Read wants room for this much.
constexpr std::size_t kLeastRead = 8;

struct Chunk {
  enum class State { Free, Queued, Working, Answered, Paused };

  std::unique_ptr<char[]> bytes{new char[kChunkBytes]};
  std::size_t size = 0;       // whole lines, and the last line of an input without a line end
  std::size_t resume = 0;     // where answering a paused chunk goes on
  bool input_start = false;   // the input starts here: a byte-order mark may come
  bool ends_unended = false;  // the input ends within the chunk's last line
  bool decoded = false;       // instead of bytes, one long line decoded as it was read
  CommandText line;
  std::string answers, hints;
  bool all_answered = true;
  State state = State::Free;
};

// A worker's answers go into strings of its own through its own outputs, and
// at the chunk's end the strings are swapped with the chunk's (which come back
// empty, their room kept): no copy, and no allocation once they have grown.
class Answerer {
 public:
  Answerer() : answers_out_(answers_), hints_out_(hints_) {}

  // Answers the chunk from its resume point; false when it paused there, its
  // answers having reached kAnswerBytes.
  bool Answer(Chunk &chunk) {
    const AnswerStreams streams{answers_out_, answers_out_, hints_out_};
    bool finished = true;
    if (chunk.decoded) {
      if (!AnswerBatchLine(chunk.line, streams)) chunk.all_answered = false;
    } else {
      LineDecoder decoder(chunk.input_start && chunk.resume == 0, &TokensToAnswer());
      std::string_view rest(chunk.bytes.get() + chunk.resume, chunk.size - chunk.resume);
      while (decoder.Decode(rest)) {
        if (!AnswerBatchLine(decoder, streams)) chunk.all_answered = false;
        if (!rest.empty() && (answers_.size() >= kAnswerBytes || hints_.size() >= kAnswerBytes)) {
          chunk.resume = chunk.size - rest.size();
          finished = false;
          break;
        }
      }
      if (finished && chunk.ends_unended && decoder.Finish() && !AnswerBatchLine(decoder, streams))
        chunk.all_answered = false;
    }
    answers_out_.Flush();
    hints_out_.Flush();
    chunk.answers.swap(answers_);
    chunk.hints.swap(hints_);
    answers_.clear();
    hints_.clear();
    return finished;
  }

 private:
  std::string answers_, hints_;
  Output answers_out_, hints_out_;
};

#if !defined(_WIN32)
// Threads started while this lives block the stop signals, so that they reach
// the thread that reads and writes, which stops the batch.
class StopSignalsBlocked {
 public:
  StopSignalsBlocked() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, &before_);
  }
  ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsBlocked(const StopSignalsBlocked &) = delete;
  StopSignalsBlocked &operator=(const StopSignalsBlocked &) = delete;

 private:
  sigset_t before_;
};
#else
// Windows' runtime runs its signal handler on a thread of its own.
struct StopSignalsBlocked {};
#endif

class ParallelBatch {
 public:
  ParallelBatch(BatchInput &input, unsigned threads, Output &out, Output &err)
      : input_(input), out_(out), err_(err), chunks_(std::size_t(threads) * kChunksPerThread) {
    [[maybe_unused]] const StopSignalsBlocked blocked;  // an empty guard on Windows
    try {
      writer_ = std::thread([this] { WriteInOrder(); });
      for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error &) {
      // No more threads to be had: those started do the work, if there are any.
    }
  }
  ~ParallelBatch() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    work_ready_.notify_all();
    answered_.notify_all();
    for (std::thread &worker : workers_) worker.join();
    if (writer_.joinable()) writer_.join();
  }
  ParallelBatch(const ParallelBatch &) = delete;
  ParallelBatch &operator=(const ParallelBatch &) = delete;

  // Whether the writer and at least one worker started.
  bool started() const { return writer_.joinable() && !workers_.empty(); }
  ParallelEnd Run(std::string_view unread, bool input_ended, bool at_input_start);

 private:
  void Work();
  // The writer's loop: the chunks' answers in input order, as each is answered.
  void WriteInOrder();
  void Queue(Chunk &chunk, bool first);
  bool Answered(const Chunk &chunk) const {
    return chunk.state == Chunk::State::Answered || chunk.state == Chunk::State::Paused;
  }
  // Reads into `chunk`; false when the input gave no more lines.
  bool Fill(Chunk &chunk);
  // The rest of a line that fills a whole chunk, decoded into `chunk.line`.
  bool DecodeLongLine(Chunk &chunk);
  // Reads more; -1 after a failed read, which ends the input. Stops the batch
  // when a stop signal came.
  ssize_t Read(char *into, std::size_t size);
  void WriteOut(Chunk &chunk);
  // Ends the batch by the stop signal that came, after the writer's chunk.
  [[noreturn]] void Stop();

  BatchInput &input_;
  Output &out_;
  Output &err_;
  std::vector<Chunk> chunks_;
  std::thread writer_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_ready_;  // a chunk was queued, or the batch closes
  std::condition_variable answered_;    // a chunk was answered or paused, or the input ended
  std::condition_variable written_;     // a chunk was written out and is free again
  std::deque<Chunk *> queue_;
  // Chunks are numbered in input order; chunk n lives in chunks_[n % size].
  std::size_t filled_ = 0, written_count_ = 0;
  bool input_done_ = false;    // the reader has queued its last chunk
  bool stop_writing_ = false;  // a stop signal came: the writer ends after its chunk
  bool writer_done_ = false;
  bool closing_ = false;

  // The reading thread's own.
  std::unique_ptr<char[]> carried_{new char[kChunkBytes]};  // read after the last chunk's last line
  std::size_t carried_size_ = 0;
  bool at_input_start_ = false;
  bool ended_ = false;
  int read_error_ = 0;
  // The writer's own, read once it has ended.
  int status_ = kSuccess;
};

void ParallelBatch::Work() {
  const auto answerer = std::make_unique<Answerer>();  // its outputs' blocks too big for a thread's stack
  for (;;) {
    Chunk *chunk = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (closing_) return;
      chunk = queue_.front();
      queue_.pop_front();
      chunk->state = Chunk::State::Working;
    }
    const bool finished = answerer->Answer(*chunk);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      chunk->state = finished ? Chunk::State::Answered : Chunk::State::Paused;
    }
    answered_.notify_one();  // only the writer waits for it
  }
}

void ParallelBatch::WriteInOrder() {
  const std::size_t count = chunks_.size();
  for (;;) {
    Chunk *next = nullptr;
    bool paused = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      answered_.wait(lock, [&] {
        return closing_ || stop_writing_ || (input_done_ && written_count_ == filled_) ||
               (written_count_ < filled_ && Answered(chunks_[written_count_ % count]));
      });
      if (closing_ || stop_writing_ || written_count_ == filled_) break;
      next = &chunks_[written_count_ % count];
      paused = next->state == Chunk::State::Paused;
    }
    WriteOut(*next);
    if (paused) {
      Queue(*next, true);
    } else {
      const std::lock_guard<std::mutex> lock(mutex_);
      next->state = Chunk::State::Free;
      ++written_count_;
    }
    written_.notify_one();  // only the reader waits for it
    if (out_.error() != 0) break;  // the caller reports it
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    writer_done_ = true;
  }
  written_.notify_one();
}

void ParallelBatch::Queue(Chunk &chunk, bool first) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    chunk.state = Chunk::State::Queued;
    // A paused chunk is the one the output waits for.
    if (first)
      queue_.push_front(&chunk);
    else
      queue_.push_back(&chunk);
  }
  work_ready_.notify_one();
}

void ParallelBatch::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_writing_ = true;
  }
  answered_.notify_all();
  writer_.join();  // it ends after the chunk it writes: the output ends at a line end
  StopBatch(out_, err_);
}

ssize_t ParallelBatch::Read(char *into, std::size_t size) {
  for (;;) {
    const ssize_t count = input_.Read(into, size);
    if (count >= 0) {
      if (count == 0) ended_ = true;
      return count;
    }
    if (errno == EINTR) {
      if (StopRequested()) Stop();
      continue;
    }
    read_error_ = errno;
    ended_ = true;
    return -1;
  }
}

bool ParallelBatch::DecodeLongLine(Chunk &chunk) {
  LineDecoder decoder(chunk.input_start);
  std::string_view rest(chunk.bytes.get(), chunk.size);
  decoder.Decode(rest);  // no line end in it: all of it is taken
  for (;;) {
    const ssize_t count = Read(chunk.bytes.get(), kChunkBytes);
    if (count < 0) return false;  // a line cut by a failed read is not answered
    if (count == 0) {
      decoder.Finish();
      break;
    }
    rest = std::string_view(chunk.bytes.get(), static_cast<std::size_t>(count));
    if (decoder.Decode(rest)) {
      if (!rest.empty()) std::memcpy(carried_.get(), rest.data(), rest.size());
      carried_size_ = rest.size();
      break;
    }
  }
  chunk.line = decoder.line();
  chunk.decoded = true;
  return true;
}

bool ParallelBatch::Fill(Chunk &chunk) {
  chunk.resume = 0;
  chunk.input_start = at_input_start_;
  chunk.ends_unended = false;
  chunk.decoded = false;
  chunk.all_answered = true;
  char *const bytes = chunk.bytes.get();
  if (carried_size_ > 0) std::memcpy(bytes, carried_.get(), carried_size_);
  std::size_t size = carried_size_;
  carried_size_ = 0;
  while (!ended_ && kChunkBytes - size >= kLeastRead) {
    const ssize_t count = Read(bytes + size, kChunkBytes - size);
    if (count > 0) size += static_cast<std::size_t>(count);
  }
  std::size_t lines_end = size;
  while (lines_end > 0 && bytes[lines_end - 1] != '\n') --lines_end;
  chunk.size = lines_end;
  if (read_error_ != 0) {
    // As in the serial batch, a line cut by a failed read is not answered.
  } else if (ended_) {
    chunk.size = size;
    chunk.ends_unended = lines_end < size;
  } else if (lines_end > 0) {
    carried_size_ = size - lines_end;
    if (carried_size_ > 0) std::memcpy(carried_.get(), bytes + lines_end, carried_size_);
  } else {
    chunk.size = size;
    if (!DecodeLongLine(chunk)) return false;
  }
  if (chunk.size == 0 && !chunk.decoded) return false;
  at_input_start_ = false;
  return true;
}

void ParallelBatch::WriteOut(Chunk &chunk) {
  if (!chunk.hints.empty()) {
    err_.Write(chunk.hints);
    err_.Flush();
  }
  out_.Write(chunk.answers);
  chunk.answers.clear();
  chunk.hints.clear();
  if (!chunk.all_answered) status_ = kNotAnswered;
}

ParallelEnd ParallelBatch::Run(std::string_view unread, bool input_ended, bool at_input_start) {
  if (!unread.empty()) std::memcpy(carried_.get(), unread.data(), unread.size());
  carried_size_ = unread.size();
  ended_ = input_ended;
  at_input_start_ = at_input_start;
  const std::size_t count = chunks_.size();
  // This thread reads and hands out; the writer writes. Whole chunks only
  // are written, so that however the batch ends its output ends at a line end.
  while (!ended_ || carried_size_ > 0) {
    if (StopRequested()) Stop();
    std::size_t next = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      written_.wait(lock, [&] { return writer_done_ || filled_ - written_count_ < count; });
      if (writer_done_) break;  // the output failed
      next = filled_;
    }
    Chunk &free = chunks_[next % count];
    if (!Fill(free)) continue;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++filled_;
    }
    Queue(free, false);
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    input_done_ = true;
  }
  answered_.notify_all();
  writer_.join();
  if (StopRequested()) StopBatch(out_, err_);
  return {status_, read_error_};
}

}  // namespace

std::optional<ParallelEnd> RunParallelBatch(BatchInput &input, std::string_view unread, bool input_ended,
                                            bool at_input_start, unsigned threads, Output &out, Output &err) {
  ParallelBatch batch(input, threads, out, err);
  if (!batch.started()) return std::nullopt;
  return batch.Run(unread, input_ended, at_input_start);
}

}  // namespace kestrum::cli
