// The building properties panel on the in-game rig: placed buildings of
// every panel kind, the real building, contract and airport managers on
// the data tree's tables, and the panel's commands against its widgets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "construction/BuildingInstances.h"
#include "construction/Facilities.h"
#include "construction/OID.h"
#include "gui/core/GUISlider.h"
#include "platform/DebugOutput.h"
#include "screens/ActionIGObjectInfo.h"
#include "screens/PanelText.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/PlacedBuildingsRig.h"
#include "simulation/MoneyText.h"

namespace ingame {
namespace {

using screens::kNotHandled;

constexpr float kPanelY = -6.2f;
// The in-game bar's top edge, in pixels of the rig's 800 x 600 screen.
constexpr int kBarTop = 544;

class ObjectPanelRig : public PlacedBuildingsRig {
 protected:
  CoreStatus Run(const std::string& command) { return Panel()->Execute(nullptr, 0, command); }
  ActionIGObjectInfo* Panel() { return ActionIGObjectInfo::GetInstance(); }
  float PanelY() { return rig.Widget("scnObjectProperties")->GetPositionY(); }
  int32_t FreePlaces(BOInstance* admin) { return dynamic_cast<AdminInstance*>(admin)->freePlaces; }
};

TEST(PanelMoney, DollarsUpToElevenCharactersThenMillions) {
  struct Case {
    double amount;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "$0.00"},           {9999999.0, "$9999999.00"},  {10000000.0, "$10.00 M"},
      {12345678.0, "$12.34 M"}, {-12345678.0, "$-12.34 M"},  {2147483648.0, "$2147.48 M"},
      {3.5e9, "$3500.00 M"},    {-99999999.0, "$-99.99 M"},
      // At a cent boundary: dollars below the cut-off as "%.02f" rounds
      // them, millions from the rounded cents past it.
      {9999999.994, "$9999999.99"}, {9999999.999, "$10.00 M"},   {-9999999.999, "$-10.00 M"},
      {-999999.994, "$-999999.99"}, {-999999.999, "$-1.00 M"},   {12999999.995, "$13.00 M"},
      {99999999.999, "$100.00 M"},  {1e300, "$92233720368.54 M"}, {-1e300, "$-92233720368.54 M"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screens::PanelMoney(c.amount), c.text) << c.amount;
    // In millions the panel writes what the information sheet writes.
    if (std::string_view(c.text).ends_with(" M"))
      EXPECT_EQ(screens::PanelMoney(c.amount), FormatMillions(DollarsToCents(c.amount))) << c.amount;
  }
  EXPECT_EQ(screens::DaysLeft(25), 2u);
  EXPECT_EQ(screens::DaysLeft(24), 1u);
  EXPECT_EQ(screens::DaysLeft(0), 0u);
}

// Each kind shows its sub-panels, their controls on the screen above the
// in-game bar, and moves the panel by its offset; a second "Show" starts
// from the closed place; "Hide" puts everything back.
TEST_F(ObjectPanelRig, EveryKindShowsItsSubPanelsAndHideClosesThem) {
  struct Case {
    uint8_t cls;
    const char* name;
    uint16_t x, y;
    const char* first;
    const char* second;
    float offset;
    std::vector<const char*> controls;  // each must be where a click reaches it
  };
  const Case cases[] = {
      {kClass_Admin, "Admin", 2, 2, "scnOPStaffing", nullptr, 1.25f, {"btnOPStaDown"}},
      {kClass_Emergency, "fire station", 12, 2, "scnOPStaffing", nullptr, 1.25f, {}},
      {kClass_Storage, "Cargo", 22, 2, "scnOPStorage", nullptr, 2.5f, {}},
      {kClass_Storage, "Hangar", 32, 2, nullptr, nullptr, 0.0f, {}},
      {kClass_Service, "Turnaround", 2, 14, "scnOPTurnaround", "scnOPTurnaround2", 2.5f, {"btnOPT2Drop"}},
      {kClass_Service, "PostOffice", 12, 14, "scnOPPostOffice", nullptr, 2.5f, {}},
      {kClass_Service, "Plane Maintain", 22, 14, "scnOPMaintain", "scnOPMaintain2", 2.5f, {"btnOPM2Drop"}},
      {kClass_Amenity, "Hotel", 32, 14, "scnOPHotelGasRetail", nullptr, 2.5f, {}},
  };
  const char* subPanels[] = {"scnOPStaffing", "scnOPStorage", "scnOPTurnaround", "scnOPTurnaround2",
                             "scnOPPostOffice", "scnOPMaintain", "scnOPMaintain2", "scnOPHotelGasRetail"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BOInstance* building = Place(c.cls, c.name, 1, c.x, c.y);
    ASSERT_NE(building, nullptr);
    Select(building, "scnObjectProperties");
    EXPECT_TRUE(rig.Visible("scnObjectProperties"));
    EXPECT_EQ(rig.Text("stOPName"), building->GetType()->GetName());
    EXPECT_EQ(rig.Text("stOPBuildDate"), "Build Date");
    EXPECT_EQ(rig.Text("stOPBuildDateData"), building->date.empty() ? "N/A" : building->date);
    const bool business = c.cls == kClass_Amenity;
    EXPECT_EQ(rig.Text("stOPOriginalCostData"),
              business ? "N/A" : screens::PanelMoney(building->GetType()->GetBuildCost()));
    EXPECT_EQ(rig.Text("stOPUsageChargeData"),
              business ? "N/A" : screens::PanelMoney(building->GetConditionScaledExpense()));
    if (business) {
      EXPECT_EQ(rig.Text("stOPHGRContractDateData"), "01/01/0001") << "not signed yet";
      EXPECT_EQ(rig.Text("stOPHGRRentData"), "$0.00");
    }
    EXPECT_EQ(rig.Text("stOPConditionData"), "100%");
    EXPECT_FLOAT_EQ(PanelY(), kPanelY + c.offset);
    for (const char* sub : subPanels) {
      const bool shown = (c.first && std::string(sub) == c.first) || (c.second && std::string(sub) == c.second);
      EXPECT_EQ(rig.Widget(sub)->IsVisible(), shown) << sub;
    }
    for (const char* control : c.controls) {
      ASSERT_TRUE(rig.HoverWidget(control)) << control << " is off the screen";
      EXPECT_LT(rig.PointerY(), kBarTop) << control << " is under the in-game bar";
    }
    // Shown again: moved once only.
    EXPECT_EQ(Run("Show"), 0);
    EXPECT_FLOAT_EQ(PanelY(), kPanelY + c.offset);
    EXPECT_EQ(Run("hide"), 0);
    EXPECT_FLOAT_EQ(PanelY(), kPanelY);
    for (const char* sub : subPanels) EXPECT_FALSE(rig.Widget(sub)->IsVisible()) << sub;
  }
}

// Without a building, or with one demolished since, nothing is shown or
// moved; construction days and capacity 0 read soundly.
TEST_F(ObjectPanelRig, ShowWithoutAPlacedBuildingIsRefused) {
  rig.Plot()->selectedBuilding = nullptr;
  EXPECT_EQ(Run("Show"), kNotHandled);
  EXPECT_EQ(Run(""), kNotHandled);
  EXPECT_EQ(Run("Launch"), kNotHandled);
  BOInstance* cargo = Place(kClass_Storage, "Cargo", 1, 22, 2);
  ASSERT_NE(cargo, nullptr);
  auto* facility = dynamic_cast<cStorageFacility*>(cargo->GetType());
  ASSERT_NE(facility, nullptr);
  const int32_t capacity = facility->GetCapacity();
  facility->SetCapacity(0);
  cargo->constructionTimeLeft = 25;
  Select(cargo, "scnObjectProperties");
  EXPECT_EQ(rig.Text("stcOPStoCapacityData"), "0.00%") << "no free share of nothing";
  EXPECT_EQ(rig.Text("stOPBuildDateData"), "2");
  facility->SetCapacity(capacity);
  cargo->constructionTimeLeft = 24;
  EXPECT_EQ(Run("Show"), 0);
  EXPECT_EQ(rig.Text("stcOPStoCapacityData"), "100.00%");
  EXPECT_EQ(rig.Text("stOPBuildDateData"), "1");
  cargo->constructionTimeLeft = 0;
  cargo->date = "";
  EXPECT_EQ(Run("Show"), 0);
  EXPECT_EQ(rig.Text("stOPBuildDate"), "Build Date");
  EXPECT_EQ(rig.Text("stOPBuildDateData"), "N/A");
  Run("Hide");
  // Demolished while selected: the plot forgets it, and a stale selection
  // is not read either.
  rig.Plot()->selectedBuilding = cargo;
  buildings->RemoveInstance(cargo);
  rig.Plot()->selectedBuilding = reinterpret_cast<BOInstance*>(buildings);  // never dereferenced
  EXPECT_EQ(Run("Show"), kNotHandled);
  EXPECT_FLOAT_EQ(PanelY(), kPanelY);
  rig.Plot()->selectedBuilding = nullptr;
}

// A widget missing from the scene skips its own step, with one debug line;
// the others are still written.
TEST_F(ObjectPanelRig, AMissingWidgetSkipsItsStepOnly) {
  BOInstance* admin = Place(kClass_Admin, "Admin", 1, 2, 2);
  ASSERT_NE(admin, nullptr);
  GUIEntity* panel = rig.Widget("scnObjectProperties");
  panel->DestroyChild(panel->FindChild("stOPName"));
  platform::ScopedDebugCapture capture;
  Select(admin, "scnObjectProperties");
  EXPECT_TRUE(capture.Contains("stOPName")) << capture.Text();
  EXPECT_EQ(rig.Text("stOPConditionData"), "100%");
  EXPECT_FLOAT_EQ(PanelY(), kPanelY + 1.25f);
}

TEST_F(ObjectPanelRig, StaffingFollowsTheSliderWithinItsRange) {
  BOInstance* admin = Place(kClass_Admin, "Admin", 1, 2, 2);
  ASSERT_NE(admin, nullptr);
  Select(admin, "scnObjectProperties");
  auto* slider = dynamic_cast<GUISlider*>(rig.Widget("sldOPStaSlider"));
  ASSERT_NE(slider, nullptr);
  const int32_t full = OidLevel(admin->GetType()->GetTypeWord()) * 10;
  EXPECT_EQ(slider->GetMax(), full);
  EXPECT_EQ(slider->GetValue(), admin->condition);
  const float expense = admin->GetType()->GetMonthlyExpense();
  struct Case {
    const char* command;
    int32_t staffing;
  };
  const Case cases[] = {{"IncreaseStaffingSlider", full},  // at the top: stays
                        {"DecreaseStaffingSlider", full - 1},
                        {"DecreaseStaffingSlider", full - 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command), 0) << c.command;
    EXPECT_EQ(admin->condition, c.staffing) << c.command;
    EXPECT_EQ(rig.Text("stOPUsageChargeData"), screens::PanelMoney(admin->GetConditionScaledExpense()));
  }
  slider->SetValue(0);
  EXPECT_EQ(Run("AdjustStaffingSlider"), 0);
  EXPECT_EQ(admin->condition, 0);
  EXPECT_EQ(rig.Text("stOPUsageChargeData"), screens::PanelMoney(expense * 0.3f));
  EXPECT_EQ(Run("DecreaseStaffingSlider"), 0);
  EXPECT_EQ(admin->condition, 0) << "below the minimum nothing moves";
  // A storage building stores no staffing, whatever the slider says.
  BOInstance* cargo = Place(kClass_Storage, "Cargo", 1, 22, 2);
  ASSERT_NE(cargo, nullptr);
  const int32_t before = cargo->condition;
  rig.Plot()->selectedBuilding = cargo;
  slider->SetValue(3);
  EXPECT_EQ(Run("AdjustStaffingSlider"), 0);
  EXPECT_EQ(cargo->condition, before);
}

