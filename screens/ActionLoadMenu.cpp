/*
 * Fills in the front end's load menu on top of LoadMenuBase, which is given the screen, list and
 * preview widget names. After each listing the delete button is enabled to match the list's
 * selection, and the scroll bar's range is set from how many lines fit in the list. Loading and
 * deleting act on the selected line through the base's LoadChosenSave and DeleteListedSave, and
 * the widgets are looked up by name on each call.
 */
#include "screens/ActionLoadMenu.h"

#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScrollBar.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionLoadMenu";
constexpr const char* kList = "lbLMSaveGames";
constexpr const char* kScrollBar = "sbLMSaveScrollbar";
constexpr const char* kDelete = "btnLMDelete";
constexpr const char* kPreview = "stcLMScreenshot";

}  // namespace

ActionLoadMenu::ActionLoadMenu(cCore_GlobalWrapper* table)
    : LoadMenuBase("LoadMenu", table, LoadMenuWidgets{kScreen, kList, kPreview}) {}

void ActionLoadMenu::AfterListing(const std::string&, GUIListBox* list) {
  HandleUpdate();
  FitScrollBar(list);
}

void ActionLoadMenu::HandleUpdate() {
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  auto* button = screens::FindWidget<GUIButton>(table_->gui, kDelete, kScreen);
  if (!list || !button) return;
  // With nothing selected GetSelection is negative, so the delete button stays disabled until a
  // line is chosen.
  button->SetEnabled(list->GetSelection() >= 0 ? 1 : 0);
}

void ActionLoadMenu::FitScrollBar(GUIListBox* list) {
  auto* bar = screens::FindWidget<GUIScrollBar>(table_->gui, kScrollBar, kScreen);
  if (!bar) return;
  // A zero line height would divide by zero: no visible line then.
  const float lineHeight = list->GetTextScaleY();
  // The count of whole lines that fit in the list's height: a height of 100 with 12-unit lines
  // gives 8, the fraction being dropped.
  const int32_t visible = lineHeight > 0.0f ? static_cast<int32_t>(list->ScaleY() / lineHeight) : 0;
  // The scroll range is the lines beyond the visible ones: 20 lines with 8 visible give 12, and 5
  // lines would give -3, which is clamped to 0.
  int32_t maximum = list->GetLineCount() - visible;
  if (maximum < 0) maximum = 0;
  screens::ScrollBarToListEnd(bar, list, maximum);
}

CoreStatus ActionLoadMenu::LoadScenario() { return LoadChosenSave(false); }

CoreStatus ActionLoadMenu::DeleteScenario() {
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  // With no list or no selected line nothing is deleted, and the event is reported not handled.
  if (!list || list->GetSelection() < 0) return screens::kNotHandled;
  return DeleteListedSave(list, list->GetSelectedText()) ? status::Ok : screens::kNotHandled;
}
