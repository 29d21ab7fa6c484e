// The host behaviours the tools rely on, driven through the embedded desktop.
#include <gtest/gtest.h>

#include <optional>

#include "frame/Actions.h"
#include "frame/Form.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/ToolFrame.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

// A tool window whose handlers record what reaches them.
class RecordingTool : public Tool {
 public:
  std::vector<std::string>* log;
  std::function<void(ToolWindow&)> extra;
  explicit RecordingTool(std::vector<std::string>* l) : log(l) {}
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Recorder";
    w.layout.objects.push_back(LayoutObject::placed("Field", "field1", "", 100, 100, 1000, 300));
    w.layout.objects.push_back(LayoutObject::placed("Button", "button1", "", 100, 500, 1000, 300, "Go"));
    w.on("", EventKind::pushButton, [this](Event& e) {
      log->push_back(std::string("form ") + (e.isPreFilter() ? "pre " : "own ") + e.targetName());
    });
    w.on("button1", EventKind::pushButton, [this](Event& e) {
      log->push_back("button");
      UIObject(e.target()).postAction(UserAction + 1);
      e.setDefault([this] { log->push_back("default"); });
    });
    w.on("button1", EventKind::action, [this](Event& e) { log->push_back("action " + std::to_string(e.id() - UserAction)); });
    if (extra) extra(w);
    return w;
  }
};

TEST_F(DesktopTest, PreFilterThenObjectThenDefaultThenPostedAction) {
  std::vector<std::string> log;
  desk.openTool("REC", std::make_unique<RecordingTool>(&log));
  desk.press("Recorder", "Go");
  EXPECT_EQ(log, (std::vector<std::string>{"form pre button1", "button", "default", "action 1"}));
}

// A tool window is laid out for its own font, which its objects get in place of the one a
// new object of a form has; objects without a font (a box) stay without one.
TEST_F(DesktopTest, ToolWindowObjectsTakeTheLayoutsFont) {
  std::vector<std::string> log;
  auto tool = std::make_unique<RecordingTool>(&log);
  tool->extra = [](ToolWindow& w) {
    w.layout.typeface = "Arial";
    w.layout.pointSize = 9;
    w.layout.objects.push_back(LayoutObject::placed("Box", "frame", "", 0, 0, 2000, 1000));
  };
  desk.openTool("REC", std::move(tool));
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "plain", "", {});
  Form recorder, orders;
  ASSERT_TRUE(recorder.attach("Recorder"));
  ASSERT_TRUE(orders.attach("Orders"));
  for (const char* name : {"field1", "button1"}) {
    EXPECT_EQ(recorder(name).getPropertyAsString("Font.Typeface"), "Arial") << name;
    EXPECT_EQ(recorder(name).getPropertyAsString("Font.Size"), "9") << name;
  }
  EXPECT_THROW(recorder("frame").getPropertyAsString("Font.Size"), HostError);
  errorClear();
  EXPECT_EQ(orders("plain").getPropertyAsString("Font.Size"), "10");
}

TEST_F(DesktopTest, AttachRefusesWhatIsNoFormAndWhileDrawing) {
  desk.openDocument("form", "Orders");
  desk.openDocument("window", "Table : :WORK:CUSTOMER.DB");
  desk.openDocument("toplevel", "Calculator");
  Form f;
  EXPECT_TRUE(f.attach("Orders"));
  EXPECT_EQ(f.className(), "Form");
  EXPECT_FALSE(f.attach("Table : :WORK:CUSTOMER.DB"));
  EXPECT_FALSE(f.isAssigned());
  EXPECT_EQ(errorCode(), err::peAttach);
  EXPECT_FALSE(f.attach("Calculator"));
  EXPECT_FALSE(f.attach("No such window"));
  desk.drawing("Orders", true);
  EXPECT_FALSE(f.attach("Orders"));
  errorTrapOnWarnings(Yes);
  EXPECT_THROW(f.attach("Orders"), HostError);
  errorTrapOnWarnings(No);
}

TEST_F(DesktopTest, ErrorStackShowPopClear) {
  desk.pushError(-1, "first");
  desk.pushError(-2, "second");
  EXPECT_EQ(errorCode(), -2);
  EXPECT_TRUE(errorPop());
  EXPECT_EQ(errorCode(), -1);
  errorShow();
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(takeDialogs(), (std::vector<std::string>{"error Error: first"}));
  errorShow();  // an empty stack shows nothing
  EXPECT_TRUE(takeDialogs().empty());
}

