#pragma once
// The awards dialog ("IGAwards"): the names of the awards the airport has
// won, and the picture and description of the one selected.
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionIGAwards : public cAction_Base, public Singleton<ActionIGAwards> {
 public:
  using EventRow = screens::EventRow<ActionIGAwards>;

  explicit ActionIGAwards(cCore_GlobalWrapper* table);
  // Every event word the sheet takes, each with its handler.
  static std::span<const EventRow> Events();

  // 0 for "Show" and "SetAward" (any case), 0x80150003 for any other word.
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;

 private:
  void Show(cEntity_Base* sender, uintptr_t code);
  // An unknown or empty name leaves the display as it is.
  void SetAward(const std::string& name);

  cKV9_GlobalWrapper* table_ = nullptr;
};
