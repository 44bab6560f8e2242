// What the ambient manager does when something its moving things keep is
// taken away: a building demolished (or lost to decay, a disaster or an
// expired contract) or a path node removed with the road, taxiway, apron or
// building access area it lay on. Every airplane, road vehicle and
// maintenance vehicle that keeps what is gone leaves the airport, so none of
// them is left holding freed memory or driving over ground that is no
// longer paved.
#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "simulation/Airplane.h"
#include "simulation/AmbientManager.h"
#include "simulation/Maintenance.h"
#include "simulation/PathFinder.h"
#include "simulation/Vehicle.h"

namespace {

// Linked either way: a link is kept by both nodes, but a one-sided link
// still carries a search.
bool Linked(const cPathNode* a, const cPathNode* b) {
  const auto has = [](const cPathNode* from, const cPathNode* to) {
    return std::find(std::begin(from->neighbours), std::end(from->neighbours), to) != std::end(from->neighbours);
  };
  return a && b && (has(a, b) || has(b, a));
}

// On the ground: rolling out, taxiing, parked or on its take-off run.
bool OnGround(const cEntity_Airplane& airplane) {
  switch (airplane.phase) {
    case kPhase_Landing: return airplane.step != 0;
    case kPhase_TaxiIn:
    case kPhase_AtGate:
    case kPhase_TaxiOut: return true;
    case kPhase_TakeOff: return airplane.step == 0;
    default: return false;
  }
}

// The airplanes of both lists as they stand: finishing one rewrites its
// list entry.
std::vector<cEntity_Airplane*> LiveAirplanes(const cEntity_AmbientManager& ambient) {
  std::vector<cEntity_Airplane*> all;
  for (const auto* list : {&ambient.airplanes, &ambient.cargoAirplanes}) {
    for (cEntity_Airplane* airplane : *list)
      if (airplane) all.push_back(airplane);
  }
  return all;
}

}  // namespace

void cEntity_AmbientManager::OnBuildingRemoved(BOInstance* building) {
  if (!building) return;
  // An airplane bound for the building's gates or storage, or landing on
  // or taking off from the runway, has nowhere to go: it leaves while the
  // building it asks to let go of it still exists.
  for (cEntity_Airplane* airplane : LiveAirplanes(*this)) {
    if (airplane->terminal == building || airplane->storage == building || airplane->runway == building)
      airplane->Finish();
  }
  const std::vector<cEntity_Vehicle*> live = vehicles;
  for (cEntity_Vehicle* vehicle : live) {
    if (vehicle && (vehicle->originBuilding == building || vehicle->destinationBuilding == building))
      vehicle->Finish();
  }
  for (MaintConnectionData& connection : maintConnections) {
    auto& list = connection.buildings;
    list.erase(std::remove(list.begin(), list.end(), building), list.end());
  }
}

void cEntity_AmbientManager::OnPathNodeRemoved(cPathNode* node) {
  if (!node) return;
  // Pavement and roads are rebuilt by removing every node of a section and
  // laying the rest again, so a removed node is often made again at once,
  // in the same cell's slot and so at the same address. What the moving
  // things keep is judged once the change is over (SettleRemovedNodes);
  // here the node's cell is noted while it can still be read.
  removedNodes_.try_emplace(node, node->x, node->y);
  // The connection entry keeps its place in the list (the index maps nodes
  // to places) but names no node: the buildings that reach the cell are
  // found again.
  for (MaintConnectionData& connection : maintConnections) {
    if (connection.node != node) continue;
    connection.node = nullptr;
    connection.buildings.clear();
  }
  connectionIndex_.erase(node);
  reachable_.erase(node);
}

void cEntity_AmbientManager::SettleRemovedNodes() {
  if (removedNodes_.empty()) return;
  const std::unordered_map<cPathNode*, std::pair<uint16_t, uint16_t>> removed = std::move(removedNodes_);
  removedNodes_.clear();
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  // A kept node is good when it was not removed, or was made again in its
  // cell; a node that was not made again is never read.
  const auto good = [&](cPathNode* node) {
    auto it = removed.find(node);
    return it == removed.end() || (finder && finder->GetNodeAt(it->second.first, it->second.second) == node);
  };
  const auto touched = [&](const std::vector<cPathNode*>& route) {
    return std::any_of(route.begin(), route.end(), [&](cPathNode* n) { return removed.count(n) != 0; });
  };
  // Every node still there and each linked to the next, as the search
  // that found the route linked them.
  const auto intact = [&](const std::vector<cPathNode*>& route) {
    if (!std::all_of(route.begin(), route.end(), good)) return false;
    for (size_t i = 1; i < route.size(); ++i) {
      if (!Linked(route[i - 1], route[i])) return false;
    }
    return true;
  };
  // The cell under the thing lost its node and got none back.
  const auto groundGone = [&](cEntity_Ambient& thing) {
    uint16_t x = 0, y = 0;
    if (!WorldToPlotCell(thing.GetPositionX(), thing.GetPositionZ(), &x, &y)) return false;
    const bool lost = std::any_of(removed.begin(), removed.end(),
                                  [&](const auto& entry) { return entry.second == std::make_pair(x, y); });
    return lost && (!finder || !finder->GetNodeAt(x, y));
  };

  for (cEntity_Airplane* airplane : LiveAirplanes(*this)) {
    const bool gateGone = airplane->gate && !good(airplane->gate);
    const bool routeBroken = touched(airplane->route) && !intact(airplane->route);
    if (gateGone || routeBroken || (OnGround(*airplane) && groundGone(*airplane))) airplane->Finish();
  }
  const std::vector<cEntity_Vehicle*> live = vehicles;
  for (cEntity_Vehicle* vehicle : live) {
    if (!vehicle || vehicle->finished) continue;
    if (!touched(vehicle->driveRoute) && !touched(vehicle->route)) continue;
    // The stretch being driven runs from the node last passed to the next.
    std::vector<cPathNode*> ahead = vehicle->driveRoute;
    cPathNode* passed = finder ? finder->GetNodeAt(vehicle->currentCellX, vehicle->currentCellY) : nullptr;
    if (!ahead.empty()) ahead.insert(ahead.begin(), passed);
    const bool broken = (!ahead.empty() && !passed) || !intact(ahead) || !intact(vehicle->route);
    if (broken) vehicle->Finish();
  }
  const std::vector<cEntity_Maintanance*> serving = maintenanceVehicles;
  for (cEntity_Maintanance* vehicle : serving) {
    if (!vehicle || vehicle->state == cEntity_Maintanance::kEnded) continue;
    // Its way back is looked up again from the cell it serves to the cell
    // it came from: both must still have nodes.
    const bool endsGone = finder && (!finder->GetNodeAt(vehicle->startCellX, vehicle->startCellY) ||
                                     !finder->GetNodeAt(vehicle->targetCellX, vehicle->targetCellY));
    const bool routeBroken = touched(vehicle->driveRoute) && !intact(vehicle->driveRoute);
    if (endsGone || routeBroken || groundGone(*vehicle)) vehicle->End();
  }
}

void cEntity_AmbientManager::WatchPathFinder(bool on) {
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  if (on && finder) {
    finder->onNodeRemoved = [this](cPathNode* node) { OnPathNodeRemoved(node); };
    watchedFinder_ = finder;
    return;
  }
  // Only the finder this manager set its handler on, and only while it is
  // still the table's (a finder the game has deleted is not touched).
  if (watchedFinder_ && watchedFinder_ == finder) finder->onNodeRemoved = nullptr;
  watchedFinder_ = nullptr;
}