// The texts of failed tries are used again once nothing holds them: a kept error, and each
// entry still on the stack, must keep its own words however many failures came after it.
TEST_F(DesktopTest, ManyFailedTriesLeaveEachKeptErrorItsOwnText) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  Form f;
  f.attach("Orders");
  UIObject fld = f("#Field3");
  std::optional<HostError> kept;
  try {
    fld.getProperty("KeptMissing");
  } catch (const HostError& e) {
    kept = e;
  }
  ASSERT_TRUE(kept);
  // Read only after the failures below: the words are made when first asked for.
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(fld.tryPropertyAsString("Missing" + std::to_string(i)));
  EXPECT_EQ(kept->text(), "\"KeptMissing\" is not a property of #Field3");
  errorShow();
  const std::vector<std::string> dialogs = takeDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  std::string expected = "error Error: ";
  for (int i = 299; i >= 300 - 64; --i)
    expected += "\"Missing" + std::to_string(i) + "\" is not a property of #Field3" + (i > 300 - 64 ? "\n" : "");
  EXPECT_EQ(dialogs[0], expected);
}

// A failure that reports by result keeps its fault in its entry, one that raises a text it
// shares with the error: entries of both kinds taking each other's places as the stack goes
// round each show their own text, and a pop takes the newest of either kind.
TEST_F(DesktopTest, ReportedAndRaisedFailuresTakeTurnsOnTheStack) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {});
  Form f;
  f.attach("Orders");
  const UIObject fld = f("#Field3");
  const auto textOf = [](int i) { return "\"Missing" + std::to_string(i) + "\" is not a property of #Field3"; };
  for (int i = 0; i < 101; ++i) {
    if (i % 3 == 0) EXPECT_THROW(fld.getProperty("Missing" + std::to_string(i)), HostError);
    else EXPECT_FALSE(fld.tryPropertyAsString("Missing" + std::to_string(i)));
  }
  EXPECT_TRUE(host().errorPop());
  host().pushError(7, "pushed");
  errorShow();
  std::string expected = "error Error: pushed";
  for (int i = 99; i >= 100 - 63; --i) expected += "\n" + textOf(i);
  EXPECT_EQ(takeDialogs(), (std::vector<std::string>{expected}));
}

TEST_F(DesktopTest, PropertyTextsAndRefusalCodes) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "#Field3", "", {{"Position", "(1965,585)"}, {"Color", "Red"}});
  desk.addObject("Orders", "TableFrame", "", "", {});
  Form f;
  f.attach("Orders");
  UIObject fld = f("#Field3");
  EXPECT_EQ(fld.getPropertyAsString("Position"), "(1965,585)");
  EXPECT_EQ(fld.getPropertyAsString("color"), "Red");
  EXPECT_EQ(valueText(fld.getProperty("Color")), "255");
  EXPECT_EQ(fld.getPropertyAsString("Select"), "False");
  fld.setProperty("Color", "12345");
  EXPECT_EQ(fld.getPropertyAsString("Color"), "12345");
  fld.setProperty("Size", "(781.25,300.5)");
  EXPECT_EQ(fld.getPropertyAsString("Size"), "(781,301)");
  struct Case {
    const char* prop;
    int code;
  } reads[] = {{"NoSuchProperty", err::peInvalidProperty}};
  for (auto& c : reads) {
    try {
      fld.getProperty(c.prop);
      ADD_FAILURE() << c.prop;
    } catch (const HostError& e) {
      EXPECT_EQ(e.code, c.code) << c.prop;
    }
  }
  UIObject tf = f("#TableFrame4");
  EXPECT_EQ(tf.getPropertyAsString("NCols"), "2");
  EXPECT_THROW(tf.getProperty("DeleteColumn"), HostError);
  EXPECT_EQ(errorCode(), err::peWriteOnlyProperty);
  EXPECT_THROW(fld.setProperty("Color", "NotAColour"), HostError);
  EXPECT_THROW(fld.setProperty("Class", "Box"), HostError);
  EXPECT_THROW(fld.setProperty("Position", "(1,"), HostError);
  // Numbers beyond the host's 32-bit longs fit no property (found by fuzzing: the conversion
  // was undefined).
  for (auto [prop, text] : {std::pair{"Color", "9555555555555555555555555555555555555555"},
                            std::pair{"Size", "(1e20,5)"}, std::pair{"Font.Size", "-1e300"}}) {
    EXPECT_THROW(fld.setProperty(prop, text), HostError) << prop << " " << text;
    EXPECT_EQ(errorCode(), err::peInvalidParameter);
  }
  desk.refuse("Orders", "#Field3", "Color", true);
  EXPECT_THROW(fld.setProperty("Color", "Blue"), HostError);
}

TEST_F(DesktopTest, VersionDecidesWhichPropertiesExist) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "", "", {});
  Form f;
  f.attach("Orders");
  // Rounded exists only in 4.5; ShowGrid of a form only in 5.0.
  EXPECT_THROW(f("#Box3").getProperty("Rounded"), HostError);
  EXPECT_EQ(errorCode(), err::peInvalidProperty);
  EXPECT_EQ(f.formObject().getPropertyAsString("ShowGrid"), "False");
}

