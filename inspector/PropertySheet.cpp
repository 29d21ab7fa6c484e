// The property sheet: one line per property of the inspected object's class, under the two
// version headings, with the access code and the value read live from the object.
//
// Which properties a class has comes from the class tables, not from the host, so a line may
// name a property the running host lacks: its read fails, and the line shows the error's
// text instead of a value. Line n of the list and element n of the three line arrays always
// belong together; the arrays hold sheetLines elements, and a class needing more lines ends
// its build with the host's error stack before a line without its entries is written.
#include <algorithm>
#include <optional>
#include <string_view>

#include "frame/Actions.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Text.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

constexpr const char* heading50 = "PROPERTIES EXCLUSIVE TO V. 5.0";
constexpr const char* heading45 = "PROPERTIES EXCLUSIVE TO V. 4.5";

/// The text without its trailing blanks, in the buffer.
[[gnu::noinline]] const String& trimmedInto(const String& s, String& buffer) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  buffer.assign(s.data(), n);
  return buffer;
}

/// The record's property name without its trailing blanks: a sheet reads one at every
/// record, and no string need be made for it. The record's own text when it has none (good
/// until the cursor moves), else a copy in the buffer the scan keeps; the copy is out of
/// line, so that the common case is a read and a look at the last character.
const String& readName(const TCursor& tc, String& buffer) {
  const String& s = tc.fieldText("PropertyName");
  if (s.empty() || s.back() != ' ') return s;
  return trimmedInto(s, buffer);
}

bool isPositionProperty(const String& name) {
  return name == "Size" || name == "Position" || name == "FullSize";
}

/// A range that cannot be set (its table failed to open) lists nothing.
long recordsOf(const TCursor& tc) { return tc.isAssigned() ? tc.nRecords() : 0; }

/// Restricts a class table to one class as the table is now. The refreshes since the last
/// build held the cursor to what it had read (batch mode); a build lets go of that first, so
/// that a class table changed meanwhile by another program is seen at the next build.
bool rangeAsItIsNow(TCursor& tc, const String& cls) {
  if (tc.isAssigned()) tc.setBatchOff();
  return tc.setRange(cls, cls);
}

}  // namespace

String accessCode(std::string_view letter) {
  if (letter == "B") return "RW";
  if (letter == "W") return "R";
  return "?";
}

String readErrorText(int code) {
  switch (code) {
    case err::peWriteOnlyProperty: return "Write Only Property";
    case err::peCantAccessProperty: return "Can't access property";
    case err::peInvalidProperty: return "Invalid Property for Object!";
    case err::peInternalError: return "Attempt to get property causes internal error!";
    default: return "N/A";
  }
}

void sheetLine(const String& name, const String& code, const String& value, String& into) {
  const auto end = name.find_last_not_of(' ');
  const std::string_view bare(name.data(), end == String::npos ? 0 : end + 1);
  const long len = static_cast<long>(bare.size());
  // A name longer than the column still keeps one space before its access code.
  const long pad = len < RWColumn ? RWColumn - len : len == RWColumn ? 0 : 1;
  // Blanks of the right size with the three texts copied in, in a buffer the build keeps:
  // the sheet makes one line per property at every build.
  const std::size_t gap = code.size() == 1 ? 3 : 2;
  into.assign(1 + bare.size() + std::size_t(pad) + code.size() + gap + value.size(), ' ');
  char* at = into.data() + 1;
  at = std::copy(bare.begin(), bare.end(), at) + pad;
  at = std::copy(code.begin(), code.end(), at) + gap;
  std::copy(value.begin(), value.end(), at);
}

String sheetLine(const String& name, const String& code, const String& value) {
  String line;
  sheetLine(name, code, value, line);
  return line;
}

namespace {

/// The text a line shows for a read that failed; the read's entry is taken off the stack: it
/// leaves no error and no message.
String failedReadText() {
  const int code = errorCode();
  errorPop();
  return readErrorText(code);
}

/// The property's text by constant name, or the failure's text: tried rather than raised, as
/// a class lists properties the running host lacks and a sheet meets them at every build.
/// The text stays where the host put it: a refresh compares it there and moves no string.
std::optional<String> triedText(const UIObject& obj, const String& name) {
  std::optional<String> text = obj.tryPropertyAsString(name);
  if (!text) text = failedReadText();
  return text;
}

/// The property's raw value as text, or the failure's text. Out of line, with the handler
/// it needs: the tried read, the default, stays a call and a test.
[[gnu::noinline]] std::optional<String> rawText(const UIObject& obj, const String& name) {
  try {
    return valueText(obj.getProperty(name));
  } catch (const HostError&) {
    return failedReadText();
  }
}

}  // namespace

std::optional<String> PropertyInspector::propertyValueText(const UIObject& obj, const String& name) const {
  return displayConstantName_FORM_LOGICAL ? triedText(obj, name) : rawText(obj, name);
}

