// A file written whole or not at all: the new text in place of the old with the old file's
// permissions, or on failure the old file as it was and no temporary file left beside it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <system_error>

#include "desktop/windows/AtomicFile.h"
#include "desktop/windows/Leftovers.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/Processes.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using testing::readAll;

unsigned modeOf(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

/// True when name is all the directory holds: no temporary file was left beside it.
bool holdsOnly(const fs::path& dir, const std::string& name) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != name) return false;
  return true;
}

TEST(WriteAtomically, WritesANewFileWithTheUsualPermissionsOrReplacesAnOldOneKeepingItsOwn) {
  struct Case {
    const char* old;  ///< nullptr: no file there before
    unsigned oldMode;
    unsigned mode;
  };
  for (const Case& c : {Case{nullptr, 0, 0644}, Case{"a much longer old text than the new one", 0640, 0640}}) {
    testing::TempDir d;
    const fs::path f = d.path() / "file.txt";
    if (c.old) {
      std::ofstream(f) << c.old;
      ::chmod(f.c_str(), c.oldMode);
    }
    writeAtomically(f, "new\n");
    EXPECT_EQ(readAll(f), "new\n");
    EXPECT_EQ(modeOf(f), c.mode);
    EXPECT_TRUE(holdsOnly(d.path(), "file.txt"));
  }
}

TEST(AtomicFile, ALargeFileWrittenInPiecesOverALargeOneIsWholeAndInOrder) {
  // Past a few of the stretches the disk is told to start on while the rest is written, in
  // pieces that do not line up with them; the large file it replaces is let go of apart.
  testing::TempDir d;
  const fs::path f = d.path() / "large.txt";
  std::ofstream(f) << std::string(std::size_t(5) << 20, 'z');
  std::string expected;
  {
    AtomicFile out(f);
    for (int i = 0; expected.size() < (std::size_t(9) << 20); ++i) {
      const std::string piece(std::size_t(300000 + 7919 * (i % 13)), char('a' + i % 26));
      out.write(piece);
      expected += piece;
    }
    out.commit();
  }
  EXPECT_TRUE(readAll(f) == expected);
  EXPECT_TRUE(holdsOnly(d.path(), "large.txt"));
}

TEST(WriteAtomically, AFailureLeavesWhatWasThereAndNoTemporaryFile) {
  testing::TempDir d;
  // No directory to write into, and a directory standing where the file should go.
  fs::create_directories(d.path() / "taken" / "inside");
  for (const fs::path& f : {d.path() / "missing" / "x.txt", d.path() / "taken"}) {
    EXPECT_ANY_THROW(writeAtomically(f, "text")) << f;
    EXPECT_TRUE(fs::is_directory(d.path() / "taken" / "inside"));
    EXPECT_TRUE(holdsOnly(d.path(), "taken"));
  }
}

// A link is written through to the file it names, however it names it; the link stays.
TEST(WriteAtomically, ALinkIsWrittenThroughAndStaysALink) {
  testing::TempDir d;
  fs::create_directories(d.path() / "real");
  fs::create_directories(d.path() / "links");
  std::ofstream(d.path() / "real" / "f.json") << "old";
  fs::create_symlink("../real/f.json", d.path() / "links" / "relative.json");
  fs::create_symlink(d.path() / "links" / "relative.json", d.path() / "chain.json");
  fs::create_symlink(d.path() / "real" / "new.json", d.path() / "dangling.json");
  const struct {
    const char* link;
    const char* target;
  } cases[] = {{"links/relative.json", "real/f.json"}, {"chain.json", "real/f.json"}, {"dangling.json", "real/new.json"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.link);
    writeAtomically(d.path() / c.link, std::string("through ") + c.link);
    EXPECT_TRUE(fs::is_symlink(d.path() / c.link));
    EXPECT_EQ(readAll(d.path() / c.target), std::string("through ") + c.link);
  }
  // Nothing else was made beside the targets.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path() / "real"), fs::directory_iterator()), 2);
}

