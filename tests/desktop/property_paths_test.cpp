// Reads and writes of properties through the model's one path: a read fault belongs to the
// property, whatever the object holds, and every writer meets the same checks.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "desktop/model/PropertyInput.h"
#include "desktop/model/PropertyNames.h"
#include "desktop/model/ValueTexts.h"
#include "frame/Form.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

struct ReadCase {
  const char* mode;
  const char* object;  ///< "" for the form object
  const char* prop;
  int code;            ///< 0: the read gives text
  const char* text;    ///< the value's text, or the error's
};

// FlyAway of a field exists only while the form runs; in a running form it reads as its
// default. (It once read as the marker the class table kept in place of that default.)
TEST_F(DesktopTest, AReadFaultBelongsToThePropertyAndItsMode) {
  const ReadCase cases[] = {
      {"design", "", "PrinterDocument", err::peInternalError, "Reading \"PrinterDocument\" failed inside the host"},
      {"run", "", "printerdocument", err::peInternalError, "Reading \"printerdocument\" failed inside the host"},
      {"design", "#Field3", "FlyAway", err::peCantAccessProperty, "\"FlyAway\" cannot be accessed in design"},
      {"run", "#Field3", "FlyAway", 0, "False"},
      {"design", "#Field3", "DeleteColumn", err::peInvalidProperty, "\"DeleteColumn\" is not a property of #Field3"},
      {"design", "#TableFrame4", "DeleteColumn", err::peWriteOnlyProperty, "\"DeleteColumn\" can only be written"},
  };
  for (const ReadCase& c : cases) {
    const std::string title = std::string("Orders ") + c.mode;
    desk.openDocument("form", title, c.mode);
    desk.addObject(title, "Field", "#Field3", "", {});
    desk.addObject(title, "TableFrame", "#TableFrame4", "", {});
    Form f;
    ASSERT_TRUE(f.attach(title));
    const UIObject o = *c.object ? f(c.object) : f.formObject();
    SCOPED_TRACE(std::string(c.mode) + " " + c.prop);
    try {
      EXPECT_EQ(o.getPropertyAsString(c.prop), c.text);
      EXPECT_EQ(c.code, 0) << "the read did not fail";
    } catch (const HostError& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(e.text(), c.text);
      EXPECT_EQ(errorCode(), c.code);
    }
    errorClear();
    desk.close(title);
  }
}

/// The field #Field3 of a form "Orders", whose Color (spelt as given) the host refuses to
/// change.
UIObject refusingColor(Desktop& desk, const char* spelt) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.refuse("Orders", "#Field3", spelt, true);
  Form f;
  EXPECT_TRUE(f.attach("Orders"));
  return f("#Field3");
}

// A refusal made by the developer stops every way of writing the property: the host's text
// and value writes, and the developer's own set.
TEST_F(DesktopTest, EveryWriterMeetsTheSameRefusal) {
  const UIObject fld = refusingColor(desk, "color");
  EXPECT_THROW(fld.setProperty("Color", "Red"), HostError);
  EXPECT_EQ(errorCode(), err::peRefused);
  errorClear();
  EXPECT_THROW(fld.set("COLOR", Value{std::int64_t{255}}), HostError);
  EXPECT_EQ(errorCode(), err::peRefused);
  errorClear();
  EXPECT_THROW(desk.setProp("Orders", "#Field3", "Color", "Red"), DesktopError);
  EXPECT_EQ(fld.getPropertyAsString("Color"), "White");
  desk.refuse("Orders", "#Field3", "COLOR", false);
  desk.setProp("Orders", "#Field3", "Color", "Red");
  EXPECT_EQ(fld.getPropertyAsString("Color"), "Red");
}

// A tool that tries a property on every object of a large form traps a failure for each that
// lacks it: the stack keeps the newest 64 entries, each with its whole text.
TEST_F(DesktopTest, TrappedFailuresKeepTheirTextsAndTheStackItsNewest) {
  desk.openDocument("form", "Orders");
  for (int i = 0; i < 100; ++i) desk.addObject("Orders", "Field", "F" + std::to_string(i), "", {});
  Form f;
  ASSERT_TRUE(f.attach("Orders"));
  for (int i = 0; i < 100; ++i) EXPECT_THROW(f("F" + std::to_string(i)).getProperty("Thickness"), HostError);
  EXPECT_EQ(errorCode(), err::peInvalidProperty);
  errorShow();
  std::string shown;
  for (int i = 99; i >= 36; --i)
    shown += (shown.empty() ? "" : "\n") + std::string("\"Thickness\" is not a property of F") + std::to_string(i);
  EXPECT_EQ(takeDialogs(), (std::vector<std::string>{"error Error: " + shown}));
}