TEST_F(ObjectPanelRig, SuppliersSetTheChargeAndCloseTheirDropdown) {
  BOInstance* turnaround = Place(kClass_Service, "Turnaround", 1, 2, 14);
  ASSERT_NE(turnaround, nullptr);
  Select(turnaround, "scnObjectProperties");
  EXPECT_EQ(Lines("lbOPTDDList"),
            (std::vector<std::string>{"Lard Brothers Foodstuffs", "Ma's Cooking Inc", "Golden Spatula Catering"}));
  EXPECT_EQ(rig.Text("stcOPTSelection"), "Golden Spatula Catering") << "no supplier chosen yet";
  EXPECT_FLOAT_EQ(turnaround->serviceValue, 500.0f);
  struct Case {
    int32_t line;
    const char* name;
    const char* stars;
    const char* charge;
    float value;
  };
  const Case cases[] = {{0, "Lard Brothers Foodstuffs", "1 Star", "$100.00", 100.0f},
                        {1, "Ma's Cooking Inc", "3 Stars", "$300.00", 300.0f},
                        {2, "Golden Spatula Catering", "5 Stars", "$500.00", 500.0f}};
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbOPTDDList"));
  for (const Case& c : cases) {
    EXPECT_EQ(Run("DropTurnaroundBox"), 0);
    EXPECT_TRUE(rig.Widget("scnOPTDropdown")->IsVisible());
    EXPECT_EQ(rig.Gui().GetModalScenes().size(), 1u);
    list->SetSelection(c.line);
    EXPECT_EQ(Run("SelectCaterer"), kNotHandled) << "passed on to the list's parent";
    EXPECT_EQ(turnaround->serviceLevel, c.line);
    EXPECT_FLOAT_EQ(turnaround->serviceValue, c.value);
    EXPECT_EQ(rig.Text("stcOPTSelection"), c.name);
    EXPECT_EQ(rig.Text("stcOPTStars"), c.stars);
    EXPECT_EQ(rig.Text("stcOPTCharges"), c.charge);
    EXPECT_FALSE(rig.Widget("scnOPTDropdown")->IsVisible());
    EXPECT_TRUE(rig.Gui().GetModalScenes().empty());
  }
  // Hide with two dropdowns open closes both and leaves no modal scene.
  EXPECT_EQ(Run("DropTurnaroundBox"), 0);
  EXPECT_EQ(Run("DropTurnaround2Box"), 0);
  EXPECT_EQ(rig.Gui().GetModalScenes().size(), 2u);
  EXPECT_EQ(Run("Hide"), 0);
  EXPECT_FALSE(rig.Widget("scnOPTDropdown")->IsVisible());
  EXPECT_FALSE(rig.Widget("scnOPT2Dropdown")->IsVisible());
  EXPECT_TRUE(rig.Gui().GetModalScenes().empty());
}

