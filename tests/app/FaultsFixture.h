// A desktop for the fault tests: tools opened by deliverable name from the program's table of
// tools, and what a fault must never leave behind: an error that escaped a handler, a tool
// that stopped polling.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/setup/Tools.h"
#include "desktop/data/DataStore.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::testing {

using Lines = std::vector<std::string>;

/// Every tool's deliverable, in the program's order.
inline std::vector<std::string> everyTool() {
  std::vector<std::string> out;
  for (const app::ToolEntry& t : app::tools()) out.push_back(t.deliverable);
  return out;
}

inline bool isInspector(const std::string& deliverable) { return deliverable.rfind("INSP", 0) == 0; }

class FaultsTest : public DesktopTest {
 protected:
  void openTool(const std::string& deliverable) { desk.openTool(deliverable, app::makeTool(deliverable)); }
  void tick(int n = 1) { desk.wait(500L * n); }

  /// The texts of the error boxes shown for errors that escaped a handler.
  Lines escaped() {
    Lines out;
    for (auto& d : desk.dialogs())
      if (d.escaped) out.push_back(d.text);
    return out;
  }
  std::optional<long> timer(const std::string& deliverable) {
    Window& w = desk.window(deliverable);
    return desk.timerInterval(w.id, desk.objectByName(w.id, "FirstPage#PAGE"));
  }
  bool visible(const std::string& deliverable) { return desk.window(deliverable).visible; }
  /// The newest dialog of a kind, or nullptr.
  const DialogRecord* lastDialog(const std::string& kind) {
    for (auto it = desk.dialogs().rbegin(); it != desk.dialogs().rend(); ++it)
      if (it->kind == kind) return &*it;
    return nullptr;
  }
  /// Answers whatever waits the way a developer in a hurry would: Yes, the first entry, the
  /// first object, Save, the font as it was, the options unchanged.
  void answerEverything() {
    desk.user().responder = [this](const std::string& kind, const std::string&) -> std::optional<Lines> {
      if (before) before();
      if (kind == "answer") return Lines{"Yes"};
      if (kind == "popup") {
        const DialogRecord* d = lastDialog("popup");
        return Lines{d && !d->entries.empty() ? d->entries.front() : "none"};
      }
      if (kind == "pickone") return Lines{"1"};
      if (kind == "colors") return Lines{"Save", "1=255"};
      if (kind == "font") return Lines{"Arial", "10", "0", "700", "0", "0"};
      if (kind == "control") return Lines{};
      return std::nullopt;
    };
  }
  /// Run once before an answer is given (see answerEverything).
  std::function<void()> before;
};

}  // namespace deskside::testing
