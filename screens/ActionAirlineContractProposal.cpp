/*
 * Answers an airline contract offer from the proposal dialog. Decide first confirms that the same
 * contract is still listed at the remembered index. It then declines, negotiates or accepts
 * through the contract manager, records the answer under the contract's name and resets the
 * contract menu's view. For a negotiation, ReadRefusedTerms builds an eighteen-byte record that
 * marks each unticked term box. kPanel ties the dialog to its scene, its accept and negotiate
 * buttons and its term boxes in visit order.
 */
#include "screens/ActionAirlineContractProposal.h"

#include <array>
#include <cstring>

#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScene.h"
#include "screens/ActionContractMenu.h"
#include "screens/AirlineTerms.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"

namespace {

constexpr const char* kScreen = "AirlineContractProposal";

// Built at compile time: entry i is the box of term kTermVisitOrder[i], so the panel walks the
// boxes in visit order, while ReadRefusedTerms indexes by term number k.
constexpr std::array<const char*, screens::kAirlineTermCount> kBoxesInVisitOrder = [] {
  std::array<const char*, screens::kAirlineTermCount> boxes{};
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = screens::kAirlineTerms[screens::kTermVisitOrder[i]].checkBox;
  return boxes;
}();

constexpr ContractProposalPanel kPanel = {kScreen, "scnContractProposal_Airline", "btnCPAAccept", "btnCPANegotiate",
                                          kBoxesInVisitOrder};

}  // namespace

ActionAirlineContractProposal::ActionAirlineContractProposal(cCore_GlobalWrapper* table)
    : ContractProposalDialog(table, kPanel) {}

CoreStatus ActionAirlineContractProposal::Decide(Decision decision) {
  // A refresh of the contract screen can withdraw offers and close up the
  // list: the answer goes only to the offer the panel showed.
  if (!OfferStillListed()) return screens::kNotHandled;
  cEntity_ContractManager* contracts = table_->contractManager;
  const cAirlineContract* answered = contracts->GetOfferedAirline(static_cast<uint16_t>(offerIndex));
  // The name is copied before the manager acts, so NoteAnswer never has to read the contract after
  // the offer has been answered.
  const std::string name = answered->data ? answered->data->name : answered->GetName();
  if (decision == Decision::kReject) {
    contracts->DeclineAirlineOffer(offerIndex);
  } else if (decision == Decision::kNegotiate) {
    uint8_t refused[18];
    ReadRefusedTerms(refused);
    contracts->NegotiateAirlineOffer(offerIndex, refused);
  } else {
    contracts->AcceptAirlineOffer(offerIndex);
  }
  NoteAnswer(decision, name);
  if (ActionContractMenu* menu = ActionContractMenu::GetInstance()) menu->ResetView();
  return 0;
}

bool ActionAirlineContractProposal::OfferStillListed() const {
  cEntity_ContractManager* contracts = table_ ? table_->contractManager : nullptr;
  // An index above 0xFFFF cannot fit the uint16_t lookup. The pointer comparison ties the answer
  // to the exact contract the panel showed, not just to whatever now sits at that index.
  if (!contracts || !offer_ || offerIndex > 0xFFFF) return false;
  return contracts->GetOfferedAirline(static_cast<uint16_t>(offerIndex)) == offer_;
}

void ActionAirlineContractProposal::ReadRefusedTerms(uint8_t record[18]) {
  // The record is cleared first, so a missing panel gives an all-zero record and a box that cannot
  // be found counts as ticked.
  std::memset(record, 0, 18);
  GUIScene* panel = Panel();
  if (!panel) return;
  for (int k = 0; k < screens::kAirlineTermCount; ++k) {
    auto* box = screens::FindChildWidget<GUICheckBox>(panel, screens::kAirlineTerms[k].checkBox, kScreen);
    if (box && !box->IsChecked()) record[k] = 1;
  }
}
