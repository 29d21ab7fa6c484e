// Whatever an .lfm text holds, reading it either gives a document or throws LfmError; a document
// read is written back to exactly the bytes it came from, also through the host's model and back
// unchanged; and a change to it writes a text that reads again with the change in it.
#include <cstdint>
#include <string>

#include "formats/lfm/Mapping.h"
#include "formats/lfm/Reader.h"
#include "formats/lfm/Writer.h"

using namespace deskside::lfm;

namespace {

void changeEverything(Object& o, int& n) {
  o.set("Left", Value::ofInteger(++n));
  if (!o.props.empty() && !sameName(o.props.front().name, "Left")) o.props.front().removed = true;
  for (Object& c : o.children) changeEverything(c, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Document doc;
  try {
    doc = readLfm(text, "fuzz.lfm");
  } catch (const LfmError&) {
    return 0;
  }
  if (writeLfm(doc) != text) __builtin_trap();
  const Written same = fromHost(doc, toHost(doc));
  if (writeLfm(same.doc) != text || !same.changes.empty()) __builtin_trap();
  int n = 0;
  changeEverything(doc.root, n);
  doc.root.addChild("Added", "TLabel").set("Caption", Value::ofString("new\r\n"));
  const std::string changed = writeLfm(doc);
  try {
    const Document again = readLfm(changed, "fuzz.lfm");
    const Property* left = again.root.find("Left");
    if (!left || left->value.integer != 1 || !again.root.findObject("Added")) __builtin_trap();
  } catch (const LfmError&) {
    __builtin_trap();
  }
  return 0;
}
