// The soak's walk: the loop of steps, the answers given to whatever waits, and the checks run
// after every step. The gestures themselves are made in SoakGestures.cpp.
#include "app/soak/Soak.h"

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <ostream>

#include "app/scenario/ScenarioWords.h"
#include "app/setup/Tools.h"
#include "app/soak/SoakWalk.h"
#include "frame/Text.h"
#include "inspector/PropertyInspector.h"

namespace deskside::app {

namespace {

// One step's wait in virtual milliseconds; 20,000 ticks come to 10,000,000 ms.
constexpr long tickMs = 500;

bool isInspector(const std::string& deliverable) { return deliverable.rfind("INSP", 0) == 0; }

}  // namespace

long defaultSoakTicks() {
  if (const char* v = std::getenv("DESKSIDE_SOAK_TICKS")) {
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    // The whole value must be a number above zero: "20x" stops at the x, "" and "0" give 0, and
    // each falls back to the default.
    if (end && *end == '\0' && n > 0) return n;
  }
  return 20000;
}

SoakReport runSoak(Desktop& desk, const SoakOptions& options) {
  SoakReport report;
  // The walk keeps a reference to report and fills it in as it goes, so report has to outlive it.
  SoakWalk walk(desk, options, report);
  walk.run();
  return report;
}

// Mixing the seed with the constant is one-to-one, so different seeds start from different states.
SoakWalk::SoakWalk(Desktop& desk, const SoakOptions& options, SoakReport& report)
    : desk_(desk),
      options_(options),
      report_(report),
      runner_(desk, runnerOut_, std::filesystem::current_path(), tally_),
      state_(options.seed ^ 0x9E3779B97F4A7C15ull) {
  for (const ToolEntry& t : tools()) available_.push_back(t.deliverable);
  // Whatever waits on the developer during a gesture is answered from the walk's own random
  // sequence, so the seed fixes the answers too.
  desk_.user().responder = [this](const std::string& kind, const std::string&) { return answer(kind); };
}

// ---------------------------------------------------------------- randomness

std::uint64_t SoakWalk::next() {
  // splitmix64: small, fast, and the same sequence on every platform and library.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Gives 0 to n-1, and 0 for an empty range without drawing a number; a caller that indexes with
// the result must check for empty itself.
long SoakWalk::below(long n) { return n < 1 ? 0 : long(next() % std::uint64_t(n)); }

// ---------------------------------------------------------------- the walk

void SoakWalk::run() {
  // The walk replays only at the host version it walked: the header says how.
  const std::string& version = desk_.options().version;
  write("# deskside soak --seed " + std::to_string(options_.seed) + " --ticks " + std::to_string(options_.ticks) +
        " --version " + version + "; replay with deskside run --version " + version + " FILE");
  for (const Words& line : preamble()) {
    // Counted before it runs, so a line that fails is in the tally too.
    ++report_.gestures[line[0]];
    if (!runLine(line)) return;
  }
  // Measured from the end of the preamble. The loop tests the time between steps, so a long wait
  // in the last step may carry the walk past it.
  const long end = desk_.now() + options_.ticks * tickMs;
  while (desk_.now() < end) {
    ++report_.steps;
    Words g = nextGesture();
    ++report_.gestures[g[0]];
    if (!runLine(g)) break;
    // Ticks that fell due during the gesture's pauses run first, so that the prediction
    // below is about exactly one tick of each tool.
    if (!runLine({"wait", "0"})) break;
    // Taken right before the tick, since the prediction reads the windows as the tools' polling
    // will find them.
    const std::map<std::string, bool> shown = predict();
    if (!runLine({"wait", std::to_string(tickMs)})) break;
    if (!checkStep(shown)) break;
  }
  report_.ticks = desk_.now() / tickMs;
  desk_.user().responder = nullptr;
}

void SoakWalk::write(const std::string& line) {
  if (!options_.scenario) return;
  // Cleared first, so that a code left by an earlier call is not reported as this write's error.
  errno = 0;
  *options_.scenario << line << "\n";
  // The first error is kept; later lines do not replace it.
  if (!*options_.scenario && report_.writeError.empty())
    report_.writeError = errno ? std::strerror(errno) : "the stream failed";
}

void SoakWalk::fail(const std::string& why) {
  report_.failed = true;
  report_.failure = "step " + std::to_string(report_.steps) + ": " + why;
  write("# SOAK FAILED at " + report_.failure);
}

// Carries out one scenario line and writes it down, with the answers it drew ahead of it, as a
// replay needs them ready before the gesture asks. Any output of the runner means the line failed;
// silence leaves the verdict to checkHistory.
bool SoakWalk::runLine(const Words& words) {
  answered_.clear();
  // Emptied so that output here can have come from this line alone.
  runnerOut_.str("");
  runner_.runLine("soak:" + std::to_string(report_.steps), words);
  for (const std::string& a : answered_) write(a);
  const std::string line = scenario::asWords(words);
  write(line);
  std::string said = runnerOut_.str();
  if (said.empty()) return checkHistory(words);
  if (said.back() == '\n') said.pop_back();
  fail(line + ": " + said);
  return false;
}

// ---------------------------------------------------------------- answers

std::optional<Words> SoakWalk::answer(const std::string& kind) {
  Words words;
  auto& dialogs = desk_.dialogs();
  if (kind == "answer") {
    words = {chance(50) ? "Yes" : "No"};
  } else if (kind == "popup") {
    const DialogRecord* d = dialogs.empty() ? nullptr : &dialogs.back();
    // No usable popup, or one time in five, gives none; otherwise one of the newest popup's own
    // entries.
    if (!d || d->kind != "popup" || d->entries.empty() || chance(20)) words = {"none"};
    else words = {pick(d->entries)};
  } else if (kind == "pickone") {
    long offered = 0;
    // Searches backwards for the newest form dialog. With 3 fields the answer is 0 to 3; with no
    // form found it is 0.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
      if (it->kind == "form") {
        offered = long(it->fields.size());
        break;
      }
    words = {std::to_string(below(offered + 1))};
  } else if (kind == "colors") {
    words = {chance(60) ? "Save" : "Cancel"};
    static const std::vector<std::string> colours{"0", "255", "65280", "16711680", "16777215", "12632256"};
    // Up to three settings for places 1 to 16; the same place may be drawn twice.
    for (long n = below(4); n > 0; --n) words.push_back(std::to_string(1 + below(16)) + "=" + pick(colours));
  } else if (kind == "font") {
    static const std::vector<std::string> faces{"Arial", "Courier New", "MS Sans Serif", "Times New Roman",
                                                "Schrift Ünïcode"};
    static const std::vector<std::string> sizes{"8", "10", "12", "14", "24"};
    static const std::vector<std::string> bold{"0", "700", "1"};
    words = {pick(faces), pick(sizes), chance(30) ? "1" : "0", pick(bold), chance(20) ? "1" : "0",
             chance(10) ? "1" : "0"};
  } else if (kind == "control") {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> settings{
        // Only intervals that tick within a step, and the ones the inspector must refuse.
        {"PollingFrequency", {"500", "abc", "0", "-5", "70000"}},
        {"DisplayConstants", {"Name", "Value", "name"}},
        {"ObjectPolled", {"Selected", "Arrived"}},
        {"ArrivedList", {"Field", "Text", "Button"}},
        {"Colors", {"RGB", "List"}},
        {"PositionStatus", {"Active", "Inactive"}},
        {"LearningMode", {"Active", "Inactive"}},
    };
    for (long n = below(3); n > 0; --n) {
      auto& s = pick(settings);
      words.push_back(s.first + "=" + pick(s.second));
    }
  } else {
    // An unknown kind is left unanswered, and nothing is written down for it.
    return std::nullopt;
  }
  Words line{kind};
  line.insert(line.end(), words.begin(), words.end());
  answered_.push_back(scenario::asWords(line));
  return words;
}

// ---------------------------------------------------------------- checks

bool SoakWalk::attachableNow(const std::string& title) {
  // The first window in the order with this title decides, even when another further on shares it.
  for (WinId id : desk_.windowOrder()) {
    Window& w = desk_.window(id);
    if (w.title == title) return w.attachable() && !w.drawing;
  }
  return false;
}

std::optional<bool> SoakWalk::expectedVisible(const Window& tool) {
  if (desk_.isMinimized()) return false;
  const std::string& d = tool.deliverable;
  if (d == "LOOKOUT640") return true;
  if (isInspector(d)) return inspectorVisible(tool);
  const std::vector<std::string> docs = desk_.desktopWindowNames();
  // Posimark, Shrinkle and Bindlet: the front document window, else the open forms.
  if (!docs.empty() && attachableNow(docs[0])) return true;
  const std::vector<std::string> forms = desk_.formNames();
  if (forms.empty()) return false;
  // A tool's own title may head the form list; the form after it then counts. With the tool alone
  // in the list there is nothing to attach to.
  if (forms[0] == tool.title) return forms.size() >= 2 && attachableNow(forms[1]);
  return attachableNow(forms[0]);
}

std::optional<bool> SoakWalk::inspectorVisible(const Window& tool) {
  auto* insp = dynamic_cast<const inspector::PropertyInspector*>(desk_.openedTool(tool.deliverable));
  if (!insp) return std::nullopt;
  // The tick of the tracking loop, on the subject the inspector holds and the desktop as it
  // stands: tracking shows the window; the failure path keeps it as it is while the saved
  // subject is still in front (or nothing is), and hides it otherwise.
  const inspector::FirstPage_PAGE& page = insp->pageState();
  const Form& f = page.f_PAGE_FORM;
  const bool alive = f.isAssigned() && desk_.windowAlive(f.id());
  std::string saved = page.savedFormTitle_PAGE_STRING;
  const std::vector<std::string> docs = desk_.desktopWindowNames();
  bool tracks = false;
  // An unassigned subject or one whose window still lives may track; a subject whose window has
  // closed goes straight to the failure path.
  if (!f.isAssigned() || alive) {
    // The saved title follows the subject's present one before the front window is compared with
    // it, so a retitled form still counts as saved.
    if (alive && desk_.window(f.id()).title != tool.title) saved = desk_.window(f.id()).title;
    // Another attachable document in front is tracked at once; the inspector itself in front
    // tracks while its subject is alive.
    if (!docs.empty() && docs[0] != tool.title && attachableNow(docs[0])) tracks = true;
    else if (!docs.empty() && docs[0] == tool.title) tracks = alive;
  }
  if (tracks) return true;
  if (docs.empty() || docs[0] == saved) return tool.visible;
  return false;
}

std::string SoakWalk::inspectorArraysDisagree(const std::string& deliverable) {
  auto* tool = dynamic_cast<const inspector::PropertyInspector*>(desk_.openedTool(deliverable));
  if (!tool) return "";
  const inspector::FirstPage_PAGE& page = tool->pageState();
  Window& w = desk_.window(deliverable);
  Object* list = desk_.listOf(w, desk_.object(w, "propertiesList#LIST"));
  if (!list) return deliverable + " has no property list";
  const auto& lines = list->items;
  const auto& names = page.Property_PAGE_ARRAY.items();
  const auto& codes = page.ReadStatus_PAGE_ARRAY.items();
  const auto& values = page.PropertyValue_PAGE_ARRAY.items();
  // Checked before the lines are compared, as the arrays cannot describe lines past their end.
  if (long(lines.size()) > inspector::sheetLines)
    return deliverable + "'s list has " + std::to_string(lines.size()) + " lines, more than its arrays hold";
  static const std::vector<std::string> noProperty{" ", "PROPERTIES EXCLUSIVE TO V. 5.0", "PROPERTIES EXCLUSIVE TO V. 4.5",
                                                   " None"};
  // Line by line, an empty name is allowed just for the headings and blanks above; for a named
  // line the text is rebuilt from name, code and value. Entries past an array's end read as empty.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = deliverable + " line " + std::to_string(i + 1) + " " + scenario::asWord(lines[i]);
    const std::string name = i < names.size() ? names[i] : "";
    if (name.empty()) {
      if (std::find(noProperty.begin(), noProperty.end(), lines[i]) == noProperty.end())
        return where + " shows a property, but its arrays name none";
      continue;
    }
    const std::string code = i < codes.size() ? codes[i] : "";
    const std::string value = i < values.size() ? values[i] : "";
    // A line rewritten in learning mode shows the same in capitals.
    if (lines[i] != inspector::sheetLine(name, code, value) &&
        lines[i] != inspector::sheetLine(upper(name), code, upper(value)))
      return where + " differs from its arrays " + scenario::asWords({name, code, value});
  }
  return "";
}

std::map<std::string, bool> SoakWalk::predict() {
  std::map<std::string, bool> out;
  // A tool with no expectation is left out of the map, and checkStep then skips its visibility.
  for (Window* tool : windows(true))
    if (auto shown = expectedVisible(*tool)) out[tool->deliverable] = *shown;
  return out;
}

bool SoakWalk::checkStep(const std::map<std::string, bool>& shown) {
  auto& dialogs = desk_.dialogs();
  // dialogsSeen_ carries over between steps, so each dialog is looked at once.
  for (; dialogsSeen_ < dialogs.size(); ++dialogsSeen_)
    if (dialogs[dialogsSeen_].escaped) {
      fail("a host error escaped a handler: " + scenario::asWord(dialogs[dialogsSeen_].text));
      return false;
    }
  for (Window* tool : windows(true)) {
    const std::string d = tool->deliverable;
    // The checks run as scenario lines, so the written walk repeats them on replay.
    if (!runLine({"expect", "timer", d, "on"})) return false;
    if (auto it = shown.find(d); it != shown.end())
      if (!runLine({"expect", "visible", d, it->second ? "yes" : "no"})) return false;
    if (isInspector(d)) {
      if (std::string why = inspectorArraysDisagree(d); !why.empty()) {
        fail(why);
        return false;
      }
    }
  }
  return true;
}

}  // namespace deskside::app
