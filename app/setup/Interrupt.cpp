#include "app/setup/Interrupt.h"

#include <csignal>
#include <initializer_list>

#include "desktop/windows/Leftovers.h"

namespace deskside::app {

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t waitForLoops = 0;

extern "C" void onSignal(int sig) {
  if (waitForLoops && !caught) {
    caught = sig;
    return;
  }
  removeLeftovers();
  // The signal is blocked while this runs: raised again at its default, it ends the program
  // as soon as the handler returns.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void install() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a read or poll waiting for input comes back
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

}  // namespace

void handleSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  install();
}

void catchInterrupts() {
  waitForLoops = 1;
  install();
}

bool interrupted() { return caught != 0; }

int interruptStatus() { return 128 + int(caught); }

}  // namespace deskside::app
