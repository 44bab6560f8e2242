#include "tools/savetool/PreparedSaves.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/StringUtil.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/TerminalInstance.h"
#include "engine/entity/ActionFactory.h"
#include "engine/frame/BaseCursor.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/GameKV9.h"
#include "game/Skyvane.h"
#include "game/world/KV9GameScenario.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"
#include "platform/audio/AudioOutput.h"
#include "platform/graphics/GfxFactory.h"
#include "simulation/ActionPDA.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportTables.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"
#include "simulation/TerminalItem.h"

PreparedSaves::PreparedSaves(std::string runTree) : runTree_(std::move(runTree)) {}

PreparedSaves::~PreparedSaves() = default;

bool PreparedSaves::Fail(const std::string& why) {
  failure_ = why;
  return false;
}

bool PreparedSaves::StartProgram(bool drawn) {
  platform::SetAudioOutputKind(platform::AudioOutputKind::Null);
  if (drawn) {
    // As the program's --headless: real GL pixels without a display, drawn
    // on the main thread alone, which keeps the pictures the same run to run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "0", 0);
  }
  platform::gfx::SetDefaultBackend(drawn ? platform::gfx::Backend::Gl : platform::gfx::Backend::Record);
  program_ = std::make_unique<RunTreeProgram>(runTree_);
  const bool started = program_->Start(drawn ? platform::WindowBackend::Sdl : platform::WindowBackend::Headless);
  drawn_ = drawn && started;
  return started;
}

bool PreparedSaves::Start(bool drawPreviews) {
  if (drawPreviews && !StartProgram(true)) {
    platform::DebugPrintf("[PreparedSaves] the gl renderer did not start (%s): the previews stay blank\n",
                          program_->Failure().c_str());
    program_.reset();
    drawPreviews = false;
  }
  if (!drawPreviews && !StartProgram(false)) return Fail(program_->Failure());
  cKV9_GameManager& manager = program_->Application()->GetGameManager();
  if (status::Failed(manager.InitGameSystem()))
    return Fail("loading failed at \"" + manager.GetFailedStepText() + "\": " + manager.GetLoadingFailure());
  if (!Scenario() || !Table()->game) return Fail("the loading sequence made no scenario or game entity");
  return true;
}

cKV9_GameScenario* PreparedSaves::Scenario() const {
  return Table() ? dynamic_cast<cKV9_GameScenario*>(Table()->scenario) : nullptr;
}

void PreparedSaves::SetSaveDirectory(const std::string& folder) {
  if (program_ && program_->Application()) program_->Application()->GetGameManager().SetSaveDirectory(folder);
}

bool PreparedSaves::SaveNewGame(const std::string& location, const std::string& saveName, bool withMessages) {
  if (!NewGame(location)) return false;
  if (withMessages && !PostTourMessages()) return Fail("no PDA to hold the messages of " + saveName);
  TakePreview();
  cKV9_GameScenario* scenario = Scenario();
  if (status::Failed(scenario->SaveGame(saveName)))
    return Fail("the game could not be saved as " + scenario->SavePath(saveName));
  return true;
}

bool PreparedSaves::SaveFurnishedGame(const std::string& location, const std::string& saveName) {
  if (!NewGame(location) || !Furnish()) return false;
  cEntity_GameCamera* camera = GameCamera();
  if (!camera) return Fail("the game has no camera");
  // The save keeps the camera's pose as the view a load opens on; the games
  // saved after this one keep the pose they had before.
  uint32_t before[11] = {};
  camera->StoreHomeView();
  camera->GetHomeViewWords(before);
  AimAtBuildings(camera);
  TakePreview();
  cKV9_GameScenario* scenario = Scenario();
  const bool saved = status::Succeeded(scenario->SaveGame(saveName));
  camera->SetHomeViewWords(before);
  camera->RestoreHomeView();
  camera->SetHomeViewWords(before);
  if (!saved) return Fail("the game could not be saved as " + scenario->SavePath(saveName));
  return true;
}

cEntity_GameCamera* PreparedSaves::GameCamera() const {
  if (!program_ || !program_->Application()) return nullptr;
  return dynamic_cast<cEntity_GameCamera*>(program_->Application()->GetGameManager().GetCamera());
}

