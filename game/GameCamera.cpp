/*
 * Drives the in-game orbit camera: input packets and key handlers switch entries of the commands_
 * table on and off, and each frame tick turns the active entries into motion. Tick runs
 * RunCommands, then either the smoothed free motion or the animated move, then the shake, the
 * building lift, UpdateView and the plot notice, in that order, all through shared members such as
 * target_, orbit_ and zoom_. The socket and tick timeline are set up on the first successful
 * AttachView and removed in Exit. EnterFixedView and LeaveFixedView swap between the pinned
 * overview and the game view, saving and restoring the home view around them.
 */
#include "game/GameCamera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/RoadManager.h"
#include "engine/config/GMConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/math/CameraView.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/InputPackets.h"
#include "engine/services/Panelis.h"
#include "game/GameCursor.h"
#include "game/KV9ConfigManager.h"
#include "game/KV9GameManager.h"
#include "game/Skyvane.h"
#include "game/WorldPartOps.h"
#include "platform/Random.h"
#include "scene/KV9InputManager.h"
#include "simulation/EventManager.h"
#include "simulation/GameScreens.h"
#include "simulation/Simulation.h"
#include "simulation/WeatherManager.h"

namespace {

// SetZoom floors the zoom at this before any limit, so the eye never coincides with the target
// even with limits off.
constexpr float kMinZoom = 0.1f;
// A second press of button bit 0x1 less than this many packet milliseconds after the previous one
// counts as a double click instead of starting a drag.
constexpr uint32_t kDoubleClickMs = 250;
// The edge band that scrolls the view: this many pixels of an 800 x 600
// client area, scaled with the window, so that buttons near the border lie
// outside it.
constexpr int32_t kEdgeBandAt800x600 = 4;
// Scales a packet's wheel delta dz into notches_, which RunCommands multiplies by kWheelZoomStep
// and the current zoom.
constexpr float kWheelNotch = 0.008333334f;
// The mouse history weights 1, 0.25, 0.0625 and so on sum to about 1.3333, and this factor brings
// a steady delta back to about its own size. A single delta of 2 gives trunc(1.5) = 1, and a delta
// of 1 gives 0.
constexpr float kMouseSmoothing = 0.7500007f;
// The motion history weights 1, 0.75, 0.5625 and so on over ten slots sum to about 3.775; times
// this factor that is about 1.0, so a steady motion settles to its own value once the history
// fills.
constexpr float kMotionSmoothing = 0.2649185f;

// DirectInput scan codes of the camera's own keys and the command each sets.
struct KeyCommand {
  // Compared with the packet's scanCode in OnKey.
  uint8_t scanCode;
  // Index into commands_, one of the Command values 0 to 9.
  int command;
};
// OnKey scans this linearly and the first match sets the command. Both keys of a pair drive the
// same command, so either one held moves the view.
constexpr KeyCommand kKeyCommands[] = {
    {0xC8, 0}, {0x48, 0},  // up, keypad 8
    {0xD0, 1}, {0x50, 1},  // down, keypad 2
    {0xCB, 2}, {0x4B, 2},  // left, keypad 4
    {0xCD, 3}, {0x4D, 3},  // right, keypad 6
    {0xC7, 4}, {0x47, 4},  // home, keypad 7
    {0xCF, 5}, {0x4F, 5},  // end, keypad 1
    {0xC9, 6}, {0x49, 6},  // page up, keypad 9
    {0xD1, 7}, {0x51, 7},  // page down, keypad 3
    {0x4A, 8},             // keypad minus
    {0x4E, 9},             // keypad plus
};
// Escape and Delete release a mouse capture the camera holds and are then declined so that sockets
// behind the camera still receive them.
constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kDelete = 0xD3;

// Gives the cursor mode word for a command index. Indices 13, 14 and 15 (double click, focus,
// edge) give nullptr, so they leave the mode to whichever other triggered command sets it.
const char* ModeOf(int command) {
  switch (command) {
    case 0: case 1: case 2: case 3: case 11: case 20: case 21: case 22: case 23: return "move";
    case 4: case 5: case 10: case 16: case 17: return "rotate";
    case 6: case 7: case 18: case 19: return "pitch";
    case 8: case 9: case 12: return "zoom";
    default: return nullptr;
  }
}

// Puts `value` in front of the history and answers the weighted sum.
float PushHistory(float (&history)[cEntity_GameCamera::kHistory], float value, float ratio) {
  // Copying from the back keeps every slot from being overwritten before it has moved down.
  for (int i = cEntity_GameCamera::kHistory - 1; i > 0; --i) history[i] = history[i - 1];
  history[0] = value;
  float sum = 0.0f;
  float weight = 1.0f;
  for (float h : history) {
    sum += weight * h;
    weight *= ratio;
  }
  return sum;
}

// Horizontal unit direction of v. A vertical or zero vector has no horizontal part and falls back
// to +z.
JVector Flat(const JVector& v) {
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  return length > 0.0f ? JVector(v.x / length, 0.0f, v.z / length) : JVector(0.0f, 0.0f, 1.0f);
}

}  // namespace

// wrapper_ is set only when the manager's global wrapper is a cKV9_GlobalWrapper; otherwise it
// stays null and every wrapper-dependent step in this class is skipped.
cEntity_GameCamera::cEntity_GameCamera(cEntity_Manager* manager)
    : cEntity_BaseCamera(manager), cCore_Base_InputSocket("MainCamera") {
  if (manager) wrapper_ = dynamic_cast<cKV9_GlobalWrapper*>(manager->GetGlobalWrapper());
  if (wrapper_) inner_ = InnerRectFor(wrapper_->clientRect);
  ResetMotion();
}

