#pragma once
// The business, hotel and gas-station offer dialog
// ("BusinessContractProposal"): two fee boxes that start ticked; with both
// ticked the player can accept, unticking either turns the answer into a
// negotiation. The kind of the offer is the contract screen's current kind.
#include <cstdint>

#include "engine/entity/Singleton.h"
#include "screens/ContractProposalDialog.h"

class ActionBusinessContractProposal : public ContractProposalDialog,
                                       public Singleton<ActionBusinessContractProposal> {
 public:
  explicit ActionBusinessContractProposal(cCore_GlobalWrapper* table);

  void Reset() override { SetOffer(0, nullptr); }

  void SetOffer(uint32_t index, const cContract* contract) {
    offerIndex = static_cast<uint16_t>(index);
    offer_ = contract;
  }

  uint16_t offerIndex = 0;

 protected:
  // Nothing is decided when the offer is no longer at its index of the
  // current kind's offers; the contract screen's view is reset in every
  // other case, also when the current kind has no business offers.
  CoreStatus Decide(Decision decision) override;

 private:
  bool OfferStillListed(uint8_t group) const;
};
