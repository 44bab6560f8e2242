#pragma once
// The front end's load menu ("LoadMenu"): lists the saves of a folder in
// "lbLMSaveGames", shows the selected save's preview in "stcLMScreenshot",
// deletes the selected save and loads the chosen one from the main menu.
#include <cstdint>
#include <string>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/SaveGameFiles.h"

class GUIListBox;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionLoadMenu : public cAction_Base, public Singleton<ActionLoadMenu> {
 public:
  explicit ActionLoadMenu(cCore_GlobalWrapper* table);

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // gameFile empty, gameType "Normal\".
  void Reset() override;

  // Lists the folder into `list`, selects its first line and shows that
  // save's preview (hidden when the folder holds none).
  virtual CoreStatus LoadSaveGames(GUIListBox* list);
  // Remembers "<name>.kv9" and shows its preview; a save whose header check
  // fails leaves gameFile empty and shows the default picture.
  virtual void SetGameFile(const std::string& name);
  virtual void ClearGameFile();
  // The delete button is enabled while a line is selected.
  virtual void HandleUpdate();

  std::string gameFile;
  std::string gameType = "Normal\\";

 private:
  CoreStatus LoadScenario();
  CoreStatus DeleteScenario();
  void FitScrollBar(GUIListBox* list);

  cKV9_GlobalWrapper* table_ = nullptr;
  savefiles::HeldPreview heldPreview_;
};
