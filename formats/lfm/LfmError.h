// The one error of the .lfm room: a file that cannot be read, or a change that cannot be written
// into one.
#pragma once
#include <stdexcept>
#include <string>

namespace deskside::lfm {

/// what() is "FILE:LINE: reason", or "FILE: reason" when no line applies.
struct LfmError : std::runtime_error {
  LfmError(std::string file, long line, const std::string& reason);
  std::string file;
  long line;  ///< from 1; 0 when the error is not on a line
  std::string reason;
};

}  // namespace deskside::lfm
