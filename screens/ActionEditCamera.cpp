#include "screens/ActionEditCamera.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "construction/BuildPlacement.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/entity/EntityManager.h"
#include "engine/entity/HandleArray.h"
#include "engine/math/CameraView.h"
#include "engine/math/JVector.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/KV9GamePlot.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "simulation/EventManager.h"

namespace {

using Camera = cEntity_GameCamera;

// A motion word: its channel, the sign it gives the speed, and the camera
// command each sign of speed drives (none for zoom).
struct Motion {
  const char* word;
  ActionEditCamera::Channel channel;
  float sign;  // 0: the channel's stop word
};
constexpr Motion kMotions[] = {
    {"rotateright", ActionEditCamera::kTurn, -1.0f},    {"rotateleft", ActionEditCamera::kTurn, 1.0f},
    {"rotatelrstop", ActionEditCamera::kTurn, 0.0f},    {"rotateup", ActionEditCamera::kTilt, 1.0f},
    {"rotatedown", ActionEditCamera::kTilt, -1.0f},     {"rotateudstop", ActionEditCamera::kTilt, 0.0f},
    {"panright", ActionEditCamera::kPanSideways, 1.0f}, {"panleft", ActionEditCamera::kPanSideways, -1.0f},
    {"panlrstop", ActionEditCamera::kPanSideways, 0.0f}, {"panup", ActionEditCamera::kPanForward, 1.0f},
    {"pandown", ActionEditCamera::kPanForward, -1.0f},  {"panudstop", ActionEditCamera::kPanForward, 0.0f},
    {"zoomout", ActionEditCamera::kZoom, 1.0f},         {"zoomin", ActionEditCamera::kZoom, -1.0f},
    {"zoomstop", ActionEditCamera::kZoom, 0.0f},
};

// The camera command of a flag channel for a speed of that sign.
int FlagOf(ActionEditCamera::Channel channel, float speed) {
  const bool negative = speed < 0.0f;
  switch (channel) {
    case ActionEditCamera::kTurn: return negative ? Camera::kRotateRightB : Camera::kRotateLeftB;
    case ActionEditCamera::kTilt: return negative ? Camera::kPitchDownB : Camera::kPitchUpB;
    case ActionEditCamera::kPanSideways: return negative ? Camera::kLeftB : Camera::kRightB;
    case ActionEditCamera::kPanForward: return negative ? Camera::kBackwardB : Camera::kForwardB;
    default: return -1;
  }
}

void SetFieldOfView(Camera* camera, float radians) {
  camera->SetFieldOfView(radians);
  if (CameraView* view = camera->GetView()) {
    view->fieldOfView = radians;
    view->BuildProjection();
  }
}

}  // namespace

ActionEditCamera::ActionEditCamera(cCore_GlobalWrapper* table)
    : cAction_Base("EditCamera"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  updated = 1;
  Reset();
}

void ActionEditCamera::Reset() {
  for (std::vector<Entry>& channel : channels_) std::vector<Entry>().swap(channel);
}

Camera* ActionEditCamera::MainCamera() const {
  cKV9_GameManager* manager = table_ ? table_->gameManager : nullptr;
  return manager ? dynamic_cast<Camera*>(manager->GetCamera()) : nullptr;
}

Camera* ActionEditCamera::Live(const Entry& entry) const {
  cEntity_Manager* entities = table_ ? table_->entityManager : nullptr;
  if (!entities || !entry.item) return nullptr;
  HandleBase* held = entities->GetEntities().ItemAt(entry.handle);
  return held == entry.item ? dynamic_cast<Camera*>(held) : nullptr;
}

void ActionEditCamera::DropGone() {
  for (std::vector<Entry>& channel : channels_) {
    std::erase_if(channel, [this](const Entry& entry) { return Live(entry) == nullptr; });
  }
}

CoreStatus ActionEditCamera::Execute(cEntity_Base*, uintptr_t source, const std::string& params) {
  if (!table_ || source == 0) return screens::kNotHandled;
  if (!MainCamera()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank), nullptr, source});
}

template <int Index>
CoreStatus ActionEditCamera::MotionWord(ActionEditCamera& editor, const screens::ScreenEvent& event) {
  return editor.RunMotion(Index, event.command.rest);
}

