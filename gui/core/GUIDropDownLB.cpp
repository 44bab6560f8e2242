/*
 * A drop-down list widget built from up to three children: a selection text, an arrow button and a
 * list box that starts hidden. A mouse down on the arrow, or a mouse up or click coming from the
 * list, toggles the list and grows or shrinks the widget's height by the list's height. Layout
 * hangs the list below the closed box, makes the arrow a square as tall as the closed box on the
 * left or right, and places the text. The text shows the list's selected entry, cut to the width
 * left beside the arrow within textBounds_. ChildLeft clears each part pointer when its child
 * leaves, and every method checks the pointer before use.
 */
#include "gui/core/GUIDropDownLB.h"

#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScript.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/WidgetMessages.h"

GUIDropDownLB::GUIDropDownLB(cEntity_Manager* owner) : Widget(owner) { SetKind(GUIKIND_DROPDOWN); }

GUIDropDownLB::~GUIDropDownLB() = default;

CoreStatus GUIDropDownLB::Initialize() {
  Widget::Initialize();
  Layout();
  return status::Ok;
}

void GUIDropDownLB::ChildLeft(GUIEntity* child) {
  Widget::ChildLeft(child);
  if (child == text_) text_ = nullptr;
  if (child == list_) list_ = nullptr;
  if (child == arrow_) arrow_ = nullptr;
}

bool GUIDropDownLB::CreateListBox() {
  auto* list = SpawnPart<GUIListBox>(gui_, GUIKIND_LISTBOX, "Dropdown " + NameRef() + "'s listbox");
  if (!list) return false;
  if (!list->CreateHighlight() || !list->CreateScrollBar()) {
    // A list without its highlight or scroll bar is destroyed rather than attached half-built.
    gui_->DestroyEntity(list);
    return false;
  }
  GUIWorld* world = gui_->GetWorld();
  list->SetFont(world ? world->GetDefaultFont() : nullptr);
  list->SetListBounds(0.0f, 0.0f, 1.0f, 1.0f);
  list->MoveBy(0.0f, 0.0f, 0.001f, true);
  // The list starts hidden, so the drop-down starts closed and IsOpen is false.
  list->SetVisible(0);
  AddChild(list, true);
  list_ = list;
  return true;
}

bool GUIDropDownLB::CreateArrowButton() {
  arrow_ = AttachPart<GUIButton>(GUIKIND_BUTTON, "Dropdown " + NameRef() + "'s dropdown arrow button", 0.001f);
  return arrow_ != nullptr;
}

bool GUIDropDownLB::CreateSelectionText() {
  auto* text = SpawnPart<GUIStaticText>(gui_, GUIKIND_STATICTEXT, "Dropdown " + NameRef() + "'s selection text");
  if (!text) return false;
  GUIWorld* world = gui_->GetWorld();
  text->SetFont(world ? world->GetDefaultFont() : nullptr);
  // The transform is built once, as the text joins this widget.
  text->MoveBy(0.0f, 0.0f, 0.001f, false);
  text->SetText("Make a selection", false);
  AddChild(text, true);
  text_ = text;
  return true;
}

// Open means the list exists and is visible; a missing list always reads as closed.
bool GUIDropDownLB::IsOpen() const { return list_ && list_->IsVisible(); }

void GUIDropDownLB::EffectiveBounds(float out[4]) {
  // textBounds_ are fractions of the widget's width; the arrow's share of that width is cut from
  // the side it sits on.
  for (int i = 0; i < 4; ++i) out[i] = textBounds_[i];
  if (!arrow_) return;
  const float w = width_ * ScaleX();
  // With width_ 200, scale 1 and an arrow 20 wide at scale 1, share is 0.1: bounds (0, 0, 1, 1)
  // become (0.1, 0, 1, 1) with the arrow on the left, or (0, 0, 0.9, 1) on the right. A zero width
  // gives a zero share.
  const float share = w != 0.0f ? arrow_->GetWidth() * arrow_->ScaleX() / w : 0.0f;
  if (arrowSide_) out[2] -= share;
  else out[0] += share;
}

