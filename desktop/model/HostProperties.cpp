// The host's property operations, forwarded to the model's one read and write path
// (Properties); a fault comes back as the raised HostError, its text made only when read.
#include "desktop/Desktop.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

// The code is read first, since f is given away to make the text. errors_ gets the text before the
// HostError takes it over; the other way round, an emptied text would be pushed.
HostError Desktop::pushFault(PropertyFault&& f) {
  const int code = f.code();
  ErrorText text = faultTexts_.text(std::move(f));
  errors_.push(code, text);
  return HostError(code, std::move(text));
}

// Makes no text: the fault itself goes into errors_. Its code is taken beforehand because the
// order in which a call's arguments are evaluated is unspecified.
void Desktop::reportFault(PropertyFault&& f) {
  const int code = f.code();
  errors_.push(code, std::move(f));
}

// Each operation once, for a name given as a text and for one a tool keeps (whose lookup
// Properties keeps): the two differ in nothing else.

template <class Name>
std::optional<std::string> Desktop::textReported(WinId w, ObjId o, const Name& name) {
  Window& win = needWindow(w);
  PropertyRead r = props_.read(win, needObject(win, o), name);
  // r is given away to make the text, so the fault has to be checked first.
  if (!r.fault) return props_.text(std::move(r));
  reportFault(std::move(*r.fault));
  return std::nullopt;
}

template <class Name>
bool Desktop::writeReported(WinId w, ObjId o, const Name& name, const PropertyInput& in) {
  Window& win = needWindow(w);
  auto f = props_.write(win, needObject(win, o), name, in);
  if (f) reportFault(std::move(*f));
  // Moving the fault out leaves f itself set, so this still tells whether the write passed.
  return !f;
}

// Each raises where it finds the fault: a trapped failure costs the unwinder no frame more.

template <class Name>
Value Desktop::valueOf(WinId w, ObjId o, const Name& name) {
  Window& win = needWindow(w);
  PropertyRead r = props_.read(win, needObject(win, o), name);
  // The fault is pushed to errors_ before the throw begins, so a handler finds it there already.
  if (r.fault) throw pushFault(std::move(*r.fault));
  // A member is not moved on return by itself; without std::move the value would be copied.
  return std::move(r.value);
}

template <class Name>
std::string Desktop::textOf(WinId w, ObjId o, const Name& name) {
  Window& win = needWindow(w);
  PropertyRead r = props_.read(win, needObject(win, o), name);
  if (r.fault) throw pushFault(std::move(*r.fault));
  return props_.text(std::move(r));
}

namespace {
// These give writeValue one string for both kinds of name, as writeListQuickly compares plain
// text.
const std::string& textOfName(const std::string& name) { return name; }
const std::string& textOfName(const PropertyName& name) { return name.text(); }
}  // namespace

template <class Name>
void Desktop::writeValue(WinId w, ObjId o, const Name& name, const Value& v) {
  Window& win = needWindow(w);
  Object& obj = needObject(win, o);
  // True means the write is complete, with its marks and updates; false, that nothing was touched,
  // so write can start afresh. Only list.selection with an integer and Value with a text, spelt
  // exactly so, can pass here: "value" goes on to write.
  if (props_.writeListQuickly(win, obj, textOfName(name), v)) return;
  if (auto f = props_.write(win, obj, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

template <class Name>
void Desktop::writeText(WinId w, ObjId o, const Name& name, const std::string& text) {
  Window& win = needWindow(w);
  if (auto f = props_.write(win, needObject(win, o), name, PropertyInput(text))) throw pushFault(std::move(*f));
}

// Being defined in this file, the templates get their instances from these overloads, one for each
// name type.
std::optional<std::string> Desktop::getPropertyAsStringReported(WinId w, ObjId o, const std::string& name) {
  return textReported(w, o, name);
}
std::optional<std::string> Desktop::getPropertyAsStringReported(WinId w, ObjId o, const PropertyName& name) {
  return textReported(w, o, name);
}
bool Desktop::setPropertyReported(WinId w, ObjId o, const std::string& name, const std::string& text) {
  return writeReported(w, o, name, PropertyInput(text));
}
bool Desktop::setPropertyReported(WinId w, ObjId o, const PropertyName& name, const std::string& text) {
  return writeReported(w, o, name, PropertyInput(text));
}
bool Desktop::setPropertyValueReported(WinId w, ObjId o, const std::string& name, const Value& v) {
  return writeReported(w, o, name, PropertyInput(v));
}
bool Desktop::setPropertyValueReported(WinId w, ObjId o, const PropertyName& name, const Value& v) {
  return writeReported(w, o, name, PropertyInput(v));
}
Value Desktop::getProperty(WinId w, ObjId o, const std::string& name) { return valueOf(w, o, name); }
Value Desktop::getProperty(WinId w, ObjId o, const PropertyName& name) { return valueOf(w, o, name); }
std::string Desktop::getPropertyAsString(WinId w, ObjId o, const std::string& name) { return textOf(w, o, name); }
std::string Desktop::getPropertyAsString(WinId w, ObjId o, const PropertyName& name) { return textOf(w, o, name); }
void Desktop::setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) { writeValue(w, o, name, v); }
void Desktop::setPropertyValue(WinId w, ObjId o, const PropertyName& name, const Value& v) { writeValue(w, o, name, v); }
void Desktop::setProperty(WinId w, ObjId o, const std::string& name, const std::string& text) {
  writeText(w, o, name, text);
}
void Desktop::setProperty(WinId w, ObjId o, const PropertyName& name, const std::string& text) {
  writeText(w, o, name, text);
}

void Desktop::setListSelection(WinId w, ObjId o, long i) {
  Window& win = needWindow(w);
  Object& obj = needObject(win, o);
  // With 3 lines, 0 to 4 can be taken here, 4 being the place for a new line; -1 or 5 goes to
  // write, as does any selection on an object with a refusal.
  if (props_.selectQuickly(win, obj, i)) return;
  static const std::string name = "list.selection";
  const Value v{std::int64_t{i}};
  if (auto f = props_.write(win, obj, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

void Desktop::setListValue(WinId w, ObjId o, std::string_view text) {
  Window& win = needWindow(w);
  Object& obj = needObject(win, o);
  if (props_.lineQuickly(win, obj, text)) return;
  static const std::string name = "Value";
  const Value v{std::string(text)};
  if (auto f = props_.write(win, obj, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

std::string Desktop::getPropertyAsString(Window& w, Object& o, PropId id, const std::string& name) {
  PropertyRead r = props_.read(w, o, id, name);
  if (r.fault) throw pushFault(std::move(*r.fault));
  return props_.text(std::move(r));
}

// A fault is dropped here, neither pushed to errors_ nor thrown, and nullopt is its only trace;
// textReported gives nullopt too, but pushes the fault.
std::optional<std::string> Desktop::propertyTextQuietly(Window& w, Object& o, PropId id, const std::string& name) {
  PropertyRead r = props_.read(w, o, id, name);
  if (r.fault) return std::nullopt;
  return props_.text(std::move(r));
}

void Desktop::setProperty(Window& w, Object& o, PropId id, const std::string& name, const std::string& text) {
  if (auto f = props_.write(w, o, id, name, PropertyInput(text))) throw pushFault(std::move(*f));
}

void Desktop::setPropertyValue(Window& w, Object& o, PropId id, const std::string& name, const Value& v) {
  if (auto f = props_.write(w, o, id, name, PropertyInput(v))) throw pushFault(std::move(*f));
}

}  // namespace deskside
