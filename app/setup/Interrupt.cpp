#include "app/setup/Interrupt.h"

#include <csignal>
#include <initializer_list>

namespace deskside::app {

namespace {
volatile std::sig_atomic_t caught = 0;
extern "C" void onSignal(int sig) { caught = sig; }
}  // namespace

void catchInterrupts() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a read or poll waiting for input comes back
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool interrupted() { return caught != 0; }

int interruptStatus() { return 128 + int(caught); }

}  // namespace deskside::app
