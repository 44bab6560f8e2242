#pragma once
// The in-game bar ("InGame"): the game speed (a value or the speed slider),
// the dialogs' pause, demolish mode, the time help and the mini-map. Dialogs
// hold the clock through "Pause" and give it back through "UnPause".
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/GameScreensByName.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionInGame final : public cAction_Base, public Singleton<ActionInGame> {
 public:
  // The help topics the bar starts.
  static constexpr uint32_t kDemolishHelp = 13;
  static constexpr uint32_t kTimeHelp = 18;
  // Mini-map pixels: a building, a road section, nothing.
  static constexpr uint32_t kBuildingPixel = 0x880000FFu;
  static constexpr uint32_t kRoadPixel = 0x88000000u;

  explicit ActionInGame(cCore_GlobalWrapper* table);
  ~ActionInGame() override;

  // 0 when the command was handled, 0x80150003 otherwise.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;
  // World clear: no dialog's pause outstanding.
  void Reset() override;
  void Initialize() { Reset(); }
  // Paints "stcMAPBackground" from scratch, one pixel a plot cell. True.
  bool RedrawMiniMap();
  // The building hand and the build menu call it on every mode change; the
  // bar shows no tooltip of its own.
  void UpdateTooltip() {}

 private:
  CoreStatus SetSpeed(int32_t value);
  void MapClick(cEntity_Base* target);
  void Pause();
  void UnPause();

  cKV9_GlobalWrapper* table_ = nullptr;
  // What the simulation and the construction show, on the in-game widgets;
  // installed while the bar lives.
  screens::GameScreensByName gameScreens_;
};