// Airline lists by block filter, the administration place a dedication
// takes, and what happens when the contract goes.
TEST_F(ObjectPanelRig, DedicationsTakeOneAdministrationPlaceEach) {
  cAirlineContract* passenger = Sign(false, kList_Active);
  cAirlineContract* offered = Sign(false, kList_Offered);
  cAirlineContract* cargoLine = Sign(true, kList_Active);
  ASSERT_NE(passenger, nullptr);
  ASSERT_NE(offered, nullptr);
  ASSERT_NE(cargoLine, nullptr);
  BOInstance* cargo = Place(kClass_Storage, "Cargo", 1, 22, 2);
  BOInstance* turnaround = Place(kClass_Service, "Turnaround", 1, 2, 14);
  ASSERT_NE(cargo, nullptr);
  ASSERT_NE(turnaround, nullptr);
  Select(cargo, "scnObjectProperties");
  EXPECT_EQ(Lines("lbOPStoDDList"), std::vector<std::string>{"None"}) << "no administration building yet";
  Run("Hide");

  BOInstance* admin = Place(kClass_Admin, "Admin", 1, 2, 2);
  ASSERT_NE(admin, nullptr);
  const int32_t places = FreePlaces(admin);
  ASSERT_GT(places, 1);
  Select(cargo, "scnObjectProperties");
  EXPECT_EQ(Lines("lbOPStoDDList"), (std::vector<std::string>{"None", cargoLine->data->name}));
  Run("Hide");
  Select(turnaround, "scnObjectProperties");
  EXPECT_EQ(Lines("lbOPT2DDList"),
            (std::vector<std::string>{"None", passenger->data->name, offered->data->name}));
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbOPT2DDList"));
  struct Case {
    int32_t line;
    cAirlineContract* owner;
    int32_t placesTaken;
  };
  const Case cases[] = {
      {1, passenger, 1},
      {1, passenger, 1},  // the same airline again takes no second place
      {2, offered, 1},    // another airline: the first place is given back
      {0, nullptr, 0},    // "None"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Run("DropTurnaround2Box");
    list->SetSelection(c.line);
    EXPECT_EQ(Run("DedicateTurnaround"), 0);
    EXPECT_EQ(turnaround->owner, c.owner);
    EXPECT_EQ(FreePlaces(admin), places - c.placesTaken);
    EXPECT_EQ(rig.Text("stcOPT2Selection"), list->GetLine(c.line));
  }
  // A contract that ended while the building served it is cleared, not read.
  Run("DropTurnaround2Box");
  list->SetSelection(1);
  Run("DedicateTurnaround");
  ASSERT_EQ(turnaround->owner, passenger);
  auto& active = contracts->airlineLists[kList_Active];
  active.erase(std::find(active.begin(), active.end(), passenger));
  contracts->airlineLists[kList_Pool].push_back(passenger);
  EXPECT_EQ(Run("Show"), 0);
  EXPECT_EQ(turnaround->owner, nullptr);
  EXPECT_EQ(rig.Text("stcOPT2Selection"), "None");
}

