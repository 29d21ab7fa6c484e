/*
 * Resolves a requested path first and tests only the result. The constructor puts the directories
 * through the same resolved() as requests, so inside() compares like with like. formFiles() passes
 * what it finds back through resolve(), so listing and opening obey one rule.
 */
#include "app/web/AllowedDirs.h"

#include <algorithm>

namespace deskside::web {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  // Unlike canonical, this accepts a path whose last parts do not exist yet, as when a new form is
  // saved.
  fs::path r = fs::weakly_canonical(abs, ec);
  return ec ? fs::path{} : r;
}

/// Whether `p` lies strictly inside `dir`, compared component by component, so that
/// "/forms-old/x" is not taken to be inside "/forms".
bool inside(const fs::path& p, const fs::path& dir) {
  auto d = dir.begin(), e = dir.end();
  auto q = p.begin();
  for (; d != e; ++d, ++q) {
    if (d->empty()) continue;  // a trailing separator
    if (q == p.end() || *q != *d) return false;
  }
  // Something must be left over: with `dir` "/forms", "/forms/a.json" leaves "a.json" and passes,
  // while "/forms" itself leaves nothing and is refused.
  return q != p.end();
}

}  // namespace

bool isFormFileName(const fs::path& p) {
  return (p.extension() == ".json" || p.extension() == ".lfm") && p.stem() != "";
}

AllowedDirs::AllowedDirs(const std::vector<fs::path>& dirs) {
  for (const fs::path& d : dirs) {
    fs::path r = resolved(d);
    if (!r.empty() && std::find(dirs_.begin(), dirs_.end(), r) == dirs_.end()) dirs_.push_back(r);
  }
}

std::optional<fs::path> AllowedDirs::resolve(const std::string& requested) const {
  if (requested.empty() || requested.find('\0') != std::string::npos) return std::nullopt;
  fs::path r = resolved(fs::path(requested));
  if (r.empty() || !isFormFileName(r)) return std::nullopt;
  std::error_code ec;
  if (fs::is_directory(r, ec)) return std::nullopt;
  for (const fs::path& d : dirs_)
    if (inside(r, d)) return r;
  return std::nullopt;
}

std::vector<fs::path> AllowedDirs::formFiles() const {
  std::vector<fs::path> out;
  for (const fs::path& d : dirs_) {
    std::error_code ec;
    for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || !isFormFileName(it->path())) continue;
      // A link that leads out of the directory is not offered either.
      if (auto r = resolve(it->path().string())) out.push_back(*r);
    }
  }
  // Two links to one file resolve to the same path; sorting puts them side by side, which unique
  // needs.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace deskside::web
