/*
 * Drives the properties panel of one piece placed in the terminal the editor has open.
 * SetSelectedItem records the terminal and the piece's top-left cell. Every later event finds the
 * piece again through SelectedPiece, which gives null once the editor shows another terminal or no
 * piece starts at that cell. Show fills the name, date, price and monthly charge, and for kind 0
 * pieces it also fills the airline dropdown, the logo and the check-in sub-panel, moving the panel
 * by kCheckinOffset. Hide undoes that move through panelOffset and subPanelShown, so the two calls
 * must stay paired. DedicateCheckin stores the dropdown's choice as the piece's contract.
 */
#include "screens/ActionIGTermObjectInfo.h"

#include <cstdio>

#include "base/StringUtil.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "platform/DebugOutput.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/PanelText.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/BusinessContract.h"

namespace {

constexpr const char* kScreen = "IGTermObjectInfo";
constexpr const char* kPanel = "scnTermObjectProperties";
// How far the panel moves when the check-in section opens. Hide moves it back by panelOffset, not
// by this constant.
constexpr float kCheckinOffset = 2.5f;

// Formats with a dollar sign and two decimals, e.g. 1234.5 becomes "$1234.50"; the 64-byte buffer
// bounds the text.
std::string Dollars(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "$%.02f", amount);
  return text;
}

}  // namespace

ActionIGTermObjectInfo::ActionIGTermObjectInfo(cCore_GlobalWrapper* table)
    : cAction_Base("IGTermObjectInfo"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Reset();
}

// A null terminal_ never equals the editor's open terminal, so after Reset no piece is selected
// until SetSelectedItem finds one.
void ActionIGTermObjectInfo::Reset() {
  panelOffset = 0.0f;
  subPanelShown = false;
  terminal_ = nullptr;
  x_ = y_ = -1;
}

GUIEntity* ActionIGTermObjectInfo::Panel() {
  // With no table, FindWidget is given a null GUI.
  return screens::FindWidget<GUIScene>(table_ ? table_->gui : nullptr, kPanel, kScreen);
}

TerminalItemNode* ActionIGTermObjectInfo::SelectedPiece() {
  ActionInsideTerminal* editor = ActionInsideTerminal::GetInstance();
  TerminalInstance* terminal = editor ? editor->GetTerminal() : nullptr;
  // The terminals are compared by address only. A different terminal in the editor means the
  // stored cell belongs to another building.
  if (!terminal || terminal != terminal_) return nullptr;
  for (TerminalItemNode& node : terminal->items) {
    // Only a node with an item whose top-left cell is exactly (x_, y_) matches. A cell the piece
    // covers, but that is not its corner, does not match.
    if (node.item && static_cast<int32_t>(node.x) == x_ && static_cast<int32_t>(node.y) == y_) return &node;
  }
  return nullptr;
}

CoreStatus ActionIGTermObjectInfo::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // Parameters are cut on blanks or bars. No handler here uses the sender or the code, so neither
  // is passed on.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

std::span<const ActionIGTermObjectInfo::EventRow> ActionIGTermObjectInfo::Events() {
  using Info = ActionIGTermObjectInfo;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"Show", [](Info& s, const Event&) { return s.Show(); }},
      {"Hide", [](Info& s, const Event&) { return s.Hide(); }},
      {"SetSelectedItem",
       [](Info& s, const Event& e) {
         // The two cell numbers follow the word, e.g. "SetSelectedItem 4 7" selects the piece
         // starting at x 4, y 7. A missing number refuses the event.
         std::string_view rest = e.command.rest;
         const std::string x = screens::NextWord(&rest, screens::kBlankOrBar);
         const std::string y = screens::NextWord(&rest, screens::kBlankOrBar);
         if (x.empty() || y.empty()) return screens::kNotHandled;
         return s.SetSelectedItem(screens::DecimalInt(x), screens::DecimalInt(y));
       }},
      {"DropCheckinBox", [](Info& s, const Event&) { return s.ToggleDropdown(); }},
      {"DedicateCheckin", [](Info& s, const Event&) { return s.DedicateCheckin(); }},
  };
  return kRows;
}

CoreStatus ActionIGTermObjectInfo::SetSelectedItem(int32_t x, int32_t y) {
  ActionInsideTerminal* editor = ActionInsideTerminal::GetInstance();
  TerminalInstance* terminal = editor ? editor->GetTerminal() : nullptr;
  if (!terminal) return screens::kNotHandled;
  for (const TerminalItemNode& node : terminal->items) {
    // The selection changes only when a piece starts at that cell. Otherwise the previous terminal
    // and cell stay, and the event is refused.
    if (!node.item || static_cast<int32_t>(node.x) != x || static_cast<int32_t>(node.y) != y) continue;
    terminal_ = terminal;
    x_ = x;
    y_ = y;
    return 0;
  }
  return screens::kNotHandled;
}

void ActionIGTermObjectInfo::SetLogo(GUIEntity* panel, TerminalItemNode* piece) {
  auto* logo = screens::FindChildWidget<GUIEntity>(panel, "stcTOPCLogo", kScreen);
  if (!logo) return;
  // The piece's contract counts only while LiveAirline still finds it. Otherwise the shader is
  // null, which clears the logo on both the widget and its model.
  cAirlineContract* airline = piece ? screens::LiveAirline(table_->contractManager, piece->contract) : nullptr;
  C3DBaseShader* shader = airline ? airline->logo.Get() : nullptr;
  logo->SetShader(shader);
  if (C3DModel* model = logo->GetModel()) model->SetShader(0, shader);
}

