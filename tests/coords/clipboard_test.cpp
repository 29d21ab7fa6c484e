// writeToClip and readFromClip over the embedded desktop's clipboard: what lands on the
// clipboard, the three "Prob" boxes, the silent empty reads, and no block left behind.
#include <gtest/gtest.h>

#include "desktop/platform/ClipboardPlatform.h"
#include "frame/Clipboard.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

class ClipboardTest : public DesktopTest {
 protected:
  ClipboardPlatform& platform() { return desk.clipboard(); }
  ClipboardBackend& board() { return desk.clipboard().backend(); }
};

TEST_F(ClipboardTest, AnEmptyTextIsAOneByteBlockAndTheOnlyFormat) {
  board().writeText("old");
  board().setPicture(true);
  writeToClip("");
  EXPECT_EQ(board().readText(), std::string());
  EXPECT_FALSE(board().hasPicture());
  EXPECT_EQ(platform().clipboardTextBytes(), 1u);
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(ClipboardTest, AWriteRemovesThePicture) {
  board().setPicture(true);
  const std::string t = ".setPosition(1,2,3,4)  ;  Orders  ";
  writeToClip(t);
  EXPECT_FALSE(board().hasPicture());
  EXPECT_EQ(board().readText(), t);
  EXPECT_EQ(platform().clipboardTextBytes(), t.size() + 1);
}

TEST_F(ClipboardTest, ReadingWithOnlyAPictureOrNothingGivesAnEmptyTextSilently) {
  EXPECT_EQ(readFromClip(), "");
  board().setPicture(true);
  EXPECT_EQ(readFromClip(), "");
  EXPECT_TRUE(board().hasPicture()) << "reading changes nothing";
  EXPECT_TRUE(takeDialogs().empty());
}

TEST_F(ClipboardTest, ReadingRightAfterWritingGivesTheTextUnchanged) {
  for (const std::string& t : std::vector<std::string>{"", " ", "  two  blanks  ", "caf\xe9 8-bit", "line\nbreak\ttab", std::string(4000, 'x')}) {
    writeToClip(t);
    EXPECT_EQ(readFromClip(), t);
  }
  EXPECT_TRUE(takeDialogs().empty());
  EXPECT_EQ(platform().liveBlocks(), 0u) << "every block went to the clipboard";
}

TEST_F(ClipboardTest, AWriteUnlocksTheBlockBeforeOpeningTheClipboard) {
  writeToClip("x");
  EXPECT_EQ(platform().calls(),
            (std::vector<std::string>{"GlobalAlloc", "GlobalLock", "lstrcpy", "GlobalUnlock", "OpenClipboard",
                                      "EmptyClipboard", "SetClipboardData", "CloseClipboard"}));
}

// Each failure of a write: its box, the clipboard as it was, and the block given back (the
// transfer as first described leaves it allocated).
TEST_F(ClipboardTest, EachFailedWriteShowsItsBoxAndLeavesTheClipboardAndNoBlock) {
  struct Case {
    const char* fault;  // nullptr: another window holds the clipboard open
    const char* box;
  };
  for (Case c : {Case{"GlobalAlloc", "stop Prob: GlobalAlloc"}, Case{"GlobalLock", "stop Prob: GlobalLock"},
                 Case{"OpenClipboard", "stop Prob: OpenClipboard"}, Case{nullptr, "stop Prob: OpenClipboard"}}) {
    SCOPED_TRACE(c.box);
    board().writeText("before");
    board().setPicture(true);
    if (c.fault) ASSERT_TRUE(platform().fault(c.fault));
    else platform().setBusy(true);
    writeToClip("after");
    platform().setBusy(false);
    EXPECT_EQ(takeDialogs(), std::vector<std::string>{c.box});
    EXPECT_EQ(board().readText(), "before");
    EXPECT_TRUE(board().hasPicture());
    EXPECT_EQ(platform().liveBlocks(), 0u);
    // A fault is spent by the call it failed: the next write goes through.
    writeToClip("after");
    EXPECT_EQ(board().readText(), "after");
  }
}

TEST_F(ClipboardTest, AFailedReadGivesAnEmptyTextAndClosesWhatItOpened) {
  writeToClip("kept");
  platform().setBusy(true);
  EXPECT_EQ(readFromClip(), "");
  platform().setBusy(false);
  ASSERT_TRUE(platform().fault("GlobalLock"));
  EXPECT_EQ(readFromClip(), "");
  EXPECT_TRUE(takeDialogs().empty());
  // The clipboard was closed again: it opens for the next read.
  EXPECT_EQ(readFromClip(), "kept");
}

TEST_F(ClipboardTest, ATextTooLongForABlockIsRefusedWholeNeverCut) {
  const std::string longText(70000, 'a');
  writeToClip(longText);
  EXPECT_EQ(takeDialogs(), std::vector<std::string>{"stop Prob: GlobalAlloc"});
  // Another program may put one there: it reads as no text rather than as a cut one.
  board().writeText(longText);
  EXPECT_EQ(readFromClip(), "");
}

TEST_F(ClipboardTest, OnlyTheThreeFunctionsCanBeMadeToFail) {
  EXPECT_FALSE(platform().fault("EmptyClipboard"));
  EXPECT_FALSE(platform().fault("globalalloc"));
}

}  // namespace
}  // namespace deskside
