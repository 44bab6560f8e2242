/*
 * Runs the "MiscDialog" event words: Execute cuts the first word off the parameters at a blank or
 * bar, and RunEventRow picks the matching row of Events, whose handler gets the target, the source
 * and the rest of the text. The handlers reach the GUI, scenario, event manager and configuration
 * through the global table taken in the constructor. Each handler does nothing when the table or
 * the widget it needs is missing. The win, lose and objective rows copy a scenario text into a
 * multi-line box, and the help rows step through the event manager's help messages until none is
 * left.
 */
#include "screens/ActionMiscDialog.h"

#include "engine/config/ConfigManager.h"
#include "engine/services/GlobalWrapper.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIMLTextBox.h"
#include "gui/core/GUIScrollBar.h"
#include "screens/KeyCodeToName.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/EventManager.h"

namespace {
constexpr const char* kScreen = "ActionMiscDialog";
// ShowMiniMap refuses the map only at a width of exactly 640, since it compares with ==.
constexpr int32_t kNarrowScreen = 640;
}  // namespace

ActionMiscDialog::ActionMiscDialog(cCore_GlobalWrapper* table)
    : cAction_Base("MiscDialog"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  // The same start state that Reset gives: the help scene hidden.
  Initialize();
}

void ActionMiscDialog::Initialize() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  // Without a GUI world there are no widgets to look up yet, so nothing is hidden.
  if (!gui || !gui->GetWorld()) return;
  if (GUIEntity* help = gui->FindEntity("scnHelp")) help->SetVisible(0);
}

void ActionMiscDialog::SetBoxText(const char* box, const std::string& text) {
  // Nothing happens when the table or the box is missing; the screen name goes to FindWidget with
  // the lookup.
  if (auto* found = screens::FindWidget<GUIMLTextBox>(table_ ? table_->gui : nullptr, box, kScreen))
    found->SetText(text, true);
}

CoreStatus ActionMiscDialog::Execute(cEntity_Base* target, uintptr_t source, const std::string& params) {
  // Only the dialogs split the word at a bar as well as a blank; target and source pass through to
  // the handlers unchanged.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar), target, source});
}

std::span<const ActionMiscDialog::EventRow> ActionMiscDialog::Events() {
  using Dialog = ActionMiscDialog;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"ShowWin",
       [](Dialog& s, const Event&) {
         // Without a game scenario the box keeps its old text, and the row still reports 0.
         if (cKV9_GameScenario* scenario = s.Scenario()) s.SetBoxText("mlWinMessage", scenario->GetWinText());
         return CoreStatus{0};
       }},
      {"ShowLose",
       [](Dialog& s, const Event&) {
         if (cKV9_GameScenario* scenario = s.Scenario()) s.SetBoxText("mlLoseMessage", scenario->GetLoseText());
         return CoreStatus{0};
       }},
      {"ShowObjectives",
       [](Dialog& s, const Event&) {
         if (cKV9_GameScenario* scenario = s.Scenario()) s.SetBoxText("mlOMMessage", scenario->GetDescription());
         return CoreStatus{0};
       }},
      {"ShowRequirements",
       [](Dialog& s, const Event&) {
         s.ShowRequirements();
         return CoreStatus{0};
       }},
      {"ShowNextHelpPart", [](Dialog& s, const Event&) { return s.ShowNextHelpPart(); }},
      {"ShowMiniMap", [](Dialog& s, const Event&) { return s.ShowMiniMap(); }},
      {"HandleKeyPress",
       [](Dialog& s, const Event& e) { return s.HandleKeyPress(e.sender, e.source, e.command.rest); }},
      {"TakeFocus", [](Dialog& s, const Event& e) { return s.TakeFocus(e.sender); }},
      {"EndHelp", [](Dialog& s, const Event&) { return s.EndHelp(); }},
  };
  return kRows;
}