// Only a regular file is replaced: a directory, a FIFO or a link to one is refused before
// anything is written, and names what it is.
TEST(WriteAtomically, ATargetThatIsNoRegularFileIsRefusedBeforeAnythingIsWritten) {
  testing::TempDir d;
  fs::create_directories(d.path() / "dir");
  ASSERT_EQ(::mkfifo((d.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(d.path() / "fifo", d.path() / "to-fifo");
  const struct {
    const char* name;
    const char* says;
  } cases[] = {{"dir", "is a directory, not a regular file"}, {"fifo", "is a FIFO, not a regular file"},
               {"to-fifo", "is a FIFO, not a regular file"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      writeAtomically(d.path() / c.name, "text");
      ADD_FAILURE() << "written";
    } catch (const SaveRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(d.path() / "dir"));
  EXPECT_EQ(fs::status(d.path() / "fifo").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(d.path() / "to-fifo"));
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 3);
}

TEST(WriteAtomically, DashIsStandardOutput) {
  testing::TempDir d;
  const fs::path caught = d.path() / "stdout";
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int fd = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 1);
  ::close(fd);
  writeAtomically("-", "on standard output\n");
  ::dup2(saved, 1);
  ::close(saved);
  EXPECT_EQ(readAll(caught), "on standard output\n");
  EXPECT_FALSE(fs::exists("-"));
}

// A temporary file left by a save that was killed is removed by the next save of that file;
// one of a process still running (a save under way) and one of another file are left alone.
TEST(WriteAtomically, TheNextSaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
  testing::TempDir d;
  const fs::path f = d.path() / "f.json";
  const std::string dead = ".f.json.deskside-" + std::to_string(testing::deadProcess()) + "-Ab12Cd";
  const std::string running = ".f.json.deskside-" + std::to_string(::getppid()) + "-Ef34Gh";
  const std::string other = ".g.json.deskside-" + std::to_string(testing::deadProcess()) + "-Ij56Kl";
  for (const std::string& n : {dead, running, other}) std::ofstream(d.path() / n) << "half";
  writeAtomically(f, "whole");
  EXPECT_EQ(readAll(f), "whole");
  EXPECT_FALSE(fs::exists(d.path() / dead));
  EXPECT_TRUE(fs::exists(d.path() / running));
  EXPECT_TRUE(fs::exists(d.path() / other));
}

// A signal's handler removes what is held: a file, a directory with what it holds; what was
// let go stays.
TEST(Leftovers, WhatIsHeldIsRemovedAndWhatWasLetGoStays) {
  testing::TempDir d;
  fs::create_directories(d.path() / "tree" / "PROP");
  fs::create_directories(d.path() / "tree" / "WORK" / "deeper");
  for (const char* f : {"tree/PROP/A.DB", "tree/WORK/B.DB", "tree/WORK/deeper/c", "file", "kept"})
    std::ofstream(d.path() / f) << "x";
  const int tree = holdLeftover((d.path() / "tree").string(), true);
  const int file = holdLeftover((d.path() / "file").string(), false);
  const int kept = holdLeftover((d.path() / "kept").string(), false);
  ASSERT_GE(tree, 0);
  ASSERT_GE(file, 0);
  releaseLeftover(kept);
  removeLeftovers();
  releaseLeftover(tree);
  releaseLeftover(file);
  EXPECT_FALSE(fs::exists(d.path() / "tree"));
  EXPECT_FALSE(fs::exists(d.path() / "file"));
  EXPECT_TRUE(fs::exists(d.path() / "kept"));
}

/// Writes text over a file the way another program's save would: in place, or as a new file
/// renamed over it.
void otherProgramWrites(const fs::path& f, const std::string& text, bool replace) {
  if (!replace) {
    std::ofstream(f, std::ios::trunc) << text;
    return;
  }
  std::ofstream(f.string() + ".other") << text;
  fs::rename(f.string() + ".other", f);
}

// A save over the file it read refuses when another program has written it since, whether
// the times and size tell it or only the bytes do; forced, it writes.
TEST(WriteAtomically, AFileWrittenByAnotherProgramSinceItWasReadIsNotWrittenOver) {
  const struct {
    const char* why;
    const char* then;  ///< what the other program writes; nullptr: it removes the file
    bool replace;
    const char* says;
  } cases[] = {
      {"longer", "a longer text", false, "has been written"},
      {"same size", "NEW", false, "has been written"},
      {"renamed over", "old", true, "has been replaced by another file"},
      {"removed", nullptr, false, "has been removed"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    testing::TempDir d;
    const fs::path f = d.path() / "f.json";
    std::ofstream(f) << "old";
    const std::optional<FileStamp> read = stampOf(f);
    ASSERT_TRUE(read);
    if (c.then) otherProgramWrites(f, c.then, c.replace);
    else fs::remove(f);
    const std::string theirs = readAll(f);
    try {
      writeAtomically(f, "mine", {&*read, false});
      ADD_FAILURE() << "written over";
    } catch (const FileChanged& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_EQ(readAll(f), theirs);
    EXPECT_TRUE(holdsOnly(d.path(), "f.json") || !c.then);
    writeAtomically(f, "mine", {&*read, true});
    EXPECT_EQ(readAll(f), "mine");
  }
}

TEST(WriteAtomically, AFileNobodyElseWroteIsWrittenAndAnotherFileIsNotJudgedByTheStamp) {
  testing::TempDir d;
  const fs::path f = d.path() / "f.json", other = d.path() / "other.json";
  std::ofstream(f) << "old";
  std::ofstream(other) << "other";
  fs::create_symlink(f, d.path() / "link.json");
  const std::optional<FileStamp> read = stampOf(d.path() / "link.json");
  ASSERT_TRUE(read);
  writeAtomically(f, "mine", {&*read, false});
  EXPECT_EQ(readAll(f), "mine");
  writeAtomically(other, "also mine", {&*read, false});
  EXPECT_EQ(readAll(other), "also mine");
}

}  // namespace
}  // namespace deskside
