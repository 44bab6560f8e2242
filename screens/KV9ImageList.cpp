#include "screens/KV9ImageList.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/StringUtil.h"
#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/C3DFont.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/InputPackets.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScript.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUISlider.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/WidgetMessages.h"

namespace {

// The part keeps its own reference, and its model, made when the list was
// completed, draws the look from now on.
void ApplyLook(GUIEntity* part, C3DBaseShader* shader) {
  if (!part) return;
  part->SetShader(shader);
  if (C3DModel* model = part->GetModel()) model->SetShader(0, shader);
}

}  // namespace

cKV9ImageList::cKV9ImageList(cEntity_Manager* owner) : Widget(owner) { SetKind(GUIKIND_LISTBOX); }

cKV9ImageList::~cKV9ImageList() { cKV9ImageList::Exit(); }

CoreStatus cKV9ImageList::Exit() {
  if (action_) {
    if (cAction_Factory* factory = GetActionFactory()) factory->ReleaseAction(action_);
    action_ = nullptr;
  }
  return Widget::Exit();
}

CoreStatus cKV9ImageList::Initialize() {
  Widget::Initialize();
  RebuildParts();
  return status::Ok;
}

void cKV9ImageList::ChildLeft(GUIEntity* child) {
  Widget::ChildLeft(child);
  if (child == highlight_) highlight_ = nullptr;
  if (child == scrollBar_) scrollBar_ = nullptr;
  lines_.erase(std::remove(lines_.begin(), lines_.end(), child), lines_.end());
}

bool cKV9ImageList::CreateHighlight() {
  auto* highlight = SpawnPart<GUIStatic>(gui_, GUIKIND_STATIC, "ListBox " + NameRef() + "'s highlight");
  if (!highlight) return false;
  highlight->MoveBy(0.0f, 0.0f, 0.001f, false);
  highlight->SetSolid(0);
  AddChild(highlight, true);
  highlight_ = highlight;
  return true;
}

bool cKV9ImageList::CreateScrollBar() {
  auto* bar = SpawnPart<GUIScrollBar>(gui_, GUIKIND_SCROLLBAR, "CreatedScrollBar");
  if (!bar) return false;
  if (!bar->CreateThumb() || !bar->CreateButtons()) {
    gui_->DestroyEntity(bar);
    return false;
  }
  bar->SetName("ListBox " + NameRef() + "'s scrollbar");
  bar->SetVisible(0);
  AddChild(bar, true);
  scrollBar_ = bar;
  return true;
}

void cKV9ImageList::RebuildParts() {
  if (highlight_) {
    highlight_->UpdateBounds();
    if (!highlight_->GetModel()) highlight_->CreatePlaneModel();
  }
  if (scrollBar_) {
    scrollBar_->UpdateBounds();
    if (!scrollBar_->GetModel()) scrollBar_->CreatePlaneModel();
    scrollBar_->InitChildren();
    scrollBar_->SetMax(1);
    scrollBar_->SetMin(0);
    scrollBar_->SetValue(1);
  }
  RefreshLines();
}

void cKV9ImageList::SetHeight(float h) {
  Widget::SetHeight(h);
  BuildLines(false);
}

void cKV9ImageList::SetScale(float x, float y, float z, bool update) {
  Widget::SetScale(x, y, z, update);
  BuildLines(false);
}

void cKV9ImageList::ScaleBy(float x, float y, float z, bool update) {
  Widget::ScaleBy(x, y, z, update);
  BuildLines(false);
}

void cKV9ImageList::SetFont(C3DFont* font) {
  font_.Set(font);
  BuildLines(false);
}

void cKV9ImageList::SetTextScale(float x, float y, float z) {
  textScale_[0] = x;
  textScale_[1] = y;
  textScale_[2] = z;
  BuildLines(false);
}

float cKV9ImageList::LineStep() {
  const float height = font_.Get() ? font_.Get()->GetLineHeight() : 1.0f;
  return height * textScale_[1];
}

