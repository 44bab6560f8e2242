#pragma once
// The two refusals of a placement explained to the player ("ZoningDialog"):
// "scnZoningDialog" when a building type has no free instance number left,
// "scnControlTowerDialog" when no control tower can take a new runway. The
// building manager decides when they appear; the action shows them.
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"

class cBuildableObject;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionZoningDialog final : public cAction_Base, public Singleton<ActionZoningDialog> {
 public:
  explicit ActionZoningDialog(cCore_GlobalWrapper* table);
  // "show" (any case): 0 and nothing else; any other word 0x80150003.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;
  void ShowZoningDialog();
  // True when some control tower of the runway type's required level has
  // room for one more runway; otherwise shows the tower dialog, false.
  bool ShowControlTowerDialog(cBuildableObject* runwayType);

 private:
  void ShowScene(const char* scene);

  cKV9_GlobalWrapper* table_ = nullptr;
};
