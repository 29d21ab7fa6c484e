// Helpers of the .lfm tests: the corpus and the lines that differ between two texts.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace deskside::lfm::test {

inline std::filesystem::path corpusDir() { return std::filesystem::path(DESKSIDE_TEST_DATA) / "formats/lfm/corpus"; }

/// The corpus files, in name order.
inline std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(corpusDir()))
    if (e.path().extension() == ".lfm") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

/// The lines of a that b lacks and the lines of b that a lacks, by a longest common subsequence,
/// each as "-line" or "+line" in the order they stand.
inline std::vector<std::string> lineDiff(const std::string& a, const std::string& b) {
  const auto x = linesOf(a), y = linesOf(b);
  std::vector<std::vector<int>> l(x.size() + 1, std::vector<int>(y.size() + 1, 0));
  for (std::size_t i = x.size(); i-- > 0;)
    for (std::size_t j = y.size(); j-- > 0;)
      l[i][j] = x[i] == y[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
  // Within each run of changed lines the removed ones come first, as a diff shows them.
  std::vector<std::string> out, gone, come;
  auto flush = [&] {
    out.insert(out.end(), gone.begin(), gone.end());
    out.insert(out.end(), come.begin(), come.end());
    gone.clear();
    come.clear();
  };
  std::size_t i = 0, j = 0;
  while (i < x.size() || j < y.size()) {
    if (i < x.size() && j < y.size() && x[i] == y[j]) {
      flush();
      ++i, ++j;
    } else if (j < y.size() && (i == x.size() || l[i][j + 1] > l[i + 1][j])) {
      come.push_back("+" + y[j++]);
    } else {
      gone.push_back("-" + x[i++]);
    }
  }
  flush();
  return out;
}

}  // namespace deskside::lfm::test
