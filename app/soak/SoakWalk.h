// The soak's walk: its randomness, the gestures it makes, the answers it gives and the checks
// it runs after every step. Private to Soak.cpp and SoakGestures.cpp.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/scenario/ScenarioRunner.h"
#include "app/soak/Soak.h"

namespace deskside::app {

using Words = std::vector<std::string>;

class SoakWalk {
 public:
  SoakWalk(Desktop& desk, const SoakOptions& options, SoakReport& report);
  void run();

 private:
  // ---- randomness: one generator of our own, so a seed walks the same everywhere
  std::uint64_t next();
  long below(long n);  ///< 0 .. n-1; 0 when n < 1
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[std::size_t(below(long(v.size())))];
  }

  // ---- lines (Soak.cpp)
  /// Runs one scenario line, writing it (after the answers it took) to the scenario; false,
  /// with the failure recorded, when the runner printed an ERROR or FAIL for it.
  bool runLine(const Words& words);
  void write(const std::string& line);
  void fail(const std::string& why);

  // ---- answers (Soak.cpp)
  std::optional<Words> answer(const std::string& kind);

  // ---- checks (Soak.cpp)
  /// Whether each open tool's window must be shown after its next tick, by deliverable.
  std::map<std::string, bool> predict();
  bool checkStep(const std::map<std::string, bool>& shown);
  /// Keeps each form's state under its history's name for it, and after an undo or a redo
  /// checks that the form is as it was under that name; false, with the failure recorded,
  /// when it is not.
  bool checkHistory(const Words& line);
  /// Everything of a form that its history keeps, as one text.
  std::string formState(Window& w);
  /// Whether the tool's window must be shown (true) or hidden (false) after its next tick, by
  /// its polling rules and the desktop as it stands; nullopt when that depends on state the
  /// walk cannot see.
  std::optional<bool> expectedVisible(const Window& tool);
  /// The same for an inspector, whose tick also depends on the subject it holds.
  std::optional<bool> inspectorVisible(const Window& tool);
  bool attachableNow(const std::string& title);
  /// "" when the inspector's per-line arrays describe every line of its list.
  std::string inspectorArraysDisagree(const std::string& deliverable);

  // ---- gestures (SoakGestures.cpp)
  Words nextGesture();
  std::vector<Words> preamble();
  Words openDocument();
  Words addObject(Window& w);
  Words setProperty(Window& w);
  Words deleteObject(Window& w);
  /// The designer's gestures: drawing, the object clipboard, arranging, undo, redo, reset.
  Words designGesture(Window& w);
  Words selectObjects(Window& w);
  Words subjectGesture();
  Words windowGesture();
  Words dataGesture();
  Words toolOpenOrClose();
  Words toolGesture(Window& tool);
  /// The inspector's sheet worked on the way a developer does: lines clicked, right-clicked
  /// for their pickers, values typed.
  Words inspectorGesture(Window& inspector);
  Words objectGesture(Window& tool, Object& o);

  // ---- what the desktop holds now
  /// The tools' windows, or the other windows that a line can name by their title.
  std::vector<Window*> windows(bool tools);
  std::vector<Window*> subjects();
  std::vector<std::string> closedTools();
  std::string ref(Window& w, const Object& o) { return desk_.fullName(w, o); }
  std::string uniqueTitle();
  std::string uniqueName();
  std::string someText();
  std::string valueFor(const PropDef& def);

  Desktop& desk_;
  SoakOptions options_;
  SoakReport& report_;
  Tally tally_;
  std::ostringstream runnerOut_;
  ScenarioRunner runner_;
  std::uint64_t state_;
  Words answered_;  ///< answer lines given while the current line ran
  std::size_t dialogsSeen_ = 0;
  long counter_ = 0;
  /// The inspector whose sheet line the last step clicked: a developer often right-clicks next.
  std::string clickedSheet_;
  std::vector<std::string> available_;  ///< every tool, by deliverable
  /// The walk's tables in WORK: 'p' plain, 'c' corrupt, 'e' encrypted.
  std::map<std::string, char> tables_;
  /// The keys of the records the walk put into each plain table: a taken key is refused.
  std::map<std::string, std::set<long>> keys_;
  /// The properties the walk made the host refuse: a developer's write of them fails too.
  std::set<std::tuple<WinId, ObjId, std::string>> refused_;
  /// Each form's states by its history's name for them (WindowHistory::state).
  std::map<WinId, std::map<std::uint64_t, std::string>> states_;
};

}  // namespace deskside::app
