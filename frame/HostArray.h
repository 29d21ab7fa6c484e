// The host's resizable Array (indexed from 1) and keyed DynArray.
//
// Subscripts outside the array raise a host error, as the host does: a sheet that needs more
// lines than its arrays hold ends with the error stack rather than writing past the end.
#pragma once
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/HostError.h"

namespace deskside {

/// Pushes the error onto the host's error stack and raises it.
[[noreturn]] void raiseHostError(int code, const ErrorText& text);
/// Pushes the error onto the host's error stack as raiseHostError does, without raising it:
/// for a failure a caller reports by result, where the error would be trapped and left anyway.
void pushHostError(int code, const ErrorText& text);
/// Raises the host's subscript error for index i of an array of size elements. Out of line:
/// every element an array hands out is checked, and the message is made only on failure.
[[noreturn]] void raiseArrayIndex(long i, long size);

template <class T>
class Array {
 public:
  Array() = default;
  explicit Array(std::size_t n) : items_(n) {}
  Array(std::initializer_list<T> l) : items_(l) {}

  long size() const { return static_cast<long>(items_.size()); }
  void setSize(long n) {
    const std::size_t size = n < 0 ? 0 : static_cast<std::size_t>(n);
    // Texts of an array set to its own size again (a sheet's line arrays at every build) are
    // emptied where they are, keeping their room for the texts written next.
    if constexpr (std::is_same_v<T, std::string>) {
      if (size == items_.size()) {
        for (T& item : items_) item.clear();
        return;
      }
    }
    items_.assign(size, T{});
  }
  /// Grows or shrinks keeping the elements that stay.
  void resize(long n) { items_.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
  void empty() { items_.clear(); }
  bool isEmpty() const { return items_.empty(); }
  void addLast(const T& v) { items_.push_back(v); }

  T& operator[](long i) {
    check(i);
    return items_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](long i) const {
    check(i);
    return items_[static_cast<std::size_t>(i - 1)];
  }

  std::vector<T>& items() { return items_; }
  const std::vector<T>& items() const { return items_; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void check(long i) const {
    if (i < 1 || i > size()) raiseArrayIndex(i, size());
  }
  std::vector<T> items_;
};

template <class K, class V>
using DynArray = std::map<K, V>;

/// The host's String type in tool code.
using String = std::string;
using SmallInt = short;
using LongInt = long;
using Logical = bool;

}  // namespace deskside
