/*
 * Runs the save dialog. Execute cuts the event word at a blank and finds its handler in Events().
 * "LoadSaveGames" fills the list and proposes a name. "Save" cleans the typed name and either asks
 * before overwriting or goes on to SaveFile. SaveFile stores a fresh screen capture in the
 * scenario and writes the game. The name box, the list selection and the Delete button all work
 * from the same strings: saveName is the name being written, gameFile is the name picked in the
 * list, and each keeps the file extension.
 */
#include "screens/ActionSaveDialog.h"

#include <memory>
#include <vector>

#include "base/StringUtil.h"
#include "engine/frame/BaseCursor.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUITextBox.h"
#include "platform/DebugOutput.h"
#include "platform/Directory.h"
#include "platform/Paths.h"
#include "screens/CommandTable.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

// Widget names looked up in the gui, each reported under kScreen when it is missing.
constexpr const char* kScreen = "ActionSaveDialog";
constexpr const char* kList = "lbSSaveGames";
constexpr const char* kName = "tbSSaveName";
constexpr const char* kDelete = "btnSDelete";
constexpr const char* kPreview = "stcSScreenshot";
constexpr const char* kScene = "scnSave";
constexpr const char* kOverwrite = "scnOverwriteDialog";
constexpr const char* kGameDialog = "scnGameDialog";

}  // namespace

// If the table is not the game's wrapper, table_ stays null, and Execute then refuses every word
// before any handler dereferences it.
ActionSaveDialog::ActionSaveDialog(cCore_GlobalWrapper* table)
    : cAction_Base("SaveDialog"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Reset();
}

void ActionSaveDialog::Reset() {
  saveName.clear();
  gameFile.clear();
  gameType = savefiles::kNormalFolder;
}

CoreStatus ActionSaveDialog::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!table_ || params.empty()) return screens::kNotHandled;
  // The event word ends at a blank only: "LoadSaveGames|x" is no command.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank)});
}

std::span<const ActionSaveDialog::EventRow> ActionSaveDialog::Events() {
  using Dialog = ActionSaveDialog;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"LoadSaveGames", [](Dialog& s, const Event& e) { return s.OnLoadSaveGames(e.command.rest); }},
      {"Save", [](Dialog& s, const Event&) { return s.Save(); }},
      {"SaveFile", [](Dialog& s, const Event&) { return s.SaveFile(); }},
      {"HandleUpdate",
       [](Dialog& s, const Event&) {
         // This word answers kNotHandled even though it has just set the Delete button.
         s.HandleUpdate();
         return screens::kNotHandled;
       }},
      {"Show", [](Dialog&, const Event&) { return screens::kNotHandled; }},
      {"SetGameFile",
       [](Dialog& s, const Event& e) {
         // Parameter reads from this local copy of the rest, so the event itself is left
         // unchanged.
         std::string_view rest = e.command.rest;
         s.SetGameFile(savefiles::Parameter(&rest));
         return status::Ok;
       }},
      {"DeleteScenario",
       [](Dialog& s, const Event&) {
         s.DeleteScenario();
         return screens::kNotHandled;
       }},
  };
  return kRows;
}

// An empty parameter never reaches the widget lookup. Order matters in the steps that follow: the
// list is filled before the default name is put in the box, and HandleUpdate comes last because it
// compares the box text with the selected line.
CoreStatus ActionSaveDialog::OnLoadSaveGames(std::string_view rest) {
  const std::string name = savefiles::Parameter(&rest);
  auto* list = name.empty() ? nullptr : screens::FindWidget<GUIListBox>(table_->gui, name, kScreen);
  if (!list) return screens::kNotHandled;
  list->ClearLines();
  LoadSaveGames(list);
  PutDefaultName();
  HandleUpdate();
  return status::Ok;
}