// Past the newest 64 the oldest entries go; a pop takes the newest, after the stack went
// round as before it.
TEST_F(DesktopTest, TheErrorStackPopsItsNewestAfterTheOldestWent) {
  for (int i = 1; i <= 70; ++i) host().pushError(i, "e" + std::to_string(i));
  EXPECT_EQ(errorCode(), 70);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(host().errorPop());
  EXPECT_EQ(errorCode(), 67);
  host().pushError(99, "e99");
  errorShow();
  std::string shown = "e99";
  for (int i = 67; i >= 7; --i) shown += "\ne" + std::to_string(i);
  EXPECT_EQ(takeDialogs(), (std::vector<std::string>{"error Error: " + shown}));
  EXPECT_EQ(errorCode(), 0);
  EXPECT_FALSE(host().errorPop());
}

// A value written as a value is taken exactly as its text would be: the same stored value, or
// the same refusal.
TEST_F(DesktopTest, AValueWriteIsTheWriteOfItsText) {
  const std::pair<const char*, Value> cases[] = {
      {"Position", Point{1965, 585}},        {"Position", Value{std::string("(10,20)")}},
      {"Color", Value{std::int64_t{255}}},   {"Color", Value{255.0}},
      {"Color", Value{2.5}},                 {"Visible", Value{false}},
      {"Visible", Value{std::int64_t{1}}},   {"Font.Size", Value{11.71875}},
      {"Font.Size", Value{-0.0}},            {"Size", Value{std::int64_t{3}}},
      {"Value", Value{true}},                {"Value", Value{1e20}},
      {"LabelText", Point{1, 2}},            {"Position", Point{1L << 40, 0}},
  };
  // The same object in two forms, one written by value and one by text.
  desk.openDocument("form", "By value");
  desk.openDocument("form", "By text");
  Form byValue, byText;
  ASSERT_TRUE(byValue.attach("By value"));
  ASSERT_TRUE(byText.attach("By text"));
  int n = 0;
  for (const auto& c : cases) {
    // Plain references, not structured bindings: a lambda below uses them.
    const auto& prop = c.first;
    const auto& v = c.second;
    SCOPED_TRACE(std::string(prop) + " " + valueText(v));
    const std::string name = "F" + std::to_string(n++);
    desk.addObject("By value", "Field", name, "", {});
    desk.addObject("By text", "Field", name, "", {});
    auto outcome = [&](Form& f, auto write) {
      try {
        write(f(name));
      } catch (const HostError& e) {
        errorClear();
        return "error " + std::to_string(e.code) + ": " + e.text();
      }
      return "set " + valueText(f(name).getProperty(prop)) + " " + f(name).getPropertyAsString(prop);
    };
    EXPECT_EQ(outcome(byValue, [&](const UIObject& o) { o.set(prop, v); }),
              outcome(byText, [&](const UIObject& o) { o.setProperty(prop, valueText(v)); }));
  }
}

