// The game manager's world build, world reset and final teardown. Each step
// runs only when its manager exists (a partly loaded game still clears).
#include <cfloat>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/RoadManager.h"
#include "engine/frame/ParticleFactory.h"
#include "engine/frame/ParticleService.h"
#include "engine/frame/TimeService.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCursor.h"
#include "game/KV9ActionManager.h"
#include "game/KV9GameManager.h"
#include "game/WorldPartOps.h"
#include "platform/DebugOutput.h"
#include "scene/AlphaManager.h"
#include "scene/AudioManager.h"
#include "scene/ParticleFactoryManager.h"
#include "simulation/AirportManager.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/GameScenario.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"
#include "simulation/WeatherManager.h"

namespace {

// Gives null for a null entity, or for one whose class does not derive from Ops. The caller then
// skips the step.
template <typename Ops, typename T>
Ops* OpsOf(T* entity) {
  return entity ? dynamic_cast<Ops*>(entity) : nullptr;
}

}  // namespace

// Fails only without a table. Every other step runs only when its manager exists and offers its
// interface, and the result is Ok even when steps were skipped. Each step is followed by a
// SetLoadingProgress call: 30 after the terrain, 2 or 4 after the others.
CoreStatus cKV9_GameManager::BuildWorld(bool) {
  if (!table_) return status::Fail;
  cKV9_GlobalWrapper& t = *table_;
  // Leaves the cursor normal and unlocked before anything is built.
  ResetPointer();
  if (t.alphaManager) t.alphaManager->AllocateLists();
  SetLoadingProgress(2);
  if (auto* terrain = OpsOf<TerrainManagerOps>(terrainManager_)) terrain->BuildWorld();
  SetLoadingProgress(30);
  auto* plot = OpsOf<GamePlotOps>(t.gamePlot);
  // The plot is kept for the placement switch: on from just after the simulation starts, through
  // the path finder, roads, contracts, building relink and taxiways, then off.
  if (plot) plot->BuildWorld();
  SetLoadingProgress(4);
  if (t.simulation) t.simulation->Start();
  SetLoadingProgress(2);
  if (plot) plot->SetPlacement(1);
  SetLoadingProgress(2);
  if (t.pathFinder) t.pathFinder->Start();
  SetLoadingProgress(2);
  if (auto* roads = OpsOf<RoadManagerOps>(t.roadManager)) roads->BuildWorld();
  SetLoadingProgress(2);
  if (t.contractManager) t.contractManager->Start();
  SetLoadingProgress(4);
  if (auto* buildings = OpsOf<BuildingManagerOps>(t.buildingManager)) buildings->RelinkAfterLoad();
  SetLoadingProgress(2);
  if (auto* taxiways = OpsOf<TaxiwayManagerOps>(taxiwayManager_)) taxiways->BuildWorld();
  SetLoadingProgress(2);
  if (plot) plot->SetPlacement(0);
  SetLoadingProgress(2);
  if (auto* weather = OpsOf<WeatherManagerOps>(t.weatherManager)) weather->Start();
  SetLoadingProgress(2);
  if (t.eventManager) t.eventManager->Start();
  SetLoadingProgress(2);
  // The audio manager goes on the time service's timeline by time with 0.1, and the particle
  // factory manager below by frames with 1.0.
  if (t.audioManager) TimeService_AddItemTimeline(t.audioManager, 1, TimeEvent::kByTime, 0.1f, FLT_MAX, false);
  SetLoadingProgress(2);
  if (t.statManager) t.statManager->Start();
  SetLoadingProgress(2);
  if (auto* airport = OpsOf<StartStopOps>(t.airportManager)) airport->Start();
  SetLoadingProgress(2);
  if (auto* scenario = OpsOf<ScenarioOps>(t.scenario)) scenario->Start();
  SetLoadingProgress(2);
  if (t.particleFactoryManager)
    TimeService_AddItemTimeline(t.particleFactoryManager, 1, TimeEvent::kByFrames, 1.0f, FLT_MAX, false);
  SetLoadingProgress(2);
  if (auto* ambient = OpsOf<AmbientManagerOps>(ambientManager_)) ambient->RegisterAndRestore();
  SetLoadingProgress(2);
  // The run log's mark that a new or loaded game reached its world.
  platform::OutputDebugTrace("[KV9GM::BuildWorld] the world is built\n");
  return status::Ok;
}

