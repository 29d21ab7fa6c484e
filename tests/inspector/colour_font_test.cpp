// The colour mixer (what each class sends in the 16 slots, what "Save" puts back, and the
// styles that keep a colour as it is) and the font step (the style taken apart for the dialog
// and built again, bold only at the weight 700, the multiple-object question, and the large
// layout's step without a dialog).
#include <gtest/gtest.h>

#include "tests/inspector/EditingFixture.h"

namespace deskside {
namespace {

using testing::EditingTest;
using testing::Lines;
using Props = std::vector<std::pair<std::string, std::string>>;

class ColourFontTest : public EditingTest {
 protected:
  void SetUp() override { desk.openDocument("form", kForm); }
  /// Adds an object, inspects it alone and right-clicks the line of the property.
  void rightClickOn(const char* cls, const char* name, const Props& props, const char* property,
                    InspectorLayout layout = InspectorLayout::insp1024, const char* deliverable = kInsp) {
    desk.addObject(kForm, cls, name, "", props);
    openWith({name}, layout, deliverable);
    pickIn(deliverable, property);
    desk.rightClick(deliverable, kList, false, false);
  }
  void pickIn(const char* deliverable, const char* property) {
    Window& w = desk.window(deliverable);
    const Lines& l = desk.listOf(w, desk.object(w, kList))->items;
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].rfind(" " + std::string(property) + " ", 0) == 0) return desk.click(deliverable, kList, long(i + 1), false, false);
    FAIL() << "no line for " << property;
  }
};

// Each class sends its own slots; slots 13 to 15 always (title, full name, class).
TEST_F(ColourFontTest, MixerSlotsPerClass) {
  setting("Colors", "RGB");
  const struct {
    const char* cls;
    const char* name;
    Props props;
    const char* slots;
  } cases[] = {
      {"Field", "#Field3", {{"Color", "Red"}, {"Frame.Color", "Blue"}, {"Pattern.Style", "CrosshatchPattern"}},
       "255|16711680|||0|1||1|||||Orders|#Page2.#Field3|Field|False"},
      {"Text", "#Text3", {{"Color", "Yellow"}, {"Font.Color", "Red"}, {"Font.Typeface", "Times New Roman"}},
       "|0|255|65535|0|0|Times New Roman|1|||||Orders|#Page2.#Text3|Text|False"},
      {"Line", "#Line3", {{"LineEnds", "ArrowBothEnds"}, {"LineType", "CurvedLine"}},
       "0||||||2|0|1||||Orders|#Page2.#Line3|Line|False"},
      {"Ellipse", "#Ellipse3", {{"Line.Color", "Green"}, {"Line.LineStyle", "DottedLine"}},
       "16777215||||0|0|2|65280|||||Orders|#Page2.#Ellipse3|Ellipse|False"},
      {"TableFrame", "#TableFrame3", {{"Grid.GridStyle", "tfDoubleLine"}, {"Grid.Color", "Gray"}},
       "16777215||||0|0|2|8421504|||||Orders|#Page2.#TableFrame3|TableFrame|False"},
      {"Bitmap", "#Bitmap3", {{"Frame.Style", "DashedFrame"}}, "|0||||||2|||||Orders|#Page2.#Bitmap3|Bitmap|"},
      {"Button", "#Button3", {}, "||||||||||||Orders|#Page2.#Button3|Button|"},  // no colours of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    desk.addObject(kForm, c.cls, c.name, "", c.props);
    if (!desk.findWindow(kInsp)) openInspector();
    desk.select(kForm, {c.name});
    tick();
    dialogTitles();
    pick("Color");
    queue("colors", {"Cancel"});
    rightClickSheet();
    EXPECT_EQ(takeDialogs(), Lines{std::string("form :PROP:COLORS: ") + c.slots});
  }
  EXPECT_EQ(desk.findWindow("Colors"), nullptr);
}

