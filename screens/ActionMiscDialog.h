#pragma once
// The small in-game dialogs that need one step of game data ("MiscDialog"):
// the scenario's win, lose and objective texts, the requirements list's
// scroll range, the next part of a help topic and its end, the mini-map,
// the keyboard focus for a dialog that opens, and closing the focused
// dialog with Escape.
#include <span>
#include <string>
#include <string_view>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GameScenario;
class cKV9_GlobalWrapper;

class ActionMiscDialog final : public cAction_Base, public Singleton<ActionMiscDialog> {
 public:
  using EventRow = screens::EventRow<ActionMiscDialog>;

  explicit ActionMiscDialog(cCore_GlobalWrapper* table);
  // Every event word the dialogs take, each with its handler.
  static std::span<const EventRow> Events();
  // 0 when handled; 0x80150003 for an unknown word, for "ShowNextHelpPart",
  // for a mini-map refused at 640 pixels and for a key other than Escape.
  CoreStatus Execute(cEntity_Base* target, uintptr_t source, const std::string& params) override;
  void Reset() override { Initialize(); }
  // Hides "scnHelp" when there is a GUI world.
  void Initialize();

 private:
  cKV9_GameScenario* Scenario();
  void SetBoxText(const char* box, const std::string& text);
  void ShowRequirements();
  CoreStatus ShowNextHelpPart();
  CoreStatus ShowMiniMap();
  CoreStatus EndHelp();
  CoreStatus HandleKeyPress(cEntity_Base* target, uintptr_t source, std::string_view rest);
  CoreStatus TakeFocus(cEntity_Base* target);

  cKV9_GlobalWrapper* table_ = nullptr;
};
