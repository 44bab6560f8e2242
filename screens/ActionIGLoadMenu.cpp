/*
 * Adapts the shared load-menu base to the in-game load dialog by giving it this dialog's list,
 * preview and screen names. It copies each chosen save's name into the name box and records
 * whether that save's header passed. Load and Delete are enabled only while the name box matches
 * the selected list line, and a listing of the dialog's own list refreshes that state. Loading
 * goes through LoadChosenSave(true), and deleting goes through DeleteListedSave with the box's
 * current text.
 */
#include "screens/ActionIGLoadMenu.h"

#include "base/StringUtil.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUITextBox.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionIGLoadMenu";
constexpr const char* kList = "lbLSaveGames";
constexpr const char* kName = "stLSaveName";
constexpr const char* kLoad = "btnLLoad";
constexpr const char* kDelete = "btnLDelete";
constexpr const char* kPreview = "stcLScreenshot";

}  // namespace

ActionIGLoadMenu::ActionIGLoadMenu(cCore_GlobalWrapper* table)
    : LoadMenuBase("IGLoadMenu", table, LoadMenuWidgets{kScreen, kList, kPreview}) {}

void ActionIGLoadMenu::Reset() {
  LoadMenuBase::Reset();
  // Cleared after the base reset, so no header result from an earlier save survives the reset.
  validSave = false;
}

void ActionIGLoadMenu::AfterListing(const std::string& name, GUIListBox*) {
  // Listings of any other list leave the buttons as they are; the list name is compared without
  // regard to case.
  if (str::EqualsNoCase(name, kList)) HandleUpdate();
}

void ActionIGLoadMenu::OnSaveChosen(const std::string& name, bool headerOk) {
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText(name, true);
  validSave = headerOk;
}

void ActionIGLoadMenu::ClearGameFile() {
  LoadMenuBase::ClearGameFile();
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText("", true);
}

void ActionIGLoadMenu::HandleUpdate() {
  auto* remove = screens::FindWidget<GUIButton>(table_->gui, kDelete, kScreen);
  auto* load = screens::FindWidget<GUIButton>(table_->gui, kLoad, kScreen);
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  // If any of the four widgets is missing, both buttons keep their current state.
  if (!remove || !load || !box || !list) return;
  const std::string name = box->GetText();
  // Example: with the box holding "Save1" and the selected line reading "save1", on is 1 because
  // the compare ignores case. An empty box, no selection (-1) or a different line gives 0.
  const uint8_t on = !name.empty() && list->GetSelection() >= 0 && str::EqualsNoCase(list->GetSelectedText(), name);
  remove->SetEnabled(on);
  load->SetEnabled(on);
}

CoreStatus ActionIGLoadMenu::LoadScenario() {
  // A save whose header check failed (validSave false) has left gameFile
  // empty: the load refuses it, and says why.
  return LoadChosenSave(true);
}

CoreStatus ActionIGLoadMenu::DeleteScenario() {
  // Both widgets must be found, or nothing is deleted.
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (box && list) DeleteListedSave(list, box->GetText());
  return screens::kNotHandled;
}
