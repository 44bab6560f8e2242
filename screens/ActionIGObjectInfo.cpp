/*
 * Fills and drives the properties panel for the building the plot has selected. Execute cuts the
 * command from params and runs the matching row of Events. Show writes the shared fields, picks
 * one or two sub-panels from the building's class and name, makes them visible and moves the panel
 * by an offset. Show records that offset and the sub-panel names in panelOffset and the two
 * strings, and Hide uses them to undo the move. Staffing, SelectSupplier and Dedicate write back
 * into the building (condition, serviceLevel and serviceValue, owner) and rewrite the texts they
 * affect.
 */
#include "screens/ActionIGObjectInfo.h"

#include <algorithm>
#include <cstdio>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUISlider.h"
#include "platform/DebugOutput.h"
#include "screens/CommandTable.h"
#include "screens/PanelText.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportManager.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractManager.h"
#include "simulation/Simulation.h"

namespace {

constexpr const char* kScreen = "IGObjectInfo";
constexpr const char* kPanel = "scnObjectProperties";

// One row per service level. Each row holds the caterer and fuel-supplier names, the star text,
// the charge copied into serviceValue, and the two texts shown in the Affect field.
struct Supplier {
  const char* caterer;
  const char* fuel;
  const char* stars;
  float charge;
  const char* catererText;
  const char* fuelText;
};
constexpr Supplier kSuppliers[] = {
    {"Lard Brothers Foodstuffs", "ACME Oil & Gas Co.", "1 Star", 100.0f,
     "Lard Brothers Foodstuffs can\nmeet all your catering needs.\nUse us for your next event!",
     "ACME Oil & Gas Co. can\nmeet all your fuel needs.\nUse us for your next fillup!"},
    {"Ma's Cooking Inc", "Ptrol Express", "3 Stars", 300.0f, "Ma's Cooking Inc.\nJust like Ma used to make.",
     "Ptrol Express.\nWe'll serve you better."},
    {"Golden Spatula Catering", "Worldwide Fuel Co.", "5 Stars", 500.0f,
     "Golden Spatula Catering can\nmake your culinary dreams\ncome to life.  Enjoy!",
     "Worldwide Fuel Co. can\nmake your fuel supply dreams\ncome to life.  Enjoy!"},
};
// Maps any level to a row: 0 and 1 pick their own rows, and every other value, including -1 from
// an empty selection, picks the last row.
const Supplier& SupplierRow(int32_t index) { return kSuppliers[index == 0 ? 0 : index == 1 ? 1 : 2]; }

// The four airline dedication blocks; the filter: 1 cargo only, 0
// passenger only, -1 any.
struct Block {
  const char* list;
  const char* dropdown;
  const char* selection;
  const char* logo;
  int cargo;
};
// Indexes into kBlocks, so this order must match the rows below.
enum { kStorageBlock, kTurnaroundBlock, kPostOfficeBlock, kFuelBlock };
constexpr Block kBlocks[] = {
    {"lbOPStoDDList", "scnOPStoDropdown", "stcOPStoSelection", "stcOPStoLogo", 1},
    {"lbOPT2DDList", "scnOPT2Dropdown", "stcOPT2Selection", "stcOPT2Logo", 0},
    {"lbOPPODDList", "scnOPPODropdown", "stcOPPOSelection", "stcOPPOLogo", 1},
    {"lbOPM2DDList", "scnOPM2Dropdown", "stcOPM2Selection", "stcOPM2Logo", -1},
};
// Every dropdown that Hide closes, including the two supplier dropdowns that have no dedication
// block.
constexpr const char* kDropdowns[] = {"scnOPStoDropdown", "scnOPPODropdown", "scnOPTDropdown",
                                      "scnOPT2Dropdown",  "scnOPMDropdown",  "scnOPM2Dropdown"};

// Classes whose panel shows the staffing slider and whose condition the slider writes.
bool HasStaffing(uint8_t cls) { return cls == kClass_Admin || cls == kClass_Emergency || cls == kClass_Security; }

}  // namespace