cEntity_GameCamera::~cEntity_GameCamera() = default;

// Results are relative to the client origin and rounded to the nearest pixel, with at least 1. For
// 800 x 600: bandX = (3200 + 400) / 800 = 4 and bandY = (2400 + 300) / 600 = 4, giving {4, 4, 795,
// 595}. For 1600 x 1200 the result is {8, 8, 1591, 1191}. An inverted rect counts as width 0.
platform::RECT cEntity_GameCamera::InnerRectFor(const platform::RECT& client) {
  const int32_t width = std::max(0, client.right - client.left);
  const int32_t height = std::max(0, client.bottom - client.top);
  const int32_t bandX = std::max(1, (kEdgeBandAt800x600 * width + 400) / 800);
  const int32_t bandY = std::max(1, (kEdgeBandAt800x600 * height + 300) / 600);
  return platform::RECT{bandX, bandY, width - 1 - bandX, height - 1 - bandY};
}

// Zoom, the limits, lift_, the locked and shake state and the home view are all left as they are.
// pitch_ is set first so that SetOrbitAngles clamps it against the current pitch limits.
void cEntity_GameCamera::ResetMotion() {
  position_ = JVector(0.0f, 50.0f, 0.0f);
  target_ = JVector(0.0f, 0.0f, 0.0f);
  height_ = 0.0f;
  heading_ = 0.0f;
  pitch_ = 15.0f;
  SetOrbitAngles(pitch_, heading_);
  moveSpeed_ = 60.0f;
  turnSpeed_ = 30.0f;
  zoomSpeed_ = 30.0f;
  for (int i = 0; i < kHistory; ++i) {
    historyX_[i] = historyY_[i] = historyZ_[i] = 0.0f;
    mouseHistoryX_[i] = mouseHistoryY_[i] = 0.0f;
  }
  // Forward, backward, left and right get priority 1 and the rest get -1. In RunCommands a
  // negative priority runs whenever it is active, and a non-negative one runs only when no active
  // command outranks it.
  for (int i = 0; i < kCommandCount; ++i) commands_[i] = MotionCommand{0, 0, i < 4 ? 1 : -1, 0};
  motion_ = JVector(0.0f, 0.0f, 0.0f);
  moveRate_ = 10.0f;
  moving_ = 0;
  holdTime_ = 0.0f;
  mouseX_ = mouseY_ = 0;
}

// Unlike ResetMotion, this keeps the pose, speeds and priorities. It drops only the held commands,
// the smoothing histories and any animated move, so the next tick carries over no motion.
void cEntity_GameCamera::HoldStill() {
  for (int i = 0; i < kCommandCount; ++i) commands_[i].active = 0;
  for (int i = 0; i < kHistory; ++i) {
    historyX_[i] = historyY_[i] = historyZ_[i] = 0.0f;
    mouseHistoryX_[i] = mouseHistoryY_[i] = 0.0f;
  }
  motion_ = JVector(0.0f, 0.0f, 0.0f);
  moving_ = 0;
  holdTime_ = 0.0f;
}

// Returns Ok even when there is no wrapper or input manager to leave.
CoreStatus cEntity_GameCamera::Exit() {
  if (wrapper_ && wrapper_->inputManager) {
    wrapper_->inputManager->RemoveMouseSocket(this);
    wrapper_->inputManager->RemoveKeySocket(this);
  }
  // Its timeline goes with it: detaching alone would leave the timeline
  // ticking in the service's timer with nobody left to release it.
  LeaveTimeService();
  return status::Ok;
}

// first is read before the base call, so only the first successful attach adds the sockets and the
// timeline. A later re-attach goes through the base alone and does not register the camera twice.
CoreStatus cEntity_GameCamera::AttachView(Core3D* renderer, const platform::RECT* viewport) {
  const bool first = GetView() == nullptr;
  const CoreStatus result = cEntity_BaseCamera::AttachView(renderer, viewport);
  if (status::Failed(result) || !first) return result;
  if (wrapper_ && wrapper_->inputManager) {
    wrapper_->inputManager->AddMouseSocket(this);
    wrapper_->inputManager->AddKeySocket(this);
  }
  cEntity_Manager* entities = GetManager();
  // The time service is found by name. Without it no timeline is made and Tick is never driven by
  // time events.
  if (auto* time = entities ? dynamic_cast<TimeService*>(entities->FindEntity("TimeService")) : nullptr) {
    time->AddItem(this);
    TimeService_AddItemTimeline(this, 1, TimeEvent::kByFrames, 1.0f, FLT_MAX, false);
  }
  return result;
}

// A null object fails without changing the target.
CoreStatus cEntity_GameCamera::SetTargetFromObject(cEntity_Base* object) {
  if (!object) return status::Fail;
  SetTarget(object->GetPosition());
  return status::Ok;
}

// height_ takes the y left after clamping, and it becomes the plane that FlyToPointer and
// StartMoveTo use. Setting moving_ to 0 cancels any fly-to.
void cEntity_GameCamera::SetTarget(JVector target) {
  target_ = target;
  if (limitsOn_) ApplyLimits();
  height_ = target_.y;
  moving_ = 0;
  UpdateView();
}

// Limits and plot notices are skipped while no scenario is loaded.
bool cEntity_GameCamera::ScenarioExists() const { return wrapper_ && wrapper_->scenario; }

// Clamps x and z to a square around the origin with half side 160 times the plot extent; an extent
// of 2 keeps both in [-320, 320]. The y value is not touched.
void cEntity_GameCamera::ApplyLimits() {
  if (!ScenarioExists()) return;
  auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr;
  if (!plot) return;
  const float bound = 160.0f * plot->GetExtent();
  target_.x = std::clamp(target_.x, -bound, bound);
  target_.z = std::clamp(target_.z, -bound, bound);
}