CoreStatus ActionIGTermObjectInfo::Show() {
  GUIEntity* panel = Panel();
  TerminalItemNode* piece = SelectedPiece();
  // Show needs both the panel and a piece that can be found again from the stored cell.
  if (!panel || !piece) return screens::kNotHandled;
  // Shown again: back to the closed place first.
  if (panelOffset != 0.0f || subPanelShown) Hide();
  const TerminalItem& record = *piece->item;
  screens::SetPanelText(panel, "stTOPName", record.name, kScreen);
  screens::SetPanelText(panel, "stTOPBuildDateData", record.date, kScreen);
  screens::SetPanelText(panel, "stTOPOriginalCostData", Dollars(record.price), kScreen);
  screens::SetPanelText(panel, "stTOPUsageChargeData", Dollars(record.business ? record.business->monthlyPayment : 0.0),
                        kScreen);
  // A contract that ended no longer holds the desk.
  if (piece->contract && !screens::LiveAirline(table_->contractManager, piece->contract)) piece->contract = nullptr;
  // Kind 0 is the only kind that gets the airline section; every other kind shows only the four
  // read-outs.
  if (record.kind == 0) {
    auto* dropdown = screens::FindChildWidget<GUIScene>(panel, "scnTOPCDropdown", kScreen);
    if (auto* list = screens::FindChildWidget<GUIListBox>(dropdown, "lbTOPCDDList", kScreen)) {
      // "None" is added only while the list is empty, so it stays at index 0 across later shows.
      if (list->GetLineCount() == 0) {
        list->AddLine("None");
        screens::SetPanelText(panel, "stcTOPCSelection", "None", kScreen);
        list->SetSelection(0);
      }
      for (cAirlineContract* contract : screens::DedicableAirlines(table_->contractManager)) {
        const std::string& name = screens::AirlineName(contract);
        // Airlines are only appended: a name already listed is skipped and cargo airlines are left
        // out. Nothing in this method removes a line.
        if (list->FindLine(name) < 0 && !screens::AirlineIsCargo(contract)) list->AddLine(name);
      }
      list->SetSelection(0);
      screens::SetPanelText(panel, "stcTOPCSelection", list->GetLine(0), kScreen);
      SetLogo(panel, piece);
      if (auto* airline = screens::LiveAirline(table_->contractManager, piece->contract)) {
        for (int32_t i = 0; i < list->GetLineCount(); ++i) {
          if (!str::EqualsNoCase(list->GetLine(i), screens::AirlineName(airline))) continue;
          list->SetSelection(i);
          screens::SetPanelText(panel, "stcTOPCSelection", list->GetLine(i), kScreen);
        }
      }
      // The backdrop's height follows the list, e.g. 5 lines at a pitch of 0.4 give a scale of
      // 2.0.
      if (GUIEntity* background = screens::FindChildWidget<GUIEntity>(panel, "stcTOPCDDBackground", kScreen))
        background->SetScaleY(static_cast<float>(list->GetLineCount()) * list->GetLinePitch(), true);
    }
    if (auto* sub = screens::FindChildWidget<GUIScene>(panel, "scnTOPCheckin", kScreen)) {
      sub->SetVisible(1);
      subPanelShown = true;
      // The offset is recorded so Hide can move the panel back by exactly this amount. The Hide
      // call near the top keeps two shows in a row from moving it twice.
      panel->MoveBy(0.0f, kCheckinOffset, 0.0f, true);
      panelOffset = kCheckinOffset;
    }
  }
  return screens::kNotHandled;
}

CoreStatus ActionIGTermObjectInfo::Hide() {
  GUIEntity* panel = Panel();
  // Hide moves back only what Show moved, then zeroes the offset so a second Hide does not move
  // the panel again.
  if (panel && panelOffset != 0.0f) panel->MoveBy(0.0f, -panelOffset, 0.0f, true);
  panelOffset = 0.0f;
  if (subPanelShown && panel) {
    if (GUIEntity* sub = panel->FindChild("scnTOPCheckin")) sub->SetVisible(0);
  }
  subPanelShown = false;
  // The dropdown is closed whether or not the sub-panel was shown.
  screens::SetDropdownOpen(panel ? panel->FindChild("scnTOPCDropdown") : nullptr, false);
  return 0;
}

CoreStatus ActionIGTermObjectInfo::ToggleDropdown() {
  auto* dropdown = screens::FindChildWidget<GUIScene>(Panel(), "scnTOPCDropdown", kScreen);
  // Opens the dropdown when it is hidden and closes it when it is visible.
  if (dropdown) screens::SetDropdownOpen(dropdown, !dropdown->IsVisible());
  return 0;
}

CoreStatus ActionIGTermObjectInfo::DedicateCheckin() {
  GUIEntity* panel = Panel();
  GUIEntity* dropdown = panel ? panel->FindChild("scnTOPCDropdown") : nullptr;
  // The dropdown closes first. The chosen line's text then becomes both the visible selection and
  // the name used to find the airline.
  screens::SetDropdownOpen(dropdown, false);
  auto* list = screens::FindChildWidget<GUIListBox>(dropdown, "lbTOPCDDList", kScreen);
  const std::string text = list ? list->GetSelectedText() : std::string();
  screens::SetPanelText(panel, "stcTOPCSelection", text, kScreen);
  TerminalItemNode* piece = SelectedPiece();
  if (!piece) return screens::kNotHandled;
  // The contract is replaced by whatever FindDedicableAirline returns for that name, and the logo
  // is redrawn from the new contract.
  piece->contract = screens::FindDedicableAirline(table_->contractManager, text);
  SetLogo(panel, piece);
  cAirlineContract* airline = screens::LiveAirline(table_->contractManager, piece->contract);
  platform::DebugTracef("[%s] the %s at %d %d serves %s\n", kScreen, piece->item->name.c_str(), x_, y_,
                        airline ? screens::AirlineName(airline).c_str() : "no airline");
  return 0;
}