ActionIGObjectInfo::ActionIGObjectInfo(cCore_GlobalWrapper* table)
    : cAction_Base("IGObjectInfo"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Reset();
}

void ActionIGObjectInfo::Reset() {
  panelOffset = 0.0f;
  firstSubPanel.clear();
  secondSubPanel.clear();
}

GUIEntity* ActionIGObjectInfo::Panel() {
  return screens::FindWidget<GUIScene>(table_ ? table_->gui : nullptr, kPanel, kScreen);
}

BOInstance* ActionIGObjectInfo::SelectedBuilding() {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
  BOInstance* building = plot ? plot->selectedBuilding : nullptr;
  if (!building || !buildings) return nullptr;
  // Only a building still on the map is read.
  if (!screens::IsPlacedBuilding(buildings, building)) return nullptr;
  // A building with no type counts as no selection, so callers can use GetType() on the result
  // without checking it.
  return building->GetType() ? building : nullptr;
}

CoreStatus ActionIGObjectInfo::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // Dispatch uses only the command cut from params at a blank or bar; the sender and code are not
  // read.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

std::span<const ActionIGObjectInfo::EventRow> ActionIGObjectInfo::Events() {
  using Info = ActionIGObjectInfo;
  using Event = screens::ScreenEvent;
  // RunEventRow searches these rows for the command. The three staffing rows share one handler:
  // Adjust takes the slider value as it already stands, while Decrease and Increase try a step of
  // one.
  static constexpr EventRow kRows[] = {
      {"Show", [](Info& s, const Event&) { return s.Show(); }},
      {"Hide", [](Info& s, const Event&) { return s.Hide(); }},
      {"AdjustStaffingSlider", [](Info& s, const Event&) { return s.Staffing(0, true); }},
      {"DecreaseStaffingSlider", [](Info& s, const Event&) { return s.Staffing(-1, false); }},
      {"IncreaseStaffingSlider", [](Info& s, const Event&) { return s.Staffing(1, false); }},
      {"DropStorageBox", [](Info& s, const Event&) { return s.ToggleDropdown("scnOPStoDropdown"); }},
      {"DropPOBox", [](Info& s, const Event&) { return s.ToggleDropdown("scnOPPODropdown"); }},
      {"DropTurnaroundBox", [](Info& s, const Event&) { return s.ToggleDropdown("scnOPTDropdown"); }},
      {"DropTurnaround2Box", [](Info& s, const Event&) { return s.ToggleDropdown("scnOPT2Dropdown"); }},
      {"DropMaintainBox", [](Info& s, const Event&) { return s.ToggleDropdown("scnOPMDropdown"); }},
      {"DropMaintain2Box", [](Info& s, const Event&) { return s.ToggleDropdown("scnOPM2Dropdown"); }},
      {"DedicateStorage", [](Info& s, const Event&) { return s.Dedicate(kStorageBlock); }},
      {"SelectCaterer", [](Info& s, const Event&) { return s.SelectSupplier(false); }},
      {"DedicateTurnaround", [](Info& s, const Event&) { return s.Dedicate(kTurnaroundBlock); }},
      {"DedicatePostOffice", [](Info& s, const Event&) { return s.Dedicate(kPostOfficeBlock); }},
      {"SelectFuelSupplier", [](Info& s, const Event&) { return s.SelectSupplier(true); }},
      {"DedicateMaintain", [](Info& s, const Event&) { return s.Dedicate(kFuelBlock); }},
  };
  return kRows;
}