// The position is recomputed even without a view, so the shake and the restores stay current.
// orbit_ points from eye to target: with pitch 30, heading 0 and zoom 20, orbit is (0, -0.5,
// 0.866) and the eye sits at target + (0, 10, -17.3). lift_ is added to both eye and target, so
// the building lift raises the view without tilting it.
void cEntity_GameCamera::UpdateView() {
  if (limitsOn_) ApplyLimits();
  position_ = JVector(target_.x - zoom_ * orbit_.x, target_.y - zoom_ * orbit_.y, target_.z - zoom_ * orbit_.z);
  CameraView* view = GetView();
  if (!view) return;
  const float eye[3] = {position_.x + lift_.x, position_.y + lift_.y, position_.z + lift_.z};
  const float at[3] = {target_.x + lift_.x, target_.y + lift_.y, target_.z + lift_.z};
  const float up[3] = {up_.x, up_.y, up_.z};
  view->LookAt(eye, at, up);
}

// fmod keeps the sign, so a heading of -30 becomes 330; headings end in [0, 360). The pitch clamp
// applies the limits first and then the hard 1 to 89 range, so a pitch limit of 90 acts as 89. The
// resulting orbit_ has unit length.
void cEntity_GameCamera::SetOrbitAngles(float pitch, float heading) {
  heading_ = std::fmod(heading, 360.0f);
  if (heading_ < 0.0f) heading_ += 360.0f;
  pitch_ = std::clamp(std::clamp(pitch, pitchMin_, pitchMax_), 1.0f, 89.0f);
  const float p = pitch_ * kToRadians;
  const float h = heading_ * kToRadians;
  orbit_ = JVector(std::cos(p) * std::sin(h), -std::sin(p), std::cos(p) * std::cos(h));
}

void cEntity_GameCamera::AddPitch(float delta) { SetOrbitAngles(pitch_ + delta, heading_); }

// The floor comes before the limits. With limits on, std::clamp requires that zoomMin_ not be
// above zoomMax_.
void cEntity_GameCamera::SetZoom(float value) {
  zoom_ = std::max(value, kMinZoom);
  if (limitsOn_) zoom_ = std::clamp(zoom_, zoomMin_, zoomMax_);
}

// While locked, the plot's zoom level is not updated. With limits 4 to 70, band = 66 / 12 = 5.5,
// so a zoom up to 9.5 is level 1, up to 4 + 22 = 26 is level 2, and anything above is level 3.
void cEntity_GameCamera::Zoom(float delta) {
  SetZoom(zoom_ + delta);
  if (locked_) return;
  auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr;
  if (!plot) return;
  const float band = (zoomMax_ - zoomMin_) / 12.0f;
  plot->SetZoomLevel(zoom_ <= zoomMin_ + band ? 1 : zoom_ <= zoomMin_ + 4.0f * band ? 2 : 3);
}

// The destination keeps the current height_. The orbit is recorded so that StepMoveTo eases the
// view's direction back toward it while the target travels.
void cEntity_GameCamera::StartMoveTo(const JVector& point) {
  destination_ = JVector(point.x, height_, point.z);
  moveStartOrbit_ = orbit_;
  moving_ = 1;
}

// While locked, the destination is still stored but the focus command is not switched on.
void cEntity_GameCamera::SetFocusXZ(float x, float z) {
  destination_ = JVector(x, height_, z);
  if (!locked_) commands_[kFocus].active = 1;
}

// Out-of-range indices are ignored.
void cEntity_GameCamera::SetCommandActive(int index, bool active) {
  if (index >= 0 && index < kCommandCount) commands_[index].active = active ? 1 : 0;
}

// Captures the current pose and limits but leaves homeStored_ alone; only a restore or a load
// marks the home view as stored.
void cEntity_GameCamera::StoreHomeView() {
  home_ = HomeView{heading_, pitch_, height_, target_.x, target_.z, zoom_, zoomMin_, zoomMax_, pitchMin_, pitchMax_};
}

// The float bits are copied unconverted, and the static_assert ties the ten-word layout to the
// save format. Word 10 holds the stored flag.
void cEntity_GameCamera::GetHomeViewWords(uint32_t words[11]) const {
  static_assert(sizeof(HomeView) == 10 * sizeof(uint32_t), "the home view is ten floats");
  std::memcpy(words, &home_, sizeof(HomeView));
  words[10] = static_cast<uint32_t>(homeStored_);
}

// A nonzero word 10 makes LeaveFixedView return to this view rather than to the default game pose.
void cEntity_GameCamera::SetHomeViewWords(const uint32_t words[11]) {
  // Ten floats, trivially copyable; the member initialisers only set defaults.
  std::memcpy(static_cast<void*>(&home_), words, sizeof(HomeView));
  homeStored_ = static_cast<int32_t>(words[10]);
}

// ResetMotion goes first and clears commands and smoothing. The saved limits are then restored
// before SetOrbitAngles and SetZoom, so those clamps use the saved ranges and not the overview's
// pinned ones.
void cEntity_GameCamera::RestoreHomeView() {
  ResetMotion();
  zoomMin_ = home_.zoomMin;
  zoomMax_ = home_.zoomMax;
  pitchMin_ = home_.pitchMin;
  pitchMax_ = home_.pitchMax;
  SetOrbitAngles(home_.pitch, home_.heading);
  SetZoom(home_.zoom);
  height_ = home_.height;
  target_ = JVector(home_.targetX, home_.height, home_.targetZ);
  homeStored_ = 1;
  UpdateView();
}