CoreStatus ActionSaveDialog::Save() {
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  if (!box) return screens::kNotHandled;
  saveName = savefiles::CleanSaveName(box->GetText());
  // The box shows the name the file gets: the typed name cleaned and cut
  // to the longest save name.
  if (saveName != box->GetText()) box->SetText(saveName, true);
  if (saveName.empty()) return screens::kNotHandled;
  // The extension is added only after the empty check, so a blank entry can never become a file
  // name made of the extension alone.
  saveName += savefiles::kExtension;
  std::string existing;
  // The existing-file check always looks in the normal folder, whatever gameType is. When the file
  // exists, this call only raises the question; writing is left to the separate "SaveFile" word,
  // which uses the saveName kept here.
  if (platform::ResolvePath(savefiles::SaveDirectory(table_) + savefiles::kNormalFolder + saveName, &existing)) {
    if (auto* question = screens::FindWidget<GUIScene>(table_->gui, kOverwrite, kScreen))
      question->OnMessage(reinterpret_cast<uintptr_t>(question), screens::kMsgShow, 0);
    return screens::kNotHandled;
  }
  return SaveFile();
}

CoreStatus ActionSaveDialog::SaveFile() {
  // Nothing to save under before "Save" named the file.
  if (saveName.empty()) return screens::kNotHandled;
  auto* scene = screens::FindWidget<GUIEntity>(table_->gui, kScene, kScreen);
  // The dialog is hidden before Capture runs, so the preview shows the game rather than the
  // dialog.
  if (scene) scene->OnMessage(reinterpret_cast<uintptr_t>(scene), screens::kMsgHide, 0);
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario);
  uint32_t size = 0;
  // unique_ptr<uint8_t[]> releases the buffer with delete[], which is how Capture's caller must
  // free it.
  std::unique_ptr<uint8_t[]> picture(Capture(&size));
  bool saved = false;
  if (scenario) {
    // A failed capture stores an empty blob (size 0), and the game is still saved.
    scenario->SetScenarioBlob(picture.get(), picture ? size : 0);
    saved = status::Succeeded(scenario->SaveGame(saveName));
  }
  if (!saved) {
    platform::DebugPrintf("[%s] \"%s\" was not saved\n", kScreen, saveName.c_str());
    // The player sees the dialog again instead of a save that silently
    // did not happen.
    if (scene) scene->OnMessage(reinterpret_cast<uintptr_t>(scene), screens::kMsgShow, 0);
    return screens::kNotHandled;
  }
  ShowSavedName();
  return status::Ok;
}

void ActionSaveDialog::ShowSavedName() {
  // This depends on saveName ending in the extension, which Save always adds. For example, a
  // 10-character saveName with a 4-character extension leaves its first 6 characters.
  const std::string name = saveName.substr(0, saveName.size() - std::string_view(savefiles::kExtension).size());
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText(name, true);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (!list) return;
  // The list is refilled from gameType. If more than one line matches, the loop leaves the last
  // match selected.
  savefiles::FillSaveList(table_, gameType, list);
  for (int32_t i = 0; i < list->GetLineCount(); ++i) {
    if (list->GetLine(i) == name) list->SetSelection(i);
  }
  HandleUpdate();
}

uint8_t* ActionSaveDialog::Capture(uint32_t* size) {
  *size = 0;
  Core3D* renderer = table_->graphics;
  if (!renderer) return nullptr;
  cEntity_BaseCursor* cursor = table_->gameManager ? table_->gameManager->GetCursor() : nullptr;
  if (cursor) cursor->Hide();
  renderer->RenderFrame();
  uint8_t* data = nullptr;
  // On failure, any buffer the renderer handed out is freed here and the caller receives null.
  if (!renderer->CaptureScreen(&data, size)) {
    delete[] data;
    data = nullptr;
    *size = 0;
  }
  if (cursor) cursor->Show();
  // Drawing a second frame puts the cursor back on screen after the capture.
  renderer->RenderFrame();
  return data;
}