// A page has no translucency to send or set: that failure is ignored, the rest goes on.
TEST_F(ColourFontTest, MixerOnAPageIgnoresTranslucency) {
  setting("Colors", "RGB");
  openWith({"#Page2"});
  pick("Color");
  queue("colors", {"Save", "1=255", "5=65280", "16=True"});
  rightClickSheet();
  EXPECT_EQ(takeDialogs(), Lines{"form :PROP:COLORS: 16777215||||0|0|||||||Orders|#Page2|Page|"});
  EXPECT_EQ(formProp("#Page2", "Color"), "Red");
  EXPECT_EQ(formProp("#Page2", "Pattern.Color"), "Black");  // an empty pattern keeps its colour
  EXPECT_TRUE(pausedAtEveryDialog());
}

// "Save" puts the colours back by class; a colour that its style leaves invisible stays.
TEST_F(ColourFontTest, MixerSaveWithItsGuards) {
  setting("Colors", "RGB");
  const struct {
    const char* cls;
    Props props;
    Lines answer;
    Props after;
  } cases[] = {
      {"Field", {{"Pattern.Style", "CrosshatchPattern"}}, {"1=255", "2=255", "5=65280", "16=True"},
       {{"Color", "Red"}, {"Frame.Color", "Red"}, {"Pattern.Color", "Green"}, {"Translucent", "True"}}},
      {"Field", {{"Frame.Style", "NoFrame"}}, {"2=255", "5=65280"}, {{"Frame.Color", "Black"}, {"Pattern.Color", "Black"}}},
      {"Field", {{"Frame.Style", "Inside3DFrame"}}, {"2=255"}, {{"Frame.Color", "Black"}}},
      {"Field", {{"Frame.Style", "Outside3DFrame"}}, {"2=255"}, {{"Frame.Color", "Black"}}},
      {"Field", {{"Frame.Style", "Windows3DFrame"}}, {"2=255"}, {{"Frame.Color", "Black"}}},
      {"Field", {{"Frame.Style", "Windows3DGroup"}}, {"2=255"}, {{"Frame.Color", "Black"}}},
      {"Field", {{"Frame.Style", "DashedFrame"}}, {"2=255"}, {{"Frame.Color", "Red"}}},
      {"Text", {{"Pattern.Style", "CrosshatchPattern"}}, {"1=65280", "3=255", "4=65535", "5=16711680", "16=True"},
       {{"Color", "Yellow"}, {"Font.Color", "Red"}, {"Pattern.Color", "Blue"}, {"Translucent", "True"}}},
      {"TableFrame", {{"Grid.GridStyle", "tfDoubleLine"}}, {"8=255"}, {{"Grid.Color", "Red"}}},
      {"TableFrame", {{"Grid.GridStyle", "tfNoGrid"}}, {"8=255"}, {{"Grid.Color", "Black"}}},
      {"TableFrame", {{"Grid.GridStyle", "tf3D"}}, {"8=255"}, {{"Grid.Color", "Black"}}},
      {"Ellipse", {}, {"1=255", "7=3", "8=65280"}, {{"Color", "Red"}, {"Line.Color", "Green"}, {"Line.LineStyle", "SolidLine"}}},
      {"Line", {}, {"1=255", "7=2", "8=1"}, {{"Color", "Red"}, {"LineEnds", "NoArrow"}, {"LineStyle", "SolidLine"}}},
      {"Button", {}, {"1=255"}, {{"Color", "White"}}},
  };
  int n = 10;
  for (const auto& c : cases) {
    const std::string name = "#" + std::string(c.cls) + std::to_string(n++);
    SCOPED_TRACE(name);
    desk.addObject(kForm, c.cls, name, "", c.props);
    if (!desk.findWindow(kInsp)) {
      openInspector();
      dialogTitles();
    }
    desk.select(kForm, {name});
    tick();
    pick("Color");
    std::vector<std::string> words{"Save"};
    words.insert(words.end(), c.answer.begin(), c.answer.end());
    queue("colors", words);
    rightClickSheet();
    for (auto& [p, v] : c.after) EXPECT_EQ(formProp(name, p), v) << p;
  }
  EXPECT_EQ(dialogTitles().size(), std::size(cases));  // the mixer each time, nothing else
}

