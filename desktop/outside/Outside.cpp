// Stand-ins for the outside components behind :PROP: (the options, pick-one, object selecter,
// colour mixer and highlights forms, the method library) and the font dialog library.
//
// They do what the tools rely on and no more: each answers through the User, and every one
// that is shown is logged. The options form really stores the settings it is given.
#include <algorithm>

#include "desktop/Desktop.h"
#include "desktop/data/DataStore.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

namespace {

std::string upperName(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

/// ":PROP:CONTROL" -> "CONTROL"; names outside :PROP: come back as they are.
std::string componentName(const std::string& name) {
  std::string u = upperName(name);
  if (u.rfind(":PROP:", 0) == 0) return u.substr(6);
  return u;
}

std::string titleOf(const std::string& comp) {
  if (comp == "CONTROL") return "Properties Options";
  if (comp == "SELECTER") return "Object Selecter";
  if (comp == "PICKONE") return "Pick One";
  if (comp == "COLORS") return "Colors";
  if (comp == "HILITE") return "Highlights";
  return "";
}

std::string joinBars(const std::vector<std::string>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + v[i];
  return s;
}

/// The names handed to the pick-one form, numbered as its answer counts them.
std::string numbered(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + std::to_string(i + 1) + " " + names[i];
  return s;
}

}  // namespace

std::string Desktop::settingsNow() {
  // What the options form shows the developer before they change it; a table that cannot be
  // read shows nothing, and leaves no error behind for the inspector's own reading to report.
  std::string s;
  CursorId c = 0;
  try {
    c = data_->openCursor(":PROP:SAVEOPT", 0);
    for (bool more = data_->home(c); more; more = data_->next(c))
      s += (s.empty() ? "" : " ") + valueText(data_->field(c, 1)) + "=" + valueText(data_->field(c, 2));
  } catch (const HostError&) {
    errorPop();
  }
  if (c) data_->closeCursor(c);
  return s;
}

WinId Desktop::openForm(const std::string& name) {
  const std::string comp = componentName(name);
  const std::string title = titleOf(comp);
  if (title.empty() || removedOutside_.count(comp))
    raiseHostError(err::peNoForm, "The form " + name + " cannot be opened");
  Window& w = windows_.add(WindowKind::outside, title);
  w.dialog = true;
  w.outsideName = name;
  w.formObj = newObject(w, "Form", "", 0);
  newObject(w, "Page", "", w.formObj);
  logDialog({"form", name, "", {}, false});
  w.dialogIndex = long(dialogs_.size()) - 1;
  return w.id;
}

void Desktop::callFormMethod(WinId id, const std::string& method, std::vector<std::string>& parms) {
  Window& w = needWindow(id);
  if (w.kind != WindowKind::outside) raiseHostError(err::peNoMethod, "\"" + w.title + "\" has no method " + method);
  if (method == "getParms") {
    w.parms = parms;
    if (w.dialogIndex >= 0 && w.dialogIndex < long(dialogs_.size())) dialogs_[w.dialogIndex].fields = parms;
  } else if (method == "returnParms") {
    parms = w.parms;
  } else {
    raiseHostError(err::peNoMethod, "\"" + w.title + "\" has no method " + method);
  }
}

std::string Desktop::waitForm(WinId id) {
  Window& w = needWindow(id);
  if (w.kind != WindowKind::outside) return w.result.value_or("");
  if (w.result) return *w.result;
  const std::string comp = componentName(w.outsideName);
  std::string result;
  if (comp == "PICKONE") {
    Answer a = user_.take("pickone", "the form " + w.outsideName + " (" + numbered(w.parms) + ")");
    result = a.words.empty() ? "0" : a.words[0];
  } else if (comp == "COLORS") {
    Answer a = user_.take("colors", "the form " + w.outsideName + " (slots " + joinBars(w.parms) + ")");
    result = a.words.empty() ? "" : a.words[0];
    for (std::size_t i = 1; i < a.words.size(); ++i) {
      auto eq = a.words[i].find('=');
      if (eq == std::string::npos) throw NoAnswer("colors answer \"" + a.words[i] + "\" is not SLOT=VALUE");
      long slot = std::atol(a.words[i].substr(0, eq).c_str());
      if (slot < 1 || slot > 64) throw NoAnswer("colors answer names slot " + a.words[i].substr(0, eq));
      if (long(w.parms.size()) < slot) w.parms.resize(std::size_t(slot));
      w.parms[std::size_t(slot - 1)] = a.words[i].substr(eq + 1);
    }
  } else if (comp == "CONTROL") {
    Answer a = user_.take("control", "the form " + w.outsideName + " (settings " + settingsNow() + ")");
    for (auto& kv : a.words) {
      auto eq = kv.find('=');
      if (eq == std::string::npos) throw NoAnswer("control answer \"" + kv + "\" is not KEY=VALUE");
      data_->replaceRecords(":PROP:SAVEOPT", kv.substr(0, eq), {kv.substr(eq + 1)});
    }
  }
  // HILITE closes at once; SELECTER stays until closed and gives nothing.
  w.result = result;
  return result;
}

LibraryId Desktop::libraryOpen(const std::string& name) {
  const std::string comp = componentName(name);
  if ((comp != "UTILS" && comp != "API1") || removedOutside_.count(comp))
    raiseHostError(err::peNoForm, "The library " + name + " cannot be opened");
  LibraryId id = nextLib_++;
  libraries_[id] = comp;
  return id;
}

std::string Desktop::libraryCall(LibraryId l, const std::string& method, std::vector<std::string>& args) {
  auto it = libraries_.find(l);
  if (it == libraries_.end()) raiseHostError(err::peUnassigned, "The library is not open");
  if (it->second == "UTILS" && method == "fieldAppearance") return "";
  if (it->second == "API1" && method == "myfont") {
    // hWnd, then the six texts the dialog starts from and overwrites with the choice.
    if (args.size() != 7)
      raiseHostError(err::peInvalidParameter,
                     "myfont takes seven parameters (hWnd, face, size, italic, bold, underline, strikeout), not " +
                         std::to_string(args.size()));
    std::vector<std::string> texts(args.begin() + 1, args.end());
    logDialog({"font", "myfont", "", {}, false, false, texts});
    Answer a = user_.take("font", "the font dialog");
    for (std::size_t i = 0; i < a.words.size() && i < texts.size(); ++i) args[i + 1] = a.words[i];
    return "";
  }
  raiseHostError(err::peNoMethod, "The library " + it->second + " has no method " + method);
}

void Desktop::libraryClose(LibraryId l) { libraries_.erase(l); }

}  // namespace deskside
