#include "desktop/Crew.h"

#include <algorithm>
#include <system_error>

namespace deskside {

namespace {
/// More threads than this gain little on a form: its pieces are small, and the memory they
/// are written into is shared.
constexpr unsigned kMostThreads = 8;
}  // namespace

unsigned Crew::threadsFor(std::size_t items, std::size_t grain) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t worth = grain ? items / grain : items;
  if (worth < 2) return 1;
  return unsigned(std::min<std::size_t>({cores, kMostThreads, worth}));
}

Crew::Crew(std::size_t pieces, unsigned threads, std::function<void(std::size_t)> job, std::size_t ahead)
    : pieces_(pieces), work_(std::move(job)), state_(std::make_unique<std::atomic<int>[]>(pieces)), ahead_(ahead) {
  for (std::size_t i = 0; i < pieces; ++i) state_[i].store(unclaimed, std::memory_order_relaxed);
  const std::size_t wanted = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, pieces);
  workers_.reserve(wanted);
  for (std::size_t t = 0; t < wanted; ++t) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // fewer workers: the waiting thread does what they would have
    }
  }
}

Crew::~Crew() { stop(); }

void Crew::run(std::size_t i) {
  int outcome = done;
  try {
    work_(i);
  } catch (...) {
    outcome = failed;
  }
  state_[i].store(outcome, std::memory_order_release);
  state_[i].notify_all();
}

void Crew::work() {
  while (!stopping_.load(std::memory_order_relaxed)) {
    const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= pieces_) return;
    for (std::size_t a = awaited_.load(); ahead_ && i > a + ahead_; a = awaited_.load()) awaited_.wait(a);
    if (stopping_.load()) return;  // the piece is left to await
    int expected = unclaimed;
    if (state_[i].compare_exchange_strong(expected, claimed, std::memory_order_acq_rel)) run(i);
  }
}

bool Crew::await(std::size_t i) {
  if (ahead_ && i > awaited_.load()) {
    awaited_.store(i);
    awaited_.notify_all();
  }
  int s = unclaimed;
  if (state_[i].compare_exchange_strong(s, claimed, std::memory_order_acq_rel)) {
    run(i);
  } else {
    while (s == claimed) {
      state_[i].wait(claimed, std::memory_order_acquire);
      s = state_[i].load(std::memory_order_acquire);
    }
  }
  return state_[i].load(std::memory_order_acquire) == done;
}

void Crew::stop() {
  stopping_.store(true);
  // A worker held back wakes, sees the crew stopping and begins nothing.
  awaited_.store(pieces_ + ahead_);
  awaited_.notify_all();
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

}  // namespace deskside
