// Owned<T>: an optional sub-record held by value semantics.
//
// Model objects own their optional records (effects, diagrams, texts, mix
// changes). Copying the owner duplicates the record, which is what copying a
// beat, a track measure or a whole score needs. Absent means "none": records
// are never kept empty when the rules say they are dropped.
#pragma once

#include <memory>
#include <utility>

namespace fw {

template <class T>
class Owned {
 public:
  Owned() = default;
  Owned(std::nullptr_t) {}
  explicit Owned(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Owned(const Owned& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Owned(Owned&&) noexcept = default;
  Owned& operator=(const Owned& o) {
    if (this == &o) return *this;
    if (!o.p_) {
      p_.reset();
    } else if (p_) {
      *p_ = *o.p_;  // reuse the allocation
    } else {
      p_ = std::make_unique<T>(*o.p_);
    }
    return *this;
  }
  Owned& operator=(Owned&&) noexcept = default;
  Owned& operator=(std::nullptr_t) {
    p_.reset();
    return *this;
  }

  // Creates the record with its defaults when it is missing; returns it.
  T& Ensure() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  void Reset() { p_.reset(); }

  // Constness carries through: a const owner hands out a const record.
  explicit operator bool() const { return p_ != nullptr; }
  T* get() { return p_.get(); }
  const T* get() const { return p_.get(); }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace fw

namespace fw {

// Two owned records are equal when both are absent or both hold equal values.
template <class T>
bool operator==(const Owned<T>& a, const Owned<T>& b) {
  if (!a || !b) return !a && !b;
  return *a == *b;
}

}  // namespace fw