void PreparedSaves::AimAtBuildings(cEntity_GameCamera* camera) {
  cKV9_GlobalWrapper* table = Table();
  float x = 0.0f;
  float z = 0.0f;
  const auto& placed = table->buildingManager->placed;
  for (const BOInstance* building : placed) {
    // The middle of each building's anchor cell.
    float cx = 0.0f, cz = 0.0f;
    table->gamePlot->GetCellCentre(building->x, building->y, &cx, &cz);
    x += cx;
    z += cz;
  }
  if (!placed.empty()) {
    x /= static_cast<float>(placed.size());
    z /= static_cast<float>(placed.size());
  }
  // Over the buildings' middle from outside the bought corner, tilted so
  // that every building stands above the in-game bar; within the game
  // view's limits.
  camera->SetZoomLimits(4.0f, 70.0f);
  camera->SetPitchLimits(15.0f, 90.0f);
  camera->SetOrbitAngles(60.0f, 45.0f);
  camera->SetZoom(30.0f);
  camera->SetTarget(JVector(x, table->gamePlot->GetGroundHeight(), z));
  // Stored, and marked as stored by the restore, so that a load returns to it.
  camera->StoreHomeView();
  camera->RestoreHomeView();
}

namespace {

// The contract of a pool whose record has that name, or null.
template <typename Contract>
Contract* InPool(std::vector<Contract*>& pool, const std::string& name) {
  for (Contract* contract : pool)
    if (contract->data && contract->data->name == name) return contract;
  return nullptr;
}

// The manager's own offer, made for the named contract: its pool narrowed
// to that contract for the call, then given back its others in their
// order. `offer` may decline to offer (a business's chance), so it is
// asked until the offered list grows, a bounded number of times.
template <typename Contract, typename Offer>
bool MakeOfferOf(std::vector<Contract*>& pool, const std::vector<Contract*>& offered, const std::string& name,
                 Offer offer) {
  Contract* wanted = InPool(pool, name);
  if (!wanted) return false;
  const std::vector<Contract*> all = pool;
  const size_t before = offered.size();
  pool = {wanted};
  for (int tries = 0; tries < 2000 && offered.size() == before; ++tries) offer();
  const bool made = offered.size() > before && offered.back() == wanted;
  pool.clear();
  for (Contract* contract : all)
    if (contract != wanted || !made) pool.push_back(contract);
  return made;
}

template <typename Contract>
uint32_t IndexIn(const std::vector<Contract*>& list, const Contract* contract) {
  return static_cast<uint32_t>(std::find(list.begin(), list.end(), contract) - list.begin());
}

// One contract of the pool moved into the list; the first whose airline's
// cargo flag is as asked.
bool MoveAirline(cEntity_ContractManager* contracts, bool cargo, uint32_t list) {
  auto& pool = contracts->airlineLists[kList_Pool];
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    if (!(*it)->data || ((*it)->data->cargo != 0) != cargo) continue;
    contracts->airlineLists[list].push_back(*it);
    pool.erase(it);
    return true;
  }
  return false;
}

}  // namespace

bool PreparedSaves::Furnish() {
  TerminalInstance* terminal = nullptr;
  if (!PlaceTourBuildings(&terminal)) return false;
  cEntity_ContractManager* contracts = Table()->contractManager;
  if (!MoveAirline(contracts, false, kList_Active) || !MoveAirline(contracts, false, kList_Active) ||
      !MoveAirline(contracts, false, kList_Offered) || !MoveAirline(contracts, true, kList_Active) ||
      !MoveAirline(contracts, true, kList_Offered))
    return Fail("the airline pool holds too few airlines");
  return PlaceArcade(terminal) && DedicateDesk(terminal, contracts->airlineLists[kList_Active].front());
}

bool PreparedSaves::SaveContractsGame(const std::string& location, const std::string& saveName) {
  TerminalInstance* terminal = nullptr;
  if (!NewGame(location) || !PlaceTourBuildings(&terminal) || !StockContracts(terminal)) return false;
  TakePreview();
  cKV9_GameScenario* scenario = Scenario();
  if (status::Failed(scenario->SaveGame(saveName)))
    return Fail("the game could not be saved as " + scenario->SavePath(saveName));
  return true;
}

