// The game benchmark's large airport, built on a new game through the
// managers' own operations: the plot's purchase, the building manager's
// placement, the plot's hand dragging out roads and taxiways, the contract
// manager's offers, acceptance and daily flight signing.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "construction/TerminalInstance.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/InputPackets.h"
#include "game/world/KV9GameScenario.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportSite.h"
#include "simulation/PathFinder.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/ContractRequirement.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"
#include "simulation/TerminalItem.h"
#include "tools/savetool/PreparedSaves.h"

namespace {

// The plan, in cells. Each band starts at y0 = kBandTop + b * kBandPitch:
//   a road along y0 from the trunk to past the last terminal,
//   a row of terminals at y0 + 1 (their road access faces up onto the
//     road, their gates lie on their last row): commuter terminals in the
//     first band, international ones (which take the larger airplanes) in
//     the others,
//   six taxiway rows in front of the gates, on to the east end of the
//     runways,
//   a 3500-metre and a 2000-metre runway whose north ends touch the last
//     taxiway row (a second-level tower guides each pair).
// The trunk road runs down x = kTrunkX from the entrance's side; below the
// bands, roads every few rows carry the airlines' dedicated buildings, the
// administration, customs and service buildings, then parking lots, on
// their south side.
struct BandPlan {
  const char* terminal;
  int count, pitch, depth;  // terminals, cells from one to the next, rows with the piers
};
constexpr BandPlan kBandPlans[] = {
    {"Commuter Terminal", 42, 10, 6}, {"International Terminal", 21, 20, 10}, {"International Terminal", 21, 20, 10}};
constexpr int kBands = 3;
constexpr int kBandTop = 24;
constexpr int kBandPitch = 112;
constexpr int kTaxiwayRows = 6;
constexpr int kTerminalLeft = 10;
constexpr int kTaxiwayLeft = 8;
constexpr int kRunwayX[] = {446, 458};
constexpr int kTaxiwayRight = 464;
constexpr int kTrunkX = 2;
// East of each band's terminals, the hangars whose vehicles serve the
// airplanes at the gates (baggage and catering from a turnaround, the
// engineers from a maintenance hangar): their taxiway side on their last
// row faces the first taxiway row, their road side on their first row a
// road that leaves the band's road at kHangarLeft - 1.
constexpr const char* kHangars[] = {"Turnaround", "Plane Maintain", "Turnaround"};
constexpr int kHangarCount = 3;
constexpr int kHangarSide = 6;
constexpr int kHangarLeft = 442;
constexpr int kHangarRoadRight = kHangarLeft + kHangarCount * (kHangarSide + 1);
constexpr int kLotTop = kBandTop + kBands * kBandPitch;
constexpr int kLotPitch = 6;
constexpr int kLotRight = 630;
// Buildings in all, the runways and terminals included.
constexpr size_t kBuildingGoal = 600;
// The airport's date: the first year in which every airplane model flies,
// so that every flight an airline holds can be signed.
constexpr uint16_t kAirportYear = 1990;
// A customs building clears five intercontinental flights: enough for every
// flight the pool's intercontinental airlines hold.
constexpr int kCustomsBuildings = 24;
// An airline's fee per passenger, among its negotiated fees.
constexpr int kTicketFee = 11;

// The first row of a band's hangars, counted from the band's road.
int HangarRow(const BandPlan& plan) { return plan.depth + 1 - kHangarSide; }

MousePacket Packet(uint8_t pressed, uint8_t held, uint8_t released) {
  MousePacket p;
  p.pressed = pressed;
  p.held = held;
  p.released = released;
  return p;
}

// The width and depth of a type's footprint (its rectangles' extent).
void Extent(BOInstance* object, int* width, int* depth) {
  FootprintRecord footprint;
  object->CallTypeFootprintCells(&footprint);
  *width = 1;
  *depth = 1;
  for (uint8_t i = 0; i < footprint.count && footprint.rects; ++i) {
    *width = std::max(*width, footprint.rects[i].x + static_cast<int>(footprint.rects[i].w));
    *depth = std::max(*depth, footprint.rects[i].y + static_cast<int>(footprint.rects[i].l));
  }
}

}  // namespace

bool PreparedSaves::SaveLargeAirportInto(const std::string& location, const std::string& saveName,
                                         const std::string& folder) {
  if (!NewGame(location) || !BuildLargeAirport()) return false;
  TakePreview();
  cKV9_GameScenario* scenario = Scenario();
  if (status::Failed(scenario->SaveGame(saveName)))
    return Fail("the game could not be saved as " + scenario->SavePath(saveName));
  return MoveSaveInto(saveName, folder);
}

