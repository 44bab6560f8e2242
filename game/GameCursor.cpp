/*
 * A cursor entity that keeps named cursor states and changes the shown model when a state is
 * picked. Each state can carry a model path, a lock flag and an animation name (extraText). Model
 * paths are lowercased and mapped to model indices. States can be pushed on a stack and popped
 * back, and SetNormal empties that stack. Lock saves the pointer position and swallows mouse
 * packets until Unlock puts the pointer back. A model added before BindCamera is queued with the
 * base cursor's model names; one added after BindCamera is created at once.
 */
#include "game/GameCursor.h"

#include <new>

#include "base/StringUtil.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/CoreInput.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/WorldPartOps.h"

namespace {

// The GUI's word that the pointer went onto a widget, and off again.
constexpr uint32_t kCursorMessageA = 32;
constexpr uint32_t kCursorMessageB = 33;

}  // namespace

// wrapper_ stays null when there is no manager or its global wrapper is not a cKV9_GlobalWrapper,
// and every later use checks it first.
cEntity_GameCursor::cEntity_GameCursor(cEntity_Manager* manager) : cEntity_BaseCursor(manager) {
  if (manager) wrapper_ = dynamic_cast<cKV9_GlobalWrapper*>(manager->GetGlobalWrapper());
}

// stack_ and current_ hold raw pointers into the states that states_ owns, so they are dropped
// before the states are freed.
cEntity_GameCursor::~cEntity_GameCursor() {
  stack_.clear();
  current_ = nullptr;
  states_.clear();
}

CoreStatus cEntity_GameCursor::BindCamera(Core3D* renderer, uint32_t word) {
  // ready_ is set only after the base bind succeeds; from then on AddCursorState loads new models
  // straight away.
  if (status::Failed(cEntity_BaseCursor::BindCamera(renderer, word))) return status::Fail;
  ready_ = 1;
  return status::Ok;
}

// Lookup is case-insensitive, so "Arrow.x" and "arrow.X" give the same index; an unknown path
// gives -1.
int32_t cEntity_GameCursor::ModelIndexOf(const std::string& modelPath) const {
  auto it = modelIndices_.find(str::ToLower(modelPath));
  return it == modelIndices_.end() ? -1 : it->second;
}

// Fails on a null state or on a name already taken in any letter case, for example "Build" after
// "build". A model path is registered once, however many states share it.
CoreStatus cEntity_GameCursor::AddCursorState(std::unique_ptr<_CursorState> state) {
  if (!state) return status::Fail;
  const std::string key = str::ToLower(state->name);
  if (states_.count(key)) return status::Fail;
  if (!state->modelPath.empty() && ModelIndexOf(state->modelPath) < 0) {
    if (!ready_) {
      // The index is the name count before the append, which is the slot the new name takes: with
      // 3 names queued, the new one gets 3.
      modelIndices_[str::ToLower(state->modelPath)] = static_cast<int32_t>(GetModelNameCount());
      AddModelName(state->modelPath);
    } else {
      // Bound already: the model is loaded now, as the bind would have.
      Core3D* renderer = wrapper_ ? wrapper_->graphics : nullptr;
      // Without a manager, the path is the state's model path alone.
      const std::string path = (GetManager() ? GetManager()->GetResourcePath() : std::string()) + state->modelPath;
      C3DModel* model = renderer ? renderer->CreateModel(0, path) : nullptr;
      // If the model cannot be created, the state is still added, but its path has no index, so
      // choosing it leaves the shown model as it was.
      if (model) {
        modelIndices_[str::ToLower(state->modelPath)] = static_cast<int32_t>(loadedModels_.size());
        modelNames_.push_back(path);
        loadedModels_.push_back(model);
        // loadedCount_ is kept equal to the number of loaded models.
        loadedCount_ = static_cast<int32_t>(loadedModels_.size());
      }
    }
  }
  states_[key] = std::move(state);
  return status::Ok;
}

void cEntity_GameCursor::ShowModel(int32_t index) {
  // A negative index, such as the -1 from an unknown path, leaves the current model shown.
  if (index >= 0) SelectModel(index);
}