// Non-forced calls do nothing while locked. The current view is written over the home view only
// when a home view is already marked stored, so a first entry does not create one.
void cEntity_GameCamera::EnterFixedView(bool force) {
  if (locked_ && !force) return;
  if (homeStored_) StoreHomeView();
  // The lens is set on the camera and on the view, and the projection is rebuilt so that the wider
  // angle takes effect at once.
  SetFieldOfView(1.57f);
  if (CameraView* view = GetView()) {
    view->fieldOfView = 1.57f;
    view->BuildProjection();
  }
  // Pinning each limit to one value makes the SetOrbitAngles and SetZoom calls below land exactly,
  // and with limits on nothing can drift off them later.
  zoomMin_ = zoomMax_ = 200.0f;
  pitchMin_ = pitchMax_ = 66.0f;
  locked_ = 1;
  fixedView = 1;
  followBuildings_ = 0;
  if (auto* weather = wrapper_ ? dynamic_cast<WeatherManagerOps*>(wrapper_->weatherManager) : nullptr)
    weather->ResetLighting();
  if (auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr) plot->SetGameViewActive(false);
  cKV9_GameManager* manager = wrapper_ ? wrapper_->gameManager : nullptr;
  if (manager) {
    if (auto* cursor = dynamic_cast<cEntity_GameCursor*>(manager->GetCursor())) cursor->SelectModel(2);
    manager->HideAmbients();
  }
  // Heading 135 and pitch 66 give an orbit of about (0.288, -0.914, -0.288). At zoom 200 the eye
  // sits about 57.5 back on x and z and 183 above the target, near (-137.5, ground + 235, 137.5).
  SetOrbitAngles(66.0f, 135.0f);
  SetZoom(200.0f);
  const float ground = wrapper_ && wrapper_->gamePlot ? wrapper_->gamePlot->GetGroundHeight() : 0.0f;
  target_ = JVector(-80.0f, ground + 52.0f, 80.0f);
  height_ = target_.y;
  UpdateView();
}

// Non-forced calls do nothing when unlocked. keepQuiet suppresses the help topic, for example when
// a load leaves the overview.
void cEntity_GameCamera::LeaveFixedView(bool force, bool keepQuiet) {
  if (!locked_ && !force) return;
  if (!keepQuiet && wrapper_ && wrapper_->eventManager) wrapper_->eventManager->StartHelpTopic(kFirstHelpTopic);
  locked_ = 0;
  fixedView = 0;
  followBuildings_ = 1;
  auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr;
  if (plot) {
    // The fence and road lead-in meshes are rebuilt before the plot's game view is switched back
    // on.
    plot->BuildFenceMesh();
    plot->BuildRoadLeadInMesh();
    plot->SetGameViewActive(true);
  }
  cKV9_GameManager* manager = wrapper_ ? wrapper_->gameManager : nullptr;
  if (manager) {
    if (auto* cursor = dynamic_cast<cEntity_GameCursor*>(manager->GetCursor())) cursor->SelectModel(0);
    manager->ShowAmbients();
  }
  // The playing view's lens and the weather's light come back whichever view
  // the camera returns to: a kept home view holds neither, and the
  // overview's wide lens made a loaded game look farther out than saved.
  SetFieldOfView(1.047f);
  if (CameraView* view = GetView()) {
    view->fieldOfView = 1.047f;
    view->BuildProjection();
  }
  if (auto* weather = wrapper_ ? dynamic_cast<WeatherManagerOps*>(wrapper_->weatherManager) : nullptr)
    weather->ApplyLighting();
  if (homeStored_) {
    RestoreHomeView();
    return;
  }
  // The default game pose: pitch 20, a heading from the road's edge entry (0 without a road
  // manager), and a target on the ground at the origin. At zoom 20 the eye sits about 6.8 above
  // and 18.8 behind the target.
  zoomMin_ = 4.0f;
  zoomMax_ = 70.0f;
  pitchMin_ = 15.0f;
  pitchMax_ = 90.0f;
  auto* roads = wrapper_ ? dynamic_cast<RoadManagerOps*>(wrapper_->roadManager) : nullptr;
  SetOrbitAngles(20.0f, roads ? roads->GetEdgeEntryHeading() : 0.0f);
  const float ground = wrapper_ && wrapper_->gamePlot ? wrapper_->gamePlot->GetGroundHeight() : 0.0f;
  target_ = JVector(0.0f, ground, 0.0f);
  height_ = ground;
  SetZoom(20.0f);
  UpdateView();
}

// Both calls are non-forced, so each keeps its own locked guard.
void cEntity_GameCamera::ToggleFixedView() {
  if (fixedView) {
    LeaveFixedView(false, false);
  } else {
    EnterFixedView(false);
  }
}

// The pre-shake pose is saved only when no shake is running. A shake restarted mid-shake therefore
// still ends on the original pose, not a jittered one, while the amplitude and remaining time are
// replaced.
void cEntity_GameCamera::StartShake(int32_t amplitude, float duration) {
  if (!shaking_) {
    shakePosition_ = position_;
    shakeTarget_ = target_;
  }
  shaking_ = 1;
  amplitude_ = static_cast<float>(amplitude);
  shakeLeft_ = duration;
}

// Scales movement from 0.2 at the minimum zoom to 1 at the maximum. With limits 4 to 70 and zoom
// 20 it is (16 / 66) * 0.8 + 0.2, about 0.394. A span of zero or less, as in the pinned overview,
// gives 1.
float cEntity_GameCamera::MoveFactor() const {
  const float span = zoomMax_ - zoomMin_;
  if (span <= 0.0f) return 1.0f;
  return ((std::clamp(zoom_, zoomMin_, zoomMax_) - zoomMin_) / span) * 0.8f + 0.2f;
}