bool PreparedSaves::TryPlace(uint8_t cls, const char* name, uint16_t x, uint16_t y, BOInstance** placed) {
  cEntity_BuildingManager* buildings = Table()->buildingManager;
  return TryPlaceType(cls, buildings->FindTypeIndexByName(cls, name), 1, x, y, placed);
}

bool PreparedSaves::TryPlaceType(uint8_t cls, uint16_t id, uint8_t level, uint16_t x, uint16_t y, BOInstance** placed) {
  cEntity_BuildingManager* buildings = Table()->buildingManager;
  BOInstance* object = buildings->SelectBuildingType(cls, id, level);
  if (!object) return false;
  if (!buildings->CanPlaceAt(object, x, y)) {
    delete object;
    return false;
  }
  buildings->SetPlacementPosition(object, x, y);
  buildings->FinishPlacement(object, cls);
  object->constructionTimeLeft = 1;
  buildings->AdvanceConstruction();
  if (placed) *placed = object;
  return true;
}

bool PreparedSaves::Pave(const char* type, const std::vector<Strip>& strips) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table->buildingManager;
  cBuildableObject* kind = buildings->FindTypeByName(type, 1);
  if (!kind) return Fail(std::string("no pavement type ") + type);
  BOInstance* object = buildings->SelectBuildingType(kind->GetClass(), kind->GetId(), kind->GetLevel());
  if (!object) return Fail(std::string("the ") + type + " cannot be picked");
  cBuildPlacement& hand = table->gamePlot->Placement();
  hand.SetPlacementObject(object, true);
  for (const Strip& s : strips) {
    hand.OnCursorInput(Packet(0, 0, 0), s.x0, s.y0);
    hand.OnCursorInput(Packet(1, 0, 0), s.x0, s.y0);
    hand.OnCursorInput(Packet(0, 1, 0), s.x1, s.y1);
    hand.OnCursorInput(Packet(0, 0, 1), s.x1, s.y1);
  }
  hand.SetPlacementObject(nullptr, true);
  return true;
}

