// Stopping a batch between two lines. SIGINT, SIGTERM and SIGHUP only mark the
// stop; the batch ends at the next line boundary, writes out the whole lines it
// holds, and then ends by the same signal, so that its caller still sees how it
// ended. A second such signal ends the tool at once.
#pragma once

namespace kestrum::cli {

// Catches the three signals from now on.
void CatchStopSignals();

// Whether one of them came.
bool StopRequested();

// Ends the tool by the signal that came, with its default action.
[[noreturn]] void EndByStopSignal();

}  // namespace kestrum::cli
