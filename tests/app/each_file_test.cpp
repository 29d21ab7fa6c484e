// A batch command's files run side by side, each in a process of its own: what each wrote comes
// back in the order of the files, whatever order they finished in, and a file that fails or
// dies takes no other with it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/setup/EachFile.h"

namespace deskside::app {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

/// Runs the files a.form .. through job with the given number of jobs at once.
Outcome run(std::size_t files, unsigned jobs, const FileJob& job) {
  std::vector<fs::path> names;
  for (std::size_t i = 0; i < files; ++i) names.push_back(std::string(1, char('a' + i)) + ".form");
  std::ostringstream out, err;
  const int status = runEachFile("deskside test", names, jobs, job, out, err);
  return {status, out.str(), err.str()};
}

// The first files take longest, so they finish last, yet their lines come first.
int slowFirst(std::size_t i, std::ostream& out, std::ostream& err) {
  std::this_thread::sleep_for(std::chrono::milliseconds(40 * (4 - long(i))));
  out << "file " << i << " line 1\nfile " << i << " line 2\n";
  if (i == 2) {
    err << "file 2 failed\n";
    return 1;
  }
  return 0;
}

TEST(EachFile, LinesComeInTheOrderOfTheFilesWhateverTheJobs) {
  const Outcome one = run(5, 1, slowFirst);
  for (unsigned jobs : {2u, 5u, 16u}) {
    SCOPED_TRACE(jobs);
    const Outcome many = run(5, jobs, slowFirst);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
    EXPECT_EQ(many.status, 1);
  }
  EXPECT_EQ(one.out.substr(0, 30), "file 0 line 1\nfile 0 line 2\nfi");
  EXPECT_EQ(one.err, "file 2 failed\n");
}

// A file whose run dies, or throws, is reported as such; the files after it run and report.
TEST(EachFile, AFileThatDiesOrThrowsTakesNoOtherWithIt) {
  const Outcome o = run(4, 3, [](std::size_t i, std::ostream& out, std::ostream&) -> int {
    if (i == 1) ::raise(SIGKILL);
    if (i == 2) throw std::runtime_error("no memory left");
    out << "file " << i << " done\n";
    return 0;
  });
  EXPECT_EQ(o.out, "file 0 done\nfile 3 done\n");
  EXPECT_EQ(o.err, "deskside test: b.form: the run stopped on signal 9\nno memory left\n");
  EXPECT_EQ(o.status, 1);
}

// Each file runs in a process of its own: what one changes in memory, no other sees.
TEST(EachFile, EachFileRunsApart) {
  static int touched = 0;
  const Outcome o = run(3, 3, [](std::size_t, std::ostream& out, std::ostream&) {
    out << ++touched << "\n";
    return 0;
  });
  EXPECT_EQ(o.out, "1\n1\n1\n");
  EXPECT_EQ(touched, 0);
}

}  // namespace
}  // namespace deskside::app