bool PreparedSaves::BuildLargeAirport() {
  cKV9_GlobalWrapper* table = Table();
  cEntity_GamePlot* plot = table->gamePlot;
  cEntity_BuildingManager* buildings = table->buildingManager;
  cEntity_StatManager* stats = table->statManager;
  if (!plot || !buildings || !stats || !table->roadManager || !table->taxiwayManager || !table->contractManager)
    return Fail("the new game lacks a plot, building, road, taxiway, statistics or contract manager");
  // A grant booked as income pays for an airport of this size.
  stats->AddFunds(200'000'000.0);
  if (cSimulation_Clock* clock = GameClockOf(table))
    clock->SetDate(kAirportYear, 1, 1, static_cast<uint8_t>(clock->hour), static_cast<uint8_t>(clock->minute),
                   static_cast<uint8_t>(clock->second));

  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(plot->GetBlockCountX() - 1, plot->GetBlockCountZ() - 1);
  plot->PurchaseSelection();
  if (!plot->CommitTransactions()) return Fail("the whole plot could not be bought");
  if (!plot->HasEntrance()) return Fail("the purchase set no road entrance");
  const int ex = plot->GetEntranceX(), ey = plot->GetEntranceY();
  const int last = plot->GetWidth() - 1;

  // Buildings first (pavement is not laid under them), the tower finished
  // before the runways that need it.
  int placedCount = 0;
  // A tower guides two runways.
  for (int i = 0; i < kBands; ++i) {
    if (!TryPlaceType(kClass_Organizational, buildings->FindTypeIndexByName(kClass_Organizational, "Control Tower"), 2,
                      static_cast<uint16_t>(480 + 4 * i), 2, nullptr))
      return Fail("no place for a control tower");
    ++placedCount;
  }
  std::vector<TerminalInstance*> terminals;
  int runways = 0;
  for (int b = 0; b < kBands; ++b) {
    const int y0 = kBandTop + b * kBandPitch;
    const BandPlan& plan = kBandPlans[b];
    for (int i = 0; i < plan.count; ++i) {
      BOInstance* placed = nullptr;
      if (!TryPlace(kClass_Terminal, plan.terminal, static_cast<uint16_t>(kTerminalLeft + i * plan.pitch),
                    static_cast<uint16_t>(y0 + 1), &placed))
        continue;
      ++placedCount;
      if (auto* terminal = dynamic_cast<TerminalInstance*>(placed)) terminals.push_back(terminal);
    }
    for (int x : kRunwayX) {
      if (!TryPlace(kClass_Runway, x == kRunwayX[0] ? "3500 Meter Runway" : "2000 Meter Runway", static_cast<uint16_t>(x),
                    static_cast<uint16_t>(y0 + 1 + plan.depth + kTaxiwayRows)))
        continue;
      ++placedCount;
      ++runways;
    }
    for (int i = 0; i < kHangarCount; ++i)
      if (!TryPlace(kClass_Service, kHangars[i], static_cast<uint16_t>(kHangarLeft + i * (kHangarSide + 1)),
                    static_cast<uint16_t>(y0 + HangarRow(plan))))
        return Fail(std::string("no place for a ") + kHangars[i] + " beside the gates");
    placedCount += kHangarCount;
  }
  if (terminals.empty() || runways == 0) return Fail("no terminal or no runway could be placed");

  // Along the roads below the bands: the administration, customs and
  // service buildings first, then parking lots up to the goal.
  struct Kind {
    uint8_t cls;
    const char* name;
    int count;
  };
  const Kind kinds[] = {
      {kClass_Admin, "Customs", kCustomsBuildings}, {kClass_Admin, "Admin", 4},  {kClass_Service, "Turnaround", 6},
      {kClass_Service, "Plane Maintain", 4}, {kClass_Service, "Airport Maintain", 4}, {kClass_Service, "PostOffice", 2},
      {kClass_Emergency, "fire station", 4}, {kClass_Security, "police station", 2}, {kClass_Building, "Bus Depot", 2},
  };
  std::vector<int> lotRoads;
  int row = kLotTop;
  int rowDepth = 0;
  int x = kTerminalLeft;
  const auto placeAlong = [&](uint8_t cls, uint16_t id, uint8_t level, cContract* owner) {
    BOInstance* probe = buildings->SelectBuildingType(cls, id, level);
    if (!probe) return false;
    int width = 1, depth = 1;
    Extent(probe, &width, &depth);
    delete probe;
    while (row + 1 + depth < last) {
      if (lotRoads.empty() || lotRoads.back() != row) lotRoads.push_back(row);
      if (x + width <= kLotRight) {
        BOInstance* placed = nullptr;
        TryPlaceType(cls, id, level, static_cast<uint16_t>(x), static_cast<uint16_t>(row + 1), &placed);
        x += width + 1;
        if (placed) {
          placed->owner = owner;
          rowDepth = std::max(rowDepth, depth);
          return true;
        }
        continue;
      }
      row += std::max(kLotPitch, rowDepth + 2);
      rowDepth = 0;
      x = kTerminalLeft;
    }
    return false;
  };
  const auto placeNamed = [&](uint8_t cls, const char* name) {
    return placeAlong(cls, buildings->FindTypeIndexByName(cls, name), 1, nullptr);
  };

  // The airlines signed now, so that what each asks to have dedicated to
  // it is built along the lots with the rest.
  if (!SignLargeAirlines()) return false;
  for (cAirlineContract* c : table->contractManager->airlineLists[kList_Active]) {
    for (ContractRequirement* n = c->requirements.Head(); n; n = n->next) {
      const uint8_t level = n->kind == kRequirement_TypeAtLevel ? WordLevel(n->word) : 1;
      for (int i = 0; i < std::max<int>(n->buildCount, n->dedicateCount); ++i)
        placedCount += placeAlong(WordClass(n->word), WordId(n->word), level, c) ? 1 : 0;
    }
  }
  for (const Kind& kind : kinds)
    for (int i = 0; i < kind.count; ++i) placedCount += placeNamed(kind.cls, kind.name) ? 1 : 0;
  while (static_cast<size_t>(placedCount) < kBuildingGoal && placeNamed(kClass_Parking, "Parking")) ++placedCount;

  // The roads: from the entrance to the trunk, the trunk, one road along
  // each band and each row of lots.
  std::vector<Strip> roads;
  const int lastRoad = lotRoads.empty() ? kBandTop + (kBands - 1) * kBandPitch : lotRoads.back();
  if (ex == 0) {
    roads.push_back({0, ey, kTrunkX, ey});
  } else if (ey == 0) {
    roads.push_back({ex, 0, ex, 1});
    roads.push_back({ex, 1, kTrunkX, 1});
  } else {
    return Fail("the entrance (" + std::to_string(ex) + ", " + std::to_string(ey) +
                ") is on neither the west nor the north edge");
  }
  roads.push_back({kTrunkX, std::min(ey == 0 ? 1 : ey, kBandTop), kTrunkX, std::max(ey, lastRoad)});
  for (int b = 0; b < kBands; ++b) {
    const int y0 = kBandTop + b * kBandPitch;
    const int hangarRoad = y0 + HangarRow(kBandPlans[b]) - 1;
    roads.push_back({kTrunkX, y0, kHangarLeft - 1, y0});
    if (hangarRoad > y0) roads.push_back({kHangarLeft - 1, y0, kHangarLeft - 1, hangarRoad});
    roads.push_back({kHangarLeft - 1, hangarRoad, kHangarRoadRight, hangarRoad});
  }
  for (int y : lotRoads) roads.push_back({kTrunkX, y, kLotRight, y});
  if (!Pave("Road", roads)) return false;

  std::vector<Strip> taxiways;
  for (int b = 0; b < kBands; ++b)
    for (int y = 0; y < kTaxiwayRows; ++y) {
      const int taxiRow = kBandTop + b * kBandPitch + 1 + kBandPlans[b].depth + y;
      taxiways.push_back({kTaxiwayLeft, taxiRow, kTaxiwayRight, taxiRow});
    }
  if (!Pave("Taxiway", taxiways)) return false;
  // Links made by the pavement are settled by the next construction step.
  buildings->AdvanceConstruction();
  if (!FindRoutes()) return false;
  // A runway works once a taxi route joins it to a gate.
  for (RunwayInstance* runway : buildings->runways) runway->RefreshFunctional();

  const auto describe = [&]() {
    // What was reached.
    size_t gates = 0, functional = 0, routed = 0;
    AirportSite* site = table->airportManager ? table->airportManager->GetSite() : nullptr;
    for (TerminalInstance* t : terminals) {
      gates += t->gates.size();
      functional += t->IsFunctional() ? 1 : 0;
      bool reached = false;
      if (site)
        for (BOInstance* runway : site->Runways())
          for (uint32_t g = 0; g < site->GateCount(t); ++g) {
            const Route* route = site->GateRoute(runway, t, g);
            reached = reached || (route && route->status && route->secondStatus);
          }
      routed += reached ? 1 : 0;
    }
    cEntity_ContractManager* m = table->contractManager;
    char text[512];
    std::snprintf(text, sizeof text,
                  "%zu buildings (%zu terminals, %zu working, %zu with a taxi route from a runway; %d runways), %zu gates, "
                  "%zu road sections, %zu taxiway "
                  "sections, %zu airlines signed, %zu flights signed, the airport %s",
                  buildings->placed.size(), terminals.size(), functional, routed, runways, gates,
                  table->roadManager->GetSections().size(),
                  table->taxiwayManager->GetSections(cEntity_TaxiwayManager::kTaxiway).size(),
                  m->airlineLists[kList_Active].size(), m->allFlights.size(),
                  m->IsAirportFunctional() ? "working" : "not working");
    summary_ = text;
  };
  describe();
  if (!SignLargeFlights()) return Fail(failure_ + "; " + summary_);
  describe();
  return true;
}

