/*
 * Sizes a scene from its children when auto-size is on, takes a camera view of its own from the
 * renderer, and keeps that view's look-at and projection in step with the stored eye, target and
 * up vectors. Initialize adds the view only once, and Exit finds it in the renderer's list and
 * removes it. Camera setters called before Initialize only store their values, which the
 * UpdateCamera at the end of Initialize applies.
 */
#include "gui/core/GUIScene.h"

#include <algorithm>
#include <limits>

#include "engine/math/CameraView.h"
#include "engine/services/Core3D.h"
#include "gui/core/GUIWorld.h"

GUIScene::GUIScene(cEntity_Manager* owner) : Widget(owner) {
  SetKind(GUIKIND_SCENE);
  solid_ = 0;
}

GUIScene::~GUIScene() { GUIScene::Exit(); }

void GUIScene::Render(Core3D* renderer, C3DPass* pass) {
  if (!active_ || !visible_) return;
  GUIWorld* world = gui_ ? gui_->GetWorld() : nullptr;
  // The flush before the subtree sends out text queued by earlier scenes, so it lies behind this
  // scene's panels.
  if (world) world->FlushText(pass);
  Widget::Render(renderer, pass);
  if (world) world->FlushText(pass);
}

CoreStatus GUIScene::Initialize() {
  // Each child's position is its left, top and front edge, and it extends right, down and back by
  // its size times its scale. For example, children at x 0 and at x 2 with width 3 and scale 2
  // give left 0, right 8 and width 8.
  if (autoSize_ && !children_.empty()) {
    // Each extreme starts at the far end of the float range, so the first child replaces it.
    float left = std::numeric_limits<float>::max(), right = -left;
    float top = -left, bottom = left;
    float front = -left, back = left;
    for (GUIEntity* child : children_) {
      const float x = child->GetPositionX();
      const float y = child->GetPositionY();
      const float z = child->GetPositionZ();
      left = std::min(left, x);
      right = std::max(right, x + child->GetWidth() * child->ScaleX());
      top = std::max(top, y);
      bottom = std::min(bottom, y - child->GetHeight() * child->ScaleY());
      front = std::max(front, z);
      back = std::min(back, z - child->GetDepth() * child->ScaleZ());
    }
    width_ = right - left;
    height_ = top - bottom;
    depth_ = front - back;
  }
  Core3D* renderer = Renderer();
  // A view already held is kept, so Initialize can run again without adding a second one.
  if (renderer && !view_) {
    view_ = renderer->AddView();
    if (view_) {
      if (const platform::RECT* rect = gui_->GetWrapperBlockRef()) {
        view_->viewportWidth = static_cast<float>(rect->right - rect->left);
        view_->viewportHeight = static_cast<float>(rect->bottom - rect->top);
      }
    }
  }
  UpdateCamera();
  return status::Ok;
}

CoreStatus GUIScene::Exit() {
  // Every reload would otherwise add one more view to the renderer.
  if (view_) {
    if (Core3D* renderer = Renderer()) {
      // The renderer removes views by index, so the view is first found by pointer.
      for (int32_t i = 0; i < renderer->GetViewCount(); ++i) {
        if (renderer->GetView(i) == view_) {
          renderer->RemoveView(i);
          break;
        }
      }
    }
    // Cleared so that a second Exit does nothing and a later Initialize adds a fresh view.
    view_ = nullptr;
  }
  return Widget::Exit();
}

void GUIScene::UpdateCamera() {
  if (!view_) return;
  view_->LookAt(eye_, target_, up_);
  view_->BuildProjection();
}

void GUIScene::SetCameraPosition(float x, float y, float z) {
  eye_[0] = x;
  eye_[1] = y;
  eye_[2] = z;
  UpdateCamera();
}

void GUIScene::SetCameraTarget(float x, float y, float z) {
  target_[0] = x;
  target_[1] = y;
  target_[2] = z;
  UpdateCamera();
}
