// Scenario lines: splitting never crashes, a word written back by asWord reads back the same,
// and the desktop and designer commands carry out or refuse whatever words they are given.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"

using namespace deskside;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Commands that touch only the in-memory desktop; those that wait, open tools or files are
  // left out so that one input cannot run for minutes.
  static const std::set<std::string> allowed{"form", "report", "library", "window", "dialogform", "toplevel",
                                             "add", "set", "delete", "select", "arrive", "mode", "datamodel",
                                             "drawing", "front", "close", "move", "minimize", "restore",
                                             "refuse", "accept", "clipboard", "fault", "expect", "answer", "popup",
                                             // the designer's: every change kept, taken back and done again
                                             "selectall", "draw", "copy", "cut", "paste", "duplicate", "align",
                                             "nudge", "undo", "redo", "reset"};
  Desktop desk{DesktopOptions{}};
  std::ostringstream out;
  app::Tally tally;
  app::ScenarioRunner runner(desk, out, ".", tally);
  std::istringstream lines(input);
  std::string line;
  int n = 0;
  while (std::getline(lines, line) && n < 64) {
    ++n;
    std::vector<std::string> words;
    try {
      words = scenario::splitWords(line);
    } catch (const scenario::SyntaxError&) {
      continue;
    }
    for (const auto& w : words) {
      auto back = scenario::splitWords(scenario::asWord(w));
      if (back.size() != 1 || back[0] != w) __builtin_trap();
    }
    if (words.empty() || !allowed.count(words[0])) continue;
    if (words[0] == "expect" && words.size() > 1 && (words[1] == "file" || words[1] == "rows")) continue;
    if (runner.runLine("fuzz:" + std::to_string(n), words) == app::ScenarioRunner::Outcome::error) break;
  }
  return 0;
}
