#include "engine/files/StringHolder.h"

std::string& StringHolder::Get(StringHolder*& owner) {
  if (!owner) owner = new StringHolder();
  if (!owner->text) {
    owner->text = std::make_unique<std::string>();
    ++owner->uses;
  }
  return *owner->text;
}

void StringHolder::Release(StringHolder*& owner) {
  if (!owner) return;
  if (owner->uses > 0) --owner->uses;
  if (owner->uses == 0) delete owner;
  // The owner's use is gone either way: a second release by the same owner
  // (an entity's Exit run again by its destructor) must not take another
  // owner's use.
  owner = nullptr;
}