bool PreparedSaves::FindRoutes() {
  cPathFinder* finder = Table()->pathFinder;
  if (!finder) return Fail("the new game has no path finder");
  // The path finder serves its queue a bounded step per clock tick; here
  // the ticks are handed to it alone, so no game time passes meanwhile.
  const size_t queued = finder->QueueSize();
  for (int tick = 0; tick < 20000000 && (finder->IsBusy() || finder->QueueSize() > 0); ++tick)
    finder->OnTime(0, 0, kTimeEvent_Tick, 0.0f);
  if (finder->IsBusy() || finder->QueueSize() > 0)
    return Fail("the path finder did not finish the airport's routes: " + std::to_string(finder->QueueSize()) +
                " of " + std::to_string(queued) + " requests still queued");
  return true;
}

bool PreparedSaves::SignLargeAirlines() {
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* m = table->contractManager;
  cSimulation_Clock* clock = GameClockOf(table);
  if (!clock || !table->statManager) return Fail("the new game has no clock or statistics manager");
  // The technology the airlines ask for reached.
  for (uint8_t level = 1; level <= 6; ++level) table->buildingManager->AnnounceTechLevel(level);
  // A day of the statistics: the airlines' rating, which bounds every
  // airline's terms.
  table->statManager->DailyUpdate();
  const float rating = table->statManager->block.airlineSatisfaction;
  // Every airline of the pool offered on the terms the manager's offer
  // sets (its satisfaction drawn below the airlines' rating, its fees
  // negotiated from it) and accepted, as the contract screen accepts an
  // offer; then content, so that it signs every flight it holds.
  auto& pool = m->airlineLists[kList_Pool];
  auto& offers = m->airlineLists[kList_Offered];
  while (!pool.empty()) {
    cAirlineContract* c = pool.front();
    pool.erase(pool.begin());
    c->timeStamp = clock->totalSeconds;
    c->satisfaction = Noise_RandomFloatInRange(0.5f, 1.0f) * rating;
    c->baseOffer = c->GetSatisfaction();
    offers.push_back(c);
    if (!c->NegotiateTerms(table) || !(c->fees[kTicketFee] > 0.0f))
      return Fail("no terms could be agreed with " + c->GetName());
    m->AcceptAirlineOffer(static_cast<uint32_t>(offers.size() - 1));
    c->satisfaction = 100.0f;
  }
  if (m->airlineLists[kList_Active].empty()) return Fail("no airline was signed");
  return true;
}

