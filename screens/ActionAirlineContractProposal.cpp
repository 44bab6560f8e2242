#include "screens/ActionAirlineContractProposal.h"

#include <cstring>

#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScene.h"
#include "platform/DebugOutput.h"
#include "screens/ActionContractMenu.h"
#include "screens/AirlineTerms.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"

namespace {

constexpr const char* kScreen = "AirlineContractProposal";
constexpr const char* kPanel = "scnContractProposal_Airline";

}  // namespace

ActionAirlineContractProposal::ActionAirlineContractProposal(cCore_GlobalWrapper* table)
    : cAction_Base("AirlineContractProposal"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionAirlineContractProposal::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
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
  const bool reject = command.word == "Reject";
  const bool negotiate = command.word == "Negotiate";
  const bool accept = command.word == "Accept";
  if (!reject && !negotiate && !accept) return screens::kNotHandled;
  // A refresh of the contract screen can withdraw offers and close up the
  // list: the answer goes only to the offer the panel showed.
  if (!OfferStillListed()) return screens::kNotHandled;
  cEntity_ContractManager* contracts = table_->contractManager;
  const cAirlineContract* answered = contracts->GetOfferedAirline(static_cast<uint16_t>(offerIndex));
  const std::string name = answered->data ? answered->data->name : answered->GetName();
  if (reject) {
    contracts->DeclineAirlineOffer(offerIndex);
  } else if (negotiate) {
    uint8_t refused[18];
    ReadRefusedTerms(refused);
    contracts->NegotiateAirlineOffer(offerIndex, refused);
  } else {
    contracts->AcceptAirlineOffer(offerIndex);
  }
  // The run log names each answer: a scripted run shows what it decided.
  platform::DebugPrintf("[%s] %s: %s\n", kScreen, std::string(command.word).c_str(), name.c_str());
  offer_ = nullptr;
  if (ActionContractMenu* menu = ActionContractMenu::GetInstance()) menu->ResetView();
  return 0;
}

bool ActionAirlineContractProposal::OfferStillListed() const {
  cEntity_ContractManager* contracts = table_ ? table_->contractManager : nullptr;
  if (!contracts || !offer_ || offerIndex > 0xFFFF) return false;
  return contracts->GetOfferedAirline(static_cast<uint16_t>(offerIndex)) == offer_;
}

void ActionAirlineContractProposal::CheckAllTerms() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, kPanel, kScreen);
  if (!panel) return;
  for (int k : screens::kTermVisitOrder) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, screens::kAirlineTerms[k].checkBox, kScreen);
    if (box && !box->IsChecked()) box->Toggle();
  }
  if (auto* accept = screens::FindChildWidget<GUIEntity>(panel, "btnCPAAccept", kScreen)) accept->SetVisible(1);
  if (auto* negotiate = screens::FindChildWidget<GUIEntity>(panel, "btnCPANegotiate", kScreen))
    negotiate->SetVisible(0);
}

void ActionAirlineContractProposal::ReadRefusedTerms(uint8_t record[18]) {
  std::memset(record, 0, 18);
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, kPanel, kScreen);
  if (!panel) return;
  for (int k = 0; k < screens::kAirlineTermCount; ++k) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, screens::kAirlineTerms[k].checkBox, kScreen);
    if (box && !box->IsChecked()) record[k] = 1;
  }
}

void ActionAirlineContractProposal::UpdateButtons() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, kPanel, kScreen);
  if (!panel) return;
  bool all = true;
  for (int k : screens::kTermVisitOrder) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, screens::kAirlineTerms[k].checkBox, kScreen);
    if (box && !box->IsChecked()) {
      all = false;
      break;
    }
  }
  if (auto* accept = screens::FindChildWidget<GUIEntity>(panel, "btnCPAAccept", kScreen)) accept->SetVisible(all);
  if (auto* negotiate = screens::FindChildWidget<GUIEntity>(panel, "btnCPANegotiate", kScreen))
    negotiate->SetVisible(!all);
}
