// The building manager on the game clock: status icons and animations every
// tick, integrity checks and traffic every minute, construction every hour,
// and technology, discontent, decay and repairs every day.
#include <algorithm>
#include <cmath>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/GamePlot.h"
#include "engine/math/Noise.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/Calendar.h"
#include "simulation/ContractManager.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"

namespace {

// Drives the building manager from game-clock events through OnTime, which switches on the event
// flag. Ticks advance model animations and rebuild status-icon matrices, using time with the clock
// speed divided back out. Minutes run effects and decay checks, then daytime ambient traffic.
// Hours count construction down, and days count technology groups down, raise discontent, then
// apply decay and repairs in that order, because ApplyDailyDecay sets the decayCounter that
// ApplyDailyRepairs divides by. The loops that can remove a building advance their index only when
// the building stays, so the next one, moved into place i, is checked next.
bool NamedAirportMaintain(BOInstance* instance) {
  return instance->GetType() && str::EqualsNoCase(instance->GetType()->GetName(), "Airport Maintain");
}

std::string InstanceTypeName(BOInstance* instance) {
  return instance->GetType() ? instance->GetType()->GetName() : std::string();
}

}  // namespace

int32_t cEntity_BuildingManager::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float gameDelta) {
  cKV9_GlobalWrapper* table = table_;
  cSimulation_Clock* clock = GameClockOf(table);
  switch (eventFlag) {
    case kTimeEvent_Tick: {
      if (gameDelta == 0.0f) return 0;
      // Undoes the clock speed: a gameDelta of 0.3 at speed 3 gives dt 0.1. With no clock, or a
      // speed of 0 or less, dt equals gameDelta.
      const float scale = clock && clock->GetSpeed() > 0.0f ? clock->GetSpeed() : 1.0f;
      const float dt = gameDelta / scale;
      if (modelUseFlag) {
        for (const ModelUse& use : modelUses) {
          if (C3DModel* model = use.type ? use.type->GetModelObject() : nullptr) model->AdvanceAnimation(use.animation, dt);
        }
      }
      // The running total of unscaled time, which each status icon's matrix is built from.
      timeAccumulator += dt;
      for (uint32_t kind = 0; kind < kStatusGroupCount; ++kind)
        for (BOInstance* instance : statusGroups[kind]) BuildIconMatrix(instance, timeAccumulator);
      RecheckRunways();
      // A road-class piece is tinted by the hand, with the test of the strip
      // it would lay.
      BOInstance* held = GetPlacementObject();
      if (held && held->GetType() && held->GetType()->GetClass() != kClass_Road) UpdatePlacementTint(-1, -1);
      return 0;
    }
    case kTimeEvent_Minute: {
      // With no clock the minute step acts as noon, minute 0, so ambient traffic still runs.
      const uint8_t hour = clock ? calendar::HourOfDay(clock->hour) : 12;
      const uint8_t minute = clock ? clock->minute : 0;
      // Buildings under construction are checked first, then finished ones; a building destroyed
      // by decay is removed in place and the index is not advanced.
      for (std::vector<BOInstance*>* list : {&statusGroups[kIcon_Construction], &placed}) {
        for (size_t i = 0; i < list->size();) {
          BOInstance* instance = (*list)[i];
          instance->UpdateEffects(minute, table);
          if (!instance->CheckDecay()) {
            ++i;
            continue;
          }
          UpdateInstanceParticles(instance, false);
          PostNotice(table, FormatText("Your %s has been destroyed by decay.", InstanceTypeName(instance).c_str()),
                     "Building destroyed");
          if (clock) clock->SetSpeed(1);
          RemoveInstance(instance);
          if (table && table->gamePlot) table->gamePlot->UpdateMiniMap();
        }
      }
      // Ambient traffic runs only from hour 5 through hour 21, inclusive.
      if (hour >= 5 && hour <= 21) {
        for (size_t i = 0; i < placed.size(); ++i) placed[i]->UpdateAmbientTraffic(hour, minute, table);
      }
      return 0;
    }
    case kTimeEvent_Hour:
      AdvanceConstruction();
      return 0;
    case kTimeEvent_Day: {
      bool announced = false;
      for (uint8_t level = 0; level < kTechnologyFlagCount; ++level) {
        TypeWordGroup& group = typeWordGroups[level];
        // A level is skipped once its technology flag is set or while its group state is 0.
        // Otherwise number drops by one a day and the level is announced at 0: a number of 2
        // announces on the second day.
        if (technologyFlags[level] || !group.state) continue;
        if (group.number > 0) --group.number;
        if (group.number == 0) {
          AnnounceTechLevel(level);
          announced = true;
        }
      }
      // The build menu is refreshed once, however many levels were announced.
      if (announced) RefreshBuildMenu();
      for (BOInstance* instance : placed) {
        // Only buildings whose condition is below five times their level count; a level 3 building
        // needs condition 15 or more.
        if (instance->condition >= static_cast<int32_t>(OidLevel(instance->word)) * 5) continue;
        if (instance->lowConditionDays < 30) ++instance->lowConditionDays;
        // Setting the counter to 31 makes the discontent and icon step happen once: 31 is neither
        // incremented nor equal to 30 on later days.
        if (instance->lowConditionDays == 30) {
          instance->lowConditionDays = 31;
          instance->discontent = 1;
          SetMadEmployeeIcon(instance, true);
        }
      }
      ApplyDailyDecay();
      ApplyDailyRepairs();
      return 0;
    }
    default:
      return 0;
  }
}

