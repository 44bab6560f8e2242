/*
 * Drives the campaign screen from event words. Execute cuts the first word off the parameters and
 * runs the matching row of Events, and each row calls one screen method. The first Show reads the
 * scenario list file into scenarioList, fills the list box with each section's name and shows the
 * first entry. Accept then loads the selected section's save and schedules its events and end
 * conditions. SetCampaign, SetScenario, LoadScenario and LoadCampaigns serve the folder path: they
 * keep campaignName and scenarioName and switch the play button.
 */
#include "screens/ActionCampaignMenu.h"

#include <algorithm>
#include <vector>

#include "base/StringUtil.h"
#include "engine/files/Serializer.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DImage.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameKV9.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIMLTextBox.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "platform/DebugOutput.h"
#include "platform/Directory.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "screens/CampaignData.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/EventManager.h"

namespace {

constexpr const char* kScreen = "ActionCampaignMenu";
constexpr uint32_t kImageFlags = 8;

// Sections are named by index: index 3 gives "scenario3".
std::string SectionName(int32_t index) { return "scenario" + std::to_string(index); }

// A negative index is refused before any lookup, so it never matches a section.
bool HasSection(const CDataFile& table, int32_t index) {
  return index >= 0 && table.FindSection(SectionName(index)) != nullptr;
}

}  // namespace

ActionCampaignMenu::ActionCampaignMenu(cCore_GlobalWrapper* table)
    : cAction_Base("CampaignMenu"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

// listLoaded and scenarioList are kept, so a reset does not make the next Show read the list
// again.
void ActionCampaignMenu::Reset() {
  campaignName.clear();
  scenarioName.clear();
}

// Sender and code are ignored; only the first blank-separated word of params picks the row.
// Without the game's wrapper nothing runs.
CoreStatus ActionCampaignMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!table_) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank)});
}

std::span<const ActionCampaignMenu::EventRow> ActionCampaignMenu::Events() {
  using Menu = ActionCampaignMenu;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"Accept",
       [](Menu& s, const Event&) {
         // Accept, ListClicked and Show do their work yet report kNotHandled; every other row
         // returns the status of its method.
         s.Accept();
         return screens::kNotHandled;
       }},
      {"ListClicked",
       [](Menu& s, const Event&) {
         // The list is looked up on each click, and its current selection picks the section whose
         // details are shown.
         if (auto* list = screens::FindWidget<GUIListBox>(s.table_->gui, "lbCMList", kScreen))
           s.ShowScenarioDetails(list->GetSelection());
         return screens::kNotHandled;
       }},
      {"Show",
       [](Menu& s, const Event&) {
         s.Show();
         return screens::kNotHandled;
       }},
      {"SetCampaign", [](Menu& s, const Event& e) { return s.SetCampaign(e.command.rest); }},
      {"SetScenario", [](Menu& s, const Event& e) { return s.SetScenario(e.command.rest); }},
      {"LoadScenario", [](Menu& s, const Event&) { return s.LoadScenario(); }},
      // Both take a word after the command; only "LoadScenarios" looks its
      // list box up.
      {"SetScenarioFile",
       [](Menu&, const Event& e) {
         std::string_view rest = e.command.rest;
         // The word after the command runs up to a bar; SetScenarioFile only checks that one is
         // there and stores nothing.
         return screens::NextWord(&rest, screens::kBar).empty() ? screens::kNotHandled : status::Ok;
       }},
      {"LoadScenarios",
       [](Menu& s, const Event& e) {
         std::string_view rest = e.command.rest;
         const std::string word = screens::NextWord(&rest, screens::kBar);
         if (word.empty()) return screens::kNotHandled;
         // Ok only when a list box of that name exists; the box is not filled here.
         return screens::FindWidget<GUIListBox>(s.table_->gui, word, kScreen) ? status::Ok : screens::kNotHandled;
       }},
      {"LoadCampaigns", [](Menu& s, const Event&) { return s.LoadCampaigns(); }},
  };
  return kRows;
}