bool PreparedSaves::StockContracts(TerminalInstance* terminal) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* m = table->contractManager;
  cEntity_AirportManager* airport = table->airportManager;
  cSimulation_Clock* clock = GameClockOf(table);
  if (!airport || !clock || !table->buildingManager) return Fail("the new game has no airport manager or clock");
  // Working, as if its base buildings stood and were reached by road and
  // taxiway, with the first technology level reached and ten days of
  // traffic behind it: offers qualify, the manager runs, and every business
  // asked for below has the traffic it wants.
  m->baseRequirementsMet = 1;
  m->running = 1;
  table->buildingManager->AnnounceTechLevel(1);
  std::fill(std::begin(airport->history), std::end(airport->history), 320u);
  airport->traffic = 320;

  auto& airlinePool = m->airlineLists[kList_Pool];
  auto& airlineOffers = m->airlineLists[kList_Offered];
  const auto offerAirline = [&](const char* name) {
    if (MakeOfferOf(airlinePool, airlineOffers, name, [&] { m->MakeAirlineOffer(); })) return true;
    cAirlineContract* c = InPool(airlinePool, name);
    return Fail(std::string("no airline offer from ") + name +
                (c && !c->messages.empty() ? ": " + c->messages.front() : std::string()));
  };
  const auto offerBusiness = [&](uint32_t group, const char* name) {
    if (MakeOfferOf(m->BusinessList(group, kList_Pool), m->BusinessList(group, kList_Offered), name,
                    [&] { m->MakeBusinessOffer(group); }))
      return true;
    return Fail(std::string("no business offer from ") + name);
  };
  const auto signBusiness = [&](uint32_t group, const char* name) -> cBusinessContract* {
    if (!offerBusiness(group, name)) return nullptr;
    auto& offers = m->BusinessList(group, kList_Offered);
    cBusinessContract* c = offers.back();
    m->AcceptBusinessOffer(group, static_cast<uint32_t>(offers.size() - 1));
    return c;
  };
  // Signed when the airport was rated higher than now, so no offer is made
  // for them: terms set as for an offer, then accepted.
  const uint32_t now = clock->totalSeconds;
  const auto signAirline = [&](const char* name, int flights) -> cAirlineContract* {
    cAirlineContract* c = InPool(airlinePool, name);
    if (!c) {
      Fail(std::string("no airline ") + name + " in the pool");
      return nullptr;
    }
    airlinePool.erase(std::find(airlinePool.begin(), airlinePool.end(), c));
    c->timeStamp = now;
    c->satisfaction = 75.0f;
    c->baseOffer = c->GetSatisfaction();
    airlineOffers.push_back(c);
    m->AcceptAirlineOffer(IndexIn(airlineOffers, c));
    // Passenger flights signed without a gate: the airline's requirements,
    // which the airport no longer meets, keep them off the timetable until
    // it does.
    for (int i = 0; i < flights && !c->openFlights.empty(); ++i) {
      cFlightContract* flight = c->openFlights.front();
      c->MarkFlightUnscheduled(flight);
      flight->timeStamp = now;
      m->allFlights.push_back(flight);
    }
    return c;
  };

  // Signed airlines, more than the screen's four rows, cargo among them.
  cAirlineContract* deskAirline = signAirline("Coral Coast Airways", 2);
  if (!deskAirline || !signAirline("Southern Cross Air", 2) || !signAirline("Transworld Cargo", 0) ||
      !signAirline("Meridian International", 1) || !signAirline("Oceanic Express", 1))
    return false;
  // A day of the statistics: the airlines' satisfaction, which bounds the
  // terms of every airline, signed or offered.
  if (table->statManager) table->statManager->DailyUpdate();
  for (cAirlineContract* c : m->airlineLists[kList_Active]) c->NegotiateTerms(table);
  // Airline offers: one the airport meets, a cargo one it does not yet.
  if (!offerAirline("Outback Air") || !offerAirline("Tasman Freight")) return false;
  // Business offers past the four rows, and a business signed beside the
  // arcade; a hotel signed and one on offer; a gas station signed and a
  // truck stop signed earlier whose year is running out, so that the
  // manager's review puts it up for renewal.
  for (const char* name : {"Car Rental", "Restaurant", "Newsstand", "Coffee Shop", "Gift Shop"})
    if (!offerBusiness(kGroup_Business, name)) return false;
  if (!signBusiness(kGroup_Business, "Bookstore") || !signBusiness(kGroup_Hotel, "Hotel") ||
      !offerBusiness(kGroup_Hotel, "Budget Inn") || !signBusiness(kGroup_GasStation, "Gas Station"))
    return false;
  cBusinessContract* truckStop = signBusiness(kGroup_GasStation, "Truck Stop");
  if (!truckStop) return false;
  truckStop->end = now + 60u * 86400u;
  truckStop->satisfaction = 80.0f;
  m->UpdateGasStationContracts(now);
  if (!truckStop->renewal) return Fail("the truck stop's contract did not come up for renewal");

  // The first three awards of the table won.
  if (airport->awards.size() < 3) return Fail("the award table holds fewer than three awards");
  for (size_t i = 0; i < 3; ++i) airport->awards[i]->won = 1;
  return PlaceArcade(terminal) && DedicateDesk(terminal, deskAirline);
}

