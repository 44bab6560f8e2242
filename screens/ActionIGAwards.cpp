/*
 * Drives the awards dialog. "Show" fills "lbAwards" with the names of the awards the airport
 * manager reports as won, selects the first one, and sends itself "SetAward" with that name.
 * SetAward looks the name up on the airport manager, then puts the award's picture on
 * "stcAwardDisplay" and its description in "mltbAwardDescription".
 */
#include "screens/ActionIGAwards.h"

#include <vector>

#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIMLTextBox.h"
#include "gui/core/GUIStatic.h"
#include "platform/DebugOutput.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportTables.h"

namespace {

constexpr const char* kScreen = "IGAwards";

}  // namespace

ActionIGAwards::ActionIGAwards(cCore_GlobalWrapper* table)
    : cAction_Base("IGAwards"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionIGAwards::Execute(cEntity_Base* sender, uintptr_t code, const std::string& params) {
  if (params.empty()) return screens::kNotHandled;
  // Words are cut at a blank or a bar, so "SetAward" can carry a name followed by further fields
  // after a bar.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar), sender, code});
}

std::span<const ActionIGAwards::EventRow> ActionIGAwards::Events() {
  using Awards = ActionIGAwards;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"Show",
       [](Awards& s, const Event& e) {
         s.Show(e.sender, e.source);
         return CoreStatus{0};
       }},
      {"SetAward",
       [](Awards& s, const Event& e) {
         const std::string_view rest = e.command.rest;
         // Only the text before the first bar names the award; a rest without a bar is taken
         // whole.
         s.SetAward(std::string(rest.substr(0, rest.find('|'))));
         return CoreStatus{0};
       }},
  };
  return kRows;
}

void ActionIGAwards::Show(cEntity_Base* sender, uintptr_t code) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* list = screens::FindWidget<GUIListBox>(gui, "lbAwards", kScreen);
  if (!list) return;
  list->ClearLines();
  std::vector<std::string> names;
  if (cEntity_AirportManager* airport = table_->airportManager) airport->ListWonAwards(names);
  for (const std::string& name : names) list->AddLine(name);
  // With no awards won, the list stays empty and the display keeps whatever it showed before.
  if (list->GetLineCount() <= 0) return;
  list->SetSelection(0);
  // Goes through Execute rather than calling SetAward directly, so the first line reaches the
  // display by the same path as a "SetAward" event.
  Execute(sender, code, "SetAward " + list->GetLine(0));
}

void ActionIGAwards::SetAward(const std::string& name) {
  cEntity_AirportManager* airport = table_ ? table_->airportManager : nullptr;
  // An empty name, or no airport manager, is handled the same way as an unknown name.
  cAward* award = airport && !name.empty() ? airport->FindAward(name) : nullptr;
  if (!award) {
    platform::DebugPrintf("[%s] no award named \"%s\"; display kept\n", kScreen, name.c_str());
    return;
  }
  Panelis* gui = table_->gui;
  if (auto* display = screens::FindWidget<GUIStatic>(gui, "stcAwardDisplay", kScreen)) {
    // The widget and its model each take their own reference; the award
    // keeps its one.
    display->SetShader(award->image.Get());
    if (C3DModel* model = display->GetModel()) model->SetShader(0, award->image.Get());
  }
  if (auto* text = screens::FindWidget<GUIMLTextBox>(gui, "mltbAwardDescription", kScreen))
    text->SetText(award->description, true);
}