// Ok without a table. Services that run on the clock stop first, then the placed content, then the
// simulation, terrain and scenario, and last the alpha lists and particles. Only steps whose
// manager exists run.
CoreStatus cKV9_GameManager::ClearWorld() {
  if (!table_) return status::Ok;
  cKV9_GlobalWrapper& t = *table_;
  if (auto* airport = OpsOf<StartStopOps>(t.airportManager)) airport->Stop();
  // The stat manager has no stop here; it is taken off the simulation's clock, and only when both
  // exist.
  if (t.statManager && t.simulation) t.simulation->clock.UnregisterTimeObject(t.statManager);
  if (t.contractManager) t.contractManager->Stop();
  if (auto* weather = OpsOf<WeatherManagerOps>(t.weatherManager)) weather->Stop();
  if (t.eventManager) t.eventManager->Stop();

  if (auto* ambient = OpsOf<AmbientManagerOps>(ambientManager_)) ambient->Clear();
  if (auto* buildings = OpsOf<BuildingManagerOps>(t.buildingManager)) buildings->Reset();
  if (auto* plot = OpsOf<GamePlotOps>(t.gamePlot)) plot->ClearWorld();

  if (auto* roads = OpsOf<RoadManagerOps>(t.roadManager)) {
    roads->Clear();
    // The model handed over by the road manager is released here; a null one is skipped.
    if (C3DModel* model = roads->TakeRoadModel()) model->Release();
    // Removed before ReleaseLists below, and only when both the alpha manager and the updatee
    // exist.
    if (t.alphaManager && roads->GetAlphaUpdatee()) t.alphaManager->RemoveUpdatee(roads->GetAlphaUpdatee());
  }

  if (auto* taxiways = OpsOf<TaxiwayManagerOps>(taxiwayManager_)) taxiways->Clear();
  // The path finder gets the simulation's clock, or null without a simulation. This runs before
  // the simulation stops.
  if (t.pathFinder) t.pathFinder->Clear(t.simulation ? &t.simulation->clock : nullptr);

  if (t.simulation) t.simulation->Stop();
  if (auto* terrain = OpsOf<TerrainManagerOps>(terrainManager_)) terrain->StopTerrain();
  if (auto* scenario = OpsOf<ScenarioOps>(t.scenario)) scenario->Stop();

  if (t.alphaManager) t.alphaManager->ReleaseLists();
  if (t.particleFactoryManager) t.particleFactoryManager->Clear();

  // Actions are reset only when the action manager is a cKV9_ActionManager.
  if (auto* actions = dynamic_cast<cKV9_ActionManager*>(GetActionManager())) actions->InitializeActions();
  ResetPointer();
  return status::Ok;
}

void cKV9_GameManager::ResetPointer() {
  auto* cursor = dynamic_cast<cEntity_GameCursor*>(GetCursor());
  // Without a cursor, or with one of another class, nothing changes.
  if (!cursor) return;
  cursor->SetNormal();
  if (cursor->IsLocked()) cursor->Unlock();
}

// Run calls this after its loop. Particle factories are only marked for removal, and the list is
// emptied. The table's path finder is deleted and nulled, so a later ClearWorld skips it.
void cKV9_GameManager::Terminate() {
  ClearWorld();
  for (cEntity_ParticleFactory* factory : particleFactories_) {
    if (factory) factory->MarkForRemoval();
  }
  particleFactories_.clear();
  if (table_ && table_->pathFinder) {
    // Cleared only when it is the same object, so the member is not left pointing at the deleted
    // path finder.
    if (table_->pathFinder == pathFinder_) pathFinder_ = nullptr;
    delete table_->pathFinder;
    table_->pathFinder = nullptr;
  }
}
