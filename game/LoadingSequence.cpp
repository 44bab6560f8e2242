// The game manager's loading sequence and its loading bar.
#include <list>
#include <new>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/BaseCursor.h"
#include "engine/frame/ParticleFactory.h"
#include "engine/frame/ParticleService.h"
#include "engine/frame/RenderService.h"
#include "engine/services/C3DPass.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameKV9.h"
#include "game/KV9GameManager.h"
#include "game/WorldPartOps.h"
#include "game/world/TerrainManager.h"
#include "gui/core/GUIEntity.h"
#include "platform/DebugOutput.h"
#include "scene/AlphaManager.h"
#include "scene/AudioManager.h"
#include "scene/ParticleFactoryManager.h"
#include "scene/ParticleFactoryTable.h"
#include "simulation/AirportManager.h"
#include "simulation/AmbientManager.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/GameScenario.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"
#include "simulation/WeatherManager.h"

namespace {

using Names = std::list<std::string>;

// Null when there is no table or its scenario does not implement ScenarioOps; callers then skip
// the scenario step.
ScenarioOps* ScenarioOf(cKV9_GlobalWrapper* table) {
  return table ? dynamic_cast<ScenarioOps*>(table->scenario) : nullptr;
}

}  // namespace

// Keeps the loading text shown at the moment of failure beside the reason, so a report can name
// the step as well as the cause; always returns false.
bool cKV9_GameManager::Fail(const std::string& why) {
  failedText_ = GetLoadingText();
  failure_ = why;
  return false;
}

// Spawns by name and checks the type; on either failure the reason is recorded through Fail and
// null comes back, so a caller only has to return. The table field is written only on success.
template <typename T>
T* cKV9_GameManager::SpawnManager(const char* spawnName, T** field) {
  cEntity_Base* made = nullptr;
  SpawnEntity(spawnName, &made);
  if (!made) {
    Fail(std::string("no spawn ") + spawnName);
    return nullptr;
  }
  T* typed = dynamic_cast<T*>(made);
  if (!typed) {
    Fail(std::string(spawnName) + " made another kind of entity");
    return nullptr;
  }
  if (field) *field = typed;
  return typed;
}