CoreStatus ActionIGObjectInfo::Show() {
  BOInstance* building = SelectedBuilding();
  GUIEntity* panel = Panel();
  // Without a building or panel, the event passes on as not handled.
  if (!building || !panel) return screens::kNotHandled;
  // A panel shown again starts from its closed place.
  if (panelOffset != 0.0f || !firstSubPanel.empty() || !secondSubPanel.empty()) Hide();
  cBuildableObject* type = building->GetType();
  const std::string name = type->GetName();
  const uint8_t cls = type->GetClass();
  screens::SetPanelText(panel, "stOPName", name, kScreen);
  std::string first;
  std::string second;
  float offset = 0.0f;
  bool business = false;
  // Staffing classes get the slider, with a top of ten times the OID level of the type word; for
  // example, level 3 gives a top of 30. The slider starts at the building's condition.
  if (HasStaffing(cls)) {
    first = "scnOPStaffing";
    offset = 1.25f;
    if (auto* slider = screens::FindChildWidget<GUISlider>(panel, "sldOPStaSlider", kScreen)) {
      slider->SetMax(OidLevel(type->GetTypeWord()) * 10);
      slider->SetValue(building->condition);
    }
  } else if (cls == kClass_Storage && !str::EqualsNoCase(name, "hangar")) {
    first = "scnOPStorage";
    offset = 2.5f;
    float percent = 0.0f;
    auto* storage = dynamic_cast<StorageInstance*>(building);
    auto* facility = dynamic_cast<cStorageFacility*>(type);
    const uint32_t capacity = facility ? static_cast<uint32_t>(facility->GetCapacity()) : 0;
    // A store that holds nothing has no free share to show.
    if (storage && capacity != 0)
      percent = static_cast<float>(static_cast<uint32_t>(storage->GetFreeSpace())) / static_cast<float>(capacity) * 100.0f;
    char text[48];
    std::snprintf(text, sizeof text, "%.02f%%", static_cast<double>(percent));
    screens::SetPanelText(panel, "stcOPStoCapacityData", text, kScreen);
    FillDedication(panel, building, kStorageBlock);
  } else if (cls == kClass_Service) {
    // A turnaround gets two sub-panels, the caterer list and the passenger-only dedication block.
    if (str::EqualsNoCase(name, "turnaround")) {
      first = "scnOPTurnaround";
      second = "scnOPTurnaround2";
      offset = 2.5f;
      FillSupplier(panel, building, false);
      FillDedication(panel, building, kTurnaroundBlock);
    } else if (str::EqualsNoCase(name, "PostOffice")) {
      first = "scnOPPostOffice";
      offset = 2.5f;
      FillDedication(panel, building, kPostOfficeBlock);
    } else if (str::EqualsNoCase(name, "Plane Maintain")) {
      first = "scnOPMaintain";
      second = "scnOPMaintain2";
      offset = 2.5f;
      FillSupplier(panel, building, true);
      FillDedication(panel, building, kFuelBlock);
    }
  } else if (cls == kClass_Amenity && type->GetBusinessContract() && name.find("train") == std::string::npos) {
    first = "scnOPHotelGasRetail";
    offset = 2.5f;
    business = true;
    cBusinessContract* contract = type->GetBusinessContract();
    // This placeholder stays when the contract has no start or there is no simulation.
    std::string date = "01/01/0001";
    if (contract->start != 0 && table_->simulation) table_->simulation->clock.SecondsToNumericDate(contract->start, date);
    screens::SetPanelText(panel, "stOPHGRContractDateData", date, kScreen);
    screens::SetPanelText(panel, "stOPHGRRentData", screens::PanelMoney(contract->monthlyPayment), kScreen);
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(contract->GetSatisfaction()));
    screens::SetPanelText(panel, "stOPHGRAttitudeData", text, kScreen);
  }
  // A nonzero construction time switches the label to days left and shows the DaysLeft value.
  // Otherwise the build date shows, or N/A when the date is empty.
  const uint32_t hours = building->GetConstructionTimeLeft();
  screens::SetPanelText(panel, "stOPBuildDate", hours == 0 ? "Build Date" : "Days Left", kScreen);
  if (hours == 0) {
    screens::SetPanelText(panel, "stOPBuildDateData", building->date.empty() ? "N/A" : building->date, kScreen);
  } else {
    screens::SetPanelText(panel, "stOPBuildDateData", std::to_string(screens::DaysLeft(hours)), kScreen);
  }
  screens::SetPanelText(panel, "stOPOriginalCostData", business ? "N/A" : screens::PanelMoney(type->GetBuildCost()),
                        kScreen);
  screens::SetPanelText(panel, "stOPUsageChargeData",
                        business ? "N/A" : screens::PanelMoney(building->GetConditionScaledExpense()), kScreen);
  char condition[32];
  // Health is read as a fraction and the cast truncates, so 0.756 prints "75%".
  std::snprintf(condition, sizeof condition, "%d%%", static_cast<int>(building->GetHealth() * 100.0f));
  screens::SetPanelText(panel, "stOPConditionData", condition, kScreen);
  // The panel moves and panelOffset is set only when the first sub-panel is actually found, so
  // Hide never undoes a move that was not made.
  if (!first.empty()) {
    if (auto* sub = screens::FindChildWidget<GUIScene>(panel, first, kScreen)) {
      firstSubPanel = first;
      sub->SetVisible(1);
      panel->MoveBy(0.0f, offset, 0.0f, true);
      panelOffset = offset;
    }
  }
  // The second sub-panel never moves the panel; it is remembered only so Hide can hide it.
  if (!second.empty()) {
    if (auto* sub = screens::FindChildWidget<GUIScene>(panel, second, kScreen)) {
      secondSubPanel = second;
      sub->SetVisible(1);
    }
  }
  return 0;
}

