// Makes the file system's permissions hold for the calling thread, even when the tests run as
// root: root reads and writes any file whatever its mode bits, through the two capabilities
// that override them. While a PermissionsHonoured lives, the thread's effective set lacks
// those two; its destructor gives them back (they stay in the permitted set meanwhile).
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace deskside::testing {

class PermissionsHonoured {
 public:
  PermissionsHonoured() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsHonoured() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHonoured(const PermissionsHonoured&) = delete;
  PermissionsHonoured& operator=(const PermissionsHonoured&) = delete;

  /// False when permissions may still be overridden (the capabilities could not be lowered).
  bool holds() const { return changed_ || ::geteuid() != 0; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool changed_ = false;
};

}  // namespace deskside::testing