// Returning Ok consumes the packet; returning Fail passes it on to the sockets behind the camera.
CoreStatus cEntity_GameCamera::OnMouse(MousePacket* packet) {
  if (!packet) return status::Fail;
  cSkyvane* application = wrapper_ ? wrapper_->application : nullptr;
  // While the splash shows, every packet is declined untouched.
  if (application && application->IsSplashShowing()) return status::Fail;
  cCore_Base_InputMGR* manager = GetMouseManager();
  if (ViewCovered()) {
    // The pointer is the covering screen's: nothing in the hidden world
    // turns, scrolls, opens or is built by it, and no socket behind the
    // camera sees the packet.
    for (int command : {kMouseRotate, kDrag, kWheel, kEdge}) commands_[command].active = 0;
    if (manager && manager->GetCapturedSocket() == this) manager->ReleaseMouse();
    return status::Ok;
  }
  pointerX_ = packet->x;
  pointerY_ = packet->y;
  // The relative deltas pile up until RunCommands consumes them for mouse rotation.
  mouseX_ += packet->dx;
  mouseY_ += packet->dy;
  // Pointer positions are client pixels; the window may have been resized
  // since the last packet.
  if (wrapper_) inner_ = InnerRectFor(wrapper_->clientRect);
  // At 800 x 600 the inner rect is {4, 4, 795, 595}, so x = 2 or x = 796 lies in the edge band.
  const bool outside = packet->x < inner_.left || packet->x > inner_.right || packet->y < inner_.top ||
                       packet->y > inner_.bottom;
  auto* buildings = wrapper_ ? dynamic_cast<BuildingManagerOps*>(wrapper_->buildingManager) : nullptr;
  auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr;
  cCore_Base_InputSocket* plotHand = plot ? plot->GetPlacementHandler() : nullptr;
  // A packet the camera does not act on is declined, so the sockets behind
  // it (the land plot) still see the pointer move and the fixed land view's
  // purchase and sale drags.
  bool used = false;
  // While a building is being placed, the plot's placement handler gets the packet and the camera
  // starts no command of its own. The edge flag below is still updated.
  if (buildings && buildings->IsPlacing()) {
    if (plotHand) plotHand->OnMouse(packet);
    used = true;
  } else if (!locked_) {
    // A quick second press becomes a double click and starts no drag or capture. lastLeftPress_
    // moves on with each press, so a third press within 250 ms of the second is again a double
    // click.
    if (packet->pressed & 0x1) {
      if (hadLeftPress_ && packet->timeStamp - lastLeftPress_ < kDoubleClickMs) {
        commands_[kDoubleClick].active = 1;
      } else {
        // The anchor is not moved while the drag lasts, so in RunCommands the speed grows with the
        // pointer's distance from the press point.
        commands_[kDrag].active = 1;
        anchorX_ = packet->x;
        anchorY_ = packet->y;
        if (manager) manager->CaptureMouse(this);
      }
      hadLeftPress_ = true;
      lastLeftPress_ = packet->timeStamp;
      used = true;
    }
    // The capture is released only if this socket holds it, leaving another socket's capture
    // intact.
    if (packet->released & 0x1) {
      commands_[kDrag].active = 0;
      if (manager && manager->GetCapturedSocket() == this) manager->ReleaseMouse();
      used = true;
    }
    // The press point is kept so that the release can tell a turn from a click.
    if (packet->pressed & 0x2) {
      commands_[kMouseRotate].active = 1;
      rightPressX_ = packet->x;
      rightPressY_ = packet->y;
      if (manager) manager->CaptureMouse(this);
      used = true;
    }
    if (packet->released & 0x2) {
      commands_[kMouseRotate].active = 0;
      if (manager && manager->GetCapturedSocket() == this) manager->ReleaseMouse();
      // A right click that did not turn the view is the plot's: it opens
      // the panel of the building under the pointer.
      const int32_t moved = std::abs(packet->x - rightPressX_) + std::abs(packet->y - rightPressY_);
      if (plotHand && moved <= kClickSlopPixels) plotHand->OnMouse(packet);
      used = true;
    }
    // notches_ is overwritten, not summed, and RunCommands consumes it in a single tick.
    if (packet->dz != 0) {
      commands_[kWheel].active = 1;
      notches_ = static_cast<float>(packet->dz) * kWheelNotch;
      used = true;
    }
  }
  // Set even while locked or placing. RunCommands may clear it again through EdgeScrollHeld.
  commands_[kEdge].active = outside ? 1 : 0;
  // The cursor gets packets this way only while the camera holds the capture.
  if (manager && manager->GetCapturedSocket() == this && wrapper_ && wrapper_->gameManager) {
    // The cursor keeps following the pointer while the camera holds it.
    if (cEntity_BaseCursor* cursor = wrapper_->gameManager->GetCursor()) cursor->OnMouse(packet);
  }
  return used ? status::Ok : status::Fail;
}

// Checked in this order: bound handlers through the base, the release fallback, Escape and Delete,
// then the built-in key table.
CoreStatus cEntity_GameCamera::OnKey(KeyboardPacket* packet) {
  if (!packet) return status::Fail;
  if (status::Succeeded(cCore_Base_InputSocket::OnKey(packet))) return status::Ok;
  // A binding matches the key going down; its key coming up (whatever the
  // modifiers by then) must reach the same handler, or the movement would
  // never stop.
  if (packet->released) {
    for (const KeyBindingRef& ref : GetKeyHandlers()) {
      if (ref.binding && ref.binding->released == 0 && ref.binding->scanCode == packet->scanCode)
        return ref.handler(packet);
    }
  }
  if (packet->scanCode == kEscape || packet->scanCode == kDelete) {
    cCore_Base_InputMGR* manager = GetMouseManager();
    if (manager && manager->GetCapturedSocket() == this) manager->ReleaseMouse();
    return status::Fail;
  }
  // While locked, a key going down is swallowed, but its release still clears the command, so a
  // key held into the overview stops moving the view.
  for (const KeyCommand& key : kKeyCommands) {
    if (key.scanCode != packet->scanCode) continue;
    const bool down = packet->released == 0;
    if (down && locked_) return status::Ok;
    commands_[key.command].active = down ? 1 : 0;
    return status::Ok;
  }
  return status::Fail;
}

