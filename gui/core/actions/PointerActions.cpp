// Tooltips after their delay and dragging widgets with the pointer.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/StringUtil.h"
#include "engine/math/CameraView.h"
#include "gui/core/GUIGeometry.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/Widget.h"
#include "gui/core/actions/ActionText.h"
#include "gui/core/actions/GUIActions.h"

GA_DisplayTooltip::GA_DisplayTooltip() : cAction_Base("DisplayTooltip") { updated = 1; }
GA_DisplayTooltip::~GA_DisplayTooltip() = default;

// The action is driven through Start and Stop, not through bound event words.
CoreStatus GA_DisplayTooltip::Execute(cEntity_Base*, uintptr_t, const std::string&) { return kActionNotDone; }

bool GA_DisplayTooltip::Start(Widget* widget, float delay, float duration) {
  if (!widget || !widget->HasTooltip()) return false;
  // Duplicates are not checked: a widget started twice is listed twice, and Stop removes only the
  // first entry.
  tips_.push_back({widget, delay, duration});
  return true;
}

bool GA_DisplayTooltip::Stop(Widget* widget) {
  const auto it = std::find_if(tips_.begin(), tips_.end(), [widget](const Tip& t) { return t.widget == widget; });
  if (it == tips_.end()) return false;
  // Stop removes the timer without hiding the tooltip.
  tips_.erase(it);
  return true;
}

void GA_DisplayTooltip::StopAll() {
  for (const Tip& tip : tips_) {
    // StopAll hides each listed tooltip before the list is emptied.
    if (GUIStaticText* text = tip.widget->GetTooltip()) text->SetVisible(0);
  }
  tips_.clear();
}

void GA_DisplayTooltip::Forget(GUIEntity* entity) {
  // Every entry for the entity is removed.
  tips_.erase(std::remove_if(tips_.begin(), tips_.end(),
                             [entity](const Tip& t) { return static_cast<GUIEntity*>(t.widget) == entity; }),
              tips_.end());
}

bool GA_DisplayTooltip::IsListed(Widget* widget) const {
  return std::any_of(tips_.begin(), tips_.end(), [widget](const Tip& t) { return t.widget == widget; });
}

void GA_DisplayTooltip::Update(float seconds) {
  // The index advances only for kept entries, because an erase moves the next entry into slot i.
  for (size_t i = 0; i < tips_.size();) {
    Tip& tip = tips_[i];
    GUIStaticText* text = tip.widget->GetTooltip();
    if (!text) {
      tips_.erase(tips_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (text->IsVisible()) {
      // FLT_MAX means the tooltip stays until it is stopped.
      if (tip.duration != FLT_MAX) {
        tip.duration -= seconds;
        if (tip.duration <= 0.0f) {
          text->SetVisible(0);
          tips_.erase(tips_.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
      }
    } else {
      // With a delay of 1 and updates of 0.4 seconds, the tooltip shows on the third update (1 -
      // 1.2 = -0.2). A hidden entry whose delay has already run out is shown again on the next
      // update.
      tip.delay -= seconds;
      if (tip.delay <= 0.0f) text->SetVisible(1);
    }
    ++i;
  }
}

CoreStatus GA_DragWidget::Execute(cEntity_Base* entity, uintptr_t, const std::string& params) {
  auto* target = dynamic_cast<GUIEntity*>(entity);
  const std::vector<std::string> words = guiaction::Words(params);
  if (!target || words.empty()) return kActionNotDone;
  // The verb is not case-sensitive. Every path returns kActionNotDone.
  const std::string verb = str::ToLower(words[0]);
  if (verb == "begindrag") {
    dragged_ = target;
    // The hit point at the start of the drag becomes the grab point.
    grab_[0] = target->GetHitPointX();
    grab_[1] = target->GetHitPointY();
  } else if (verb == "enddrag") {
    dragged_ = nullptr;
  } else if (verb == "drag" && target == dragged_) {
    Panelis* gui = target->GetGUI();
    CameraView* view = gui ? gui->GetCamera() : nullptr;
    const platform::RECT* rect = gui ? gui->GetWrapperBlockRef() : nullptr;
    if (!view || !rect) return kActionNotDone;
    const float w = static_cast<float>(rect->right - rect->left);
    const float h = static_cast<float>(rect->bottom - rect->top);
    if (w <= 0.0f || h <= 0.0f) return kActionNotDone;
    if (view->perspective) {
      DragUnderPerspective(target, *view, static_cast<float>(gui->GetCursorX()), static_cast<float>(gui->GetCursorY()),
                           w, h);
      return kActionNotDone;
    }
    // The cursor in GUI world units, as the orthographic pick reads it.
    const float viewW = 2.0f * std::tan(view->fieldOfView / 2.0f) * view->focalDistance;
    const float viewH = h / w * viewW;
    float x = static_cast<float>(gui->GetCursorX()) * viewW / w - viewW / 2.0f;
    float y = viewH / 2.0f - static_cast<float>(gui->GetCursorY()) * viewH / h;
    // The grab point is taken off, so the grabbed spot rather than the entity's position lands
    // under the cursor.
    x -= grab_[0] * target->ScaleX();
    y += (1.0f - grab_[1]) * target->ScaleY();
    // Subtracting each ancestor's position turns world units into the parent's space. Ancestor
    // scale and rotation are not applied.
    for (GUIEntity* up = target->GetParent(); up; up = up->GetParent()) {
      x -= up->GetPositionX();
      y -= up->GetPositionY();
    }
    target->SetPosition(x, y, target->GetPositionZ(), true);
  }
  return kActionNotDone;
}

void GA_DragWidget::DragUnderPerspective(GUIEntity* target, const CameraView& view, float x, float y, float width,
                                         float height) {
  // The pointer's ray as the GUI's perspective pick casts it, met with the
  // widget's face: the grab point moves to where the player sees the
  // pointer, whatever the widget's depth.
  CameraView lens = view;
  // The ray uses the pick depth instead of the view's focal distance, so it matches the GUI's own
  // perspective pick.
  lens.focalDistance = kPickDepth;
  const GUIRay ray = ScreenRay(lens, x, y, width, height);
  float fx = 0.0f;
  float fy = 0.0f;
  // If the ray misses the widget's face, the widget stays where it is.
  if (!target->FacePoint(ray, &fx, &fy)) return;
  // Box units, y from the bottom edge, as the grab point is kept.
  const float hx = fx - grab_[0] * target->GetWidth();
  // This is how far the face point lies from the grab point in box units. Scaling by the widget's
  // scale turns it into a move of its position.
  const float hy = fy - grab_[1] * target->GetHeight();
  const float nx = target->GetPositionX() + hx * target->ScaleX();
  const float ny = target->GetPositionY() + hy * target->ScaleY();
  // Non-finite positions, as from a ray nearly parallel to the face, are dropped.
  if (!std::isfinite(nx) || !std::isfinite(ny)) return;
  target->SetPosition(nx, ny, target->GetPositionZ(), true);
}

void GA_DragWidget::Forget(GUIEntity* entity) {
  // A drag of an exiting entity ends here, so later "drag" words match nothing.
  if (dragged_ == entity) dragged_ = nullptr;
}
