// The contract and information screens' command texts on any bytes, in a
// game on the in-game rig: the real GUI with "ingame.gui"'s scenes on the
// recording renderer, the real contract, airport and statistics managers
// on the run tree's tables. The game is started once per process; each
// input gets the same prepared contracts (airline offers of passenger and
// cargo airlines, a renewal among them, signed airlines with a flight each,
// offered and signed businesses, hotels and gas stations, three won
// awards) and leaves the game as it found it: the screens reset (the
// contract screen on the row shaders it made once), the
// prepared contracts taken out of the manager again, the clock, cash,
// scenes and inbox restored, and that checked before the next input.
//
// The first byte chooses which airline offers stop qualifying (asking a
// safety rating no airport has), so refreshes withdraw some. Then one step
// a line: its first byte picks one of the five screens and the rest is the
// command, or a show or hide message to one of their scenes, whose bound
// events send the GUI file's own words. After every step: the highlight
// indexes the current list or is -1, every contract sits in exactly one
// list and none is lost, every shader a widget of the screens holds has a
// reference per holder, the contract screen's row shaders exactly those and
// the screen's own, and what the shown rows and the award display draw is
// the screen's row shaders or a logo or picture still held by its owner.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entity/EntityManager.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DModel.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIWorld.h"
#include "platform/DebugOutput.h"
#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionIGAwards.h"
#include "screens/PdaScreen.h"
#include "screens/fuzz/FuzzGameStart.h"
#include "screens/tests/InGameRig.h"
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

namespace {

constexpr size_t kMaxSteps = 64;
constexpr int kAirlineOffers = 8;
constexpr int kSignedAirlines = 3;
constexpr int kBusinessOffers = 4;
constexpr int kSignedBusinesses = 2;
constexpr int kWonAwards = 3;
constexpr size_t kScreens = 5;
// The scenes the screens' words are bound to, shown and hidden by message.
const char* const kScenes[] = {"scnContractMenu", "scnContractProposal_Airline", "scnContractProposal_Business",
                               "scnAirportInfo", "scnAwards", "scnRequirementsDlg"};
constexpr uint32_t kShowMessage = 30, kHideMessage = 31;

// Every list of the contract manager, airline then business.
struct Lists {
  std::array<std::vector<cAirlineContract*>, 4> airline;
  std::array<std::array<std::vector<cBusinessContract*>, 4>, 3> business;
  std::vector<cFlightContract*> flights;
  bool operator==(const Lists&) const = default;
};

Lists ListsOf(const cEntity_ContractManager& m) {
  Lists l;
  for (size_t i = 0; i < 4; ++i) l.airline[i] = m.airlineLists[i];
  for (size_t g = 0; g < 3; ++g) {
    for (size_t i = 0; i < 4; ++i) l.business[g][i] = m.businessLists[g][i];
  }
  l.flights = m.allFlights;
  return l;
}

std::vector<const cContract*> AllContracts(const cEntity_ContractManager& m) {
  std::vector<const cContract*> all;
  for (const auto& list : m.airlineLists) all.insert(all.end(), list.begin(), list.end());
  for (const auto& group : m.businessLists) {
    for (const auto& list : group) all.insert(all.end(), list.begin(), list.end());
  }
  return all;
}

struct Game {
  ingame::InGameRig rig;
  cEntity_ContractManager* m = nullptr;
  ActionContractMenu* menu = nullptr;
  ActionAirlineContractProposal* airline = nullptr;
  ActionBusinessContractProposal* business = nullptr;
  ActionAirportInfoScreen* sheet = nullptr;
  ActionIGAwards* awards = nullptr;
  std::array<cAction_Base*, kScreens> actions{};
  std::array<GUIScene*, std::size(kScenes)> scenes{};
  const char* failure = "not prepared";

  // What the prepared contracts are made of, each logo held once here.
  struct Airline {
    const AirlineData* data;
    const AirplaneData* plane;
    C3DBaseShader* logo;
  };
  std::vector<Airline> airlines;
  struct Business {
    const BusinessData* data;
    C3DBaseShader* logo;
    std::string name;
  };
  std::array<std::vector<Business>, 3> businesses;

  // The state each input starts from and is brought back to.
  Lists start;
  uint32_t nextFlightId = 0;
  StatBlock stats;
  float speed = 0.0f;
  std::vector<std::pair<GUIEntity*, uint8_t>> sceneVisibility;
  std::vector<uint8_t> awardsWon;
  std::set<const cContract*> prepared;
  std::array<C3DBaseShader*, 2> rowShaders{};
  std::array<int32_t, ActionContractMenu::kKinds> scrollPositions{};
  size_t contractCount = 0;
  std::vector<C3DBaseShader*> holders;  // kept between steps for its room

