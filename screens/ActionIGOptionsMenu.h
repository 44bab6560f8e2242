#pragma once
// The in-game options dialog ("IGOptionsMenu"): the helper character, the
// day/night cycle and the music and sound volumes. "LoadSettings" fills the
// dialog from the configuration, "ApplySettings" applies it to the running
// game and saves "KV9.cfg".
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"

class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionIGOptionsMenu : public cAction_Base, public Singleton<ActionIGOptionsMenu> {
 public:
  static constexpr int32_t kDefaultMusicVolume = 50;
  static constexpr int32_t kDefaultSoundVolume = 75;

  using EventRow = screens::EventRow<ActionIGOptionsMenu>;

  explicit ActionIGOptionsMenu(cCore_GlobalWrapper* table);
  // Every event word the dialog takes, each with its handler.
  static std::span<const EventRow> Events();
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;

  // Where ApplySettings saves the configuration, under the working data
  // tree; tests point it at a scratch copy.
  std::string configFile = "KV9.cfg";

 private:
  void ApplySettings(uintptr_t sender);
  void LoadSettings();

  cKV9_GlobalWrapper* table_ = nullptr;
};
