/*
 * Maps an integer value between a minimum and a maximum to a thumb's place along a track, and maps
 * a mouse hit on the track back to a value. Track coordinates are fractions of the bar's length.
 * ThumbFraction and PlaceThumbAt turn the value into the thumb's leading edge, and ValueAt turns a
 * hit into a value. SetValue clamps the value, moves the thumb (when snapping, or along a Bézier
 * curve) and writes the value into an attached text box, label or list box. Mouse down and drag on
 * the track set the value and raise a page or drag change to the slider itself.
 */
#include "gui/core/GUISlider.h"

#include <algorithm>
#include <cstdio>

#include "gui/core/GUIListBox.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUITextBox.h"
#include "gui/core/WidgetMessages.h"

GUISlider::GUISlider(cEntity_Manager* owner) : Widget(owner) { SetKind(GUIKIND_SLIDER); }

GUISlider::~GUISlider() = default;

CoreStatus GUISlider::Initialize() {
  Widget::Initialize();
  if (thumb_) {
    thumb_->UpdateBounds();
    if (!thumb_->GetModel()) thumb_->CreatePlaneModel();
  }
  RecomputeThumbLength();
  return status::Ok;
}

bool GUISlider::CreateThumb() {
  thumb_ = AttachPart<GUIStatic>(GUIKIND_STATIC, "Slider " + NameRef() + "'s thumb", 0.001f);
  return thumb_ != nullptr;
}

void GUISlider::ChildLeft(GUIEntity* child) {
  Widget::ChildLeft(child);
  if (child == thumb_) thumb_ = nullptr;
  if (child == display_) display_ = nullptr;
}

void GUISlider::SetEnabled(uint8_t on) {
  if (thumb_) thumb_->SetVisible(on ? 1 : 0);
  enabled_ = on;
}

void GUISlider::SetMin(int32_t v) {
  min_ = v;
  SetValue(*value_);
}

void GUISlider::SetMax(int32_t v) {
  max_ = v;
  SetValue(*value_);
}

// The track is cut into max - min + 1 equal cells, and the cell under h is the value. With track
// 0..1, min 0 and max 9, each cell is 0.1 wide and h 0.35 gives 3. An h at the track's end yields
// max + 1, and a hit well before the start can go below min; SetValue's clamp brings both back.
int32_t GUISlider::ValueAt(float h) const {
  const float track = trackEnd_ - trackStart_;
  const float span = static_cast<float>(max_) - static_cast<float>(min_) + 1.0f;
  // A degenerate track or range has no step: it stands at the minimum.
  if (track == 0.0f || span == 0.0f) return min_;
  return min_ + static_cast<int32_t>((h - trackStart_) / (track / span));
}

// Gives the thumb's leading edge for the current value. The value's share of the range is spread
// over the track less one thumb length, so the thumb never runs past the end. With track 0..1,
// thumb length 0.2 and value 5 of 0..10, the edge is 0.5 × 0.8 = 0.4. An empty range puts it at
// the start.
float GUISlider::ThumbFraction() const {
  const float t = max_ != min_ ? static_cast<float>(*value_ - min_) / static_cast<float>(max_ - min_) : 0.0f;
  return trackStart_ + t * (trackEnd_ - thumbLength_ - trackStart_);
}

// Vertical bars measure from the bottom, but the position is set from the top edge, hence the
// flip. Fraction 0.4 and length 0.2 put the top at 0.6, so y = -0.4 × height × scale.
void GUISlider::PlaceThumbAt(float fraction) {
  if (!thumb_) return;
  if (vertical_) {
    // Counted from the bottom; the thumb's upper edge lies a length above.
    const float top = fraction + thumbLength_;
    thumb_->SetPositionY(-(1.0f - top) * height_ * ScaleY(), true);
  } else {
    thumb_->SetPositionX(fraction * width_ * ScaleX(), true);
  }
}

// The upper bound is raised to min_ when max is below it, so std::clamp never gets an inverted
// range; such a slider stays at min.
void GUISlider::SetValue(int32_t v) {
  *value_ = std::clamp(v, min_, std::max(min_, max_));
  // t is the value's share of the range, from 0 at min to 1 at max, and serves as the curve
  // parameter.
  const float t = max_ != min_ ? static_cast<float>(*value_ - min_) / static_cast<float>(max_ - min_) : 0.0f;
  if (snap_) PlaceThumbAt(ThumbFraction());
  // On a curve, the thumb sits on the cubic Bézier through the four points_, weighted by the
  // Bernstein terms of t. At t 0 it is at the first point, and at t 1 at the last.
  if (curve_ && thumb_) {
    const float u = 1.0f - t;
    const float b[4] = {u * u * u, 3.0f * u * u * t, 3.0f * u * t * t, t * t * t};
    float x = 0.0f;
    float y = 0.0f;
    for (int i = 0; i < 4; ++i) {
      x += b[i] * points_[i][0];
      y += b[i] * points_[i][1];
    }
    thumb_->SetPosition(x, y, 0.0f, true);
  }
  // writingDisplay_ stops re-entry: if writing the display leads back into SetValue, the nested
  // call leaves the display alone.
  if (display_ && !writingDisplay_) {
    writingDisplay_ = true;
    char text[16];
    std::snprintf(text, sizeof text, "%d", *value_);
    switch (display_->GetKind()) {
      case GUIKIND_TEXTBOX:
        if (auto* box = dynamic_cast<GUITextBox*>(display_)) box->SetText(text, true);
        break;
      case GUIKIND_STATICTEXT:
        if (auto* label = dynamic_cast<GUIStaticText*>(display_)) label->SetText(text, true);
        break;
      case GUIKIND_LISTBOX:
        if (auto* list = dynamic_cast<GUIListBox*>(display_)) list->SetTopLine(max_ - *value_);
        break;
      default:
        break;
    }
    writingDisplay_ = false;
  }
}

