#pragma once
// The airport simulation on real buildings, as a test fixture: the real
// airport manager and ambient manager with the site over the real building
// manager, the real path finder, airplanes and maintenance vehicles spawned
// by name, the event queue and the statistics, driven by the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "construction/tests/AirportSiteWorld.h"
#include "construction/TerminalInstance.h"
#include "engine/files/DataFile.h"
#include "platform/FileRead.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "simulation/AirlineContract.h"
#include "simulation/Airplane.h"
#include "simulation/AirportManager.h"
#include "simulation/AmbientData.h"
#include "simulation/AmbientManager.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/FlightContract.h"
#include "simulation/Maintenance.h"
#include "simulation/Simulation.h"
#include "simulation/SlowDown.h"
#include "simulation/SimulationSpawns.h"
#include "simulation/StatManager.h"

namespace sitetest {

// Looks at the airport on every tick: the phases the airplanes pass, the
// maintenance vehicles under way, and who holds the runway.
struct AirportWatch : cSimulation_TimeObject {
  AirportWatch() : cSimulation_TimeObject(kTimeEvent_Tick) {}
  int32_t OnTime(uint32_t, uint32_t, uint32_t, float) override {
    ++ticks;
    std::vector<cEntity_Airplane*> all(ambient->airplanes);
    all.insert(all.end(), ambient->cargoAirplanes.begin(), ambient->cargoAirplanes.end());
    for (cEntity_Airplane* airplane : all) {
      if (!airplane) continue;
      if (phases.empty() || phases.back() != airplane->phase) phases.push_back(airplane->phase);
      if (airplane->phase == kPhase_Landing && *lock && !airplane->holdsRunwayLock) foreignLock = true;
      if (airplane->phase == kPhase_AtGate && airplane->gate) {
        uint16_t x = 0, y = 0;
        if (WorldToPlotCell(airplane->GetPositionX(), airplane->GetPositionZ(), &x, &y)) stands.insert({x, y});
      }
    }
    for (cEntity_Maintanance* vehicle : ambient->maintenanceVehicles) {
      if (vehicle && vehicle->state != cEntity_Maintanance::kEnded) serviceKinds.insert(vehicle->kindFlags);
    }
    return 0;
  }
  cEntity_AmbientManager* ambient = nullptr;
  const uint8_t* lock = nullptr;
  uint32_t ticks = 0;
  std::vector<uint32_t> phases;
  std::set<std::pair<uint16_t, uint16_t>> stands;
  std::set<uint32_t> serviceKinds;
  bool foreignLock = false;
};

class AirportRun : public ::testing::Test {
 protected:
  explicit AirportRun(const std::string& dataRunway = "") : w(dataRunway) {}
  void SetUp() override {
    ASSERT_TRUE(w.ok);
    simkit::SimWorld& sim = w.buildings.roads.world;
    sim.random.UseSeed(26);
    cAction_Factory* factory = sim.table.actionFactory;
    for (cSpawn_Base* spawn : std::initializer_list<cSpawn_Base*>{&spawnAirport_, &spawnAmbient_, &spawnAirplane_,
                                                                   &spawnMaintenance_, &spawnVehicle_})
      factory->RegisterSpawn(spawn);
    sim.simulation->Start();
    sim.events->Start();
    sim.stats->Start();

    contracts.baseRequirementsMet = 1;
    contracts.running = 1;
    sim.table.contractManager = &contracts;

    cEntity_Base* made = nullptr;
    ASSERT_EQ(sim.manager->SpawnEntity(cEntity_AirportManager::kSpawnName, &made), 0);
    airport = dynamic_cast<cEntity_AirportManager*>(made);
    ASSERT_NE(airport, nullptr);
    ASSERT_EQ(sim.manager->SpawnEntity(cEntity_AmbientManager::kSpawnName, &made), 0);
    ambient = dynamic_cast<cEntity_AmbientManager*>(made);
    ASSERT_NE(ambient, nullptr);
    sim.table.airportManager = airport;
    sim.table.ambientManager = ambient;
    airport->Init();
    airport->SetSite(&w.site);
    airport->Start();
    ambient->LoadSettings();
    ambient->RegisterAndRestore();
    // The depot's vehicles: one model for every service kind it sends.
    AmbientData truck;
    truck.modelName = "Models\\service_truck.ssm";
    truck.kindFlags = 0xD8;
    ambient->AddAmbientData(truck);

    watch.ambient = ambient;
    watch.lock = &w.runway->landingLock;
    sim.Clock().RegisterTimeObject(&watch);
  }
  void TearDown() override {
    simkit::SimWorld& sim = w.buildings.roads.world;
    sim.Clock().UnregisterTimeObject(&watch);
    if (ambient) ambient->Clear();
    if (airport) airport->Stop();
    sim.table.airportManager = &sim.airport;
    sim.table.ambientManager = nullptr;
    sim.table.contractManager = nullptr;
  }

