// The quick JSON reader held against the library's parser over one text: the quick one must
// tell the very events the library tells (values, keys, lines), all of them or, where it stops
// short, the first of them, and read must end as the library does, refusals worded and placed
// the same. Shared by the test over the committed files and the fuzz target.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/windows/JsonTree.h"

namespace deskside::jsonagree {

using json::Node;
using Kind = Node::Kind;

/// Each event as a line of text that shows every part of it, a double by its bits.
struct Record : json::Handler {
  std::vector<std::string> events;
  static std::string shown(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += c >= 0x20 && c < 0x7f && c != '\\' ? std::string(1, char(c)) : std::string(hex);
    }
    return out;
  }
  void value(Node&& n) override {
    std::uint64_t bits;
    std::memcpy(&bits, &n.number, sizeof bits);
    events.push_back(std::string(n.kindName()) + " @" + std::to_string(n.line) + " b" + std::to_string(n.boolean) +
                     " i" + std::to_string(n.integer) + " n" + std::to_string(bits) + " '" + shown(n.text) + "' " +
                     std::to_string(n.items.size() + n.members.size()));
  }
  void open(Kind kind, long line) override {
    events.push_back(std::string(kind == Kind::object ? "{" : "[") + " @" + std::to_string(line));
  }
  void key(std::string&& k, long line) override { events.push_back("key '" + shown(k) + "' @" + std::to_string(line)); }
  void close() override { events.push_back("close"); }
};

struct Outcome {
  std::vector<std::string> events;
  std::string error = "none";
  long line = 0;
};

template <class Read>
inline Outcome outcome(Read&& read) {
  Outcome o;
  Record r;
  try {
    read(r);
  } catch (const json::SyntaxError& e) {
    o.error = e.what();
    o.line = e.line;
  }
  o.events = std::move(r.events);
  return o;
}

/// The first place two runs part, or "".
inline std::string parting(const Outcome& want, const Outcome& got) {
  for (std::size_t i = 0; i < std::max(want.events.size(), got.events.size()); ++i) {
    const std::string w = i < want.events.size() ? want.events[i] : "(no more)";
    const std::string g = i < got.events.size() ? got.events[i] : "(no more)";
    if (w != g) return "event " + std::to_string(i) + ": library " + w + ", quick " + g;
  }
  if (want.error != got.error || want.line != got.line)
    return "library: " + want.error + " @" + std::to_string(want.line) + "; quick: " + got.error + " @" +
           std::to_string(got.line);
  return "";
}

struct Agreement {
  std::string parting;  ///< where the ways part, "" when they agree
  bool took = false;    ///< whether the quick reader took the text
};

inline Agreement compare(const std::string& text, int maxDepth) {
  const Outcome library = outcome([&](Record& r) {
    json::Source s(text);
    json::readByLibrary(s, r, maxDepth);
  });
  const Outcome read = outcome([&](Record& r) {
    json::Source s(text);
    json::read(s, r, maxDepth);
  });
  Agreement a;
  a.parting = parting(library, read);
  Record quick;
  json::Source s(text);
  std::size_t told = 0;
  a.took = json::readQuickly(s, quick, maxDepth, told);
  if (a.took && library.error != "none") a.parting += "; the quick reader took what the library refuses";
  if (told != quick.events.size()) a.parting += "; the quick reader miscounted the events it told";
  // Where it stops short, what it told must be what the library tells first.
  if (quick.events.size() > library.events.size() ||
      !std::equal(quick.events.begin(), quick.events.end(), library.events.begin()))
    a.parting += "; the quick reader told events the library does not tell first";
  return a;
}

}  // namespace deskside::jsonagree