cKV9_GameScenario* ActionMiscDialog::Scenario() {
  // Null both without a table and when the table's scenario is not a cKV9_GameScenario.
  return table_ ? dynamic_cast<cKV9_GameScenario*>(table_->scenario) : nullptr;
}

CoreStatus ActionMiscDialog::ShowNextHelpPart() {
  cEntity_EventManager* events = table_ ? table_->eventManager : nullptr;
  // The help scene is hidden when there is no event manager or it has no further message;
  // otherwise the message just shown keeps the scene open.
  if (!events || !events->ShowNextHelpMessage()) {
    if (GUIEntity* help = table_ && table_->gui ? table_->gui->FindEntity("scnHelp") : nullptr) help->SetVisible(0);
  }
  // kNotHandled is returned in both cases, even after a message was shown.
  return screens::kNotHandled;
}

CoreStatus ActionMiscDialog::ShowMiniMap() {
  cCore_ConfigManager* config = table_ ? table_->configManager : nullptr;
  // A missing configuration lets the map through.
  if (config && config->GetWidth() == kNarrowScreen) return screens::kNotHandled;
  auto* map = screens::FindWidget<GUIEntity>(table_ ? table_->gui : nullptr, "scnMap", kScreen);
  if (!map) return screens::kNotHandled;
  map->OnMessage(0, screens::kMsgShow, 0);
  return 0;
}

// The help scene closed (CLOSE, Escape, or the topic's end): the topic ends
// with it, so its next message does not bring it back.
CoreStatus ActionMiscDialog::EndHelp() {
  if (cEntity_EventManager* events = table_ ? table_->eventManager : nullptr) {
    events->helpActive = 0;
    events->helpWaiting = 0;
  }
  return 0;
}

// A dialog that has just opened takes the keyboard focus, so that Escape
// reaches it without the player clicking it first.
CoreStatus ActionMiscDialog::TakeFocus(cEntity_Base* target) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* dialog = dynamic_cast<GUIEntity*>(target);
  if (!gui || !dialog) return screens::kNotHandled;
  gui->SetFocus(dialog);
  return 0;
}

void ActionMiscDialog::ShowRequirements() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* bar = gui ? dynamic_cast<GUIScrollBar*>(gui->FindEntity("sbReqScroll")) : nullptr;
  if (!bar) return;
  auto* list = screens::FindWidget<GUIListBox>(gui, "lbReqList", kScreen);
  if (!list) return;
  // A list without a line height shows no lines rather than dividing by 0.
  const float lineHeight = list->GetLinePitch();
  // E.g. a list 0.5 high with a line pitch of 0.05 shows 10 lines; 25 lines give a maximum of 15,
  // while 6 lines clamp to 0.
  const int32_t visible = lineHeight > 0.0f ? static_cast<int32_t>(*list->GetScaleYPtr() / lineHeight) : 0;
  int32_t maximum = list->GetLineCount() - visible;
  if (maximum < 0) maximum = 0;
  screens::ScrollBarToListEnd(bar, list, maximum);
}

CoreStatus ActionMiscDialog::HandleKeyPress(cEntity_Base* target, uintptr_t source, std::string_view rest) {
  // Only the first word of the rest is the key name; anything after it is ignored.
  const std::string key = screens::NextWord(&rest, screens::kBlankOrBar);
  if (!IsEscapeKeyName(key)) return screens::kNotHandled;
  Panelis* gui = table_ ? table_->gui : nullptr;
  GUIEntity* focus = gui ? gui->GetFocus() : nullptr;
  // A click on one of the dialog's own widgets moves the focus there; the
  // dialog still has the keyboard then.
  auto* dialog = dynamic_cast<GUIEntity*>(target);
  // With the focus outside the dialog, or no focus at all, the dialog stays open, yet Escape still
  // reports 0.
  if (focus && dialog && screens::IsWithin(focus, dialog)) dialog->OnMessage(source, screens::kMsgHide, 0);
  return 0;
}
