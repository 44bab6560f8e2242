/*
 * An editable one-line text box. The whole text lives in text_, a child label shows only the slice
 * shown_ that fits the text bounds from firstVisible_ on, and a child static is the caret. The
 * selection is an anchor plus a signed length, so it can run either way from the anchor, and
 * SelectionRange orders it. Mouse, focus and key messages change the caret, anchor, selection and
 * text, and most of these changes end in Refresh. Refresh scrolls the view to the caret, places
 * the caret, cuts the shown slice and hands the label its selection, then raises GUIMSG_TB_UPDATED
 * to the box itself. Keys are read by scan code.
 */
#include "gui/core/GUITextBox.h"

#include <algorithm>

#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/WidgetMessages.h"

namespace {

enum TextKey : uint8_t {
  kBackspace = 14,
  kLeftShift = 42,
  kRightShift = 54,
  kX = 45,
  kC = 46,
  kV = 47,
  kHome = 199,
  kLeft = 203,
  kRight = 205,
  kEnd = 207,
  kDelete = 211,
};

}  // namespace

GUITextBox::GUITextBox(cEntity_Manager* owner) : Widget(owner) { SetKind(GUIKIND_TEXTBOX); }

GUITextBox::~GUITextBox() = default;

// The label is a child set 0.001 in front along z, with the world's default font and a placeholder
// text that Refresh replaces.
bool GUITextBox::CreateTextWidget() {
  auto* text = SpawnPart<GUIStaticText>(gui_, GUIKIND_STATICTEXT, "TextBox " + NameRef() + "'s text");
  if (!text) return false;
  GUIWorld* world = gui_->GetWorld();
  text->SetFont(world ? world->GetDefaultFont() : nullptr);
  text->SetText("Text message", false);
  text->MoveBy(0.0f, 0.0f, 0.001f, true);
  text->SetSolid(0);
  AddChild(text, false);
  textWidget_ = text;
  return true;
}

// The caret starts hidden. ClearSelection, or the first key that moves the caret or edits, shows
// it.
bool GUITextBox::CreateCaret() {
  auto* caret = SpawnPart<GUIStatic>(gui_, GUIKIND_STATIC, "TextBox " + NameRef() + "'s caret");
  if (!caret) return false;
  caret->MoveBy(0.0f, 0.0f, 0.005f, true);
  caret->SetSolid(0);
  caret->SetVisible(0);
  AddChild(caret, false);
  caret_ = caret;
  return true;
}

CoreStatus GUITextBox::Initialize() {
  Widget::Initialize();
  if (textWidget_) textWidget_->UpdateBounds();
  if (caret_) {
    caret_->UpdateBounds();
    if (!caret_->GetModel()) caret_->CreatePlaneModel();
  }
  // The caret is sized before Refresh, because Refresh centres it using its width.
  LayoutCaret();
  Refresh();
  return status::Ok;
}

void GUITextBox::ChildLeft(GUIEntity* child) {
  Widget::ChildLeft(child);
  if (child == textWidget_) textWidget_ = nullptr;
  if (child == caret_) caret_ = nullptr;
}

void GUITextBox::SetText(const std::string& text, bool update) {
  text_ = text;
  const int32_t length = Length();
  // min instead of clamp keeps a negative caret index, which stands for no caret placed yet. The
  // selection length is kept so that the anchor plus the length stays inside the text: with length
  // 5 and anchor 3, it lies in [-3, 2].
  caretIndex_ = std::min(caretIndex_, length);
  anchor_ = std::clamp(anchor_, 0, length);
  selectionLength_ = std::clamp(selectionLength_, -anchor_, length - anchor_);
  // A new text is viewed from its front, and Refresh moves the view on as
  // far as the caret needs. A view kept from a longer text could start at
  // or past the new text's end and show none of it.
  firstVisible_ = 0;
  if (update) Refresh();
}

void GUITextBox::SetTextScale(float x, float y, float z, bool update) {
  if (textWidget_) textWidget_->SetTextScale(x, y, z, update);
  LayoutCaret();
}

void GUITextBox::SetTextBounds(float left, float top, float right, float bottom, bool update) {
  bounds_[0] = left;
  bounds_[1] = top;
  bounds_[2] = right;
  bounds_[3] = bottom;
  if (!textWidget_) return;
  // Bounds are fractions of the box, with top and bottom counted downward. The label is placed at
  // the left-top corner and scaled to the bounds' share of the box.
  textWidget_->SetPosition(ScaleX() * left, -(ScaleY() * top), textWidget_->GetPositionZ(), update);
  textWidget_->SetScale((right - left) * ScaleX(), (bottom - top) * ScaleY(), textWidget_->ScaleZ(), update);
}

