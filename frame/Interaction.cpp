/*
 * Forwards every call to whatever host() returns at that moment, so no state is kept here beyond a
 * PopupMenu's own entries, and a HostError raised on the way reaches the caller untrapped.
 */
#include "frame/Interaction.h"

#include "frame/Host.h"

namespace deskside {

void message(const std::string& text) { host().message(text); }
void msgInfo(const std::string& title, const std::string& text) { host().msgInfo(title, text); }
void msgStop(const std::string& title, const std::string& text) { host().msgStop(title, text); }
std::string msgQuestion(const std::string& title, const std::string& text) {
  return host().msgQuestion(title, text);
}
void sleep(long ms) { host().sleep(ms); }
void sleep() { host().yield(); }
void delayScreenUpdates(bool on) { host().delayScreenUpdates(on); }
void tracerOff() { host().tracerOff(); }

void errorShow() { host().errorShow(); }
bool errorPop() { return host().errorPop(); }
int errorCode() { return host().errorCode(); }
void errorClear() { host().errorClear(); }
void errorTrapOnWarnings(bool on) { host().errorTrapOnWarnings(on); }

// Assigning through items() replaces the whole array, so its earlier size and contents don't
// matter: three names give subscripts 1 to 3, and with none even out[1] raises.
void enumDesktopWindowNames(Array<String>& out) { out.items() = host().desktopWindowNames(); }
void enumFormNames(Array<String>& out) { out.items() = host().formNames(); }
void enumWindowNames(Array<String>& out) { out.items() = host().windowNames(); }

// The entries stay after showing, so a menu that is reused needs empty() before new texts are
// added.
std::string PopupMenu::show() const { return host().popup(entries_); }

}  // namespace deskside
