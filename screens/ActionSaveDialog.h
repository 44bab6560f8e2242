#pragma once
// The save dialog ("SaveDialog"): lists the saves in "lbSSaveGames",
// proposes a name in "tbSSaveName", cleans the typed name (the box then
// shows the name the file gets), asks through "scnOverwriteDialog" before
// an existing save is replaced, takes a fresh picture of the game as the
// preview and hands the save to the scenario.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/entity/ActionBase.h"
#include "engine/entity/Singleton.h"
#include "screens/CommandTable.h"
#include "screens/SaveGameFiles.h"

class GUIListBox;
class cCore_GlobalWrapper;
class cKV9_GlobalWrapper;

class ActionSaveDialog : public cAction_Base, public Singleton<ActionSaveDialog> {
 public:
  using EventRow = screens::EventRow<ActionSaveDialog>;

  explicit ActionSaveDialog(cCore_GlobalWrapper* table);
  // Every event word the dialog takes, each with its handler.
  static std::span<const EventRow> Events();

  CoreStatus Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) override;
  // saveName and gameFile empty, gameType "Normal\".
  void Reset() override;

  // Writes the game under saveName (set by "Save"): hides the dialog, takes
  // the preview, saves; the box and the list then name the save written. A
  // failed save shows the dialog again.
  virtual CoreStatus SaveFile();
  // Lists the saves, selects none and shows a live picture of the game.
  virtual CoreStatus LoadSaveGames(GUIListBox* list);
  virtual void SetGameFile(const std::string& name);
  virtual void ClearGameFile();
  // Delete is enabled when the name box names the selected line.
  virtual void HandleUpdate();

  std::string saveName;
  std::string gameType = "Normal\\";
  std::string gameFile;

 private:
  // Lists the saves into the named list box, proposes a name and sets the
  // buttons.
  CoreStatus OnLoadSaveGames(std::string_view rest);
  CoreStatus Save();
  // The saved name in the box and, selected, in the refilled list.
  void ShowSavedName();
  void DeleteScenario();
  void PutDefaultName();
  // Hides the cursor, draws a frame, captures the screen and draws again
  // with the cursor back; the capture's bytes (delete[]) or null.
  uint8_t* Capture(uint32_t* size);

  cKV9_GlobalWrapper* table_ = nullptr;
  savefiles::HeldPreview heldPreview_;
};
