/*
 * Runs the main menu as a small state machine: Execute cuts the first word from params and hands
 * it to the handler in the Events table, and menuState records which page is showing. Each page
 * relabels and shows or hides the four generic buttons through LayButtons, and ClickButton and
 * HandleKeyPress read a button number or Escape according to menuState. Sub-pages are scenes
 * nested in "scnMainMenu", driven by forwarding command strings to the options and load menu
 * singletons with the scene as sender. Widgets are looked up by name on every call, and a missing
 * one is skipped.
 */
#include "screens/ActionMainMenu.h"

#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/Skyvane.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIScene.h"
#include "platform/window/Window.h"
#include "screens/ActionLoadMenu.h"
#include "screens/ActionOptionsMenu.h"
#include "screens/CommandTable.h"
#include "screens/KeyCodeToName.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionMainMenu";
// Button i here is the one the event "ClickButton" plus i+1 reports; each page sets its captions
// and visibility.
constexpr const char* kButtons[4] = {"btnMMButton1", "btnMMButton2", "btnMMButton3", "btnMMButton4"};
// Shown only on the top menu; every other page hides them.
constexpr const char* kFixedButtons[3] = {"btnPMNew", "btnPMLoad", "btnPMCampaign"};
constexpr const char* kLocationChoice = "scnChooseLocationMenu";

}  // namespace

ActionMainMenu::ActionMainMenu(cCore_GlobalWrapper* table)
    : cAction_Base("MainMenu"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionMainMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // Params are cut at the first blank or bar: the word picks the row, and the rest travels in the
  // event for handlers such as HandleKeyPress.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

std::span<const ActionMainMenu::EventRow> ActionMainMenu::Events() {
  using Menu = ActionMainMenu;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"Show",
       [](Menu& s, const Event&) {
         s.ShowTopMenu();
         return status::Ok;
       }},
      {"ClickThroughESRB", [](Menu& s, const Event&) { return s.ClickThroughRating(); }},
      {"ClickButton1", [](Menu& s, const Event&) { return s.ClickButton(1); }},
      {"ClickButton2", [](Menu& s, const Event&) { return s.ClickButton(2); }},
      {"ClickButton3", [](Menu& s, const Event&) { return s.ClickButton(3); }},
      {"ClickButton4",
       [](Menu& s, const Event&) {
         // Button 4 is shown only on the options page, where it is CANCEL; elsewhere the event
         // changes nothing.
         if (s.menuState == kOptions) s.ShowTopMenu();
         return screens::kNotHandled;
       }},
      {"ClickButtonLoad",
       [](Menu& s, const Event&) {
         s.OpenLoadMenu();
         return screens::kNotHandled;
       }},
      {"ClickButtonNew",
       [](Menu& s, const Event&) {
         s.OpenLocationChoice();
         return screens::kNotHandled;
       }},
      {"ClickButtonCampaign",
       [](Menu& s, const Event&) {
         s.OpenCampaignMenu();
         return screens::kNotHandled;
       }},
      {"HandleKeyPress", [](Menu& s, const Event& e) { return s.HandleKeyPress(e.command.rest); }},
  };
  return kRows;
}

CoreStatus ActionMainMenu::ClickThroughRating() {
  // Several bindings of one click (release, then click) reach here; only
  // the first may end the rating screen, or the loading would run twice.
  cSkyvane* application = table_ ? table_->application : nullptr;
  if (application && application->IsRatingShowing()) {
    application->SetRating(false);
    if (table_->gui) table_->gui->DestroyWorld();
    application->StartLoading();
  }
  return status::Ok;
}

CoreStatus ActionMainMenu::ClickButton(int button) {
  // Either instance may be null; ForwardToSubMenu then only shows the scene, without sending a
  // command.
  ActionOptionsMenu* options = ActionOptionsMenu::GetInstance();
  ActionLoadMenu* load = ActionLoadMenu::GetInstance();
  switch (menuState) {
    case kTopMenu:
      if (button == 1) OpenOptionsMenu();
      else if (button == 2) OpenCreditsMenu();
      else platform::PostQuitMessage(0);
      break;
    case kOptions:
      if (button == 1) {
        ForwardToSubMenu("scnOptionsMenu", options, "ApplySettings");
        // Settings that could not be saved keep the page open (the player
        // has been told).
        if (!options || options->SettingsSaved()) ShowTopMenu();
      } else if (button == 2) {
        ForwardToSubMenu("scnOptionsMenu", options, "SetDefaultOptions");
      } else {
        OpenEventsMenu();
      }
      break;
    case kCredits:
      if (button == 1) ShowTopMenu();
      break;
    case kLoad:
      // Load page: ACCEPT loads the selected save, DELETE deletes it, and any other button returns
      // to the top menu.
      if (button == 1) ForwardToSubMenu("scnLoadMenu", load, "LoadScenario");
      else if (button == 2) ForwardToSubMenu("scnLoadMenu", load, "DeleteScenario");
      else ShowTopMenu();
      break;
    case kEvents:
      // Back on the options page, whatever the events page did, the page's
      // own changes not yet accepted are still there: it is not reloaded.
      if (button == 1) {
        ForwardToSubMenu("scnOptionsMenu", options, "ApplyAutopauseSettings");
        OpenOptionsMenu(false);
      } else if (button == 2) {
        ForwardToSubMenu("scnAutopauseMenu", options, "SetDefaultEvents");
      } else {
        // Cancel drops the events page's changes, then returns to the options page without
        // reloading it.
        if (options) options->CancelAutopauseSettings();
        OpenOptionsMenu(false);
      }
      break;
    default:
      break;
  }
  return status::Ok;
}

