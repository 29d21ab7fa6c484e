// Signals that end the program: Ctrl-C, a closed terminal and kill. However a command ends, it
// leaves no temporary file or private directory behind.
#pragma once

namespace deskside::app {

/// What every command runs under, set before its options are read: SIGXFSZ is ignored, so a
/// file grown past the size limit is an ordinary write error; SIGINT, SIGTERM and SIGHUP
/// remove the temporary files and directories held (desktop/windows/Leftovers.h) and end the
/// program by the same signal, as it would have ended without a handler.
void handleSignals();

/// For a command whose loops stop at interrupted() and unwind: the first SIGINT, SIGTERM or
/// SIGHUP only sets the flag (a blocking read returns instead of restarting), so that the
/// command's own way out removes what it made; a second one ends it at once, as above.
void catchInterrupts();
bool interrupted();
/// The exit status for the signal that arrived (128 + its number).
int interruptStatus();

}  // namespace deskside::app
