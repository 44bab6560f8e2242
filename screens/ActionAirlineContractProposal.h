#pragma once
// The airline offer dialog ("AirlineContractProposal"): eighteen term boxes
// that start ticked; while all stay ticked the player can accept, unticking
// any turns the answer into a negotiation over the refused terms. The
// contract screen's airline panel hands it the offer and its index.
#include <cstdint>

#include "engine/entity/Singleton.h"
#include "screens/ContractProposalDialog.h"

class ActionAirlineContractProposal : public ContractProposalDialog,
                                      public Singleton<ActionAirlineContractProposal> {
 public:
  explicit ActionAirlineContractProposal(cCore_GlobalWrapper* table);

  void Reset() override { SetOffer(0, nullptr); }

  // The offer the decisions act on: it must still be at that index of the
  // offered airline contracts when the player answers.
  void SetOffer(uint32_t index, const cContract* contract) {
    offerIndex = index & 0xFFFF;
    offer_ = contract;
  }
  // Byte k is 1 where term box k is not ticked.
  void ReadRefusedTerms(uint8_t record[18]);

  uint32_t offerIndex = 0;

 protected:
  // Nothing is decided when the offer is no longer at its index.
  CoreStatus Decide(Decision decision) override;

 private:
  bool OfferStillListed() const;
};
