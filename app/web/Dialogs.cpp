/*
 * Puts a waiting dialog into JSON for the page, finds the log record it belongs to, and judges or
 * supplies the words that answer it. checkAnswer and dismissAnswer both branch on the dialog's
 * kind and must stay in step: for each kind checkAnswer knows, the words dismissAnswer gives pass
 * its test. The functions keep no state between calls.
 */
#include "app/web/Dialogs.h"

#include <algorithm>

#include "frame/Text.h"

namespace deskside::web {

nlohmann::json dialogJson(const PageDialog& d) {
  return {{"id", d.id},       {"kind", d.kind},     {"what", d.what},       {"title", d.title},
          {"text", d.text},   {"entries", d.entries}, {"fields", d.fields}, {"data", d.data}};
}

nlohmann::json pickerData(Desktop& desk, const std::string& kind) {
  nlohmann::json data = nlohmann::json::object();
  if (kind == "colors") {
    // Stays an empty array when no constant is in the group, so the key is present for this kind
    // either way.
    nlohmann::json palette = nlohmann::json::array();
    for (const Constant& c : desk.model().constants())
      if (c.group == "Colors") palette.push_back({{"name", c.name}, {"value", c.value}});
    data["palette"] = palette;
  } else if (kind == "control") {
    nlohmann::json classes = nlohmann::json::array();
    for (const ClassDef& c : desk.model().classes()) classes.push_back(c.name);
    data["classes"] = classes;
  }
  return data;
}

// Every answer kind not named here falls to "form", which is how pickone, colors and control share
// one record kind. The pointer returned leads into the log itself and holds only while that vector
// is unchanged.
const DialogRecord* recordFor(const std::vector<DialogRecord>& log, const std::string& answerKind) {
  std::string want = answerKind == "answer"  ? "question"
                     : answerKind == "popup" ? "popup"
                     : answerKind == "font"  ? "font"
                                             : "form";
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    if (it->kind == want) return &*it;
  return nullptr;
}

std::optional<std::string> checkAnswer(const PageDialog& d, const std::vector<std::string>& words) {
  // Run before words[0] is read, so an empty answer is refused rather than indexed.
  auto one = [&]() -> std::optional<std::string> {
    if (words.size() != 1) return "this dialog takes one answer, not " + std::to_string(words.size());
    return std::nullopt;
  };
  if (d.kind == "answer") {
    if (auto r = one()) return r;
    if (words[0] != "Yes" && words[0] != "No") return "a question is answered Yes or No, not \"" + words[0] + "\"";
    return std::nullopt;
  }
  if (d.kind == "popup") {
    if (auto r = one()) return r;
    if (words[0] == "none" || std::find(d.entries.begin(), d.entries.end(), words[0]) != d.entries.end())
      return std::nullopt;
    return "the popup has no entry \"" + words[0] + "\"";
  }
  if (d.kind == "pickone") {
    if (auto r = one()) return r;
    double n;
    const long count = long(d.fields.size());
    // Comparing n with its whole part refuses fractions such as 2.5. The count itself is allowed:
    // three fields accept 0 to 3, with 0 for no pick.
    if (!toNumber(words[0], n) || n != double(long(n)) || n < 0 || n > count)
      return "pick a number from 0 to " + std::to_string(count) + ", not \"" + words[0] + "\"";
    return std::nullopt;
  }
  if (d.kind == "colors") {
    if (words.empty()) return "the colour mixer closes with a verdict";
    // Starts at 1 because words[0] is the verdict, whose text is not checked. In "3=255" only the
    // slot before the first equals sign is tested; "65=0" is refused.
    for (std::size_t i = 1; i < words.size(); ++i) {
      auto eq = words[i].find('=');
      double slot;
      if (eq == std::string::npos || !toNumber(words[i].substr(0, eq), slot) || slot != double(long(slot)) ||
          slot < 1 || slot > 64)
        return "\"" + words[i] + "\" is no SLOT=VALUE with a slot from 1 to 64";
    }
    return std::nullopt;
  }
  if (d.kind == "control") {
    // An empty word has no equals sign, so the test ends before front() is called on it. "=5" is
    // refused, "Key=" passes, and so does an answer of no words.
    for (const std::string& w : words)
      if (w.find('=') == std::string::npos || w.front() == '=') return "\"" + w + "\" is no KEY=VALUE";
    return std::nullopt;
  }
  if (d.kind == "font") {
    if (words.size() != 6) return "the font dialog gives six texts, not " + std::to_string(words.size());
    return std::nullopt;
  }
  if (d.kind == "info" || d.kind == "stop" || d.kind == "error") return std::nullopt;
  return "there is no dialog of kind \"" + d.kind + "\"";
}

std::vector<std::string> dismissAnswer(const PageDialog& d) {
  if (d.kind == "answer") return {"No"};
  if (d.kind == "popup") return {"none"};
  if (d.kind == "pickone") return {"0"};
  if (d.kind == "colors") return {"Cancel"};
  if (d.kind == "font") {
    std::vector<std::string> texts = d.fields;
    // Pads with empty texts or cuts to the six checkAnswer demands, and makes sure texts[3]
    // exists.
    texts.resize(6);
    // The dialog starts from bold as 1 but hands bold back as the weight 700: a 1 coming
    // back would take the bold away.
    double bold;
    // "1" becomes "700", while "0" or a text that is no number stays as it is.
    if (toNumber(texts[3], bold) && bold != 0) texts[3] = "700";
    return texts;
  }
  return {};
}

}  // namespace deskside::web