CoreStatus ActionIGObjectInfo::Hide() {
  GUIEntity* panel = Panel();
  // panelOffset is zeroed even when no panel is found, so the same offset is never taken back
  // twice.
  if (panel && panelOffset != 0.0f) panel->MoveBy(0.0f, -panelOffset, 0.0f, true);
  panelOffset = 0.0f;
  // Each remembered sub-panel is hidden and then forgotten; with no panel, only the names are
  // cleared.
  for (std::string* held : {&firstSubPanel, &secondSubPanel}) {
    if (held->empty()) continue;
    if (GUIEntity* sub = panel ? panel->FindChild(*held) : nullptr) sub->SetVisible(0);
    held->clear();
  }
  // Every dropdown closes, and an open one leaves the modal list.
  for (const char* name : kDropdowns) screens::SetDropdownOpen(panel ? panel->FindChild(name) : nullptr, false);
  return 0;
}

// Rewrites only the usage charge, which is scaled by the building's condition. Here any amenity
// reads N/A by class alone.
void ActionIGObjectInfo::RefreshUsageCharge() {
  GUIEntity* panel = Panel();
  BOInstance* building = SelectedBuilding();
  if (!panel || !building) return;
  screens::SetPanelText(panel, "stOPUsageChargeData",
                        building->GetType()->GetClass() == kClass_Amenity
                            ? "N/A"
                            : screens::PanelMoney(building->GetConditionScaledExpense()),
                        kScreen);
}

CoreStatus ActionIGObjectInfo::Staffing(int32_t step, bool adjust) {
  GUIEntity* panel = Panel();
  BOInstance* building = SelectedBuilding();
  auto* slider = screens::FindChildWidget<GUISlider>(panel, "sldOPStaSlider", kScreen);
  // A missing building or slider still reports the event as handled.
  if (!building || !slider) return 0;
  const bool stored = HasStaffing(building->GetType()->GetClass());
  int32_t value = slider->GetValue() + step;
  // Without adjust, the step is tried first. An out-of-range result, such as Increase at a top of
  // 30 giving 31, changes nothing but the usage charge text.
  if (!adjust) {
    if (value < slider->GetMin() || value > slider->GetMax()) {
      RefreshUsageCharge();
      return 0;
    }
    slider->SetValue(value);
    // The building receives the value the slider holds after SetValue, not the raw sum.
    value = slider->GetValue();
  }
  // Only staffing classes store the value as condition, and only an actual change is traced.
  if (stored) {
    const bool changed = building->condition != value;
    building->SetCondition(value);
    if (changed) platform::DebugTracef("[%s] %s staffing %d\n", kScreen, building->GetType()->GetName().c_str(), value);
  }
  RefreshUsageCharge();
  return 0;
}

