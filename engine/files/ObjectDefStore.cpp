#include "engine/files/ObjectDefStore.h"

ObjectDefStore::ObjectDefStore() { CreateParser(); }

ObjectDefStore::~ObjectDefStore() {
  // The parser goes first, so it never holds a list that is being emptied.
  if (parser_) parser_->SetOutputList(nullptr);
  parser_.reset();
  list_.DeleteAll();
}

void ObjectDefStore::CreateParser() {
  parser_ = std::make_unique<ObjectParser>();
  parser_->SetOutputList(&list_);
}

bool ObjectDefStore::LoadFile(const std::string& fileName) {
  ObjectDef* existing = list_.FindObject(fileName);
  const size_t basesNamed = parser_->BasesNamed();
  ObjectDef* root = parser_->ParseInto(fileName, existing);
  if (root && !existing) list_.Append(root);
  // A tree of many thousand objects naming no base is not walked again for
  // every file: only a read that named a base, or a base still unlinked
  // (which this read's objects may now provide), calls for the pass.
  if ((existing || root) && (basesLeft_ || parser_->BasesNamed() != basesNamed))
    basesLeft_ = list_.ResolveBases(list_);
  return root != nullptr;
}
