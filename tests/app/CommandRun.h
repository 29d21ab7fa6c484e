// The program's command line run in the test's own process, its output caught.
#pragma once
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Cli.h"

namespace deskside::testing {

/// Catches what goes to std::cout, std::cerr and std::clog while it lives.
class CapturedOutput {
 public:
  CapturedOutput() : out_(std::cout.rdbuf(buf_.rdbuf())), err_(std::cerr.rdbuf(buf_.rdbuf())), log_(std::clog.rdbuf(buf_.rdbuf())) {}
  ~CapturedOutput() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::clog.rdbuf(log_);
  }
  std::string text() const { return buf_.str(); }

 private:
  std::ostringstream buf_;
  std::streambuf* out_;
  std::streambuf* err_;
  std::streambuf* log_;
};

/// `deskside ARGS...`: its exit status and everything it wrote.
inline std::pair<int, std::string> deskside(std::vector<std::string> args) {
  args.insert(args.begin(), "deskside");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  CapturedOutput out;
  const int status = runCli(int(args.size()), argv.data());
  return {status, out.text()};
}

}  // namespace deskside::testing
