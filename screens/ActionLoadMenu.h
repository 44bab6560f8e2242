#pragma once
// The front end's load menu ("LoadMenu"): lists the saves of a folder in
// "lbLMSaveGames", shows the selected save's preview in "stcLMScreenshot",
// deletes the selected save and loads the chosen one from the main menu.
#include <string>

#include "engine/entity/Singleton.h"
#include "screens/LoadMenuBase.h"

class ActionLoadMenu : public LoadMenuBase, public Singleton<ActionLoadMenu> {
 public:
  explicit ActionLoadMenu(cCore_GlobalWrapper* table);

  // The delete button is enabled while a line is selected.
  void HandleUpdate() override;

 protected:
  // The buttons follow the new list, and the scroll bar is fitted to it.
  void AfterListing(const std::string& name, GUIListBox* list) override;
  // From the front end: nothing is running to be cleared.
  CoreStatus LoadScenario() override;
  // Deletes the selected line's save: 0 after a delete.
  CoreStatus DeleteScenario() override;

 private:
  void FitScrollBar(GUIListBox* list);
};
