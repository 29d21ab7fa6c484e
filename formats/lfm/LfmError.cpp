/*
 * The base class is initialised first, so what() is built before f is moved away.
 */
#include "formats/lfm/LfmError.h"

namespace deskside::lfm {

LfmError::LfmError(std::string f, long l, const std::string& r)
    : std::runtime_error(f + (l > 0 ? ":" + std::to_string(l) : std::string()) + ": " + r),
      file(std::move(f)),
      line(l),
      reason(r) {}

}  // namespace deskside::lfm