// A post office dedicated to an airline grants it the satisfaction bonus
// once; taking the dedication away ("None") grants nothing and takes
// nothing back, and the airline chosen again gets no second bonus.
TEST_F(ObjectPanelRig, UndedicatingAPostOfficeGrantsNothing) {
  ASSERT_NE(Sign(false, kList_Active), nullptr);
  ASSERT_NE(Sign(true, kList_Active), nullptr);
  BOInstance* admin = Place(kClass_Admin, "Admin", 1, 2, 2);
  BOInstance* office = Place(kClass_Service, "PostOffice", 1, 12, 14);
  ASSERT_NE(admin, nullptr);
  ASSERT_NE(office, nullptr);
  const int32_t places = FreePlaces(admin);
  Select(office, "scnObjectProperties");
  const std::vector<std::string> lines = Lines("lbOPPODDList");
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(lines[0], "None");
  cAirlineContract* airline = screens::FindDedicableAirline(contracts, lines[1]);
  ASSERT_NE(airline, nullptr);
  const float before = airline->satisfaction;
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbOPPODDList"));
  ASSERT_NE(list, nullptr);
  struct Case {
    int32_t line;
    cAirlineContract* owner;
    float bonus;
    int32_t placesTaken;
  };
  const Case cases[] = {
      {1, airline, 5.0f, 1},
      {0, nullptr, 5.0f, 0},  // un-dedicated: nothing granted, nothing taken back
      {1, airline, 5.0f, 1},  // chosen again: no second bonus
      {0, nullptr, 5.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Run("DropPOBox");
    list->SetSelection(c.line);
    EXPECT_EQ(Run("DedicatePostOffice"), 0);
    EXPECT_EQ(office->owner, c.owner);
    EXPECT_FLOAT_EQ(airline->satisfaction, before + c.bonus);
    EXPECT_EQ(airline->bonusSource, office->GetWord());
    EXPECT_EQ(FreePlaces(admin), places - c.placesTaken);
    EXPECT_EQ(rig.Text("stcOPPOSelection"), lines[static_cast<size_t>(c.line)]);
  }
  Run("Hide");
}

}  // namespace
}  // namespace ingame
