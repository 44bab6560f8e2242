#include "engine/files/ObjectDefList.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/files/ObjectDef.h"
#include "engine/files/ObjectDefArchive.h"
#include "base/StringUtil.h"
#include "platform/DebugOutput.h"

namespace {

// Inheritance copies whole subtrees, and copies of copies can grow a tree
// exponentially; one resolving pass may copy at most this many objects, and
// no tree may grow deeper than kMaxTreeDepth.
constexpr size_t kMaxInheritedObjects = 100000;
constexpr int kMaxTreeDepth = 1024;

// Lists this short are scanned: most hold a handful of settings, and a hash
// table each would cost more than it saves.
constexpr size_t kIndexFrom = 16;
// Slots name places in 32 bits; a longer list (never met) is scanned.
constexpr size_t kIndexUpTo = size_t{1} << 31;

// Lists from this long fetch the elements they delete ahead of time.
constexpr size_t kFetchAheadFrom = 64;
constexpr size_t kFetchAhead = 4;
// The children fetched with an element: its first settings, typically.
constexpr size_t kFetchChildren = 8;

// Asks for every cache line of `def` without waiting for them.
void FetchObject(const ObjectDef* def) {
  const char* bytes = reinterpret_cast<const char*>(def);
  for (size_t offset = 0; offset < sizeof(ObjectDef); offset += 64) __builtin_prefetch(bytes + offset);
}

struct ResolveBudget {
  size_t copied = 0;
  // Objects left naming a base they are not linked to.
  size_t left = 0;
  // Every name in the root list's trees, lower-cased. Copies made while
  // resolving only repeat names already there, so a base named nothing in
  // this set is known missing without searching the trees.
  std::unordered_set<std::string> names;
};

void CollectNames(const ObjectDefList& list, std::unordered_set<std::string>* names) {
  std::vector<const ObjectDefList*> pending{&list};
  while (!pending.empty()) {
    const ObjectDefList* current = pending.back();
    pending.pop_back();
    for (const ObjectDef* def : *current) {
      names->insert(str::ToLower(def->name));
      pending.push_back(&def->children);
    }
  }
}

// True when an object in the list's trees names a base not yet linked.
bool HasUnresolvedBase(const ObjectDefList& list) {
  std::vector<const ObjectDefList*> pending{&list};
  while (!pending.empty()) {
    const ObjectDefList* current = pending.back();
    pending.pop_back();
    for (const ObjectDef* def : *current) {
      if (!def) continue;
      if (!def->baseName.empty() && !def->base) return true;
      pending.push_back(&def->children);
    }
  }
  return false;
}

// Number of objects in `root`'s subtree (itself included) and its height,
// counting no further than `cap`.
size_t SubtreeSize(const ObjectDef* root, size_t cap, int* height) {
  std::vector<std::pair<const ObjectDef*, int>> pending{{root, 1}};
  size_t count = 0;
  *height = 0;
  while (!pending.empty() && count <= cap) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    ++count;
    *height = std::max(*height, depth);
    for (const ObjectDef* child : node->children)
      if (child) pending.emplace_back(child, depth + 1);
  }
  return count;
}

int DepthOf(const ObjectDef* def) {
  int depth = 0;
  for (const ObjectDef* p = def; p && depth <= kMaxTreeDepth; p = p->parent) ++depth;
  return depth;
}

// True when linking `def` to `candidate` would close a loop of bases.
bool MakesBaseLoop(const ObjectDef* def, const ObjectDef* candidate) {
  std::unordered_set<const ObjectDef*> seen;
  for (const ObjectDef* p = candidate; p && seen.insert(p).second; p = p->base)
    if (p == def) return true;
  return false;
}

bool MayInherit(ObjectDef* def, ObjectDef* candidate, ResolveBudget& budget) {
  if (MakesBaseLoop(def, candidate)) {
    platform::DebugPrintf("[ObjectDefList::ResolveBases] '%s' cannot inherit from '%s': the bases form a loop\n",
                          def->name.c_str(), candidate->name.c_str());
    return false;
  }
  int height = 0;
  const size_t size = SubtreeSize(candidate, kMaxInheritedObjects, &height);
  if (budget.copied + size > kMaxInheritedObjects || DepthOf(def) + height > kMaxTreeDepth) {
    platform::DebugPrintf("[ObjectDefList::ResolveBases] '%s' not inherited from '%s': the copy would be too large\n",
                          def->name.c_str(), candidate->name.c_str());
    return false;
  }
  budget.copied += size;
  return true;
}

