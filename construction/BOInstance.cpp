/*
 * Runtime behaviour of a placed building, driven by its type and its building manager. The
 * functional flag is recomputed from construction time, taxiway and road connection counts, and
 * each change moves the instance in or out of its type's operating list. Hourly ambient traffic
 * sends vehicles out and back through the manager's spawn hooks from random road access cells, and
 * fire starts an effect, picks a responder and then burns down only while fought. Taxiway access
 * rectangles come from the type, turned by rotation and offset by position, and feed both the path
 * finder's access nodes and the apron-reach judgement. Condition and health feed expense scaling
 * and the breakdown icon.
 */
#include "construction/BOInstance.h"

#include <cmath>
#include <cstdio>

#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "simulation/TaxiwayAccessNodes.h"
#include "engine/entity/EntityManager.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "scene/AudioManager.h"
#include "scene/ParticleFactoryManager.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/SlowDown.h"

namespace {

// The ambient traffic of the building's type, null for a type without one.
const AmbientTrafficData* AmbientOf(BOInstance* building) {
  // Null for a building without a type, so callers scanning the manager's lists can skip such
  // entries.
  cBuildableObject* type = building->GetType();
  return type ? type->GetAmbientTraffic() : nullptr;
}

// Each link of manager, service table and path finder may be absent; any gap gives null.
cPathFinder* PathFinderOf(cEntity_BuildingManager* manager) {
  cKV9_GlobalWrapper* table = manager ? manager->Table() : nullptr;
  return table ? table->pathFinder : nullptr;
}

// One cell out of the building from a road access point, by its direction.
void StepOut(const RoadAccessCell& cell, uint16_t* x, uint16_t* y) {
  // The front cell comes from the access point's facing, one cell outside the building, where
  // spawned vehicles start.
  int32_t fx = 0, fy = 0;
  RoadAccessFrontCell(cell, &fx, &fy);
  *x = static_cast<uint16_t>(fx);
  *y = static_cast<uint16_t>(fy);
}

}  // namespace

// Without a path finder nothing is added, yet the result still reports whether access rectangles
// exist, so callers see the same answer with or without one.
bool BOInstance::AddTaxiwayAccessNodes(cEntity_BuildingManager* manager) {
  std::vector<TaxiwayAccessCell> cells;
  GetTaxiwayAccessCells(cells);
  cPathFinder* finder = PathFinderOf(manager);
  if (!finder) return !cells.empty();
  return ::AddTaxiwayAccessNodes(*finder, cells);
}

void BOInstance::RemoveTaxiwayAccessNodes(cEntity_BuildingManager* manager) {
  std::vector<TaxiwayAccessCell> cells;
  GetTaxiwayAccessCells(cells);
  if (cPathFinder* finder = PathFinderOf(manager)) ::RemoveTaxiwayAccessNodes(*finder, cells);
}

// The manager is reached through the type's owner; a typeless building has none.
cEntity_BuildingManager* BOInstance::Manager() const { return type_ ? type_->GetOwner() : nullptr; }

void BOInstance::Init() {
  if (!type_) return;
  word = type_->GetTypeWord();
  // Full condition is ten per level, e.g. a level 3 type starts at 30, the same full value
  // GetConditionScaledExpense compares against.
  condition = OidLevel(word) * 10;
  functional = 0;
}

void BOInstance::CallTypeFootprintCells(FootprintRecord* out) {
  if (type_) type_->GetFootprintCells(this, out);
}

void BOInstance::CallTypeFootprintArray(uint8_t* count, FootprintRect** rects) {
  if (type_) type_->GetFootprintCellArray(this, count, rects);
}

// Checks run in order: unfinished construction fails first, a typeless building counts as working,
// a type requiring taxiway needs at least one taxiway contact, and a road-access type needs at
// least one road contact.
bool BOInstance::IsFunctional() {
  if (constructionTimeLeft != 0) return false;
  if (!type_) return true;
  if (type_->requiresTaxiway && taxiwayConnections == 0) return false;
  return !type_->HasRoadAccess() || roadConnections != 0;
}

