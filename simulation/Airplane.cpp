/*
 * An airplane entity carries one flight through its phases. Appear puts it on the approach in
 * Holding; each tick, OnTime runs ServicesStep and then PhaseStep, which moves through Landing,
 * TaxiIn, AtGate, TaxiOut and TakeOff until Finish. The runway's landing lock byte and the gate's
 * lock are shared with other airplanes; holdsRunwayLock and holdsGateLock record which of them
 * this airplane set, so only those are freed. Above the detail speed limit, Shortcut replaces the
 * motion and jumps the airplane to its gate or its end. Arrival and departure fees go to the stat
 * manager once each, through ArrivalStep and DepartureStep.
 */
#include "simulation/Airplane.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/entity/EntityManager.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "scene/AudioManager.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportSite.h"
#include "simulation/AmbientManager.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/FlightContract.h"
#include "simulation/LandPlot.h"
#include "simulation/PathFinder.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/SlowDown.h"
#include "simulation/StatManager.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
// At 0.4 radians per game second, a quarter turn takes about 3.9 game seconds.
constexpr float kTurnRate = 0.4f;  // radians per game second

// Maps any angle into [0, 2π); for example, -π/2 becomes 3π/2.
float WrapYaw(float yaw) {
  yaw = std::fmod(yaw, kTwoPi);
  return yaw < 0.0f ? yaw + kTwoPi : yaw;
}

}  // namespace

// Indexed by service; WaitRule takes the name for the cancellation notice from here.
const char* const cEntity_Airplane::kServiceNames[kServiceCount] = {"Baggage Handlers", "Maintanance",
                                                                    "Cargo Handlers", "Maintanance", "Catering"};

// Only the rotation's two low bits count. For example, rotation 0 gives direction 2, and rotation
// 5 gives direction 1.
uint8_t RunwayLandingDirection(uint8_t rotation) {
  static constexpr uint8_t kDirection[4] = {2, 1, 0, 3};
  return kDirection[rotation & 3];
}

// An airplane's detail speed limit is the default whatever the settings
// say, so the settings are not looked up for every airplane.
cEntity_Airplane::cEntity_Airplane(cEntity_Manager* manager) : cEntity_Ambient(manager, kDefaultDetailSpeedLimit) {
  // Random limits used until SetFlight replaces them from the airplane model.
  verticalLimit = Noise_RandomFloatInRange(4.0f, 6.0f);
  verticalAccel = Noise_RandomFloatInRange(0.7f, 0.9f);
  horizontalLimit = horizontalSpeed = Noise_RandomFloatInRange(32.0f, 36.0f);
  horizontalAccel = Noise_RandomFloatInRange(8.0f, 10.0f);
  taxiSpeed = Noise_RandomFloatInRange(7.0f, 9.0f);
  if (cSimulation_Clock* clock = GameClockOf(services_)) landingTime = clock->totalSeconds;
}

// Each limit is the model's value times its own random factor between 0.95 and 1.05. A null flight
// or model keeps the constructor's values, but the vertical speed and roll are reset in either
// case.
void cEntity_Airplane::SetFlight(cFlightContract* f) {
  flight = f;
  verticalSpeed = 0.0f;
  roll = 0.0f;
  const AirplaneData* model = f ? f->airplane : nullptr;
  if (!model) return;
  auto factor = [] { return Noise_RandomFloatInRange(0.95f, 1.05f); };
  verticalLimit = model->vertDropMaxVel * factor();
  verticalAccel = model->vertDropAccel * factor();
  horizontalLimit = horizontalSpeed = model->horizMaxVel * factor();
  horizontalAccel = model->horizAccel * factor();
  taxiSpeed = model->taxiVel * factor();
}

cAirlineContract* cEntity_Airplane::Airline() const { return flight ? flight->airline : nullptr; }

std::string cEntity_Airplane::AirlineName() const {
  const cAirlineContract* airline = Airline();
  return airline && airline->data ? airline->data->name : std::string();
}

// Capped at 3, so fees[s] stays within 0–3 and fees[5 + SizeClass()] within 5–8.
uint8_t cEntity_Airplane::SizeClass() const {
  return flight && flight->airplane ? std::min<uint8_t>(flight->airplane->sizeClass, 3) : 0;
}

// The airport is open when there is no closure (or no airport manager) and a contract manager
// exists and is running. A missing contract manager counts as closed.
bool cEntity_Airplane::AirportOpen() const {
  const cEntity_AirportManager* airport = services_ ? services_->airportManager : nullptr;
  const cEntity_ContractManager* contracts = services_ ? services_->contractManager : nullptr;
  return (!airport || airport->closure == 0) && contracts && contracts->running;
}

// Null without a site or runway; callers treat null as an unavailable runway.
uint8_t* cEntity_Airplane::RunwayLock() const {
  AirportSite* site = Site();
  return site && runway ? site->RunwayLandingLock(runway) : nullptr;
}

bool cEntity_Airplane::RunwayEnabled() const {
  AirportSite* site = Site();
  return site && runway && site->RunwayEnabled(runway);
}

float cEntity_Airplane::Ground() const {
  return services_ && services_->landPlot ? services_->landPlot->GetGroundHeight() : 0.0f;
}