  cKV9_GlobalWrapper& T() { return rig.Table(); }

  const char* Prepare() {
    if (!rig.StartNewGame("Harrow Bay")) return "the new game did not start";
    cKV9_GlobalWrapper& t = T();
    m = t.contractManager;
    if (!m || !t.airportManager || !t.statManager || !GameClockOf(&t)) return "a manager is missing";
    // As if the airport's base buildings stood: airline offers can qualify.
    m->baseRequirementsMet = 1;
    menu = ActionContractMenu::GetInstance();
    airline = ActionAirlineContractProposal::GetInstance();
    business = ActionBusinessContractProposal::GetInstance();
    sheet = ActionAirportInfoScreen::GetInstance();
    awards = ActionIGAwards::GetInstance();
    if (!menu || !airline || !business || !sheet || !awards) return "a screen is not registered";
    actions = {menu, airline, business, sheet, awards};
    for (size_t i = 0; i < std::size(kScenes); ++i) {
      scenes[i] = dynamic_cast<GUIScene*>(rig.Gui().FindEntity(kScenes[i]));
      if (!scenes[i]) return kScenes[i];
    }
    // Domestic airlines of the table, passenger and cargo, each with a
    // plane flying this year and its logo.
    const cSimulation_Clock* clock = GameClockOf(&t);
    const auto planeFor = [&](bool cargo) -> const AirplaneData* {
      for (auto& size : cargo ? m->cargoPlanes : m->passengerPlanes) {
        for (const AirplaneData* plane : size)
          if (plane->yearAvailable <= clock->year) return plane;
      }
      return nullptr;
    };
    int cargoCount = 0;
    for (auto& continent : m->airlines) {
      for (const AirlineData* data : continent) {
        if (data->international || airlines.size() >= kAirlineOffers + kSignedAirlines) continue;
        if (data->cargo && cargoCount >= 3) continue;
        const AirplaneData* plane = planeFor(data->cargo != 0);
        if (!plane) continue;
        cargoCount += data->cargo ? 1 : 0;
        airlines.push_back({data, plane, rig.Renderer().CreateShader(8, data->logo)});
      }
    }
    if (airlines.size() < kAirlineOffers + kSignedAirlines || cargoCount == 0) return "too few airlines";
    // Businesses, hotels and gas stations of the manager's pools, a record
    // used again where a pool holds fewer than the lists are given.
    for (uint32_t g = 0; g < 3; ++g) {
      const auto& pool = m->businessLists[g][kList_Pool];
      if (pool.empty()) return "an empty business pool";
      for (size_t i = 0; i < kBusinessOffers + kSignedBusinesses; ++i) {
        const cBusinessContract* c = pool[i % pool.size()];
        C3DBaseShader* logo = c->logo.Get();
        if (logo) logo->AddRef();
        businesses[g].push_back({c->data, logo, c->GetName()});
      }
    }
    int won = 0;
    for (auto& award : t.airportManager->awards) {
      if (won < kWonAwards && !award->won) {
        award->won = 1;
        ++won;
      }
      awardsWon.push_back(award->won);
    }
    if (won < kWonAwards) return "too few awards";
    // No offers of the game's own in the way, an empty inbox, the game
    // paused while nothing runs.
    if (PdaScreen* pda = PdaScreen::GetInstance()) pda->Reset();
    for (cAction_Base* action : actions) action->Reset();
    GameClockOf(&t)->SetSpeed(0);
    rowShaders = {menu->highlightShader.Get(), menu->backgroundShader.Get()};
    ResetContractScreen();
    std::copy(std::begin(menu->scrollPositions), std::end(menu->scrollPositions), scrollPositions.begin());
    start = ListsOf(*m);
    nextFlightId = m->nextFlightId;
    stats = t.statManager->block;
    speed = GameClockOf(&t)->GetSpeed();
    for (GUIEntity* child : rig.Gui().GetWorld()->Children()) {
      if (dynamic_cast<GUIScene*>(child)) sceneVisibility.emplace_back(child, child->IsVisible() ? 1 : 0);
    }
    return nullptr;
  }