  // An active airline with one signed flight of the model, by default a
  // short-field one.
  cFlightContract* SignedFlight(const AirplaneData* model = nullptr) {
    airlineData.name = "Plateau Air";
    auto* airline = new cAirlineContract(&airlineData);
    airline->SetName(airlineData.name);
    for (uint32_t i = 0; i < cEntity_AirportManager::kFeeItemCount; ++i) airline->fees[i] = 10.0f * (i + 1);
    contracts.airlineLists[kList_Active].push_back(airline);
    plane.name = "Hopper";
    plane.sizeClass = 1;
    plane.maxPassengers = 40;
    plane.requiredRunway = 900;
    plane.vertDropMaxVel = 5.0f;
    plane.vertDropAccel = 50.0f;
    plane.horizMaxVel = 4.0f;
    plane.horizAccel = 20.0f;
    plane.taxiVel = 6.0f;
    auto* flight = new cFlightContract(model ? model : &plane, airline, contracts.nextFlightId++);
    airline->signedFlights.push_back(flight);
    contracts.allFlights.push_back(flight);
    return flight;
  }

  // Places the passenger flight at the gate and sets the clock just before
  // its bank's hour, when the timetable hands it to the event queue; the
  // arrival event brings the airplane about an hour on.
  void BookForTheNextBank(cFlightContract* flight, float speed) {
    ASSERT_TRUE(airport->PlacePassengerFlight(flight));
    const uint8_t bank = flight->slotKeys[1];
    ASSERT_LT(bank, cEntity_AirportManager::kBankCount);
    w.terminal->gateBytes[0] = 0;
    Clock().SetSpeed(speed);
    Clock().hour = static_cast<uint8_t>(2 * bank + 4);
    Clock().minute = 59;
    Clock().second = 0;
  }

  // The model of that name in the game's airplane table.
  const AirplaneData* Model(const std::string& name) {
    std::string text;
    platform::FileReadError why;
    if (!platform::ReadFileText("Airplanes/Base.kvp", CDataFile::kMaxFileBytes, &text, &why, GAME_DATA_DIR) ||
        !contracts.ReadAirplaneTable(text))
      return nullptr;
    for (const auto* models : {contracts.passengerPlanes, contracts.cargoPlanes}) {
      for (size_t size = 0; size < kSizeClassCount; ++size) {
        for (const AirplaneData* model : models[size])
          if (model->name == name) return model;
      }
    }
    return nullptr;
  }
  // Runs frames until the airplane that came has gone: a twentieth of a
  // second while an airplane moves on its own at detail speeds, a second
  // otherwise. False when none came or it never left.
  bool RunUntilGone() {
    simkit::SimWorld& sim = w.buildings.roads.world;
    bool appeared = false;
    for (int frame = 0; frame < 200000; ++frame) {
      bool moving = false;
      for (const cEntity_Airplane* a : AllAirplanes()) moving = moving || (a && a->phase != kPhase_AtGate);
      sim.RunFrame(moving && Clock().GetSpeed() <= kDefaultDetailSpeedLimit ? 0.05f : 1.0f);
      const bool live = !AllAirplanes().empty();
      appeared = appeared || live;
      if (appeared && !live) return true;
    }
    return false;
  }
  std::vector<cEntity_Airplane*> AllAirplanes() const {
    std::vector<cEntity_Airplane*> all;
    for (const auto* list : {&ambient->airplanes, &ambient->cargoAirplanes}) {
      for (cEntity_Airplane* a : *list)
        if (a) all.push_back(a);
    }
    return all;
  }
  std::string Phases() const {
    std::string seen;
    for (uint32_t phase : watch.phases) seen += " " + std::to_string(phase);
    return seen;
  }

  cSimulation_Clock& Clock() { return w.buildings.Clock(); }
  cEntity_StatManager& Stats() { return *w.buildings.roads.world.stats; }

  AirportSiteWorld w;
  cEntity_ContractManager contracts{nullptr};
  AirlineData airlineData;
  AirplaneData plane;
  SpawnAirportManager spawnAirport_;
  SpawnAmbientManager spawnAmbient_;
  SpawnAirplane spawnAirplane_;
  SpawnMaintanance spawnMaintenance_;
  SpawnVehicle spawnVehicle_;
  cEntity_AirportManager* airport = nullptr;
  cEntity_AmbientManager* ambient = nullptr;
  AirportWatch watch;
};

}  // namespace sitetest