// Skipped above the sound speed limit. The path is the resource path, then "Home\\", then the
// file.
void cEntity_Airplane::PlayOnce(const std::string& file) {
  if (GameSpeed() > kSoundSpeedLimit || !services_ || !services_->audioManager) return;
  cEntity_Manager* manager = GetManager();
  const std::string base = manager ? manager->GetResourcePath() : std::string();
  services_->audioManager->PlaySound(base + "Home\\" + file, false, 0);
}

// Frees the lock byte only if this airplane set it.
void cEntity_Airplane::ReleaseRunwayLock() {
  if (!holdsRunwayLock) return;
  if (uint8_t* lock = RunwayLock()) *lock = 0;
  holdsRunwayLock = 0;
}

void cEntity_Airplane::ReleaseGateLock() {
  if (!holdsGateLock) return;
  if (gate) gate->lock = 0;
  holdsGateLock = 0;
}

// Selects the "Normal" model (the last one if several match), stamps the clock time and places the
// airplane. It starts 50 above the ground, back from the runway along the landing direction, by
// the distance it flies while dropping 50 at its top vertical speed. Example: vertical limit 5 and
// horizontal limit 34 give 50 / 5 × 34 = 340, less a random 1 to 3.
void cEntity_Airplane::Appear() {
  for (int32_t i = 0; i < static_cast<int32_t>(GetModelNameCount()); ++i) {
    const std::string* name = GetModelName(i);
    if (name && *name == "Normal") SelectModel(i);
  }
  cSimulation_Clock* clock = GameClockOf(services_);
  now = clock ? clock->totalSeconds : 0;
  appearTime = now;
  SlowDownFor(services_, Happening::PlaneLanding);
  serviceTime = kServiceTime;
  landingTime = now;
  AirportSite* site = Site();
  uint8_t rotation = 0;
  float x = 0.0f, z = 0.0f;
  if (site && runway) {
    rotation = site->BuildingRotation(runway) & 3;
    int16_t sx = 0, sy = 0, ox = 0, oy = 0;
    site->RunwayStart(runway, &sx, &sy);
    site->RunwayTypeOffset(runway, &ox, &oy);
    PlotCellCentre(static_cast<uint16_t>(sx), static_cast<uint16_t>(sy), &x, &z);
    // The runway type's offset turns with the runway's rotation before being added in world units.
    x += RotateGridOffsetX(rotation, ox, oy) * kPlotCellLength;
    z += RotateGridOffsetY(rotation, ox, oy) * kPlotCellLength;
  }
  gridDirection = RunwayLandingDirection(rotation);
  float dx = 0.0f, dz = 0.0f;
  GridStep(gridDirection, &dx, &dz);
  const float distance = 50.0f / std::max(verticalLimit, 0.1f) * horizontalLimit - Noise_RandomFloatInRange(1.0f, 3.0f);
  SetPosition(x - dx * distance, Ground() + 50.0f, z - dz * distance);
  pitch = 0.2f;
  SetRotation(pitch, gridDirection * kQuarter, 0.0f);
  phase = kPhase_Holding;
  step = 0;
  holdsRunwayLock = holdsGateLock = 0;
}

// Acts only on ticks with a positive delta, and only before the airplane has finished.
int32_t cEntity_Airplane::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float gameDelta) {
  if (eventFlag != kTimeEvent_Tick || !(gameDelta > 0.0f) || finished) return 0;
  cSimulation_Clock* clock = GameClockOf(services_);
  now = clock ? clock->totalSeconds : now;
  tickSeconds = gameDelta;
  // Above the detail speed limit, no motion is simulated.
  if (GameSpeed() > detailSpeedLimit) {
    Shortcut();
    return 0;
  }
  ServicesStep();
  if (!finished) PhaseStep();
  return 0;
}

// At high game speed, an airplane taking off or taxiing out ends at once. Any other airplane is
// moved straight to its gate when it can be, then waits for its services there.
void cEntity_Airplane::Shortcut() {
  if (phase == kPhase_TaxiOut || phase == kPhase_TakeOff) {
    Finish();
    return;
  }
  if (phase != kPhase_AtGate) {
    // A gate another airplane holds, or a closed runway: wait out of sight,
    // but no longer than a held flight would.
    const bool gateTaken = gate && gate->lock && !holdsGateLock;
    // Waits hidden while the gate is missing or held by another airplane, or the runway is
    // disabled. After kHoldLimit from its appearance, an airplane without the gate lock counts one
    // delay for the airline and finishes.
    if (gateTaken || !RunwayEnabled() || !gate) {
      SetVisible(false);
      if (now - appearTime > kHoldLimit && !holdsGateLock) {
        if (cAirlineContract* airline = Airline()) ++airline->delayCounter;
        Finish();
      }
      return;
    }
    // Takes the gate lock; the runway lock is not taken on this path.
    if (!holdsGateLock) {
      gate->lock = 1;
      holdsGateLock = 1;
    }
    // It arrives at once, wherever it was on the approach, the runway or the
    // taxiways: parked, it stands at its gate as a taxied airplane stands.
    GateArrival(false);
    Park();
    SetVisible(true);
    // Arrival fees are charged here unless ArrivalStep has already run for this airplane.
    ArrivalStep();
  }
  // Frees a runway lock still held from a landing that was cut short.
  ReleaseRunwayLock();
  ServicesStep();
  // Stays parked until ServicesStep has brought serviceTime down to 0.
  if (serviceTime > 0.0f) return;
  // An airplane at its gate without the gate lock just finishes.
  if (!holdsGateLock) {
    Finish();
    return;
  }
  // When the event manager asks to slow down on takeoff, the clock drops to speed 1 and the
  // departure is simulated. Otherwise the departure fees are charged and the airplane ends.
  if (ShouldSlowOnPlaneTakeoff(services_ ? services_->eventManager : nullptr)) {
    if (cSimulation_Clock* clock = GameClockOf(services_)) clock->SetSpeed(1);
    BeginDeparture();
  } else {
    DepartureStep();
    Finish();
  }
}

