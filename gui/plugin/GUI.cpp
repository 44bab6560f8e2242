/*
 * Sets up and runs the GUI service's rendering, camera, focus and widget lifetime. Init registers
 * keywords, gives the parser this GUI, adds a render pass and a camera view sized to the client
 * rectangle, and makes the input socket. The camera setters store the eye or target and rebuild
 * the view, which also chooses the pick operation. Hover, focus, the focus history and the modal
 * scenes are plain pointers into widgets the entity manager owns, and ForgetEntity drops each one
 * that lies in a subtree being removed. The modal list keeps its top scene first.
 */
#include "gui/plugin/GUI.h"

#include <algorithm>
#include <cmath>

#include "base/StringUtil.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/math/CameraView.h"
#include "engine/services/C3DPass.h"
#include "engine/services/Core3D.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/WidgetMessages.h"
#include "gui/core/actions/GUIActions.h"
#include "gui/plugin/GUIInputSocket.h"
#include "platform/DebugOutput.h"

namespace {

// A kKinds row: the factory name passed to CreateEntityByName, and the name the new widget is
// given.
struct KindName {
  const char* spawn;
  const char* name;
};

// Spawn and default names of the widget kinds 2 to 16.
constexpr KindName kKinds[] = {
    {"SpawnWorld", "CreatedWorld"},         {"SpawnScene", "CreatedScene"},
    {"SpawnGroup", "CreatedGroup"},         {"SpawnButton", "CreatedButton"},
    {"SpawnCheckBox", "CreatedCheckBox"},   {"SpawnStatic", "CreatedStatic"},
    {"SpawnStaticText", "CreatedStaticText"}, {"SpawnListBox", "CreatedListBox"},
    {"SpawnProgressBar", "CreatedProgressBar"}, {"SpawnScrollBar", "CreatedScrollBar"},
    {"SpawnSlider", "CreatedSlider"},       {"SpawnSpin", "CreatedSpin"},
    {"SpawnTextBox", "CreatedTextBox"},     {"SpawnMLTextBox", "CreatedMultiLineTextBox"},
    {"SpawnDropDownLB", "CreatedDropDownListBox"},
};

// True when root is entity itself or one of its ancestors; a null entity gives false.
bool InSubtree(GUIEntity* root, GUIEntity* entity) {
  for (GUIEntity* e = entity; e; e = e->GetParent()) {
    if (e == root) return true;
  }
  return false;
}

// Enough earlier focuses for dialogs opened from dialogs.
constexpr size_t kFocusHistoryLength = 16;

// Shown itself and through every parent: a widget that cannot be seen does
// not keep the keyboard.
bool ShownThroughParents(GUIEntity* entity) {
  for (GUIEntity* at = entity; at; at = at->GetParent()) {
    if (!at->IsVisible() || !at->IsActive()) return false;
  }
  return true;
}

}  // namespace

GUI::GUI() = default;

// Destroys the socket, which was given this GUI, before any other member; the default order would
// destroy it after parser_.
GUI::~GUI() {
  socket_.reset();
  modal_.clear();
}

// Fails only without a renderer; a missing pass or view is tolerated, and the socket is still
// made.
bool GUI::Init() {
  RegisterKeywords();
  parser_.SetGUI(this);
  Core3D* renderer = GetRenderer();
  if (!renderer) return false;
  pass_ = renderer->InsertPass(-1);
  if (pass_) pass_->SetSorted(false);
  view_ = renderer->AddView();
  if (view_) {
    view_->viewportWidth = ViewportWidth();
    view_->viewportHeight = ViewportHeight();
    view_->LookAt(eye_, target_, up_);
    view_->BuildProjection();
    if (pass_) pass_->SetPassView(view_);
  }
  socket_ = std::make_unique<GUIInputSocket>();
  socket_->SetGUI(this);
  return true;
}

float GUI::ViewportWidth() const {
  return clientRect_ ? static_cast<float>(clientRect_->right - clientRect_->left) : 0.0f;
}
float GUI::ViewportHeight() const {
  return clientRect_ ? static_cast<float>(clientRect_->bottom - clientRect_->top) : 0.0f;
}