std::string ActionCampaignMenu::ScenarioDirectory() const {
  // With no game manager the directory is empty, so the paths built from it start with the
  // campaign name itself.
  return table_->gameManager ? table_->gameManager->GetScenarioDirectory() : std::string();
}

void ActionCampaignMenu::Show() {
  // The flag is set before loading, so a failed load is not retried by later Shows.
  if (!listLoaded) {
    listLoaded = true;
    // Only a plain campaign name may join the path; an empty one is the
    // scenario directory itself.
    if (campaignName.empty() || campaign::IsPlainName(campaignName)) {
      // For campaign "Alpine" this reads the directory + "Alpine\scenarios.dat"; with no campaign
      // it reads the directory + "scenarios.dat".
      std::string path = ScenarioDirectory() + campaignName;
      if (!campaignName.empty()) path += "\\";
      // A failed load leaves an empty list rather than whatever the load left behind.
      if (!scenarioList.Load(path + "scenarios.dat")) scenarioList.Clear();
    }
  }
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, "lbCMList", kScreen);
  if (!list) return;
  list->ClearLines();
  // Names are added for consecutive sections from scenario0 on. The first missing index, or
  // kMaxEntries, ends the list, so a gap hides every later section.
  for (int32_t n = 0; n < campaign::kMaxEntries && HasSection(scenarioList, n); ++n)
    list->AddLine(scenarioList.GetString("name", SectionName(n)));
  list->SetSelection(0);
  ShowScenarioDetails(0);
  auto* bar = screens::FindWidget<GUIScrollBar>(table_->gui, "sbCMListScrollbar", kScreen);
  if (!bar) return;
  // A zero text scale would divide by zero: one visible line then.
  const float lineHeight = list->GetTextScaleY();
  // Visible lines are the list's vertical scale over its line height: 200 over 20 gives 10. A
  // result below 1 is raised to 1.
  int32_t visible = lineHeight > 0.0f ? static_cast<int32_t>(list->ScaleY() / lineHeight) : 1;
  if (visible < 1) visible = 1;
  // The bar's maximum is the count of lines that do not fit, never below 0: 25 lines with 10
  // visible give 15.
  const int32_t maximum = std::max(0, list->GetLineCount() - visible);
  screens::ScrollBarToListEnd(bar, list, maximum);
}

void ActionCampaignMenu::ShowScenarioDetails(int32_t index) {
  // An index with no section, as with an empty list, leaves the description and the screenshot as
  // they were.
  if (!HasSection(scenarioList, index)) return;
  const std::string section = SectionName(index);
  if (auto* text = screens::FindWidget<GUIMLTextBox>(table_->gui, "mlCMDescription", kScreen))
    text->SetText(scenarioList.GetString("description", section), true);
  auto* shot = screens::FindWidget<GUIStatic>(table_->gui, "stcCMScreenshot", kScreen);
  if (!shot) return;
  const std::string image = scenarioList.GetString("image", section);
  C3DImage* picture = nullptr;
  // Both the image name and a non-empty campaign name must pass IsPlainName before they join a
  // path. Otherwise no picture is made and the static's shader is cleared below.
  if (table_->graphics && campaign::IsPlainName(image) &&
      (campaignName.empty() || campaign::IsPlainName(campaignName))) {
    std::string path = ScenarioDirectory() + campaignName;
    if (!campaignName.empty()) path += "\\";
    picture = table_->graphics->CreateImage(kImageFlags, path + image);
  }
  auto* material = dynamic_cast<C3DMaterialShader*>(shot->GetShader());
  if (!picture || !material) {
    shot->SetShader(nullptr);
  } else {
    material->SetLayerImage(0, picture);
  }
  if (picture) picture->Release();  // the layer keeps its own reference
}

