#pragma once
// The in-game load dialog ("IGLoadMenu"): lists the saves in
// "lbLSaveGames", shows the chosen one's name in "stLSaveName" and its
// preview in "stcLScreenshot", deletes the save named in the box and
// replaces the running game with the chosen save.
#include <string>

#include "engine/entity/Singleton.h"
#include "screens/LoadMenuBase.h"

class ActionIGLoadMenu : public LoadMenuBase, public Singleton<ActionIGLoadMenu> {
 public:
  explicit ActionIGLoadMenu(cCore_GlobalWrapper* table);

  // gameFile empty, gameType "Normal\", validSave false.
  void Reset() override;
  // Also empties the name box; validSave keeps its value.
  void ClearGameFile() override;
  // Load and delete are enabled when the name box names the selected line.
  void HandleUpdate() override;

  // The header check of the save whose preview was read last.
  bool validSave = false;

 protected:
  // The buttons follow only a listing of the dialog's own list.
  void AfterListing(const std::string& name, GUIListBox* list) override;
  // The chosen name goes into the name box.
  void OnSaveChosen(const std::string& name, bool headerOk) override;
  // Replaces the running game with a valid chosen save.
  CoreStatus LoadScenario() override;
  // Deletes the save named in the box; the event counts as not handled.
  CoreStatus DeleteScenario() override;
};