bool PreparedSaves::PlaceTourBuildings(TerminalInstance** terminal) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_GamePlot* plot = table->gamePlot;
  if (!plot || !table->buildingManager || !table->contractManager)
    return Fail("the new game has no plot, building or contract manager");
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(5, 5);
  plot->PurchaseSelection();
  if (!plot->CommitTransactions()) return Fail("the land could not be bought");
  const PlacedBuilding placed[] = {
      {kClass_Terminal, "Commuter Terminal", 2, 2}, {kClass_Admin, "Admin", 22, 2},
      {kClass_Service, "Turnaround", 32, 2},        {kClass_Service, "PostOffice", 2, 22},
      {kClass_Service, "Plane Maintain", 12, 22},   {kClass_Storage, "Cargo", 22, 22},
  };
  *terminal = nullptr;
  for (const PlacedBuilding& b : placed) {
    BOInstance* object = nullptr;
    if (!PlaceBuilding(b, &object)) return false;
    if (!*terminal) *terminal = dynamic_cast<TerminalInstance*>(object);
  }
  if (!*terminal) return Fail("the terminal was not placed");
  return true;
}

bool PreparedSaves::PlaceBuilding(const PlacedBuilding& b, BOInstance** placed) {
  cEntity_BuildingManager* buildings = Table()->buildingManager;
  const uint16_t id = buildings->FindTypeIndexByName(b.cls, b.name);
  BOInstance* object = buildings->SelectBuildingType(b.cls, id, 1);
  if (!object || !buildings->CanPlaceAt(object, b.x, b.y)) {
    delete object;
    return Fail(std::string("no place for the ") + b.name);
  }
  buildings->SetPlacementPosition(object, b.x, b.y);
  buildings->FinishPlacement(object, b.cls);
  // Built: the next construction step finishes it.
  object->constructionTimeLeft = 1;
  buildings->AdvanceConstruction();
  if (placed) *placed = object;
  return true;
}

bool PreparedSaves::PlaceArcade(TerminalInstance* terminal) {
  cEntity_BuildingManager* buildings = Table()->buildingManager;
  cEntity_ContractManager* contracts = Table()->contractManager;
  // The arcade's business signed, so that the editor offers it, and one
  // placed beside the default pieces.
  TerminalItem* arcade = buildings->FindTerminalObject("Bramwick Arcade");
  if (!arcade || !arcade->business) return Fail("no arcade business");
  for (uint32_t group = 0; group < 3; ++group) {
    auto& pool = contracts->BusinessList(group, kList_Pool);
    const auto found = std::find(pool.begin(), pool.end(), arcade->business);
    if (found == pool.end()) continue;
    pool.erase(found);
    contracts->BusinessList(group, kList_Active).push_back(arcade->business);
  }
  const auto free = [&](uint32_t x, uint32_t y) {
    return x + 1 < kInteriorSide && y + 1 < kInteriorSide && terminal->usable[y][x] && terminal->usable[y + 1][x + 1] &&
           !terminal->occupied[y][x] && !terminal->occupied[y][x + 1] && !terminal->occupied[y + 1][x] &&
           !terminal->occupied[y + 1][x + 1];
  };
  bool arcadePlaced = false;
  for (uint32_t y = 0; y < kInteriorSide && !arcadePlaced; y += 2)
    for (uint32_t x = 0; x < kInteriorSide && !arcadePlaced; x += 2)
      if (free(x, y)) arcadePlaced = terminal->AddTerminalItem(arcade, x, y) != nullptr;
  if (!arcadePlaced) return Fail("no room for the arcade");
  return true;
}

