#include "screens/ActionBusinessContractProposal.h"

#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScene.h"
#include "platform/DebugOutput.h"
#include "screens/ActionContractMenu.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"

namespace {

constexpr const char* kScreen = "BusinessContractProposal";
constexpr const char* kPanel = "scnContractProposal_Business";
constexpr const char* kFeeBoxes[2] = {"chkCPBMonthlyFee", "chkCPBInitialFee"};

// The contract manager's group of a contract-screen kind, or -1.
int32_t GroupOf(uint8_t kind) {
  switch (kind) {
    case ActionContractMenu::kBusiness: return kGroup_Business;
    case ActionContractMenu::kHotel: return kGroup_Hotel;
    case ActionContractMenu::kGasStation: return kGroup_GasStation;
    default: return -1;
  }
}

}  // namespace

ActionBusinessContractProposal::ActionBusinessContractProposal(cCore_GlobalWrapper* table)
    : cAction_Base("BusinessContractProposal"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionBusinessContractProposal::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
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
  ActionContractMenu* menu = ActionContractMenu::GetInstance();
  const int32_t group = GroupOf(menu ? menu->contractKind : uint8_t{ActionContractMenu::kAirline});
  if (group >= 0) {
    // The answer goes only to the offer the panel showed: a refresh can
    // have withdrawn it and closed up the list.
    if (!OfferStillListed(static_cast<uint8_t>(group))) return screens::kNotHandled;
    cEntity_ContractManager* contracts = table_->contractManager;
    const auto g = static_cast<uint32_t>(group);
    const cBusinessContract* answered = contracts->businessLists[g][kList_Offered][offerIndex];
    const std::string name = answered->data ? answered->data->name : answered->GetName();
    if (reject) contracts->DeclineBusinessOffer(g, offerIndex);
    if (negotiate) contracts->NegotiateBusinessOffer(g, offerIndex);
    if (accept) contracts->AcceptBusinessOffer(g, offerIndex);
    // The run log names each answer: a scripted run shows what it decided.
    platform::DebugPrintf("[%s] %s: %s\n", kScreen, std::string(command.word).c_str(), name.c_str());
    offer_ = nullptr;
  }
  if (menu) menu->ResetView();
  return 0;
}

bool ActionBusinessContractProposal::OfferStillListed(uint8_t group) const {
  cEntity_ContractManager* contracts = table_ ? table_->contractManager : nullptr;
  if (!contracts || !offer_) return false;
  const auto& offered = contracts->businessLists[group][kList_Offered];
  return offerIndex < offered.size() && offered[offerIndex] == offer_;
}

void ActionBusinessContractProposal::CheckAllTerms() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, kPanel, kScreen);
  if (!panel) return;
  for (const char* name : kFeeBoxes) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, name, kScreen);
    if (box && !box->IsChecked()) box->Toggle();
  }
  if (auto* accept = screens::FindChildWidget<GUIEntity>(panel, "btnCPBAccept", kScreen)) accept->SetVisible(1);
  if (auto* negotiate = screens::FindChildWidget<GUIEntity>(panel, "btnCPBNegotiate", kScreen))
    negotiate->SetVisible(0);
}

void ActionBusinessContractProposal::UpdateButtons() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* panel = screens::FindWidget<GUIScene>(gui, kPanel, kScreen);
  if (!panel) return;
  bool both = true;
  for (const char* name : kFeeBoxes) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, name, kScreen);
    if (box && !box->IsChecked()) both = false;
  }
  if (auto* accept = screens::FindChildWidget<GUIEntity>(panel, "btnCPBAccept", kScreen)) accept->SetVisible(both);
  if (auto* negotiate = screens::FindChildWidget<GUIEntity>(panel, "btnCPBNegotiate", kScreen))
    negotiate->SetVisible(!both);
}
