/*
 * Implements the shared base of the moving models and its plot-grid helpers. The constructor reads
 * the detail speed limit from the configuration, and Render copies the world matrix into a
 * one-node model lifted onto the pavement. The tick first runs down any wait timer, then moves the
 * model by speed times time. After each step it tests the front target, backs out the overshoot
 * and spends the leftover time on the next target. Finish leaves the clock and destroys the entity
 * once. The free helpers convert between world points and plot cells, turn grid directions and
 * offsets, and ask the event manager's auto-slow switches.
 */
#include "simulation/Ambient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/config/ConfigManager.h"
#include "engine/frame/GameManager.h"
#include "engine/services/GlobalWrapper.h"
#include "scene/AudioManager.h"
#include "simulation/EventManager.h"
#include "simulation/LandPlot.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

cEntity_Ambient::cEntity_Ambient(cEntity_Manager* manager)
    : cEntity_BaseModel(manager), cSimulation_TimeObject(kTimeEvent_Tick) {
  cRenderServiceItem::SetModel(&node_);
  services_ = GameTableOf(this);
  if (services_ && services_->configManager) {
    float limit = kDefaultDetailSpeedLimit;
    // The member changes only when the configuration call reports success; otherwise the default
    // limit of 5 stays.
    if (services_->configManager->GetFloat("App", "ambient_hdrlimit", limit)) detailSpeedLimit = limit;
  }
}

cEntity_Ambient::cEntity_Ambient(cEntity_Manager* manager, float fixedDetailSpeedLimit)
    : cEntity_BaseModel(manager), cSimulation_TimeObject(kTimeEvent_Tick), detailSpeedLimit(fixedDetailSpeedLimit) {
  cRenderServiceItem::SetModel(&node_);
  services_ = GameTableOf(this);
}

cEntity_Ambient::~cEntity_Ambient() = default;

CoreStatus cEntity_Ambient::Exit() {
  if (services_ && services_->audioManager) services_->audioManager->RemoveObjectSounds(this);
  return cEntity_BaseModel::Exit();
}

CoreStatus cEntity_Ambient::Render(C3DPass* pass, Core3D* renderer) {
  node_.mesh = GetCurrentModel();
  float world[16];
  GetWorldMatrix(world);
  std::memcpy(node_.local.m, world, sizeof world);
  // Standing on the pavement, which lies that much above the plot's height
  // the simulation moves the model at.
  node_.local.m[3][1] += kPavementLift;
  return cRenderServiceItem::Render(pass, renderer);
}

float cEntity_Ambient::GameSpeed() const {
  cSimulation_Clock* clock = GameClockOf(services_);
  return clock ? clock->GetSpeed() : 0.0f;
}

void cEntity_Ambient::TurnHeading(float distance) {
  if (headingRate[0] == 0.0f && headingRate[1] == 0.0f && headingRate[2] == 0.0f) return;
  heading.x += headingRate[0] * distance;
  heading.y += headingRate[1] * distance;
  heading.z += headingRate[2] * distance;
}

void cEntity_Ambient::RotateByAngularVelocity(float distance) {
  if (rotationRate[0] == 0.0f && rotationRate[1] == 0.0f && rotationRate[2] == 0.0f) return;
  AddRotation(rotationRate[0] * distance, rotationRate[1] * distance, rotationRate[2] * distance);
}

// An empty list finishes the model here, so a model that runs out of targets destroys itself on
// its next tick.
bool cEntity_Ambient::CheckTargetReached(float* overshoot) {
  if (targets.empty()) {
    Finish();
    return false;
  }
  const AmbientTarget& t = targets.front();
  const float position[3] = {GetPositionX(), GetPositionY(), GetPositionZ()};
  const float goal[3] = {t.x, t.y, t.z};
  const uint8_t modes[3] = {t.modeX, t.modeY, t.modeZ};
  // Each constrained axis must already be passed, or the call returns false. The overshoot is the
  // smallest distance past the goal. Example: x is at or above 10 with x at 10.3 (0.3), and z is
  // at or below 5 with z at 4.9 (0.1), so the overshoot is 0.1.
  float best = std::numeric_limits<float>::max();
  bool constrained = false;
  for (int axis = 0; axis < 3; ++axis) {
    float d = 0.0f;
    if (modes[axis] == kAxis_AtOrAbove) {
      if (position[axis] < goal[axis]) return false;
      d = position[axis] - goal[axis];
    } else if (modes[axis] == kAxis_AtOrBelow) {
      if (position[axis] > goal[axis]) return false;
      d = goal[axis] - position[axis];
    } else {
      continue;
    }
    constrained = true;
    best = std::min(best, d);
  }
  // A target that constrains no axis is reached where the model stands;
  // the largest float would send it back across the world.
  *overshoot = constrained ? best : 0.0f;
  return true;
}