// Looks up the eight camera handlers by index. A handler with no binding is skipped, and the call
// still returns Ok.
CoreStatus cEntity_GameCamera::RegisterKeyHandlers(cGM_ConfigManager* bindings) {
  if (!bindings) return status::Fail;
  for (int i = 0; i < 8; ++i) {
    KeyHandler handler = cKV9_ConfigManager::CameraKeyHandler(i);
    if (KeyBinding* binding = bindings->FindBindingByHandler(handler)) AddKeyHandler(binding, handler);
  }
  return status::Ok;
}

// Clearing first keeps a reload from adding duplicate handlers.
CoreStatus cEntity_GameCamera::ReloadKeyHandlers(cGM_ConfigManager* bindings) {
  UnregisterKeyHandlers(bindings);
  return RegisterKeyHandlers(bindings);
}

CoreStatus cEntity_GameCamera::UnregisterKeyHandlers(cGM_ConfigManager*) {
  // The binding records stay the configuration manager's.
  ClearKeyHandlers();
  return status::Ok;
}

// The event's accumulated time is the tick length; a null event gives a zero-length tick.
void cEntity_GameCamera::OnTimeEvent(TimeEvent* event) { Tick(event ? event->accumulated : 0.0f); }

// True only when a KV9 game manager reports the world hidden.
bool cEntity_GameCamera::ViewCovered() const {
  cKV9_GameManager* game = wrapper_ ? wrapper_->gameManager : nullptr;
  return game && game->IsWorldHidden();
}

// The checks go from cheapest reach to widest: a covered view, then a GUI hover entity, then an
// open dialog on the game screens.
bool cEntity_GameCamera::EdgeScrollHeld() const {
  if (ViewCovered()) return true;
  if (wrapper_ && wrapper_->gui && wrapper_->gui->GetHoverEntity()) return true;
  GameScreens* screens = GetGameScreens();
  return screens && screens->DialogOpen();
}

// Only a cEntity_GameCursor receives the mode; other cursor types are left unchanged.
void cEntity_GameCamera::SendModeToCursor(const char* mode) {
  cKV9_GameManager* manager = wrapper_ ? wrapper_->gameManager : nullptr;
  auto* cursor = manager ? dynamic_cast<cEntity_GameCursor*>(manager->GetCursor()) : nullptr;
  if (cursor) cursor->SetCursorState(mode, false);
}

// Example: a ray from (0, 50, 0) through (10, 40, 0) with height_ 0 gives dy = -10 and t = 5, so
// the point is (50, 0, 0). From a target at the origin, atan2(50, 0) turns the heading to 90. The
// turn happens at once, because StartMoveTo records the already-turned orbit as the one to ease
// toward.
void cEntity_GameCamera::FlyToPointer() {
  if (!wrapper_) return;
  const float width = static_cast<float>(wrapper_->clientRect.right - wrapper_->clientRect.left);
  const float height = static_cast<float>(wrapper_->clientRect.bottom - wrapper_->clientRect.top);
  JVector start, second;
  if (status::Failed(ScreenToRay(static_cast<float>(pointerX_), static_cast<float>(pointerY_), width, height, &start,
                                 &second)))
    return;
  const float dy = second.y - start.y;
  // A ray parallel to the height plane never meets it, and t < 0 means the plane lies behind the
  // ray's start.
  if (dy == 0.0f) return;
  const float t = (height_ - start.y) / dy;
  if (t < 0.0f) return;
  const JVector point(start.x + (second.x - start.x) * t, height_, start.z + (second.z - start.z) * t);
  const float dx = point.x - target_.x;
  const float dz = point.z - target_.z;
  if (dx != 0.0f || dz != 0.0f) SetOrbitAngles(pitch_, std::atan2(dx, dz) * kToDegrees);
  StartMoveTo(point);
}

