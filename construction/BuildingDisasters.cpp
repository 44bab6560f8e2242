// Earthquake and tornado damage to placed buildings. Terminals and runways
// are exempt: a disaster leaves them intact.
#include <cmath>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/math/JVector.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

// Applies earthquake and tornado damage to placed buildings as health loss. A building is
// destroyed at health 0 or below, with a notice, the clock set to speed 1, removal and a minimap
// update. Below half health it may start particles. Terminals and runways are restored to full
// health instead.
bool Exempt(BOInstance* instance) {
  const uint8_t classCode = OidClass(instance->word);
  return classCode == kClass_Terminal || classCode == kClass_Runway;
}

std::string InstanceTypeName(BOInstance* instance) {
  return instance->GetType() ? instance->GetType()->GetName() : std::string();
}

}  // namespace

// Walks every class, id and level. Damage is a hundredth of the magnitude, so magnitude 30 takes
// 0.3 health.
void cEntity_BuildingManager::ApplyEarthquakeDamage(int32_t magnitude) {
  cKV9_GlobalWrapper* table = table_;
  uint32_t total = 0;
  for (uint8_t c = 0; c < kBuildingClassCount; ++c)
    for (uint16_t id = 0; id < GetTypeIdCount(c); ++id)
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level)
        if (cBuildableObject* type = GetBuildingType(c, id, level)) total += type->GetInstanceCount();
  // With no placed instances of any type the quake has nothing to damage, so the walk is skipped.
  if (total == 0) return;
  const float damage = static_cast<float>(magnitude) * 0.01f;
  for (uint8_t c = 0; c < kBuildingClassCount; ++c) {
    for (uint16_t id = 0; id < GetTypeIdCount(c); ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = GetBuildingType(c, id, level);
        if (!type) continue;
        for (size_t i = 0; i < type->PlacedInstances().size();) {
          BOInstance* instance = type->PlacedInstances()[i];
          if (Exempt(instance)) {
            instance->health = 1.0f;
          } else {
            instance->health -= damage;
          }
          if (instance->health < 0.5f) {
            const float threshold = (1.0f - instance->health) * 25.0f;
            // The range is ten times narrower than daily decay's: at health 0.3 the threshold is
            // 17.5, a 35% chance.
            if (Noise_RandomFloatInRange(0.0f, 50.0f) < threshold) UpdateInstanceParticles(instance, true);
          }
          if (instance->health > 0.0f) {
            ++i;
            continue;
          }
          UpdateInstanceParticles(instance, false);
          PostNotice(table, FormatText("An eartquake destroyed your %s.", InstanceTypeName(instance).c_str()),
                     "Building destroyed");
          if (cSimulation_Clock* clock = GameClockOf(table)) clock->SetSpeed(1);
          // Removal takes it out of the type's list: the next building moves
          // into place i.
          RemoveInstance(instance);
          if (table && table->gamePlot) table->gamePlot->UpdateMiniMap();
        }
      }
    }
  }
}

// Hits only the building on the cell under the funnel. Positions are taken relative to the world's
// centre: in a 1000-wide world with 10-unit cells, x = -495 maps to cell 0.
void cEntity_BuildingManager::ApplyTornadoDamage(const JVector& position) {
  cKV9_GlobalWrapper* table = table_;
  cEntity_GamePlot* plot = table ? table->gamePlot : nullptr;
  if (!plot) return;
  const float cell = plot->GetCellSize();
  if (!(cell > 0.0f)) return;
  // Floor, not truncation: a funnel just off the low edges would otherwise
  // land on cell 0 and hit the building standing there.
  const float fx = std::floor((plot->GetWorldSizeX() * 0.5f + position.x) / cell);
  const float fy = std::floor((plot->GetWorldSizeZ() * 0.5f + position.z) / cell);
  // Cells outside 0 to 65535 on either axis, and a NaN from the position, are ignored.
  if (!(fx >= 0.0f && fy >= 0.0f && fx < 65536.0f && fy < 65536.0f)) return;
  BOInstance* instance = GetInstanceAt(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
  if (!instance) return;
  // A building at health 1 or below always ends at -1 or lower, so only exempt buildings, or ones
  // above health 2, survive. Exempt ones are restored to 1 yet still get the damage notice.
  const float damage = Noise_RandomFloatInRange(2.0f, 8.0f);
  const float left = instance->health - damage;
  if (Exempt(instance) || left > 0.0f) {
    instance->health = Exempt(instance) ? 1.0f : left;
    PostNotice(table, FormatText("Your %s has been damaged by the tornado!", InstanceTypeName(instance).c_str()),
               "Tornado damage!");
    return;
  }
  instance->health = 0.0f;
  UpdateInstanceParticles(instance, false);
  PostNotice(table, FormatText("A tornado destroyed your %s.", InstanceTypeName(instance).c_str()),
             "Building destroyed");
  if (cSimulation_Clock* clock = GameClockOf(table)) clock->SetSpeed(1);
  RemoveInstance(instance);
  plot->UpdateMiniMap();
}
