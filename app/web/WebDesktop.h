// The desktop of `deskside serve`, on a thread of its own.
//
// The desktop's thread owns the Desktop: it opens the forms, carries out the page's gestures
// in the order they came, lets real time pass in small steps (so the tools' timers tick), and
// after each step publishes what is shown on the snapshot board. The server's threads never
// touch the Desktop: they queue gestures, answer dialogs and read the board, all through this
// class's mutex.
//
// A handler that waits on the developer (a question, a popup, an outside form, the font
// dialog) blocks the desktop's thread only: the responder publishes the dialog and waits for
// the page's answer. Boxes (info, stop, the error stack) need no answer; they are queued for
// the page to acknowledge, and the desktop goes on meanwhile.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/web/AllowedDirs.h"
#include "app/web/Changes.h"
#include "app/web/Dialogs.h"
#include "app/web/Gestures.h"
#include "app/web/Snapshot.h"
#include "desktop/Desktop.h"

namespace deskside::web {

struct WebDesktopOptions {
  DesktopOptions desktop;  ///< realClock is set by the WebDesktop
  std::vector<std::filesystem::path> files;  ///< form files to open at start
  std::vector<std::filesystem::path> dirs;   ///< the directories forms may come from
  std::vector<std::string> tools;            ///< tools to open at start, by deliverable
  long stepMs = 10;                          ///< real time let pass between looks at the queue
  /// Run on the desktop's thread once the Desktop is made (aliases from the configuration).
  std::function<void(Desktop&)> setup;
};

class WebDesktop {
 public:
  explicit WebDesktop(WebDesktopOptions opts);
  /// Stops the thread (a dialog it waits on is dismissed).
  ~WebDesktop();
  WebDesktop(const WebDesktop&) = delete;
  WebDesktop& operator=(const WebDesktop&) = delete;

  /// Starts the desktop's thread; returns once the start-up files are open and the first
  /// snapshot is published.
  void start();
  void stop();

  /// Queues gestures (Gestures.h), all or none; they run in order after those queued before
  /// them. False, and nothing queued, when they would take the queue past kMaxQueued (the
  /// desktop is stuck in a dialog or far behind).
  bool submit(std::vector<nlohmann::json> gestures);
  bool submit(nlohmann::json gesture);
  static constexpr std::size_t kMaxQueued = 10000;

  /// Answers the dialog or acknowledges the box with this id. Returns the reason when the
  /// answer is refused (no such dialog, words that do not fit it).
  std::optional<std::string> answer(long id, const std::vector<std::string>& words);
  /// Dismisses the dialog or box with this id (dismissAnswer).
  std::optional<std::string> dismiss(long id);

  /// The server is asked to stop: the page is asked about each form and report left modified
  /// (ui.stopping in the snapshot), and answers with the gesture "stopAnswered" once it has
  /// saved or closed those it was told to. Returns the titles asked about; none, and nothing
  /// asked, when no form is modified.
  std::vector<std::string> askToStop();
  /// Whether the page has answered the question askToStop put.
  bool stopAnswered() const {
    std::lock_guard lock(m_);
    return stopAnswered_;
  }

  SnapshotBoard& board() { return board_; }
  /// The titles of the forms and reports that were modified and not saved when the desktop
  /// stopped (empty until it has).
  std::vector<std::string> unsaved() const {
    std::lock_guard lock(m_);
    return unsaved_;
  }
  const AllowedDirs& dirs() const { return dirs_; }
  /// Gestures carried out so far (for benchmarks and tests).
  long executed() const;
  /// Gestures waiting in the queue.
  std::size_t queued() const;
  /// Looks at what the desktop shows made so far (each one draws what changed).
  long snapshotsMade() const { return snapshotsMade_; }

 private:
  void run();
  /// Opens the form files and tools asked for at start; a failure is a notice in the page.
  void openAtStart(Desktop& desk);
  /// Publishes the form files the page may open.
  void listForms();
  /// Carries out the gestures queued now; false when the desktop is stopping.
  bool runQueued(Desktop& desk);
  std::optional<std::vector<std::string>> respond(Desktop& desk, const std::string& kind, const std::string& what);
  void logged(const DialogRecord& r);
  void notice(const std::string& text);
  void clipboardWritten(const std::string& text);
  /// Publishes the server's part of the snapshot; the caller holds m_.
  void publishUiLocked();
  void publishDesk(Desktop& desk);

  WebDesktopOptions opts_;
  AllowedDirs dirs_;
  SnapshotBoard board_;
  std::thread thread_;
  GestureContext ctx_;  ///< the desktop's thread's own
  std::atomic<long> snapshotsMade_{0};
  std::size_t shown_ = 0;  ///< shownStamp of the snapshot published last (the desktop's thread's)
  ShownChanges changes_;  ///< what the page was sent last (the desktop's thread's)

  mutable std::mutex m_;
  std::condition_variable answered_;
  std::condition_variable started_;
  bool running_ = false, stopping_ = false, ready_ = false;
  std::deque<nlohmann::json> queue_;
  long executed_ = 0;
  long nextDialog_ = 1;
  std::optional<PageDialog> pending_;  ///< what the desktop's thread waits on
  std::optional<std::vector<std::string>> reply_;
  std::deque<PageDialog> boxes_;
  long boxesDropped_ = 0;
  long clipboardSeq_ = 0;
  std::string clipboardText_;
  long noticeSeq_ = 0;
  std::string noticeText_;
  std::vector<std::string> formFiles_;
  std::vector<std::string> unsaved_;
  std::vector<std::string> modified_;    ///< the modified forms as the snapshot published last shows
  std::vector<std::string> stopForms_;   ///< what the page is asked about while the server stops
  long stopSeq_ = 0;
  bool stopAnswered_ = false;
};

}  // namespace deskside::web