void ActionCampaignMenu::Accept() {
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, "lbCMList", kScreen);
  if (!list) return;
  const int32_t index = list->GetSelection();
  // The selection must name a section; a negative or past-the-end selection does nothing.
  if (!HasSection(scenarioList, index)) return;
  const std::string section = SectionName(index);
  const std::string save = scenarioList.GetString("savegame", section);
  // A save name that fails IsPlainName is logged and refused before any file is opened.
  if (!campaign::IsPlainName(save)) {
    platform::DebugPrintf("[%s] scenario %d: save name \"%s\" refused\n", kScreen, index, save.c_str());
    return;
  }
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario);
  if (!scenario || !table_->game) return;
  {
    cSerializer file;
    file.Initialize(ScenarioDirectory() + save, false);
    const bool fits = scenario->CheckSaveHeader(&file);
    file.Close();
    if (!fits) return;
  }
  // These fields are set before LoadGame. The texts, events and end conditions below are added
  // only when the load returns Ok.
  scenario->isScenarioFile = true;
  scenario->campaignGame = 1;
  scenario->SetName(scenarioList.GetString("name", section));
  if (table_->game->LoadGame(save, false) != status::Ok) return;
  scenario->SetWinText(scenarioList.GetString("win_text", section));
  scenario->SetLoseText(scenarioList.GetString("lose_text", section));
  scenario->SetDescription(scenarioList.GetString("description", section));
  cEntity_EventManager* events = table_->eventManager;
  // Keys event0, event1 and so on are read until the first missing one. A key that ReadEvent
  // rejects is skipped but does not end the loop.
  for (int32_t n = 0; n < campaign::kMaxEntries; ++n) {
    const std::string key = "event" + std::to_string(n);
    if (!scenarioList.FindKey(key, section)) break;
    EventRecord event;
    if (events && campaign::ReadEvent(scenarioList, section, key, &event)) events->ScheduleEvent(event);
  }
  for (int32_t n = 0; n < campaign::kMaxEntries; ++n) {
    const std::string key = "criteria" + std::to_string(n);
    if (!scenarioList.FindKey(key, section)) break;
    EndGame condition;
    std::string building;
    if (events && campaign::ReadCriteria(scenarioList, section, key, &condition, &building)) {
      // The building name read with the condition becomes its text.
      condition.text = building;
      events->AddEndGame(condition);
    }
  }
  scenario->ShowObjectives();
}

bool ActionCampaignMenu::ReadText(const std::string& path, std::string* text) const {
  platform::FileReadError why;
  // Reading is capped at kMaxTextFileBytes; on failure the path and the reason are logged.
  if (platform::ReadFileText(path, campaign::kMaxTextFileBytes, text, &why)) return true;
  platform::DebugPrintf("[%s] %s %s\n", kScreen, path.c_str(), why.text.c_str());
  return false;
}

void ActionCampaignMenu::EnablePlay(bool on) {
  auto* play = screens::FindWidget<GUIEntity>(table_->gui, "btnCMPlay", kScreen);
  // The button is switched by message; a missing button is ignored.
  if (play) play->OnMessage(0, on ? screens::kMsgEnable : screens::kMsgDisable, 0);
}

