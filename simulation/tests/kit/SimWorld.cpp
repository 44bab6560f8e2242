/*
 * Builds a test world around the real simulation. It wires the table to a renderer and config,
 * registers the simulation's spawns plus a camera spawn that makes a RecordingCamera, registers
 * the PDA recorder as an action, and then spawns and initialises the simulation, its event manager
 * and the statistics manager in that order. Any failed step returns early and leaves `ready`
 * false, so later methods assume `ready`. BuildWorld and ClearWorld start and stop the parts in
 * mirrored order, and frames are driven through FrameDriver.
 */
#include "simulation/tests/kit/SimWorld.h"

#include <list>

#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "simulation/EventManager.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"
#include "simulation/tests/kit/FrameDriver.h"

namespace simkit {

namespace {

class SpawnRecordingCamera : public cSpawn_Base {
 public:
  // This spawn name must match the one passed to CreateEntityByName below.
  SpawnRecordingCamera() : cSpawn_Base("SPN::KIT:CAMERA") {}
  cEntity_Base* Create(uint32_t, uint32_t, cEntity_Manager* creator, const std::string&) override {
    return new RecordingCamera(creator);
  }
};

constexpr const char* kStartupScript = "timeservice TimeService {\n}\n";

}  // namespace

std::string DataDir() { return std::string(GAME_SOURCE_DIR) + "/data"; }

SimWorld::SimWorld() {
  // Lets the widgets' name table find scenes through this table's GUI.
  widgets.byName.SetTable(&table);
  table.SetGraphics(&renderer);
  table.SetConfigManager(&config);
  cEntity_Manager* entities = table.entityManager;
  entities->SetResourcePath(DataDir() + "/");
  // The resource path is set first, so the manager is built on an entity manager that already
  // knows where the data lives.
  manager = std::make_unique<KitGameManager>(entities);

  cAction_Factory* factory = table.actionFactory;
  spawnCamera_ = std::make_unique<SpawnRecordingCamera>();
  // Registers the spawns by name so that the later SpawnEntity and CreateEntityByName calls can
  // find them.
  for (cSpawn_Base* spawn : {static_cast<cSpawn_Base*>(&spawnSimulation_), static_cast<cSpawn_Base*>(&spawnAirlineManager_),
                             static_cast<cSpawn_Base*>(&spawnEventManager_), static_cast<cSpawn_Base*>(&spawnStatManager_),
                             spawnCamera_.get()}) {
    factory->RegisterSpawn(spawn);
  }
  pda = new RecordingPDA();
  factory->RegisterAction(pda, false);

  cEntity_Base* cameraEntity = nullptr;
  entities->CreateEntityByName("SPN::KIT:CAMERA", &cameraEntity);
  // The cast yields null if the entity made is not a RecordingCamera; the camera is then neither
  // named nor used.
  camera = dynamic_cast<RecordingCamera*>(cameraEntity);
  if (camera) camera->SetName("MainCamera");

  dir.Write("startup.cfg", kStartupScript);
  // The startup script declares the single TimeService and is handed over before Init.
  manager->SetStartupScript(dir.File("startup.cfg"));
  if (status::Failed(manager->Init(&config))) return;
  if (status::Failed(config.LoadConfig(DataDir() + "/base.cfg"))) return;

  // Points the table at this world's member fakes before the simulation is spawned; the destructor
  // nulls each one again.
  table.scenario = &scenario;
  table.weatherManager = &weather;
  table.gamePlot = &plot;
  table.landPlot = &plot;
  table.roadManager = &roads;
  table.roadNetwork = &roads;
  table.buildingManager = &buildings;
  table.airportBuildings = &buildings;
  table.airportManager = &airport;
  table.audioManager = &audio;
  table.particleFactoryManager = &particles;
  table.pathFinder = &pathFinder;

  // Loading order: the simulation (attached to the time service; its Init
  // spawns the airline and event managers), the event manager's Init, the
  // statistics manager.
  cEntity_Base* made = nullptr;
  if (status::Failed(manager->SpawnEntity(cEntity_Simulation::kSpawnName, &made))) return;
  simulation = dynamic_cast<cEntity_Simulation*>(made);
  if (!simulation) return;
  table.simulation = simulation;
  std::list<std::string> services{"TimeService"};
  // Attaches the simulation to TimeService, the service that the startup script creates.
  manager->AttachToServices(services, simulation);
  if (status::Failed(simulation->Init())) return;
  events = simulation->GetEventManager();
  if (!events || status::Failed(events->Init())) return;
  if (status::Failed(manager->SpawnEntity(cEntity_StatManager::kSpawnName, &made))) return;
  stats = dynamic_cast<cEntity_StatManager*>(made);
  table.statManager = stats;
  // `ready` becomes true only once every step above has succeeded.
  ready = stats != nullptr;
}

SimWorld::~SimWorld() {
  // The manager is reset while the table still points at the members; the pointers are then nulled
  // so that the table keeps none to members destroyed afterwards.
  manager.reset();
  table.scenario = nullptr;
  table.weatherManager = nullptr;
  table.gamePlot = nullptr;
  table.landPlot = nullptr;
  table.roadManager = nullptr;
  table.roadNetwork = nullptr;
  table.buildingManager = nullptr;
  table.airportBuildings = nullptr;
  table.airportManager = nullptr;
  table.audioManager = nullptr;
  table.particleFactoryManager = nullptr;
  table.pathFinder = nullptr;
}

// Dereferences `simulation`, so it needs a `ready` world.
cSimulation_Clock& SimWorld::Clock() { return simulation->clock; }

void SimWorld::BuildWorld() {
  simulation->Start();
  pathFinder.Start();
  events->Start();
  stats->Start();
}

void SimWorld::ClearWorld() {
  // Undoes BuildWorld in reverse: stats leave the clock, events stop, the path finder clears its
  // clock entries, and the simulation stops last.
  Clock().UnregisterTimeObject(stats);
  events->Stop();
  pathFinder.Clear(&Clock());
  simulation->Stop();
}

// Delegates to FrameDriver's free function, advancing `testClock` and the simulation clock
// together.
void SimWorld::RunFrame(float seconds) { simkit::RunFrame(testClock, *manager, Clock(), seconds); }

void SimWorld::RunDays(uint32_t days, uint16_t speed, float frame) {
  simkit::RunDays(testClock, *manager, Clock(), days, speed, frame);
}

}  // namespace simkit