CoreStatus ActionMainMenu::HandleKeyPress(std::string_view rest) {
  // Only Escape is handled; it acts as the page's CANCEL: button 1 on credits, button 3 on the
  // load and events pages.
  if (!IsEscapeKeyName(screens::NextWord(&rest, screens::kBlankOrBar))) return screens::kNotHandled;
  switch (menuState) {
    case kOptions:
    case kCampaign:
      ShowTopMenu();
      break;
    case kLocation:
      LeaveLocationChoice();
      break;
    case kCredits:
      ClickButton(1);
      break;
    case kLoad:
    case kEvents:
      ClickButton(3);
      break;
    default:
      break;
  }
  return status::Ok;
}

void ActionMainMenu::TakeKeys() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  // Focus goes to the menu scene so that its key binding receives the keys that reach
  // HandleKeyPress.
  if (GUIEntity* menu = gui ? Scene() : nullptr) gui->SetFocus(menu);
}

GUIEntity* ActionMainMenu::Scene() {
  return screens::FindWidget<GUIScene>(table_ ? table_->gui : nullptr, "scnMainMenu", kScreen);
}

void ActionMainMenu::SetVisible(const char* name, bool shown) {
  if (auto* widget = screens::FindChildWidget<GUIEntity>(Scene(), name, kScreen)) widget->SetVisible(shown ? 1 : 0);
}

void ActionMainMenu::SendToScene(const char* name, uint32_t message) {
  // The nested scene handles the show or hide message itself, with the scene named as the
  // message's sender.
  if (auto* scene = screens::FindChildWidget<GUIScene>(Scene(), name, kScreen))
    scene->OnMessage(reinterpret_cast<uintptr_t>(scene), message, 0);
}

void ActionMainMenu::LayButtons(const char* const captions[4], const bool shown[4]) {
  GUIEntity* menu = Scene();
  for (int i = 0; i < 4; ++i) {
    auto* button = screens::FindChildWidget<GUIButton>(menu, kButtons[i], kScreen);
    if (!button) continue;
    // Buttons missing from the scene are skipped; the others get both caption and visibility, so a
    // page never keeps a label from the previous one.
    button->SetCaption(captions[i], true);
    button->SetVisible(shown[i] ? 1 : 0);
  }
}

void ActionMainMenu::ShowFixedButtons(bool shown) {
  for (const char* name : kFixedButtons) SetVisible(name, shown);
}

void ActionMainMenu::ShowTopMenu() {
  SetVisible("stcMMBackgroundZ", true);
  static constexpr const char* kCaptions[4] = {"OPTIONS", "CREDITS", "EXIT", "CANCEL"};
  static constexpr bool kShown[4] = {true, true, true, false};
  LayButtons(kCaptions, kShown);
  ShowFixedButtons(true);
  SetVisible("scnOptionsMenu", false);
  // Credits are hidden through a message rather than by visibility; the options, load and campaign
  // pages are hidden, but the events page is not touched here.
  SendToScene("scnCredits", screens::kMsgHide);
  SetVisible("scnLoadMenu", false);
  SetVisible("scnCampaignMenu", false);
  menuState = kTopMenu;
}

void ActionMainMenu::OpenOptionsMenu(bool reload) {
  // A reload sends "LoadSettings", which also shows the page; without it the page is only shown
  // and keeps edits not yet accepted, as on return from the events page.
  if (reload) ForwardToSubMenu("scnOptionsMenu", ActionOptionsMenu::GetInstance(), "LoadSettings");
  else SetVisible("scnOptionsMenu", true);
  SetVisible("stcMMBackgroundZ", false);
  static constexpr const char* kCaptions[4] = {"ACCEPT", "DEFAULT", "EVENTS", "CANCEL"};
  static constexpr bool kShown[4] = {true, true, true, true};
  LayButtons(kCaptions, kShown);
  ShowFixedButtons(false);
  SetVisible("scnAutopauseMenu", false);
  TakeKeys();
  menuState = kOptions;
}