CoreStatus ActionCampaignMenu::SetCampaign(std::string_view name) {
  // Play is disabled and scenarioName cleared first, so even a failed change leaves no scenario to
  // play.
  EnablePlay(false);
  scenarioName.clear();
  // An empty name clears the campaign, so later paths start at the scenario directory itself.
  if (name.empty()) {
    campaignName.clear();
    return status::Ok;
  }
  // A name that fails IsPlainName is refused, and campaignName keeps its old value.
  if (!campaign::IsPlainName(name)) {
    platform::DebugPrintf("[%s] campaign name refused\n", kScreen);
    return screens::kNotHandled;
  }
  // The name is stored before the widget and file lookups, so it stays set even when they fail.
  campaignName = std::string(name);
  auto* scene = screens::FindWidget<GUIScene>(table_->gui, "scnCampaignMenu", kScreen);
  auto* list = screens::FindChildWidget<GUIListBox>(scene, "lbCMScenarios", kScreen);
  if (!scene || !list) return screens::kNotHandled;
  list->ClearLines();
  std::string text;
  // The campaign file sits in its own folder under the same name: campaign "C" reads the directory
  // + "C\C.kvc".
  if (!ReadText(ScenarioDirectory() + campaignName + "\\" + campaignName + ".kvc", &text))
    return screens::kNotHandled;
  const campaign::CampaignFile file = campaign::ParseCampaignText(text);
  for (const std::string& scenario : file.scenarios) list->AddLine(scenario);
  auto* description = screens::FindChildWidget<GUIMLTextBox>(scene, "mltbCMScenarioDescription", kScreen);
  if (!description) return screens::kNotHandled;
  description->SetText(file.description, true);
  return status::Ok;
}

CoreStatus ActionCampaignMenu::SetScenario(std::string_view name) {
  if (name.empty()) {
    EnablePlay(false);
    scenarioName.clear();
    return status::Ok;
  }
  // campaignName is checked as well, because it also joins the path.
  if (!campaign::IsPlainName(name) || !campaign::IsPlainName(campaignName)) {
    platform::DebugPrintf("[%s] scenario name refused\n", kScreen);
    return screens::kNotHandled;
  }
  scenarioName = std::string(name);
  auto* scene = screens::FindWidget<GUIScene>(table_->gui, "scnCampaignMenu", kScreen);
  if (!scene) return screens::kNotHandled;
  std::string text;
  // Scenario "S" of campaign "C" reads "C\S\S.kvs" under the scenario directory.
  if (!ReadText(ScenarioDirectory() + campaignName + "\\" + scenarioName + "\\" + scenarioName + ".kvs", &text))
    return screens::kNotHandled;
  auto* description = screens::FindChildWidget<GUIMLTextBox>(scene, "mltbCMScenarioDescription", kScreen);
  if (!description) return screens::kNotHandled;
  description->SetText(campaign::ParseScenarioText(text), true);
  // Play is enabled only on full success. A failure leaves the button as it was, while
  // scenarioName already holds the new name.
  EnablePlay(true);
  return status::Ok;
}

CoreStatus ActionCampaignMenu::LoadScenario() {
  // Needs a name stored by SetScenario; that name goes to LoadGame as it stands, without the
  // campaign folders.
  if (scenarioName.empty()) return screens::kNotHandled;
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario);
  if (!scenario || !table_->game) return screens::kNotHandled;
  scenario->isScenarioFile = true;
  return table_->game->LoadGame(scenarioName, false) == status::Ok ? status::Ok : screens::kNotHandled;
}

CoreStatus ActionCampaignMenu::LoadCampaigns() {
  auto* scene = screens::FindWidget<GUIScene>(table_->gui, "scnCampaignMenu", kScreen);
  auto* list = screens::FindChildWidget<GUIListBox>(scene, "lbCMCampaigns", kScreen);
  if (!scene || !list) return screens::kNotHandled;
  list->ClearLines();
  std::vector<platform::DirEntry> entries;
  std::string folder;
  // The scenario directory is resolved first; if that or the listing fails, the list stays empty.
  if (!platform::ResolvePath(ScenarioDirectory(), &folder) || !platform::ListDirectory(folder, &entries))
    return screens::kNotHandled;
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : entries) {
    // Only subfolders count, leaving out "." and "..": each one is offered as a campaign.
    if (entry.isDirectory && entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  // std::string's < orders by character codes, so "Zulu" comes before "alpha".
  std::stable_sort(names.begin(), names.end());
  for (const std::string& name : names) list->AddLine(name);
  return status::Ok;
}
