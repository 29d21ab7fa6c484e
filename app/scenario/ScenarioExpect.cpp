// The scenario expectations. Each reads the desktop as it is and runs no event: a check never
// changes what it checks (expect refused excepted, which tries a write on purpose).
#include <regex>

#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioWords.h"
#include "desktop/data/DataStore.h"
#include "desktop/platform/ClipboardPlatform.h"
#include "frame/HostError.h"

namespace deskside::app {

using R = ScenarioRunner;
using scenario::asWord;
using scenario::asWords;

namespace {

std::string yesNo(bool b) { return b ? "yes" : "no"; }

std::string hostErrorText(const HostError& e) { return "error " + std::to_string(e.code) + ": " + e.text(); }

std::string names(Window& w, const std::vector<ObjId>& ids) {
  std::vector<std::string> out;
  for (ObjId id : ids)
    if (Object* o = w.find(id)) out.push_back(o->name);
  return out.empty() ? "nothing" : asWords(out);
}

std::string listOrNone(const std::vector<std::string>& v) { return v.empty() ? "none" : asWords(v); }

/// A scenario's regular expression (ECMAScript), matched against a whole line. The matcher
/// that takes the line's characters one at a time is used, in time and stack that grow with
/// the line alone: the one that tries each way in turn recursed once per character, past the
/// stack on a line of some ten thousand, and takes exponential time on patterns such as
/// "(a|a)*b". Only a back-reference needs that one, and it is given short lines only.
class LineRegex {
 public:
  /// Throws std::regex_error when the pattern is malformed.
  explicit LineRegex(const std::string& pattern) {
    try {
      // With libstdc++'s __polynomial flag a pattern holding a back-reference is rejected with
      // error_complexity. Only that code leads to the second compile; any other means a malformed
      // pattern and goes on to the caller.
      re_.assign(pattern, std::regex::ECMAScript | std::regex_constants::__polynomial);
    } catch (const std::regex_error& e) {
      if (e.code() != std::regex_constants::error_complexity) throw;
      re_.assign(pattern, std::regex::ECMAScript);
      backReference_ = true;
    }
  }
  bool matches(const std::string& line) const {
    if (backReference_ && line.size() > kBackReferenceLine)
      throw DesktopError("a regular expression with a back-reference is matched against lines of up to " +
                         std::to_string(kBackReferenceLine) + " bytes, and this one has " + std::to_string(line.size()));
    // The whole line has to match: "ab" does not match the line "abc", but "ab.*" does.
    return std::regex_match(line, re_);
  }

