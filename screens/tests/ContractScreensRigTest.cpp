// The contract screen with its rows and detail panels, the two proposal
// screens, the airport information sheet and the awards dialog in a new
// game on the in-game rig, over the real contract, airport and statistics
// managers on the run tree's tables. Contracts are taken from the
// manager's own pools into the lists the screens read.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/StringUtil.h"
#include "construction/GamePlot.h"
#include "engine/services/C3DModel.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "platform/DebugOutput.h"
#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionIGAwards.h"
#include "screens/ScreenCommand.h"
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

namespace ingame {
namespace {

constexpr CoreStatus kNotHandled = screens::kNotHandled;
constexpr const char* kLocation = "Harrow Bay";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ContractScreensRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame(kLocation)) << rig.Failure();
    m = rig.Table().contractManager;
    ASSERT_NE(m, nullptr);
    // As if the airport's base buildings stood: airline offers can qualify.
    m->baseRequirementsMet = 1;
    menu = ActionContractMenu::GetInstance();
    airline = ActionAirlineContractProposal::GetInstance();
    business = ActionBusinessContractProposal::GetInstance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(airline, nullptr);
    ASSERT_NE(business, nullptr);
    clock = GameClockOf(&rig.Table());
    ASSERT_NE(clock, nullptr);
  }

  CoreStatus Menu(const std::string& word) { return menu->Execute(nullptr, 0, word); }

  enum class Fleet { kAny, kPassenger, kCargo };
  // A new contract of a domestic airline of the manager's table not used
  // yet, with one open flight on a model flying this year, appended to the
  // list: with no building or rating asked for it qualifies and is met.
  cAirlineContract* NewAirline(uint32_t list, Fleet fleet = Fleet::kAny) {
    for (auto& continent : m->airlines) {
      for (AirlineData* data : continent) {
        if (data->international || used.count(data)) continue;
        if (fleet != Fleet::kAny && (data->cargo != 0) != (fleet == Fleet::kCargo)) continue;
        const AirplaneData* plane = Plane(data->cargo != 0);
        if (!plane) continue;
        used.insert(data);
        auto* c = new cAirlineContract(data);
        c->SetName(data->name);
        c->logo.Set(&rig.Renderer(), rig.Renderer().CreateShader(8, data->logo));
        c->openFlights.push_back(new cFlightContract(plane, c, m->nextFlightId++));
        c->timeStamp = clock->totalSeconds;
        c->end = clock->totalSeconds + kOfferSeconds;
        m->airlineLists[list].push_back(c);
        c->CheckRequirements(&rig.Table(), nullptr);
        EXPECT_TRUE(c->met) << data->name << ": " << (c->messages.empty() ? "" : c->messages[0]);
        return c;
      }
    }
    ADD_FAILURE() << "no domestic airline left in the table";
    return nullptr;
  }
  const AirplaneData* Plane(bool cargo) {
    for (auto& size : cargo ? m->cargoPlanes : m->passengerPlanes) {
      for (const AirplaneData* plane : size) {
        if (plane->yearAvailable <= clock->year) return plane;
      }
    }
    return nullptr;
  }
  // The contract screen opened and closed as the in-game bar does: the
  // scene's show and hide messages, whose events run "Show" and "Hide".
  void Open(const char* scene = "scnContractMenu") {
    GUIEntity* widget = rig.Widget(scene);
    widget->OnMessage(reinterpret_cast<uintptr_t>(widget), 30, 0);
  }
  void Close(const char* scene = "scnContractMenu") {
    GUIEntity* widget = rig.Widget(scene);
    widget->OnMessage(reinterpret_cast<uintptr_t>(widget), 31, 0);
  }
  cBusinessContract* TakeBusiness(uint32_t group, uint32_t list) {
    auto& pool = m->businessLists[group][kList_Pool];
    if (pool.empty()) {
      ADD_FAILURE() << "empty business pool " << group;
      return nullptr;
    }
    cBusinessContract* c = pool.front();
    pool.erase(pool.begin());
    c->requiredTraffic = 0;
    c->timeStamp = clock->totalSeconds;
    c->end = clock->totalSeconds + kOfferSeconds;
    m->businessLists[group][list].push_back(c);
    return c;
  }
  void NewAirlines(int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(NewAirline(kList_Offered), nullptr);
  }
  // The name each row shows, "" for a hidden row.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (int r = 0; r < 4; ++r) {
      const std::string row = "scnContract" + std::to_string(r);
      names.push_back(rig.Widget(row)->IsVisible() ? rig.Text("sttCM" + std::to_string(r) + "Name") : "");
    }
    return names;
  }
  std::string OfferedAirlineName(size_t i) { return m->airlineLists[kList_Offered][i]->data->name; }
  std::string RowShader(int r) {
    C3DModel* model = rig.Widget("stcCM" + std::to_string(r) + "Background")->GetModel();
    C3DBaseShader* shader = model ? model->GetShader(0) : nullptr;
    return shader ? shader->GetName() : "";
  }
  GUIScrollBar* Bar() { return dynamic_cast<GUIScrollBar*>(rig.Widget("sbCMListScroll")); }
  GUICheckBox* Box(const std::string& name) { return dynamic_cast<GUICheckBox*>(rig.Widget(name)); }

  InGameRig rig;
  cEntity_ContractManager* m = nullptr;
  ActionContractMenu* menu = nullptr;
  ActionAirlineContractProposal* airline = nullptr;
  ActionBusinessContractProposal* business = nullptr;
  cSimulation_Clock* clock = nullptr;
  std::set<const AirlineData*> used;
};

