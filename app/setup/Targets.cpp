/*
 * Works out, from paths alone, whether a batch of results would land on one another or on the
 * inputs. Each check asks the caller's targetOf for a file's destination and compares it only
 * after resolved() has brought different spellings together. The refusals assume the files are
 * done in the order given, which resultsMeetInputs tells the caller to keep.
 */
#include "app/setup/Targets.h"

#include <set>
#include <system_error>

namespace deskside::app {

namespace fs = std::filesystem;

fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? fs::absolute(p) : c;
}

std::vector<std::string> refusedTargets(const std::vector<fs::path>& files, const TargetOf& targetOf,
                                        const ResultRules& rules) {
  // A multiset, since one file may be given twice: each turn removes a single entry, so a second
  // mention still counts as unread.
  std::multiset<fs::path> unread;
  for (const fs::path& f : files) unread.insert(resolved(f));
  const std::multiset<fs::path> inputs = unread;
  std::set<fs::path> written;
  const std::string its = std::string("its ") + rules.noun + " would overwrite ";
  std::vector<std::string> why;
  for (const fs::path& file : files) {
    unread.erase(unread.find(resolved(file)));
    const std::optional<fs::path> target = targetOf(file);
    std::string w;
    if (target) {
      const fs::path at = resolved(*target);
      // A refused target is not added to written, so a later file aimed there is judged afresh.
      if (!rules.formFile && inputs.count(at)) w = its + "the form file " + target->string();
      else if (unread.count(at)) w = its + target->string() + " before that is read";
      else if (!written.insert(at).second) w = its + "the " + rules.noun + " at " + target->string();
    }
    why.push_back(std::move(w));
  }
  return why;
}

bool resultsMeetInputs(const std::vector<fs::path>& files, const TargetOf& targetOf) {
  std::multiset<fs::path> inputs;
  for (const fs::path& f : files) inputs.insert(resolved(f));
  for (const fs::path& file : files) {
    const std::optional<fs::path> target = targetOf(file);
    if (target && resolved(*target) != resolved(file) && inputs.count(resolved(*target))) return true;
  }
  return false;
}

std::string whereWritten(const std::optional<std::filesystem::path>& target, bool inPlace) {
  if (!target) return "nothing written (give -o OUT or --in-place)";
  if (inPlace) return "written in place";
  if (*target == "-") return "written to standard output";
  return "written to " + target->string();
}

}  // namespace deskside::app
