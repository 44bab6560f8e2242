#pragma once
// The switchboard of the land purchase screen and the land sale dialog
// ("PurchaseLand"): every command goes to the land plot, which keeps the
// selections, the undo history and the charges; the action adds the
// location caption. The whole argument text is the command.
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"

class cCore_GlobalWrapper;

class ActionPurchaseLand final : public cAction_Base, public Singleton<ActionPurchaseLand> {
 public:
  explicit ActionPurchaseLand(cCore_GlobalWrapper* table);
  // 0, except a refused "CommitTransactions" and a table that is not the
  // game's (0x80150003); a text that is no command is ignored with 0.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;

 private:
  cCore_GlobalWrapper* table_ = nullptr;
};
