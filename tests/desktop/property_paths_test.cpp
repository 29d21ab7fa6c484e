// Reads and writes of properties through the model's one path: a read fault belongs to the
// property, whatever the object holds, and every writer meets the same checks.
#include <gtest/gtest.h>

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
      EXPECT_EQ(e.text, c.text);
      EXPECT_EQ(errorCode(), c.code);
    }
    errorClear();
    desk.close(title);
  }
}

// A refusal made by the developer stops every way of writing the property: the host's text
// and value writes, and the developer's own set.
TEST_F(DesktopTest, EveryWriterMeetsTheSameRefusal) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  desk.refuse("Orders", "#Field3", "color", true);
  Form f;
  ASSERT_TRUE(f.attach("Orders"));
  const UIObject fld = f("#Field3");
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

}  // namespace
}  // namespace deskside
