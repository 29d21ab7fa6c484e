// A vector that most of its owners never fill: one pointer until something is put in it.
//
// Every object carries a list's lines, a button group's labels and a table frame's column
// widths, and nearly every object of a form leaves all three empty. Three std::vectors are 72
// bytes an object; three of these are 24, and a large form is that much less memory for the
// kernel to clear. It reads like the vector it holds (and converts to one where a function
// wants one); the vector, once made, stays where it is when its owner moves.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace deskside {

template <class T>
class LazyVector {
 public:
  using value_type = T;
  using Vec = std::vector<T>;
  using iterator = typename Vec::iterator;
  using const_iterator = typename Vec::const_iterator;

  LazyVector() = default;
  LazyVector(const LazyVector& o) : v_(o.empty() ? nullptr : std::make_unique<Vec>(*o.v_)) {}
  LazyVector(LazyVector&&) noexcept = default;
  LazyVector& operator=(const LazyVector& o) { return o.empty() ? (clear(), *this) : (*this = *o.v_); }
  LazyVector& operator=(LazyVector&&) noexcept = default;
  LazyVector& operator=(const Vec& v) {
    vec() = v;
    return *this;
  }
  LazyVector& operator=(Vec&& v) {
    vec() = std::move(v);
    return *this;
  }
  LazyVector& operator=(std::initializer_list<T> l) {
    vec() = l;
    return *this;
  }

  /// The vector itself, made when first wanted for a change.
  operator const Vec&() const { return v_ ? *v_ : none(); }
  operator Vec&() { return vec(); }

  std::size_t size() const { return v_ ? v_->size() : 0; }
  bool empty() const { return !v_ || v_->empty(); }
  const_iterator begin() const { return get().begin(); }
  const_iterator end() const { return get().end(); }
  // An empty one's walk is over nothing: no vector is made for it.
  iterator begin() { return v_ ? v_->begin() : spare().begin(); }
  iterator end() { return v_ ? v_->end() : spare().end(); }
  const T& operator[](std::size_t i) const { return (*v_)[i]; }
  T& operator[](std::size_t i) { return (*v_)[i]; }
  const T& at(std::size_t i) const { return get().at(i); }
  const T& front() const { return v_->front(); }
  const T& back() const { return v_->back(); }
  T& front() { return v_->front(); }
  T& back() { return v_->back(); }

  void clear() {
    if (v_) v_->clear();
  }
  void push_back(const T& t) { vec().push_back(t); }
  void push_back(T&& t) { vec().push_back(std::move(t)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return vec().emplace_back(std::forward<A>(a)...);
  }
  template <class... A>
  void resize(std::size_t n, A&&... a) {
    if (n || v_) vec().resize(n, std::forward<A>(a)...);
  }
  template <class... A>
  void assign(A&&... a) {
    vec().assign(std::forward<A>(a)...);
  }

  friend bool operator==(const LazyVector& a, const LazyVector& b) { return a.get() == b.get(); }
  friend bool operator==(const LazyVector& a, const Vec& b) { return a.get() == b; }

 private:
  static const Vec& none() {
    static const Vec empty;
    return empty;
  }
  /// Stays empty: only an empty range of it is ever handed out.
  static Vec& spare() {
    static Vec empty;
    return empty;
  }
  const Vec& get() const { return *this; }
  Vec& vec() {
    if (!v_) v_ = std::make_unique<Vec>();
    return *v_;
  }
  std::unique_ptr<Vec> v_;
};

}  // namespace deskside