int32_t cKV9ImageList::WantedLines() {
  const float step = LineStep();
  // A line step of 0 (or less) shows no lines.
  if (!(step > 0.0f)) return 0;
  const float room = (area_[3] - area_[1]) * height_ * ScaleY() / step;
  const int32_t n = room > 0.0f && room < 1e6f ? static_cast<int32_t>(room) : 0;
  return std::min(n, ItemCount());
}

void cKV9ImageList::SetTextArea(float x0, float y0, float x1, float y1) {
  area_[0] = x0;
  area_[1] = y0;
  area_[2] = x1;
  area_[3] = y1;
  if (scrollBar_) {
    const float w = width_ * ScaleX();
    const float h = height_ * ScaleY();
    scrollBar_->SetBarScale((x1 - x0) * w * scrollBarWidth_, static_cast<float>(LineCount()) * LineStep(), 1.0f);
    scrollBar_->SetDecreaseButtonScale(scrollBar_->ScaleX(), scrollBar_->ScaleX(), 1.0f);
    scrollBar_->SetIncreaseButtonScale(scrollBar_->ScaleX(), scrollBar_->ScaleX(), 1.0f);
    scrollBar_->SetPosition(w * x1, -(h * y0), 0.015f, true);
  }
  BuildLines(false);
}

void cKV9ImageList::BuildLines(bool refresh) {
  const int32_t n = WantedLines();
  if (n == LineCount() && refresh) RefreshLines();
  while (LineCount() < n) {
    const std::string name = NameRef() + "'s Line " + std::to_string(lines_.size());
    auto* line = SpawnPart<GUIStaticText>(gui_, GUIKIND_STATICTEXT, name);
    if (!line) break;
    line->SetText("", true);
    line->SetFont(font_.Get());
    line->SetScale(textScale_[0], textScale_[1], textScale_[2], true);
    line->UpdateBounds();
    line->MoveBy(0.0f, 0.0f, 0.01f, true);
    lines_.push_back(line);
    AddChild(line, true);
  }
  while (LineCount() > n) {
    GUIStaticText* line = lines_.back();
    lines_.pop_back();
    RemoveChild(line);
    if (gui_) {
      gui_->DestroyEntity(line);
    } else {
      line->MarkForRemoval();
    }
  }
  // More lines than before while scrolled down: the view moves up so every
  // line shows an item.
  top_ = std::clamp(top_, 0, std::max(0, ItemCount() - LineCount()));
  UpdateScrollBar();
  RefreshLines();
}

void cKV9ImageList::RefreshLines() {
  const float w = width_ * ScaleX();
  const float h = height_ * ScaleY();
  const float step = LineStep();
  const float areaWidth = (area_[2] - area_[0]) * w;
  for (size_t i = 0; i < lines_.size(); ++i) {
    GUIStaticText* line = lines_[i];
    line->SetFont(font_.Get());
    line->SetScale(textScale_[0], textScale_[1], textScale_[2], true);
    line->SetWidth(textScale_[0] != 0.0f ? areaWidth / textScale_[0] : 0.0f);
    line->SetPosition(area_[0] * w, -(area_[1] * h) - static_cast<float>(i) * step, line->GetPositionZ(), true);
    line->SetText(FitTextToWidth(GetItem(top_ + static_cast<int32_t>(i)), font_.Get(), textScale_[0], areaWidth), true);
  }
  UpdateHighlight();
}

void cKV9ImageList::UpdateHighlight() {
  if (!highlight_) return;
  const int32_t n = LineCount();
  if (n > 0 && selection_ >= top_ && selection_ < top_ + n) {
    const float w = width_ * ScaleX();
    const float h = height_ * ScaleY();
    highlight_->SetVisible(1);
    highlight_->SetScale((area_[2] - area_[0]) * w, textScale_[1], 1.0f, true);
    highlight_->SetPosition(w * area_[0], -(area_[1] * h) - static_cast<float>(selection_ - top_) * LineStep(), 0.001f,
                            true);
  } else {
    highlight_->SetVisible(0);
  }
}