// Runs start-up in a fixed order because later managers find earlier ones through the service
// table: the contracts need the building tables, the event step reuses what the simulation made,
// and the factory spawn reads the particle service. Each checked step that fails ends the load
// with status::Fail and leaves what was already spawned in place.
CoreStatus cKV9_GameManager::InitGameSystem() {
  // Cleared first so a report after a second attempt shows only this attempt's failure.
  failedText_.clear();
  failure_.clear();
  // Logs the fixed failure message and yields status::Fail; used directly where the failing call
  // has already recorded its reason.
  auto failed = []() {
    platform::OutputDebugString(std::string(kFailedMessage) + "\n");
    return status::Fail;
  };
  auto stop = [this, &failed](const std::string& why) {
    Fail(why);
    return failed();
  };
  if (!table_) {
    return stop("no game service table");
  }
  cKV9_GlobalWrapper& t = *table_;
  // Restarts the bar at zero and rereads its texture range and full width.
  SetLoadingProgress(0, true);

  // Each name adds 0.02 to the bar, and the later steps add 0.80, so a finished load stands at
  // 0.80 plus 0.02 per name, clamped at 1.0.
  for (const char* name : kRenderServiceNames) {
    cRenderService* service = FindRenderService(name);
    C3DPass* pass = service ? service->GetRenderPass() : nullptr;
    if (!pass) {
      // Every later step draws into these passes: a missing one is a
      // broken start-up script, not a detail.
      return stop(std::string("no render service ") + name);
    }
    pass->EnableFog();
    pass->SetFogColour(0.5f, 0.5f, 0.5f);
    pass->SetFogDensity(0.001f);
    pass->SetFogValueA(0.5f);
    pass->SetFogValueB(0.9f);
    SetLoadingProgress(2);
  }
  cEntity_Manager* entities = GetEntityManager();
  // Both factory steps at the end use this service without checking it again, so the load stops
  // here when it is missing.
  particleService_ = entities ? dynamic_cast<cParticleService*>(entities->FindEntity("ParticleService")) : nullptr;
  if (!particleService_) {
    return stop("no particle service ParticleService");
  }
  SetLoadingProgress(2);

  // 1. The root game entity and its scenario.
  SetLoadingText("Loading main game...");
  cEntity_GameKV9* game = SpawnManager<cEntity_GameKV9>("SPN::KV9:GAME", &t.game);
  if (!game) return failed();
  if (status::Failed(game->SpawnScenario())) {
    return stop("no spawn SPN::KV9:SCENARIO");
  }
  AddKeySocket(game);
  // Turns the bar back on: once a scenario exists, SetLoadingProgress draws nothing while its
  // progress display is 0.
  if (ScenarioOps* scenario = ScenarioOf(table_)) scenario->SetProgressDisplay(1);
  SetLoadingProgress(2);

  // 2. Audio.
  SetLoadingText("Loading audio systems...");
  Names services{"TimeService"};
  cEntity_AudioManager* audio = SpawnManager<cEntity_AudioManager>("SPN::KV9:AUDIO:MANAGER", &t.audioManager);
  if (!audio) return failed();
  if (status::Failed(audio->LoadVolumes())) return stop("SPN::KV9:AUDIO:MANAGER set-up failed");
  mainMenuPending_ = 1;
  AttachToServices(services, audio);
  SetLoadingProgress(2);

  // 3. Alpha manager.
  SetLoadingText("Loading alpha manager...");
  services = {"AlphaService"};
  cEntity_AlphaManager* alpha = SpawnManager<cEntity_AlphaManager>("SPN::KV9:ALPHAMANAGER", &t.alphaManager);
  if (!alpha) return failed();
  if (!alpha->InitLists()) return stop("SPN::KV9:ALPHAMANAGER set-up failed");
  AttachToServices(services, alpha);
  SetLoadingProgress(2);

  // 4. Terrain manager.
  SetLoadingText("Loading terrain manager...");
  services = {"EnvironmentService"};
  // Spawned as a plain entity: the table gets the concrete terrain type, which is null for any
  // other kind, while set-up goes through TerrainManagerOps, and a spawn lacking that interface
  // stops the load.
  terrainManager_ = SpawnManager<cEntity_Base>("SPN::KV9:TERRAIN:MANAGER", nullptr);
  if (!terrainManager_) return failed();
  t.terrainManager = dynamic_cast<cEntity_TerrainManager*>(terrainManager_);
  auto* terrain = dynamic_cast<TerrainManagerOps*>(terrainManager_);
  if (!terrain || status::Failed(terrain->InitTerrain()))
    return stop("SPN::KV9:TERRAIN:MANAGER set-up failed");
  AttachToServices(services, terrainManager_);
  SetLoadingProgress(2);

  // 5. Road manager: materials, result not looked at.
  SetLoadingText("Loading road manager...");
  cEntity_RoadManager* roads = SpawnManager<cEntity_RoadManager>("SPN::KV9:ROAD:MANAGER", &t.roadManager);
  if (!roads) return failed();
  t.roadNetwork = roads;
  // A road manager without RoadManagerOps loads no materials, and a failed load does not stop the
  // start-up.
  if (auto* ops = dynamic_cast<RoadManagerOps*>(roads)) ops->LoadMaterials();
  SetLoadingProgress(2);

  // 6. Taxiway manager.
  SetLoadingText("Loading taxiway manager...");
  services = {"EnvironmentService"};
  taxiwayManager_ = SpawnManager<cEntity_Base>("SPN::KV9:TAXIWAY:MANAGER", nullptr);
  if (!taxiwayManager_) return failed();
  t.taxiwayManager = dynamic_cast<cEntity_TaxiwayManager*>(taxiwayManager_);
  AttachToServices(services, taxiwayManager_);
  SetLoadingProgress(2);

  // 7. Game plot.
  SetLoadingText("Loading gameplot...");
  services = {"EnvironmentService", "TimeService"};
  cEntity_GamePlot* plot = SpawnManager<cEntity_GamePlot>("SPN::KV9:GAMEPLOT", &t.gamePlot);
  if (!plot) return failed();
  t.landPlot = plot;
  AttachToServices(services, plot);
  SetLoadingProgress(2);

  // 8. Ambient traffic.
  SetLoadingText("Loading ambient manager...");
  services = {"AmbientRenderService", "TimeService"};
  ambientManager_ = SpawnManager<cEntity_Base>("SPN::KV9:AMBIENTMANAGER", nullptr);
  if (!ambientManager_) return failed();
  t.ambientManager = dynamic_cast<cEntity_AmbientManager*>(ambientManager_);
  auto* ambient = dynamic_cast<AmbientManagerOps*>(ambientManager_);
  if (!ambient || status::Failed(ambient->LoadSettings()))
    return stop("SPN::KV9:AMBIENTMANAGER set-up failed");
  AttachToServices(services, ambientManager_);
  SetLoadingProgress(2);

  // 9. Contracts.
  SetLoadingText("Loading contract manager...");
  cEntity_ContractManager* contracts =
      SpawnManager<cEntity_ContractManager>(cEntity_ContractManager::kSpawnName, &t.contractManager);
  if (!contracts) return failed();
  // This step takes 27 hundredths of the bar, and 13 more follow the building tables; the
  // contracts attach to no service.
  SetLoadingProgress(27);

  // 10. Buildings; then the contracts start with the building tables read.
  SetLoadingText("Loading building manager...");
  services = {"RenderService", "TimeService"};
  cEntity_BuildingManager* buildings =
      SpawnManager<cEntity_BuildingManager>("SPN::KV9:BUILDINGMANAGER", &t.buildingManager);
  if (!buildings) return failed();
  t.airportBuildings = buildings;
  if (auto* ops = dynamic_cast<BuildingManagerOps*>(buildings)) ops->LoadDataTables();
  SetLoadingProgress(13);
  // Runs before the building manager joins its services; neither this nor LoadDataTables is
  // checked for failure.
  contracts->Init();
  AttachToServices(services, buildings);
  SetLoadingProgress(2);

  // 11. The simulation; its Init spawns the airline and event managers.
  SetLoadingText("Loading simulator...");
  services = {"TimeService"};
  cEntity_Simulation* simulation = SpawnManager<cEntity_Simulation>(cEntity_Simulation::kSpawnName, &t.simulation);
  if (!simulation) return failed();
  AttachToServices(services, simulation);
  // Init follows AttachToServices, and nothing from Init is checked here.
  simulation->Init();
  SetLoadingProgress(4);

  // 12. The path finder is made, not spawned. It searches queued requests
  // on the game clock's ticks: every world build registers it there.
  SetLoadingText("Loading pathfinder...");
  // Made once and kept across repeated start-ups; with nothrow an allocation failure leaves it
  // null, the clock link is skipped and loading goes on.
  if (!t.pathFinder) t.pathFinder = pathFinder_ = new (std::nothrow) cPathFinder();
  if (t.pathFinder) t.pathFinder->clock = &simulation->clock;

  // 13. Weather.
  SetLoadingText("Loading weather manager...");
  cEntity_WeatherManager* weather =
      SpawnManager<cEntity_WeatherManager>("SPN::KV9:WEATHERMANAGER", &t.weatherManager);
  if (!weather) return failed();
  auto* weatherOps = dynamic_cast<WeatherManagerOps*>(weather);
  if (!weatherOps || status::Failed(weatherOps->Init()))
    return stop("SPN::KV9:WEATHERMANAGER set-up failed");
  SetLoadingProgress(2);

  // 14. Events: the simulation has made the event manager already; it is
  // initialised, not spawned a second time.
  SetLoadingText("Loading event manager...");
  // Reuses the event manager already in the table and spawns one only when the table has none.
  cEntity_EventManager* events = t.eventManager;
  if (!events) events = SpawnManager<cEntity_EventManager>(cEntity_EventManager::kSpawnName, &t.eventManager);
  if (!events) return failed();
  if (status::Failed(events->Init())) return stop(std::string(cEntity_EventManager::kSpawnName) + " set-up failed");
  SetLoadingProgress(2);

  // 15. Statistics.
  SetLoadingText("Loading statistics manager...");
  if (!SpawnManager<cEntity_StatManager>(cEntity_StatManager::kSpawnName, &t.statManager)) return failed();
  SetLoadingProgress(2);

  // 16. Airport manager.
  SetLoadingText("Loading airport manager...");
  cEntity_AirportManager* airport =
      SpawnManager<cEntity_AirportManager>("SPN::KV9:AIRPORTMANAGER", &t.airportManager);
  if (!airport) return failed();
  auto* airportOps = dynamic_cast<StartStopOps*>(airport);
  if (!airportOps || status::Failed(airportOps->Init()))
    return stop("SPN::KV9:AIRPORTMANAGER set-up failed");
  SetLoadingProgress(2);

  // 17. Particle effects (the loading text stays).
  cEntity_ParticleFactoryManager* effects = SpawnManager<cEntity_ParticleFactoryManager>(
      "SPN::KV9:PARTICLE:FACTORY:MANAGER", &t.particleFactoryManager);
  if (!effects) return failed();
  if (status::Failed(effects->InitEffects())) return stop("SPN::KV9:PARTICLE:FACTORY:MANAGER set-up failed");
  SetLoadingProgress(2);

  // 18. The factory table.
  SetLoadingText("Loading particle system...");
  // LoadFactories records its own reason, so only the fixed failure message is logged here.
  if (status::Failed(LoadFactories())) return failed();
  SetLoadingProgress(2);

  // 19. One factory entity per definition.
  if (status::Failed(SpawnParticleFactories())) return failed();
  SetLoadingProgress(2);

  // 20. Done.
  SetLoadingText("Loading interface...");
  platform::OutputDebugTrace(std::string(kFinishedMessage) + "\n");
  // Optional callback; cSkyvane registers one that ends its splash screen.
  if (onFinished_) onFinished_(finishedContext_);
  SetLoadingProgress(2);
  return status::Ok;
}