void cEntity_GameCamera::RunCommands(float dt) {
  // Zeroing the accumulators makes each packet delta count in only one tick.
  const float mouseX = std::trunc(kMouseSmoothing * PushHistory(mouseHistoryX_, static_cast<float>(mouseX_), 0.25f));
  const float mouseY = std::trunc(kMouseSmoothing * PushHistory(mouseHistoryY_, static_cast<float>(mouseY_), 0.25f));
  mouseX_ = mouseY_ = 0;
  // The GUI sees every packet first, and one it takes (the pointer on a
  // widget) never reaches the camera: with the pointer on a widget the view
  // does not scroll, whatever the last packet the camera saw. Nor does it
  // scroll under a dialog or a screen the player is answering.
  if (commands_[kEdge].active && EdgeScrollHeld()) commands_[kEdge].active = 0;

  motion_ = JVector(0.0f, 0.0f, 0.0f);
  int32_t highest = INT32_MIN;
  for (const MotionCommand& c : commands_) {
    if (c.active) highest = std::max(highest, c.priority);
  }
  for (MotionCommand& c : commands_) {
    if (c.active && (c.priority >= highest || c.priority < 0)) c.triggered = 1;
  }

  // orbit_ pitch is kept between 1 and 89, so its horizontal part is never zero here.
  const JVector forward = Flat(orbit_);
  // The view's right-hand vector shows on the window's left (the pick ray's
  // window x runs against it), so the window's left is this perpendicular.
  const JVector left(forward.z, 0.0f, -forward.x);
  // Over the first second of a held move the speed ramps from half to full. Example: holdTime 0.5,
  // MoveFactor 0.394 and moveSpeed 60 give 0.75 * 0.394 * 60, about 17.7 units per second before
  // smoothing.
  const float speed = (0.5f + 0.5f * std::min(std::max(holdTime_, 0.0f), 1.0f)) * MoveFactor() * moveSpeed_;
  const char* mode = nullptr;
  bool moved = false;
  // Moves only on x and z; moved feeds holdTime_.
  auto move = [&](const JVector& along, float amount) {
    motion_.x += along.x * amount;
    motion_.z += along.z * amount;
    moved = true;
  };
  for (int i = 0; i < kCommandCount; ++i) {
    MotionCommand& c = commands_[i];
    if (!c.triggered) continue;
    c.triggered = 0;
    // Any triggered command cancels a fly-to. For a double click, FlyToPointer runs after this
    // line, so its move survives unless a command with a higher index triggers later in the same
    // loop.
    moving_ = 0;
    switch (i) {
      case kForward: case kForwardB: move(forward, speed); break;
      case kBackward: case kBackwardB: move(forward, -speed); break;
      case kLeft: case kLeftB: move(left, speed); break;
      case kRight: case kRightB: move(left, -speed); break;
      // Angles change raw here. When not moving, Tick's SetOrbitAngles then wraps the heading and
      // clamps the pitch. Pitch up lowers pitch_, which is the downward angle, so the view
      // flattens.
      case kRotateLeft: case kRotateLeftB: heading_ += dt * turnSpeed_; break;
      case kRotateRight: case kRotateRightB: heading_ -= dt * turnSpeed_; break;
      case kPitchUp: case kPitchUpB: pitch_ -= dt * turnSpeed_; break;
      case kPitchDown: case kPitchDownB: pitch_ += dt * turnSpeed_; break;
      case kZoomOut: Zoom(dt * zoomSpeed_); break;
      case kZoomIn: Zoom(-dt * zoomSpeed_); break;
      case kMouseRotate:
        // Each smoothed pixel turns the view 0.2 degrees.
        pitch_ += (invertMousePitch_ ? -1.0f : 1.0f) * 0.2f * mouseY;
        heading_ -= 0.2f * mouseX;
        break;
      case kDrag: {
        // Example: MoveFactor 0.394 and the pointer 40 pixels right of the anchor give a move of
        // about 3.9 along the window's left. Pointer rows below the anchor move the target back.
        const float f = 0.25f * MoveFactor();
        move(left, f * static_cast<float>(pointerX_ - anchorX_));
        move(forward, -f * static_cast<float>(pointerY_ - anchorY_));
        break;
      }
      // Example: zoom 20 and notches_ 0.5 give Zoom(-20 * 0.1 * 0.5) = Zoom(-1), so the zoom
      // becomes 19. The command turns itself off after one tick.
      case kWheel:
        Zoom(-zoom_ * kWheelZoomStep * notches_);
        c.active = 0;
        break;
      case kDoubleClick:
        c.active = 0;
        break;
      case kEdge: {
        // Each band the pointer rests in moves the view its own way at the
        // keys' speed, however far past the band's inner line the pointer
        // is: a side band sideways, the top band ahead, the bottom band back.
        const float across = pointerX_ > inner_.right ? 1.0f : pointerX_ < inner_.left ? -1.0f : 0.0f;
        const float ahead = pointerY_ < inner_.top ? 1.0f : pointerY_ > inner_.bottom ? -1.0f : 0.0f;
        if (across != 0.0f) move(left, -across * speed);
        if (ahead != 0.0f) move(forward, ahead * speed);
        break;
      }
      default:
        break;
    }
    // Commands run in index order, so the last triggered command with a mode word sets the cursor
    // mode.
    if (const char* word = ModeOf(i)) mode = word;
    if (i == kDoubleClick) FlyToPointer();
  }
  if (mode) SendModeToCursor(mode);
  // lastMode_ is nullptr on any tick with no mode word, and in that case the cursor is not told.
  lastMode_ = mode;
  // The hold ramp restarts as soon as a tick applies no move.
  holdTime_ = moved ? holdTime_ + dt : 0.0f;
}

// Each tick closes moveRate_ * 0.25 * dt of the remaining distance: with rate 10 and dt 0.1 that
// is 25%. There is no end test; moving_ stays set until a triggered command or SetTarget clears
// it.
void cEntity_GameCamera::StepMoveTo(float dt) {
  target_.x += (destination_.x - target_.x) * moveRate_ * dt * 0.25f;
  target_.y += (destination_.y - target_.y) * moveRate_ * dt * 0.25f;
  target_.z += (destination_.z - target_.z) * moveRate_ * dt * 0.25f;
  // k is capped at 1 so that a long frame lands on the recorded orbit without passing it.
  const float k = std::min(2.0f * dt, 1.0f);
  JVector o(orbit_.x + (moveStartOrbit_.x - orbit_.x) * k, orbit_.y + (moveStartOrbit_.y - orbit_.y) * k,
            orbit_.z + (moveStartOrbit_.z - orbit_.z) * k);
  const float length = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
  if (length > 0.0f) orbit_ = JVector(o.x / length, o.y / length, o.z / length);
  // The heading here lies in (-180, 180], and neither angle is clamped, because SetOrbitAngles is
  // not called while moving.
  heading_ = std::atan2(orbit_.x, orbit_.z) * kToDegrees;
  pitch_ = -std::atan2(orbit_.y, std::sqrt(orbit_.x * orbit_.x + orbit_.z * orbit_.z)) * kToDegrees;
}