// Any verdict but "Save" writes nothing; only the inspected object is written, with no question.
TEST_F(ColourFontTest, MixerVerdictAndInspectedObjectOnly) {
  setting("Colors", "RGB");
  desk.addObject(kForm, "Field", "#Field3", "", {});
  desk.addObject(kForm, "Field", "#Field4", "", {});
  openWith({"#Field3", "#Field4"});
  pick("Font.Color");
  queue("colors", {"Cancel", "1=255"});
  rightClickSheet();
  EXPECT_EQ(formProp("#Field3", "Color"), "White");
  queue("colors", {"Save", "1=255"});
  rightClickSheet();
  EXPECT_EQ(formProp("#Field3", "Color"), "Red");
  EXPECT_EQ(formProp("#Field4", "Color"), "White");
  EXPECT_EQ(dialogTitles(), (Lines{"form :PROP:COLORS", "form :PROP:COLORS"}));
}

TEST_F(ColourFontTest, MixerThatCannotOpenWritesNothing) {
  setting("Colors", "RGB");
  desk.removedOutside().insert("COLORS");
  rightClickOn("Field", "#Field3", {}, "Color");
  EXPECT_EQ(dialogTitles(), (Lines{"error Error"}));
  EXPECT_EQ(formProp("#Field3", "Color"), "White");
  EXPECT_TRUE(pausedAtEveryDialog());
}

// Style 22 is underline, italic and bold: the dialog starts with all three on.
TEST_F(ColourFontTest, FontDialogStartsFromTheStyleTakenApart) {
  for (auto [layout, deliverable] : {std::pair{InspectorLayout::insp800, "INSP800"},
                                     std::pair{InspectorLayout::insp640, "INSP640"}}) {
    SCOPED_TRACE(deliverable);
    testing::TempDir dir;
    Desktop d(testing::testOptions(dir));
    d.openDocument("form", kForm);
    d.addObject(kForm, "Text", "#Text3", "", {{"Font.Style", "22"}, {"Font.Size", "12"}});
    d.openTool(deliverable, makeInspector(layout));
    d.select(kForm, {"#Text3"});
    d.wait(500);
    Window& w = d.window(deliverable);
    const Lines& l = d.listOf(w, d.object(w, kList))->items;
    const long n = long(std::find_if(l.begin(), l.end(), [](auto& s) { return s.rfind(" Font.Typeface ", 0) == 0; }) -
                        l.begin()) + 1;
    d.click(deliverable, kList, n, false, false);
    d.user().queue({"font", {"Arial", "12", "1", "1", "1", "0"}});
    d.rightClick(deliverable, kList, false, false);
    const DialogRecord& font = d.dialogs().back();
    EXPECT_EQ(font.kind + " " + font.title, "font myfont");
    EXPECT_EQ(font.fields, (std::vector<std::string>{"Arial", "12", "1", "1", "1", "0"}));
    // The dialog handed bold back as 1, not the weight 700: the font loses its bold.
    EXPECT_EQ(d.getPropertyAsString(d.window(kForm).id, d.object(d.window(kForm), "#Text3").id, "Font.Style"), "20");
  }
}

