/*
 * Answers a business, hotel or gas-station offer through the contract manager. Decide maps the
 * contract screen's current kind to a manager group. It then checks that the offer remembered by
 * SetOffer still sits at offerIndex of that group's offered list. If so, it declines, negotiates
 * or accepts that offer and notes the answer under the name read beforehand. The contract screen's
 * view is reset last, whether or not an answer was given.
 */
#include "screens/ActionBusinessContractProposal.h"

#include "engine/services/GlobalWrapper.h"
#include "screens/ActionContractMenu.h"
#include "screens/ScreenCommand.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"

namespace {

// Widget names handed to the shared proposal dialog: the dialog and scene names, the accept and
// negotiate buttons, and the two fee boxes.
constexpr const char* kFeeBoxes[] = {"chkCPBMonthlyFee", "chkCPBInitialFee"};
constexpr ContractProposalPanel kPanel = {"BusinessContractProposal", "scnContractProposal_Business", "btnCPBAccept",
                                          "btnCPBNegotiate", kFeeBoxes};

// The contract manager's group of a contract-screen kind, or -1.
int32_t GroupOf(uint8_t kind) {
  // The airline kind, like any other unknown kind, falls to -1, and Decide then answers nothing.
  switch (kind) {
    case ActionContractMenu::kBusiness: return kGroup_Business;
    case ActionContractMenu::kHotel: return kGroup_Hotel;
    case ActionContractMenu::kGasStation: return kGroup_GasStation;
    default: return -1;
  }
}

}  // namespace

ActionBusinessContractProposal::ActionBusinessContractProposal(cCore_GlobalWrapper* table)
    : ContractProposalDialog(table, kPanel) {}

CoreStatus ActionBusinessContractProposal::Decide(Decision decision) {
  ActionContractMenu* menu = ActionContractMenu::GetInstance();
  // With no contract screen the kind is taken as airline, which has no group here: nothing is
  // answered, yet 0 is still returned after the view reset is skipped.
  const int32_t group = GroupOf(menu ? menu->contractKind : uint8_t{ActionContractMenu::kAirline});
  if (group >= 0) {
    // The answer goes only to the offer the panel showed: a refresh can
    // have withdrawn it and closed up the list.
    if (!OfferStillListed(static_cast<uint8_t>(group))) return screens::kNotHandled;
    cEntity_ContractManager* contracts = table_->contractManager;
    const auto g = static_cast<uint32_t>(group);
    const cBusinessContract* answered = contracts->businessLists[g][kList_Offered][offerIndex];
    // The name is copied before the manager call, so NoteAnswer does not read the list entry after
    // the answer has been given.
    const std::string name = answered->data ? answered->data->name : answered->GetName();
    // Only the call matching the decision runs; the other two tests fail.
    if (decision == Decision::kReject) contracts->DeclineBusinessOffer(g, offerIndex);
    if (decision == Decision::kNegotiate) contracts->NegotiateBusinessOffer(g, offerIndex);
    if (decision == Decision::kAccept) contracts->AcceptBusinessOffer(g, offerIndex);
    NoteAnswer(decision, name);
  }
  if (menu) menu->ResetView();
  return 0;
}

bool ActionBusinessContractProposal::OfferStillListed(uint8_t group) const {
  cEntity_ContractManager* contracts = table_ ? table_->contractManager : nullptr;
  if (!contracts || !offer_) return false;
  const auto& offered = contracts->businessLists[group][kList_Offered];
  // Index and pointer must both match: an index past the end, or another offer at the same index,
  // means the list changed after SetOffer.
  return offerIndex < offered.size() && offered[offerIndex] == offer_;
}
