// A big form written across cores is the file one thread writes, byte for byte, whatever the
// number of threads and wherever the runs are cut; a value that cannot be written fails the
// save as on one thread and leaves the old file. The Crew that shares the work out does each
// piece once and gives every result back in order, workers or none.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop/Crew.h"
#include "desktop/windows/FormFile.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using deskside::testing::readAll;
using deskside::testing::TempDir;
using deskside::testing::testOptions;

/// A form of about n objects, with awkward texts, numbers, formats, table frames and one box
/// deep and big enough to be cut further than the page: what every run may hold.
void buildBigForm(Desktop& desk, long n) {
  const WinId id = desk.openDocument("form", "Big");
  Window& w = desk.window(id);
  const ObjId page = w.objects.at(w.formObj).children.front();
  ObjId deep = desk.newObject(w, "Box", "deep", page);
  for (int level = 0; level < 6; ++level) deep = desk.newObject(w, "Box", "", deep);
  for (long i = 0; i < n; ++i) {
    // The first third of the objects go deep inside one box, the rest side by side on the page.
    const ObjId in = i < n / 3 ? deep : page;
    if (i % 50 == 0) {
      const ObjId tf = desk.newObject(w, "TableFrame", "", in);
      desk.setProperty(id, tf, "NCols", std::to_string(2 + i % 3));
      desk.newObject(w, "Field", "", w.objects.at(tf).children.front());
      continue;
    }
    const ObjId box = desk.newObject(w, "Box", "", in);
    desk.setProperty(id, box, "Position", "(" + std::to_string(i % 97 * 120) + "," + std::to_string(i / 97 * 60) + ")");
    const ObjId text = desk.newObject(w, "Text", "", box);
    desk.setProperty(id, text, "Text", "Label \"" + std::to_string(i) + "\"\t\xC3\xA9\\");
    if (i % 7 == 0) desk.setProperty(id, text, "Font.Size", std::to_string(8 + i % 5));
    if (i % 11 == 0) desk.setProperty(id, text, "Format.NumberFormat", "9.2");
  }
}

/// Desktops of one test: a test's options, with the threads a save may use (1: the desktop's
/// thread alone).
class Desktops {
 public:
  DesktopOptions withThreads(unsigned threads) const {
    DesktopOptions o = base_;
    o.threads = threads;
    return o;
  }
  const fs::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
  DesktopOptions base_ = testOptions(dir_);
};

/// The bytes the form saves to with the given threads.
std::string savedWith(unsigned threads, long objects, const Desktops& dir) {
  const DesktopOptions o = dir.withThreads(threads);
  Desktop desk(o);
  buildBigForm(desk, objects);
  const fs::path file = dir.dir() / ("big-" + std::to_string(threads) + ".form.json");
  saveFormFile(desk, desk.window("Big").id, file);
  return readAll(file);
}

TEST(SaveAcrossCores, WritesTheBytesOneThreadWritesWhateverTheThreads) {
  const Desktops dir;
  for (long objects : {2500L, 9000L}) {
    SCOPED_TRACE(objects);
    const std::string one = savedWith(1, objects, dir);
    ASSERT_GT(one.size(), 100000u);
    for (unsigned threads : {2u, 3u, 8u, 0u}) EXPECT_TRUE(savedWith(threads, objects, dir) == one) << threads << " threads";
  }
}

TEST(SaveAcrossCores, AValueThatCannotBeWrittenFailsAsOnOneThreadAndKeepsTheOldFile) {
  const Desktops dir;
  std::vector<std::string> failures;
  for (unsigned threads : {1u, 4u}) {
    Desktop desk(dir.withThreads(threads));
    buildBigForm(desk, 9000);
    const fs::path file = dir.dir() / ("bad-" + std::to_string(threads) + ".form.json");
    const WinId id = desk.window("Big").id;
    saveFormFile(desk, id, file);
    const std::string old = readAll(file);
    // Two bad texts, far apart: the one met first in the file is the one named.
    Window& w = desk.window(id);
    const std::vector<ObjId> order = desk.objectOrder(w);
    for (std::size_t at : {order.size() * 2 / 3, order.size() - 2}) {
      Object& o = w.objects.at(order[at]);
      if (o.cls == "Text") desk.setProperty(id, o.id, "Text", "caf\xE9 " + o.name);
      else desk.setProperty(id, o.id, "Name", "n" + std::to_string(at) + "\xFF");
    }
    try {
      saveFormFile(desk, id, file);
      ADD_FAILURE() << threads << " threads: the save went through";
    } catch (const FormFileError& e) {
      failures.push_back(e.reason);
    }
    EXPECT_EQ(readAll(file), old) << threads << " threads";
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[1], failures[0]);
}

TEST(Crew, DoesEveryPieceOnceAndGivesThemBackInOrder) {
  struct Case {
    unsigned threads;
    std::size_t pieces;
  };
  for (const Case c : {Case{1, 5}, Case{2, 1}, Case{4, 40}, Case{16, 3}}) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.pieces) + " pieces");
    std::vector<std::atomic<int>> done(c.pieces);
    std::vector<long> results(c.pieces, -1);
    Crew crew(c.pieces, c.threads, [&](std::size_t i) {
      ++done[i];
      if (i % 3 == 2) throw std::runtime_error("piece fails");
      results[i] = long(i * i);
    });
    for (std::size_t i = 0; i < c.pieces; ++i) {
      EXPECT_EQ(crew.await(i), i % 3 != 2) << i;
      if (i % 3 != 2) EXPECT_EQ(results[i], long(i * i)) << i;
    }
    crew.stop();
    for (std::size_t i = 0; i < c.pieces; ++i) EXPECT_EQ(done[i].load(), 1) << i;
  }
}

TEST(Crew, AStoppedCrewStillDoesWhatNoWorkerBegan) {
  std::vector<int> done(30, 0);
  Crew crew(done.size(), 4, [&](std::size_t i) { done[i] = 1; });
  crew.stop();
  for (std::size_t i = 0; i < done.size(); ++i) EXPECT_TRUE(crew.await(i));
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), long(done.size()));
}

TEST(Crew, NoWorkerRunsFurtherAheadOfTheWaiterThanItMay) {
  constexpr std::size_t kAhead = 2;
  std::atomic<std::size_t> asked{0};
  std::atomic<long> tooFar{0};
  Crew crew(200, 6, [&](std::size_t i) {
    if (i > asked.load() + kAhead) ++tooFar;
  }, kAhead);
  for (std::size_t i = 0; i < 200; ++i) {
    asked.store(i);
    EXPECT_TRUE(crew.await(i));
  }
  EXPECT_EQ(tooFar.load(), 0);
}

TEST(Crew, ThreadsAreWorthStartingOnlyForEnoughItems) {
  EXPECT_EQ(Crew::threadsFor(0, 100), 1u);
  EXPECT_EQ(Crew::threadsFor(199, 100), 1u);
  EXPECT_GE(Crew::threadsFor(1000000, 100), std::min(2u, std::max(1u, std::thread::hardware_concurrency())));
  EXPECT_LE(Crew::threadsFor(1000000, 100), std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace deskside
