// What the page shows, as JSON: made by the desktop's thread after each step, and handed to
// the server threads through a board that keeps the newest one and tells waiters when it
// changes. Only a snapshot that differs from the one before is published, so an idle desktop
// sends nothing.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/Desktop.h"

namespace deskside::web {

/// The desktop as shown: windows front to back (title, kind, class, mode, visibility, place,
/// selection, focus) with their objects as drawn (Drawing.h), the newest status message and
/// whether the host is minimized.
nlohmann::json desktopJson(Desktop& desk);

/// One window as shown (an element of desktopJson's "windows").
nlohmann::json windowJson(Desktop& desk, Window& w);

/// A stamp of what a snapshot of the desktop would show, made without drawing an object: the
/// property writes and display updates so far, and each window's own state (title, place,
/// mode, selection, focus, objects). A step of the clock that leaves it as it was changed
/// nothing shown, and the snapshot (megabytes for a big form) need not be made again.
std::size_t shownStamp(Desktop& desk);

/// The newest snapshot, made of two parts: what the desktop shows (written by the desktop's
/// thread) and what the server keeps beside it (the dialog waiting on the developer, boxes to
/// acknowledge, the clipboard, notices). Thread-safe.
class SnapshotBoard {
 public:
  /// Replaces one part; when the whole differs from the last published one, publishes it
  /// under the next version and wakes the waiters. Returns whether it did.
  bool setDesk(std::string json);
  bool setUi(std::string json);

  /// The newest version and its text.
  std::pair<long, std::string> current() const;

  /// Waits until a version newer than `seen` is there, or the timeout passes, or close() is
  /// called. Returns the newest version and text; the version equals `seen` when nothing new
  /// came.
  std::pair<long, std::string> waitNewer(long seen, std::chrono::milliseconds timeout) const;

  /// Wakes every waiter for good (the server is stopping).
  void close();
  bool closed() const;

 private:
  bool publishLocked();
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::string desk_ = "null", ui_ = "null", text_;
  long version_ = 0;
  bool closed_ = false;
};

}  // namespace deskside::web
