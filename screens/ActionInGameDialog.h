#pragma once
// The game menu dialog ("InGameDialog"): hover texts of its four buttons in
// "sttGDMOverText", Escape closes it, showing it ends demolish mode and
// holds the game clock until it hides, and
// "EndScenario" ends the game and goes back to the main menu with the
// interface music.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionInGameDialog : public cAction_Base, public Singleton<ActionInGameDialog> {
 public:
  using EventRow = screens::EventRow<ActionInGameDialog>;

  explicit ActionInGameDialog(cCore_GlobalWrapper* table);
  // Every event word the game menu takes, each with its handler.
  static std::span<const EventRow> Events();
  // "HandleKeyPress" answers 0 for Escape; every other command does its
  // work and answers 0x80150003, so the widget's parent sees it too.
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;

  // The hover text of a button word ("Save", "Load", "Options", "Quit");
  // empty for any other.
  static std::string HoverText(const std::string& word);

 private:
  // The game's table, or null.
  cKV9_GlobalWrapper* Table() const;
  // Clears the world and goes back to the main menu with its music.
  CoreStatus EndScenario();
  // The engine's table, turned into the game's on each command.
  cCore_GlobalWrapper* table_ = nullptr;
};
