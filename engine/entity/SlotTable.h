#pragma once
// Objects of one type in numbered slots that never move, for objects named by
// a 32-bit number instead of a pointer (the items of a HandleArray name their
// array by number, 4 bytes where a pointer takes 8). Slots come in chunks made
// as they are first needed; a freed number is reused first, so numbers stay
// small.
//
// A table can be constant-initialised (constinit), so a table of static
// storage is usable by every other static object's constructor and
// destructor; wrap it in a never-destroyed holder when objects may outlive
// it (see HandleArray.cpp).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

template <typename T, uint32_t kChunkSlots = 1024, uint32_t kMaxChunks = 16384>
class SlotTable {
  static_assert(sizeof(T) >= sizeof(uint32_t), "a free slot keeps the next free number in its bytes");

 public:
  // Numbers above every number a table hands out.
  static constexpr uint32_t kLimit = kChunkSlots * kMaxChunks;

  constexpr SlotTable() = default;
  // Frees the chunks. Every object must have been released by then: the
  // table does not know which slots still hold one.
  ~SlotTable() {
    for (Slot*& chunk : chunks_) {
      delete[] chunk;
      chunk = nullptr;
    }
  }
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;

  // Makes a T from `args` in a free slot and returns its number. Throws
  // std::bad_alloc when memory or numbers run out, and whatever T's
  // constructor throws; the slot is then free again.
  template <typename... Args>
  uint32_t Acquire(Args&&... args) {
    const uint32_t number = TakeNumber();
    try {
      ::new (static_cast<void*>(SlotAt(number).bytes)) T(std::forward<Args>(args)...);
    } catch (...) {
      GiveBack(number);
      throw;
    }
    return number;
  }

  // Destroys the object numbered `number` (from Acquire, not yet released)
  // and frees its slot.
  void Release(uint32_t number) noexcept {
    (*this)[number].~T();
    GiveBack(number);
  }

  T& operator[](uint32_t number) { return *std::launder(reinterpret_cast<T*>(SlotAt(number).bytes)); }
  const T& operator[](uint32_t number) const {
    return *std::launder(reinterpret_cast<const T*>(SlotAt(number).bytes));
  }

  // How many numbers have ever been handed out: the slots in use plus the
  // free ones waiting for reuse.
  uint32_t NumbersMade() const {
    std::lock_guard lock(mutex_);
    return made_;
  }

 private:
  struct Slot {
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  static constexpr uint32_t kNoFree = ~uint32_t{0};

  Slot& SlotAt(uint32_t number) const { return chunks_[number / kChunkSlots][number % kChunkSlots]; }

  uint32_t TakeNumber() {
    std::lock_guard lock(mutex_);
    if (freeHead_ != kNoFree) {
      const uint32_t number = freeHead_;
      std::memcpy(&freeHead_, SlotAt(number).bytes, sizeof freeHead_);
      return number;
    }
    if (made_ == kLimit) throw std::bad_alloc();
    Slot*& chunk = chunks_[made_ / kChunkSlots];
    if (!chunk) chunk = new Slot[kChunkSlots];
    return made_++;
  }

  void GiveBack(uint32_t number) noexcept {
    std::lock_guard lock(mutex_);
    std::memcpy(SlotAt(number).bytes, &freeHead_, sizeof freeHead_);
    freeHead_ = number;
  }

  // Chunks never move once made, so a reference stays good while the table
  // grows.
  Slot* chunks_[kMaxChunks] = {};
  uint32_t made_ = 0;
  uint32_t freeHead_ = kNoFree;  // freed numbers, linked through their slots
  mutable std::mutex mutex_;
};