void cEntity_Airplane::PhaseStep() {
  switch (phase) {
    case kPhase_Holding: Holding(); break;
    case kPhase_Landing: Landing(); break;
    case kPhase_TaxiIn: Taxi(true); break;
    case kPhase_AtGate:
      if (serviceTime <= 0.0f) BeginDeparture();
      break;
    case kPhase_TaxiOut: Taxi(false); break;
    // Step 0 is the runway roll: speed grows by horizontalAccel per second, and the nose lifts
    // 0.002 per tick above 90% of the limit. Reaching the limit frees the runway lock and starts
    // step 1, the climb. The climb adds 0.1 to the vertical speed each tick, up to verticalLimit,
    // and ends 100 above the ground.
    case kPhase_TakeOff: {
      float dx = 0.0f, dz = 0.0f;
      GridStep(gridDirection, &dx, &dz);
      if (step == 0) {
        horizontalSpeed += horizontalAccel * tickSeconds;
        Translate(dx * horizontalSpeed * tickSeconds, 0.0f, dz * horizontalSpeed * tickSeconds);
        if (horizontalSpeed > 0.9f * horizontalLimit) pitch += 0.002f;
        if (horizontalSpeed > horizontalLimit) {
          horizontalSpeed = horizontalLimit;
          step = 1;
          ReleaseRunwayLock();
        }
      } else {
        verticalAccel = 0.1f;
        verticalSpeed = std::min(verticalSpeed + verticalAccel, verticalLimit);
        Translate(dx * horizontalSpeed * tickSeconds, tickSeconds * verticalSpeed, dz * horizontalSpeed * tickSeconds);
        pitch = std::min(pitch + 0.002f, 0.15f);
        ApplyRoll();
        if (GetPositionY() > Ground() + 100.0f) {
          Finish();
          return;
        }
      }
      SetRotation(pitch, gridDirection * kQuarter, roll);
      break;
    }
    default: break;
  }
}

// Gives up after kHoldLimit and counts a delay. It lands only when the airport is open, the runway
// lock is free, the runway is enabled, and the gate exists and is unlocked; it then takes both
// locks at once.
void cEntity_Airplane::Holding() {
  if (now - appearTime > kHoldLimit) {
    if (cAirlineContract* airline = Airline()) ++airline->delayCounter;
    Finish();
    return;
  }
  uint8_t* runwayLock = RunwayLock();
  if (!AirportOpen() || !runwayLock || *runwayLock || !RunwayEnabled() || !gate || gate->lock) return;
  horizontalSpeed = horizontalLimit;
  phase = kPhase_Landing;
  step = 0;
  *runwayLock = 1;
  holdsRunwayLock = 1;
  gate->lock = 1;
  holdsGateLock = 1;
  verticalSpeed = 0.0f;
  wait = now - appearTime;
  if (wait > kHoldLimit)
    if (cAirlineContract* airline = Airline()) ++airline->delayCounter;
  // Arrival fees are charged as the landing begins.
  ArrivalStep();
}