void GUITextBox::SetFont(C3DFont* font) {
  if (textWidget_) textWidget_->SetFont(font);
  LayoutCaret();
}

C3DFont* GUITextBox::GetFont() { return textWidget_ ? textWidget_->GetFont() : nullptr; }

// The caret is half as wide as an "l" at the current text scale, and as tall as the text scale.
void GUITextBox::LayoutCaret() {
  if (!caret_ || !textWidget_) return;
  const float w = textWidget_->MeasureWidth("l");
  caret_->SetScale(w * textWidget_->TextScaleX() * 0.5f, textWidget_->TextScaleY(), 1.0f, true);
}

void GUITextBox::SetCaretShader(C3DBaseShader* shader) {
  if (caret_) caret_->SetShader(shader);
}

// When the caret moves before or onto the view's first character, the view is reset there, and
// SetFirstVisible then pulls it ten further back. A caret at 25 with the view at 30 starts the
// view at 15.
void GUITextBox::SetCaretPosition(int32_t index) {
  index = std::clamp(index, 0, Length());
  caretIndex_ = index;
  if (index < firstVisible_) SetFirstVisible(index);
  if (index == firstVisible_ && index > 0) SetFirstVisible(index);
}

// The jump applies only when index is the caret, and the result is clamped to the text, so it
// never goes below 0.
void GUITextBox::SetFirstVisible(int32_t index) {
  // At the left edge the view jumps back ten characters.
  if (index == caretIndex_ && caretIndex_ > 0) index -= 10;
  firstVisible_ = std::clamp(index, 0, Length());
}

float GUITextBox::CharWidth(char c) {
  return textWidget_ ? textWidget_->MeasureWidth(std::string(1, c)) * textWidget_->TextScaleX() : 0.0f;
}

// Width of the text bounds in the box's scaled units; the shown slice must be narrower than this.
float GUITextBox::ViewWidth() { return (bounds_[2] - bounds_[0]) * width_ * ScaleX(); }

// A negative length selects to the left of the anchor. Both ends are ordered and kept inside the
// text.
void GUITextBox::SelectionRange(int32_t* start, int32_t* end) const {
  const int32_t a = anchor_;
  const int32_t b = anchor_ + selectionLength_;
  *start = std::clamp(std::min(a, b), 0, Length());
  *end = std::clamp(std::max(a, b), 0, Length());
}

void GUITextBox::Refresh() {
  const float view = ViewWidth();
  const float textScale = textWidget_ ? textWidget_->TextScaleX() : 1.0f;
  // Edits may have shortened the text under the anchor: keep it inside.
  anchor_ = std::clamp(anchor_, 0, Length());
  selectionLength_ = std::clamp(selectionLength_, -anchor_, Length() - anchor_);
  firstVisible_ = std::clamp(firstVisible_, 0, Length());
  // A negative caret index skips the scrolling and the caret placement.
  if (caretIndex_ >= 0 && caret_ && textWidget_) {
    caretIndex_ = std::min(caretIndex_, Length());
    firstVisible_ = std::min(firstVisible_, caretIndex_);
    const auto widthToCaret = [&]() {
      return textWidget_->MeasureWidth(text_.substr(static_cast<size_t>(firstVisible_),
                                                    static_cast<size_t>(caretIndex_ - firstVisible_))) *
             textScale;
    };
    float w = widthToCaret();
    // Moves the view on one character at a time until the text from the view's start to the caret
    // is narrower than the view, or until the view reaches the caret.
    while (w >= view && firstVisible_ < caretIndex_) {
      ++firstVisible_;
      w = widthToCaret();
    }
    // The caret is centred on the boundary after w: its x is the left bound plus w, minus half its
    // own width.
    caret_->SetPosition(ScaleX() * bounds_[0] + w - caret_->ScaleX() * 0.5f, -(bounds_[1] * ScaleY()),
                        caret_->GetPositionZ(), true);
  }
  // The shown text is measured whole, as the text up to the caret was: a
  // sum of single characters' widths can round past the view where the
  // whole text does not, and lose the character before the caret.
  shown_.clear();
  // Characters are added while the whole slice stays narrower than the view.
  for (size_t i = static_cast<size_t>(firstVisible_); i < text_.size(); ++i) {
    const std::string longer = shown_ + text_[i];
    if (textWidget_ && textWidget_->MeasureWidth(longer) * textScale >= view) break;
    shown_ = longer;
  }
  if (textWidget_) {
    int32_t start = 0;
    int32_t end = 0;
    SelectionRange(&start, &end);
    // The selection is cut to the visible slice and given to the label relative to the slice's
    // start. With the view at 10, six shown characters and a selection of 8..20, the label selects
    // 6 characters from 0.
    const int32_t viewEnd = firstVisible_ + static_cast<int32_t>(shown_.size());
    start = std::clamp(start, firstVisible_, viewEnd);
    end = std::clamp(end, firstVisible_, viewEnd);
    textWidget_->SetSelectionStart(selectionLength_ != 0 ? start - firstVisible_ : 0);
    textWidget_->SetSelectionLength(selectionLength_ != 0 ? end - start : 0);
    textWidget_->SetText(shown_, true);
  }
  OnMessage(EntityWord(this), GUIMSG_TB_UPDATED, 0);
}

