// The host's free-standing operations: messages and boxes, pauses, the error stack, the
// desktop lists.
#pragma once
#include <string>

#include "frame/HostArray.h"

namespace deskside {

inline constexpr bool Yes = true;
inline constexpr bool No = false;

void message(const std::string& text);
void msgInfo(const std::string& title, const std::string& text);
void msgStop(const std::string& title, const std::string& text);
/// "Yes" or "No".
std::string msgQuestion(const std::string& title, const std::string& text);
void sleep(long ms);
/// Yields to the host once.
void sleep();
void delayScreenUpdates(bool on);
void tracerOff();

void errorShow();
bool errorPop();
int errorCode();
void errorClear();
void errorTrapOnWarnings(bool on);

void enumDesktopWindowNames(Array<String>& out);
void enumFormNames(Array<String>& out);
void enumWindowNames(Array<String>& out);

class PopupMenu {
 public:
  void empty() { entries_.clear(); }
  void addText(const std::string& t) { entries_.push_back(t); }
  /// Opens at the pointer; the picked text, or "" when dismissed.
  std::string show() const;
  long count() const { return static_cast<long>(entries_.size()); }

 private:
  std::vector<std::string> entries_;
};

}  // namespace deskside