// An unknown name changes nothing. With push set, the previous state is saved only if there was
// one. A locking state calls Lock, which does nothing more if the cursor is already locked.
void cEntity_GameCursor::SetCursorState(const std::string& name, bool push) {
  auto it = states_.find(str::ToLower(name));
  if (it == states_.end()) return;
  if (push && current_) stack_.push_back(current_);
  current_ = it->second.get();
  ShowModel(ModelIndexOf(current_->modelPath));
  if (current_->lock) Lock();
}

void cEntity_GameCursor::PopCursorState() {
  if (stack_.empty()) return;
  const _CursorState* top = stack_.back();
  // Reselecting with push false leaves the stack alone, so the pop below removes the very entry
  // just restored.
  SetCursorState(top->name, false);
  stack_.pop_back();
}

// Without a "normal" state, model 0 is shown and current_ keeps the old state.
void cEntity_GameCursor::SetNormal() {
  stack_.clear();
  if (states_.count("normal")) {
    SetCursorState("normal", false);
  } else {
    ShowModel(0);
  }
}

CoreStatus cEntity_GameCursor::Lock() {
  // A second Lock fails, so the position saved by the first one is kept.
  if (locked_) return status::Fail;
  locked_ = 1;
  cCore_Base_DeviceManager* devices = wrapper_ ? wrapper_->inputDevices : nullptr;
  if (devices) devices->GetMousePosition(&savedX_, &savedY_);
  return status::Ok;
}

CoreStatus cEntity_GameCursor::Unlock() {
  if (!locked_) return status::Fail;
  locked_ = 0;
  cCore_Base_DeviceManager* devices = wrapper_ ? wrapper_->inputDevices : nullptr;
  // Puts the pointer back where Lock found it; without input devices the position is left as it
  // is.
  if (devices) devices->SetMousePosition(savedX_, savedY_);
  return status::Ok;
}

bool cEntity_GameCursor::OnMessage(uintptr_t sender, uint32_t messageId, uintptr_t parameter) {
  if (messageId != kCursorMessageA && messageId != kCursorMessageB)
    return cEntity_BaseCursor::OnMessage(sender, messageId, parameter);
  // Both messages reach the building manager and the plot and are then kept from the base cursor;
  // only the first one stops the camera's edge scrolling.
  const bool first = messageId == kCursorMessageA;
  // The GUI keeps the packets over its widgets from the camera, so a pointer
  // that went from the edge band straight onto a widget would leave the
  // camera scrolling: it stops here.
  cKV9_GameManager* game = wrapper_ ? wrapper_->gameManager : nullptr;
  if (cEntity_GameCamera* camera = first && game ? game->GetGameCamera() : nullptr)
    camera->SetCommandActive(cEntity_GameCamera::kEdge, false);
  if (auto* buildings = wrapper_ ? dynamic_cast<BuildingManagerOps*>(wrapper_->buildingManager) : nullptr)
    first ? buildings->OnCursorMessageA() : buildings->OnCursorMessageB();
  if (auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr)
    first ? plot->OnCursorMessageA() : plot->OnCursorMessageB();
  return true;
}

CoreStatus cEntity_GameCursor::OnMouse(MousePacket* packet) {
  // While locked, packets are dropped but reported as handled, so the pointer does not move the
  // cursor.
  if (locked_) return status::Ok;
  return cEntity_BaseCursor::OnMouse(packet);
}

void cEntity_GameCursor::OnTimeEvent(TimeEvent* event) {
  C3DModel* model = GetCurrentModel();
  // Only a state with an animation name animates; that animation advances by the event's
  // accumulated time, and a name the model lacks is skipped.
  if (!model || !current_ || current_->extraText.empty() || !event) return;
  const int32_t animation = model->FindAnimation(current_->extraText);
  if (animation >= 0) model->AdvanceAnimation(animation, event->accumulated);
}

cEntity_Base* SpawnGameCursor::Create(uint32_t, uint32_t, cEntity_Manager* creator, const std::string&) {
  // Gives null instead of throwing when allocation fails.
  return new (std::nothrow) cEntity_GameCursor(creator);
}