CoreStatus ActionIGObjectInfo::ToggleDropdown(const char* scene) {
  GUIEntity* panel = Panel();
  auto* dropdown = screens::FindChildWidget<GUIScene>(panel, scene, kScreen);
  // Opens the dropdown if it is hidden and closes it if it is visible, judged by its visibility.
  if (dropdown) screens::SetDropdownOpen(dropdown, !dropdown->IsVisible());
  return 0;
}

// Lists all three suppliers, selects the building's level, and writes that row's name, stars,
// charge and text. It also resets serviceValue to the row's charge; for example, level 1 gives 300
// and "$300.00".
void ActionIGObjectInfo::FillSupplier(GUIEntity* panel, BOInstance* building, bool fuel) {
  const char* list = fuel ? "lbOPMDDList" : "lbOPTDDList";
  if (auto* box = screens::FindChildWidget<GUIListBox>(panel, list, kScreen)) {
    box->ClearLines();
    for (const Supplier& row : kSuppliers) box->AddLine(fuel ? row.fuel : row.caterer);
    box->SetSelection(building->serviceLevel);
  }
  const Supplier& row = SupplierRow(building->serviceLevel);
  building->serviceValue = row.charge;
  char charge[32];
  std::snprintf(charge, sizeof charge, "$%.02f", static_cast<double>(row.charge));
  screens::SetPanelText(panel, fuel ? "stcOPMSelection" : "stcOPTSelection", fuel ? row.fuel : row.caterer, kScreen);
  screens::SetPanelText(panel, fuel ? "stcOPMStars" : "stcOPTStars", row.stars, kScreen);
  screens::SetPanelText(panel, fuel ? "stcOPMCharges" : "stcOPTCharges", charge, kScreen);
  screens::SetPanelText(panel, fuel ? "stcOPMAffect" : "stcOPTAffect", fuel ? row.fuelText : row.catererText, kScreen);
}

CoreStatus ActionIGObjectInfo::SelectSupplier(bool fuel) {
  GUIEntity* panel = Panel();
  BOInstance* building = SelectedBuilding();
  auto* list = screens::FindWidget<GUIListBox>(table_ ? table_->gui : nullptr, fuel ? "lbOPMDDList" : "lbOPTDDList",
                                               kScreen);
  if (building) {
    // The level becomes the list's selection, or -1 when there is no list, which SupplierRow maps
    // to the last row.
    building->serviceLevel = list ? list->GetSelection() : -1;
    const Supplier& row = SupplierRow(building->serviceLevel);
    platform::DebugTracef("[%s] %s supplied by %s\n", kScreen, building->GetType()->GetName().c_str(),
                          fuel ? row.fuel : row.caterer);
    building->serviceValue = row.charge;
    char charge[32];
    std::snprintf(charge, sizeof charge, "$%.02f", static_cast<double>(row.charge));
    screens::SetPanelText(panel, fuel ? "stcOPMSelection" : "stcOPTSelection", fuel ? row.fuel : row.caterer,
                          kScreen);
    screens::SetPanelText(panel, fuel ? "stcOPMStars" : "stcOPTStars", row.stars, kScreen);
    screens::SetPanelText(panel, fuel ? "stcOPMCharges" : "stcOPTCharges", charge, kScreen);
    screens::SetPanelText(panel, fuel ? "stcOPMAffect" : "stcOPTAffect", fuel ? row.fuelText : row.catererText,
                          kScreen);
  }
  // The supplier dropdown closes whether or not a building is selected.
  screens::SetDropdownOpen(panel ? panel->FindChild(fuel ? "scnOPMDropdown" : "scnOPTDropdown") : nullptr, false);
  // Not handled on purpose: the list's parent sees the event too.
  return screens::kNotHandled;
}

// Shows the owner's logo while its contract is live; otherwise both the widget and its model get a
// null shader.
void ActionIGObjectInfo::SetLogo(GUIEntity* panel, const char* logo, BOInstance* building) {
  auto* widget = screens::FindChildWidget<GUIEntity>(panel, logo, kScreen);
  if (!widget) return;
  cAirlineContract* airline = screens::LiveAirline(table_->contractManager, building->owner);
  C3DBaseShader* shader = airline ? airline->logo.Get() : nullptr;
  // The widget keeps its own reference to what its model draws.
  widget->SetShader(shader);
  if (C3DModel* model = widget->GetModel()) model->SetShader(0, shader);
}