void ActionMainMenu::OpenEventsMenu() {
  // The events page loads the autopause settings into "scnAutopauseMenu" and shows it while the
  // options page is hidden.
  ForwardToSubMenu("scnAutopauseMenu", ActionOptionsMenu::GetInstance(), "LoadAutopauseSettings");
  SetVisible("scnOptionsMenu", false);
  SetVisible("stcMMBackgroundZ", false);
  static constexpr const char* kCaptions[4] = {"ACCEPT", "DEFAULT", "CANCEL", "CANCEL"};
  static constexpr bool kShown[4] = {true, true, true, false};
  LayButtons(kCaptions, kShown);
  ShowFixedButtons(false);
  TakeKeys();
  menuState = kEvents;
}

void ActionMainMenu::OpenLoadMenu() {
  SetVisible("stcMMBackgroundZ", false);
  static constexpr const char* kCaptions[4] = {"ACCEPT", "DELETE", "CANCEL", "CANCEL"};
  static constexpr bool kShown[4] = {true, true, true, false};
  LayButtons(kCaptions, kShown);
  ShowFixedButtons(false);
  auto* scene = screens::FindChildWidget<GUIScene>(Scene(), "scnLoadMenu", kScreen);
  if (scene) scene->SetVisible(1);
  // The list is filled only when both the load menu and its scene exist; the command names the
  // list box to fill.
  if (ActionLoadMenu* load = ActionLoadMenu::GetInstance(); load && scene)
    load->Execute(scene, reinterpret_cast<uintptr_t>(scene), "LoadSaveGames lbLMSaveGames");
  TakeKeys();
  menuState = kLoad;
}

void ActionMainMenu::OpenCreditsMenu() {
  SetVisible("stcMMBackgroundZ", false);
  static constexpr const char* kCaptions[4] = {"CANCEL", "DEFAULT", "CANCEL", "CANCEL"};
  // Only button 1 shows, as CANCEL, which ClickButton reads as the return to the top menu.
  static constexpr bool kShown[4] = {true, false, false, false};
  LayButtons(kCaptions, kShown);
  ShowFixedButtons(false);
  SendToScene("scnCredits", screens::kMsgShow);
  TakeKeys();
  menuState = kCredits;
}

void ActionMainMenu::OpenCampaignMenu() {
  static constexpr const char* kCaptions[4] = {"OPTIONS", "CREDITS", "EXIT", "CANCEL"};
  // All four buttons are hidden; the campaign scene shows itself on the message.
  static constexpr bool kShown[4] = {false, false, false, false};
  LayButtons(kCaptions, kShown);
  ShowFixedButtons(false);
  SendToScene("scnCampaignMenu", screens::kMsgShow);
  TakeKeys();
  menuState = kCampaign;
}

void ActionMainMenu::OpenLocationChoice() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  // The choice is looked up from the GUI's root, not inside the main menu scene; without it
  // nothing changes and menuState keeps its page.
  auto* choice = screens::FindWidget<GUIScene>(gui, kLocationChoice, kScreen);
  if (!choice) return;
  choice->OnMessage(reinterpret_cast<uintptr_t>(choice), screens::kMsgShow, 0);
  if (GUIEntity* menu = Scene()) menu->SetVisible(0);
  // The menu is hidden: the choice takes the keys, and hands them to the
  // menu's key handler through its own binding.
  gui->SetFocus(choice);
  menuState = kLocation;
}

void ActionMainMenu::LeaveLocationChoice() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* choice = screens::FindWidget<GUIScene>(gui, kLocationChoice, kScreen))
    choice->OnMessage(reinterpret_cast<uintptr_t>(choice), screens::kMsgHide, 0);
  // The menu scene is shown again before the top menu's buttons are laid out.
  if (GUIEntity* menu = Scene()) menu->SetVisible(1);
  ShowTopMenu();
}

void ActionMainMenu::ForwardToSubMenu(const std::string& sceneName, cAction_Base* subMenu,
                                      const std::string& command) {
  // The sub-page is searched inside "scnMainMenu"; without it neither the command is sent nor
  // anything is shown.
  auto* scene = screens::FindChildWidget<GUIScene>(Scene(), sceneName, kScreen);
  if (!scene) return;
  // The command runs before the scene is made visible, so the page is filled when it appears.
  if (subMenu) subMenu->Execute(scene, reinterpret_cast<uintptr_t>(scene), command);
  scene->SetVisible(1);
}