std::span<const ActionEditCamera::EventRow> ActionEditCamera::Events() {
  using Editor = ActionEditCamera;
  using Event = screens::ScreenEvent;
  // One row per motion below.
  static_assert(std::size(kMotions) == 15);
  static constexpr EventRow kRows[] = {
      {"toggleview",
       [](Editor& s, const Event& e) {
         if (e.command.rest.empty()) return screens::kNotHandled;
         s.MainCamera()->ToggleFixedView();
         return CoreStatus{0};
       }},
      {kMotions[0].word, &MotionWord<0>},
      {kMotions[1].word, &MotionWord<1>},
      {kMotions[2].word, &MotionWord<2>},
      {kMotions[3].word, &MotionWord<3>},
      {kMotions[4].word, &MotionWord<4>},
      {kMotions[5].word, &MotionWord<5>},
      {kMotions[6].word, &MotionWord<6>},
      {kMotions[7].word, &MotionWord<7>},
      {kMotions[8].word, &MotionWord<8>},
      {kMotions[9].word, &MotionWord<9>},
      {kMotions[10].word, &MotionWord<10>},
      {kMotions[11].word, &MotionWord<11>},
      {kMotions[12].word, &MotionWord<12>},
      {kMotions[13].word, &MotionWord<13>},
      {kMotions[14].word, &MotionWord<14>},
      {"playview", [](Editor& s, const Event&) { return s.PlayView(s.MainCamera()); }},
      {"purchaseview", [](Editor& s, const Event&) { return s.PurchaseView(s.MainCamera()); }},
  };
  return kRows;
}

// A motion with a sign starts at the given speed; a stop ends the camera's
// motion on that channel.
CoreStatus ActionEditCamera::RunMotion(int index, std::string_view rest) {
  const Motion& motion = kMotions[index];
  Camera* camera = MainCamera();
  std::vector<Entry>& channel = channels_[motion.channel];
  if (motion.sign != 0.0f) {
    if (rest.empty()) return screens::kNotHandled;
    const std::string number(rest);
    const float speed = std::strtof(number.c_str(), nullptr) * motion.sign;
    float wait = 0.0f;
    if (motion.channel == kZoom) {
      // One notch of the wheel at once, in the button's direction; a press
      // and its release within one frame still zoom.
      const float notch = camera->GetZoom() * Camera::kWheelZoomStep;
      ZoomTo(camera, camera, camera->GetZoom() + (speed < 0.0f ? -notch : notch));
      wait = kZoomHoldDelay;
    }
    const float start = motion.channel == kTurn ? camera->GetHeading() : camera->GetPitch();
    channel.push_back(Entry{camera, camera->GetHandle(), speed, wait, start});
    return 0;
  }
  for (auto it = channel.begin(); it != channel.end(); ++it) {
    if (it->item != static_cast<const HandleBase*>(camera) || it->handle != camera->GetHandle()) continue;
    const int flag = FlagOf(motion.channel, it->speed);
    if (flag >= 0) camera->SetCommandActive(flag, false);
    if (!camera->fixedView) FinishClickTurn(camera, motion.channel, *it);
    channel.erase(it);
    break;
  }
  return 0;
}

void ActionEditCamera::Update(float seconds) {
  Camera* main = MainCamera();
  if (!main) return;
  DropGone();
  for (Entry& entry : channels_[kZoom]) {
    Camera* camera = Live(entry);
    if (!camera) continue;
    // The part of this frame after the button's wait.
    float moving = seconds;
    if (entry.wait > 0.0f) {
      entry.wait -= seconds;
      if (entry.wait > 0.0f) continue;
      moving = -entry.wait;
      entry.wait = 0.0f;
    }
    ZoomTo(camera, main, camera->GetZoom() + entry.speed * moving);
  }
  for (int channel = kTurn; channel < kChannelCount; ++channel) {
    for (const Entry& entry : channels_[channel]) {
      Camera* camera = Live(entry);
      if (!camera || camera->fixedView) continue;
      camera->SetCommandActive(FlagOf(static_cast<Channel>(channel), entry.speed), true);
    }
  }
}