// Rows newest first from the scroll position, hidden past the list's end;
// the scroll bar's range follows the count.
TEST_F(ContractScreensRig, RowsShowTheListNewestFirstFromTheScrollPosition) {
  struct Case {
    int count;
    int32_t scroll;  // set through the bar after "Show"; -1 keeps the end
    std::vector<int> shown;  // indices, top row first
    bool barEnabled;
    int32_t barMax;
  } cases[] = {
      {0, -1, {}, false, 0},
      {3, -1, {2, 1, 0}, false, 0},
      {4, -1, {3, 2, 1, 0}, true, 0},
      {6, -1, {5, 4, 3, 2}, true, 2},
      {6, 0, {3, 2, 1, 0}, true, 2},
      {6, 1, {4, 3, 2, 1}, true, 2},
  };
  int taken = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " offers, scroll " << c.scroll);
    for (; taken < c.count; ++taken) ASSERT_NE(NewAirline(kList_Offered), nullptr);
    Open();
    EXPECT_EQ(clock->GetSpeed(), 0.0f);
    if (c.scroll >= 0) {
      Bar()->SetValue(c.scroll);
      EXPECT_EQ(Menu("Update"), kNotHandled);
    }
    std::vector<std::string> expected;
    for (int i : c.shown) expected.push_back(OfferedAirlineName(static_cast<size_t>(i)));
    expected.resize(4);
    EXPECT_EQ(RowNames(), expected);
    EXPECT_EQ(Bar()->IsEnabled(), c.barEnabled);
    EXPECT_EQ(Bar()->GetMax(), c.barMax);
    // Every shown row is drawn in the next frame, with its texts.
    const std::vector<fake3d::DrawCall> draws = rig.NextFrameDraws();
    for (int r = 0; r < 4; ++r) {
      C3DModel* model = rig.Widget("stcCM" + std::to_string(r) + "Background")->GetModel();
      bool drawn = false;
      for (const fake3d::DrawCall& call : draws) drawn = drawn || (model && call.resource == model);
      EXPECT_EQ(drawn, r < static_cast<int>(c.shown.size())) << "row " << r;
    }
    if (!c.shown.empty()) {
      bool named = false;
      for (const fake3d::DrawCall& call : draws) named = named || call.text == expected[0];
      EXPECT_TRUE(named) << expected[0];
    }
    if (c.count > 0) {
      EXPECT_EQ(rig.Text("sttCM0Type"), "Master Airline Contract");
      // Each row's logo is its own contract's.
      for (size_t r = 0; r < c.shown.size(); ++r) {
        C3DModel* logo = rig.Widget("stcCM" + std::to_string(r) + "Logo")->GetModel();
        ASSERT_NE(logo, nullptr);
        const cAirlineContract* shown = m->airlineLists[kList_Offered][static_cast<size_t>(c.shown[r])];
        ASSERT_NE(shown->logo.Get(), nullptr);
        EXPECT_EQ(logo->GetShader(0), shown->logo.Get()) << "row " << r;
      }
      std::string date;
      clock->SecondsToDateText(m->airlineLists[kList_Offered][0]->timeStamp, date);
      EXPECT_EQ(rig.Text("sttCM0OfferDate"), date);
    }
    Close();
  }
}