// Forces a snapped placement even on a free-moving slider, so the thumb matches the value after a
// layout or track change; the setting is then restored.
void GUISlider::ReapplyWithSnap() {
  const uint8_t snap = snap_;
  snap_ = 1;
  SetValue(*value_);
  snap_ = snap;
}

void GUISlider::SetTrack(float start, float end) {
  trackStart_ = start;
  trackEnd_ = end;
  ReapplyWithSnap();
}

void GUISlider::SetVertical(uint8_t on, bool update) {
  if (vertical_ == on) return;
  vertical_ = on;
  if (update) UpdateTransform();
}

// Thumb length as a share of the bar along its axis: a thumb 16 long on a bar of 160 gives 0.1. A
// zero bar length gives 0 instead of a division by zero.
void GUISlider::RecomputeThumbLength() {
  if (!thumb_) return;
  const float along = vertical_ ? thumb_->GetHeight() * thumb_->ScaleY() : thumb_->GetWidth() * thumb_->ScaleX();
  const float bar = BarLength();
  thumbLength_ = bar != 0.0f ? along / bar : 0.0f;
}

void GUISlider::SetThumbScale(float x, float y, float z, bool update) {
  if (!thumb_) return;
  thumb_->SetScale(x, y, z, update);
  RecomputeThumbLength();
}

void GUISlider::SetThumbUV(float u0, float v0, float u1, float v1) {
  if (thumb_) thumb_->SetUVCoords(u0, v0, u1, v1);
}

// Centres the thumb across the bar, then lays out the widget. It recomputes the thumb length
// before re-placing the thumb, because the placement reads thumbLength_.
void GUISlider::UpdateTransform() {
  if (thumb_) {
    if (vertical_) {
      thumb_->SetPosition((width_ * ScaleX() - thumb_->GetWidth() * thumb_->ScaleX()) / 2.0f, 0.0f,
                          thumb_->GetPositionZ(), false);
    } else {
      thumb_->SetPosition(0.0f, -(height_ * ScaleY() - thumb_->GetHeight() * thumb_->ScaleY()) / 2.0f,
                          thumb_->GetPositionZ(), false);
    }
  }
  Widget::UpdateTransform();
  RecomputeThumbLength();
  ReapplyWithSnap();
}

float GUISlider::AxisHit() { return vertical_ ? hitPoint_[1] : hitPoint_[0]; }

// Where inside the thumb the press landed, as a fraction of its length, or 0.5 without a thumb.
// The vertical 1 - y is taken back in ThumbFollows, which uses 1 - grab there.
float GUISlider::ThumbHit() {
  if (!thumb_) return 0.5f;
  return vertical_ ? 1.0f - thumb_->GetHitPointY() : thumb_->GetHitPointX();
}

// On a horizontal bar with h 0.5, grab 0.5 and length 0.2, the edge goes to 0.4, which keeps the
// grabbed point under the mouse.
void GUISlider::ThumbFollows(float h) {
  // The grab offset is a fraction of the thumb; the leading edge trails it.
  float lead = vertical_ ? h - (1.0f - grab_) * thumbLength_ : h - grab_ * thumbLength_;
  // The upper bound is held at no less than trackStart_, so a thumb longer than the track stays at
  // the start instead of inverting the clamp.
  lead = std::clamp(lead, trackStart_, std::max(trackStart_, trackEnd_ - thumbLength_));
  PlaceThumbAt(lead);
}

bool GUISlider::Raise(uint32_t code, uintptr_t data) { return OnMessage(EntityWord(this), code, data); }

// Tests bit 0 of the packet's pressed mask; a null packet counts as not pressed.
bool GUISlider::Down(uintptr_t parameter) const {
  const auto* mouse = reinterpret_cast<const MousePacket*>(parameter);
  return mouse && (mouse->pressed & 1);
}

bool GUISlider::Held(uintptr_t parameter) const {
  const auto* mouse = reinterpret_cast<const MousePacket*>(parameter);
  return mouse && (mouse->held & 1);
}

bool GUISlider::OnMessage(uintptr_t sender, uint32_t code, uintptr_t parameter) {
  if (code == GUIMSG_MOUSE_DOWN && Down(parameter)) {
    // A track click grabs the thumb at its middle. A press on the thumb itself only records the
    // grab point and leaves the value until a drag moves it.
    grab_ = 0.5f;
    if (thumb_ && FromWord(sender) == thumb_) {
      grab_ = ThumbHit();
      return true;
    }
    // Clicks off the track are still consumed but change nothing. On a free slider the thumb first
    // moves under the mouse, and then the value follows.
    const float h = AxisHit();
    if (h >= trackStart_ && h <= trackEnd_) {
      if (!snap_) ThumbFollows(h);
      SetValue(ValueAt(h));
      Raise(GUIMSG_SLM_PAGECHANGE, static_cast<uintptr_t>(*value_));
    }
    return true;
  }
  // Drags need no range check, because ThumbFollows and SetValue both clamp.
  if (code == GUIMSG_DRAG && Held(parameter)) {
    const float h = AxisHit();
    if (!snap_) ThumbFollows(h);
    SetValue(ValueAt(h));
    Raise(GUIMSG_SLM_DRAGCHANGE, static_cast<uintptr_t>(*value_));
    return true;
  }
  return Widget::OnMessage(sender, code, parameter);
}