// A list filled a line at a time is written by value (`list.selection = n`, `Value = text`):
// each such write has exactly the effects of the same write by text, on a list of a tool's
// window (which counts its display updates) and on a field holding a list, whether it is
// taken or refused; and so has the handle's own call for it.
TEST_F(DesktopTest, AListWriteByValueIsTheWriteOfItsText) {
  struct Case {
    const char* obj;  ///< the list, or the field holding it
    const char* prop;
    Value v;
    const char* refused = "";  ///< a name the host refuses on the list
  };
  const auto n = [](std::int64_t i) { return Value{i}; };
  const auto t = [](const char* s) { return Value{std::string(s)}; };
  const Case cases[] = {
      {"L", "list.selection", n(2)},  {"L", "list.selection", n(0)},   {"L", "list.selection", n(3)},
      {"L", "list.selection", n(4)},  {"L", "list.selection", n(5)},   {"L", "list.selection", n(-1)},
      {"F", "list.selection", n(4)},  {"F", "list.selection", n(6)},   {"L", "LIST.SELECTION", n(1)},
      {"L", "list.selection", n(1), "list.selection"},                 {"L", "list.selection", t("2")},
      {"L", "Value", t("second, again")}, {"L", "value", t("again")},  {"L", "Value", n(7)},
      {"L", "Value", t("taken"), "list.value"},                         {"L", "Value", t("taken"), "Value"},
      {"F", "Value", t("the field's own")},
  };
  // selection before each case: on a line, past the last line (a new one), and on none.
  for (long at : {2L, 4L, 0L}) {
    int k = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.obj) + " " + c.prop + " " + valueText(c.v) + " at " + std::to_string(at) + " " + c.refused);
      const std::string title = "Tool " + std::to_string(at) + " " + std::to_string(k++);
      struct Outcome {
        std::string result;
        std::vector<std::string> lines;
        long selection, writes, updates, marks;
        bool operator==(const Outcome&) const = default;
      };
      auto outcome = [&](const std::string& win, auto write) {
        desk.openDocument("form", win);
        Window& w = desk.window(win);
        w.isTool = true;
        desk.addObject(win, "Field", "F", "", {});
        desk.addObject(win, "List", "L", "F", {});
        Object& list = desk.object(w, "L");
        list.items = {"first", "second", "third"};
        list.selection = at;
        if (*c.refused) desk.refuse(win, "L", c.refused, true);
        Form f;
        EXPECT_TRUE(f.attach(win));
        const long writes = desk.propertyWrites(), updates = desk.displayUpdates();
        const std::size_t marks = w.shown.objects.size();
        Outcome o;
        try {
          write(f(c.obj));
          o.result = "set";
        } catch (const HostError& e) {
          errorClear();
          o.result = "error " + std::to_string(e.code) + ": " + e.text();
        }
        o.lines = list.items;
        o.selection = list.selection;
        o.writes = desk.propertyWrites() - writes;
        o.updates = desk.displayUpdates() - updates;
        o.marks = long(w.shown.objects.size() - marks);
        if (*c.refused) desk.refuse(win, "L", c.refused, false);
        return o;
      };
      const Outcome byValue = outcome(title + " by value", [&](const UIObject& o) { o.set(c.prop, c.v); });
      const Outcome byText = outcome(title + " by text", [&](const UIObject& o) { o.setProperty(c.prop, valueText(c.v)); });
      EXPECT_EQ(byValue.result, byText.result);
      EXPECT_EQ(byValue, byText);
      // A handle's own list calls (setSelection, setValue) take host calls of their own: the
      // same effects again, taken or refused.
      const auto* i = std::get_if<std::int64_t>(&c.v);
      if (i && std::string_view(c.prop) == "list.selection")
        EXPECT_EQ(outcome(title + " by the handle", [&](const UIObject& o) { o.setSelection(long(*i)); }), byText);
      const auto* s = std::get_if<std::string>(&c.v);
      if (s && std::string_view(c.prop) == "Value")
        EXPECT_EQ(outcome(title + " by the handle", [&](const UIObject& o) { o.setValue(*s); }), byText);
    }
  }
}

// A fraction given as a value is read as the number its text stands for, to the last bit: the
// products of a rescaling run and of factors whose products the text must round, fractions of
// a thousandth and near a billion, where the text changes notation or runs out of digits.
TEST(PropertyInputTest, AFractionGivenAsAValueIsTheNumberOfItsText) {
  std::vector<double> values = {1e-3, 0.0009765625, 0.001953125, 999999999.5, 1e9 + 0.5, 123456789.123456789,
                                0.1 + 0.2, 2.5e-7, 4503599627370495.5, 1.0 / 1024 / 1024};
  for (const double factor : {0.78125, 0.8, 0.75, 1.0 / 3, 0.6, 0.9999999, 1.0 / 65536, 3.0517578125e-5})
    for (long n = -5000; n <= 5000; n += 7) values.push_back(double(n) * factor + double(n % 3) / 64);
  for (const double d : values) {
    const Value v{d};
    const std::string text = valueText(v);
    const auto direct = PropertyInput(v).number(), read = PropertyInput(text).number();
    ASSERT_EQ(direct.has_value(), read.has_value()) << text;
    if (!direct) continue;
    EXPECT_EQ(*direct, *read) << text;
    EXPECT_EQ(std::signbit(*direct), std::signbit(*read)) << text;
  }
}

// The nearest whole number is std::lround's, at the halves, just beside them and at the ends
// of the long integers' range.
TEST(PropertyInputTest, TheNearestWholeNumberIsTheLibrarys) {
  std::vector<double> values = {0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                2147483647.0, -2147483647.0, 2147483646.5, -2147483646.5, 1e-300, 781.25, 11.71875};
  for (long n = -3000; n <= 3000; ++n) {
    values.push_back(double(n) / 8);
    values.push_back(std::nextafter(double(n) + 0.5, 0.0));
  }
  for (const double d : values) EXPECT_EQ(nearestLong(d), std::lround(d)) << d;
}

