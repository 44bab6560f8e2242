#pragma once
// The smallest object a HandleArray can hold: it knows its position (its
// handle) in the one array that holds it, and that array.
#include <cstdint>

class HandleArray;

class HandleBase {
 public:
  HandleBase() = default;
  // Leaves handle -1 and no owner. It does not take the object out of its
  // array: whoever destroys a held object removes it first
  // (HandleArray::RemoveAndDelete does both).
  virtual ~HandleBase();
  HandleBase(const HandleBase&) = delete;
  HandleBase& operator=(const HandleBase&) = delete;

  // Adds this object to `array` (nothing for null).
  virtual void Register(HandleArray* array);

  int32_t GetHandle() const { return handle_; }
  // The array that holds this object; null when none.
  HandleArray* GetOwner() const;

 private:
  friend class HandleArray;
  int32_t handle_ = -1;  // position in the owner, -1 when not held
  // The owner by its number (HandleArray numbers every array, 0 naming
  // none): 4 bytes where a pointer takes 8, so the handle part is the table
  // pointer and one 8-byte word, and an entity walked every frame stays
  // small.
  uint32_t ownerNumber_ = 0;
};