 private:
  static constexpr std::size_t kBackReferenceLine = 2000;
  std::regex re_;
  bool backReference_ = false;
};

}  // namespace

// Finds the list behind a reference, which may be the list itself or an object that holds one. The
// list checks below go through here, so naming something without a list is an error and not a
// failed check.
Object& R::listObject(Window& w, const std::string& ref) {
  Object* l = desk_.listOf(w, obj(w, ref));
  if (!l) throw DesktopError("\"" + ref + "\" is no list and holds none");
  return *l;
}

R::Check R::expVisible(const Args& a) {
  bool want = a.either(1, "yes", "no");
  bool is = win(a[0]).visible;
  return {want == is, "visible " + yesNo(want), yesNo(is)};
}

R::Check R::expShown(const Args& a) {
  bool want = a.either(2, "yes", "no");
  Window& w = win(a[0]);
  Object& o = obj(w, a[1]);
  // An object shows when it and every container up to the page are visible.
  bool shown = true;
  // Climbs from the object through its parents and stops at the page, whose own Visible is not
  // read. One container with Visible false is enough: a visible button inside a hidden frame is
  // not shown. An object with no Visible value counts as visible.
  for (Object* c = &o; c && c->id != w.formObj; c = w.find(c->parent)) {
    if (const Value* v = c->storedOrDefault("Visible"); v && *v == Value{false}) shown = false;
  }
  return {want == shown, "shown " + yesNo(want), yesNo(shown)};
}

R::Check R::expText(const Args& a) {
  Window& w = win(a[0]);
  std::string t = desk_.displayedText(w, obj(w, a[1]));
  return {t == a[2], "text " + asWord(a[2]), asWord(t)};
}

R::Check R::expCount(const Args& a) {
  long want = a.number(2, 0);
  Object& l = listObject(win(a[0]), a[1]);
  long n = long(l.items.size());
  return {n == want, "count " + std::to_string(want), std::to_string(n)};
}

R::Check R::expLine(const Args& a) {
  long n = a.number(2, 1);
  Object& l = listObject(win(a[0]), a[1]);
  std::string want = "line " + std::to_string(n) + " " + asWord(a[3]);
  if (n > long(l.items.size())) return {false, want, "the list has " + std::to_string(l.items.size()) + " lines"};
  const std::string& is = l.items[std::size_t(n - 1)];
  return {is == a[3], want, asWord(is)};
}

R::Check R::expLineMatch(const Args& a) {
  long n = a.number(2, 1);
  // Compiled before the list is looked up, so a malformed pattern is reported even when the list
  // is too short.
  const LineRegex re(a[3]);
  Object& l = listObject(win(a[0]), a[1]);
  std::string want = "line " + std::to_string(n) + " matching " + asWord(a[3]);
  if (n > long(l.items.size())) return {false, want, "the list has " + std::to_string(l.items.size()) + " lines"};
  const std::string& is = l.items[std::size_t(n - 1)];
  return {re.matches(is), want, asWord(is)};
}

R::Check R::expLines(const Args& a) {
  Object& l = listObject(win(a[0]), a[1]);
  std::vector<std::string> want = a.from(2);
  // The same lines in the same order and no others. With no lines given, the list must be empty.
  return {l.items == want, "lines " + listOrNone(want), listOrNone(l.items)};
}

R::Check R::expContains(const Args& a) {
  Object& l = listObject(win(a[0]), a[1]);
  bool has = std::find(l.items.begin(), l.items.end(), a[2]) != l.items.end();
  return {has, "a line " + asWord(a[2]), listOrNone(l.items)};
}

R::Check R::expSelected(const Args& a) {
  long want = a.number(2, 0);
  Object& l = listObject(win(a[0]), a[1]);
  return {l.selection == want, "highlight on line " + std::to_string(want), std::to_string(l.selection)};
}

R::Check R::expFocus(const Args& a) {
  Window& w = win(a[0]);
  Object& o = obj(w, a[1]);
  Object* f = w.find(w.focus);
  // Decided by id; the names serve only the message.
  return {w.focus == o.id, "focus on " + asWord(o.name), f ? asWord(f->name) : "nothing"};
}

R::Check R::expProp(const Args& a) {
  Window& w = win(a[0]);
  Object& o = obj(w, a[1]);
  std::string want = "prop " + a[2] + " " + asWord(a[3]);
  try {
    std::string is = desk_.getPropertyAsString(w.id, o.id, a[2]);
    return {is == a[3], want, asWord(is)};
  } catch (const HostError& e) {
    // The caught host error becomes a failed check, and errorClear follows so that the check does
    // not leave the error behind for later commands.
    desk_.errorClear();
    return {false, want, hostErrorText(e)};
  }
}

// Passes when the write throws a HostError. When the host accepts the value, the check fails and
// the new value stays in place, as nothing here writes the old one back.
R::Check R::expRefused(const Args& a) {
  Window& w = win(a[0]);
  Object& o = obj(w, a[1]);
  std::string want = a[2] + " refuses " + asWord(a[3]);
  try {
    desk_.setProperty(w.id, o.id, a[2], a[3]);
  } catch (const HostError& e) {
    desk_.errorClear();
    return {true, want, hostErrorText(e)};
  }
  // Reads the property back to show what the accepted write led to, for example "accepted; it
  // reads 5". This read can fail too and must not hide the first result.
  std::string now;
  try {
    now = asWord(desk_.getPropertyAsString(w.id, o.id, a[2]));
  } catch (const HostError&) {
    desk_.errorClear();
    now = "unreadable";
  }
  return {false, want, "accepted; it reads " + now};
}

R::Check R::expSelection(const Args& a) {
  Window& w = win(a[0]);
  std::vector<ObjId> want;
  for (auto& ref : a.from(1)) want.push_back(obj(w, ref).id);
  // Compared as ordered lists, so the same objects selected in another order fail.
  return {w.selection == want, "selection " + names(w, want), names(w, w.selection)};
}

namespace {
// Gives the first dialog in the record not yet marked checked, or null when there is none. The
// expectations on dialogs and popups mark what they get, so with two dialogs recorded the first
// check sees one, the second the other, and after that expNoDialog passes.
DialogRecord* oldestUnchecked(Desktop& d) {
  for (auto& r : d.dialogs())
    if (!r.checked) return &r;
  return nullptr;
}
std::string describe(const DialogRecord& d) {
  if (d.kind == "popup") return "popup " + listOrNone(d.entries);
  return d.kind + " " + asWord(d.title) + " " + asWord(R::dialogText(d));
}
}  // namespace

R::Check R::expDialog(const Args& a) {
  static const std::vector<std::string> kinds{"info", "stop", "question", "error", "form", "font", "popup"};
  if (std::find(kinds.begin(), kinds.end(), a[0]) == kinds.end())
    a.bad("\"" + a[0] + "\" is no kind of dialog (info, stop, question, error, form, font)");
  std::string want = "dialog " + asWords(a.from(0));
  DialogRecord* d = oldestUnchecked(desk_);
  if (!d) return {false, want, "no dialog"};
  // Marked before the comparison, so a mismatch uses the dialog up too and the next check moves on
  // to the one after it.
  d->checked = true;
  // The title and text are compared only when given; the kind alone is enough.
  bool ok = d->kind == a[0] && (a.size() < 2 || d->title == a[1]) && (a.size() < 3 || dialogText(*d) == a[2]);
  return {ok, want, describe(*d)};
}

R::Check R::expPopup(const Args& a) {
  std::vector<std::string> want = a.from(0);
  std::string wanted = "popup " + listOrNone(want);
  DialogRecord* d = oldestUnchecked(desk_);
  if (!d) return {false, wanted, "no dialog"};
  d->checked = true;
  // Entries must agree in number and order. A dialog of another kind fails, and is used up all the
  // same.
  return {d->kind == "popup" && d->entries == want, wanted, describe(*d)};
}

R::Check R::expNoDialog(const Args&) {
  DialogRecord* d = oldestUnchecked(desk_);
  // Leaves the dialog unmarked, so a later expectation can still check it.
  return {d == nullptr, "no dialog", d ? describe(*d) : "none"};
}

R::Check R::expStatus(const Args& a) {
  const auto& s = desk_.statusMessages();
  if (s.empty()) return {false, "status " + asWord(a[0]), "no message"};
  // Only the latest message counts, and it is not used up: the same check can be repeated.
  return {s.back() == a[0], "status " + asWord(a[0]), asWord(s.back())};
}

R::Check R::expClipboard(const Args& a) {
  std::optional<std::string> t = desk_.clipboard().backend().readText();
  std::string found = t ? asWord(*t) : "none";
  // The word "none" stands for no text at all. An empty text on the clipboard is still a text and
  // does not pass it.
  if (a[0] == "none") return {!t, "no text on the clipboard", found};
  return {t && *t == a[0], "clipboard " + asWord(a[0]), found};
}

R::Check R::expPicture(const Args& a) {
  bool want = a.either(0, "yes", "no");
  bool has = desk_.clipboard().backend().hasPicture();
  return {want == has, "picture " + yesNo(want), yesNo(has)};
}

R::Check R::expDataModel(const Args& a) {
  Window& w = win(a[0]);
  std::vector<std::string> want = a.from(1);
  return {w.dataModel == want, "data model " + listOrNone(want), listOrNone(w.dataModel)};
}

R::Check R::expTimer(const Args& a) {
  bool on = a.either(1, "on", "off");
  std::optional<long> ms;
  if (a.size() > 2) {
    if (!on) a.bad("a stopped timer has no interval");
    ms = a.number(2, 1);
  }
  Window& w = win(a[0]);
  ObjId page = 0;
  try {
    // The timer is looked up on this page, so a window without it cannot be checked and gives an
    // error, even when "off" is expected.
    page = desk_.objectByName(w.id, "FirstPage#PAGE");
  } catch (const HostError&) {
    desk_.errorClear();
    throw DesktopError("\"" + a[0] + "\" has no page FirstPage#PAGE: it is no tool");
  }
  std::optional<long> is = desk_.timerInterval(w.id, page);
  std::string want = on ? "timer on" + (ms ? " " + std::to_string(*ms) : std::string()) : "timer off";
  std::string found = is ? "on " + std::to_string(*is) : "off";
  // Without an interval any running timer passes "on". With one it must be equal: "on 500" against
  // a timer of 250 fails and reports "on 250".
  bool ok = on ? (is && (!ms || *is == *ms)) : !is;
  return {ok, want, found};
}

R::Check R::expWindows(const Args& a) {
  std::vector<std::string> want = a.from(0);
  std::vector<std::string> is = desk_.documentWindowTitles();
  return {is == want, "windows " + listOrNone(want), listOrNone(is)};
}

R::Check R::expFile(const Args& a) {
  bool want = a.either(1, "yes", "no");
  std::error_code ec;
  // The error_code form does not throw for a path that cannot be examined; the answer is then no,
  // as it is for a directory.
  bool is = std::filesystem::is_regular_file(desk_.data().resolve(a[0]), ec);
  return {want == is, "file " + yesNo(want), yesNo(is)};
}

R::Check R::expRows(const Args& a) {
  long want = a.number(1, 0);
  try {
    long n = desk_.data().recordCount(a[0]);
    return {n == want, "rows " + std::to_string(want), std::to_string(n)};
  } catch (const HostError& e) {
    // A table that cannot be counted is a failed check with the host's error as what was found.
    desk_.errorClear();
    return {false, "rows " + std::to_string(want), hostErrorText(e)};
  }
}

R::Check R::expReadable(const Args& a) {
  bool want = a.either(1, "yes", "no");
  std::string found = "yes";
  try {
    // The count is dropped; what matters is whether reading the table throws.
    desk_.data().recordCount(a[0]);
  } catch (const HostError& e) {
    desk_.errorClear();
    found = "no (" + hostErrorText(e) + ")";
  }
  // A failed read is worded "no (error ...)", so anything but a plain "yes" counts as not
  // readable, and the message still carries the reason.
  return {want == (found == "yes"), "readable " + yesNo(want), found};
}

}  // namespace deskside::app