CoreStatus ActionSaveDialog::LoadSaveGames(GUIListBox* list) {
  const CoreStatus result = savefiles::FillSaveList(table_, gameType, list);
  // Nothing is selected, yet gameFile is set to the first line, so it names a save even before the
  // player picks one.
  list->SetSelection(-1);
  if (list->GetLineCount() > 0) gameFile = list->GetLine(0) + savefiles::kExtension;
  if (auto* menu = screens::FindWidget<GUIEntity>(table_->gui, kGameDialog, kScreen)) menu->SetVisible(0);
  // The dialog opens before it lists: it is out of the picture while the
  // game is taken, and back (without a "show" event) once it is taken.
  auto* scene = screens::FindWidget<GUIEntity>(table_->gui, kScene, kScreen);
  const bool sceneShown = scene && scene->IsVisible();
  if (sceneShown) scene->SetVisible(0);
  uint32_t size = 0;
  std::unique_ptr<uint8_t[]> picture(Capture(&size));
  if (sceneShown) scene->SetVisible(1);
  // A failed capture leaves the preview as it was. heldPreview_ keeps the image shown for as long
  // as the dialog needs it.
  if (picture && size > 0) {
    savefiles::ShowPreviewImage(table_, kScreen, kPreview, picture.get(), size, &heldPreview_);
    if (auto* preview = screens::FindWidget<GUIStatic>(table_->gui, kPreview, kScreen)) preview->SetVisible(1);
  }
  return result;
}

void ActionSaveDialog::PutDefaultName() {
  std::string date;
  // Without a clock the date stays empty, so a game that is not a campaign gets an empty proposed
  // name.
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->GetShortDateText(date);
  std::string name = date;
  // A campaign game puts the cleaned scenario name in front of the date. For example, name "Coast"
  // and date D give "Coast-D", if cleaning leaves "Coast" as it is.
  if (table_->scenario && table_->scenario->campaignGame)
    name = savefiles::CleanSaveName(table_->scenario->GetName()) + "-" + date;
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText(name, true);
}

void ActionSaveDialog::SetGameFile(const std::string& name) {
  gameFile = name + savefiles::kExtension;
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText(name, true);
  std::vector<uint8_t> bytes;
  bool headerOk = false;
  const savefiles::PreviewKind kind =
      savefiles::ReadPreview(table_, savefiles::kNormalFolder, gameFile, &bytes, &headerOk);
  // A save whose header does not read correctly leaves its name in the box but clears gameFile.
  if (!headerOk) gameFile.clear();
  // When there is no preview, the picture already shown stays in place.
  if (kind == savefiles::PreviewKind::kNone) return;
  savefiles::ShowPreviewImage(table_, kScreen, kPreview, bytes.data(), static_cast<uint32_t>(bytes.size()), &heldPreview_);
  if (auto* preview = screens::FindWidget<GUIStatic>(table_->gui, kPreview, kScreen)) preview->SetVisible(1);
}

void ActionSaveDialog::ClearGameFile() {
  if (auto* preview = screens::FindWidget<GUIStatic>(table_->gui, kPreview, kScreen)) preview->SetVisible(0);
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText("", true);
  // Only saveName is cleared here; gameFile keeps its value.
  saveName.clear();
}

void ActionSaveDialog::HandleUpdate() {
  auto* remove = screens::FindWidget<GUIButton>(table_->gui, kDelete, kScreen);
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (!remove || !box || !list) return;
  const std::string name = box->GetText();
  // The comparison ignores case. For example, a box holding "Save1" with "save1" selected enables
  // Delete, while an empty box or no selection disables it.
  remove->SetEnabled(!name.empty() && list->GetSelection() >= 0 && str::EqualsNoCase(list->GetSelectedText(), name));
}

void ActionSaveDialog::DeleteScenario() {
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (!box || !list) return;
  const std::string name = box->GetText();
  // If the delete fails, the list, the box and the fields all stay unchanged. Deletion always
  // targets the normal folder.
  if (name.empty() || !savefiles::DeleteSave(table_, savefiles::kNormalFolder, name + savefiles::kExtension)) return;
  savefiles::RemoveListLine(list, name);
  // If a line is still selected after the removal, it is shown as the picked save; otherwise the
  // box and the preview are emptied.
  if (list->GetSelection() >= 0) SetGameFile(list->GetSelectedText());
  else ClearGameFile();
  // The DELETE button's "DeleteScenario;HandleUpdate" chain stops at this
  // word's unhandled answer, so the button is brought in line here.
  HandleUpdate();
}