bool PropertyInspector::lineHasProperty(long n) const {
  const Array<String>& names = page_.Property_PAGE_ARRAY;
  return n >= 1 && n <= names.size() && !names[n].empty();
}

void PropertyInspector::putLine(long n, const String& text) {
  // Touching the line's slot raises the host's subscript error past the last line the
  // arrays hold, before the list gets a line they do not describe.
  (void)page_.Property_PAGE_ARRAY[n];
  propertiesList_.setSelection(n);
  propertiesList_.setValue(text);
}

void PropertyInspector::listRecords(TCursor& tc, const UIObject& obj, const char* readField, long& n) {
  if (!tc.isAssigned()) return;
  String buffer, line;
  tc.scan([&] {
    ++n;
    const String& name = readName(tc, buffer);
    String code = accessCode(tc.textView(readField));
    std::optional<String> value = propertyValueText(obj, name);
    // The line is made first, so that the code and the value can be handed to their arrays.
    sheetLine(name, code, *value, line);
    page_.Property_PAGE_ARRAY[n] = name;
    page_.ReadStatus_PAGE_ARRAY[n] = std::move(code);
    page_.PropertyValue_PAGE_ARRAY[n] = std::move(*value);
    putLine(n, line);
  });
}

void PropertyInspector::loadProperties3_PROC(long si, bool /*clearList*/, bool goToTop) {
  // Lines are overwritten in place and the list is cut to the new length, so clearing the
  // list first would only repaint it twice.
  delayScreenUpdates(Yes);
  try {
    const long before = propertiesList_.count();
    const UIObject obj = page_.uiObjects_PAGE_ARRAY[si];
    const String K = obj.className();
    long n = 0;
    if (!rangeAsItIsNow(page_.tcClassProperties_PAGE_TCURSOR, K)) errorShow();
    page_.Property_PAGE_ARRAY.setSize(sheetLines);
    page_.ReadStatus_PAGE_ARRAY.setSize(sheetLines);
    page_.PropertyValue_PAGE_ARRAY.setSize(sheetLines);
    listRecords(page_.tcClassProperties_PAGE_TCURSOR, obj, r50, n);

    const struct {
      TCursor& tc;
      const char* heading;
      const char* readField;
    } exclusive[] = {
        {page_.tcExclusive50_PAGE_TCURSOR, heading50, r50},
        {page_.tcExclusive45_PAGE_TCURSOR, heading45, r45},
    };
    for (const auto& part : exclusive) {
      putLine(++n, " ");
      putLine(++n, part.heading);
      if (!rangeAsItIsNow(part.tc, K)) errorShow();
      if (recordsOf(part.tc) == 0) putLine(++n, " None");
      else listRecords(part.tc, obj, part.readField, n);
    }

    if (n < before) propertiesList_.setCount(n);
    if (goToTop) propertiesList_.setSelection(1);
    propertiesList_.postAction(UserAction + UApropertyDisplay);
  } catch (const HostError&) {
    errorShow();
  }
  delayScreenUpdates(No);
}

void PropertyInspector::refreshRecords(TCursor& tc, const UIObject& obj, const char* readField, bool positional,
                                       long& m) {
  if (recordsOf(tc) == 0) {
    // Nothing listed: the common part has no lines, an exclusive part its " None" line.
    if (!positional) ++m;
    return;
  }
  tc.setBatchOn();
  const bool inactive = positionStatus_FORM_STRING == "Inactive";
  const bool learning = learningMode_FORM_STRING == "Active";
  String buffer;
  tc.scan([&] {
    ++m;
    try {
      // Every use of the name comes before the line's writes, which may run handlers.
      const String& name = readName(tc, buffer);
      const std::optional<String> read = propertyValueText(obj, name);
      const String& value = *read;
      if (sameText(value, page_.PropertyValue_PAGE_ARRAY[m])) return;
      if (positional && inactive && isPositionProperty(name)) return;
      page_.PropertyValue_PAGE_ARRAY[m] = value;
      const String code = accessCode(tc.textView(readField));
      // In learning mode a rewritten line stands out in capitals until the next build; the
      // padding is counted on the name as stored.
      String line = sheetLine(name, code, value);
      if (learning) line = sheetLine(upper(name), code, upper(value));
      propertiesList_.setSelection(m);
      propertiesList_.setValue(line);
      displayProperty_.setValue(value);
      if (propertiesList_.selection() != m) propertiesList_.setSelection(m);
    } catch (const HostError&) {
      errorClear();
    }
  });
}

void PropertyInspector::checkItsProperties(const UIObject& currentselection) {
  long m = 0;
  refreshRecords(page_.tcClassProperties_PAGE_TCURSOR, currentselection, r50, true, m);
  m += 2;  // the blank line and the 5.0 heading
  refreshRecords(page_.tcExclusive50_PAGE_TCURSOR, currentselection, r50, false, m);
  m += 2;  // the blank line and the 4.5 heading
  refreshRecords(page_.tcExclusive45_PAGE_TCURSOR, currentselection, r45, false, m);
}

}  // namespace deskside::inspector
