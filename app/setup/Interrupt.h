// Ctrl-C, a closed terminal and kill end the program through its normal way out, so that the
// private directories of its desktops are removed as at any other end.
#pragma once

namespace deskside::app {

/// Catches SIGINT, SIGTERM and SIGHUP: a blocking read returns instead of restarting, and
/// interrupted() tells the loops to stop.
void catchInterrupts();
bool interrupted();
/// The exit status for the signal that arrived (128 + its number).
int interruptStatus();

}  // namespace deskside::app
