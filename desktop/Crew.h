// Work shared out over threads while the desktop waits for it: the desktop runs on one thread,
// and a crew's workers may only read what nothing changes until the crew is stopped (a form
// being written, say). The pieces are numbered; each is done once, by a worker or by the
// thread that waits for it, so that pieces taken in order come back in order, whatever the
// number of workers, and a crew that could start no thread still gets everything done.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace deskside {

class Crew {
 public:
  /// How many threads (the waiting one among them) are worth having for items that cost about
  /// the same, at least `grain` of them to a thread: 1 for fewer than two grains' worth.
  static unsigned threadsFor(std::size_t items, std::size_t grain);
  /// The same for work over a form's objects: 1 below `least` of them, where starting threads
  /// costs about what they save; else the threads the desktop was given (`asked`, 0 for as
  /// many as help).
  static unsigned threadsFor(std::size_t items, std::size_t grain, std::size_t least, unsigned asked) {
    return items < least ? 1 : asked ? asked : threadsFor(items, grain);
  }

  /// Starts threads - 1 workers (as many as can be started) doing job(i) for the pieces from
  /// 0 up. What job throws marks its piece failed; it never leaves the worker. With ahead, no
  /// worker begins a piece more than that many past the last one awaited: what the pieces
  /// make is held for no more of them than that.
  Crew(std::size_t pieces, unsigned threads, std::function<void(std::size_t)> job, std::size_t ahead = 0);
  /// Stops the crew.
  ~Crew();
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  /// Waits until piece i is done, doing it on this thread when no worker has begun it; false
  /// when it failed.
  bool await(std::size_t i);
  /// Lets no worker begin another piece and waits for the pieces under way: after this only
  /// this thread runs. await still does a piece no one has begun.
  void stop();

 private:
  enum State : int { unclaimed, claimed, done, failed };
  void work();
  void run(std::size_t i);

  std::size_t pieces_;
  std::function<void(std::size_t)> work_;
  std::unique_ptr<std::atomic<int>[]> state_;
  std::size_t ahead_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> awaited_{0};  ///< the last piece awaited
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};

}  // namespace deskside
