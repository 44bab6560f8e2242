/*
 * Clears an object's handle and owner number on destruction, adds it to an array, and turns its
 * owner number back into that array.
 */
#include "engine/entity/HandleBase.h"

#include "engine/entity/HandleArray.h"

HandleBase::~HandleBase() {
  handle_ = -1;
  ownerNumber_ = 0;
}

void HandleBase::Register(HandleArray* array) {
  if (array) array->Add(this);
}

// An object held nowhere has owner number 0, so this returns null.
HandleArray* HandleBase::GetOwner() const { return HandleArray::FromNumber(ownerNumber_); }