void GUI::UpdateCamera() {
  // Without a view nothing changes, pick_ included, so setters called before Init only store the
  // vectors that Init then uses.
  if (!view_) return;
  view_->LookAt(eye_, target_, up_);
  view_->BuildProjection();
  if (view_->perspective) {
    pick_ = &GUI::PickPerspective;
    return;
  }
  pick_ = &GUI::PickOrthographic;
  const float w = ViewportWidth();
  const float h = ViewportHeight();
  // Visible width at the focal distance: a pi/2 field of view at distance 10 gives 2 * tan(pi/4) *
  // 10 = 20 units.
  viewSize_[0] = 2.0f * std::tan(view_->fieldOfView / 2.0f) * view_->focalDistance;
  // An 800 by 600 viewport makes the height 0.75 * 20 = 15 and both units-per-pixel values 0.025;
  // a zero size yields 0 instead of a division.
  viewSize_[1] = w != 0.0f ? (h / w) * viewSize_[0] : 0.0f;
  unitsPerPixel_[0] = w != 0.0f ? viewSize_[0] / w : 0.0f;
  unitsPerPixel_[1] = h != 0.0f ? viewSize_[1] / h : 0.0f;
}

void GUI::SetCameraPosition(float x, float y, float z) {
  eye_[0] = x;
  eye_[1] = y;
  eye_[2] = z;
  UpdateCamera();
}
void GUI::SetCameraPositionV(JVector p) { SetCameraPosition(p.x, p.y, p.z); }
void GUI::SetCameraTarget(float x, float y, float z) {
  target_[0] = x;
  target_[1] = y;
  target_[2] = z;
  UpdateCamera();
}
void GUI::SetCameraTargetV(JVector t) { SetCameraTarget(t.x, t.y, t.z); }

// A null world clears all four pass hooks, so the pass calls into nothing that is gone.
void GUI::SetWorld(GUIWorld* world) {
  world_ = world;
  if (!pass_) return;
  C3DEntity* hooks = world;
  pass_->SetBeginHook(hooks);
  pass_->SetEndHook(hooks);
  pass_->SetPrepareHook(hooks);
  pass_->SetFinishHook(hooks);
}

void GUI::Update(float frameTime) {
  if (cAction_Factory* factory = GetActionFactory()) factory->UpdateActions(frameTime);
}

bool GUI::Send(GUIEntity* entity, uint32_t code, uintptr_t parameter) {
  return entity && entity->OnMessage(world_ ? EntityWord(world_) : 0, code, parameter);
}

void GUI::SetFocus(GUIEntity* entity) {
  if (focus_) {
    if (entity && entity == focus_) return;
    GUIEntity* old = focus_;
    // Removing before appending keeps each widget in the history once, at its latest place; beyond
    // 16 entries the oldest goes.
    focusHistory_.erase(std::remove(focusHistory_.begin(), focusHistory_.end(), old), focusHistory_.end());
    focusHistory_.push_back(old);
    if (focusHistory_.size() > kFocusHistoryLength) focusHistory_.erase(focusHistory_.begin());
    // The old widget hears FOCUS_LOST while focus_ still points at it; focus messages name their
    // receiver, not the world, as the sender.
    old->OnMessage(EntityWord(old), GUIMSG_FOCUS_LOST, 0);
  }
  focus_ = entity;
  if (entity) entity->OnMessage(EntityWord(entity), GUIMSG_FOCUS_GAIN, 0);
}

void GUI::SetCursorSocket(cCore_Base_InputSocket* socket) {
  if (socket_) socket_->SetCursorSocket(socket);
}

GUIEntity* GUI::FindEntity(const std::string& name) { return world_ ? world_->FindChild(name) : nullptr; }

CoreStatus GUI::SpawnWidget(int32_t kind, GUIEntity** out) {
  if (kind < GUIKIND_WORLD || kind > GUIKIND_DROPDOWN) return status::Fail;
  cEntity_Manager* manager = GetEntityManager();
  if (!manager) return status::Fail;
  const KindName& names = kKinds[kind - GUIKIND_WORLD];
  cEntity_Base* created = nullptr;
  CoreStatus result = manager->CreateEntityByName(names.spawn, &created);
  if (result != status::Ok) result = status::Fail;
  auto* widget = dynamic_cast<GUIEntity*>(created);
  if (!widget) {
    if (created) created->MarkForRemoval();
    return status::Fail;
  }
  widget->SetGUI(this);
  widget->SetName(names.name);
  if (out) *out = widget;
  return result;
}

