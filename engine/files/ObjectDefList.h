#pragma once
// ObjectDefList: an ordered list of ObjectDef pointers that owns its
// elements. An ObjectDef owns its children list and so its whole subtree.
//
// Lookups by name are answered from an index beside the list, built once the
// list is long enough for a scan to cost more than a hash: one flat table of
// (case-blind name hash, place in the list) slots, probed in turn, so that a
// list of many thousand elements costs no allocation per element and a
// lookup that finds nothing touches no element at all. The index files each
// element under the name it had when appended; a lookup that meets an
// element renamed since files everything again, and Reindex() does so at
// once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

class ObjectDef;
class ObjectDefArchive;

class ObjectDefList {
 public:
  // The list's own storage comes from `memory`; its elements are allocated
  // by whoever makes them.
  explicit ObjectDefList(std::pmr::memory_resource* memory = std::pmr::new_delete_resource()) : items_(memory) {}
  virtual ~ObjectDefList();
  ObjectDefList(const ObjectDefList&) = delete;
  ObjectDefList& operator=(const ObjectDefList&) = delete;

  virtual const char* GetRuntimeClassName() const { return "ObjectDefList"; }
  // Storing: the element count (32-bit), then each element. Loading: builds
  // new elements from the archive and, only when all of them read cleanly,
  // replaces (and deletes) the old ones; a bad archive changes nothing.
  virtual CoreStatus Serialize(ObjectDefArchive& archive);
  // Removes the elements from the head one by one and deletes each.
  virtual void DeleteAll();
  // For each element of `other`: merged into the element of the same name
  // here, or appended as a copy.
  virtual void Merge(const ObjectDefList& other, bool markInherited);
  // ResolveBase on every element.
  virtual void ResolveAll(ObjectDefList& rootList);

  // First element whose name equals `name` ignoring case, else null.
  ObjectDef* FindObject(std::string_view name) const;
  // As FindObject, but only objects (value entries are passed over).
  ObjectDef* FindChildObject(std::string_view name) const;
  // As FindObject, but only value entries.
  ObjectDef* FindValueEntry(std::string_view name) const;
  // Searches inside the elements, shallowest first (the elements themselves
  // are never matched). A value entry hit yields the object holding it.
  ObjectDef* FindDeep(std::string_view name) const;
  // Children first, then each element whose base is named but not yet
  // linked inherits from the object FindDeep finds in `rootList`. Answers
  // whether the trees may still hold a base named but not linked: one that
  // was not found or refused, or one among the copies inheritance made.
  bool ResolveBases(ObjectDefList& rootList);
  // Every element's ToText(0, marked), concatenated.
  std::string ToText(bool marked) const;

  // Takes ownership of `def` (null is ignored).
  void Append(ObjectDef* def);
  // Removes `def` from the list without deleting it; false when absent.
  bool Detach(ObjectDef* def);
  // Files every element again under its current name.
  void Reindex();
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  ObjectDef* operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  // Open addressing with linear probing and no removal: elements of one
  // name meet a probe in the order they were filed, which is list order, so
  // the first hit is the first such element of the list. (Detaching drops
  // the table; the next lookup builds it again.) A slot takes eight bytes
  // and names its element by its place in the list. Beside the slots, one
  // byte per slot tells an empty slot from a filled one and holds seven
  // bits of its hash: a probe reads those bytes, an eighth of the table,
  // and a slot only where they match, so the lookups of a long list (most
  // of which, while it is being read, find nothing) stay in cache.
  struct Slot {
    uint32_t hash = 0;  // str::HashNoCase of the name it was filed under
    uint32_t item = 0;  // place in the list + 1
  };
  struct Index {
    std::unique_ptr<Slot[]> slots;
    std::unique_ptr<uint8_t[]> tags;  // 0: empty; else TagOf(hash)
    size_t mask = 0;  // slot count - 1 (a power of two)
    size_t used = 0;
  };
  // The slot's place comes from the hash's low bits, the tag from its top
  // seven, with the top bit set so that a tag is never 0.
  static uint8_t TagOf(uint32_t hash) { return static_cast<uint8_t>(0x80u | (hash >> 25)); }
  // The first element named `name` (any case) that `accept` takes.
  template <typename Accept>
  ObjectDef* Find(std::string_view name, Accept accept) const;
  // Files every element under its current name in a table of room for at
  // least `room` elements.
  void BuildIndex(size_t room);
  // Files the last element under `hash`, growing the table when it is half
  // full.
  void IndexLast(uint32_t hash);
  static void PutSlot(Index& index, uint32_t item, uint32_t hash);
  // A table of `slotCount` (a power of two) empty slots.
  static Index EmptyIndex(size_t slotCount);
  void DropIndex() { index_.reset(); }

  std::pmr::vector<ObjectDef*> items_;
  // Null while the list is short; built lazily by the first lookup after.
  mutable std::unique_ptr<Index> index_;
};
