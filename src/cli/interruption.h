// The signals that stop the tool, caught so that it stops cleanly.
//
// In batch, SIGINT, SIGTERM and SIGHUP only mark the stop; the batch ends at
// the next line boundary, writes out the whole lines it holds, and then ends
// by the same signal, so that its caller still sees how it ended. A second
// such signal ends the tool at once.
//
// At the prompt, SIGINT (Ctrl-C) marks an interrupt each time it comes: the
// line being typed is dropped and a fresh prompt shown, as in a shell. SIGTERM
// and SIGHUP (the terminal gone) mark the stop, and the prompt ends as at
// Ctrl-D, keeping its history. SIGTSTP and SIGWINCH are marked too, for the
// line editor to give the terminal back before stopping and to redraw.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace kestrum::cli {

// Catches the three signals for a batch from now on.
void CatchStopSignals();
// Catches them for the prompt from now on.
void CatchPromptSignals();

// Whether SIGTERM or SIGHUP came, or in batch any of the three.
bool StopRequested();

// Whether SIGINT came at the prompt and was not yet taken.
bool InterruptPending();
// The same, clearing the mark.
bool TakeInterrupt();

// Whether the terminal asked the prompt to stop for a while (SIGTSTP, Ctrl-Z),
// or told it of a new size (SIGWINCH), since the last call; clears the mark.
bool TakeSuspend();
bool TakeResize();
// Stops the tool as Ctrl-Z does, until the shell continues it.
void SuspendUntilContinued();

// Reads from `fd` as read() does, except that a mark above that came before
// the call ends it as one that comes while it waits does: -1 with errno EINTR.
// A plain read would wait on through a signal that came just before it.
ssize_t ReadUnlessMarked(int fd, void *into, std::size_t size);

// Ends the tool by the signal that stopped it, with its default action.
[[noreturn]] void EndByStopSignal();

}  // namespace kestrum::cli