TerminalItemNode* PreparedSaves::AddDesk(TerminalInstance* terminal) {
  cEntity_BuildingManager* buildings = Table()->buildingManager;
  TerminalItem* desk = nullptr;
  for (const char* name : {"Check-In Desk", "Premium Check-In"})
    if (TerminalItem* item = buildings->FindTerminalObject(name); item && item->kind == 0 && !desk) desk = item;
  if (!desk || desk->width == 0 || desk->length == 0) return nullptr;
  const auto fits = [&](uint32_t x, uint32_t y) {
    if (x + desk->width > kInteriorSide || y + desk->length > kInteriorSide) return false;
    for (uint32_t dy = 0; dy < desk->length; ++dy)
      for (uint32_t dx = 0; dx < desk->width; ++dx)
        if (!terminal->usable[y + dy][x + dx] || terminal->occupied[y + dy][x + dx]) return false;
    return true;
  };
  for (uint32_t y = 0; y < kInteriorSide; y += desk->length)
    for (uint32_t x = 0; x < kInteriorSide; x += desk->width)
      if (fits(x, y)) return terminal->AddTerminalItem(desk, x, y);
  return nullptr;
}

bool PreparedSaves::DedicateLargeDesks() {
  cKV9_GlobalWrapper* table = Table();
  const std::vector<cAirlineContract*>& active = table->contractManager->airlineLists[kList_Active];
  // Each airline that asks for check-in desks gets as many in one terminal;
  // the desks left over go to the airlines in turn.
  size_t wanting = 0;
  size_t next = 0;
  for (BOInstance* building : table->buildingManager->terminals) {
    auto* terminal = dynamic_cast<TerminalInstance*>(building);
    if (!terminal) continue;
    std::vector<TerminalItemNode*> desks;
    for (TerminalItemNode& node : terminal->items)
      if (node.item && node.item->kind == 0) desks.push_back(&node);
    size_t used = 0;
    // More desks than the terminal came with are placed in it, as the
    // terminal editor places a piece, when the next airline asks for them.
    if (wanting < active.size() && active[wanting]->checkInsToDedicate > desks.size())
      while (desks.size() < active[wanting]->checkInsToDedicate) {
        TerminalItemNode* added = AddDesk(terminal);
        if (!added) break;
        desks.push_back(added);
      }
    while (wanting < active.size() && used + active[wanting]->checkInsToDedicate <= desks.size()) {
      for (uint8_t i = 0; i < active[wanting]->checkInsToDedicate; ++i) desks[used++]->contract = active[wanting];
      ++wanting;
      while (wanting < active.size() && active[wanting]->checkInsToDedicate == 0) ++wanting;
    }
    for (; used < desks.size(); ++used) desks[used]->contract = active[next++ % active.size()];
  }
  for (; wanting < active.size(); ++wanting)
    if (active[wanting]->checkInsToDedicate > 0)
      return Fail("too few check-in desks for " + active[wanting]->GetName());
  return true;
}

bool PreparedSaves::SignLargeFlights() {
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* m = table->contractManager;
  m->CheckAirportFunctional();
  if (!m->IsAirportFunctional()) return Fail("the large airport does not count as working");
  m->running = 1;
  if (!DedicateLargeDesks()) return false;
  if (table->statManager) table->statManager->DailyUpdate();
  // The manager signs at most one flight of each airline a day: its days
  // until a day signs none. The airport manager places each on a free gate
  // slot; what no gate takes stays open.
  for (int day = 0; day < 365; ++day) {
    const size_t before = m->allFlights.size();
    m->SignFlightContracts();
    if (m->allFlights.size() == before) break;
  }
  return true;
}