bool PreparedSaves::DedicateDesk(TerminalInstance* terminal, cAirlineContract* airline) {
  for (TerminalItemNode& node : terminal->items) {
    if (node.item && node.item->kind == 0) {
      node.contract = airline;
      return true;
    }
  }
  return Fail("the terminal has no check-in desk");
}

bool PreparedSaves::NewGame(const std::string& location) {
  cKV9_GameScenario* scenario = Scenario();
  if (!scenario || !Table()->game) return Fail("the game is not started");
  const _LocationRecord* chosen = nullptr;
  for (const auto& record : scenario->GetLocations()) {
    if (str::EqualsNoCase(record->name, location)) chosen = record.get();
  }
  if (!chosen) return Fail("no location \"" + location + "\" in the run tree");
  if (worldBuilt_) program_->Application()->GetGameManager().ClearWorld();
  worldBuilt_ = false;
  if (!scenario->SelectLocationByName(chosen->name, chosen->continent))
    return Fail("the location \"" + location + "\" cannot be chosen");
  if (status::Failed(Table()->game->StartNewGame(""))) return Fail("the new game on " + chosen->name + " did not start");
  worldBuilt_ = true;
  return true;
}

bool PreparedSaves::PostTourMessages() {
  cAction_Factory* factory = Table() ? Table()->actionFactory : nullptr;
  auto* pda = factory ? dynamic_cast<ActionPDA*>(factory->GetAction("PDA")) : nullptr;
  if (!pda) return false;
  struct Notice {
    const char* subject;
    const char* body;
  };
  static constexpr Notice kNotices[] = {
      {"Welcome to the airfield", "The runway is yours. Build a terminal and the first airlines will call."},
      {"Gravel delivery delayed", "The quarry reports a week's delay on runway gravel. Prices hold."},
      {"Fog expected at dawn", "Low visibility tomorrow morning; arrivals may be held."},
  };
  pda->PostMessage(pda->AddMessage(kNotices[0].subject, kNotices[0].body));
  pda->PostMessage(0);  // airline contracts are available
  pda->PostMessage(pda->AddMessage(kNotices[1].subject, kNotices[1].body));
  pda->PostMessage(11);  // an airline negotiation is complete
  pda->PostMessage(pda->AddMessage(kNotices[2].subject, kNotices[2].body));
  factory->ReleaseAction(pda);
  return true;
}

void PreparedSaves::TakePreview() {
  Core3D* renderer = Table() ? Table()->graphics : nullptr;
  if (!renderer || !Scenario()) return;
  // The loading screen taken down as START takes it down once the game is
  // built; then the picture as the save dialog takes it, without the pointer.
  cKV9_GameManager& manager = program_->Application()->GetGameManager();
  manager.SetLoadingProgress(100);
  cEntity_BaseCursor* cursor = manager.GetCursor();
  if (cursor) cursor->Hide();
  renderer->RenderFrame();
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (renderer->CaptureScreen(&data, &size) && data) Scenario()->SetScenarioBlob(data, size);
  delete[] data;
  if (cursor) cursor->Show();
}

bool PreparedSaves::SaveNewGameInto(const std::string& location, const std::string& saveName,
                                    const std::string& folder) {
  return SaveNewGame(location, saveName) && MoveSaveInto(saveName, folder);
}

bool PreparedSaves::MoveSaveInto(const std::string& saveName, const std::string& folder) {
  std::string saved;
  if (!platform::ResolvePath(Scenario()->SavePath(saveName), &saved)) return Fail(saveName + " was not written");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::filesystem::rename(saved, std::filesystem::path(folder) / saveName, error);
  if (error) return Fail("cannot move " + saved + " into " + folder + ": " + error.message());
  return true;
}

bool PreparedSaves::Load(const std::string& saveName) {
  cKV9_GameScenario* scenario = Scenario();
  if (!scenario || !Table()->game) return Fail("the game is not started");
  scenario->isScenarioFile = false;
  if (status::Failed(Table()->game->LoadGame(saveName, false))) return Fail(saveName + " did not load");
  worldBuilt_ = true;
  return true;
}
