#pragma once
// The game menu dialog ("InGameDialog"): hover texts of its four buttons in
// "sttGDMOverText", Escape closes it, showing it ends demolish mode, and
// "EndScenario" ends the game and goes back to the main menu with the
// interface music.
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"

class cCore_GlobalWrapper;

class ActionInGameDialog : public cAction_Base, public Singleton<ActionInGameDialog> {
 public:
  explicit ActionInGameDialog(cCore_GlobalWrapper* table);
  // "HandleKeyPress" answers 0 for Escape; every other command does its
  // work and answers 0x80150003, so the widget's parent sees it too.
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;

  // The hover text of a button word ("Save", "Load", "Options", "Quit");
  // empty for any other.
  static std::string HoverText(const std::string& word);

 private:
  // The engine's table, turned into the game's on each command.
  cCore_GlobalWrapper* table_ = nullptr;
};
