/*
 * Checks one JSON gesture against constant tables before anything acts on it. checkGesture looks
 * up the op's rule, checkWords walks that rule's words, and checkWord tests each value by its
 * kind, going back into checkWords for the entries of a list of places. The first failure ends the
 * walk, and each level puts its own context in front of the reason on the way out. Whether a title
 * or object exists is not looked at here.
 */
#include "app/web/GestureCheck.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace deskside::web {

using nlohmann::json;

namespace {

enum class Word { text, number, flag, names, places };

struct Range {
  double lo, hi;
  const char* unit;
};

// Negative places are allowed, for what lies left of or above the desktop's corner; nudge uses the
// same range for its offsets.
constexpr Range kPos{-double(kDesktopTwips), double(kDesktopTwips), " twips"};
constexpr Range kSize{0, double(kDesktopTwips), " twips"};
constexpr Range kIndex{0, double(INT32_MAX), ""};

// The range counts only for Word::number. The members are filled in order, so a rule with its own
// range must spell out required first.
struct WordRule {
  const char* key;
  Word word;
  bool required = true;
  Range range = kIndex;
};

struct OpRule {
  const char* op;
  std::vector<WordRule> words;
};

// Built once, on the first call. An op left out here is refused by checkGesture even when
// runGesture handles it, so a new gesture needs its entry here too.
const std::vector<OpRule>& opRules() {
  static const std::vector<OpRule> rules = {
      {"select", {{"title", Word::text}, {"objs", Word::names}}},
      {"place", {{"title", Word::text}, {"objs", Word::places}}},
      {"click", {{"title", Word::text}, {"obj", Word::text}, {"line", Word::number, false},
                 {"ctrl", Word::flag, false}, {"shift", Word::flag, false}}},
      {"doubleClick", {{"title", Word::text}, {"obj", Word::text}, {"line", Word::number, false}}},
      {"rightClick", {{"title", Word::text}, {"obj", Word::text}, {"ctrl", Word::flag, false},
                      {"shift", Word::flag, false}}},
      {"key", {{"title", Word::text}, {"obj", Word::text}, {"action", Word::text}}},
      {"type", {{"title", Word::text}, {"obj", Word::text}, {"text", Word::text}}},
      {"focus", {{"title", Word::text}, {"obj", Word::text}}},
      {"choose", {{"title", Word::text}, {"obj", Word::text}, {"value", Word::text}}},
      {"press", {{"title", Word::text}, {"obj", Word::text}}},
      {"hover", {{"title", Word::text}, {"obj", Word::text}}},
      {"menu", {{"title", Word::text}, {"n", Word::number}}},
      {"front", {{"title", Word::text}}},
      {"close", {{"title", Word::text}, {"ifSaved", Word::flag, false}}},
      {"move", {{"title", Word::text}, {"x", Word::number, true, kPos}, {"y", Word::number, true, kPos},
                {"w", Word::number, true, kSize}, {"h", Word::number, true, kSize}}},
      {"mode", {{"title", Word::text}, {"mode", Word::text}}},
      {"minimize", {{"on", Word::flag, false}}},
      {"openTool", {{"name", Word::text}}},
      {"openForm", {{"path", Word::text}}},
      {"save", {{"title", Word::text}}},
      // The page has asked about each modified form while the server stops (WebDesktop::askToStop).
      {"stopAnswered", {{"seq", Word::number}}},
      // The designer's gestures (DesignGestures.h).
      {"draw", {{"title", Word::text}, {"cls", Word::text}, {"x", Word::number, true, kPos}, {"y", Word::number, true, kPos},
                {"w", Word::number, true, kSize}, {"h", Word::number, true, kSize}}},
      {"delete", {{"title", Word::text}}},
      {"copy", {{"title", Word::text}}},
      {"cut", {{"title", Word::text}}},
      {"paste", {{"title", Word::text}}},
      {"duplicate", {{"title", Word::text}}},
      {"align", {{"title", Word::text}, {"how", Word::text}}},
      {"nudge", {{"title", Word::text}, {"dx", Word::number, true, kPos}, {"dy", Word::number, true, kPos}}},
      {"undo", {{"title", Word::text}}},
      {"redo", {{"title", Word::text}}},
      {"reset", {{"title", Word::text}, {"obj", Word::text}, {"prop", Word::text}}},
      {"newForm", {{"kind", Word::text, false}}},
      {"saveAs", {{"title", Word::text}, {"path", Word::text}}},
  };
  return rules;
}

/// An object's place in a "place" gesture: its name, top left and, optionally, its size.
const std::vector<WordRule>& placeRules() {
  // w and h are optional one by one, but place in Gestures.cpp sets the size only when both are
  // sent.
  static const std::vector<WordRule> rules = {{"obj", Word::text},
                                              {"x", Word::number, true, kPos},
                                              {"y", Word::number, true, kPos},
                                              {"w", Word::number, false, kSize},
                                              {"h", Word::number, false, kSize}};
  return rules;
}

std::string shown(const json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}

// Compares the value as a double, so 3.0 passes like 3 while 2.5 does not. Both ends of the range
// pass; with kPos, 1000001 gives "is 1000001, outside -1000000 to 1000000 twips".
std::optional<std::string> checkNumber(const json& v, const Range& r) {
  if (!v.is_number()) return "is no number";
  const double d = v.get<double>();
  // An infinity equals its own floor, so the isfinite test is needed to stop it here.
  if (!std::isfinite(d) || d != std::floor(d)) return "is " + shown(v) + ", not a whole number";
  if (d < r.lo || d > r.hi)
    return "is " + shown(v) + ", outside " + std::to_string(long(r.lo)) + " to " + std::to_string(long(r.hi)) + r.unit;
  return std::nullopt;
}

// Declared ahead because checkWord and checkWords call each other. placeRules holds no list of
// places itself, so the recursion ends one level down.
std::optional<std::string> checkWords(const json& g, const std::vector<WordRule>& rules);

std::optional<std::string> checkWord(const json& v, const WordRule& w) {
  switch (w.word) {
    case Word::text: return v.is_string() ? std::nullopt : std::optional<std::string>("is no text");
    case Word::flag: return v.is_boolean() ? std::nullopt : std::optional<std::string>("is neither true nor false");
    case Word::number: return checkNumber(v, w.range);
    case Word::names:
      if (!v.is_array()) return "is no list";
      for (const json& n : v)
        if (!n.is_string()) return "holds " + shown(n) + ", which is no name";
      return std::nullopt;
    case Word::places:
      if (!v.is_array()) return "is no list";
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_object()) return "holds " + shown(v[i]) + ", which is no object's place";
        // Counted from 1 for the reader: a second entry without x ends up as: the gesture place:
        // "objs" place 2: "x" is missing.
        if (auto why = checkWords(v[i], placeRules())) return "place " + std::to_string(i + 1) + ": " + *why;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

// Rules are tried in table order, which decides the failure reported; keys that no rule names are
// ignored.
std::optional<std::string> checkWords(const json& g, const std::vector<WordRule>& rules) {
  for (const WordRule& w : rules) {
    auto it = g.find(w.key);
    // A null counts as absent, as it does for need in Gestures.cpp.
    if (it == g.end() || it->is_null()) {
      if (w.required) return std::string("\"") + w.key + "\" is missing";
      continue;
    }
    if (auto why = checkWord(*it, w)) return std::string("\"") + w.key + "\" " + *why;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkGesture(const json& g) {
  // The order matters: a const json may only be indexed with a key it holds, so contains comes
  // before g["op"].
  if (!g.is_object() || !g.contains("op") || !g["op"].is_string()) return "each gesture is an object with an \"op\"";
  const std::string op = g["op"].get<std::string>();
  for (const OpRule& r : opRules())
    if (op == r.op) {
      if (auto why = checkWords(g, r.words)) return "the gesture " + op + ": " + *why;
      return std::nullopt;
    }
  // The op can be text of any length, so the message quotes at most 40 bytes of it.
  return "there is no gesture \"" + (op.size() > 40 ? op.substr(0, 40) + "..." : op) + "\"";
}

}  // namespace deskside::web