TEST_F(DesktopTest, EnumObjectNamesContainersFirstSiblingsInOrder) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Box", "", "", {});
  desk.addObject("Orders", "Field", "", "#Box3", {});
  desk.addObject("Orders", "TableFrame", "", "", {});
  desk.addObject("Orders", "Field", "", "#Record6", {});
  desk.addObject("Orders", "Text", "", "", {});
  Form f;
  f.attach("Orders");
  Array<String> names;
  f.enumObjectNames(names);
  EXPECT_EQ(names.items(), (std::vector<std::string>{"#Page2", "#Page2.#Box3", "#Page2.#Box3.#Field4", "#Page2.#TableFrame5",
                                                      "#Page2.#TableFrame5.#Record6", "#Page2.#TableFrame5.#Record6.#Field7",
                                                      "#Page2.#Text8"}));
  EXPECT_EQ(f("#Page2.#Box3.#Field4").name(), "#Field4");
  EXPECT_EQ(f("#Field7").fullName(), "#Page2.#TableFrame5.#Record6.#Field7");
  EXPECT_EQ(f("#Field7").getPropertyAsString("Owner"), "#Page2.#TableFrame5");
}

TEST_F(DesktopTest, SelectionInHostOrderAndSelectProperty) {
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "", "", {});
  desk.addObject("Orders", "Field", "", "", {});
  desk.select("Orders", {"#Field4", "#Field3"});
  Form f;
  f.attach("Orders");
  Array<UIObject> sel;
  EXPECT_EQ(f.getSelectedObjects(sel), 2);
  EXPECT_EQ(sel[1].name(), "#Field4");
  f("#Field4").setProperty("Select", "False");
  f("#Field4").setProperty("Select", "True");
  f.getSelectedObjects(sel);
  EXPECT_EQ(sel[1].name(), "#Field3");
  EXPECT_EQ(sel[2].name(), "#Field4");
}

// A page can be in the selection like any object below it, so its Select tells and changes it.
TEST_F(DesktopTest, SelectedPageAnswersSelect) {
  desk.openDocument("form", "Orders");
  desk.select("Orders", {"#Page2"});
  Form f;
  f.attach("Orders");
  EXPECT_EQ(f("#Page2").getPropertyAsString("Select"), "True");
  f("#Page2").setProperty("Select", "False");
  Array<UIObject> sel;
  EXPECT_EQ(f.getSelectedObjects(sel), 0);
}

TEST_F(DesktopTest, HandleOfClosedWindowFailsTrappably) {
  desk.openDocument("form", "Orders");
  Form f;
  f.attach("Orders");
  desk.close("Orders");
  EXPECT_THROW(f.title(), HostError);
}

// A ticking tool on the frame: counts ticks and sleeps in one of them.
class TickTool : public ToolFrame {
 public:
  int ticks = 0;
  long sleepIn = 0;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Ticker";
    FrameConfig cfg;
    cfg.startupMessage = "Ticker loaded.";
    installFrame(w, cfg);
    w.on(firstPageName, EventKind::timer, [this](Event&) {
      ++ticks;
      if (sleepIn && ticks == 1) sleep(sleepIn);
    });
    return w;
  }
};

TEST_F(DesktopTest, ToolStartUpPausesThenTicksOnTheVirtualClock) {
  auto t = std::make_unique<TickTool>();
  TickTool* tool = t.get();
  desk.openTool("TICK", std::move(t));
  EXPECT_EQ(desk.now(), 1000);  // the start-up pause
  EXPECT_EQ(desk.statusMessages().back(), "Ticker loaded.");
  EXPECT_FALSE(desk.window("Ticker").visible);
  EXPECT_EQ(tool->ticks, 0);
  desk.wait(499);
  EXPECT_EQ(tool->ticks, 0);
  desk.wait(1);
  EXPECT_EQ(tool->ticks, 1);
  desk.wait(1000);
  EXPECT_EQ(tool->ticks, 3);
}

TEST_F(DesktopTest, TickDueDuringAPauseRunsOnceAfterIt) {
  auto t = std::make_unique<TickTool>();
  TickTool* tool = t.get();
  tool->sleepIn = 2000;
  desk.openTool("TICK", std::move(t));
  desk.wait(500);  // tick 1 sleeps 2 s: ticks 2..5 fell due meanwhile
  EXPECT_EQ(tool->ticks, 1);
  desk.wait(1);
  EXPECT_EQ(tool->ticks, 2);
  desk.wait(498);
  EXPECT_EQ(tool->ticks, 2);
  desk.wait(1);
  EXPECT_EQ(tool->ticks, 3);
}

}  // namespace
}  // namespace deskside