// An object keeps only the values that differ from its class's: one written back to the
// default is as if it had never been set, and reads the same.
TEST_F(DesktopTest, AValueSetToItsDefaultIsNotKept) {
  desk.openDocument("form", "Orders");
  const ObjId id = desk.addObject("Orders", "Field", "#Field3", "", {{"Color", "Red"}});
  Form f;
  ASSERT_TRUE(f.attach("Orders"));
  const Object& o = desk.window("Orders").objects.at(id);
  EXPECT_TRUE(o.isSet("Color"));
  f("#Field3").setProperty("color", "White");
  f("#Field3").set("Design.SizeToFit", Value{false});
  EXPECT_FALSE(o.isSet("Color"));
  EXPECT_FALSE(o.isSet("Design.SizeToFit"));
  EXPECT_EQ(o.values.size(), 0u);
  EXPECT_EQ(f("#Field3").getPropertyAsString("Color"), "White");
}

// A trapped attempt leaves on the error stack exactly what the raising form leaves when it is
// trapped, and gives its failure as its result.
TEST_F(DesktopTest, AnAttemptFailsAsTheTrappedRaisingFormDoes) {
  const UIObject fld = refusingColor(desk, "Color"), none;
  struct Case {
    const char* what;
    std::function<bool()> attempt;
    std::function<void()> raising;
  } cases[] = {
      {"a property the class lacks", [&] { return fld.tryPropertyAsString("Thickness").has_value(); },
       [&] { fld.getPropertyAsString("Thickness"); }},
      {"a write-only property", [&] { return fld.tryPropertyAsString("DeleteColumn").has_value(); },
       [&] { fld.getPropertyAsString("DeleteColumn"); }},
      {"a text the property cannot take", [&] { return fld.trySetProperty("Position", "(1,"); },
       [&] { fld.setProperty("Position", "(1,"); }},
      {"a refused write", [&] { return fld.trySet("Color", Value{std::int64_t{255}}); },
       [&] { fld.set("Color", Value{std::int64_t{255}}); }},
      {"an unassigned handle", [&] { return none.trySetProperty("Color", "Red"); },
       [&] { none.setProperty("Color", "Red"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.attempt());
    const int code = errorCode();
    errorShow();
    const auto attempted = takeDialogs();
    EXPECT_THROW(c.raising(), HostError);
    EXPECT_EQ(errorCode(), code);
    errorShow();
    EXPECT_EQ(takeDialogs(), attempted);
  }
  EXPECT_EQ(fld.tryPropertyAsString("Color"), "White");
  EXPECT_TRUE(fld.trySetProperty("Position", "(10,20)"));
  EXPECT_EQ(errorCode(), 0);
}

// A tool keeps the names it tries on every object (PropertyName): an operation by such a name
// is the operation by its text, its first use and every later one, on objects of different
// classes alike. Each case runs by text on one form and by kept name on a twin, and leaves
// the same result, error stack and value.
TEST_F(DesktopTest, AKeptNameDoesWhatItsTextDoes) {
  for (const char* title : {"ByText", "ByName"}) {
    desk.openDocument("form", title);
    desk.addObject(title, "Field", "#Field3", "", {});
    desk.addObject(title, "Box", "#Box4", "", {});
    desk.refuse(title, "#Field3", "color", true);
    desk.refuse(title, "#Box4", "color", true);
  }
  Form byText, byName;
  ASSERT_TRUE(byText.attach("ByText"));
  ASSERT_TRUE(byName.attach("ByName"));
  /// What an operation gave, what it left on the stack, and the property's text after it.
  using Op = std::function<std::string(const UIObject&, const std::string&, const PropertyName&, bool kept)>;
  const auto outcome = [&](const UIObject& o, const char* prop, const Op& op, const PropertyName& name, bool kept) {
    std::string out;
    try {
      out = op(o, prop, name, kept);
    } catch (const HostError& e) {
      out = "raised " + std::to_string(e.code) + " " + e.text();
    }
    out += " | code " + std::to_string(errorCode());
    errorShow();
    for (const std::string& d : takeDialogs()) out += " | " + d;
    out += " | after " + o.tryPropertyAsString(prop).value_or("(none)");
    errorClear();
    return out;
  };
  const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  const struct Case {
    const char* prop;  ///< as the tool spells it
    Op op;
  } cases[] = {
      {"font.SIZE", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return (kept ? o.tryPropertyAsString(n) : o.tryPropertyAsString(t)).value_or("(none)");
       }},
      {"Thickness", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return (kept ? o.tryPropertyAsString(n) : o.tryPropertyAsString(t)).value_or("(none)");
       }},
      {"Thicknes", [&](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return flag(kept ? o.trySet(n, Value{2.0}) : o.trySet(t, Value{2.0}));
       }},
      {"DeleteColumn", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return kept ? o.getPropertyAsString(n) : o.getPropertyAsString(t);
       }},
      {"Position", [&](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return flag(kept ? o.trySetProperty(n, "(781.25,20)") : o.trySetProperty(t, "(781.25,20)"));
       }},
      {"Position", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         kept ? o.setProperty(n, "(1,") : o.setProperty(t, "(1,");
         return std::string("set");
       }},
      {"Color", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         kept ? o.set(n, Value{std::int64_t{255}}) : o.set(t, Value{std::int64_t{255}});
         return std::string("set");
       }},
      {"Visible", [&](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return flag(kept ? o.trySet(n, Value{false}) : o.trySet(t, Value{false}));
       }},
      {"VISIBLE", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return valueText(kept ? o.getProperty(n) : o.getProperty(t));
       }},
      {"color", [](const UIObject& o, const std::string& t, const PropertyName& n, bool kept) {
         return valueText(kept ? o.getProperty(n) : o.getProperty(t));
       }},
  };
  for (const Case& c : cases) {
    const PropertyName name(c.prop);
    for (const char* obj : {"#Field3", "#Box4"}) {
      SCOPED_TRACE(std::string(c.prop) + " on " + obj);
      const std::string byItsText = outcome(byText(obj), c.prop, c.op, name, false);
      EXPECT_EQ(outcome(byName(obj), c.prop, c.op, name, true), byItsText);
    }
  }
}