bool BOInstance::OnOpen(cKV9_GlobalWrapper*) { return true; }

bool BOInstance::WouldOpen(cKV9_GlobalWrapper*) { return true; }

// Acts only on a change of the flag, so the type's operating list gets each instance added or
// removed once per transition.
void BOInstance::RefreshFunctional() {
  const uint8_t now = IsFunctional() ? 1 : 0;
  if (now == functional) return;
  functional = now;
  if (!type_) return;
  if (now) {
    type_->AddOperatingInstance(this);
  } else {
    type_->RemoveOperatingInstance(this);
  }
}

void BOInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  RefreshFunctional();
  // Without a clock the date string keeps its previous value; the format is two-digit month,
  // two-digit day, then year.
  if (cSimulation_Clock* clock = GameClockOf(table)) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%d", clock->month, clock->day, clock->year);
    date = text;
  }
}

// The footprint centre is turned by quarter turns before scaling: rotation 1 maps centre (2,1) to
// (1,-2). Without a game plot the cell size defaults to 0.4.
void BOInstance::EffectPoint(cKV9_GlobalWrapper* table, float* px, float* pz) {
  const int32_t cx = type_ ? type_->GetCentreX() : 0;
  const int32_t cy = type_ ? type_->GetCentreY() : 0;
  int32_t tx = cx, ty = cy;
  switch (rotation) {
    case 1: tx = cy; ty = -cx; break;
    case 2: tx = -cx; ty = -cy; break;
    case 3: tx = -cy; ty = cx; break;
    default: break;
  }
  const float cell = table && table->gamePlot ? table->gamePlot->GetCellSize() : 0.4f;
  *px = world.m[3][0] + static_cast<float>(tx) * cell;
  *pz = world.m[3][2] + static_cast<float>(ty) * cell;
}

// Without a particle manager the handle is -1, which SetOnFire and UpdateEffects read as no
// effect.
int32_t BOInstance::StartEffect(cKV9_GlobalWrapper* table, int32_t kind) {
  if (!table || !table->particleFactoryManager) return -1;
  float px = 0, pz = 0;
  EffectPoint(table, &px, &pz);
  return table->particleFactoryManager->StartEffect(kind, JVector(px, world.m[3][1], pz), JVector(0.0f, 1.0f, 0.0f));
}

void BOInstance::Demolish(cKV9_GlobalWrapper* table) {
  if (!table) return;
  StartEffect(table, kParticleEffect_Demolition);
  // The demolition crunch lies in the "Home" folder under the game's
  // resource path, beside the airplanes' sounds.
  if (table->audioManager) {
    // With no entity manager the sound path is the bare relative name.
    const std::string base = table->entityManager ? table->entityManager->GetResourcePath() : std::string();
    table->audioManager->PlaySound(base + kDemolishSound, false, 0);
  }
}

