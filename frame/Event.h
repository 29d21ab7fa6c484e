// Events as handlers see them: one class for every kind, carrying what the host's event
// objects offer (isPreFilter, id, reason, modifier keys, the error code) and the hooks for the
// host's default handling.
#pragma once
#include <functional>
#include <string>

#include "frame/Ids.h"

namespace deskside {

class UIObject;

enum class EventKind {
  open,
  close,
  canDepart,
  arrive,
  changeValue,
  newValue,
  mouseDown,
  mouseUp,
  mouseClick,
  mouseDouble,
  mouseRightDown,
  mouseRightUp,
  mouseEnter,
  mouseExit,
  keyPhysical,
  action,
  menuAction,
  pushButton,
  timer,
};

const char* eventKindName(EventKind k);

/// Reasons of newValue events.
namespace reason {
inline constexpr int editValue = 1;     ///< the developer edited the value
inline constexpr int fieldValue = 2;    ///< a handler or the host assigned it
inline constexpr int startupValue = 3;  ///< the field's value when it opened
}  // namespace reason

/// The error code that keeps the focus in a field (canDepart) or refuses a value (changeValue).
inline constexpr int CanNotDepart = -1;

class Event {
 public:
  Event(EventKind kind, WinId win, ObjId target) : kind_(kind), win_(win), target_(target) {}

  EventKind kind() const { return kind_; }
  /// True while the form's handler sees an event addressed to one of its objects.
  bool isPreFilter() const { return preFilter_; }
  /// Action, menu or key id; for timers the page's timer id.
  int id() const { return id_; }
  int reason() const { return reason_; }
  bool isControlKeyDown() const { return ctrl_; }
  bool isShiftKeyDown() const { return shift_; }
  void setErrorCode(int code) { errorCode_ = code; }
  int errorCode() const { return errorCode_; }

  /// Runs the host's built-in handling now instead of after the handlers; at most once.
  void doDefault();
  /// Suppresses the host's built-in handling.
  void disableDefault() { defaultDisabled_ = true; }
  bool defaultDisabled() const { return defaultDisabled_; }
  bool defaultDone() const { return defaultDone_; }

  UIObject target() const;
  /// The target's own name ("" for the form itself).
  std::string targetName() const;
  bool targetIsForm() const { return target_ == 0; }

  /// changeValue: the value proposed; a handler may replace it.
  const std::string& newValue() const { return newValue_; }
  void setNewValue(std::string v) { newValue_ = std::move(v); }

  // Set by the host when it builds and delivers the event.
  WinId window() const { return win_; }
  ObjId targetId() const { return target_; }
  void setPreFilter(bool p) { preFilter_ = p; }
  void setId(int id) { id_ = id; }
  void setReason(int r) { reason_ = r; }
  void setKeys(bool ctrl, bool shift) {
    ctrl_ = ctrl;
    shift_ = shift;
  }
  void setDefault(std::function<void()> d) { default_ = std::move(d); }
  /// Runs the default handling unless disabled or done already; the host calls it after the
  /// handlers.
  void finish();

 private:
  EventKind kind_;
  WinId win_;
  ObjId target_;
  bool preFilter_ = false;
  int id_ = 0;
  int reason_ = 0;
  bool ctrl_ = false;
  bool shift_ = false;
  int errorCode_ = 0;
  bool defaultDisabled_ = false;
  bool defaultDone_ = false;
  std::string newValue_;
  std::function<void()> default_;
};

using Handler = std::function<void(Event&)>;

}  // namespace deskside