CoreStatus GUI::DestroyEntity(GUIEntity* entity) {
  if (!entity) return status::Fail;
  // Detached from its parent first; then its children are destroyed before it is marked for
  // removal and deactivated.
  if (GUIEntity* parent = entity->GetParent()) parent->RemoveChild(entity);
  entity->DestroyAllChildren();
  entity->MarkForRemoval();
  entity->SetActive(0);
  return status::Ok;
}

CoreStatus GUI::DestroyEntityByName(const std::string& name) {
  GUIEntity* entity = FindEntity(name);
  return entity ? DestroyEntity(entity) : status::Fail;
}

CoreStatus GUI::DestroyWorld() { return world_ ? DestroyEntity(world_) : status::Fail; }

void GUI::ForgetEntity(GUIEntity* entity) {
  if (!entity) return;
  // Hover and focus are cleared without exit or focus-lost messages.
  if (hover_ && InSubtree(entity, hover_)) hover_ = nullptr;
  if (focus_ && InSubtree(entity, focus_)) focus_ = nullptr;
  focusHistory_.erase(std::remove_if(focusHistory_.begin(), focusHistory_.end(),
                                     [entity](GUIEntity* earlier) { return InSubtree(entity, earlier); }),
                      focusHistory_.end());
  modal_.erase(std::remove_if(modal_.begin(), modal_.end(),
                              [entity](GUIScene* scene) { return InSubtree(entity, scene); }),
               modal_.end());
  parser_.Forget(entity);
  // The pass must not call back into a world that is gone.
  if (entity == world_) SetWorld(nullptr);
}

void GUI::PushModalScene(const std::string& name) {
  auto* scene = dynamic_cast<GUIScene*>(FindEntity(name));
  if (!scene) return;
  for (GUIScene* listed : modal_) {
    if (str::EqualsNoCase(listed->NameRef(), name)) return;
  }
  SetFocus(scene);
  modal_.insert(modal_.begin(), scene);
}

void GUI::PopModalScene(const std::string& name) {
  auto* scene = dynamic_cast<GUIScene*>(FindEntity(name));
  if (!scene || modal_.empty()) return;
  auto it = std::find(modal_.begin(), modal_.end(), scene);
  if (it == modal_.end()) return;
  // Clearing first sends FOCUS_LOST and records the old focus; the new top then gains the focus,
  // even when the popped scene was not the top.
  SetFocus(nullptr);
  modal_.erase(it);
  if (!modal_.empty()) SetFocus(modal_.front());
}

void GUI::ReturnFocusFromHidden() {
  if (!focus_ || ShownThroughParents(focus_)) return;
  GUIEntity* hidden = focus_;
  if (GA_MessageRepeater* repeater = GA_MessageRepeater::GetInstance()) repeater->Stop(hidden, GUIMSG_KEYDOWN);
  GUIEntity* back = nullptr;
  // Pops the latest entry first until a shown widget turns up, discarding hidden ones: history A,
  // B with B hidden gives A the focus and leaves the history empty.
  while (!focusHistory_.empty() && !back) {
    GUIEntity* earlier = focusHistory_.back();
    focusHistory_.pop_back();
    if (ShownThroughParents(earlier)) back = earlier;
  }
  // focus_ is null while FOCUS_LOST is delivered, and unlike SetFocus the hidden widget is not
  // recorded in the history.
  focus_ = nullptr;
  hidden->OnMessage(EntityWord(hidden), GUIMSG_FOCUS_LOST, 0);
  focus_ = back;
  if (back) back->OnMessage(EntityWord(back), GUIMSG_FOCUS_GAIN, 0);
}

bool GUI::ResetInputState() {
  // SetFocus records the old focus, so the history is emptied only after it.
  SetHoverEntity(nullptr);
  SetFocus(nullptr);
  focusHistory_.clear();
  if (cAction_Factory* factory = GetActionFactory()) {
    // The tooltip action is fetched by name, all of its tooltips are stopped, and the action is
    // released.
    if (cAction_Base* action = factory->GetAction("DisplayTooltip")) {
      if (auto* tooltips = dynamic_cast<GA_DisplayTooltip*>(action)) tooltips->StopAll();
      factory->ReleaseAction(action);
    }
  }
  return true;
}
