#pragma once
// The in-game events dialog ("IGEventsDlg"): which happenings slow the game
// down. Its check boxes mirror the event manager's two master switches and
// eleven event switches; a click changes the live switch at once,
// "ApplyAutopauseSettings" stores the boxes in section "Autoslow", and
// "LoadSettings" fills the boxes from there.
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionIGEventsDlg final : public cAction_Base, public Singleton<ActionIGEventsDlg> {
 public:
  static constexpr uint32_t kTimeHelp = 18;

  using EventRow = screens::EventRow<ActionIGEventsDlg>;

  explicit ActionIGEventsDlg(cCore_GlobalWrapper* table);
  // Every event word the dialog takes, each with its handler.
  static std::span<const EventRow> Events();
  // 0 when handled; "ApplyAutopauseSettings" still answers 0x80150003, so
  // the event goes on to the button's parent (which closes the dialog).
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;

 private:
  // The game's table, or null.
  cKV9_GlobalWrapper* Table() const;
  // The handler of event box Row's toggle word.
  template <int Row>
  static CoreStatus ToggleEventWord(ActionIGEventsDlg& dialog, const screens::ScreenEvent& event);
  void Apply(cKV9_GlobalWrapper* table);
  void Load(cKV9_GlobalWrapper* table);
  void ToggleMaster(cKV9_GlobalWrapper* table, bool always);
  void EnableEventBoxes(cKV9_GlobalWrapper* table, bool enabled);

  cCore_GlobalWrapper* table_ = nullptr;
};