bool GUITextBox::HitInTextBounds() const {
  const float x = hitPoint_[0];
  const float y = hitPoint_[1];
  // The hit point's y runs opposite to the bounds' top and bottom, so they are flipped: bounds
  // 0.1..0.3 from the top accept y from 0.7 to 0.9.
  return x >= bounds_[0] && x <= bounds_[2] && y >= 1.0f - bounds_[3] && y <= 1.0f - bounds_[1];
}

// Walks the shown characters' widths to the character under the click and rounds to its nearer
// edge. With characters 10 wide, a distance of 24 lands before the third character and 25 after
// it. A click past the shown text puts the caret after it.
void GUITextBox::CaretFromHitPoint() {
  const float distance = (hitPoint_[0] - bounds_[0]) * width_ * ScaleX();
  float sum = 0.0f;
  int32_t index = firstVisible_ + static_cast<int32_t>(shown_.size());
  for (size_t i = 0; i < shown_.size(); ++i) {
    const float w = CharWidth(shown_[i]);
    if (sum + w > distance) {
      index = firstVisible_ + static_cast<int32_t>(i) + (distance < sum + w * 0.5f ? 0 : 1);
      break;
    }
    sum += w;
  }
  caretIndex_ = std::clamp(index, 0, Length());
}

void GUITextBox::ClearSelection() {
  selectionLength_ = 0;
  if (caret_) caret_->SetVisible(1);
}

void GUITextBox::DeleteSelection() {
  int32_t start = 0;
  int32_t end = 0;
  SelectionRange(&start, &end);
  // The caret and the anchor go to where the selection began, and the caret is shown.
  text_.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  caretIndex_ = start;
  anchor_ = start;
  ClearSelection();
}

bool GUITextBox::OnMessage(uintptr_t sender, uint32_t code, uintptr_t parameter) {
  // With input off, every message goes straight to the base.
  if (!inputEnabled_) return Widget::OnMessage(sender, code, parameter);
  const auto* mouse = reinterpret_cast<const MousePacket*>(parameter);
  switch (code) {
    case GUIMSG_FOCUS_LOST:
      selectionLength_ = 0;
      if (caret_) caret_->SetVisible(0);
      Refresh();
      break;
    // Focus selects the whole text from the front, unless the box is read-only.
    case GUIMSG_FOCUS_GAIN:
      anchor_ = 0;
      if (!readOnly_) selectionLength_ = Length();
      Refresh();
      break;
    case GUIMSG_MOUSE_DOWN:
      // A left press inside the bounds sets the caret and the anchor together and drops any
      // selection. A drag then stretches the selection from that anchor to the caret.
      if (!readOnly_ && mouse && (mouse->pressed & 1) && HitInTextBounds()) {
        CaretFromHitPoint();
        anchor_ = caretIndex_;
        selectionLength_ = 0;
        Refresh();
      }
      break;
    case GUIMSG_DRAG:
      if (!readOnly_ && mouse && (mouse->held & 1) && HitInTextBounds()) {
        CaretFromHitPoint();
        selectionLength_ = caretIndex_ - anchor_;
        Refresh();
      }
      break;
    case GUIMSG_KEYDOWN:
      // A handled key is consumed and does not reach the base; an unhandled one does.
      if (!readOnly_ && parameter && OnKeyDown(*reinterpret_cast<const KeyboardPacket*>(parameter))) return true;
      break;
    default:
      break;
  }
  return Widget::OnMessage(sender, code, parameter);
}

