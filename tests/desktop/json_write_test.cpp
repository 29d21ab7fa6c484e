// The JSON writer against the library's dump(2): a text written by the writer is the text a
// whole tree would have dumped, escapes and all, and a text the library will not dump (not
// UTF-8) is refused; with the byte that is escaped, or not UTF-8, at every place of a text,
// since plain runs are looked through a block of bytes at a time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "desktop/windows/JsonWriter.h"

namespace deskside {
namespace {

/// {"k": [text]} as the writer writes it; nullopt when it refuses the text.
std::optional<std::string> written(const std::string& text) {
  std::string out;
  json::Writer w([&out](std::string_view piece) { out += piece; });
  w.openObject();
  w.key("k");
  w.openArray();
  try {
    w.text(text);
  } catch (const json::InvalidText&) {
    return std::nullopt;
  }
  w.close();
  w.close();
  w.finish();
  return out;
}

/// The same as the library dumps it; nullopt when it refuses the text.
std::optional<std::string> dumped(const std::string& text) {
  try {
    return nlohmann::json{{"k", {text}}}.dump(2) + "\n";
  } catch (const nlohmann::json::type_error&) {
    return std::nullopt;
  }
}

TEST(JsonWrite, TextsAreWrittenAsTheLibraryDumpsThemWhereverTheirAwkwardByteFalls) {
  static const std::vector<std::string> kBytes = {
      "\"", "\\", "/", "\n", "\t", "\b", "\f", "\r", "\x01", "\x1f", std::string(1, '\0'), " ", "\x7f", "\x80",
      "\xbf", "\xc3\xa9", "\xc3", "\xc0\x80", "\xe2\x82\xac", "\xed\xa0\x80", "\xef\xbf\xbf", "\xf0\x9f\x98\x80",
      "\xf4\x90\x80\x80", "\xff"};
  for (std::size_t before = 0; before <= 34; ++before) {
    SCOPED_TRACE(before);
    for (const std::string& b : kBytes)
      for (const std::string& after : {std::string(), std::string("bcdefghijklmnopqrstu")}) {
        const std::string text = std::string(before, 'a') + b + after;
        EXPECT_EQ(written(text), dumped(text)) << "with " << b.size() << " byte(s) from " << int(static_cast<unsigned char>(b[0]));
      }
  }
}

/// A list of n small objects inside two levels, its elements from `from` up to `to` written by
/// a branch and put in their place: the text must be the one written whole.
std::string withBranch(int n, int from, int to) {
  std::vector<std::string> pieces;
  json::Writer w([&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  const auto element = [](json::Writer& into, int i) {
    into.openObject();
    into.key("n");
    into.integer(i);
    into.key("empty");
    into.openArray();
    into.close();
    into.close();
  };
  w.openObject();
  w.key("outer");
  w.openArray();
  w.openObject();
  w.key("items");
  w.openArray();
  std::string branchText;
  for (int i = 0; i < n; ++i) {
    if (i == from && from < to) {
      w.handOn();
      pieces.emplace_back();  // the branch's place
      json::Writer branch(w, json::Writer::Branch{});
      for (int k = from; k < to; ++k) element(branch, k);
      branchText = branch.take();
      w.written(to - from);
      i = to - 1;
      continue;
    }
    element(w, i);
  }
  w.close();
  w.key("after");
  w.boolean(true);
  w.close();
  w.close();
  w.close();
  w.finish();
  std::string out;
  bool placed = false;
  for (const std::string& p : pieces) {
    if (p.empty() && !placed && from < to) {
      out += branchText;
      placed = true;
    } else {
      out += p;
    }
  }
  return out;
}

TEST(JsonWrite, APartWrittenByABranchAndPutInPlaceIsTheTextWrittenWhole) {
  struct Case {
    int n, from, to;
  };
  for (const Case c : {Case{5, 0, 5}, Case{5, 0, 2}, Case{5, 2, 4}, Case{5, 3, 5}, Case{1, 0, 1}, Case{4, 1, 2}}) {
    SCOPED_TRACE(std::to_string(c.n) + " elements, " + std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_EQ(withBranch(c.n, c.from, c.to), withBranch(c.n, 0, 0));
  }
}

}  // namespace
}  // namespace deskside