  // The prepared contracts into the manager's lists; the airline offers
  // whose bit of `unqualified` is set ask for a safety rating of 101.
  void Furnish(uint8_t unqualified) {
    const uint32_t now = GameClockOf(&T())->totalSeconds;
    const auto stamp = [now](cContract* c) {
      c->timeStamp = now;
      c->end = now + kOfferSeconds;
    };
    for (size_t i = 0; i < airlines.size(); ++i) {
      const Airline& a = airlines[i];
      auto* c = new cAirlineContract(a.data);
      c->SetName(a.data->name);
      if (a.logo) {
        a.logo->AddRef();
        c->logo.Set(&rig.Renderer(), a.logo);
      }
      stamp(c);
      auto* flight = new cFlightContract(a.plane, c, m->nextFlightId++);
      const bool offer = i < kAirlineOffers;
      if (offer) {
        c->openFlights.push_back(flight);
        if (unqualified & (1u << i)) c->minSafety = 101.0f;
        c->renewal = i == 1 ? 1 : 0;
      } else {
        c->signedFlights.push_back(flight);
        m->allFlights.push_back(flight);
      }
      m->airlineLists[offer ? kList_Offered : kList_Active].push_back(c);
      prepared.insert(c);
    }
    for (uint32_t g = 0; g < 3; ++g) {
      for (size_t i = 0; i < businesses[g].size(); ++i) {
        auto* c = new cBusinessContract(businesses[g][i].data);
        c->SetName(businesses[g][i].name);
        if (C3DBaseShader* logo = businesses[g][i].logo) {
          logo->AddRef();
          c->logo.Set(&rig.Renderer(), logo);
        }
        c->monthlyPayment = 1500.0f;
        c->requiredTraffic = i == 1 ? 0xFFFFFFFFu : 0u;  // one offer of each kind stops qualifying
        stamp(c);
        m->businessLists[g][i < kBusinessOffers ? kList_Offered : kList_Active].push_back(c);
        prepared.insert(c);
      }
    }
    contractCount = AllContracts(*m).size();
  }

  void ResetContractScreen() {
    menu->signedView = false;
    menu->contractKind = ActionContractMenu::kAirline;
    menu->ResetView();
  }

  // Back to the start: the screens reset, the prepared contracts out of
  // every list and gone, and what their answers and the screens changed.
  void Restore() {
    cKV9_GlobalWrapper& t = T();
    for (cAction_Base* action : actions) {
      if (action != menu) action->Reset();
    }
    // The lists as they were, then the prepared contracts (and with an
    // airline its flights) deleted wherever the input left them.
    std::vector<const cContract*> mine(prepared.begin(), prepared.end());
    for (size_t i = 0; i < 4; ++i) m->airlineLists[i] = start.airline[i];
    for (size_t g = 0; g < 3; ++g) {
      for (size_t i = 0; i < 4; ++i) m->businessLists[g][i] = start.business[g][i];
    }
    m->allFlights = start.flights;
    for (const cContract* c : mine) delete c;
    prepared.clear();
    m->nextFlightId = nextFlightId;
    // The contract screen as its initialise leaves it, but on the row
    // shaders it made once: offered airlines, lists at their end, nothing
    // highlighted, the rows refilled from the lists.
    ResetContractScreen();
    t.statManager->block = stats;
    GameClockOf(&t)->ReleaseAllPauses();
    GameClockOf(&t)->SetSpeedFactor(speed);
    for (size_t i = 0; i < awardsWon.size(); ++i) t.airportManager->awards[i]->won = awardsWon[i];
    PutBackScenes(rig.Gui(), sceneVisibility);
    if (PdaScreen* pda = PdaScreen::GetInstance(); pda && !pda->Inbox().empty()) pda->Reset();
    // Widgets the input took away are deleted, as the next frame's entity
    // pass deletes them; the game stands still meanwhile.
    t.entityManager->Update(0.0f);
    // The recording renderer logs every call on a model; a long run would
    // pile the logs up.
    for (auto& model : rig.Renderer().models) model->log.clear();
  }

  // The state each input starts from, checked after the restore.
  void CheckRestored() {
    cKV9_GlobalWrapper& t = T();
    Check(ListsOf(*m) == start);
    Check(m->nextFlightId == nextFlightId);
    Check(t.statManager->block.cash == stats.cash);
    Check(t.statManager->block.contractsSigned == stats.contractsSigned);
    Check(GameClockOf(&t)->GetSpeed() == speed);
    Check(menu->highlight == -1 && !menu->signedView && menu->contractKind == ActionContractMenu::kAirline);
    Check(menu->highlightShader.Get() == rowShaders[0] && menu->backgroundShader.Get() == rowShaders[1]);
    Check(std::equal(std::begin(menu->scrollPositions), std::end(menu->scrollPositions), scrollPositions.begin()));
    Check(airline->offerIndex == 0 && business->offerIndex == 0);
    Check(sheet->scrollValue == ActionAirportInfoScreen::kTop);
    Check(rig.Gui().GetModalScenes().empty());
    for (const auto& [scene, visible] : sceneVisibility) Check((scene->IsVisible() ? 1 : 0) == visible);
    PdaScreen* pda = PdaScreen::GetInstance();
    Check(!pda || pda->Inbox().empty());
  }

