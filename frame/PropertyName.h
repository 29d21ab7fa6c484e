// A property name that a tool names at one place of its code, kept with what the host made of
// it. A pass over every object of a large form tries the same few properties on each: the host
// looks such a name up the first time and takes its key from here afterwards.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace deskside {

class PropertyName {
 public:
  /// Not yet looked up.
  static constexpr std::int32_t kUnresolved = -1;
  /// Looked up, and the host knows no property of that name.
  static constexpr std::int32_t kUnknown = -2;

  explicit PropertyName(std::string text) : text_(std::move(text)) {}
  PropertyName(const PropertyName&) = delete;
  PropertyName& operator=(const PropertyName&) = delete;

  /// The name as the tool spells it: what a failure's text names.
  const std::string& text() const { return text_; }

  /// The host's key for the name, or kUnresolved. Only the host reads and sets it; the host's
  /// keys are the same for the whole process, so any host may take one another has set.
  std::int32_t key() const { return key_.load(std::memory_order_relaxed); }
  void setKey(std::int32_t k) const { key_.store(k, std::memory_order_relaxed); }

 private:
  std::string text_;
  /// Atomic only so that tools on two threads may share a name: they set the same key.
  mutable std::atomic<std::int32_t> key_{kUnresolved};
};

}  // namespace deskside