// The highlight from a clicked row: the row arithmetic, empty rows, and a
// withdrawal that takes the highlighted offer away; the highlighted row
// draws with the highlight shader in the next frame, the others with the
// row background.
TEST_F(ContractScreensRig, SetHighlightPicksTheRowsContractAndNeverAnUnlistedOne) {
  struct Case {
    int count;
    int32_t scroll;  // -1: the end
    const char* command;
    int32_t highlight;
  } cases[] = {
      {2, -1, "SetHighlight 1", 0},   {2, -1, "SetHighlight 0", 1},
      {10, 6, "SetHighlight 0", 9},   {10, 6, "SetHighlight 3", 6},
      {10, -1, "SetHighlight 3", 6},  {2, -1, "SetHighlight 3", -1},  // an empty row
      {2, -1, "SetHighlight", 1},     // no number: row 0
      {2, -1, "SetHighlight|1", 0},   {0, -1, "SetHighlight 0", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SCOPED_TRACE(c.count);
    auto& offered = m->airlineLists[kList_Offered];
    while (static_cast<int>(offered.size()) < c.count) ASSERT_NE(NewAirline(kList_Offered), nullptr);
    while (static_cast<int>(offered.size()) > c.count) {
      m->airlineLists[kList_Pool].push_back(offered.back());
      offered.pop_back();
    }
    Open();
    if (c.scroll >= 0) {
      Bar()->SetValue(c.scroll);
      Menu("Update");
    }
    EXPECT_EQ(Menu(c.command), kNotHandled);
    EXPECT_EQ(menu->highlight, c.highlight);
    if (c.highlight >= 0) {
      const int top = c.count - 1 > 3 ? (c.scroll >= 0 ? c.scroll : c.count - 4) + 3 : c.count - 1;
      const int row = top - c.highlight;
      EXPECT_TRUE(EndsWith(RowShader(row), ActionContractMenu::kHighlightShader)) << RowShader(row);
      const int other = row == 0 ? 1 : 0;
      EXPECT_TRUE(EndsWith(RowShader(other), ActionContractMenu::kBackgroundShader)) << RowShader(other);
      // The highlighted row is among the next frame's draws.
      C3DModel* model = rig.Widget("stcCM" + std::to_string(row) + "Background")->GetModel();
      bool drawn = false;
      for (const fake3d::DrawCall& call : rig.NextFrameDraws()) drawn = drawn || call.resource == model;
      EXPECT_TRUE(drawn);
    }
    Close();
  }

  // A position left at "the end" (0x7FFFFFFF) with no bar to clamp it: the
  // top row is the newest contract, not an overflowed index.
  NewAirlines(6);
  Open();
  Bar()->UnbindValue();
  menu->scrollPositions[ActionContractMenu::kAirline] = ActionContractMenu::kAtEnd;
  Menu("Update");
  EXPECT_EQ(RowNames()[0], OfferedAirlineName(m->airlineLists[kList_Offered].size() - 1));
  Menu("SetHighlight 0");
  EXPECT_EQ(menu->highlight, static_cast<int32_t>(m->airlineLists[kList_Offered].size()) - 1);
  Close();

  // The highlighted offer stops qualifying: the refresh withdraws it, the
  // highlight goes, and "ViewProposal" opens no panel.
  Open();
  Menu("SetHighlight 0");
  ASSERT_EQ(menu->highlight, 5);
  m->airlineLists[kList_Offered][5]->minSafety = 101.0f;
  Menu("Update");
  EXPECT_EQ(m->airlineLists[kList_Offered].size(), 5u);
  EXPECT_EQ(menu->highlight, -1);
  EXPECT_EQ(Menu("ViewProposal"), 0);
  EXPECT_FALSE(rig.Visible("scnContractProposal_Airline"));
}

// The screen holds one reference of its own on each row shader; a second
// initialise gives those back before making the shaders again.
TEST_F(ContractScreensRig, RowShadersAreHeldOnceAndReleasedOnReinitialise) {
  C3DBaseShader* highlight = menu->highlightShader.Get();
  C3DBaseShader* background = menu->backgroundShader.Get();
  ASSERT_TRUE(highlight && background);
  ASSERT_NE(highlight, background);
  const int32_t highlightRefs = highlight->GetRefCount();
  const int32_t backgroundRefs = background->GetRefCount();
  NewAirlines(2);
  Open();
  Menu("SetHighlight 0");
  EXPECT_EQ(highlight->GetRefCount(), highlightRefs) << "the rows do not take the screen's reference";
  menu->Initialize();
  EXPECT_EQ(highlight->GetRefCount(), highlightRefs - 1);
  EXPECT_EQ(background->GetRefCount(), backgroundRefs - 1);
  EXPECT_NE(menu->highlightShader.Get(), nullptr);
  EXPECT_EQ(menu->highlight, -1);
  EXPECT_FALSE(menu->signedView);
  EXPECT_TRUE(rig.Checked("chkCMPendingContracts"));
  EXPECT_TRUE(rig.Checked("chkCMAirlineContracts"));
  Close();
}

// Offers that stop qualifying leave at the next refresh for their pool with
// the refusal cool-down; those behind move up. Flights are never withdrawn.
TEST_F(ContractScreensRig, RefreshWithdrawsOffersThatNoLongerQualify) {
  NewAirlines(4);
  ASSERT_EQ(m->airlineLists[kList_Offered].size(), 4u);
  auto& offered = m->airlineLists[kList_Offered];
  cAirlineContract* keep0 = offered[0];
  cAirlineContract* gone1 = offered[1];
  cAirlineContract* gone2 = offered[2];
  cAirlineContract* keep3 = offered[3];
  gone1->minSafety = gone2->minSafety = 101.0f;
  Menu("Show");
  EXPECT_EQ(offered, (std::vector<cAirlineContract*>{keep0, keep3}));
  const auto& pool = m->airlineLists[kList_Pool];
  for (cAirlineContract* c : {gone1, gone2}) {
    EXPECT_NE(std::find(pool.begin(), pool.end(), c), pool.end());
    EXPECT_EQ(c->coolDown, 6);
  }
  EXPECT_EQ(RowNames(), (std::vector<std::string>{keep3->data->name, keep0->data->name, "", ""}));

  struct Case {
    const char* kind;
    uint32_t group;
  } kinds[] = {{"ShowBusinessContracts", kGroup_Business},
               {"ShowHotelContracts", kGroup_Hotel},
               {"ShowGasContracts", kGroup_GasStation}};
  for (const Case& k : kinds) {
    SCOPED_TRACE(k.kind);
    cBusinessContract* stays = TakeBusiness(k.group, kList_Offered);
    cBusinessContract* goes = TakeBusiness(k.group, kList_Offered);
    ASSERT_TRUE(stays && goes);
    goes->requiredTraffic = 0xFFFFFFFFu;
    Menu(k.kind);
    EXPECT_EQ(m->businessLists[k.group][kList_Offered], std::vector<cBusinessContract*>{stays});
    EXPECT_EQ(goes->coolDown, 180);
    EXPECT_TRUE(rig.Widget("scnContract0")->IsVisible());
    EXPECT_FALSE(rig.Widget("scnContract1")->IsVisible());
  }
}

// The view and kind filters, the pause while the screen shows.
TEST_F(ContractScreensRig, ViewAndKindCommandsAndTheClockPause) {
  cAirlineContract* signedOne = NewAirline(kList_Active);
  ASSERT_NE(signedOne, nullptr);
  ASSERT_FALSE(signedOne->openFlights.empty());
  cFlightContract* flight = signedOne->openFlights.front();
  signedOne->MarkFlightUnscheduled(flight);
  m->allFlights.push_back(flight);

  // Off the land screen, which holds the clock of a new game.
  rig.Table().gamePlot->ResumeClock();
  clock->SetSpeed(3);
  EXPECT_EQ(Menu("Show"), kNotHandled);
  EXPECT_EQ(clock->GetSpeed(), 0.0f);
  EXPECT_FALSE(rig.Enabled("chkCMFlightContracts"));
  EXPECT_EQ(Menu("ShowPendingContracts"), 0) << "already the offered view";

  struct Case {
    const char* command;
    CoreStatus result;
    bool signedView;
    uint8_t kind;
    const char* heading;
    bool flightBox, flightChecked, airlineChecked, viewEnabled;
    const char* top;  // the top row's name; "" hidden
  } cases[] = {
      {"ShowSignedContracts", kNotHandled, true, 0, "Signed Contracts", true, false, true, true, "airline"},
      {"ShowSignedContracts", 0, true, 0, "Signed Contracts", true, false, true, true, "airline"},
      {"ShowFlightContracts", kNotHandled, true, 1, "Signed Contracts", true, false, true, false, "plane"},
      {"ShowPendingContracts", kNotHandled, false, 0, "Offered Contracts", false, false, true, true, ""},
      {"showsignedcontracts", kNotHandled, true, 0, "Signed Contracts", true, false, true, true, "airline"},
      {"ShowHotelContracts", kNotHandled, true, 3, "Signed Contracts", true, false, true, true, ""},
      {"Bogus", kNotHandled, true, 3, "Signed Contracts", true, false, true, true, ""},
      {"", kNotHandled, true, 3, "Signed Contracts", true, false, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The player's click ticks the box before its bound word arrives.
    if (std::string(c.command) == "ShowFlightContracts") Box("chkCMFlightContracts")->SetChecked(true);
    EXPECT_EQ(Menu(c.command), c.result);
    EXPECT_EQ(menu->signedView, c.signedView);
    EXPECT_EQ(menu->contractKind, c.kind);
    EXPECT_EQ(rig.Text("sttCMContractType"), c.heading);
    EXPECT_EQ(rig.Enabled("chkCMFlightContracts"), c.flightBox);
    EXPECT_EQ(rig.Enabled("btnCMViewProposal"), c.viewEnabled);
    if (std::string(c.command) != "ShowFlightContracts") {
      EXPECT_EQ(rig.Checked("chkCMFlightContracts"), c.flightChecked);
    }
    const std::string top = c.top;
    const std::string expected = top == "airline" ? signedOne->data->name : top == "plane" ? flight->airplane->name : "";
    EXPECT_EQ(RowNames()[0], expected);
    if (top == "plane") {
      EXPECT_EQ(rig.Text("sttCM0Type"), "Flight Contract");
      C3DModel* logo = rig.Widget("stcCM0Logo")->GetModel();
      ASSERT_NE(logo, nullptr);
      ASSERT_NE(signedOne->logo.Get(), nullptr);
      EXPECT_EQ(logo->GetShader(0), signedOne->logo.Get()) << "the owning airline's logo";
    }
  }
  EXPECT_EQ(Menu("Hide"), kNotHandled);
  EXPECT_EQ(clock->GetSpeed(), 3.0f);

  // Paused before it opened: paused after it closes; a "Hide" after a
  // fresh start lets go of nothing it holds and leaves the speed alone.
  clock->SetSpeed(0);
  Menu("Show");
  Menu("Hide");
  EXPECT_EQ(clock->GetSpeed(), 0.0f);
  clock->SetSpeed(2);
  Menu("Show");
  menu->Initialize();
  EXPECT_EQ(clock->GetSpeed(), 2.0f) << "a screen torn down holds the clock no more";
  Menu("Hide");
  EXPECT_EQ(clock->GetSpeed(), 2.0f);
}

// The filter boxes show the view and kind on every visit, also the first
// one after a load, whose cleared world had no in-game scenes to set: each
// case starts from boxes as the GUI file leaves them, all unchecked.
TEST_F(ContractScreensRig, TheFilterBoxesShowTheViewAndKindOnEveryVisit) {
  const char* const boxes[] = {"chkCMPendingContracts", "chkCMActiveContracts", "chkCMAirlineContracts",
                               "chkCMFlightContracts",  "chkCMBusinessContracts", "chkCMHotelContracts",
                               "chkCMGasContracts"};
  struct Case {
    const char* name;
    std::function<void()> before;  // after the boxes are cleared
    const char* checked[2];        // the view's box and the kind's box
    bool flightsEnabled;
  } cases[] = {
      {"after the world was cleared", [&] { menu->Initialize(); }, {"chkCMPendingContracts", "chkCMAirlineContracts"},
       false},
      {"signed hotels kept from the last visit",
       [&] {
         Menu("ShowSignedContracts");
         Menu("ShowHotelContracts");
       },
       {"chkCMActiveContracts", "chkCMHotelContracts"}, true},
      {"signed flights kept", [&] { Menu("ShowFlightContracts"); }, {"chkCMActiveContracts", "chkCMFlightContracts"},
       true},
      {"offered businesses kept",
       [&] {
         Menu("ShowPendingContracts");
         Menu("ShowBusinessContracts");
       },
       {"chkCMPendingContracts", "chkCMBusinessContracts"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    Close();
    for (const char* box : boxes) Box(box)->SetChecked(false);
    Open();
    for (const char* box : boxes) {
      const bool expected = std::string(box) == c.checked[0] || std::string(box) == c.checked[1];
      EXPECT_EQ(rig.Checked(box), expected) << box;
    }
    EXPECT_EQ(rig.Enabled("chkCMFlightContracts"), c.flightsEnabled);
    // The screen's own state is untouched by the boxes' display.
    EXPECT_EQ(menu->signedView, std::string(c.checked[0]) == "chkCMActiveContracts");
  }
  Close();
}

// The scroll bars' own arrows, clicked through the GUI, move the contract
// rows and the information sheet's lines.
TEST_F(ContractScreensRig, TheScrollBarsArrowsMoveTheRowsAndTheSheet) {
  NewAirlines(6);
  Open();
  const auto names = [&](std::vector<int> shown) {
    std::vector<std::string> expected;
    for (int i : shown) expected.push_back(OfferedAirlineName(static_cast<size_t>(i)));
    return expected;
  };
  ASSERT_EQ(RowNames(), names({5, 4, 3, 2}));
  struct Step {
    const char* arrow;
    std::vector<int> shown;
  } steps[] = {
      {"decrease", {4, 3, 2, 1}},
      {"decrease", {3, 2, 1, 0}},
      {"decrease", {3, 2, 1, 0}},
      {"increase", {4, 3, 2, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.arrow);
    ASSERT_TRUE(rig.ClickWidget(std::string("Scrollbar sbCMListScroll's ") + step.arrow + " button"));
    EXPECT_EQ(RowNames(), names(step.shown));
  }
  Close();

  auto* sheet = ActionAirportInfoScreen::GetInstance();
  ASSERT_NE(sheet, nullptr);
  Open("scnAirportInfo");
  ASSERT_TRUE(rig.Visible("tbLine1"));
  ASSERT_TRUE(rig.ClickWidget("Scrollbar sbAIListScroll's decrease button"));
  EXPECT_EQ(sheet->scrollValue, ActionAirportInfoScreen::kTop - 1);
  EXPECT_FALSE(rig.Visible("tbLine1"));
  EXPECT_TRUE(rig.Visible("tbLine11"));
  ASSERT_TRUE(rig.ClickWidget("Scrollbar sbAIListScroll's increase button"));
  EXPECT_EQ(sheet->scrollValue, ActionAirportInfoScreen::kTop);
  EXPECT_TRUE(rig.Visible("tbLine1"));
  Close("scnAirportInfo");
}

// Opening the screen and VIEW start the helper's note at the bottom left:
// it covers no part of a button of the screen or of the business panel,
// its own buttons stay within reach, and the screen's CLOSE closes the
// screen under it.
TEST_F(ContractScreensRig, TheHelpNoteCoversNoButtonOfTheScreenOrItsPanel) {
  ASSERT_NE(TakeBusiness(kGroup_Business, kList_Offered), nullptr);
  Open();
  Menu("ShowBusinessContracts");
  Menu("SetHighlight 0");
  // For each button, the points of an 8-pixel grid where the pointer
  // reaches it (or its caption).
  const auto reachable = [&](const std::vector<std::string>& buttons) {
    std::vector<int> points(buttons.size(), 0);
    for (int y = 4; y < InGameRig::kScreenHeight; y += 8) {
      for (int x = 4; x < InGameRig::kScreenWidth; x += 8) {
        for (GUIEntity* e = rig.PickAt(x, y); e; e = e->GetParent()) {
          const auto it = std::find(buttons.begin(), buttons.end(), e->GetName());
          if (it != buttons.end()) ++points[size_t(it - buttons.begin())];
        }
      }
    }
    return points;
  };
  const auto uncovered = [&](const std::vector<std::string>& buttons) {
    Close("scnHelp");
    const std::vector<int> alone = reachable(buttons);
    Open("scnHelp");
    ASSERT_TRUE(rig.Visible("scnHelp"));
    const std::vector<int> withNote = reachable(buttons);
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_GT(alone[i], 0) << buttons[i];
      EXPECT_EQ(withNote[i], alone[i]) << buttons[i] << " lies partly under the note";
    }
  };
  uncovered({"btnCMViewProposal", "btnContractClose"});
  Menu("ViewProposal");
  ASSERT_TRUE(rig.Visible("btnCPBAccept"));
  uncovered({"btnCPBAccept", "btnCPBReject", "btnCPBClose"});
  for (const char* button : {"btnHelpNext", "btnHelpClose"}) EXPECT_TRUE(rig.HoverWidget(button)) << button;
  ASSERT_TRUE(rig.ClickWidget("btnCPBClose"));
  EXPECT_FALSE(rig.Visible("scnContractProposal_Business"));
  ASSERT_TRUE(rig.ClickWidget("btnContractClose"));
  EXPECT_FALSE(rig.Visible("scnContractMenu"));
  EXPECT_TRUE(rig.Visible("scnHelp"));
}

// The airline panel: readouts, which boxes and buttons show, the offer
// handed to the proposal screen; the proposal's words on the real manager.
TEST_F(ContractScreensRig, AirlinePanelAndProposalDecisions) {
  // The requirements dialog belongs to the in-game dialogs' description; a
  // stand-in of the same names is loaded beside the screens.
  const std::string dialogFile = testing::TempDir() + "requirements_dialog.gui";
  {
    std::ofstream out(dialogFile);
    out << "scene scnRequirementsDlg {\n  position 5 -4 0.7;\n  property width 8;\n  property height 6;\n"
           "  property visible false;\n  listbox lbReqList {\n    position 0.2 -0.2 0.05;\n    scale 7.6 5.6 1;\n"
           "    property textscale 0.26 0.3 1;\n    property linescale 1 0.5 1;\n  }\n}\n";
  }
  ASSERT_TRUE(rig.Gui().LoadGUIFile(dialogFile));
  auto* requirements = dynamic_cast<GUIListBox*>(rig.Widget("lbReqList"));
  ASSERT_NE(requirements, nullptr);
  cAirlineContract* passenger = NewAirline(kList_Offered, Fleet::kPassenger);
  cAirlineContract* cargo = NewAirline(kList_Offered, Fleet::kCargo);
  ASSERT_TRUE(passenger && cargo);
  cargo->renewal = 1;
  passenger->satisfaction = 87.5f;
  rig.Table().airportManager->feePrices[0] = 1250.0f;
  passenger->fees[0] = 1100.0f;
  Menu("Show");

  struct Case {
    const char* name;
    int row;
    bool signedView;
    std::function<void()> before;
    const char* passengerFee;  // the airline's readout of the passenger fee
    const char* storage;
    const char* heading;
    bool accept, acceptEnabled, reject, boxesShown, passengerBoxEnabled, storageBoxEnabled;
  } cases[] = {
      {"passenger offer", 1, false, [] {}, "$", "N/A", "Offer Expires", true, true, true, true, true, false},
      {"cargo renewal", 0, false, [] {}, "N/A", "$", "Contract Expires", true, true, true, true, false, true},
      {"unmet passenger offer", 1, false, [&] { m->baseRequirementsMet = 0; }, "$", "N/A", "Offer Expires",
       true, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    Menu(std::string("SetHighlight ") + std::to_string(c.row));
    // A box left unticked by the player comes back ticked.
    Box("chkCPAColdStorage")->SetChecked(false);
    EXPECT_EQ(Menu("ViewProposal"), kNotHandled);
    EXPECT_TRUE(rig.Visible("scnContractProposal_Airline"));
    const cAirlineContract* shown = c.row == 1 ? passenger : cargo;
    EXPECT_EQ(rig.Text("sttCPAName"), shown->data->name);
    EXPECT_EQ(rig.Text("sttCPAPassengerFeeOffer").substr(0, std::string(c.passengerFee).size()), c.passengerFee);
    EXPECT_EQ(rig.Text("sttCPAStorage").substr(0, std::string(c.storage).size()), c.storage);
    EXPECT_EQ(rig.Text("sttCPAExpirationDateHeading"), c.heading);
    EXPECT_EQ(rig.Visible("btnCPAAccept"), c.accept);
    EXPECT_EQ(rig.Enabled("btnCPAAccept"), c.acceptEnabled);
    EXPECT_FALSE(rig.Visible("btnCPANegotiate"));
    EXPECT_EQ(rig.Visible("btnCPAReject"), c.reject);
    EXPECT_EQ(rig.Visible("chkCPAColdStorage"), c.boxesShown);
    EXPECT_TRUE(rig.Checked("chkCPAColdStorage"));
    EXPECT_EQ(rig.Enabled("chkCPAPassengerFee"), c.passengerBoxEnabled);
    EXPECT_EQ(rig.Enabled("chkCPAStorage"), c.storageBoxEnabled);
    EXPECT_EQ(airline->offerIndex, static_cast<uint32_t>(menu->highlight));
    // Unmet: one wrapped line per message; met: the dialog hidden.
    EXPECT_EQ(rig.Visible("scnRequirementsDlg"), !c.acceptEnabled);
    if (!c.acceptEnabled) {
      ASSERT_EQ(requirements->GetLineCount(), static_cast<int32_t>(shown->messages.size()));
      ASSERT_FALSE(shown->messages.empty());
      for (size_t i = 0; i < shown->messages.size(); ++i) {
        std::string wrapped = shown->messages[i];
        WrapRequirementText(wrapped);
        EXPECT_NE(wrapped, shown->messages[i]) << "long enough to wrap";
        EXPECT_EQ(requirements->GetLine(static_cast<int32_t>(i)), wrapped);
      }
    }
  }
  m->baseRequirementsMet = 1;
  Menu("SetHighlight 1");
  Menu("ViewProposal");
  EXPECT_EQ(rig.Text("sttCPASatisfaction"), "87.50%");
  EXPECT_EQ(rig.Text("sttCPALandingFee1"), "$1250.00");
  EXPECT_EQ(rig.Text("sttCPALandingFee1Offer"), "$1100.00");
  std::string end;
  clock->SecondsToNumericDate(passenger->end, end);
  EXPECT_EQ(rig.Text("sttCPAExpirationDate"), end);

  // Unticking cold storage turns Accept into Negotiate; the record refuses
  // exactly that term.
  Box("chkCPAColdStorage")->SetChecked(false);
  EXPECT_EQ(airline->Execute(nullptr, 0, "update"), 0);
  EXPECT_FALSE(rig.Visible("btnCPAAccept"));
  EXPECT_TRUE(rig.Visible("btnCPANegotiate"));
  uint8_t refused[18];
  airline->ReadRefusedTerms(refused);
  for (int k = 0; k < 18; ++k) EXPECT_EQ(refused[k], k == 17 ? 1 : 0) << k;
  EXPECT_EQ(airline->Execute(nullptr, 0, "Show"), kNotHandled);
  EXPECT_TRUE(rig.Visible("btnCPAAccept"));

  // "accept" is not a word here; "Accept" signs the shown offer and resets
  // the screen's view.
  EXPECT_EQ(airline->Execute(nullptr, 0, "accept"), kNotHandled);
  EXPECT_EQ(m->airlineLists[kList_Offered].size(), 2u);
  {
    // Each answer given is named in the run log, and only those.
    platform::ScopedDebugCapture log;
    EXPECT_EQ(airline->Execute(nullptr, 0, "Accept"), 0);
    EXPECT_EQ(m->airlineLists[kList_Active], std::vector<cAirlineContract*>{passenger});
    EXPECT_EQ(menu->highlight, -1);
    // The same answer again finds its offer gone: nothing more is decided.
    EXPECT_EQ(airline->Execute(nullptr, 0, "Reject"), kNotHandled);
    EXPECT_EQ(m->airlineLists[kList_Offered], std::vector<cAirlineContract*>{cargo});
    EXPECT_TRUE(log.Contains("[AirlineContractProposal] Accept: " + passenger->data->name + "\n")) << log.Text();
    EXPECT_FALSE(log.Contains("Reject")) << log.Text();
  }

  // The panel's offer moved down a place behind the player's back: the
  // answer does not fall on the offer now at that index.
  cAirlineContract* third = NewAirline(kList_Offered);
  ASSERT_NE(third, nullptr);
  Menu("SetHighlight 0");  // the newest, index 1
  Menu("ViewProposal");
  ASSERT_EQ(airline->offerIndex, 1u);
  m->DeclineAirlineOffer(0);  // index 1 now names nothing
  EXPECT_EQ(airline->Execute(nullptr, 0, "Negotiate"), kNotHandled);
  EXPECT_EQ(m->airlineLists[kList_Offered], std::vector<cAirlineContract*>{third});

  // A signed contract: no answers, no boxes.
  Menu("ShowSignedContracts");
  Menu("SetHighlight 0");
  Menu("ViewProposal");
  EXPECT_EQ(rig.Text("sttCPAExpirationDateHeading"), "Contract Expires");
  for (const char* hidden : {"btnCPAAccept", "btnCPAReject", "btnCPANegotiate", "chkCPALandingFee1"})
    EXPECT_FALSE(rig.Visible(hidden)) << hidden;
}

// The business panel for the three kinds, and the business proposal.
TEST_F(ContractScreensRig, BusinessPanelAndProposalDecisions) {
  cBusinessContract* shop = TakeBusiness(kGroup_Business, kList_Offered);
  cBusinessContract* hotel = TakeBusiness(kGroup_Hotel, kList_Active);
  ASSERT_TRUE(shop && hotel && shop->data);
  shop->monthlyPayment = 1500.0f;
  shop->SetName("Corner Beans");
  BusinessData record = *shop->data;
  shop->data = &record;
  Menu("Show");

  struct TypeCase {
    uint8_t type;
    const char* text;
  } types[] = {{6, "Coffee Shop"}, {3, "Car Rental"}, {14, "News Stand / Bookstore"}, {0, "Unknown"},
               {2, "Unknown"},     {15, "Unknown"}};
  Menu("ShowBusinessContracts");
  Menu("SetHighlight 0");
  for (const TypeCase& t : types) {
    record.businessType = t.type;
    Menu("ViewProposal");
    EXPECT_EQ(rig.Text("sttBusinessTypeData"), t.text) << int(t.type);
  }
  EXPECT_EQ(rig.Text("sttBusinessNameData"), "Corner Beans");
  EXPECT_EQ(rig.Text("sttBusinessInitialData"), "3000.00");
  EXPECT_EQ(rig.Text("sttBusinessMonthlyData"), "1500.00");
  EXPECT_EQ(rig.Text("sttAirportInitialData"), "$0.00");
  EXPECT_EQ(rig.Text("sttAirportMonthlyData"), "$0.00");
  EXPECT_EQ(rig.Text("sttLocationData"), "N/A");
  EXPECT_EQ(rig.Text("sttContractExpiresHeader"), "Offer Expires");

  // The signed hotel: no answers, no fee boxes; an offer viewed after it
  // shows its fee boxes again, ticked.
  Menu("ShowSignedContracts");
  Menu("ShowHotelContracts");
  Menu("SetHighlight 0");
  Box("chkCPBMonthlyFee")->SetChecked(false);
  Menu("ViewProposal");
  EXPECT_EQ(rig.Text("sttBusinessTypeData"), "Hotel");
  EXPECT_EQ(rig.Text("sttBusinessNameData"), hotel->data->name);
  EXPECT_EQ(rig.Text("sttContractExpiresHeader"), "Contract Expires");
  for (const char* hidden : {"btnCPBAccept", "btnCPBReject", "btnCPBNegotiate", "chkCPBMonthlyFee", "chkCPBInitialFee"})
    EXPECT_FALSE(rig.Visible(hidden)) << hidden;
  EXPECT_TRUE(rig.Checked("chkCPBMonthlyFee"));
  Menu("ShowPendingContracts");
  Menu("ShowBusinessContracts");
  Menu("SetHighlight 0");
  Menu("ViewProposal");
  for (const char* shown : {"btnCPBAccept", "btnCPBReject", "chkCPBMonthlyFee", "chkCPBInitialFee"})
    EXPECT_TRUE(rig.Visible(shown)) << shown;

  // Unticking a fee turns Accept into Negotiate and back.
  Box("chkCPBInitialFee")->SetChecked(false);
  EXPECT_EQ(business->Execute(nullptr, 0, "UPDATE"), 0);
  EXPECT_FALSE(rig.Visible("btnCPBAccept"));
  EXPECT_TRUE(rig.Visible("btnCPBNegotiate"));
  Box("chkCPBInitialFee")->SetChecked(true);
  business->Execute(nullptr, 0, "Update");
  EXPECT_TRUE(rig.Visible("btnCPBAccept"));
  EXPECT_FALSE(rig.Visible("btnCPBNegotiate"));

  // A decision while airline contracts are listed calls nothing but resets
  // the view; "accept" is no word here.
  Menu("ShowAirlineContracts");
  menu->highlight = 0;
  EXPECT_EQ(business->Execute(nullptr, 0, "Reject"), 0);
  EXPECT_EQ(menu->highlight, -1);
  EXPECT_EQ(m->businessLists[kGroup_Business][kList_Offered], std::vector<cBusinessContract*>{shop});
  Menu("ShowBusinessContracts");
  EXPECT_EQ(business->Execute(nullptr, 0, "accept"), kNotHandled);
  platform::ScopedDebugCapture log;
  EXPECT_EQ(business->Execute(nullptr, 0, "Reject"), 0);
  EXPECT_TRUE(m->businessLists[kGroup_Business][kList_Offered].empty());
  EXPECT_EQ(shop->coolDown, 180);
  // Answered once: a second answer finds no offer. The log names the one
  // answer given.
  EXPECT_EQ(business->Execute(nullptr, 0, "Accept"), kNotHandled);
  EXPECT_TRUE(m->businessLists[kGroup_Business][kList_Active].empty());
  EXPECT_TRUE(log.Contains("[BusinessContractProposal] Reject: " + record.name + "\n")) << log.Text();
  EXPECT_FALSE(log.Contains("Accept")) << log.Text();
}

// The information sheet: each money line in both forms, the rows placed by
// the scroll value, the two buttons.
TEST_F(ContractScreensRig, InformationSheetLinesAndScrolling) {
  auto* sheet = ActionAirportInfoScreen::GetInstance();
  ASSERT_NE(sheet, nullptr);
  StatBlock& block = rig.Table().statManager->block;
  struct Case {
    double cash;
    const char* text;
  } money[] = {
      {9999999.99, "$9999999.99"},    {10000000.0, "$10.00 M"},     {12999999.99, "$12.99 M"},
      {-12345678.0, "$-12.34 M"},     {2147483648.0, "$2147.48 M"}, {0.0, "$0.00"},
      {1e300, "$92233720368.54 M"},
  };
  for (const Case& c : money) {
    block.cash = c.cash;
    EXPECT_EQ(sheet->Execute(nullptr, 0, "Show"), 0);
    EXPECT_EQ(rig.Text("tbLine3"), c.text) << c.cash;
  }
  block.income = 1000.0;
  block.expenses = 25000000.0;
  block.passengers = 321;
  block.contractsSigned = 4;
  block.reserved164 = 2;
  block.safetyRating = 55.5f;
  sheet->Execute(nullptr, 0, "Show");
  EXPECT_EQ(rig.Text("tbLine12"), "$-24.99 M");
  EXPECT_EQ(rig.Text("tbLine14"), "55.500");
  EXPECT_EQ(rig.Text("tbLine17"), "321");
  EXPECT_EQ(rig.Text("tbLine20"), "6");
  EXPECT_EQ(rig.Text("tbLine21"), "4");
  EXPECT_FALSE(rig.Enabled("btnAIAwards")) << "no award won";
  EXPECT_FALSE(rig.Enabled("btnAIObjectives")) << "a free game";

  auto* bar = dynamic_cast<GUIScrollBar*>(rig.Widget("sbAIListScroll"));
  struct Scroll {
    int32_t value;  // set on the bar
    int first;      // first visible line
    float d;
  } scrolls[] = {{12, 1, 0.0f}, {0, 13, 0.3515625f}, {5, 8, 7 * 0.029296875f}};
  for (const Scroll& s : scrolls) {
    SCOPED_TRACE(s.value);
    bar->SetValue(s.value);
    EXPECT_EQ(sheet->Execute(nullptr, 0, "Update"), kNotHandled);
    EXPECT_EQ(sheet->scrollValue, s.value);
    for (int line = 1; line <= 22; ++line) {
      const bool shown = line >= s.first && line < s.first + 10;
      EXPECT_EQ(rig.Widget("tbLine" + std::to_string(line))->IsVisible(), shown) << line;
      EXPECT_EQ(rig.Widget("stAIHeading" + std::to_string(line))->IsVisible(), shown) << line;
    }
    EXPECT_FLOAT_EQ(rig.Widget("tbLine" + std::to_string(s.first))->GetPositionY(), -0.078125f);
    EXPECT_FLOAT_EQ(rig.Widget("stAIHeading" + std::to_string(s.first + 9))->GetPositionY(), -5.46875f);
    // The picture's window keeps its size (0.42 wide, 0.3 high) and slides
    // down by d: the model is drawn with that window, not a stretched one.
    GUIEntity* strip = rig.Widget("stcAIList");
    float u[2], v[2];
    strip->GetUV0(u);
    strip->GetUV1(v);
    EXPECT_FLOAT_EQ(u[0], 0.0f);
    EXPECT_FLOAT_EQ(u[1], 0.42f);
    EXPECT_FLOAT_EQ(v[0], s.d);
    EXPECT_FLOAT_EQ(v[1], s.d + 0.3f);
    auto* model = dynamic_cast<fake3d::FakeModel*>(strip->GetModel());
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->log.empty());
    EXPECT_EQ(model->log.back(), "rect 0 0.000000 0.420000 " + std::to_string(s.d) + " " + std::to_string(s.d + 0.3f));
  }
  // A bar set beyond the sheet's range (by other code) places the top rows.
  bar->SetMax(40);
  bar->SetValue(40);
  sheet->Execute(nullptr, 0, "Update");
  EXPECT_EQ(sheet->scrollValue, 12);
  EXPECT_TRUE(rig.Widget("tbLine1")->IsVisible());
  EXPECT_FALSE(rig.Widget("tbLine11")->IsVisible());
  bar->SetMax(12);
  bar->SetValue(5);
  sheet->Execute(nullptr, 0, "Update");

  // The sheet reopens where it was left.
  sheet->Execute(nullptr, 0, "Show");
  EXPECT_EQ(bar->GetValue(), 5);
  EXPECT_EQ(sheet->Execute(nullptr, 0, "Bogus"), kNotHandled);
  EXPECT_EQ(sheet->Execute(nullptr, 0, ""), kNotHandled);
}

// The awards dialog over three won awards of the real table.
TEST_F(ContractScreensRig, AwardsDialogListsWonAwardsAndShowsTheSelectedOne) {
  auto* dialog = ActionIGAwards::GetInstance();
  ASSERT_NE(dialog, nullptr);
  auto& awards = rig.Table().airportManager->awards;
  ASSERT_GE(awards.size(), 5u);
  for (size_t i : {1u, 2u, 4u}) awards[i]->won = 1;
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbAwards"));
  ASSERT_NE(list, nullptr);
  const auto picture = [&] {
    C3DModel* model = rig.Widget("stcAwardDisplay")->GetModel();
    return model ? model->GetShader(0) : nullptr;
  };

  EXPECT_EQ(dialog->Execute(nullptr, 0, "show"), 0);
  ASSERT_EQ(list->GetLineCount(), 3);
  EXPECT_EQ(list->GetLine(0), awards[1]->name);
  EXPECT_EQ(list->GetLine(1), awards[2]->name);
  EXPECT_EQ(list->GetLine(2), awards[4]->name);
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(picture(), awards[1]->image.Get());
  EXPECT_EQ(rig.Text("mltbAwardDescription"), awards[1]->description);

  struct Case {
    std::string command;
    size_t shown;  // the award whose picture and description show after it
  } cases[] = {
      {"SetAward " + awards[2]->name, 2},
      {"SetAward|" + awards[4]->name, 4},
      {"SETAWARD " + str::ToUpper(awards[1]->name), 1},
      {"SetAward No Such Award", 1},  // unknown: the display stays
      {"SetAward", 1},                // no name: the display stays
      {"SetAward " + awards[2]->name + "|extra", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialog->Execute(nullptr, 0, c.command), 0) << c.command;
    EXPECT_EQ(picture(), awards[c.shown]->image.Get()) << c.command;
    EXPECT_EQ(rig.Text("mltbAwardDescription"), awards[c.shown]->description) << c.command;
  }
  EXPECT_EQ(dialog->Execute(nullptr, 0, "Other"), kNotHandled);
  EXPECT_EQ(dialog->Execute(nullptr, 0, ""), kNotHandled);

  // No award won: the list empties, the display stays.
  for (auto& award : awards) award->won = 0;
  EXPECT_EQ(dialog->Execute(nullptr, 0, "Show"), 0);
  EXPECT_EQ(list->GetLineCount(), 0);
  EXPECT_EQ(picture(), awards[2]->image.Get());
}

}  // namespace
}  // namespace ingame
