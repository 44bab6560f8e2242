#pragma once
// The properties panel of one placed building ("IGObjectInfo", scene
// "scnObjectProperties"): name, build date or days left, cost, usage
// charge and condition, and by the building's kind a sub-panel for its
// staffing, storage, caterer or fuel supplier, business contract, and the
// airline it serves. The plot keeps the building a right-click selected
// and shows the scene; the panel's widgets send the commands.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class BOInstance;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
class GUIEntity;
class GUIScene;

class ActionIGObjectInfo final : public cAction_Base, public Singleton<ActionIGObjectInfo> {
 public:
  using EventRow = screens::EventRow<ActionIGObjectInfo>;

  explicit ActionIGObjectInfo(cCore_GlobalWrapper* table);

  // Every event word the panel takes, each with its handler.
  static std::span<const EventRow> Events();

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // Closed: no offset, no sub-panels; no widget is touched.
  void Reset() override;
  void RefreshUsageCharge();

  // The plot's selected building while it is still placed, else null.
  BOInstance* SelectedBuilding();

  float panelOffset = 0.0f;
  std::string firstSubPanel;
  std::string secondSubPanel;

 private:
  CoreStatus Show();
  CoreStatus Hide();
  CoreStatus Staffing(int32_t step, bool adjust);
  CoreStatus ToggleDropdown(const char* scene);
  CoreStatus SelectSupplier(bool fuel);
  CoreStatus Dedicate(int block);
  void FillSupplier(GUIEntity* panel, BOInstance* building, bool fuel);
  void FillDedication(GUIEntity* panel, BOInstance* building, int block);
  void SetLogo(GUIEntity* panel, const char* logo, BOInstance* building);
  GUIEntity* Panel();

  cKV9_GlobalWrapper* table_ = nullptr;
};