// trafficOut toggles once per day: while in, an hour from 9 to 11 sends the morning vehicles and
// sets it; while out, any hour from 17 sends them back and clears it. The hour checks are
// inclusive.
void BOInstance::UpdateAmbientTraffic(uint8_t hour, uint32_t, cKV9_GlobalWrapper* table) {
  cEntity_BuildingManager* manager = Manager();
  if (!manager || !type_) return;
  // Every building asks each game hour: the type's virtual answers without a
  // cast across the libraries.
  const AmbientTrafficData* ambient = type_->GetAmbientTraffic();
  const int32_t n = ambient ? ambient->count : 0;
  auto send = [&](bool leaving) {
    // A type with no ambient traffic or a zero count sends nothing, and road access cells are
    // never fetched.
    if (n <= 0) return;
    // The cells follow from the building's type, place and turn, which no
    // vehicle sent changes: worked out once for all of them.
    std::vector<RoadAccessCell> cells;
    manager->GetRoadAccessCells(this, cells);
    for (int32_t i = 0; i < n; ++i) {
      // Without road access cells no vehicle can start, so the whole batch is dropped.
      if (cells.empty()) break;
      const RoadAccessCell& cell =
          cells[static_cast<size_t>(Noise_RandomIntInRange(0, static_cast<int32_t>(cells.size()) - 1))];
      uint16_t sx = 0, sy = 0;
      StepOut(cell, &sx, &sy);
      // Leaving vehicles use the leaving spawn hook; an unset hook silently skips that vehicle.
      const auto& hook = leaving ? manager->hooks.spawnLeavingVehicle : manager->hooks.spawnVehicle;
      if (hook) hook(sx, sy, this);
    }
  };
  if (trafficOut && hour >= 17) {
    trafficOut = 0;
    send(true);
  } else if (!trafficOut && hour >= 9 && hour <= 11) {
    trafficOut = 1;
    send(false);
    // One morning in five on average, an extra vehicle comes to this building from a random placed
    // building whose ambient flags carry 0x800.
    if (Noise_RandomFloatInRange(0.0f, 1.0f) < 0.2f) {
      BOInstance* other = nullptr;
      std::vector<BOInstance*> destinations;
      for (BOInstance* candidate : manager->placed) {
        const AmbientTrafficData* t = AmbientOf(candidate);
        if (t && (t->flags & 0x800)) destinations.push_back(candidate);
      }
      if (!destinations.empty())
        other = destinations[static_cast<size_t>(
            Noise_RandomIntInRange(0, static_cast<int32_t>(destinations.size()) - 1))];
      if (other && manager->hooks.sendVehicleBetween) manager->hooks.sendVehicleBetween(other, this, 0x800);
    }
  }
  (void)table;
}

void BOInstance::SetOnFire(bool on, cKV9_GlobalWrapper* table) {
  // Setting the current state again does nothing, so a repeated ignite does not reset the burn
  // time or start a second effect.
  if ((onFire != 0) == on) return;
  fireFought = 0;
  if (!on) {
    onFire = 0;
    if (fireEffect >= 0 && table && table->particleFactoryManager)
      table->particleFactoryManager->ReleaseEffect(fireEffect);
    // Cleared even when nothing was released, so a later fire starts from a clean handle.
    fireEffect = -1;
    return;
  }
  onFire = 1;
  // UpdateEffects subtracts 1 per call only while the fire is fought, so 45 fought updates put it
  // out.
  burnLeft = 45.0f;
  burnTotal = 45.0f;
  if (!table) return;
  // The slowdown and effect need the service table; without it the fire is flagged but shows
  // nothing and calls no responder.
  SlowDownFor(table, Happening::Emergency);
  fireEffect = StartEffect(table, kParticleEffect_Fire);
  cEntity_BuildingManager* manager = Manager();
  if (!manager) return;
  // Responders are drawn among the other buildings: a burning responder
  // cannot send its own vehicle.
  std::vector<BOInstance*> responders, targets;
  // Responders are placed buildings other than this one whose ambient flags carry 0x200; with
  // none, nobody is sent.
  for (BOInstance* candidate : manager->placed) {
    const AmbientTrafficData* t = AmbientOf(candidate);
    if (candidate != this && t && (t->flags & 0x200)) responders.push_back(candidate);
  }
  if (responders.empty()) return;
  BOInstance* responder =
      responders[static_cast<size_t>(Noise_RandomIntInRange(0, static_cast<int32_t>(responders.size()) - 1))];
  if (manager->hooks.sendVehicleBetween) manager->hooks.sendVehicleBetween(responder, this, 0x200);
}

void BOInstance::UpdateEffects(uint32_t, cKV9_GlobalWrapper* table) {
  // An unfought fire does not advance: it keeps burning at the same strength until SetFireResponse
  // marks it fought.
  if (!onFire || !fireFought) return;
  burnLeft -= 1.0f;
  if (burnLeft <= 0.0f) {
    // A fought-out fire is over: flag and effect go with the icon.
    if (cEntity_BuildingManager* manager = Manager()) manager->UpdateInstanceParticles(this, false);
    SetOnFire(false, table);
    return;
  }
  // r falls from 1 to 0 as the fire burns; the second parameter stays at 0.25 or above, e.g. r =
  // 0.5 gives 0.625.
  const float r = burnTotal > 0.0f ? burnLeft / burnTotal : 0.0f;
  if (fireEffect >= 0 && table && table->particleFactoryManager) {
    table->particleFactoryManager->SetEmitterParam1(fireEffect, r);
    table->particleFactoryManager->SetEmitterParam2(fireEffect, r * 0.75f + 0.25f);
  }
}

