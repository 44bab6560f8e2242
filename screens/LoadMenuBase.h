#pragma once
// What the two load screens (the front end's load menu and the in-game load
// dialog) do alike: their event words, the listing of a save folder with the
// first save chosen, a chosen save's preview, the delete of a listed save
// and the load of the chosen save. Each screen names its widgets and adds
// what is its own through the virtual steps below.
#include <cstdint>
#include <span>
#include <string>

#include "engine/entity/ActionBase.h"
#include "screens/CommandTable.h"
#include "screens/SaveGameFiles.h"

class GUIListBox;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

// The widgets both load screens have.
struct LoadMenuWidgets {
  const char* screen;   // the name in debug lines
  const char* list;     // the list of saves that a delete changes
  const char* preview;  // the static that shows a save's preview
};

class LoadMenuBase : public cAction_Base {
 public:
  using EventRow = screens::EventRow<LoadMenuBase>;

  // "LoadSaveGames|<list>", "SetGameFile|<name>", "HandleUpdate",
  // "SetGameType <folder>|<list>", "LoadScenario", "DeleteScenario".
  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // gameFile empty, gameType "Normal\".
  void Reset() override;

  // Lists the folder into `list`, selects its first line and shows that
  // save's preview (hidden when the folder holds none).
  virtual CoreStatus LoadSaveGames(GUIListBox* list);
  // Remembers "<name>.kv9" and shows its preview; a save whose header check
  // fails leaves gameFile empty and shows the default picture. The preview's
  // visibility is left as it is.
  virtual void SetGameFile(const std::string& name);
  // Hides the preview and forgets the chosen save.
  virtual void ClearGameFile();
  // Enables the screen's buttons for what is chosen.
  virtual void HandleUpdate() = 0;

  // Every event word the load screens take, each with its handler.
  static std::span<const EventRow> Events();

  std::string gameFile;
  std::string gameType = "Normal\\";

 protected:
  LoadMenuBase(const char* actionName, cCore_GlobalWrapper* table, const LoadMenuWidgets& widgets);

  // After "LoadSaveGames" filled the list box named `name`.
  virtual void AfterListing(const std::string& name, GUIListBox* list) = 0;
  // After SetGameFile read the save named `name`: `headerOk` is its header
  // check.
  virtual void OnSaveChosen(const std::string& name, bool headerOk);
  virtual CoreStatus LoadScenario() = 0;
  virtual CoreStatus DeleteScenario() = 0;

  // Loads the chosen save once the whole file checks out. In the game
  // (`inGame`) the running world is cleared and every sound stopped first.
  // A refused save changes nothing and tells the player why in the
  // load-refused scene; a load that fails after the check leaves the player
  // on the main menu, told the same way.
  CoreStatus LoadChosenSave(bool inGame);
  // Deletes save `name` of the folder and takes its line out of the list;
  // the line the list then selects is chosen, or nothing, and the buttons
  // follow. False, with nothing changed, when nothing was deleted.
  bool DeleteListedSave(GUIListBox* list, const std::string& name);

  cKV9_GlobalWrapper* table_ = nullptr;
  LoadMenuWidgets widgets_;

 private:
  CoreStatus OnLoadSaveGames(const screens::Command& command);
  CoreStatus OnSetGameType(const screens::Command& command);

  savefiles::HeldPreview heldPreview_;
  // The save last chosen, "<name>.kv9", kept when its header check failed
  // and gameFile was emptied, so that a load of it can say why it is
  // refused.
  std::string chosenFile_;
};