void ActionEditCamera::FinishClickTurn(Camera* camera, Channel channel, const Entry& entry) {
  if (channel != kTurn && channel != kTilt) return;
  // Degrees moved since the press, in the button's direction (a left turn
  // raises the heading, a tilt up lowers the pitch).
  const float direction = entry.speed < 0.0f ? -1.0f : 1.0f;
  if (channel == kTurn) {
    const float moved = std::remainder(camera->GetHeading() - entry.startAngle, 360.0f) * direction;
    if (moved < kClickTurn) camera->SetOrbitAngles(camera->GetPitch(), camera->GetHeading() + (kClickTurn - moved) * direction);
  } else {
    const float moved = (entry.startAngle - camera->GetPitch()) * direction;
    if (moved < kClickTurn) camera->AddPitch(-(kClickTurn - moved) * direction);
  }
}

void ActionEditCamera::ZoomTo(Camera* camera, Camera* main, float zoom) {
  camera->SetZoom(zoom);
  // The plot draws its grid by how near the camera is: three bands over the
  // lowest three tenths of the main camera's zoom range and beyond.
  auto* plot = table_ ? dynamic_cast<cKV9_GamePlot*>(table_->gamePlot) : nullptr;
  if (!plot || !main) return;
  const float minimum = main->GetZoomMin();
  const float band = (main->GetZoomMax() - minimum) / 10.0f;
  plot->SetZoomLevel(zoom <= minimum + band ? 1 : zoom <= minimum + 2.0f * band ? 2 : 3);
}

CoreStatus ActionEditCamera::PurchaseView(Camera* camera) {
  if (camera->fixedView) return 0;
  // Demolish mode is left first: leaving it puts the camera back out of
  // the fixed view.
  if (cEntity_GamePlot* plot = table_->gamePlot) {
    plot->Placement().LeaveDemolishMode();
    plot->SetFineGrid(false);
  }
  // The camera keeps the overview's settings itself: home view, field of
  // view, limits, angles, target, cursor, ambients, lighting, and the plot's
  // overview with the clock paused.
  camera->EnterFixedView(true);
  return 0;
}

CoreStatus ActionEditCamera::PlayView(Camera* camera) {
  if (!camera->fixedView) return 0;
  if (table_->eventManager) table_->eventManager->StartHelpTopic(0);
  uint32_t home[11] = {};
  camera->GetHomeViewWords(home);
  const bool homeStored = home[10] != 0;
  cEntity_GamePlot* plot = table_->gamePlot;

  // Over the road entrance's block (read while the plot still picks
  // blocks), facing in from the edge it enters by (the entrance is a cell:
  // the last column is the cell grid's); without an entrance, over the
  // plot's centre.
  float heading = kNoEntranceHeading;
  JVector target(0.0f, plot ? plot->GetGroundHeight() : 0.0f, 0.0f);
  if (plot && plot->HasEntrance()) {
    const uint16_t x = plot->GetEntranceX();
    const uint16_t y = plot->GetEntranceY();
    if (x == 0) {
      heading = -270.0f;
    } else if (y == 0) {
      heading = 0.0f;
    } else if (x >= plot->GetWidth() - 1) {
      heading = -90.0f;
    }
    const uint16_t perBlock = plot->GetCellsPerBlock() ? plot->GetCellsPerBlock() : 1;
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (plot->GetCellWorldRect(static_cast<uint16_t>(x / perBlock), static_cast<uint16_t>(y / perBlock), &x0, &z0,
                               &x1, &z1, true)) {
      target = JVector(x0, plot->GetGroundHeight(), z0);
    }
  }
  // Quietly: this view change starts its own help topic.
  camera->LeaveFixedView(true, true);
  if (plot) plot->SetFineGrid(true);
  if (homeStored) return 0;
  camera->SetZoomLimits(4.0f, 70.0f);
  camera->SetPitchLimits(15.0f, 90.0f);
  camera->SetOrbitAngles(20.0f, heading);
  camera->SetZoom(20.0f);
  camera->SetTarget(target);
  SetFieldOfView(camera, 1.047f);
  camera->UpdateView();
  return 0;
}