void ResolveWithin(ObjectDefList& list, ObjectDefList& rootList, ResolveBudget& budget) {
  for (size_t i = 0; i < list.size(); ++i) {
    ObjectDef* def = list[i];
    if (!def) continue;
    ResolveWithin(def->children, rootList, budget);
    if (def->baseName.empty() || def->base) continue;
    // A base that is not found leaves the object as it is.
    ObjectDef* found = budget.names.count(str::ToLower(def->baseName)) ? rootList.FindDeep(def->baseName) : nullptr;
    if (found && MayInherit(def, found, budget)) def->InheritFrom(found);
    else ++budget.left;
  }
}

}  // namespace

ObjectDefList::~ObjectDefList() { DeleteAll(); }

void ObjectDefList::DeleteAll() {
  // Detach first, then delete from the head, so nothing reachable from this
  // list is ever a destroyed element.
  DropIndex();
  if (items_.empty()) return;
  std::pmr::vector<ObjectDef*> doomed(items_.get_allocator());
  doomed.swap(items_);
  if (doomed.size() < kFetchAheadFrom) {
    for (ObjectDef* def : doomed) delete def;
    return;
  }
  // Deleting reads every element and its children. In a long list they lie
  // beyond the cache, and would come one fetch at a time, so they are asked
  // for ahead: each element some places before its turn, and its first
  // children (whose places it holds, fetched by then) half as many before.
  const size_t count = doomed.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * kFetchAhead < count) FetchObject(doomed[i + 2 * kFetchAhead]);
    if (i + kFetchAhead < count && doomed[i + kFetchAhead]) {
      const ObjectDefList& children = doomed[i + kFetchAhead]->children;
      for (size_t c = 0; c < children.size() && c < kFetchChildren; ++c) FetchObject(children[c]);
    }
    delete doomed[i];
  }
}

CoreStatus ObjectDefList::Serialize(ObjectDefArchive& archive) {
  if (archive.IsStoring()) {
    uint32_t count = 0;
    for (const ObjectDef* def : items_) count += def ? 1 : 0;
    archive.WriteUInt32(count);
    for (ObjectDef* def : items_)
      if (def && status::Failed(def->Serialize(archive))) return status::Fail;
    return status::Ok;
  }
  uint32_t count = 0;
  if (!archive.ReadUInt32(&count)) return status::Fail;
  // Each element takes at least five bytes (three empty strings and a count).
  if (count > archive.BytesLeft() / 5) {
    archive.Fail();
    return status::Fail;
  }
  std::vector<ObjectDef*> loaded;
  loaded.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    auto* def = new ObjectDef();
    loaded.push_back(def);
    if (status::Failed(def->Serialize(archive))) {
      for (ObjectDef* p : loaded) delete p;
      return status::Fail;
    }
  }
  DeleteAll();
  items_.assign(loaded.begin(), loaded.end());
  DropIndex();
  return status::Ok;
}

void ObjectDefList::Merge(const ObjectDefList& other, bool markInherited) {
  if (&other == this) return;
  const size_t count = other.size();
  for (size_t i = 0; i < count; ++i) {
    const ObjectDef* def = other[i];
    if (!def) continue;
    if (ObjectDef* mine = FindObject(def->name)) {
      std::string keptBase = mine->baseName;
      mine->Merge(def, markInherited);
      mine->baseName = std::move(keptBase);
    } else {
      Append(new ObjectDef(*def, markInherited));
    }
  }
}

void ObjectDefList::ResolveAll(ObjectDefList& rootList) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]) items_[i]->ResolveBase(rootList);
}

template <typename Accept>
ObjectDef* ObjectDefList::Find(std::string_view name, Accept accept) const {
  if (items_.size() < kIndexFrom || items_.size() >= kIndexUpTo) {
    for (ObjectDef* def : items_)
      if (accept(def) && str::EqualsNoCase(def->name, name)) return def;
    return nullptr;
  }
  if (!index_) const_cast<ObjectDefList*>(this)->Reindex();
  const uint32_t hash = str::HashNoCase(name);
  const uint8_t tag = TagOf(hash);
  const Index& index = *index_;
  for (size_t i = hash & index.mask;; i = (i + 1) & index.mask) {
    const uint8_t seen = index.tags[i];
    if (seen == 0) return nullptr;
    if (seen != tag) continue;
    const Slot& slot = index.slots[i];
    if (slot.hash != hash) continue;
    ObjectDef* def = items_[slot.item - 1];
    if (!str::EqualsNoCase(def->name, name)) {
      // Another name of the same hash, or an element renamed in place since
      // it was filed: then it no longer belongs here, so file everything
      // again and look once more.
      if (str::HashNoCase(def->name) != slot.hash) {
        const_cast<ObjectDefList*>(this)->Reindex();
        return Find(name, accept);
      }
      continue;
    }
    if (accept(def)) return def;
  }
}