TEST(PropertyNames, ANameIsFoundWhateverItsCaseAndNothingElseIs) {
  const std::pair<const char*, const char*> cases[] = {
      // name asked for, the dictionary's spelling (nullptr: no property)
      {"Position", "Position"},
      {"pOSITION", "Position"},
      {"font.typeface", "Font.Typeface"},
      {"LIST.SELECTION", "list.selection"},
      {"format.numberformat", "Format.NumberFormat"},
      {"Position ", nullptr},
      {"Positio", nullptr},
      {"", nullptr},
      {"list_count", nullptr},
      {"Font`Size", nullptr},
      {"Design.SizeToFitX", nullptr},
      {"Design.ContainObjectsToo", nullptr},
      {"Design.ContainObjects and more", nullptr},
  };
  for (const auto& [name, is] : cases) {
    const auto id = propertyId(name);
    if (!is) {
      EXPECT_FALSE(id) << name;
      continue;
    }
    ASSERT_TRUE(id) << name;
    EXPECT_EQ(propertyName(*id), is);
  }
}

// Every name the host knows, in every case, is found, and a name one character away from it
// (at any place, so every length's last bytes are compared) is not taken for it.
TEST(PropertyNames, EveryNameIsFoundInAnyCaseAndNoNeighbourOfIt) {
  for (PropId id = 0; id < propertyCount(); ++id) {
    const std::string name = propertyName(id);
    std::string upper = name, lower = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(propertyId(name), id) << name;
    EXPECT_EQ(propertyId(upper), id) << upper;
    EXPECT_EQ(propertyId(lower), id) << lower;
    for (std::size_t at = 0; at < name.size(); ++at) {
      std::string near = name;
      near[at] = near[at] == '#' ? '$' : '#';
      EXPECT_FALSE(propertyId(near)) << near;
      // The 0x20 bit makes a letter's other case, and of any other byte another byte ('.'
      // and '\x0e', '_' and DEL): only the letter is the same name.
      std::string flipped = name;
      flipped[at] = char(flipped[at] ^ 0x20);
      if (std::isalpha(static_cast<unsigned char>(name[at]))) EXPECT_EQ(propertyId(flipped), id) << flipped;
      else EXPECT_FALSE(propertyId(flipped)) << flipped;
    }
    EXPECT_FALSE(propertyId(name.substr(0, name.size() - 1) + "#" + name.back())) << name;
  }
}

}  // namespace
}  // namespace deskside