// Reads the factory table from the entity manager's resource path, or an empty path without one,
// with the particle service and renderer. The three default factories are written only after a
// successful read.
CoreStatus cKV9_GameManager::LoadFactories() {
  cEntity_Manager* entities = GetEntityManager();
  cParticleFactoryTable table;
  FactoryTableResult result;
  if (status::Failed(table.Load(entities ? entities->GetResourcePath() : std::string(), kFactoryTable, particleService_,
                                table_ ? table_->graphics : nullptr, &result))) {
    Fail(std::string("cannot read ") + kFactoryTable);
    return status::Fail;
  }
  defaultRainFactory = result.defaultRain;
  defaultSnowFactory = result.defaultSnow;
  defaultSmokeFactory = result.defaultSmoke;
  return status::Ok;
}

// Makes one factory entity per factory the particle service now holds, so it must run after
// LoadFactories. Factory i is added to the service, given the renderer, then initialised with i as
// its index, cast to 16 bits.
CoreStatus cKV9_GameManager::SpawnParticleFactories() {
  cEntity_Manager* entities = GetEntityManager();
  const int32_t count = particleService_->GetFactoryCount();
  // Sized up front with nulls: on failure the entries from index i on stay null, and factories
  // made earlier stay in the service.
  particleFactories_.assign(static_cast<size_t>(count), nullptr);
  for (int32_t i = 0; i < count; ++i) {
    cEntity_Base* made = nullptr;
    if (entities) entities->CreateEntityByName(cEntity_ParticleFactory::kSpawnName, &made);
    auto* factory = dynamic_cast<cEntity_ParticleFactory*>(made);
    if (!factory) {
      // An entity of the wrong type is queued for removal; a factory whose Init fails stays in
      // place.
      if (made) made->MarkForRemoval();
      Fail(std::string("no spawn ") + cEntity_ParticleFactory::kSpawnName);
      return status::Fail;
    }
    particleFactories_[static_cast<size_t>(i)] = factory;
    particleService_->AddItem(factory);
    factory->Initialize();
    if (table_) factory->SetRenderer(table_->graphics);
    if (status::Failed(factory->cParticleServiceItem::Init(static_cast<uint16_t>(i)))) {
      Fail(std::string(cEntity_ParticleFactory::kSpawnName) + " set-up failed");
      return status::Fail;
    }
    Names services{"AlphaService", "TimeService"};
    AttachToServices(services, factory);
  }
  return status::Ok;
}

