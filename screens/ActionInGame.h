#pragma once
// The in-game bar ("InGame"): the game speed (a value or the speed slider),
// the nested pause, demolish mode, the time help and the mini-map. Other
// screens pause the clock through "Pause" and "UnPause" while they are open.
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"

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

  // 0 when the command was handled, 0x80150003 otherwise.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;
  // World clear: no pause outstanding.
  void Reset() override { Initialize(); }
  void Initialize() { pauseCount = 0; }
  // Paints "stcMAPBackground" from scratch, one pixel a plot cell. True.
  bool RedrawMiniMap();
  // The building hand and the build menu call it on every mode change; the
  // bar shows no tooltip of its own.
  void UpdateTooltip() {}

  int32_t pauseCount = 0;

 private:
  CoreStatus SetSpeed(int32_t value);
  void MapClick(cEntity_Base* target);
  void Pause();
  void UnPause();

  cKV9_GlobalWrapper* table_ = nullptr;
};