void cEntity_GameCamera::Shake(float dt) {
  if (!shaking_) return;
  // The shake only counts down while the simulation clock runs, so a paused game holds it in
  // place.
  const bool running = wrapper_ && wrapper_->simulation && wrapper_->simulation->clock.GetSpeed() > 0.0f;
  if (!running) return;
  shakeLeft_ -= dt;
  if (shakeLeft_ <= 0.0f) {
    shaking_ = 0;
    position_ = shakePosition_;
    target_ = shakeTarget_;
    return;
  }
  // Each tick's offset is drawn fresh around the saved target. Input motion on x and z does not
  // reach the target while shaking, because only shakeTarget_ plus the offset is written.
  auto offset = [this]() { return (static_cast<float>(platform::Rand()) / 32767.0f * 2.0f - 1.0f) * amplitude_; };
  target_.x = shakeTarget_.x + offset();
  target_.z = shakeTarget_.z + offset();
}

void cEntity_GameCamera::FollowBuildings(float dt) {
  // dt is capped at 1 so that one long frame cannot take the rise or decay step past its end.
  dt = std::min(dt, 1.0f);
  auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr;
  auto* buildings = wrapper_ ? dynamic_cast<BuildingManagerOps*>(wrapper_->buildingManager) : nullptr;
  const JVector point(position_.x + lift_.x, position_.y + lift_.y, position_.z + lift_.z);
  int32_t cellX = 0, cellY = 0;
  // Scans the 7 x 7 cells around the cell under the lifted eye. An eye off the plot, a missing
  // plot or manager, or following turned off all lead to the decay below.
  if (followBuildings_ && plot && buildings && plot->WorldToCell(point.x, point.z, &cellX, &cellY)) {
    bool found = false;
    float highest = 0.0f;
    for (int32_t y = cellY - 3; y <= cellY + 3; ++y) {
      for (int32_t x = cellX - 3; x <= cellX + 3; ++x) {
        float top = 0.0f;
        // Cells with negative coordinates are skipped, as are tops below the lifted eye, so only
        // buildings reaching the eye count.
        if (x < 0 || y < 0 || !buildings->GetBuildingTop(x, y, &top) || top < point.y) continue;
        if (!found || top > highest) highest = top;
        found = true;
      }
    }
    if (found) {
      const float rise = highest - point.y;
      // Example: rise 10 and dt 0.05 lift the eye by 2 this tick; the min keeps it from passing
      // the top.
      lift_.y += std::min(4.0f * dt * rise, rise);
      return;
    }
  }
  // With no building near, the lift decays toward zero: a y lift of 10 at dt 0.05 drops by 1 to 9.
  lift_.x -= std::min(2.0f * dt * lift_.x, lift_.x);
  lift_.y -= std::min(2.0f * dt * lift_.y, lift_.y);
  lift_.z -= std::min(2.0f * dt * lift_.z, lift_.z);
}

// The order matters: commands set motion_ and the angles before they are applied, the shake
// overrides the moved target, the lift reads the moved eye, and the plot is told only after
// UpdateView.
void cEntity_GameCamera::Tick(float dt) {
  RunCommands(dt);
  if (moving_) {
    StepMoveTo(dt);
  } else {
    // Example: a steady 17.7 gives trunc(0.2649 * 17.7) = 4 on the first tick, rising toward 17 as
    // the history fills. The truncation drops any motion under 1 unit per second.
    const float sx = std::trunc(kMotionSmoothing * PushHistory(historyX_, motion_.x, 0.75f));
    const float sy = std::trunc(kMotionSmoothing * PushHistory(historyY_, motion_.y, 0.75f));
    const float sz = std::trunc(kMotionSmoothing * PushHistory(historyZ_, motion_.z, 0.75f));
    target_.x += sx * dt;
    target_.y += sy * dt;
    target_.z += sz * dt;
    // Wraps the heading and clamps the pitch that RunCommands changed, and rebuilds orbit_.
    SetOrbitAngles(pitch_, heading_);
  }
  Shake(dt);
  FollowBuildings(dt);
  UpdateView();
  TellPlotIfViewMoved();
}

void cEntity_GameCamera::TellPlotIfViewMoved() {
  // Keys, the edge band, a fly-to, the building following: whatever moved
  // the view, the ground under a still pointer changed. While a screen
  // covers the world the pointer is the screen's; the plot hears of the
  // move once the world shows again.
  const CameraView* view = GetView();
  if (!view || !ScenarioExists() || ViewCovered()) return;
  // The comparison is exact. The told values change only when the plot is told, so a change made
  // while the view is covered is reported once it shows again. The initial zero matrix makes the
  // first visible tick report.
  bool same = view->fieldOfView == toldFieldOfView_ && view->zoom == toldZoom_;
  for (int r = 0; r < 4 && same; ++r)
    for (int c = 0; c < 4 && same; ++c) same = view->view.m[r][c] == toldView_.m[r][c];
  if (same) return;
  toldView_ = view->view;
  toldFieldOfView_ = view->fieldOfView;
  toldZoom_ = view->zoom;
  if (auto* plot = wrapper_ ? dynamic_cast<GamePlotOps*>(wrapper_->gamePlot) : nullptr) plot->OnViewMoved();
}

// The two ids and the name are unused. nothrow new returns nullptr if allocation fails.
cEntity_Base* SpawnGameCamera::Create(uint32_t, uint32_t, cEntity_Manager* creator, const std::string&) {
  return new (std::nothrow) cEntity_GameCamera(creator);
}
