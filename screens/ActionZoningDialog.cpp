/*
 * Shows the two placement refusal dialogs when the building manager asks for them.
 * ShowControlTowerDialog first searches the manager's control towers and opens the dialog only
 * when none can take the runway. Execute acts on nothing: it only answers "show".
 */
#include "screens/ActionZoningDialog.h"

#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/OID.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUIEntity.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {
constexpr const char* kScreen = "ActionZoningDialog";
}  // namespace

ActionZoningDialog::ActionZoningDialog(cCore_GlobalWrapper* table)
    : cAction_Base("ZoningDialog"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionZoningDialog::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // The word ends at a blank or a bar, so both "show" and "show|x" are accepted.
  const screens::Command command = screens::CutCommand(params, screens::kBlankOrBar);
  return command.Is("show") ? 0 : screens::kNotHandled;
}

void ActionZoningDialog::ShowScene(const char* scene) {
  // With a null table, FindWidget is given a null gui. A scene that is not found is simply not
  // shown.
  if (GUIEntity* found = screens::FindWidget<GUIEntity>(table_ ? table_->gui : nullptr, scene, kScreen))
    found->OnMessage(0, screens::kMsgShow, 0);
}

void ActionZoningDialog::ShowZoningDialog() { ShowScene("scnZoningDialog"); }

bool ActionZoningDialog::ShowControlTowerDialog(cBuildableObject* runwayType) {
  auto* runway = dynamic_cast<cRunway*>(runwayType);
  // A type that is not a runway needs level 0, so any tower counts.
  const uint8_t needed = runway ? runway->requiredTowerLevel : 0;
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (manager) {
    for (OrgInstance* tower : manager->controlTowers) {
      auto* towerType = tower ? dynamic_cast<cOrganizationalFacility*>(tower->GetType()) : nullptr;
      // Null towers, towers whose type is not an organizational facility, and towers below the
      // needed level are skipped.
      if (!towerType || OidLevel(tower->word) < needed) continue;
      // A tower counts as having room whenever its runway count differs from its capacity. For
      // example, 2 runways against a capacity of 3 returns true.
      if (static_cast<int32_t>(tower->runways.size()) != towerType->GetCapacity()) return true;
    }
  }
  // The dialog is shown when there is no manager or when no tower qualifies.
  ShowScene("scnControlTowerDialog");
  return false;
}
