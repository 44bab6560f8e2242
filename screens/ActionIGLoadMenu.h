#pragma once
// The in-game load dialog ("IGLoadMenu"): lists the saves in
// "lbLSaveGames", shows the chosen one's name in "stLSaveName" and its
// preview in "stcLScreenshot", deletes the save named in the box and
// replaces the running game with the chosen save.
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/SaveGameFiles.h"

class GUIListBox;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionIGLoadMenu : public cAction_Base, public Singleton<ActionIGLoadMenu> {
 public:
  explicit ActionIGLoadMenu(cCore_GlobalWrapper* table);

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // gameFile empty, gameType "Normal\", validSave false.
  void Reset() override;

  virtual CoreStatus LoadSaveGames(GUIListBox* list);
  // Remembers "<name>.kv9", puts the name into the name box and shows the
  // preview; validSave takes the header check's result.
  virtual void SetGameFile(const std::string& name);
  virtual void ClearGameFile();
  // Load and delete are enabled when the name box names the selected line.
  virtual void HandleUpdate();

  std::string gameFile;
  std::string gameType = "Normal\\";
  bool validSave = false;

 private:
  CoreStatus LoadScenario();
  void DeleteScenario();

  cKV9_GlobalWrapper* table_ = nullptr;
  savefiles::HeldPreview heldPreview_;
};
