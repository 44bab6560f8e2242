#include "screens/KV9ImageList.h"

#include <new>

#include "engine/entity/EntityManager.h"
#include "engine/services/C3DFont.h"
#include "engine/services/GlobalWrapper.h"

void cKV9ImageList::SetTextScale(float x, float y, float z) {
  // Stored first: the rebuild reads the line step from it.
  textScale_[0] = x;
  textScale_[1] = y;
  textScale_[2] = z;
  SetLineScale(x, y, z);
}

float cKV9ImageList::GetLinePitch() {
  C3DFont* font = GetFont();
  return (font ? font->GetLineHeight() : 1.0f) * textScale_[1];
}

void cKV9ImageList::MoveSelectionForRemoval(int32_t index) {
  if (index <= GetSelection()) SetSelection(GetSelection() - 1);
}

cEntity_Base* SpawnImageList::Create(uint32_t, uint32_t, cEntity_Manager* creator, const std::string&) {
  auto* list = new (std::nothrow) cKV9ImageList(creator);
  if (!list) return nullptr;
  cCore_GlobalWrapper* table = creator ? creator->GetGlobalWrapper() : nullptr;
  list->SetGUI(table ? table->gui : nullptr);
  // The parts exist before the list's description block completes it.
  list->CreateHighlight();
  list->CreateScrollBar();
  return list;
}