// The style is built again from what the dialog hands back; bold counts only at 700.
TEST_F(ColourFontTest, FontDialogChoiceIsWritten) {
  const struct {
    Lines answer;
    const char* face;
    const char* size;
    const char* style;
  } cases[] = {
      {{"Courier New", "14", "0", "700", "0", "0"}, "Courier New", "14", "FontAttribBold"},
      {{"Arial", "9", "1", "700", "1", "1"}, "Arial", "9", "30"},
      {{"Arial", "10", "0", "1", "0", "0"}, "Arial", "10", "FontAttribNormal"},
      {{"Arial", "10", "-1", "400", "0", "0"}, "Arial", "10", "FontAttribItalic"},
  };
  desk.addObject(kForm, "Field", "#Field3", "", {});
  openWith({"#Field3"}, InspectorLayout::insp800, "INSP800");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    pickIn("INSP800", "Font.Size");
    queue("font", c.answer);
    desk.rightClick("INSP800", kList, false, false);
    EXPECT_EQ(formProp("#Field3", "Font.Typeface"), c.face);
    EXPECT_EQ(formProp("#Field3", "Font.Size"), c.size);
    EXPECT_EQ(formProp("#Field3", "Font.Style"), c.style);
    EXPECT_EQ(dialogTitles(), (Lines{"font myfont"}));
  }
  // A size that is no number writes nothing and says so.
  pickIn("INSP800", "Font.Size");
  queue("font", {"Symbol", "big", "0", "0", "0", "0"});
  desk.rightClick("INSP800", kList, false, false);
  EXPECT_EQ(dialogTitles(), (Lines{"font myfont", "error Error"}));
  EXPECT_EQ(formProp("#Field3", "Font.Typeface"), "Arial");
  EXPECT_TRUE(pausedAtEveryDialog());
}

// With several selected the font step asks first: No writes nothing, Yes writes every one.
TEST_F(ColourFontTest, FontForSeveralObjectsAsks) {
  desk.addObject(kForm, "Field", "#Field3", "", {});
  desk.addObject(kForm, "Text", "#Text4", "", {});
  openWith({"#Field3", "#Text4"}, InspectorLayout::insp640, "INSP640");
  pickIn("INSP640", "Font.Typeface");
  queue("font", {"Courier New", "11", "1", "0", "0", "0"});
  queue("answer", {"No"});
  desk.rightClick("INSP640", kList, false, false);
  EXPECT_EQ(takeDialogs().back(), "question Change Multiple Font Properties: Change Font Properties on selected Objects?");
  for (const char* o : {"#Field3", "#Text4"}) EXPECT_EQ(formProp(o, "Font.Typeface"), "Arial") << o;

  queue("font", {"Courier New", "11", "1", "0", "0", "0"});
  queue("answer", {"Yes"});
  desk.rightClick("INSP640", kList, false, false);
  for (const char* o : {"#Field3", "#Text4"}) {
    EXPECT_EQ(formProp(o, "Font.Typeface"), "Courier New") << o;
    EXPECT_EQ(formProp(o, "Font.Size"), "11") << o;
    EXPECT_EQ(formProp(o, "Font.Style"), "FontAttribItalic") << o;
  }
  EXPECT_EQ(timerAtDialog.size(), 4u);
  EXPECT_TRUE(pausedAtEveryDialog());
}

// The large layout has no dialog: the font is written back as read, bold kept, and after "Yes"
// every selected object takes the inspected object's font.
TEST_F(ColourFontTest, LargeLayoutFontStepWithoutDialog) {
  desk.addObject(kForm, "Text", "#Text3", "", {{"Font.Style", "FontAttribBold"}, {"Font.Typeface", "Courier New"}});
  desk.addObject(kForm, "Field", "#Field4", "", {{"Font.Size", "8"}});
  openWith({"#Text3"});
  pick("Font.Size");
  rightClickSheet();
  EXPECT_TRUE(dialogTitles().empty());
  EXPECT_EQ(formProp("#Text3", "Font.Style"), "FontAttribBold");

  desk.select(kForm, {"#Text3", "#Field4"});
  tick();
  pick("Font.Typeface");
  queue("answer", {"Yes"});
  rightClickSheet();
  EXPECT_EQ(dialogTitles(), (Lines{"question Change Multiple Font Properties"}));
  EXPECT_EQ(formProp("#Field4", "Font.Typeface"), "Courier New");
  EXPECT_EQ(formProp("#Field4", "Font.Size"), "10");
  EXPECT_EQ(formProp("#Field4", "Font.Style"), "FontAttribBold");
  EXPECT_TRUE(pausedAtEveryDialog());
}

}  // namespace
}  // namespace deskside