// Rebuilds one block's list with "None" first and selected. Airlines are added only when the
// airport has administration capacity for the building: every dedicable airline that passes the
// block's cargo filter, each name once.
void ActionIGObjectInfo::FillDedication(GUIEntity* panel, BOInstance* building, int index) {
  const Block& block = kBlocks[index];
  // A contract that ended is no longer the building's airline.
  if (building->owner && !screens::LiveAirline(table_->contractManager, building->owner)) building->owner = nullptr;
  auto* list = screens::FindChildWidget<GUIListBox>(panel, block.list, kScreen);
  if (!list) return;
  list->ClearLines();
  list->AddLine("None");
  screens::SetPanelText(panel, block.selection, "None", kScreen);
  list->SetSelection(0);
  cEntity_AirportManager* airport = table_->airportManager;
  if (airport && airport->HasAdminCapacityFor(building)) {
    for (cAirlineContract* contract : screens::DedicableAirlines(table_->contractManager)) {
      const std::string& name = screens::AirlineName(contract);
      if (list->FindLine(name) >= 0) continue;
      const bool cargo = screens::AirlineIsCargo(contract);
      // Example: the storage block (cargo 1) skips passenger airlines, while the maintenance block
      // (-1) takes both kinds.
      if (block.cargo >= 0 && cargo != (block.cargo == 1)) continue;
      list->AddLine(name);
    }
  }
  SetLogo(panel, block.logo, building);
  // The selection moves to the line that matches the live owner's name. If no line matches, "None"
  // stays selected and shown.
  if (auto* airline = screens::LiveAirline(table_->contractManager, building->owner)) {
    for (int32_t i = 0; i < list->GetLineCount(); ++i) {
      if (!str::EqualsNoCase(list->GetLine(i), screens::AirlineName(airline))) continue;
      list->SetSelection(i);
      screens::SetPanelText(panel, block.selection, list->GetLine(i), kScreen);
    }
  } else {
    screens::SetPanelText(panel, block.selection, list->GetLine(0), kScreen);
  }
}

// The dropdown closes and the chosen text is shown before the building is checked, so the text
// changes even when nothing is selected.
CoreStatus ActionIGObjectInfo::Dedicate(int index) {
  const Block& block = kBlocks[index];
  GUIEntity* panel = Panel();
  GUIEntity* dropdown = panel ? panel->FindChild(block.dropdown) : nullptr;
  screens::SetDropdownOpen(dropdown, false);
  auto* list = screens::FindChildWidget<GUIListBox>(dropdown, block.list, kScreen);
  const std::string name = list ? list->GetSelectedText() : std::string();
  screens::SetPanelText(panel, block.selection, name, kScreen);
  BOInstance* building = SelectedBuilding();
  if (!building) return 0;
  // A name that matches no dedicable airline leaves chosen null, which clears the owner below.
  cAirlineContract* chosen = screens::FindDedicableAirline(table_->contractManager, name);
  cEntity_AirportManager* airport = table_->airportManager;
  if (chosen && static_cast<cContract*>(chosen) == building->owner) {
    SetLogo(panel, block.logo, building);
    return 0;  // the same airline again: its administration place stays
  }
  // The place held for the airline served so far is given back first.
  if (building->owner && airport) airport->ReleaseFromAdmin(building);
  building->owner = chosen;
  platform::DebugTracef("[%s] %s dedicated to %s\n", kScreen, building->GetType()->GetName().c_str(),
                        chosen ? screens::AirlineName(chosen).c_str() : "no airline");
  if (chosen) {
    // The new airline takes an administration place. A post office also grants that airline a
    // satisfaction bonus keyed by the building's word.
    if (airport) airport->AssignToAdmin(building);
    if (index == kPostOfficeBlock) chosen->GrantSatisfactionBonus(building->GetWord());
  }
  SetLogo(panel, block.logo, building);
  return 0;
}
