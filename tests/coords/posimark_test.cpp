// Posimark driven through the embedded desktop: its window, the subject it follows, and the
// setPosition line that "Copy" collects on the clipboard.
#include <gtest/gtest.h>

#include <functional>

#include "coords/Posimark.h"
#include "desktop/platform/ClipboardPlatform.h"
#include "frame/Clipboard.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

// Fixture for driving the tool on the desk of DesktopTest. A test puts up forms with form(), opens
// the tool, and moves the desk's clock with wait(), since the tool looks at its surroundings on a
// timer tick and not at the moment a form is moved or closed. The other helpers read back the
// results: the shown fields, the list lines and the clipboard text. Whatever a test changes
// becomes visible in the tool only after a further wait of one tick.
class PosimarkTest : public DesktopTest {
 protected:
  void open() { desk.openTool("POSIMARK", makePosimark()); }
  /// Opens the tool and lets its first tick run.
  void openAndTick() {
    open();
    // Matches the 500 ms timer interval, so the first tick falls within this wait. A shorter wait
    // would leave the window hidden and its fields unfilled.
    desk.wait(500);
  }
  bool visible() { return desk.window("POSIMARK").visible; }
  std::string shown(const std::string& obj) { return text("POSIMARK", obj); }
  std::vector<std::string> values() {
    return {shown("XColumn"), shown("YRow"), shown("Width"), shown("Height")};
  }
  std::vector<std::string> positions() { return lines("POSIMARK", "positionsField"); }
  // An unset result means that no text is on the clipboard, which differs from an empty text:
  // after a write of "" the result is set and holds an empty string.
  std::optional<std::string> clip() { return desk.clipboard().backend().readText(); }
  void form(const std::string& title, long x, long y, long w, long h) {
    desk.openDocument("form", title);
    desk.move(title, x, y, w, h);
  }
};