ObjectDef* ObjectDefList::FindObject(std::string_view name) const {
  return Find(name, [](const ObjectDef*) { return true; });
}

ObjectDef* ObjectDefList::FindChildObject(std::string_view name) const {
  return Find(name, [](const ObjectDef* def) { return !def->isValue; });
}

ObjectDef* ObjectDefList::FindValueEntry(std::string_view name) const {
  return Find(name, [](const ObjectDef* def) { return def->isValue != 0; });
}

void ObjectDefList::PutSlot(Index& index, uint32_t item, uint32_t hash) {
  size_t i = hash & index.mask;
  while (index.tags[i] != 0) i = (i + 1) & index.mask;
  index.tags[i] = TagOf(hash);
  index.slots[i] = Slot{hash, item};
  ++index.used;
}

ObjectDefList::Index ObjectDefList::EmptyIndex(size_t slotCount) {
  Index index;
  index.mask = slotCount - 1;
  // Slots are written before they are read: only the tags start zeroed.
  index.slots = std::make_unique_for_overwrite<Slot[]>(slotCount);
  index.tags = std::make_unique<uint8_t[]>(slotCount);
  return index;
}

void ObjectDefList::IndexLast(uint32_t hash) {
  if (2 * (index_->used + 1) > index_->mask + 1) {
    // Twice the room, filled from the old slots: their hashes are kept, so
    // no element is visited. Each run of occupied slots is walked from its
    // start (after an empty slot, going round the end), so elements of one
    // name are filed again in the order they were filed before.
    const size_t size = index_->mask + 1;
    Index grown = EmptyIndex(2 * size);
    size_t start = 0;
    while (index_->tags[start] != 0) ++start;  // the table is never full
    for (size_t k = 1; k <= size; ++k) {
      const size_t i = (start + k) & index_->mask;
      if (index_->tags[i] != 0) PutSlot(grown, index_->slots[i].item, index_->slots[i].hash);
    }
    *index_ = std::move(grown);
  }
  PutSlot(*index_, static_cast<uint32_t>(items_.size()), hash);
}

void ObjectDefList::BuildIndex(size_t room) {
  size_t slots = 32;
  while (slots < 2 * room) slots *= 2;
  index_ = std::make_unique<Index>(EmptyIndex(slots));
  for (size_t i = 0; i < items_.size(); ++i)
    PutSlot(*index_, static_cast<uint32_t>(i + 1), str::HashNoCase(items_[i]->name));
}

void ObjectDefList::Reindex() {
  if (items_.size() < kIndexFrom || items_.size() >= kIndexUpTo) {
    DropIndex();
    return;
  }
  BuildIndex(items_.size());
}

ObjectDef* ObjectDefList::FindDeep(std::string_view name) const {
  for (const ObjectDef* def : items_) {
    if (!def) continue;
    ObjectDef* hit = def->children.FindObject(name);
    if (!hit) continue;
    if (!hit->isValue) return hit;
    if (hit->parent) return hit->parent;
  }
  for (const ObjectDef* def : items_) {
    if (!def) continue;
    if (ObjectDef* hit = def->children.FindDeep(name)) return hit;
  }
  return nullptr;
}

bool ObjectDefList::ResolveBases(ObjectDefList& rootList) {
  // Most lists name no base at all: then the names of the root list's trees
  // (a set as large as the whole store) are not needed.
  if (!HasUnresolvedBase(*this)) return false;
  ResolveBudget budget;
  CollectNames(rootList, &budget.names);
  ResolveWithin(*this, rootList, budget);
  // Copies are appended after their object's children were walked, so an
  // unlinked base among them waits for the next pass.
  return budget.left > 0 || budget.copied > 0;
}

std::string ObjectDefList::ToText(bool marked) const {
  std::string out;
  for (const ObjectDef* def : items_)
    if (def) out += def->ToText(0, marked);
  return out;
}

void ObjectDefList::Append(ObjectDef* def) {
  if (!def) return;
  // Room for a few from the first: most lists are an object's settings.
  if (items_.empty()) items_.reserve(4);
  items_.push_back(def);
  if (index_) {
    if (items_.size() >= kIndexUpTo) DropIndex();
    else IndexLast(str::HashNoCase(def->name));
  }
}

bool ObjectDefList::Detach(ObjectDef* def) {
  const auto it = std::find(items_.begin(), items_.end(), def);
  if (it == items_.end()) return false;
  items_.erase(it);
  // The table keeps no removal; the next lookup files the rest again.
  DropIndex();
  return true;
}
