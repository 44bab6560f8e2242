#pragma once
// The properties panel of one piece placed in a terminal
// ("IGTermObjectInfo", scene "scnTermObjectProperties"): name, placement
// date, price and usage charge, and for a check-in desk the airline it
// serves. The piece is chosen by its top-left cell in the open terminal;
// the choice is kept as (terminal, cell) and found again on every use, so a
// piece moved, deleted or gone with its terminal is never read.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;
class GUIEntity;
class TerminalInstance;
struct TerminalItemNode;

class ActionIGTermObjectInfo final : public cAction_Base, public Singleton<ActionIGTermObjectInfo> {
 public:
  using EventRow = screens::EventRow<ActionIGTermObjectInfo>;

  explicit ActionIGTermObjectInfo(cCore_GlobalWrapper* table);
  // Every event word the panel takes, each with its handler.
  static std::span<const EventRow> Events();

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  void Reset() override;
  // The selected piece in the terminal open in the editor, or null.
  TerminalItemNode* SelectedPiece();

  float panelOffset = 0.0f;
  bool subPanelShown = false;

 private:
  CoreStatus SetSelectedItem(int32_t x, int32_t y);
  CoreStatus Show();
  CoreStatus Hide();
  CoreStatus ToggleDropdown();
  CoreStatus DedicateCheckin();
  void SetLogo(GUIEntity* panel, TerminalItemNode* piece);
  GUIEntity* Panel();

  const TerminalInstance* terminal_ = nullptr;  // compared only, never read
  int32_t x_ = -1;
  int32_t y_ = -1;
  cKV9_GlobalWrapper* table_ = nullptr;
};
