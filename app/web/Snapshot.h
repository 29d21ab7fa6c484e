// What the page shows, as JSON: made by the desktop's thread after each step, and handed to
// the server threads through a board that keeps the newest one with the changes that led to
// it and tells waiters when it changes. Only a change is published, so an idle desktop sends
// nothing.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/web/Drawing.h"
#include "desktop/Desktop.h"

namespace deskside::web {

/// The desktop as shown: windows front to back (title, kind, class, mode, visibility, place,
/// selection, focus) with their objects as drawn (Drawing.h), the newest status message and
/// whether the host is minimized.
nlohmann::json desktopJson(Desktop& desk);

/// One window as shown (an element of desktopJson's "windows").
nlohmann::json windowJson(Desktop& desk, Window& w);
/// The window as shown without its objects.
nlohmann::json windowHead(Desktop& desk, Window& w);
/// One object as shown (an element of a window's "objects").
nlohmann::json objectJson(const DrawnObject& d);

/// A stamp of what a snapshot of the desktop would show, made without drawing an object: the
/// property writes and display updates so far, and each window's own state (title, place,
/// mode, selection, focus, objects). A step of the clock that leaves it as it was changed
/// nothing shown, and the snapshot (megabytes for a big form) need not be made again.
std::size_t shownStamp(Desktop& desk);

/// Each object's JSON text, in drawing order.
using ObjectTexts = std::vector<std::shared_ptr<const std::string>>;

/// The desktop as shown, in parts kept from one version to the next: each window's own JSON
/// without its objects, and its objects' texts, shared with the versions before, so that a
/// change of one object of a big form copies pointers rather than megabytes.
struct ShownParts {
  struct Win {
    std::string head;  ///< windowHead as JSON text
    std::shared_ptr<const ObjectTexts> objects;
  };
  std::vector<Win> windows;  ///< front to back
  std::string status;        ///< the status line, as a JSON string
  bool minimized = false;
};

/// The parts as one JSON text, as desktopJson gives it.
std::string shownText(const ShownParts& parts);

/// The newest snapshot, made of two parts: what the desktop shows (written by the desktop's
/// thread) and what the server keeps beside it (the dialog waiting on the developer, boxes to
/// acknowledge, the clipboard, notices); and the changes that led to it, for the streams. A
/// stream that has seen a version is sent the changes since, each a message
/// {"patch":{"desk":...}} or {"patch":{"ui":...}}; one that has seen none, or fell further
/// behind than the changes kept, is sent the whole snapshot {"desk":...,"ui":...}. Thread-safe.
class SnapshotBoard {
 public:
  /// Puts the desktop's part with the change from the one before (Changes.h); publishes it
  /// under the next version and wakes the waiters.
  void setDesk(std::shared_ptr<const ShownParts> parts, std::string change);
  /// Replaces the server's part; when it differs from the one before, publishes it under the
  /// next version and wakes the waiters. Returns whether it did.
  bool setUi(std::string json);

  /// The newest version and the whole snapshot's text.
  std::pair<long, std::string> current() const;
  /// The newest version.
  long version() const;

  /// One message of a stream: the version it brings the page to, and its text.
  using Message = std::pair<long, std::string>;
  /// Waits until a version newer than `seen` is there, or the timeout passes, or close() is
  /// called. Returns what brings a page from `seen` to the newest version (see above); empty
  /// when nothing new came.
  std::vector<Message> waitNewer(long seen, std::chrono::milliseconds timeout) const;

  /// Wakes every waiter for good (the server is stopping).
  void close();
  bool closed() const;

  /// The most the kept changes may hold: a page further behind is sent the whole snapshot.
  static constexpr std::size_t kKeptBytes = 64u << 20;
  static constexpr std::size_t kKeptChanges = 256;

 private:
  void publishLocked(std::string message);
  const std::string& wholeLocked() const;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::shared_ptr<const ShownParts> desk_;
  std::string ui_ = "null";
  std::deque<Message> changes_;  ///< the newest changes, each under the version it made
  std::size_t changeBytes_ = 0;
  long version_ = 0;
  mutable std::string whole_;  ///< the whole snapshot of wholeVersion_, made when first asked for
  mutable long wholeVersion_ = -1;
  bool closed_ = false;
};

}  // namespace deskside::web