TEST_F(PosimarkTest, StartsHiddenWithItsMessageAnEmptyListAndA500msTimer) {
  open();
  Window& w = desk.window("Posimark");
  EXPECT_EQ(w.deliverable, "POSIMARK");
  EXPECT_TRUE(w.dialog);
  EXPECT_FALSE(w.visible);
  EXPECT_TRUE(w.persistFieldView);
  EXPECT_EQ(desk.statusMessages().back(), "Posimark loaded.");
  // No wait() has run yet, so the whole 1000 ms was spent while the tool opened.
  EXPECT_EQ(desk.now(), 1000) << "the start-up pause";
  // The timer belongs to the page object and not to the window, so it is looked up by the page's
  // name.
  EXPECT_EQ(desk.timerInterval(w.id, desk.objectByName(w.id, "FirstPage#PAGE")), 500);
  EXPECT_TRUE(positions().empty());
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(PosimarkTest, ObjectsStandAtTheirPlaces) {
  open();
  // Each row gives the name to look up, the full containment path, the position, the size and the
  // text. Positions count from the container, not from the page. The captions in #Group5 and the
  // values in #Group10 share the top 120 and the row offsets 0, 395, 790 and 1185, which keeps
  // each caption level with its value. The last row ends at 1185 + 270 = 1455, exactly the height
  // of the group.
  expectPlaces("Posimark", {
      {"FirstPage#PAGE", "FirstPage#PAGE", "(0,0)", "(3225,5445)", ""},
      {"SearchText", "FirstPage#PAGE.SearchText", "(135,45)", "(2985,195)", "Coordinates for "},
      {"#Box4", "FirstPage#PAGE.#Box4", "(105,495)", "(2955,1680)", ""},
      {"#Group5", "FirstPage#PAGE.#Box4.#Group5", "(225,120)", "(1005,1455)", ""},
      {"#Text6", "FirstPage#PAGE.#Box4.#Group5.#Text6", "(0,0)", "(1005,270)", "X Column"},
      {"#Text7", "FirstPage#PAGE.#Box4.#Group5.#Text7", "(0,395)", "(1005,270)", "Y Row"},
      {"#Text8", "FirstPage#PAGE.#Box4.#Group5.#Text8", "(0,790)", "(1005,270)", "Width"},
      {"#Text9", "FirstPage#PAGE.#Box4.#Group5.#Text9", "(0,1185)", "(1005,270)", "Height"},
      {"#Group10", "FirstPage#PAGE.#Box4.#Group10", "(1530,120)", "(1005,1455)", ""},
      {"XColumn", "FirstPage#PAGE.#Box4.#Group10.XColumn", "(0,0)", "(1005,270)", ""},
      {"YRow", "FirstPage#PAGE.#Box4.#Group10.YRow", "(0,395)", "(1005,270)", ""},
      {"Width", "FirstPage#PAGE.#Box4.#Group10.Width", "(0,790)", "(1005,270)", ""},
      {"Height", "FirstPage#PAGE.#Box4.#Group10.Height", "(0,1185)", "(1005,270)", ""},
      {"SearchText1", "FirstPage#PAGE.SearchText1", "(135,2355)", "(2985,195)", "Coordinates in Clipboard"},
      {"positionsField", "FirstPage#PAGE.positionsField", "(105,2565)", "(2970,2190)", ""},
      {"#List17", "FirstPage#PAGE.positionsField.#List17", "(15,15)", "(2940,2085)", ""},
      {"Clear", "FirstPage#PAGE.#Button18", "(105,4935)", "(1260,345)", "Clear"},
      {"Copy", "FirstPage#PAGE.#Button19", "(1800,4935)", "(1260,345)", "Copy"},
  });
  EXPECT_EQ(desk.window("Posimark").place.w, 3225);
  EXPECT_EQ(desk.window("Posimark").place.h, 5445);
}

TEST_F(PosimarkTest, ShowsTheFrontFormAndFollowsItsMoves) {
  form("Orders", 1440, 720, 5760, 4320);
  openAndTick();
  EXPECT_TRUE(visible());
  EXPECT_EQ(shown("SearchText"), "Coordinates for Orders");
  EXPECT_EQ(values(), (std::vector<std::string>{"1440", "720", "5760", "4320"}));
  desk.move("Orders", 100, 200, 300, 400);
  desk.wait(500);
  EXPECT_EQ(values(), (std::vector<std::string>{"100", "200", "300", "400"}));
  // Nothing changed: the next tick repaints nothing.
  const long updates = desk.displayUpdates();
  // The count is taken after the tick that showed the move, so a repaint during this wait could
  // come only from a tick that found the same four values.
  desk.wait(500);
  EXPECT_EQ(desk.displayUpdates(), updates);
}

TEST_F(PosimarkTest, TheSubjectComesFromTheDesktopOrTheFormList) {
  // One arrangement of windows and the title the tool should pick from it. The two steps run on
  // either side of opening the tool, because the order of opening and fronting decides what stands
  // in front when the tick comes.
  struct Case {
    const char* name;
    std::function<void(Desktop&)> before;  // windows opened before the tool
    std::function<void(Desktop&)> after;   // and after it
    const char* subject;                   // nullptr: the window stays hidden
  };
  const Case cases[] = {
      {"only the tool's own window", [](Desktop&) {}, [](Desktop&) {}, nullptr},
      {"the front report", [](Desktop& d) { d.openDocument("form", "Orders"); d.openDocument("report", "Invoice"); },
       [](Desktop&) {}, "Invoice"},
      {"a dialog form, second behind the active tool",
       [](Desktop& d) { d.openDocument("dialogform", "Find"); }, [](Desktop& d) { d.front("Posimark"); }, "Find"},
      {"a dialog form in front of the tool", [](Desktop& d) { d.openDocument("dialogform", "Find"); },
       [](Desktop&) {}, "Find"},
      {"a table window in front of a form",
       [](Desktop& d) { d.openDocument("form", "Orders"); d.openDocument("window", "Table : :WORK:CUSTOMER.DB"); },
       [](Desktop&) {}, "Orders"},
      {"the project viewer and no form", [](Desktop& d) { d.openDocument("window", "Project Viewer"); },
       [](Desktop&) {}, nullptr},
      {"a form being drawn on", [](Desktop& d) { d.openDocument("form", "Orders"); },
       [](Desktop& d) { d.drawing("Orders", true); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir d;
    // Each case gets a desktop of its own, as windows left from an earlier case could otherwise be
    // picked as the subject.
    Desktop other(testing::testOptions(d));
    c.before(other);
    other.openTool("POSIMARK", makePosimark());
    c.after(other);
    other.wait(500);
    Window& w = other.window("Posimark");
    EXPECT_EQ(w.visible, c.subject != nullptr);
    if (c.subject) {
      // The fixture's shown() reads the shared desk, so the text is fetched from this case's
      // desktop directly.
      EXPECT_EQ(other.displayedText(w, other.object(w, "SearchText")), std::string("Coordinates for ") + c.subject);
    }
    EXPECT_TRUE(other.dialogs().empty()) << "failures to attach show nothing";
  }
}

TEST_F(PosimarkTest, HidesWhenTheSubjectClosesAndKeepsItsLastValues) {
  form("Orders", 10, 20, 30, 40);
  openAndTick();
  desk.close("Orders");
  // The tool learns of the closing at this tick. It hides its window but does not blank the
  // fields, so the old title and numbers can still be read.
  desk.wait(500);
  EXPECT_FALSE(visible());
  EXPECT_EQ(shown("SearchText"), "Coordinates for Orders");
  EXPECT_EQ(values(), (std::vector<std::string>{"10", "20", "30", "40"}));
  form("Customers", 1, 2, 3, 4);
  desk.wait(500);
  EXPECT_TRUE(visible());
  EXPECT_EQ(shown("SearchText"), "Coordinates for Customers");
}

TEST_F(PosimarkTest, HidesWhileTheHostIsMinimizedAndReturnsAfter) {
  form("Orders", 0, 0, 100, 100);
  openAndTick();
  desk.minimize(true);
  desk.wait(500);
  EXPECT_FALSE(visible());
  // The form moves while the host is minimized. The tick that follows must leave the old 0 in
  // place, and the 5 appears only at the first tick after the host is restored.
  desk.move("Orders", 5, 5, 100, 100);
  desk.wait(500);
  EXPECT_EQ(shown("XColumn"), "0") << "nothing is read while minimized";
  desk.minimize(false);
  desk.wait(500);
  EXPECT_TRUE(visible());
  EXPECT_EQ(shown("XColumn"), "5");
}

TEST_F(PosimarkTest, TheFirstCopyGivesExactlyOneEntry) {
  form("Orders", 1440, 720, 5760, 4320);
  openAndTick();
  desk.press("Posimark", "Copy");
  // One copy adds two lines, the title and then the coordinates indented by five spaces. On the
  // clipboard the same pair becomes a single setPosition piece with the title behind it.
  EXPECT_EQ(positions(), (std::vector<std::string>{"Orders", "     (1440,720,5760,4320)"}));
  EXPECT_EQ(clip(), ".setPosition(1440,720,5760,4320)  ;  Orders  ");
  EXPECT_EQ(readFromClip(), ".setPosition(1440,720,5760,4320)  ;  Orders  ");
  // Selection counts from 1, so 2 is the second of the two lines.
  EXPECT_EQ(desk.window("Posimark").objects.at(desk.object(desk.window("Posimark"), "#List17").id).selection, 2)
      << "the selection ends on the last line";
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(PosimarkTest, EveryCopyAddsAnEntryAndTheClipboardHoldsThemAll) {
  form("Orders", 1440, 720, 5760, 4320);
  openAndTick();
  desk.press("Posimark", "Copy");
  desk.press("Posimark", "Copy");
  const std::string entry = ".setPosition(1440,720,5760,4320)  ;  Orders  ";
  // Entries follow each other with no separator but their own trailing blanks, and a repeated copy
  // of an unchanged form is not merged with the one before.
  EXPECT_EQ(clip(), entry + entry);
  // Negative coordinates must keep their sign in both the list and the clipboard text.
  form("Customers", -120, -45, 3000, 2000);
  desk.wait(500);
  desk.press("Posimark", "Copy");
  EXPECT_EQ(positions(), (std::vector<std::string>{"Orders", "     (1440,720,5760,4320)", "Orders",
                                                   "     (1440,720,5760,4320)", "Customers",
                                                   "     (-120,-45,3000,2000)"}));
  EXPECT_EQ(clip(), entry + entry + ".setPosition(-120,-45,3000,2000)  ;  Customers  ");
}

TEST_F(PosimarkTest, ClearChangesNothing) {
  form("Orders", 1, 2, 3, 4);
  openAndTick();
  // A copy comes first so that the list and the clipboard both hold something that Clear could
  // have removed.
  desk.press("Posimark", "Copy");
  const auto before = positions();
  const auto clipBefore = clip();
  desk.click("Posimark", "Clear", 0, false, false);
  desk.press("Posimark", "Clear");
  EXPECT_EQ(positions(), before);
  EXPECT_EQ(clip(), clipBefore);
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(PosimarkTest, AFailedCopyKeepsTheNewPairAndTheOldClipboard) {
  form("Orders", 1, 2, 3, 4);
  openAndTick();
  desk.press("Posimark", "Copy");
  for (const char* fn : {"GlobalAlloc", "GlobalLock", "OpenClipboard"}) {
    SCOPED_TRACE(fn);
    takeDialogs();
    const auto before = clip();
    const std::size_t lines = positions().size();
    // The fault is used up by the call it fails, so it has to be set again for each press. The
    // pair is added to the list before the clipboard is written, which is why the list grows by
    // two lines although the write fails.
    ASSERT_TRUE(desk.clipboard().fault(fn));
    desk.press("Posimark", "Copy");
    EXPECT_EQ(takeDialogs(), std::vector<std::string>{std::string("stop Prob: ") + fn});
    EXPECT_EQ(clip(), before);
    EXPECT_EQ(positions().size(), lines + 2);
    EXPECT_EQ(desk.clipboard().liveBlocks(), 0u);
  }
  // The next press puts every pair on the clipboard, those of the failed presses too.
  desk.press("Posimark", "Copy");
  std::string all;
  // Five entries: the first copy, the three failed presses and the last one. This shows that the
  // text is built from the whole list and not appended to what the clipboard held.
  for (int i = 0; i < 5; ++i) all += ".setPosition(1,2,3,4)  ;  Orders  ";
  EXPECT_EQ(clip(), all);
}

TEST_F(PosimarkTest, CopyWhileAnotherWindowHoldsTheClipboard) {
  form("Orders", 1, 2, 3, 4);
  openAndTick();
  desk.clipboard().backend().setPicture(true);
  desk.clipboard().setBusy(true);
  desk.press("Posimark", "Copy");
  EXPECT_EQ(takeDialogs(), std::vector<std::string>{"stop Prob: OpenClipboard"});
  // Opening fails before the clipboard is emptied, so the picture survives and no text joins it.
  EXPECT_TRUE(desk.clipboard().backend().hasPicture());
  EXPECT_FALSE(clip());
  EXPECT_EQ(positions().size(), 2u);
}

TEST_F(PosimarkTest, CopyAfterTheSubjectClosedAddsNoHalfPair) {
  form("Orders", 1, 2, 3, 4);
  openAndTick();
  // Without a wait the tool still refers to the closed form when Copy is pressed. Reading that
  // form fails before either line is added, so the list never holds a title without its
  // coordinates.
  desk.close("Orders");  // before the next tick notices
  desk.press("Posimark", "Copy");
  EXPECT_TRUE(positions().empty());
  EXPECT_FALSE(clip());
  auto d = takeDialogs();
  ASSERT_EQ(d.size(), 1u);
  // Finding "error" at position 0 means that the dialog line starts with it; the rest of the
  // message is left open.
  EXPECT_EQ(d[0].rfind("error", 0), 0u) << "the host reports the form that has gone";
}

TEST_F(PosimarkTest, ClosingShowsNothingWhateverBecameOfTheSubject) {
  struct Case {
    const char* name;
    std::function<void(Desktop&)> step;
  };
  const Case cases[] = {
      {"subject open", [](Desktop& d) { d.openDocument("form", "Orders", "run"); d.wait(500); }},
      {"subject closed", [](Desktop& d) { d.openDocument("form", "Orders"); d.wait(500); d.close("Orders"); }},
      {"never a subject", [](Desktop& d) { d.wait(500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir d;
    Desktop other(testing::testOptions(d));
    other.openTool("POSIMARK", makePosimark());
    c.step(other);
    other.close("Posimark");
    EXPECT_EQ(other.findWindow("Posimark"), nullptr);
    EXPECT_TRUE(other.dialogs().empty());
  }
}

}  // namespace
}  // namespace deskside