void cKV9ImageList::UpdateScrollBar() {
  if (!scrollBar_) return;
  const int32_t n = LineCount();
  const int32_t count = ItemCount();
  if (count > n) {
    if (!scrollBar_->IsVisible()) {
      scrollBar_->SetVisible(1);
      scrollBar_->SetPageSize(n);
      SetTextArea(area_[0], area_[1], area_[2] - 0.1f, area_[3]);
    }
    const int32_t oldMax = scrollBar_->GetMax();
    const int32_t oldValue = scrollBar_->GetValue();
    scrollBar_->SetMax(count - LineCount());
    scrollBar_->SetSnapThumb(1);
    scrollBar_->SetValue(scrollBar_->GetMax() - (oldMax - oldValue));
    scrollBar_->SetSnapThumb(0);
  } else if (scrollBar_->IsVisible()) {
    scrollBar_->SetVisible(0);
    SetTextArea(area_[0], area_[1], area_[2] + 0.1f, area_[3]);
    scrollBar_->SetValue(scrollBar_->GetMax());
  }
}

void cKV9ImageList::SetTopIndex(int32_t index) {
  const int32_t top = std::clamp(index, 0, std::max(0, ItemCount() - LineCount()));
  if (top == top_) return;
  top_ = top;
  const int32_t want = ItemCount() - top_ - LineCount();
  if (scrollBar_ && scrollBar_->GetValue() != want) {
    scrollBar_->SetSnapThumb(1);
    scrollBar_->SetValue(want);
    scrollBar_->SetSnapThumb(0);
  }
  RefreshLines();
}

void cKV9ImageList::SetSelection(int32_t index) {
  const int32_t selection = std::clamp(index, -1, ItemCount() - 1);
  if (selection == selection_) return;
  selection_ = selection;
  if (selection < top_) {
    SetTopIndex(selection);
  } else if (selection - top_ + 1 > LineCount()) {
    SetTopIndex(selection - LineCount() + 1);
  } else {
    UpdateHighlight();
  }
  UpdateHighlight();
}

void cKV9ImageList::SetHighlightShader(C3DBaseShader* shader) { ApplyLook(highlight_, shader); }

void cKV9ImageList::SetScrollBarShader(int32_t part, C3DBaseShader* shader) {
  if (!scrollBar_ || !shader) return;
  if (part == 1) {
    ApplyLook(scrollBar_, shader);
  } else if (part == 2) {
    ApplyLook(scrollBar_->GetThumb(), shader);
  } else if (part >= 3 && part <= 12) {
    GUIButton* button = part < 8 ? scrollBar_->GetDecreaseButton() : scrollBar_->GetIncreaseButton();
    const int32_t state = part < 8 ? part - 3 : part - 8;
    if (!button) return;
    if (state == 0) {
      ApplyLook(button, shader);
    } else {
      button->SetStateShader(state, shader);
    }
  }
}

int32_t cKV9ImageList::AddItem(const std::string& text) {
  items_.push_back(text);
  BuildLines(false);
  return ItemCount() - 1;
}

std::string cKV9ImageList::GetItem(int32_t index) {
  if (index < 0 || index >= ItemCount()) return std::string();
  return items_[static_cast<size_t>(index)];
}

int32_t cKV9ImageList::FindItem(const std::string& text) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (str::EqualsNoCase(items_[i], text)) return static_cast<int32_t>(i);
  return -1;
}

bool cKV9ImageList::RemoveShownItemByText(const std::string& text) {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (str::EqualsNoCase(lines_[i]->GetText(), text)) return RemoveItem(top_ + static_cast<int32_t>(i));
  }
  return false;
}

bool cKV9ImageList::RemoveItem(int32_t index) {
  if (index < 0 || index >= ItemCount()) return false;
  if (index <= selection_) SetSelection(selection_ - 1);
  SetTopIndex(top_ - 1);
  items_.erase(items_.begin() + index);
  selection_ = std::min(selection_, ItemCount() - 1);
  BuildLines(true);
  return true;
}

