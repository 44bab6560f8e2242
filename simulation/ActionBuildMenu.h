#pragma once
// The build-menu screen's action ("BuildMenu"), as the simulation and the
// construction reach it. The screens implement it (`BuildMenuScreen`).
#include <cstdint>

#include "engine/entity/ActionBase.h"

class ActionBuildMenu : public cAction_Base {
 public:
  ActionBuildMenu() : cAction_Base("BuildMenu") {}

  // Rebuilds the item buttons of the category (forced: also when it is
  // already shown).
  virtual void ShowCategory(uint32_t category, bool force) = 0;
  // Updates the highlight and the name, dimensions and cost texts.
  virtual void RefreshInfo() = 0;
  virtual void StartRoadPlacement() = 0;
  // The build key opens or closes the menu, as its button on the bar does.
  virtual void ToggleFromKey() = 0;
  // A category key shows that category, as its button does.
  virtual void ActivateCategoryFromKey(uint32_t category) = 0;

  uint8_t open = 0;
  // The category shown now.
  uint32_t currentCategory = 0;
};