// Runs hourly. A building whose timer reaches 0, or was already 0, loses its construction icon,
// leaves the construction list with the index held, has its status updated and joins the placed
// list.
void cEntity_BuildingManager::AdvanceConstruction() {
  std::vector<BOInstance*>& building = statusGroups[kIcon_Construction];
  for (size_t i = 0; i < building.size();) {
    BOInstance* instance = building[i];
    if (instance->constructionTimeLeft > 0) --instance->constructionTimeLeft;
    if (instance->constructionTimeLeft != 0) {
      ++i;
      continue;
    }
    if (statusModels[kIcon_Construction]) statusModels[kIcon_Construction]->RemoveInstance(&instance->iconMatrix);
    building.erase(building.begin() + static_cast<std::ptrdiff_t>(i));
    instance->UpdateStatus(table_);
    placed.push_back(instance);
  }
}

void cEntity_BuildingManager::ApplyDailyDecay() {
  cKV9_GlobalWrapper* table = table_;
  // decayCounter starts from 0 each day and ends as the number of buildings that lost health
  // today.
  const float rate = decayFactor * baseRateOfDecay;
  decayCounter = 0;
  for (size_t i = 0; i < placed.size();) {
    BOInstance* instance = placed[i];
    const uint8_t classCode = OidClass(instance->word);
    // Amenities, terminals, runways and any type named Airport Maintain, in any letter case,
    // neither decay nor count towards decayCounter.
    if (classCode == kClass_Amenity || classCode == kClass_Terminal || classCode == kClass_Runway ||
        NamedAirportMaintain(instance)) {
      ++i;
      continue;
    }
    instance->ReduceHealth(rate);
    ++decayCounter;
    if (instance->health < 0.5f) {
      // The chance of starting particles rises as health falls: at health 0.2 the threshold is 20,
      // a 4% chance a day.
      const float threshold = (1.0f - instance->health) * 25.0f;
      if (Noise_RandomFloatInRange(0.0f, 500.0f) < threshold) UpdateInstanceParticles(instance, true);
    }
    if (instance->health > 0.0f) {
      ++i;
      continue;
    }
    PostNotice(table,
               FormatText("Your %s has decayed into ruin and been destroyed.", InstanceTypeName(instance).c_str()),
               "Building destroyed");
    if (cSimulation_Clock* clock = GameClockOf(table)) clock->SetSpeed(1);
    RemoveInstance(instance);
  }
}

// Capacity is the repairCapability sum of the functional maintenance services with a
// cServiceFacility type, shared equally per decayed building. For example, capacity 100 and four
// decayed buildings give a share of 25; a building costing 500 gains 0.05 health, capped at 1. The
// share is booked to the stats once for each building repaired.
void cEntity_BuildingManager::ApplyDailyRepairs() {
  // With nothing decayed there is nothing to share the capacity among; the
  // division would give an infinite or undefined share.
  if (decayCounter == 0) return;
  float capacity = 0.0f;
  for (ServiceInstance* service : maintenanceServices) {
    auto* type = dynamic_cast<cServiceFacility*>(service->GetType());
    if (type && service->IsFunctional()) capacity += type->repairCapability;
  }
  const float share = capacity / static_cast<float>(decayCounter);
  if (!std::isfinite(share)) return;
  cEntity_StatManager* stats = table_ ? table_->statManager : nullptr;
  for (size_t i = 0; i < placed.size(); ++i) {
    BOInstance* instance = placed[i];
    if (!instance->IsFunctional() || instance->health >= 1.0f) continue;
    const float cost = instance->GetType() ? instance->GetType()->GetBuildCost() : 0.0f;
    // A type that costs nothing is repaired in full by any positive share.
    const float gain = cost != 0.0f ? share / cost : (share > 0.0f ? 1.0f : 0.0f);
    if (std::isfinite(gain)) instance->health = std::min(1.0f, instance->health + gain);
    if (stats) {
      stats->block.upkeepPaid += share;
      stats->block.cash -= share;
      if (-share > 0.0f) {
        stats->block.income += -share;
      } else {
        stats->block.expenses += share;
      }
    }
    // Once above half health, the building's particles are turned off.
    if (instance->health > 0.5f) UpdateInstanceParticles(instance, false);
  }
}

// Called every tick, so each runway's functional state follows its current state within one tick.
void cEntity_BuildingManager::RecheckRunways() {
  for (RunwayInstance* runway : runways) runway->RefreshFunctional();
}

// Moves the matching type words of every group from listA to listB when the type becomes
// available, and back when it does not. A group where something moved gets state 1 once listA is
// empty, which starts the day countdown; it gets state 0 again when listA refills.
void cEntity_BuildingManager::NotifyTypeAvailable(OID word, bool available) {
  // Every one of the sixteen levels: the definitions may require types for
  // any of them, and the day step counts all sixteen down.
  for (TypeWordGroup& group : typeWordGroups) {
    std::vector<OID>& source = available ? group.listA : group.listB;
    std::vector<OID>& destination = available ? group.listB : group.listA;
    if (source.empty() && destination.empty()) continue;
    bool moved = false;
    for (size_t i = 0; i < source.size();) {
      if (SameType(source[i], word)) {
        destination.push_back(source[i]);
        source.erase(source.begin() + static_cast<std::ptrdiff_t>(i));
        moved = true;
      } else {
        ++i;
      }
    }
    if (!moved) continue;
    if (available && group.listA.empty()) group.state = 1;
    if (!available && !group.listA.empty()) group.state = 0;
  }
}
