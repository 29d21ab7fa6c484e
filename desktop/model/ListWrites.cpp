// A list's selection and current line written without the general write's look-ups.
//
// A tool fills a list a line at a time: `list.selection = n`, then `Value = text`, once per
// line of a sheet of hundreds. Through write each costs a name look-up and the walk through
// the rows, and `Value` of a List goes through write twice (its row writes list.value). Here
// the same two writes are taken when they are the plain case, with the same effects as write:
// the same count of writes, marks and display updates, the same selection and lines. Anything
// else (a refusal on the object, a value that is no number or text, a line the list cannot
// take, a name spelt another way) is left to write, untouched, so its faults stay write's.
#include <cstring>

#include "desktop/model/Objects.h"
#include "desktop/model/Properties.h"

namespace deskside {

namespace {

bool spelt(std::string_view name, const char* as) {
  const std::size_t n = std::strlen(as);
  return name.size() == n && std::memcmp(name.data(), as, n) == 0;
}

}  // namespace

bool Properties::selectQuickly(Window& w, Object& o, std::int64_t n) {
  // A refusal names any spelling of a name: on an object with one, the general write decides.
  if (!refused_.empty() && refused_.count({w.id, o.id})) return false;
  Object* l = listOf(w, o);
  if (!l || n < 0 || n > std::int64_t(l->items.size()) + 1) return false;
  ++writes_;
  w.shown.mark(o.id);
  l->selection = long(n);
  updated(w);
  return true;
}

bool Properties::lineQuickly(Window& w, Object& o, std::string_view text) {
  static const PropId value = knownProperty("Value");
  if (!refused_.empty() && refused_.count({w.id, o.id})) return false;
  const long lines = long(o.items.size());
  if (!isList(o) || o.selection < 1 || o.selection > lines + 1) return false;
  // Whether the write can pass, without the fault a refusal would make: that one is write's.
  if (unwritable(o.classDef ? o.classDef->find(value) : nullptr)) return false;
  // Value of a List is written as its row writes list.value: two writes, each marked and
  // each drawn.
  writes_ += 2;
  w.shown.mark(o.id);
  w.shown.mark(o.id);
  // A line written over keeps its buffer: a sheet built again over the last one allocates
  // no line.
  if (o.selection == lines + 1) o.items.emplace_back(text);
  else o.items[std::size_t(o.selection - 1)].assign(text);
  updated(w);
  updated(w);
  return true;
}

bool Properties::writeListQuickly(Window& w, Object& o, std::string_view name, const Value& v) {
  if (spelt(name, "list.selection")) {
    const auto* n = std::get_if<std::int64_t>(&v);
    return n && selectQuickly(w, o, *n);
  }
  if (spelt(name, "Value")) {
    const auto* text = std::get_if<std::string>(&v);
    return text && lineQuickly(w, o, *text);
  }
  return false;
}

}  // namespace deskside
