/*
 * Builds the game's action list from two tables the caller hands in and from the game's spawn
 * table. SetScreenActions and SetScreenSpawns only store pointers in file-level variables, so they
 * must be called before a manager is constructed: the constructor reads them once. The constructor
 * adds the engine's spawns, then each screen action, then one or more spawns per game spawn row.
 * The three hosts belong to the manager and are handed to the world spawns, and the destructor
 * releases the spawns before the hosts go.
 */
#include "game/KV9ActionManager.h"

#include <string>
#include <vector>

#include "base/StringUtil.h"
#include "engine/entity/ActionBase.h"
#include "engine/frame/BaseCamera.h"
#include "engine/frame/BaseCursor.h"
#include "engine/frame/ParticleService.h"
#include "engine/frame/PhysicsService.h"
#include "engine/frame/RenderService.h"
#include "engine/frame/TimeService.h"
#include "game/GameScenarioHost.h"
#include "game/GameSpawns.h"
#include "game/GameTerrainHost.h"
#include "game/GameWeatherHost.h"
#include "game/world/WorldSpawns.h"

namespace {
// Shared by every manager instance and not owned: the rows must outlive each constructor call that
// reads them.
const ScreenActionRow* screenRows_ = nullptr;
size_t screenCount_ = 0;
const GameSpawnRow* screenSpawns_ = nullptr;
size_t screenSpawnCount_ = 0;

// The maker the screens hand in for a spawn name, or null.
cSpawn_Base* (*ScreenSpawnMaker(const char* spawnName))() {
  // A linear search where the first row that has a maker and matches the name, ignoring case,
  // wins; rows with a null maker are passed over.
  for (size_t i = 0; i < screenSpawnCount_; ++i) {
    if (screenSpawns_[i].make && str::EqualsNoCase(screenSpawns_[i].spawnName, spawnName)) return screenSpawns_[i].make;
  }
  return nullptr;
}
}  // namespace

void cKV9_ActionManager::SetScreenSpawns(const GameSpawnRow* rows, size_t count) {
  screenSpawns_ = rows;
  // A null table forces the count to 0, so the loops never index through a null pointer whatever
  // count was given.
  screenSpawnCount_ = rows ? count : 0;
}

void cKV9_ActionManager::SetScreenActions(const ScreenActionRow* rows, size_t count) {
  screenRows_ = rows;
  screenCount_ = rows ? count : 0;
}

cKV9_ActionManager::cKV9_ActionManager(cEntity_Manager* entityManager)
    : cActionManager(entityManager),
      scenarioHost_(std::make_unique<GameScenarioHost>(entityManager)),
      weatherHost_(std::make_unique<GameWeatherHost>(entityManager)),
      terrainHost_(std::make_unique<GameTerrainHost>(entityManager)) {
  // The engine's six built-in spawns come first, as the engine's own
  // manager creates them.
  AddSpawn(new SpawnBaseCamera());
  AddSpawn(new SpawnBaseCursor());
  AddSpawn(new SpawnTimeService());
  AddSpawn(new SpawnParticleService());
  AddSpawn(new SpawnPhysicsService());
  AddSpawn(new SpawnRenderService());
  // Screen actions are added in table order, and a row without a maker is left out.
  for (size_t i = 0; i < screenCount_; ++i) {
    if (screenRows_[i].make) AddAction(screenRows_[i].make(GetGlobalWrapper()));
  }
  // Every world spawn is made up front; those no row claims stay in the vector and are destroyed
  // when the constructor returns.
  std::vector<std::unique_ptr<cSpawn_Base>> world =
      MakeWorldSpawns(WorldHosts{scenarioHost_.get(), weatherHost_.get(), terrainHost_.get()});
  size_t count = 0;
  const GameSpawnRow* rows = GetGameSpawnRows(&count);
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].make) {
      AddSpawn(rows[i].make());
      continue;
    }
    if (auto make = ScreenSpawnMaker(rows[i].spawnName)) {
      AddSpawn(make());
      continue;
    }
    // The loop does not stop at a match: each world spawn with the row's name is added, and
    // release leaves a null entry, so a later row with the same name finds nothing.
    for (auto& spawn : world) {
      if (spawn && str::EqualsNoCase(spawn->GetName(), rows[i].spawnName)) AddSpawn(spawn.release());
    }
  }
}

// The body runs before the members are destroyed, so the spawns are released while the hosts they
// were given still exist.
cKV9_ActionManager::~cKV9_ActionManager() {
  // The spawns go first: none may outlive the hosts it hands out.
  ReleaseAll();
}

void cKV9_ActionManager::InitializeActions() {
  for (cAction_Base* action : GetActions()) action->Reset();
}