int32_t cEntity_Ambient::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float gameDelta) {
  // Only tick events move the model; a zero, negative or NaN delta fails the test and is ignored.
  if (eventFlag != kTimeEvent_Tick || !(gameDelta > 0.0f) || finished) return 0;
  float t = gameDelta;
  // When a wait ends, the pending event fires and the rest of the delta is dropped rather than
  // spent on motion.
  if (waitTimer > 0.0f) {
    waitTimer -= t;
    if (waitTimer > 0.0f) return 0;
    const uint32_t event = pendingEvent;
    pendingEvent = kTargetEvent_None;
    OnTargetEvent(event);
    return 0;
  }
  while (t > 0.0f && !finished) {
    if (speed == 0.0f) return 0;
    // Speed is in cells per second, so the step is in world units: speed 2 for 0.5 s gives 0.4,
    // which is one cell.
    const float d = kPlotCellLength * speed * t;
    TurnHeading(d);
    RotateByAngularVelocity(d);
    Translate(heading.x * d, heading.y * d, heading.z * d);
    uint16_t x = 0, y = 0;
    // Off the plot the last known cell is kept.
    if (WorldToPlotCell(GetPositionX(), GetPositionZ(), &x, &y)) {
      cellX = x;
      cellY = y;
    }
    float overshoot = 0.0f;
    if (!CheckTargetReached(&overshoot)) return 0;
    // The overshoot is turned back into time for the next leg: 0.2 past the goal at speed 2 leaves
    // 0.2 / 0.8 = 0.25 s.
    t = overshoot / (kPlotCellLength * speed);
    Translate(-heading.x * overshoot, -heading.y * overshoot, -heading.z * overshoot);
    // Turn and rotation rates are cleared so the next leg starts straight unless the handler sets
    // new ones.
    std::fill(std::begin(headingRate), std::end(headingRate), 0.0f);
    std::fill(std::begin(rotationRate), std::end(rotationRate), 0.0f);
    const uint32_t event = targets.front().event;
    // The target is erased before its handler runs, so a handler that appends targets sees the
    // list already advanced.
    targets.erase(targets.begin());
    OnTargetEvent(event);
    // A handler that starts a wait spends the rest of the tick waiting.
    if (waitTimer > 0.0f) return 0;
  }
  return 0;
}

void cEntity_Ambient::OnTargetEvent(uint32_t code) {
  if (code == kTargetEvent_Finish || code == kTargetEvent_FinishToo) Finish();
}

void cEntity_Ambient::Finish() {
  // The flag makes repeated calls, such as those from an empty target list, do nothing.
  if (finished) return;
  finished = true;
  if (cSimulation_Clock* clock = GameClockOf(services_)) clock->UnregisterTimeObject(this);
  if (cGameManager* game = GameManagerOf(services_)) game->DestroyEntity(this);
}

bool WorldToPlotCell(float x, float z, uint16_t* cellX, uint16_t* cellY) {
  // Example: x = 0 gives (0 + 128) / 0.4 = 320. x = 128 gives 640, which is off the plot.
  const float cx = std::floor((x - kPlotOrigin) / kPlotCellLength);
  const float cy = std::floor((z - kPlotOrigin) / kPlotCellLength);
  // The negated test also rejects NaN coordinates.
  if (!(cx >= 0.0f && cy >= 0.0f && cx < kPlotCells && cy < kPlotCells)) return false;
  *cellX = static_cast<uint16_t>(cx);
  *cellY = static_cast<uint16_t>(cy);
  return true;
}

void PlotCellCentre(uint16_t cellX, uint16_t cellY, float* x, float* z) {
  *x = kPlotOrigin + (static_cast<float>(cellX) + 0.5f) * kPlotCellLength;
  *z = kPlotOrigin + (static_cast<float>(cellY) + 0.5f) * kPlotCellLength;
}

void GridStep(uint8_t direction, float* dx, float* dz) {
  static constexpr float kX[4] = {0.0f, 1.0f, 0.0f, -1.0f};
  static constexpr float kZ[4] = {-1.0f, 0.0f, 1.0f, 0.0f};
  *dx = kX[direction & 3];
  *dz = kZ[direction & 3];
}

// Rotation 1 maps (x, y) to (y, -x): for example (2, 1) becomes (1, -2), and rotation 2 negates
// both.
int16_t RotateGridOffsetX(uint8_t rotation, int16_t x, int16_t y) {
  switch (rotation) {
    case 1: return y;
    case 2: return static_cast<int16_t>(-x);
    case 3: return static_cast<int16_t>(-y);
    default: return x;
  }
}

int16_t RotateGridOffsetY(uint8_t rotation, int16_t x, int16_t y) {
  switch (rotation) {
    case 1: return static_cast<int16_t>(-x);
    case 2: return static_cast<int16_t>(-y);
    case 3: return x;
    default: return y;
  }
}

void CopyRoute(std::vector<cPathNode*>& destination, const std::vector<cPathNode*>& source) {
  destination.assign(source.begin(), source.end());
}

bool ShouldSlowOnPlaneTakeoff(cEntity_EventManager* events) {
  return events && events->autoslow.ShouldSlow(Happening::PlaneTakeoff);
}

bool ShouldSlowOnVehicleArrive(cEntity_EventManager* events) {
  return events && events->autoslow.ShouldSlow(Happening::VehicleArrive);
}

bool ShouldSlowOnFlightCancel(cEntity_EventManager* events) {
  return events && events->autoslow.ShouldSlow(Happening::FlightCancel);
}
