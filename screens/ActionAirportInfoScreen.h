#pragma once
// The airport information sheet ("AirportInfoScreen"): twenty-two figures
// (dates, money of the year, ratings, passengers and flights, contract
// counts, tech level), ten rows at a time over a scroll bar, and the
// buttons to the objectives and the awards.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionAirportInfoScreen : public cAction_Base, public Singleton<ActionAirportInfoScreen> {
 public:
  static constexpr int32_t kLines = 22;
  static constexpr int32_t kVisibleLines = 10;
  static constexpr int32_t kTop = 12;  // the scroll value of the sheet's top

  using EventRow = screens::EventRow<ActionAirportInfoScreen>;

  explicit ActionAirportInfoScreen(cCore_GlobalWrapper* table);
  // Every event word the sheet takes, each with its handler.
  static std::span<const EventRow> Events();

  // 0 for "Show"; 0x80150003 for "Update" (after its work) and every other
  // word.
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  void Reset() override { scrollValue = kTop; }

  // The text of sheet line 1-22 as "Show" writes it; empty for another.
  std::string LineText(int32_t line);

  int32_t scrollValue = kTop;

 private:
  void FillSheet();
  void FollowScrollBar();

  cKV9_GlobalWrapper* table_ = nullptr;
};