// Advances the bar by steps hundredths, clamped at 1.0, then renders a frame so the bar shows
// during the blocking load. For example, 27 steps from 0.45 give 0.72: the U span becomes a to a +
// (b - a) * 0.72 and the width 0.72 of full. Returns 0 without drawing while the scenario's
// display is off, else 1.
int32_t cKV9_GameManager::SetLoadingProgress(uint32_t steps, bool reset) {
  if (table_ && table_->scenario) {
    ScenarioOps* scenario = ScenarioOf(table_);
    // A scenario that is not ScenarioOps counts as display off.
    if (!scenario || scenario->GetProgressDisplay() == 0) return 0;
  }
  if (!scaleRead_ && loadingBar_) {
    fullScale_ = *loadingBar_->GetScaleXPtr();
    scaleRead_ = true;
  }
  // A reset takes the bar's current texture range and width as the new full extent.
  if (reset) {
    if (loadingBar_) {
      loadingBar_->GetUV0(uvRange_);
      fullScale_ = *loadingBar_->GetScaleXPtr();
      scaleRead_ = true;
    }
    fraction_ = 0.0f;
  } else {
    fraction_ += static_cast<float>(steps) * 0.01f;
    if (fraction_ > 1.0f) fraction_ = 1.0f;
  }
  // A call with 100 or more steps ends loading: the bar and the loading scene (scnLoading, else
  // scnMMLoading) are hidden and the cursor is shown. The bar is still set to full below.
  if (steps >= 100) {
    Panelis* gui = table_ ? table_->gui : nullptr;
    if (loadingBar_) loadingBar_->SetVisible(0);
    if (gui) {
      GUIEntity* scene = gui->FindEntity("scnLoading");
      if (!scene) scene = gui->FindEntity("scnMMLoading");
      if (scene) scene->SetVisible(0);
    }
    if (cEntity_BaseCursor* cursor = GetCursor()) cursor->Show();
  }
  if (loadingBar_) {
    const float a = uvRange_[0];
    const float b = uvRange_[1];
    loadingBar_->SetUV0(a, a + (b - a) * fraction_);
    loadingBar_->SetScale(fraction_ * fullScale_, *loadingBar_->GetScaleYPtr(), *loadingBar_->GetScaleZPtr(), true);
  }
  // The flag marks a loading frame while it renders; no frame is drawn from here while a main
  // frame render is under way.
  g_loadingFrameInProgress = true;
  Core3D* renderer = table_ ? table_->graphics : nullptr;
  if (!g_mainFrameRenderInProgress && renderer) {
    renderer->Update(0.01f);
    renderer->RenderFrame();
  }
  g_loadingFrameInProgress = false;
  return 1;
}