  // Each shader a widget of the five screens' scenes holds (a widget keeps
  // its own reference), with the number of widgets holding it.
  // Each holder's shader once per holder; sorted afterwards, equal shaders
  // stand together.
  void CountHolders(GUIEntity* e, std::vector<C3DBaseShader*>& holders, int depth = 0) {
    if (!e || depth > 32) return;
    if (C3DBaseShader* s = e->GetShader()) holders.push_back(s);
    for (GUIEntity* child : e->Children()) CountHolders(child, holders, depth + 1);
  }
  C3DBaseShader* ModelShader(GUIEntity* parent, const std::string& name) {
    GUIEntity* e = parent ? parent->FindChild(name) : nullptr;
    C3DModel* model = e ? e->GetModel() : nullptr;
    return model ? model->GetShader(0) : nullptr;
  }

  void CheckInvariants() {
    // The highlight indexes the current list or is -1.
    Check(menu->highlight >= -1 && menu->highlight < std::max(menu->ListCount(menu->contractKind), 0));
    // Every contract in exactly one list, none lost.
    std::vector<const cContract*> all = AllContracts(*m);
    Check(all.size() == contractCount);
    std::sort(all.begin(), all.end());
    Check(std::adjacent_find(all.begin(), all.end()) == all.end());
    for (const cContract* c : prepared) Check(std::binary_search(all.begin(), all.end(), c));
    std::vector<const cFlightContract*> flights(m->allFlights.begin(), m->allFlights.end());
    std::sort(flights.begin(), flights.end());
    Check(std::adjacent_find(flights.begin(), flights.end()) == flights.end());
    // No shader reference lost: each widget holding a shader keeps a
    // reference of its own (the renderer aborts on a release below zero),
    // the row shaders have the screen's one besides.
    holders.clear();
    for (GUIScene* scene : scenes) CountHolders(scene, holders);
    std::sort(holders.begin(), holders.end());
    for (auto run = holders.begin(); run != holders.end();) {
      const auto end = std::upper_bound(run, holders.end(), *run);
      Check((*run)->GetRefCount() >= static_cast<int>(end - run));
      run = end;
    }
    C3DBaseShader* const highlight = menu->highlightShader.Get();
    C3DBaseShader* const background = menu->backgroundShader.Get();
    Check(highlight && background && highlight != background);
    for (C3DBaseShader* own : {highlight, background}) {
      const auto [first, last] = std::equal_range(holders.begin(), holders.end(), own);
      Check(own->GetRefCount() == 1 + static_cast<int>(last - first));
    }
    // What the shown rows and the award display draw is held by its owner:
    // the screen's row shaders, a contract's logo, an award's picture.
    if (scenes[0]->IsVisible()) {
      for (int r = 0; r < ActionContractMenu::kRows; ++r) {
        GUIEntity* row = scenes[0]->FindChild("scnContract" + std::to_string(r));
        if (!row || !row->IsVisible()) continue;
        C3DBaseShader* drawn = ModelShader(row, "stcCM" + std::to_string(r) + "Background");
        Check(drawn == highlight || drawn == background);
        if (C3DBaseShader* logo = ModelShader(row, "stcCM" + std::to_string(r) + "Logo"))
          Check(logo->GetRefCount() >= 1);
      }
    }
    if (scenes[4]->IsVisible()) {
      if (C3DBaseShader* picture = ModelShader(scenes[4], "stcAwardDisplay")) Check(picture->GetRefCount() >= 1);
    }
  }

  void Step(uint8_t pick, const std::string& text) {
    const size_t kind = pick % (kScreens + 1);
    if (kind < kScreens) {
      actions[kind]->Execute(nullptr, 0, text);
      return;
    }
    // A scene shown or hidden as the in-game bar and the buttons do.
    GUIScene* scene = scenes[(pick / (kScreens + 1)) % std::size(kScenes)];
    scene->OnMessage(reinterpret_cast<uintptr_t>(scene), text.empty() || text[0] & 1 ? kShowMessage : kHideMessage,
                     0);
  }
};

Game* TheGame() {
  static Game* game = StartFuzzGame<Game>("fuzz_contract_commands");
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Game* game = TheGame();
  Check(game->failure == nullptr);
  game->Furnish(data[0]);
  game->CheckInvariants();
  ForEachInputLine({reinterpret_cast<const char*>(data + 1), size - 1}, kMaxSteps, [game](std::string_view line) {
    game->Step(static_cast<uint8_t>(line[0]), std::string(line.substr(1)));
    game->CheckInvariants();
  });
  game->Restore();
  game->CheckRestored();
  return 0;
}
