// What waits on the developer in the page: the question, popup, outside form or font dialog a
// handler is blocked on, and how the page's answer to it is checked before the desktop sees
// it (the desktop treats a malformed answer as a broken script, so none may get through).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/Desktop.h"

namespace deskside::web {

/// A dialog shown in the page. kind is the answer kind the desktop asks for ("answer" for a
/// question, "popup", "pickone", "colors", "control", "font") or, for boxes that only need
/// acknowledging, the record's kind ("info", "stop", "error").
struct PageDialog {
  long id = 0;
  std::string kind;
  std::string what;                  ///< the desktop's description ("the question \"Delete\"")
  std::string title;                 ///< the record's title (a box's title, ":PROP:COLORS")
  std::string text;                  ///< its text (a box's, a question's)
  std::vector<std::string> entries;  ///< a popup's entries
  std::vector<std::string> fields;   ///< the texts handed to an outside form or the font dialog
  /// What the page's picker shows of the host beside the texts handed over (pickerData).
  nlohmann::json data = nlohmann::json::object();
};

nlohmann::json dialogJson(const PageDialog& d);

/// The host's lists a picker of this kind offers the developer: for the colour mixer the
/// named colours ({"palette": [{"name", "value"}]}, values as the host's numbers), for the
/// options form the class names ({"classes": [...]}); an empty object for other kinds.
nlohmann::json pickerData(Desktop& desk, const std::string& kind);

/// The record in the dialog log that an answer of this kind belongs to: the newest one of the
/// matching record kind (question, popup, form, font); nullptr when there is none.
const DialogRecord* recordFor(const std::vector<DialogRecord>& log, const std::string& answerKind);

/// Why these words cannot answer the dialog, or nullopt when they can: a question takes Yes
/// or No; a popup one of its entries or "none"; pickone a number from 0 to its count of names;
/// colors a verdict and SLOT=VALUE words with slots 1 to 64; control KEY=VALUE words; the font
/// dialog six texts.
std::optional<std::string> checkAnswer(const PageDialog& d, const std::vector<std::string>& words);

/// The answer that leaves things as they were, for a dialog the page dismissed or that the
/// server stops waiting for: No, no popup entry, no pick, no save, no settings, the font
/// dialog's own texts (a bold font's as the weight 700, which is how bold comes back).
std::vector<std::string> dismissAnswer(const PageDialog& d);

}  // namespace deskside::web
