#pragma once
// A vector whose first N elements live inside it. The time service's items
// nearly always hold one behaviour with one event and a short timeline name,
// so with these an item's registration takes no heap block of its own: a
// world of a hundred thousand timed entities is set up without that many
// scattered blocks. Past N elements they move to the heap, as a vector's do.
//
// Elements are addressed by position; adding or erasing one may move the
// others (a pointer to one is valid until the next change).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename T, size_t N>
class InlineVector {
  static_assert(N > 0 && N < UINT32_MAX / 2, "an inline vector keeps at least one element inside");

 public:
  InlineVector() {}
  InlineVector(const T* first, size_t count) {
    Reserve(count);
    std::uninitialized_copy_n(first, count, data());
    size_ = static_cast<uint32_t>(count);
  }
  InlineVector(InlineVector&& other) noexcept { TakeFrom(other); }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) {
      clear();
      FreeHeap();
      TakeFrom(other);
    }
    return *this;
  }
  InlineVector(const InlineVector&) = delete;
  InlineVector& operator=(const InlineVector&) = delete;
  ~InlineVector() {
    clear();
    FreeHeap();
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The elements lie inside the vector (no heap block of their own).
  bool IsInline() const { return capacity_ == N; }
  T* data() { return IsInline() ? Inline() : heap_; }
  const T* data() const { return IsInline() ? Inline() : heap_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& back() { return data()[size_ - 1]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ < capacity_) {
      T* made = ::new (static_cast<void*>(data() + size_)) T(std::forward<Args>(args)...);
      ++size_;
      return *made;
    }
    // The new element is made before the old ones move: its arguments may
    // name one of them.
    const size_t capacity = size_t{capacity_} * 2;
    T* grown = Allocate(capacity);
    T* made = ::new (static_cast<void*>(grown + size_)) T(std::forward<Args>(args)...);
    Adopt(grown, capacity);
    ++size_;
    return *made;
  }
  void push_back(const T& value) { emplace_back(value); }

  // Removes the element at `i`; the later ones move down one place.
  void erase(size_t i) {
    T* at = data();
    std::move(at + i + 1, at + size_, at + i);
    --size_;
    std::destroy_at(at + size_);
  }
  // Destroys every element; a heap block is kept for reuse.
  void clear() {
    std::destroy_n(data(), size_);
    size_ = 0;
  }

 private:
  T* Inline() { return reinterpret_cast<T*>(inline_); }
  const T* Inline() const { return reinterpret_cast<const T*>(inline_); }
  static T* Allocate(size_t count) {
    return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void FreeHeap() {
    if (IsInline()) return;
    ::operator delete(heap_, std::align_val_t{alignof(T)});
    capacity_ = N;
  }
  void Reserve(size_t count) {
    if (count > capacity_) Adopt(Allocate(count), count);
  }
  // Moves the elements into `grown` (a heap block of `capacity`, larger
  // than N) and makes it the storage.
  void Adopt(T* grown, size_t capacity) {
    T* old = data();
    std::uninitialized_move_n(old, size_, grown);
    std::destroy_n(old, size_);
    FreeHeap();
    heap_ = grown;
    capacity_ = static_cast<uint32_t>(capacity);
  }
  void TakeFrom(InlineVector& other) {
    if (!other.IsInline()) {
      heap_ = other.heap_;
      capacity_ = other.capacity_;
      other.capacity_ = N;
    } else {
      std::uninitialized_move_n(other.Inline(), other.size_, Inline());
      std::destroy_n(other.Inline(), other.size_);
    }
    size_ = other.size_;
    other.size_ = 0;
  }

  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                "elements move without throwing, so moving a vector cannot fail half way");

  uint32_t size_ = 0;
  // N while the elements lie inside; the heap block's length, above N, once
  // they moved out.
  uint32_t capacity_ = N;
  union {
    T* heap_;
    alignas(T) std::byte inline_[N * sizeof(T)];
  };
};