void cKV9ImageList::ClearItems() {
  items_.clear();
  top_ = 0;
  selection_ = -1;
  BuildLines(false);
}

int32_t cKV9ImageList::FindLineIndex(int32_t entityId) {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i]->GetHandle() == entityId) return static_cast<int32_t>(i);
  return -1;
}

std::string cKV9ImageList::GetSelectedText() {
  if (!highlight_ || !highlight_->IsVisible() || selection_ < 0) return std::string();
  return GetItem(selection_);
}

void cKV9ImageList::SetAction(cAction_Base* action) { action_ = action; }

void cKV9ImageList::SelectLine(int32_t line) {
  if (scrollBar_) scrollBar_->SetSnapThumb(1);
  SetSelection(top_ + line);
  if (scrollBar_) scrollBar_->SetSnapThumb(0);
}

void cKV9ImageList::RunAction(int32_t line) {
  if (!action_) return;
  std::string text = prefix_;
  if (!prefix_.empty()) text += ' ';
  text += GetItem(top_ + line);
  if (!suffix_.empty()) text += ' ';
  text += suffix_;
  action_->Execute(this, EntityWord(this), text);
}

void cKV9ImageList::NotifyParent(int32_t line) {
  if (parent_) parent_->OnMessage(EntityWord(this), GUIMSG_LBM_SELCHANGE, static_cast<uintptr_t>(line));
}

bool cKV9ImageList::OnMessage(uintptr_t sender, uint32_t code, uintptr_t parameter) {
  auto* source = reinterpret_cast<GUIEntity*>(sender);
  const auto* mouse = reinterpret_cast<const MousePacket*>(parameter);
  int32_t line = -1;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i] == source) line = static_cast<int32_t>(i);
  const int32_t n = LineCount();
  switch (code) {
    case GUIMSG_MOUSE_DOWN:
      if (mouse && (mouse->pressed & 1) && line >= 0) {
        SelectLine(line);
        if (trigger_ == GUIMSG_MOUSE_DOWN) RunAction(line);
        NotifyParent(line);
      }
      break;
    case GUIMSG_DRAG:
      if (mouse && (mouse->held & 1) && line >= 0) {
        SelectLine(line);
        NotifyParent(line);
      }
      break;
    case GUIMSG_MOUSE_UP:
    case GUIMSG_CLICK:
      if (scrollBar_ && source == scrollBar_) return true;
      if (mouse && (mouse->released & 1) && line >= 0) {
        SelectLine(line);
        if (trigger_ == GUIMSG_CLICK) RunAction(line);
        NotifyParent(line);
      }
      break;
    case GUIMSG_SLM_DRAGCHANGE:
      if (scrollBar_) SetTopIndex(scrollBar_->GetMax() - static_cast<int32_t>(parameter));
      break;
    case GUIMSG_SBM_UP: SetTopIndex(top_ - 1); break;
    case GUIMSG_SBM_PAGEUP: SetTopIndex(top_ - n); break;
    case GUIMSG_SBM_DOWN: SetTopIndex(top_ + 1); break;
    case GUIMSG_SBM_PAGEDOWN: SetTopIndex(top_ + n); break;
    case GUIMSG_SBM_MAX: SetTopIndex(0); break;
    case GUIMSG_SBM_MIN: SetTopIndex(ItemCount()); break;
    case GUIMSG_LBM_HLUP: SetSelection(selection_ - 1); break;
    case GUIMSG_LBM_HLPAGEUP: SetSelection(selection_ - n); break;
    case GUIMSG_LBM_HLDOWN: SetSelection(selection_ + 1); break;
    case GUIMSG_LBM_HLPAGEDOWN: SetSelection(selection_ + n); break;
    default: break;
  }
  return Widget::OnMessage(sender, code, parameter);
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
