/*
 * Runs an offer dialog's command words. "Update" and "Show" keep the accept and negotiate buttons
 * in step with the term boxes. The three decision words go to the subclass's Decide. Widgets are
 * looked up by name through the table's GUI on every call, so nothing is cached between commands,
 * and a missing scene, box or button is skipped rather than failing.
 */
#include "screens/ContractProposalDialog.h"

#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScene.h"
#include "platform/DebugOutput.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

ContractProposalDialog::ContractProposalDialog(cCore_GlobalWrapper* table, const ContractProposalPanel& panel)
    : cAction_Base(panel.screen), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)), panel_(panel) {}

CoreStatus ContractProposalDialog::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (params.empty()) return screens::kNotHandled;
  const screens::Command command = screens::CutCommand(params, screens::kBlankOrBar);
  if (command.Is("Update")) {
    UpdateButtons();
    return 0;
  }
  if (command.word == "Show") {
    CheckAllTerms();
    return screens::kNotHandled;
  }
  // Each word is compared exactly, so "accept" in lower case falls through to kNotHandled.
  for (const Decision decision : {Decision::kReject, Decision::kNegotiate, Decision::kAccept}) {
    if (command.word == WordOf(decision)) return Decide(decision);
  }
  return screens::kNotHandled;
}

void ContractProposalDialog::NoteAnswer(Decision decision, const std::string& name) {
  platform::DebugTracef("[%s] %s: %s\n", panel_.screen, WordOf(decision), name.c_str());
  // Clearing offer_ after logging keeps later comparisons from matching the answered offer.
  offer_ = nullptr;
}

const char* ContractProposalDialog::WordOf(Decision decision) {
  switch (decision) {
    case Decision::kReject: return "Reject";
    case Decision::kNegotiate: return "Negotiate";
    case Decision::kAccept: return "Accept";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

GUIScene* ContractProposalDialog::Panel() {
  return screens::FindWidget<GUIScene>(table_ ? table_->gui : nullptr, panel_.scene, panel_.screen);
}

void ContractProposalDialog::CheckAllTerms() {
  GUIScene* panel = Panel();
  if (!panel) return;
  for (const char* name : panel_.termBoxes) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, name, panel_.screen);
    // Only unticked boxes are toggled, since toggling a ticked one would untick it.
    if (box && !box->IsChecked()) box->Toggle();
  }
  ShowButtons(panel, true);
}

void ContractProposalDialog::UpdateButtons() {
  GUIScene* panel = Panel();
  if (!panel) return;
  bool all = true;
  for (const char* name : panel_.termBoxes) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, name, panel_.screen);
    // A box that cannot be found counts as ticked, so a scene missing every box shows accept.
    if (box && !box->IsChecked()) {
      all = false;
      break;
    }
  }
  ShowButtons(panel, all);
}

// The two buttons always get opposite visibility; either one missing is left alone.
void ContractProposalDialog::ShowButtons(GUIScene* panel, bool allTicked) {
  if (auto* accept = screens::FindChildWidget<GUIEntity>(panel, panel_.acceptButton, panel_.screen))
    accept->SetVisible(allTicked);
  if (auto* negotiate = screens::FindChildWidget<GUIEntity>(panel, panel_.negotiateButton, panel_.screen))
    negotiate->SetVisible(!allTicked);
}