// When level, each call has a 25% chance to roll 0.01 to 0.015 to either side. Otherwise the roll
// eases back at 0.1 per game second. Example: 0.012 with ticks of 0.05 seconds goes to 0.007, then
// 0.002, then 0.
void cEntity_Airplane::ApplyRoll() {
  if (roll == 0.0f && Noise_RandomFloatInRange(0.0f, 1.0f) < 0.25f) {
    roll = Noise_RandomFloatInRange(0.01f, 0.015f) * (Noise_RandomFloatInRange(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
  } else if (roll != 0.0f) {
    const float back = 0.1f * tickSeconds;
    roll = std::abs(roll) <= back ? 0.0f : roll - std::copysign(back, roll);
  }
}

void cEntity_Airplane::MoveAlong(float distance) {
  float dx = 0.0f, dz = 0.0f;
  GridStep(gridDirection, &dx, &dz);
  Translate(dx * distance, 0.0f, dz * distance);
}

AirportSite* cEntity_Airplane::Site() const {
  return services_ && services_->airportManager ? services_->airportManager->GetSite() : nullptr;
}

// Finds the runway cell `along` cells from the start in the landing direction, shifted by the
// rotated type offset. GridStep's components are truncated to ints to step whole cells.
bool cEntity_Airplane::RunwayCentreCell(int32_t along, int32_t* x, int32_t* y) {
  AirportSite* site = Site();
  if (!site || !runway) return false;
  const uint8_t rotation = site->BuildingRotation(runway) & 3;
  int16_t sx = 0, sy = 0, ox = 0, oy = 0;
  site->RunwayStart(runway, &sx, &sy);
  site->RunwayTypeOffset(runway, &ox, &oy);
  float dx = 0.0f, dz = 0.0f;
  GridStep(RunwayLandingDirection(rotation), &dx, &dz);
  *x = sx + static_cast<int32_t>(dx) * along + RotateGridOffsetX(rotation, ox, oy);
  *y = sy + static_cast<int32_t>(dz) * along + RotateGridOffsetY(rotation, ox, oy);
  return true;
}

// Returns the signed distance along the airplane's direction to the centre of the runway's last
// cell, negative once it has passed it. Without a site or runway it returns the largest float, so
// braking uses the model's rate alone.
float cEntity_Airplane::RolloutLeft() {
  AirportSite* site = Site();
  int32_t x = 0, y = 0;
  if (!site || !runway || !RunwayCentreCell(std::max<int32_t>(site->RunwayCells(runway) - 1, 0), &x, &y))
    return std::numeric_limits<float>::max();
  float ex = 0.0f, ez = 0.0f, dx = 0.0f, dz = 0.0f;
  PlotCellCentre(static_cast<uint16_t>(x), static_cast<uint16_t>(y), &ex, &ez);
  GridStep(gridDirection, &dx, &dz);
  return (ex - GetPositionX()) * dx + (ez - GetPositionZ()) * dz;
}

// In step 0 the airplane descends with its vertical speed growing by verticalAccel each tick, up
// to the limit, while flying forward. The roll is cleared within 3 of the ground. Touchdown clamps
// the height to the ground and plays one of four tyre sounds at random.
void cEntity_Airplane::Landing() {
  if (step == 0) {
    verticalSpeed = std::min(verticalSpeed + verticalAccel, verticalLimit);
    Translate(0.0f, -tickSeconds * verticalSpeed, 0.0f);
    MoveAlong(tickSeconds * horizontalSpeed);
    ApplyRoll();
    const float ground = Ground();
    if (GetPositionY() <= ground + 3.0f) roll = 0.0f;
    if (GetPositionY() <= ground) {
      SetPositionY(ground);
      step = 1;
      PlayOnce(FormatText("Sounds\\AP_tire%i.wav", Noise_RandomIntInRange(1, 4)));
    }
    SetRotation(pitch, gridDirection * kQuarter, roll);
    return;
  }
  pitch = std::max(pitch - 0.005f, 0.0f);
  // The model's braking is given at the scale of the approach, which would
  // carry the airplane hundreds of cells on; it brakes at least hard enough
  // to come to rest before the runway's last cell, where the runway's path
  // nodes take it to its gate.
  const float left = RolloutLeft();
  if (left > 0.0f) {
    // The deceleration v² / (2 × left) stops the airplane exactly at `left`. Example: speed 34
    // with 20 left needs 28.9, which beats a model rate of 9.
    const float brake = std::max(horizontalAccel, horizontalSpeed * horizontalSpeed / (2.0f * left));
    horizontalSpeed -= brake * tickSeconds;
    // The move is clamped to the distance left, so it never passes the last cell.
    if (horizontalSpeed > 0.0f) MoveAlong(std::min(tickSeconds * horizontalSpeed, left));
  } else {
    // Touched down past the end (a long tick): it stops on the last cell.
    MoveAlong(left);
    horizontalSpeed = 0.0f;
  }
  SetRotation(pitch, gridDirection * kQuarter, 0.0f);
  // Once stopped, the taxi speed is drawn again from 2 to 4. Without a gate, or when RequestRoute
  // fails, the airplane finishes.
  if (horizontalSpeed > 0.0f) return;
  horizontalSpeed = 0.0f;
  taxiSpeed = Noise_RandomFloatInRange(2.0f, 4.0f);
  phase = kPhase_TaxiIn;
  if (!gate || !RequestRoute(gate->x, gate->y)) Finish();
}

// Cancels any earlier request and asks for a path from the node under the airplane to the target.
// Airplanes needing a runway of 1000 or less use clearance 1, the rest clearance 2. It returns
// false only without a finder, a cell or either node; a route that isn't ready still returns true,
// with step 5 and a five-second retry.
bool cEntity_Airplane::RequestRoute(uint16_t toX, uint16_t toY) {
  cPathFinder* finder = services_ ? services_->pathFinder : nullptr;
  if (request && finder) finder->CancelRequest(request);
  request = nullptr;
  uint16_t x = 0, y = 0;
  if (!finder || !WorldToPlotCell(GetPositionX(), GetPositionZ(), &x, &y)) return false;
  cPathNode* from = finder->GetNodeAt(x, y);
  cPathNode* to = finder->GetNodeAt(toX, toY);
  if (!from || !to) return false;
  const uint8_t clearance = flight && flight->airplane && flight->airplane->requiredRunway <= 1000 ? 1 : 2;
  request = finder->RequestPath(from, to, 1, clearance, 0);
  // The wide room test needs every neighbour of a cell to be open on all
  // sides, which no cell of a runway only four cells wide is: a wide
  // airplane whose search has ended without a route taxis by the narrow
  // test instead of holding its runway and gate for ever.
  if (clearance == 2 && request && request->status && !request->secondStatus) {
    finder->CancelRequest(request);
    request = finder->RequestPath(from, to, 1, 1, 0);
  }
  // A route needs at least the current node and the next one.
  if (request && request->status && request->route.size() >= 2) {
    CopyRoute(route, request->route);
    step = 0;
    return true;
  }
  // Too short or not ready: dropped, asked again after five seconds.
  if (request) finder->CancelRequest(request);
  request = nullptr;
  route.clear();
  step = 5;
  waitTimer = 5.0f;
  return true;
}

// Turns by at most kTurnRate × tick in the shorter direction, snapping when close enough. Example:
// yaw 0.1 and target 6.2 give a difference of 6.1, which normalises to -0.18, so the airplane
// turns negatively.
bool cEntity_Airplane::TurnToward(float target) {
  float yaw = WrapYaw(GetRotationY());
  target = WrapYaw(target);
  float diff = target - yaw;
  if (diff > std::numbers::pi_v<float>) diff -= kTwoPi;
  if (diff < -std::numbers::pi_v<float>) diff += kTwoPi;
  const float turn = kTurnRate * tickSeconds;
  if (std::abs(diff) <= turn) {
    SetRotationY(target);
    return true;
  }
  SetRotationY(WrapYaw(yaw + std::copysign(turn, diff)));
  return false;
}

// Steps: 5 waits to retry, 0 turns toward the next node, 1 moves to it, and 2 parks (inbound) or
// turns onto the runway (outbound). Step 3 waits for the airport to open before takeoff, and step
// 4 waits for the runway lock.
void cEntity_Airplane::Taxi(bool in) {
  AirportSite* site = Site();
  // After the wait, an inbound airplane asks for its route again. An outbound one restarts
  // BeginDeparture, which checks the runway lock again.
  if (step == 5) {
    waitTimer -= tickSeconds;
    if (waitTimer > 0.0f) return;
    if (in) {
      if (!gate || !RequestRoute(gate->x, gate->y)) Finish();
    } else {
      BeginDeparture();
    }
    return;
  }
  if (step == 0 || step == 1) {
    // With the route used up, the airplane parks (inbound) or lines up on the runway (outbound).
    if (route.size() < 2) {
      step = 2;
      return;
    }
    // A route in ends on the gate's access tiles, in its building's last
    // row: taxied onto, the airplane would stand inside the model, out of
    // sight, until parked in front of the gate. It stops on the pavement
    // before them and parks from there.
    if (in && std::all_of(route.begin() + 1, route.end(),
                          [](const cPathNode* node) { return node->kind == kPathNode_Access; })) {
      step = 2;
      return;
    }
    cPathNode* next = route[1];
    float tx = 0.0f, tz = 0.0f;
    PlotCellCentre(next->x, next->y, &tx, &tz);
    const int dx = static_cast<int>(next->x) - static_cast<int>(route[0]->x);
    const int dy = static_cast<int>(next->y) - static_cast<int>(route[0]->y);
    // Direction from the cell step: +x gives 1, -x gives 3, +y gives 2, anything else 0. This
    // matches the yaw of direction × π/2.
    gridDirection = dx > 0 ? 1 : dx < 0 ? 3 : dy > 0 ? 2 : 0;
    if (step == 0) {
      if (TurnToward(gridDirection * kQuarter)) step = 1;
      return;
    }
    const float ex = tx - GetPositionX(), ez = tz - GetPositionZ();
    const float left = std::sqrt(ex * ex + ez * ez);
    const float move = taxiSpeed * kPlotCellLength * tickSeconds;
    // On reaching the node, the airplane snaps to its centre, frees the node's reservation, drops
    // the node, and turns toward the next one. The move is taxiSpeed cells per second in world
    // units.
    if (left <= 0.01f || move >= left) {
      SetPosition(tx, GetPositionY(), tz);
      route[0]->reservation = 0;
      route.erase(route.begin());
      step = 0;
    } else {
      Translate(ex / left * move, 0.0f, ez / left * move);
    }
    return;
  }
  if (in && step == 2) {
    const uint8_t rotation = site && (terminal || storage) ? site->BuildingRotation(terminal ? terminal : storage) : 0;
    // Faces opposite the building's rotation, the same heading Park sets.
    if (!TurnToward(((rotation + 2) & 3) * kQuarter)) return;
    Park();
    GateArrival(false);
    return;
  }
  if (!in) {
    if (step == 2) {
      // Outbound: lines up with the landing direction, then waits in step 3.
      uint8_t rotation = site && runway ? site->BuildingRotation(runway) : 0;
      if (TurnToward(RunwayLandingDirection(rotation) * kQuarter)) {
        gridDirection = RunwayLandingDirection(rotation);
        step = 3;
      }
    } else if (step == 3) {
      // The runway lock is already held from BeginDeparture; only the gate lock and path request
      // are let go here.
      if (!AirportOpen()) return;
      verticalSpeed = horizontalSpeed = 0.0f;
      phase = kPhase_TakeOff;
      step = 0;
      ReleaseGateLock();
      if (request && services_ && services_->pathFinder) services_->pathFinder->CancelRequest(request);
      request = nullptr;
    } else if (step == 4) {
      // Takes the runway lock once it is free and the runway is enabled, frees the gate, and
      // returns to following the route.
      uint8_t* lock = RunwayLock();
      if (lock && !*lock && RunwayEnabled()) {
        *lock = 1;
        holdsRunwayLock = 1;
        ReleaseGateLock();
        step = 0;
      }
    }
  }
}

void cEntity_Airplane::Park() {
  if (!gate) return;
  AirportSite* site = Site();
  if (site && terminal) site->ParkAirplane(terminal, standIndex, this);
  // A gate lies on its building's last row, the side that faces the
  // taxiways; on the gate's own cell the airplane would stand inside the
  // building's model, hidden. It stands on the cell in front of the gate,
  // level, facing its building, wherever it came from (the taxiways, the
  // runway or the approach, when the game runs too fast for it to taxi).
  BOInstance* building = terminal ? terminal : storage;
  const uint8_t rotation = site && building ? site->BuildingRotation(building) & 3 : 0;
  // The offset (0, 1), turned with the building, gives the cell in front of the gate. Negative
  // cells are clamped to 0.
  const int32_t x = gate->x + RotateGridOffsetX(rotation, 0, 1);
  const int32_t y = gate->y + RotateGridOffsetY(rotation, 0, 1);
  float sx = 0.0f, sz = 0.0f;
  PlotCellCentre(static_cast<uint16_t>(std::max(x, 0)), static_cast<uint16_t>(std::max(y, 0)), &sx, &sz);
  SetPosition(sx, Ground(), sz);
  pitch = 0.0f;
  roll = 0.0f;
  SetRotation(0.0f, ((rotation + 2) & 3) * kQuarter, 0.0f);
}

// Resets the phase, service time and locks. With `restored` set, it stops there and orders no
// services.
void cEntity_Airplane::GateArrival(bool restored) {
  phase = kPhase_AtGate;
  step = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(GetModelNameCount()); ++i) {
    const std::string* name = GetModelName(i);
    if (name && *name == "Normal") SelectModel(i);
  }
  AirportSite* site = Site();
  gridDirection = RunwayLandingDirection(site && runway ? site->BuildingRotation(runway) : 0);
  serviceTime = kServiceTime;
  ReleaseRunwayLock();
  if (request && services_ && services_->pathFinder) services_->pathFinder->CancelRequest(request);
  request = nullptr;
  if (restored) return;
  cEntity_AmbientManager* ambient = services_ ? services_->ambientManager : nullptr;
  const bool blocked = !AirportOpen();
  // At or below the default detail limit, services come as vehicles. Above it, they are stood in
  // for by extra service time.
  const bool slow = GameSpeed() <= kDefaultDetailSpeedLimit;
  // Orders a service at its arrival cell. If the airport is open and the cell can be served, a
  // vehicle spawns (only at slow speed). Otherwise the request is kept for ServicesStep to retry
  // from the service's step cell.
  auto order = [&](uint32_t service) {
    uint16_t x = 0, y = 0;
    ServiceCell(kArrivalCell[service], &x, &y);
    if (!blocked && ambient && ambient->CanServeCell(x, y, kServiceKinds[service])) {
      if (slow) ambient->SpawnMaintenanceVehicle(x, y, true, kServiceKinds[service], this);
    } else {
      serviceRequests[service] = 1;
    }
  };
  // Passenger flights order baggage, maintenance and catering; cargo flights order cargo handling.
  if (!cargoFlight) {
    for (uint32_t service : {kService_Baggage, kService_Maintenance, kService_Catering}) order(service);
    if (slow) {
      servicesUnderWay[kService_Baggage] = servicesUnderWay[kService_Maintenance] =
          servicesUnderWay[kService_Catering] = 1;
    } else {
      // At high speed, 360 game seconds stand in for the three services.
      serviceTime += 360.0f;
    }
  } else {
    order(kService_Cargo);
    if (slow) {
      servicesUnderWay[kService_Cargo] = 1;
      servicesUnderWay[kServiceCount] = 1;
    } else {
      serviceTime += 360.0f;
    }
  }
  // Half of the airplanes also order the second maintenance, worth 120 seconds at high speed.
  if (Noise_RandomFloatInRange(0.0f, 1.0f) < 0.5f) {
    order(kService_SecondMaintenance);
    if (slow) servicesUnderWay[kService_SecondMaintenance] = 1;
    else serviceTime += 120.0f;
  }
}

// The service cells are laid out for a building facing the taxiways along
// +y; they turn with the gate's building, as the stand does, so a turned
// terminal's services are sent out onto its apron, not into its arms.
void cEntity_Airplane::ServiceCell(const int16_t (&offset)[2], uint16_t* x, uint16_t* y) {
  AirportSite* site = Site();
  BOInstance* building = terminal ? terminal : storage;
  const uint8_t rotation = site && building ? site->BuildingRotation(building) & 3 : 0;
  ServiceCellAt(gate ? gate->x : 0, gate ? gate->y : 0, rotation, offset, x, y);
}

// The gate cell plus the offset turned by the rotation. A negative result wraps in the uint16_t
// cast.
void cEntity_Airplane::ServiceCellAt(int32_t gateX, int32_t gateY, uint8_t rotation, const int16_t (&offset)[2],
                                     uint16_t* x, uint16_t* y) {
  *x = static_cast<uint16_t>(gateX + RotateGridOffsetX(rotation, offset[0], offset[1]));
  *y = static_cast<uint16_t>(gateY + RotateGridOffsetY(rotation, offset[0], offset[1]));
}

// True when the service's arrival or step cell lies in the grid and is linked. It is false for an
// unknown service, or when `linked` isn't width × height in size. Example: width 4 gives cell (2,
// 1) index 6.
bool cEntity_Airplane::ServiceCellLinked(int32_t gateX, int32_t gateY, uint8_t rotation, uint32_t service,
                                         const std::vector<bool>& linked, uint16_t width, uint16_t height) {
  if (service >= kServiceCount || linked.size() != static_cast<size_t>(width) * height) return false;
  for (const int16_t(*offset)[2] : {&kArrivalCell[service], &kStepCell[service]}) {
    uint16_t x = 0, y = 0;
    ServiceCellAt(gateX, gateY, rotation & 3, *offset, &x, &y);
    if (x < width && y < height && linked[static_cast<size_t>(y) * width + x]) return true;
  }
  return false;
}

// Each tick handles only the first pending request: it is served (a vehicle, or 120 seconds when
// fast) or waited on through WaitRule. Any service under way also goes to WaitRule. Only when
// nothing is requested or under way does serviceTime count down, clamped at 0.
void cEntity_Airplane::ServicesStep() {
  if (phase != kPhase_AtGate || !AirportOpen()) return;
  cEntity_AmbientManager* ambient = services_ ? services_->ambientManager : nullptr;
  for (uint32_t service = 0; service < kServiceCount; ++service) {
    if (!serviceRequests[service]) continue;
    uint16_t x = 0, y = 0;
    ServiceCell(kStepCell[service], &x, &y);
    if (ambient && ambient->CanServeCell(x, y, kServiceKinds[service])) {
      if (GameSpeed() <= kDefaultDetailSpeedLimit) ambient->SpawnMaintenanceVehicle(x, y, true, kServiceKinds[service], this);
      else serviceTime += 120.0f;
      serviceRequests[service] = 0;
      servicesUnderWay[service] = 0;
      return;
    }
    WaitRule(service);
    return;
  }
  for (uint32_t service = 0; service < kServiceCount; ++service) {
    if (servicesUnderWay[service]) {
      WaitRule(service);
      return;
    }
  }
  serviceTime -= tickSeconds;
  if (serviceTime <= 0.0f) serviceTime = 0.0f;
}

// The wait builds up over all services. Past kServiceGiveUp, the service time is zeroed so the
// airplane departs, and a cancellation notice is posted.
void cEntity_Airplane::WaitRule(uint32_t) {
  serviceWait += tickSeconds;
  if (serviceWait <= kServiceGiveUp) return;
  // The name is that of the first service under way, else the first asked.
  const char* name = nullptr;
  for (uint32_t s = 0; s < kServiceCount && !name; ++s)
    if (servicesUnderWay[s]) name = kServiceNames[s];
  for (uint32_t s = 0; s < kServiceCount && !name; ++s)
    if (serviceRequests[s]) name = kServiceNames[s];
  if (ShouldSlowOnFlightCancel(services_ ? services_->eventManager : nullptr))
    if (cSimulation_Clock* clock = GameClockOf(services_)) clock->SetSpeed(1);
  serviceTime = 0.0f;
  PostNotice(services_, "Flight Canceled",
             std::string("A flight was canceled because ") + (name ? name : "") + " couldn't make it to the plane!");
}

// Runs once per airplane. It credits a random 0 to 3 times fees[13], fees[10] while the gates are
// occupied, the size class's fee, and the passenger income. A cargo flight then carries 10% to
// 100% of its capacity and unloads at the gate cell plus (2, 3). Cargo left over is fined 5% of
// the signing payment, for example 31,000 on 620,000, before loading.
void cEntity_Airplane::ArrivalStep() {
  if (arrivalDone) return;
  arrivalDone = 1;
  cEntity_StatManager* stats = services_ ? services_->statManager : nullptr;
  cEntity_AirportManager* airport = services_ ? services_->airportManager : nullptr;
  cAirlineContract* airline = Airline();
  if (!stats || !airline || !flight) return;
  const float* fee = airline->fees;
  const uint8_t s = SizeClass();
  stats->AddFunds(Noise_RandomFloatInRange(0.0f, 3.0f) * fee[13]);
  stats->AddFunds(airport && airport->AreGatesOccupied() ? fee[10] : 0.0f);
  stats->AddFunds(fee[s]);
  stats->AddFlightIncome(static_cast<float>(flight->passengers) * fee[11], flight->passengers);
  if (!cargoFlight || !airline->data || !airport) return;
  cargoOnBoard = static_cast<uint32_t>(static_cast<float>(cargoCapacity) * Noise_RandomFloatInRange(0.1f, 1.0f));
  coldStorage = flight->airplane && flight->airplane->cargo && Noise_RandomFloatInRange(0.0f, 1.0f) >= 0.5f ? 1 : 0;
  const uint16_t x = static_cast<uint16_t>((gate ? gate->x : 0) + 2);
  const uint16_t y = static_cast<uint16_t>((gate ? gate->y : 0) + 3);
  airport->UnloadAirplaneCargo(this, x, y);
  if (cargoOnBoard > 0) {
    const double fine = 0.05 * airline->signingPayment;
    stats->AddFunds(-fine);
    const std::string name = AirlineName();
    PostNotice(services_, FormatText("%s has fined you!", name.c_str()),
               FormatText(coldStorage ? "You have been fined $%.2f by %s for not having enough cold storage cargo space."
                                      : "You have been fined $%.2f by %s for not having enough cargo space.",
                          fine, name.c_str()));
  }
  airport->LoadAirplaneCargo(this, x, y);
}

void cEntity_Airplane::DepartureStep() {
  if (departureCharged) return;
  departureCharged = 1;
  cEntity_StatManager* stats = services_ ? services_->statManager : nullptr;
  cAirlineContract* airline = Airline();
  if (!stats || !airline) return;
  const double hours = now > landingTime ? static_cast<double>(now - landingTime) / 3600.0 : 0.0;
  stats->AddFunds(airline->fees[5 + SizeClass()] * hours);
  stats->AddFunds(airline->fees[14] * hours);
}

// A busy or disabled runway sends the airplane to step 5, and Taxi calls this again after five
// seconds. The route goes 10 cells along the runway. Missing nodes or cells end the flight. A
// route that isn't ready returns before any lock is taken.
void cEntity_Airplane::BeginDeparture() {
  taxiSpeed = Noise_RandomFloatInRange(2.0f, 4.0f);
  phase = kPhase_TaxiOut;
  uint8_t* lock = RunwayLock();
  if (!lock || *lock || !RunwayEnabled()) {
    step = 5;
    waitTimer = 5.0f;
    return;
  }
  int32_t tx = 0, ty = 0;
  cPathFinder* finder = services_->pathFinder;
  uint16_t x = 0, y = 0;
  if (!finder || !RunwayCentreCell(10, &tx, &ty) || tx < 0 || ty < 0 ||
      !WorldToPlotCell(GetPositionX(), GetPositionZ(), &x, &y) ||
      !finder->GetNodeAt(x, y) || !finder->GetNodeAt(tx, ty)) {
    Finish();
    return;
  }
  RequestRoute(static_cast<uint16_t>(tx), static_cast<uint16_t>(ty));
  if (step == 5) return;
  *lock = 1;
  holdsRunwayLock = 1;
  ReleaseGateLock();
  LeaveStand();
  DepartureStep();
}

// On a hold event, the airplane waits 60 seconds if another airplane holds the runway or the gate,
// and remembers which one. Otherwise it takes whichever locks exist. Other codes go to the base
// class.
void cEntity_Airplane::OnTargetEvent(uint32_t code) {
  if (code == kTargetEvent_PlaneSound) {
    if (flight && flight->airplane) PlayOnce(flight->airplane->sound);
    return;
  }
  if (code == kTargetEvent_RunwayHold || code == kTargetEvent_GateHold) {
    uint8_t* lock = RunwayLock();
    if (lock && *lock && !holdsRunwayLock) {
      waitTimer = 60.0f;
      pendingEvent = kTargetEvent_RunwayHold;
    } else if (gate && gate->lock && !holdsGateLock) {
      waitTimer = 60.0f;
      pendingEvent = kTargetEvent_GateHold;
    } else {
      if (lock) *lock = 1;
      holdsRunwayLock = lock ? 1 : 0;
      if (gate) gate->lock = 1;
      holdsGateLock = gate ? 1 : 0;
    }
    return;
  }
  cEntity_Ambient::OnTargetEvent(code);
}

void cEntity_Airplane::LeaveStand() {
  AirportSite* site = Site();
  if (site && terminal) site->UnparkAirplane(terminal, this);
}

// Returns at once if already finished. It leaves the stand, frees only the locks this airplane
// set, cancels its path request, and tells the ambient manager to forget it before the base class
// finishes it.
void cEntity_Airplane::Finish() {
  if (finished) return;
  LeaveStand();
  // The flags stay as they are; only the bytes this airplane set are freed.
  if (holdsRunwayLock)
    if (uint8_t* lock = RunwayLock()) *lock = 0;
  if (holdsGateLock && gate) gate->lock = 0;
  if (request && services_ && services_->pathFinder) services_->pathFinder->CancelRequest(request);
  request = nullptr;
  phase = kPhase_None;
  if (cEntity_AmbientManager* ambient = services_ ? services_->ambientManager : nullptr) ambient->ForgetAirplane(this);
  cEntity_Ambient::Finish();
}

// The storage time t is 0.1 to 0.5 times 604800 seconds, and the fee is charged per stored unit
// per day, at least one day. Example: t = 200,000 is 2 days. It returns true and clears the cargo
// request only when nothing is left on board.
bool cEntity_Airplane::StoreCargoInStorage(BOInstance* target) {
  AirportSite* site = Site();
  cAirlineContract* airline = Airline();
  cEntity_StatManager* stats = services_ ? services_->statManager : nullptr;
  if (!site || !airline || !target) return false;
  const uint32_t t = static_cast<uint32_t>(Noise_RandomFloatInRange(0.1f, 0.5f) * 604800.0f);
  const uint32_t stored = site->StoreCargo(target, AirlineName(), cargoOnBoard, now + t);
  cargoOnBoard -= std::min(stored, cargoOnBoard);
  const uint32_t days = std::max<uint32_t>(t / 86400u, 1u);
  if (stats && stored) stats->AddFunds(airline->fees[coldStorage ? 17 : 16] * static_cast<double>(stored) * days);
  if (cargoOnBoard > 0) return false;
  serviceRequests[kService_Cargo] = 0;
  return true;
}

// Tops the load up to capacity. It returns true when full, including when the airplane is already
// full, even without a site or source.
bool cEntity_Airplane::TakeCargoFromStorage(BOInstance* source) {
  AirportSite* site = Site();
  if (!site || !source || cargoOnBoard >= cargoCapacity) return cargoOnBoard >= cargoCapacity;
  cargoOnBoard += site->TakeCargo(source, AirlineName(), cargoCapacity - cargoOnBoard, now);
  if (cargoOnBoard < cargoCapacity) return false;
  serviceRequests[kService_Cargo] = 0;
  return true;
}