void GUIDropDownLB::Layout() {
  const float w = width_ * ScaleX();
  // While open the box is taller by the list; the list hangs below the
  // closed box.
  float h = height_ * ScaleY();
  // Removes the list's scaled height so h is the closed height: closed 30 plus a list of 100 makes
  // 130 while open, and 130 - 100 gives back 30.
  if (IsOpen() && ScaleY() != 0.0f) h -= list_->ScaleY() * list_->GetHeight();
  if (list_) {
    list_->SetPosition(0.0f, -h, list_->GetPositionZ(), true);
    list_->UpdateBounds();
    if (!list_->GetModel()) list_->CreatePlaneModel();
    list_->InitChildren();
  }
  if (arrow_) {
    // The arrow is a square of side h, placed at the left edge or at w - h on the right.
    arrow_->SetScale(h, h, 1.0f, false);
    arrow_->SetPositionX(arrowSide_ ? w - h : 0.0f, true);
    arrow_->UpdateBounds();
    if (!arrow_->GetModel()) arrow_->CreatePlaneModel();
    arrow_->CreateStateModels();
  }
  if (text_) {
    float bounds[4];
    EffectiveBounds(bounds);
    // The text's y comes from the top bound as a fraction of the closed height.
    text_->SetPositionY(-(bounds[1] * h), true);
    text_->UpdateBounds();
  }
}

void GUIDropDownLB::SetSelectionText(const std::string& text) {
  if (text_) text_->SetText(text, true);
  UpdateSelectionText();
}

std::string GUIDropDownLB::GetSelectionText() { return text_ ? text_->GetText() : std::string(); }

void GUIDropDownLB::SetSelectionTextScale(float x, float y, float z) {
  if (text_) text_->SetTextScale(x, y, z, true);
}

float GUIDropDownLB::GetSelectionScaleX() { return text_ ? text_->ScaleX() : 0.0f; }
float GUIDropDownLB::GetSelectionScaleY() { return text_ ? text_->ScaleY() : 0.0f; }
float GUIDropDownLB::GetSelectionScaleZ() { return text_ ? text_->ScaleZ() : 0.0f; }

void GUIDropDownLB::SetTextBounds(float left, float top, float right, float bottom) {
  textBounds_[0] = left;
  textBounds_[1] = top;
  textBounds_[2] = right;
  textBounds_[3] = bottom;
  UpdateSelectionText();
}

void GUIDropDownLB::UpdateSelectionText() {
  if (!text_) return;
  float bounds[4];
  EffectiveBounds(bounds);
  const float w = width_ * ScaleX();
  const std::string selected = list_ ? list_->GetSelectedText() : std::string();
  // The selected entry is cut to the pixel width between the effective bounds, measured with the
  // text's own font and text scale.
  text_->SetText(FitTextToWidth(selected, text_->GetFont(), text_->TextScaleX(), (bounds[2] - bounds[0]) * w), true);
  // The text starts at the left effective bound, which lies past the arrow when the arrow is on
  // the left.
  text_->SetPositionX(w * bounds[0], true);
}

bool GUIDropDownLB::OnMessage(uintptr_t sender, uint32_t code, uintptr_t parameter) {
  auto* source = reinterpret_cast<GUIEntity*>(sender);
  const bool toggle = (code == GUIMSG_MOUSE_DOWN && arrow_ && source == arrow_) ||
                      ((code == GUIMSG_MOUSE_UP || code == GUIMSG_CLICK) && list_ && source == list_);
  if (toggle && list_) {
    // The list's scaled height is divided by this widget's y scale because height_ is kept
    // unscaled; a zero scale gives no growth.
    const float grow = ScaleY() != 0.0f ? list_->ScaleY() * list_->GetHeight() / ScaleY() : 0.0f;
    // The list's current visibility decides the direction, so a second toggle undoes the first
    // exactly.
    const bool open = !list_->IsVisible();
    list_->SetVisible(open ? 1 : 0);
    SetHeight(height_ + (open ? grow : -grow));
  }
  // For these message codes the selection text is rebuilt from the list's current selection.
  if ((code >= 16 && code <= 19) || (code >= 22 && code <= 26) || code == 768) UpdateSelectionText();
  // The message is passed on with this widget as the sender, so handlers above see the drop-down
  // rather than its arrow or list.
  return Widget::OnMessage(EntityWord(this), code, parameter);
}
