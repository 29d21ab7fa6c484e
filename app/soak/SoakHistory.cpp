// The soak's check of the undo history: after every line each form's state is kept under the
// name its history gives that state, and after an undo (or a redo) the form must be exactly as
// it was when its history last stood there.
#include <map>

#include "app/soak/SoakWalk.h"

namespace deskside::app {

namespace {
/// How many states of one form the walk keeps; older ones are no longer checked.
constexpr std::size_t kStatesKept = 400;
}  // namespace

std::string SoakWalk::formState(Window& w) {
  std::ostringstream out;
  out << w.title << "|";
  for (const std::string& t : w.dataModel) out << t << ",";
  auto object = [&](const Object& o) {
    out << "\n" << o.id << " " << o.cls << " " << o.name << " in " << o.parent << ":";
    // By name: the order in which values were set is no part of the form.
    std::map<std::string, std::string> values;
    for (const auto& [p, v] : o.values) values[propertyName(p)] = valueText(v);
    for (const auto& [p, v] : values) out << " " << p << "=" << v;
    for (long c : o.columnWidths) out << " col " << c;
  };
  object(w.formObject());
  desk_.forEachObject(w, object);
  return out.str();
}

bool SoakWalk::checkHistory(const Words& line) {
  const bool moved = !line.empty() && (line[0] == "undo" || line[0] == "redo");
  for (Window* w : subjects()) {
    auto& kept = states_[w->id];
    const std::uint64_t at = w->history.state();
    std::string now = formState(*w);
    if (auto it = kept.find(at); moved && it != kept.end() && it->second != now) {
      fail(line[0] + " " + w->title + " left the form unlike it was before that step:\nwas " + it->second + "\nnow " + now);
      return false;
    }
    kept[at] = std::move(now);
    if (kept.size() > kStatesKept) kept.erase(kept.begin());
  }
  std::erase_if(states_, [&](const auto& s) { return !desk_.windowAlive(s.first); });
  return true;
}

}  // namespace deskside::app