bool GUITextBox::OnKeyDown(const KeyboardPacket& packet) {
  const bool shift = (packet.modifiers & (eKeyMod_LeftShift | eKeyMod_RightShift)) != 0;
  const bool ctrl = (packet.modifiers & (eKeyMod_LeftCtrl | eKeyMod_RightCtrl)) != 0;
  const bool caps = (packet.modifiers & eKeyMod_CapsLock) != 0;
  // No caret placed yet: edits start at the front.
  int32_t caret = std::clamp(caretIndex_, 0, Length());
  const uint8_t code = packet.scanCode;
  const bool navigationOrEdit = code == kBackspace || code == kHome || code == kLeft || code == kRight ||
                                code == kEnd || code == kDelete || ctrl ||
                                KeyToCharacter(code, shift, caps) != 255;
  // The caret shows from the first key that moves it or edits.
  if (navigationOrEdit && code != kLeftShift && code != kRightShift && caret_) caret_->SetVisible(1);
  const int32_t length = Length();
  switch (packet.scanCode) {
    case kBackspace:
      if (selectionLength_ != 0) {
        DeleteSelection();
      } else if (caret > 0) {
        text_.erase(static_cast<size_t>(caret - 1), 1);
        caretIndex_ = caret - 1;
      }
      Refresh();
      return true;
    case kLeftShift:
    case kRightShift:
      // Shift pressed without a selection drops the anchor at the caret, and the shifted moves
      // measure from there.
      if (selectionLength_ == 0) anchor_ = caret;
      return true;
    case kHome:
      if (shift) {
        // Shift+Home selects from the front of the text to the anchor, and Shift+End selects from
        // the anchor to the end.
        selectionLength_ = -anchor_;
      } else {
        ClearSelection();
      }
      caretIndex_ = 0;
      Refresh();
      return true;
    case kLeft:
      if (shift) {
        // Shifted arrows grow or shrink the selection by one while there is room to move;
        // unshifted arrows drop it.
        if (caret > 0) --selectionLength_;
      } else {
        ClearSelection();
      }
      caretIndex_ = std::max(caret - 1, 0);
      Refresh();
      return true;
    case kRight:
      if (shift) {
        if (caret < length) ++selectionLength_;
      } else {
        ClearSelection();
      }
      if (caret < length) {
        // Stepping right past the last shown character moves the view on ten characters before
        // Refresh settles it.
        if (caret == firstVisible_ + static_cast<int32_t>(shown_.size())) SetFirstVisible(firstVisible_ + 10);
        caretIndex_ = caret + 1;
      }
      Refresh();
      return true;
    case kEnd:
      if (shift) {
        selectionLength_ = length - anchor_;
      } else {
        ClearSelection();
      }
      caretIndex_ = length;
      Refresh();
      return true;
    case kDelete:
      if (selectionLength_ != 0) {
        DeleteSelection();
      } else if (caret < length) {
        // Delete removes the character after the caret, and the caret stays where it is.
        text_.erase(static_cast<size_t>(caret), 1);
      }
      Refresh();
      return true;
    default:
      break;
  }
  // Any other key with ctrl held is consumed. X cuts and C copies a non-empty selection into
  // clipboard_, and V replaces the selection with clipboard_ and puts the caret after the pasted
  // text. The other keys only refresh.
  if (ctrl) {
    int32_t start = 0;
    int32_t end = 0;
    SelectionRange(&start, &end);
    const std::string selected = text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    if (packet.scanCode == kX && selectionLength_ != 0) {
      clipboard_ = selected;
      DeleteSelection();
    } else if (packet.scanCode == kC && selectionLength_ != 0) {
      clipboard_ = selected;
    } else if (packet.scanCode == kV) {
      if (selectionLength_ != 0) DeleteSelection();
      const int32_t at = std::clamp(caretIndex_, 0, Length());
      InsertText(text_, at, clipboard_);
      caretIndex_ = at + static_cast<int32_t>(clipboard_.size());
    }
    Refresh();
    return true;
  }
  // 255 means the key gives no character, and such a key goes on to the base. A typed character
  // replaces any selection.
  const uint8_t character = KeyToCharacter(packet.scanCode, shift, caps);
  if (character == 255) return false;
  if (selectionLength_ != 0) DeleteSelection();
  const int32_t at = std::clamp(caretIndex_, 0, Length());
  InsertText(text_, at, std::string(1, static_cast<char>(character)));
  caretIndex_ = at + 1;
  Refresh();
  return true;
}