// The counters hold at 255 rather than wrap to 0, which would read as no
// connection at all.
void BOInstance::AddRoadConnection() {
  // Only the 0-to-1 step can change IsFunctional, so only it triggers a refresh.
  if (roadConnections == 0xFF) return;
  ++roadConnections;
  if (roadConnections == 1) RefreshFunctional();
}

void BOInstance::AddTaxiwayConnection() {
  if (taxiwayConnections == 0xFF) return;
  ++taxiwayConnections;
  if (taxiwayConnections == 1) RefreshFunctional();
}

void BOInstance::RemoveTaxiwayConnection() {
  // Removing at zero is ignored, so unmatched removals cannot wrap the count to 255.
  if (taxiwayConnections == 0) return;
  --taxiwayConnections;
  if (taxiwayConnections == 0) RefreshFunctional();
}

void BOInstance::GetTaxiwayAccessCells(std::vector<TaxiwayAccessCell>& out) {
  // Cleared first, so a typeless building or one whose type has no access points yields an empty
  // list.
  out.clear();
  const std::vector<TAStruct>* points = type_ ? type_->GetTaxiwayAccessPoints() : nullptr;
  if (!points) return;
  for (const TAStruct& point : *points) {
    // Each access point is turned about the building's origin by its rotation before the
    // building's cell is added.
    const FootprintRect turned = RotateRect(FootprintRect{point.x, point.y, point.w, point.l}, rotation);
    TaxiwayAccessCell cell;
    cell.x = static_cast<uint16_t>(turned.x + x);
    cell.y = static_cast<uint16_t>(turned.y + y);
    cell.width = turned.w;
    cell.length = turned.l;
    out.push_back(cell);
  }
}

void BOInstance::SetCondition(int32_t value) {
  // A positive value also clears the low-condition day count and discontent; zero or a negative
  // value only sets the condition.
  if (value > 0) {
    if (cEntity_BuildingManager* manager = Manager()) manager->SetMadEmployeeIcon(this, false);
    lowConditionDays = 0;
    discontent = 0;
  }
  condition = value;
}

float BOInstance::GetConditionScaledExpense() {
  const float expense = type_ ? type_->GetMonthlyExpense() : 0.0f;
  // Full condition is recomputed from the word's level, matching the value Init sets.
  const uint8_t full = static_cast<uint8_t>(OidLevel(word) * 10);
  // Level 0 has no condition scale: it always costs its full expense.
  if (full == 0 || condition == full) return expense;
  // Thirty percent is fixed and seventy percent scales with condition: expense 100 at condition 15
  // of 30 costs 30 + 35 = 65.
  return expense * 0.3f + expense * (static_cast<float>(condition) / static_cast<float>(full)) * 0.7f;
}

void BOInstance::ReduceHealth(float amount) {
  // Returns early at zero, so the clamp below is the only way health reaches zero.
  if (health == 0.0f) return;
  health -= amount;
  if (health < 0.0f) health = 0.0f;
}

bool BOInstance::CheckDecay() {
  // A lost building returns before touching the breakdown flag or icon.
  if (health <= 0.0f) return true;
  const bool working = IsFunctional();
  // The breakdown flag is set at half health or below, or whenever the building is not functional,
  // e.g. while still under construction.
  if (health <= 0.5f || !working) {
    iconFlags[1] = 1;
  } else {
    iconFlags[1] = 0;
  }
  // Shown or hidden on every check: a building that was under construction
  // at its first check gets its icon once it is finished.
  if (cEntity_BuildingManager* manager = Manager()) manager->UpdateInstanceBreakdownIcon(this, iconFlags[1] != 0);
  return false;
}
