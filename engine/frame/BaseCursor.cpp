/*
 * Makes the mouse pointer a model entity that a render service draws through node_, a one-node
 * tree. Its mesh follows the current model, and its local matrix is copied from the entity's world
 * matrix on each Render. BindCamera must run first: it finds the named camera, loads the models
 * and hands node_ to the render item. After that, every mouse packet moves the entity onto the
 * camera's pick ray. Hide and Show only record the state; OnMouse reapplies it on each packet.
 */
#include "engine/frame/BaseCursor.h"

#include <cstring>

#include "engine/frame/BaseCamera.h"
#include "engine/math/CameraView.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/InputPackets.h"

cEntity_BaseCursor::cEntity_BaseCursor(cEntity_Manager* manager)
    : cEntity_BaseModel(manager), cCore_Base_InputSocket("BaseCursor") {
  SetName("MainCursor");
}

cEntity_BaseCursor::~cEntity_BaseCursor() = default;

CoreStatus cEntity_BaseCursor::BindCamera(Core3D* renderer, uint32_t word) {
  word_ = word;
  // An empty camera name or a missing manager skips the lookup and keeps any camera set before. A
  // name with no entity behind it is not a failure; only an entity of that name that is not a
  // camera fails.
  if (!cameraName_.empty() && GetManager()) {
    if (cEntity_Base* entity = GetManager()->FindEntity(cameraName_)) {
      auto* camera = dynamic_cast<cEntity_BaseCamera*>(entity);
      if (!camera) return status::Fail;
      SetCamera(camera);
    }
  }
  if (status::Failed(cEntity_BaseModel::SetModel(renderer)) || !GetCurrentModel()) return status::Fail;
  // The mesh is set before node_ is handed to the render item, so the item never receives an empty
  // node.
  node_.mesh = GetCurrentModel();
  return cRenderServiceItem::SetModel(&node_);
}

CoreStatus cEntity_BaseCursor::SelectModel(int32_t i) {
  const CoreStatus selected = cEntity_BaseModel::SelectModel(i);
  // On failure the node keeps drawing the model it had.
  if (!status::Failed(selected)) node_.mesh = GetCurrentModel();
  return selected;
}

void cEntity_BaseCursor::SetCamera(cEntity_BaseCamera* camera) {
  camera_ = camera;
  if (!camera_) return;
  camera_->SetOrthographic(true);
  // A camera without a view only gets the orthographic flag.
  if (CameraView* view = camera_->GetView()) {
    view->perspective = false;
    view->BuildProjection();
    camera_->UpdateView();
  }
}

CoreStatus cEntity_BaseCursor::Render(C3DPass* pass, Core3D* renderer) {
  float world[16];
  GetWorldMatrix(world);
  // Copied on every draw, so the node tracks the position OnMouse set since the last frame.
  std::memcpy(node_.local.m, world, sizeof(world));
  return cRenderServiceItem::Render(pass, renderer);
}

void cEntity_BaseCursor::Hide() {
  hidden_ = 1;
  SetVisible(false);
}

void cEntity_BaseCursor::Show() {
  hidden_ = 0;
  SetVisible(true);
}

void cEntity_BaseCursor::SetCameraName(const std::string& name) { cameraName_ = name; }

CoreStatus cEntity_BaseCursor::OnMouse(MousePacket* packet) {
  if (!camera_ || !packet) return status::Fail;
  // Visibility is reset from hidden_ on every packet, overriding any SetVisible made elsewhere
  // since.
  SetVisible(hidden_ == 0);
  float width = 0.0f;
  float height = 0.0f;
  // Without the wrapper, width and height stay 0 and are passed to ScreenToRay as they are.
  cCore_GlobalWrapper* table = GetManager() ? GetManager()->GetGlobalWrapper() : nullptr;
  if (table) {
    width = static_cast<float>(table->clientRect.right - table->clientRect.left);
    height = static_cast<float>(table->clientRect.bottom - table->clientRect.top);
  }
  JVector start;
  JVector second;
  if (status::Failed(camera_->ScreenToRay(static_cast<float>(packet->x), static_cast<float>(packet->y), width,
                                          height, &start, &second))) {
    // A failed ray leaves the cursor where it stood but still reports Ok. A caller that stops at
    // the first success, as cGameManager::OnMouse does, treats the packet as handled.
    return status::Ok;
  }
  // The cursor stands on the second point the camera returns, not on the ray's start.
  SetPosition(second.x, second.y, second.z);
  return status::Ok;
}
